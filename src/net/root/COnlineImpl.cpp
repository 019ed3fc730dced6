/*
 * Supplies the root with its clock, the player's name from the transport manager's host name,
 * empty without a manager, and a timer.
 */
#include "net/root/COnlineImpl.h"

#include "net/core/PlatformHooks.h"
#include "net/transport/CTransportManager.h"

COnlineImpl::~COnlineImpl() = default;

int64_t COnlineImpl::GetAbsoluteTime() { return net::PlatformMilliseconds(); }

std::string COnlineImpl::GetPlayerName() {
  CTransportManager* transports = GetTransportMgr();
  return transports != nullptr ? transports->GetLocalhostname() : std::string();
}

void COnlineImpl::SignIn() { m_eventQueue.AddEvent(EVENT_SIGNED_IN, nullptr, 0); }

void COnlineImpl::StartElapsedTimer() { m_timerStart = GetAbsoluteTime(); }

bool COnlineImpl::ElapsedTimeMs(uint32_t milliseconds) {
  const int64_t now = GetAbsoluteTime();
  if (static_cast<uint32_t>(now - m_timerStart) < milliseconds) return false;
  // Restarts from now, not from the missed deadline, so a late call does not cause a burst of
  // catch-up steps.
  m_timerStart = now;
  return true;
}
