// The game messages of a frame, drained kind by kind in a fixed order.
#include "game/network/NetworkManager.h"

#include "game/network/NetworkMessages.h"
#include "game/network/NetGameWorld.h"

namespace {

// The next unhandled message of the type, marked handled: its payload is copied out
// before anything it causes can end the connection and free the queue.
template <class T>
bool Take(decltype(T::m_data)& data, int& sender) {
  if (!CMessaging::IsInitialized()) return false;
  CMessage* message = CMessaging::Get()->GetMessageFromQueue(T::TypeName());
  if (!message) return false;
  data = static_cast<T*>(message)->m_data;
  sender = message->GetSender();
  message->SetHandled(true);
  return true;
}

typedef NetworkManager::Named Named;

// What each payload names, for the table of who may send it.
Named NamedBy(const tMsgCarControlData& d) { return {Named::MEMBER, d.memberId}; }
Named NamedBy(const tMsgTotalTimeData& d) {
  return d.finisher >= 0 ? Named{Named::MEMBER, d.finisher} : Named{Named::AI_CAR, -d.finisher};
}
Named NamedBy(const tMsgSetNitroLevelData& d) {
  return d.carIndex == 0 ? Named{Named::NOTHING, 0} : Named{Named::CAR_PLACE, d.carIndex};
}
Named NamedBy(const tMsgSetLapData& d) {
  return d.carIndex == 0 ? Named{Named::NOTHING, 0} : Named{Named::RACE_INDEX, d.carIndex};
}
template <class Data>
Named NamedBy(const Data&) {
  return {Named::NOTHING, 0};
}

}  // namespace

// Every message of the type, in arrival order, handed on only when its sender may send it.
template <class T, class Handle>
void NetworkManager::Dispatch(Handle handle) {
  decltype(T::m_data) data;
  int sender = 0;
  while (Take<T>(data, sender))
    if (MaySend(T::TypeName(), sender, NamedBy(data))) handle(sender, data);
}

void NetworkManager::ProcessMessages() { ProcessRaceMessages(); }

void NetworkManager::ProcessRaceMessages() {
  // Car inputs and states count only in the race: outside it they are read and dropped,
  // every one of them, and the frame goes on to the other kinds.
  const bool racing = NetGameWorld::Current().CurrentMenu() == MENU_RACING;
  Dispatch<MsgCarControl>([this](int, const tMsgCarControlData& d) { OnCarControl(d); });
  Dispatch<MsgCarInput>([this, racing](int sender, const tMsgCarInputData& d) {
    if (racing) OnCarInput(sender, d.input);
  });
  Dispatch<MsgCarState>([this, racing](int sender, const tMsgCarStateData& d) {
    if (racing) OnCarState(sender, d);
  });
  Dispatch<MsgLoadRace>([this](int, const tMsgLoadRaceData& d) { OnLoadRace(d); });
  Dispatch<MsgLobbyReady>([](int, const tMsgLobbyReadyData&) {});
  Dispatch<MsgGetLobbyUserInfo>([this](int, const tMsgMemberData& d) { OnGetLobbyUserInfo(d.memberId); });
  Dispatch<MsgLobbyUserInfo>([this](int sender, const tMsgLobbyUserInfoData& d) { OnLobbyUserInfo(sender, d); });
  Dispatch<MsgPauseGame>([](int, const tMsgWordData&) {});
  Dispatch<MsgQuitToLobby>([](int, const tMsgWordData&) {});
  Dispatch<MsgResumeGame>([](int, const tMsgWordData&) {});
  Dispatch<MsgSkipTrackPreview>([](int, const tMsgByteData&) { NetGameWorld::Current().EndTrackPreview(); });
  Dispatch<MsgStartRace>([this](int, const tMsgWordData& d) { m_startDelay = d.value; });
  Dispatch<MsgSyncPing>([this](int sender, const tMsgMemberData&) { OnSyncPing(sender); });
  Dispatch<MsgTotalTime>([this](int, const tMsgTotalTimeData& d) { OnTotalTime(d.finisher, d.totalTimeMs); });
  Dispatch<MsgSetNitroLevel>([this](int sender, const tMsgSetNitroLevelData& d) {
    OnSetNitroLevel(sender, d.level, d.carIndex);
  });
  Dispatch<MsgSetLap>([this](int sender, const tMsgSetLapData& d) { OnSetLap(sender, d.carIndex, d.lap); });
}

void NetworkManager::OnCarInput(int sender, const int (&input)[7]) {
  PlayerInfo* player = FindPlayer(sender);
  if (player && NetGameWorld::Current().CarExists(player->m_carIndex))
    NetGameWorld::Current().HandleCarInputValues(player->m_carIndex, input);
}

void NetworkManager::OnCarState(int sender, const tMsgCarStateData& data) {
  m_lastCarStateTime = NetworkManager::ClockMs();
  PlayerInfo* player = FindPlayer(sender);
  if (player && NetGameWorld::Current().CarExists(player->m_carIndex))
    NetGameWorld::Current().ApplyCarStateMessage(player->m_carIndex, data);
}

void NetworkManager::OnTotalTime(int finisher, int timeMs) {
  ReceiveCompleteRace(timeMs, finisher, true);
  CheckHostForAI();
}

void NetworkManager::OnSetNitroLevel(int sender, int level, int carIndex) {
  int car = carIndex;
  if (car == 0) {
    PlayerInfo* player = FindPlayer(sender);
    if (!player) return;
    car = player->m_carIndex;
  }
  if (NetGameWorld::Current().CarExists(car)) NetGameWorld::Current().SetNitroLevel(car, level);
}

void NetworkManager::OnSetLap(int sender, int carIndex, int lap) {
  NetGameWorld& game = NetGameWorld::Current();
  if (carIndex != 0) {
    // An AI car sends its race index, which stays when a player's car leaves the list.
    const int car = game.CarOfRaceIndex(carIndex);
    if (car >= 0 && game.LapCount() >= lap) game.SetCurrentLap(car, lap);
    return;
  }
  PlayerInfo* player = FindPlayer(sender);
  if (player && game.CarExists(player->m_carIndex)) game.SetCurrentLap(player->m_carIndex, lap);
}
