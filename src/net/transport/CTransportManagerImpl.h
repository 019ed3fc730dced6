// The platform's transport manager: a POSIX receiver thread and host names through the
// resolver, each address looked up once (a reverse lookup can block for seconds).
#pragma once

#include "net/transport/CTransportManager.h"

#include <pthread.h>

class CTransportManagerImpl : public CTransportManager {
 public:
  CTransportManagerImpl() = default;
  ~CTransportManagerImpl() override;

  int StartReceiverThread() override;
  int StopReceiverThread() override;
  std::string GetHostname(const CNetworkId& id) override;
  std::string GetLocalhostname() override;

 private:
  static void* ReceiverThread(void* self);

  pthread_t m_thread{};
  bool m_threadRunning = false;
};

namespace net {
// Forgets every cached host name (tests).
void ClearHostNameCache();
}  // namespace net
