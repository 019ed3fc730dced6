/*
 * Runs the receiver thread's loop and answers host name questions. Until m_stop is set, each turn
 * waits for readable sockets, lets Receive poll the transports and then calls the pass hook.
 * WaitForTraffic holds the transport mutex only while it collects descriptors. GetHostname keeps
 * its answers in s_names under s_namesLock, a lock separate from the transport mutex.
 */
#include "net/transport/CTransportManagerImpl.h"

#include "net/core/CMatching.h"
#include "net/core/PlatformHooks.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <map>
#include <mutex>

namespace {

// Reverse lookups by IPv4 address (network order); failures are cached as "".
std::mutex s_namesLock;
std::map<uint32_t, std::string> s_names;

// NI_NAMEREQD makes getnameinfo fail for an address without a name, where it would otherwise
// return the numeric address as text; the caller then gets "".
std::string ReverseLookup(uint32_t address) {
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_addr.s_addr = address;
  char host[NI_MAXHOST] = {};
  if (getnameinfo(reinterpret_cast<sockaddr*>(&peer), sizeof peer, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0) {
    return std::string();
  }
  return host;
}

}  // namespace

namespace net {
void ClearHostNameCache() {
  std::lock_guard<std::mutex> hold(s_namesLock);
  s_names.clear();
}
}  // namespace net

// Joins the thread while the object is still whole, because a running pass uses its table and
// members.
CTransportManagerImpl::~CTransportManagerImpl() { StopReceiverThread(); }

int CTransportManagerImpl::StartReceiverThread() {
  // A second start keeps the running thread. The flag is set only after pthread_create succeeds,
  // so a failed start leaves StopReceiverThread nothing to join.
  if (m_threadRunning) return 0;
  if (pthread_create(&m_thread, nullptr, &CTransportManagerImpl::ReceiverThread, this) != 0) return -1;
  m_threadRunning = true;
  return 0;
}

// Waits for the current pass to end, so the caller must not hold the transport mutex: the pass
// takes it too and could never finish. Clearing m_threadRunning before the join makes a repeated
// call, such as the destructor's, return 0 without joining twice.
int CTransportManagerImpl::StopReceiverThread() {
  if (!m_threadRunning) return 0;
  m_stop = true;
  m_threadRunning = false;
  return pthread_join(m_thread, nullptr) == 0 ? 0 : -1;
}

void* CTransportManagerImpl::ReceiverThread(void* self) {
  CTransportManagerImpl* manager = static_cast<CTransportManagerImpl*>(self);
  while (!manager->m_stop) {
    manager->ReceiverThreadExecute();
    net::PlatformSleepMicroseconds(10);
  }
  return nullptr;
}

void CTransportManager::ReceiverThreadExecute() {
  if (IsMainThreadBlocked()) {
    CMatching* matching = CMatching::Get();
    if (matching != nullptr && matching->IsServer()) {
      AbortNetwork();
      return;
    }
  }
  WaitForTraffic(1000);
  Receive();
  // The hook is loaded once, so the pointer tested is the one called even if SetPassHook changes
  // it meanwhile.
  if (tPassHook hook = s_passHook.load()) hook();
}

// Waits up to the time for any transport to become readable, without the transport mutex,
// so the render thread's sends never queue behind an idle socket's wait.
void CTransportManager::WaitForTraffic(int microseconds) {
  pollfd entries[TABLE_SLOTS];
  nfds_t count = 0;
  {
    CNetMutexLock hold(s_mutex);
    for (CTransport* transport : m_transports) {
      if (transport == nullptr) continue;
      const int descriptor = transport->GetWaitDescriptor();
      // The array has one entry per table slot, so it cannot overflow; a transport with a negative
      // descriptor is not waited for.
      if (descriptor >= 0) entries[count++] = pollfd{descriptor, POLLIN, 0};
    }
  }
  // Rounds up to poll's whole milliseconds: 1000 gives 1999 / 1000 = 1, and 1 also gives 1, where
  // rounding down would give 0 and no wait.
  poll(entries, count, (microseconds + 999) / 1000);
}

std::string CTransportManagerImpl::GetHostname(const CNetworkId& id) {
  const uint32_t address = (id.m_flags & CNetworkId::FLAG_UDP) ? id.m_udpAddress : id.m_tcpAddress;
  {
    std::lock_guard<std::mutex> hold(s_namesLock);
    auto found = s_names.find(address);
    if (found != s_names.end()) return found->second;
  }
  // The lookup runs with the lock released, so cached names stay available meanwhile. Two threads
  // may resolve the same address at once; the later one overwrites the entry.
  const std::string name = ReverseLookup(address);
  std::lock_guard<std::mutex> hold(s_namesLock);
  s_names[address] = name;
  return name;
}

std::string CTransportManagerImpl::GetLocalhostname() {
  char buffer[1024] = {};
  if (!net::PlatformHostName(buffer, sizeof buffer)) return std::string();
  // Keeps the text terminated even when the name fills the whole buffer.
  buffer[sizeof buffer - 1] = '\0';
  return buffer;
}
