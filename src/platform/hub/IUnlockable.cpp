// The default members of IUnlockable, which live with the hub.
#include "platform/hub/IUnlockable.h"

#include <cstdint>

IUnlockable::~IUnlockable() { delete[] m_states; }

int IUnlockable::IUL_GetCount() { return m_count; }

int IUnlockable::IUL_GetState(int index) {
  if (!m_states || index < 0 || index >= m_count) return 0;
  // Only the low 16 bits count, with their sign: a stored 65541 reads as 5, 40000 as -25536.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(m_states[index]) & 0xFFFFu));
}

void IUnlockable::IUL_SetState(int index, int state) {
  if (!m_states || index < 0 || index >= m_count) return;
  // Stored at full width; the cut happens on reading.
  m_states[index] = state;
}
