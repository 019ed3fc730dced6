// Who may send what: the one table of game message kind to the member whose role may send
// it, applied where the frame's messages are dispatched and, for the host, where it relays.
#include "game/network/NetworkManager.h"

#include "game/network/NetGameWorld.h"
#include "net/core/CMatching.h"

#include <cstring>

namespace {

enum class MaySendIt {
  ANYONE,  // any member, each about itself (its information, its own car, a ping)
  SERVER,  // the session's server only: the LAN host, or the online game server
  DRIVER,  // the member that drives what the payload names: a player its own car and
           // record, the AI host the computer-driven cars; naming nothing, its own car
};

struct SenderRule {
  const char* kind;
  MaySendIt who;
};

const SenderRule kSenderRules[] = {
    {"MsgCarControl", MaySendIt::DRIVER},       {"MsgCarInput", MaySendIt::DRIVER},
    {"MsgCarState", MaySendIt::DRIVER},         {"MsgLoadRace", MaySendIt::SERVER},
    {"MsgLobbyReady", MaySendIt::ANYONE},       {"MsgGetLobbyUserInfo", MaySendIt::ANYONE},
    {"MsgLobbyUserInfo", MaySendIt::ANYONE},    {"MsgPauseGame", MaySendIt::SERVER},
    {"MsgQuitToLobby", MaySendIt::SERVER},      {"MsgResumeGame", MaySendIt::SERVER},
    {"MsgSkipTrackPreview", MaySendIt::ANYONE}, {"MsgStartRace", MaySendIt::SERVER},
    {"MsgSyncPing", MaySendIt::ANYONE},         {"MsgTotalTime", MaySendIt::DRIVER},
    {"MsgSetNitroLevel", MaySendIt::DRIVER},    {"MsgSetLap", MaySendIt::DRIVER},
};

// A kind of no row is no game message: the server alone may send it.
MaySendIt RuleOf(const std::string& kind) {
  for (const SenderRule& rule : kSenderRules)
    if (kind == rule.kind) return rule.who;
  return MaySendIt::SERVER;
}

bool IsServer(int member) {
  CMatching* matching = CMatching::Get();
  return matching != nullptr && matching->IsMemberServer(member);
}

}  // namespace

bool NetworkManager::MayRelay(const std::string& kind, int creator) {
  return RuleOf(kind) != MaySendIt::SERVER || IsServer(creator);
}

bool NetworkManager::MaySend(const std::string& kind, int sender, const Named& named) {
  switch (RuleOf(kind)) {
    case MaySendIt::ANYONE:
      return true;
    case MaySendIt::SERVER:
      return IsServer(sender);
    case MaySendIt::DRIVER:
      break;
  }
  switch (named.kind) {
    case Named::NOTHING:
      return true;
    case Named::MEMBER:
      return named.value == sender;
    case Named::AI_CAR:
      return DrivesAICars(sender);
    case Named::CAR_PLACE:
      return DrivesCar(sender, named.value);
    case Named::RACE_INDEX:
      return DrivesCar(sender, NetGameWorld::Current().CarOfRaceIndex(named.value));
  }
  return false;
}

bool NetworkManager::DrivesCar(int member, int place) {
  if (place < 0) return false;  // no such car
  for (const PlayerInfo* player : m_players)
    if (player->m_carIndex == place) return player->m_id == member;
  return DrivesAICars(member);
}

bool NetworkManager::DrivesAICars(int member) {
  const PlayerInfo* player = FindPlayer(member);
  return player != nullptr && player->m_simulatesAI;
}
