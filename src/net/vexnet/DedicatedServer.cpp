/*
 * Reads a game server's announcement and opens the connection to that server.
 * StartGameServerConnection connects at once to a dotted address and otherwise starts a lookup on
 * a worker thread. PollGameServerResolution, called every frame, collects the answer and connects
 * from the calling thread, so the worker never touches the connection manager. s_outstanding holds
 * the one lookup that counts; the worker shares only its tResolution, guarded by the mutex.
 */
#include "net/vexnet/DedicatedServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <android/log.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "net/connection/CConnectionManager.h"
#include "net/core/NetworkId.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "online/lobby/DataPacket.h"
#include "online/socket/HostCache.h"

namespace {

_tDedicatedServerInfo* s_DedicatedServerInfo = nullptr;

}  // namespace

_tDedicatedServerInfo* GetDedicatedServer() {
  if (s_DedicatedServerInfo == nullptr) {
    static _tDedicatedServerInfo record;
    // Zeroed on the first call only; later calls return the record with its contents.
    std::memset(&record, 0, sizeof record);
    s_DedicatedServerInfo = &record;
  }
  return s_DedicatedServerInfo;
}

// Reads host, TCP port, UDP port and a number in that order. A packet that ends early returns
// false with the fields before that point already overwritten.
bool ParseDedicatedServerInfo(_tDedicatedServerInfo& info, DataPacket* packet) {
  if (packet == nullptr) return false;
  const std::string host = ReadLobbyText(packet);
  // A host longer than the field is cut and still terminated.
  std::snprintf(info.m_host, sizeof info.m_host, "%s", host.c_str());
  short tcp = 0, udp = 0;
  int value = 0;
  if (!packet->getShort(tcp)) return false;
  // The packet delivers a signed short: port 40000 arrives as -25536, and the cast restores it.
  info.m_tcpPort = static_cast<uint16_t>(tcp);
  if (!packet->getShort(udp)) return false;
  info.m_udpPort = static_cast<uint16_t>(udp);
  if (!packet->getInt(value)) return false;
  info.m_value = value;
  return true;
}

namespace net {

namespace {

// One lookup's answer, shared by the worker and the render thread.
struct tResolution {
  std::mutex mutex;
  bool done = false;
  bool resolved = false;
  uint32_t address = 0;
};

struct tOutstanding {
  // Shared ownership lets either side let go first: a replaced lookup's worker still has a record
  // to write to.
  std::shared_ptr<tResolution> answer;
  std::string host;
  uint16_t tcpPort = 0;
  uint16_t udpPort = 0;
};

// Render thread only.
tOutstanding s_outstanding;
tHostResolver s_resolver = nullptr;

void connect(uint32_t address, uint16_t tcpPort, uint16_t udpPort) {
  CConnectionManager* connections = GetConnectionMgr();
  if (connections == nullptr) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "game server announced without a connection manager");
    return;
  }
  connections->Connect(1, GameServerNetworkId(address, tcpPort, udpPort));
}

}  // namespace

// Both protocols use the same address, stored in network byte order as the two parsers below
// deliver it.
CNetworkId GameServerNetworkId(uint32_t address, uint16_t tcpPort, uint16_t udpPort) {
  CNetworkId id;
  id.m_flags = CNetworkId::FLAG_UDP | CNetworkId::FLAG_TCP;
  id.m_tcpAddress = address;
  id.m_tcpPort = tcpPort;
  id.m_udpAddress = address;
  id.m_udpPort = udpPort;
  return id;
}

bool ParseDottedAddress(const char* host, uint32_t* address) {
  if (host == nullptr || host[0] == 0) return false;
  in_addr parsed{};
  // inet_pton accepts numeric dotted IPv4 only, so a host name returns false here and goes to the
  // lookup.
  if (inet_pton(AF_INET, host, &parsed) != 1) return false;
  *address = parsed.s_addr;
  return true;
}

bool ResolveHostName(const char* host, uint32_t* address) {
  if (host == nullptr || host[0] == 0) return false;
  unsigned char bytes[4] = {0};
  if (!online::resolveIPv4(host, bytes)) return false;
  std::memcpy(address, bytes, sizeof(bytes));  // network order, as the bytes stand
  return true;
}

void SetGameServerResolver(tHostResolver resolver) { s_resolver = resolver; }

void StartGameServerConnection(const char* host, uint16_t tcpPort, uint16_t udpPort) {
  // A new announcement replaces the previous one, even when the new one turns out to have no
  // usable host.
  CancelGameServerResolution();
  uint32_t address = 0;
  if (ParseDottedAddress(host, &address)) {
    connect(address, tcpPort, udpPort);
    return;
  }
  if (host == nullptr || host[0] == 0) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "game server announced without a host: not connected");
    return;
  }
  std::shared_ptr<tResolution> answer = std::make_shared<tResolution>();
  s_outstanding.answer = answer;
  s_outstanding.host = host;
  s_outstanding.tcpPort = tcpPort;
  s_outstanding.udpPort = udpPort;
  // Chosen before the thread starts, so a later SetGameServerResolver does not affect a lookup
  // under way.
  const tHostResolver resolver = s_resolver != nullptr ? s_resolver : ResolveHostName;
  // The worker needs its own copy, as the caller's text may be gone before the lookup ends.
  std::string name = host;
  // Detached: the lookup may take as long as the platform resolver likes; its answer is
  // dropped when a newer announcement or a reset has replaced it.
  std::thread([answer, resolver, name] {
    uint32_t found = 0;
    const bool resolved = resolver(name.c_str(), &found);
    // Locked only to publish the answer. The lookup itself runs unlocked, so a slow one does not
    // hold up the polling thread.
    std::lock_guard<std::mutex> hold(answer->mutex);
    answer->resolved = resolved;
    answer->address = found;
    answer->done = true;
  }).detach();
}

void PollGameServerResolution() {
  if (!s_outstanding.answer) return;
  bool resolved = false;
  uint32_t address = 0;
  {
    std::lock_guard<std::mutex> hold(s_outstanding.answer->mutex);
    if (!s_outstanding.answer->done) return;
    resolved = s_outstanding.answer->resolved;
    address = s_outstanding.answer->address;
  }
  // Copied for its host and ports, then cleared before connecting, so that each answer is used
  // once.
  tOutstanding finished = s_outstanding;
  s_outstanding = tOutstanding();
  if (!resolved) {
    __android_log_print(ANDROID_LOG_WARN, "Net", "game server host \"%s\" not resolved: not connected",
                        finished.host.c_str());
    return;
  }
  connect(address, finished.tcpPort, finished.udpPort);
}

bool GameServerResolutionPending() { return static_cast<bool>(s_outstanding.answer); }

// Does not stop the worker; its answer goes into a record that is no longer polled.
void CancelGameServerResolution() { s_outstanding = tOutstanding(); }

}  // namespace net
