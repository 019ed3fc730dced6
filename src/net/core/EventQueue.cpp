/*
 * Keeps events in arrival order in a mutex-guarded list, each owning a deep copy of its data, so a
 * producer may reuse its buffer once AddEvent returns. Expired events are dropped only as
 * HasEventOccured walks past them, so a queue nobody polls or clears keeps growing.
 */
#include "net/core/EventQueue.h"

#include "net/core/NetFrame.h"

#include <cstring>

namespace {

std::unique_ptr<uint8_t[]> CopyBlock(const uint8_t* data, int length) {
  if (data == nullptr || length <= 0) return nullptr;
  std::unique_ptr<uint8_t[]> copy(new uint8_t[static_cast<size_t>(length)]);
  std::memcpy(copy.get(), data, static_cast<size_t>(length));
  return copy;
}

}  // namespace

// m_length reads m_data, so m_data must stay declared before it; a null block forces length 0
// whatever size was passed.
CEvent::CEvent(int id, const void* data, int size, uint32_t frame)
    : m_id(id),
      m_data(CopyBlock(static_cast<const uint8_t*>(data), size)),
      m_length(m_data ? size : 0),
      m_frame(frame) {}

CEvent::CEvent(const CEvent& other)
    : m_id(other.m_id), m_data(CopyBlock(other.m_data.get(), other.m_length)), m_length(other.m_length),
      m_frame(other.m_frame) {}

CEvent& CEvent::operator=(const CEvent& other) {
  if (this != &other) {
    m_id = other.m_id;
    m_data = CopyBlock(other.m_data.get(), other.m_length);
    m_length = other.m_length;
    m_frame = other.m_frame;
  }
  return *this;
}

CEvent::~CEvent() = default;

bool CEvent::IsExpired(uint32_t lifetime) const {
  if (lifetime == 0) return false;
  // Unsigned subtraction survives counter wrap: stamped 0xFFFFFFFE and read at 18, the age is 20,
  // so expired.
  return net::GetFrameCounter() - m_frame > 19u;
}

void CEventQueueBase::AddEvent(int id, const void* data, int size) {
  CNetMutexLock lock(m_mutex);
  m_events.emplace_back(id, data, size, net::GetFrameCounter());
}

bool CEventQueueBase::HasEventOccured(int id, bool consume) {
  CNetMutexLock lock(m_mutex);
  for (auto it = m_events.begin(); it != m_events.end();) {
    if (it->IsExpired(m_lifetime)) {
      it = m_events.erase(it);
      continue;
    }
    if (it->GetId() == id) {
      if (consume) m_events.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

// Removes one event only; later duplicates of the id stay queued.
bool CEventQueueBase::ConsumeEvent(int id) { return HasEventOccured(id, true); }

void CEventQueueBase::Clear() {
  CNetMutexLock lock(m_mutex);
  m_events.clear();
}

void CEventQueueBase::Clear(int id) {
  CNetMutexLock lock(m_mutex);
  m_events.remove_if([id](const CEvent& event) { return event.GetId() == id; });
}

// Doesn't test expiry: a preceding HasEventOccured has removed expired events ahead of its match,
// so both calls meet the same event.
int CEventQueueBase::GetEventData(int id, void* destination, int destinationSize) {
  CNetMutexLock lock(m_mutex);
  for (const CEvent& event : m_events) {
    if (event.GetId() != id) continue;
    // A null destination gives -1 even for an event without data, whose length would otherwise be
    // 0.
    if (destination == nullptr || destinationSize <= 0 || destinationSize < event.GetLength()) return -1;
    if (event.GetLength() > 0) std::memcpy(destination, event.GetData(), static_cast<size_t>(event.GetLength()));
    return event.GetLength();
  }
  return -1;
}

CEventQueueBase::~CEventQueueBase() = default;

bool CEventQueueBase::HasEvents() {
  CNetMutexLock lock(m_mutex);
  return !m_events.empty();
}
