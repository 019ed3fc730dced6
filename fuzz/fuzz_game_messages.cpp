// The network manager's message handling over queued messages of all sixteen game types:
// each record of the input is a type byte, a sender byte and the type's payload bytes;
// the first byte chooses the menu (the racing menu or the lobby) and whether the race
// state is current. ProcessMessages then drains them, twice (a stop leaves some queued).
#include "NetGameFuzzWorld.h"

#include "FuzzInputReader.h"
#include "net/game/GameMessages.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

const char* const kTypes[16] = {"MsgCarControl", "MsgCarInput",      "MsgCarState",   "MsgLoadRace",
                                "MsgLobbyReady", "MsgGetLobbyUserInfo", "MsgLobbyUserInfo", "MsgPauseGame",
                                "MsgQuitToLobby", "MsgResumeGame",    "MsgSkipTrackPreview", "MsgStartRace",
                                "MsgSyncPing",   "MsgTotalTime",      "MsgSetNitroLevel", "MsgSetLap"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static netgamefuzz::World world;
  FuzzInputReader in(data, size);
  const uint8_t mode = in.byte();
  world.Reset((mode & 4) ? 17 : 1, 1);
  world.game.menu = (mode & 1) ? 28 : 4;
  world.game.inRace = (mode & 2) != 0;
  const int senders[4] = {1, 17, 33, 49};
  FakeMatching& matching = *world.matching;
  const int local = matching.GetMemberId();
  for (int count = 0; in.more() && count < 64; ++count) {
    const uint8_t type = in.byte();
    const int sender = senders[in.byte() & 3];
    matching.SetLocalMember(sender);
    CMessage* message = CMessage::CreateMessage(kTypes[type & 15], true);
    matching.SetLocalMember(local);
    if (!message) continue;
    uint8_t* payload = static_cast<uint8_t*>(message->GetDataPtr());
    for (uint32_t i = 0; i < message->GetDataSize(); ++i) payload[i] = in.byte();
    CMessaging::Get()->AddToRecvQueue(message);
  }
  NetworkManager::GetInstance()->ProcessMessages();
  NetworkManager::GetInstance()->ProcessMessages();
  return 0;
}
