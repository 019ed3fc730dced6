// The game server's announcement (lobby push 50) from outside bytes: its fields read into
// the record, then the connection started with a stubbed resolver (a name the input
// chooses resolves to an address the input chooses, so no name leaves the machine).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/core/NetworkId.h"
#include "net/vexnet/DedicatedServer.h"
#include "support/net/LobbyWriter.h"

namespace {

bool stubResolve(const char* host, uint32_t* address) {
  const size_t length = std::strlen(host);
  *address = static_cast<uint32_t>(length * 0x01010101u);
  return length % 2 == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::SetGameServerResolver(stubResolve);
  _tDedicatedServerInfo info = *GetDedicatedServer();
  std::unique_ptr<DataPacket> packet = kestrtest::LobbyPacket(std::vector<uint8_t>(data, data + size));
  ParseDedicatedServerInfo(info, packet.get());
  if (strnlen(info.m_host, sizeof info.m_host) >= sizeof info.m_host) __builtin_trap();
  uint32_t address = 0;
  if (net::ParseDottedAddress(info.m_host, &address)) {
    const CNetworkId id = net::GameServerNetworkId(address, info.m_tcpPort, info.m_udpPort);
    if (id.m_flags != 3 || id.m_tcpAddress != id.m_udpAddress) __builtin_trap();
  }
  net::StartGameServerConnection(info.m_host, info.m_tcpPort, info.m_udpPort);
  net::PollGameServerResolution();
  net::CancelGameServerResolution();
  return 0;
}
