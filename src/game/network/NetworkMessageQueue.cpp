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

}  // namespace

void NetworkManager::ProcessMessages() {
  bool stop = false;
  ProcessRaceMessages(stop);
}

bool NetworkManager::ProcessRaceMessages(bool& stop) {
  int sender = 0;
  const bool racing = NetGameWorld::Current().CurrentMenu() == MENU_RACING;
  tMsgCarControlData control;
  while (Take<MsgCarControl>(control, sender)) OnCarControl(control);
  tMsgCarInputData input;
  while (Take<MsgCarInput>(input, sender)) {
    if (!racing) return stop = true;
    OnCarInput(sender, input.input);
  }
  tMsgCarStateData state;
  while (Take<MsgCarState>(state, sender)) {
    if (!racing) return stop = true;
    OnCarState(sender, state);
  }
  tMsgLoadRaceData load;
  while (Take<MsgLoadRace>(load, sender)) OnLoadRace(load);
  tMsgLobbyReadyData ready;
  while (Take<MsgLobbyReady>(ready, sender)) {
  }
  tMsgMemberData member;
  while (Take<MsgGetLobbyUserInfo>(member, sender)) OnGetLobbyUserInfo(member.memberId);
  tMsgLobbyUserInfoData info;
  while (Take<MsgLobbyUserInfo>(info, sender)) OnLobbyUserInfo(sender, info);
  tMsgWordData word;
  while (Take<MsgPauseGame>(word, sender)) {
  }
  while (Take<MsgQuitToLobby>(word, sender)) {
  }
  while (Take<MsgResumeGame>(word, sender)) {
  }
  tMsgByteData byte;
  while (Take<MsgSkipTrackPreview>(byte, sender)) NetGameWorld::Current().EndTrackPreview();
  while (Take<MsgStartRace>(word, sender)) m_startDelay = word.value;
  while (Take<MsgSyncPing>(member, sender)) OnSyncPing(sender);
  tMsgTotalTimeData total;
  while (Take<MsgTotalTime>(total, sender)) OnTotalTime(sender, total.finisher, total.totalTimeMs);
  tMsgSetNitroLevelData nitro;
  while (Take<MsgSetNitroLevel>(nitro, sender)) OnSetNitroLevel(sender, nitro.level, nitro.carIndex);
  tMsgSetLapData lap;
  while (Take<MsgSetLap>(lap, sender)) OnSetLap(sender, lap.carIndex, lap.lap);
  return stop;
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

void NetworkManager::OnTotalTime(int sender, int finisher, int timeMs) {
  // A player's finish counts only from that player: no peer ends another's race.
  if (finisher >= 0 && finisher != sender) return;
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
