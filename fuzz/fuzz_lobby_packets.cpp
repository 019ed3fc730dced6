// The lobby observer's replies and pushes from outside bytes: a run of messages, each a
// kind byte, a 16-bit length (high byte first) and that many body bytes, delivered to a
// fresh observer in order, so pushes meet the members and rooms earlier replies made.
//   kinds 0-10: room list, join, create, login, start game, lobby information, function
//   error (a 32-bit code from the body), network error (the same), leave, connection,
//   disconnection; any other kind: a push of that kind (17, 18, 21, 32, 38, 41, 44, 47,
//   50, 80 handled; the resolver is stubbed so no name leaves the machine).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/DedicatedServer.h"
#include "support/net/LobbyWriter.h"

namespace {

bool noLookup(const char*, uint32_t*) { return false; }

int codeOf(const std::vector<uint8_t>& body) {
  if (body.size() < 4) return 0;
  return static_cast<int>((static_cast<uint32_t>(body[0]) << 24) | (static_cast<uint32_t>(body[1]) << 16) |
                          (static_cast<uint32_t>(body[2]) << 8) | body[3]);
}

void deliver(CMatchingVexnetLobbyObserver& observer, uint8_t kind, const std::vector<uint8_t>& body) {
  std::unique_ptr<DataPacket> packet = kestrtest::LobbyPacket(body);
  switch (kind) {
    case 0: observer.OnMPListSessionSuccess(packet.get()); break;
    case 1: observer.OnMPJoinSessionSuccess(packet.get()); break;
    case 2: observer.OnMPCreateSessionSuccess(packet.get()); break;
    case 3: observer.OnMPLoginSuccess(packet.get()); break;
    case 4: observer.OnMPStartGameSuccess(packet.get()); break;
    case 5: observer.OnMPGetLobbyInfo(packet.get()); break;
    case 6: observer.OnMPFunctionError("", codeOf(body)); break;
    case 7: observer.OnMPNetworkError(codeOf(body)); break;
    case 8: observer.OnMPLeaveSessionSuccess(); break;
    case 9: observer.OnMPEstablishConnectionSuccess(); break;
    case 10: observer.OnMPDisconnectSuccess(); break;
    default: observer.OnMPProcessPushMessages(packet.get(), kind); break;
  }
  net::PollGameServerResolution();
}

void check(const CMatchingVexnetLobbyObserver& observer) {
  if (observer.m_members.size() > 32 || observer.m_rooms.size() > CMatchingVexnetLobbyObserver::kMaxRooms) {
    __builtin_trap();
  }
  for (const tMemberInfo& member : observer.m_members) {
    if (strnlen(member.m_name, sizeof member.m_name) >= sizeof member.m_name) __builtin_trap();
    if (member.m_paramLength != static_cast<int>(member.m_params.size())) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  net::SetGameServerResolver(noLookup);
  CMatchingVexnetLobbyObserver observer;
  size_t at = 0;
  while (at + 3 <= size) {
    const uint8_t kind = data[at];
    const size_t length = (static_cast<size_t>(data[at + 1]) << 8) | data[at + 2];
    at += 3;
    const size_t take = length < size - at ? length : size - at;
    deliver(observer, kind, std::vector<uint8_t>(data + at, data + at + take));
    at += take;
    check(observer);
  }
  net::CancelGameServerResolution();
  return 0;
}
