#include "online/web/OrbixComponent.h"

#include "online/platform/ZQ_API.h"

OrbixComponent::OrbixComponent() : m_observer(nullptr), m_TQI(0), m_UID(nullptr) {}

OrbixComponent::~OrbixComponent() { delete[] m_UID; }

void OrbixComponent::SetUID(const char* text) {
  delete[] m_UID;
  m_UID = text != nullptr ? ZQ_API_STRNEW(text) : nullptr;
}
