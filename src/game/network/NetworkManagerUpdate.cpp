// The network manager's frame: the pending pauses and removals, the start watches, the
// events and messages of the network layers, the state step and the car-state watchdog.
#include "game/network/NetworkManager.h"

#include "game/network/NetGameWorld.h"
#include "net/vexnet/OnlineClient.h"
#include "net/core/COnline.h"
#include "net/matching/CSignIn.h"
#include "net/players/CNetPlayerManager.h"
#include "net/root/COnlineImpl.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetProfile.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/GameHeader.h"
#include "swfcore/as/as_value.h"

#include <cstdio>

namespace {

// The provider is asked again at each call, because a handler earlier in the same frame can switch
// it, as RestartBluetooth does.
bool Online() {
  const CMatching::MATCHING_PROVIDERS provider = CMatching::GetMatchingProvider();
  return provider == CMatching::MATCHING_PROVIDER_VEXNET || provider == CMatching::MATCHING_PROVIDER_VEXNET_FLAGGED;
}

bool Bluetooth() { return CMatching::GetMatchingProvider() == CMatching::MATCHING_PROVIDER_BLUETOOTH; }

// Tests and removes one event of the matching provider's public queue.
bool TakeMatching(int id) { return CMatching::m_eventQueue.HasEventOccured(id, true); }

// Reads the payload without removing the event, so it must run before ConsumeEvent. The value
// starts at 0, which is what the caller gets if no data is written.
int MatchingData(int id) {
  int value = 0;
  CMatching::m_eventQueue.GetEventData(id, &value, sizeof value);
  return value;
}

}  // namespace

int NetworkManager::ClockMs() { return S_GetTime(); }

void NetworkManager::Update(int frameMs) {
  NetGameWorld& game = NetGameWorld::Current();
  // Tested once for both deferred jobs below: the pause left by DisconnectPause and the removals
  // that had to wait for the cars.
  const bool raceLoaded = InRaceState() && game.RaceLoaded();
  if (m_pauseWhenLoaded && raceLoaded) {
    m_pauseWhenLoaded = false;
    game.PauseRace(12);
  }
  if (!m_pendingRemovals.empty() && raceLoaded) {
    // The list is copied and emptied before the loop, so a RemovePlayer that queues an id again
    // can't disturb the iteration; such an id waits for the next frame.
    const std::vector<int32_t> pending = m_pendingRemovals;
    m_pendingRemovals.clear();
    for (int32_t id : pending) RemovePlayer(id);
  }
  // The flag stays set until the ranking has arrived, so this is tried again every frame, also
  // while there is no weekly-challenge component.
  if (m_academyRefreshPending) {
    net::AcademyClient* academy = OnlineAcademy();
    if (academy != nullptr && academy->RankingReceived()) {
      RefreshAcademyLeaderboard();
      m_academyRefreshPending = false;
    }
  }
  if (m_startRequested) {
    m_startTimeout -= frameMs;
    if (m_startTimeout <= 0) {
      LeaveRoom();
      ShowErrorMessage(0x60107, "menu_3");
      m_startRequested = false;
      TerminateConnection();
    }
  }
  if (!m_isHost) UpdateStartWatch(frameMs);
  ProcessEvents();
  ProcessMessages();
  // Comes after the messages, so a finish received in this frame is already recorded when the cars
  // are removed.
  if (game.CurrentMenu() == MENU_RACING) RemoveCompletedCars();
  // The state step follows the events, so a state they set is normally handled in the same frame:
  // a room that ended sets NS_ERROR above and is torn down here.
  switch (m_state) {
    case NS_START:
      static_cast<COnlineImpl*>(GetOnline())->SignIn();
      m_state = NS_IDLE;
      break;
    case NS_SIGNED_IN:
    case NS_ROOM_CREATED: m_state = NS_IDLE; break;
    case NS_JOINING:
      m_joinTimer += frameMs;
      // With frames of 50 ms the count is exactly 30000 after 600 frames, which still waits; the
      // 601st gives up. The count isn't reset here, so a join that begins with a leftover value
      // would time out early.
      if (m_joinTimer > 30000) {
        ShowErrorMessage(0x60107, "menu_3");
        if (Bluetooth()) {
          RestartBluetooth();
        } else {
          TerminateConnection();
        }
        // Set last, so it replaces whatever state the restart or the termination left.
        m_state = NS_IDLE;
      }
      break;
    case NS_SEARCHING: UpdateSearching(); break;
    case NS_WAIT_LOBBY_READY: CheckVexnetReadyToLoad(); break;
    case NS_ERROR:
      TerminateConnection();
      ShowErrorText("Error", "menu_3");
      // Leaving NS_ERROR at once keeps the message and the termination from repeating every frame.
      m_state = NS_IDLE;
      break;
    default: break;
  }
  // A time of 0 means no car state has been stamped yet, which keeps the watchdog off. With the
  // last state at 100000, it fires once the clock passes 140000. OnCarState stamps the time before
  // it looks up the player, so a state from a sender without a record counts too.
  if (m_lastCarStateTime > 0 && ClockMs() - m_lastCarStateTime > 40000 && InRaceState() && game.RaceLoaded()) {
    game.PauseRace(12);
    TerminateConnection();
  }
}

// Two phases for a peer that isn't the host: first wait for the start signal in the lobby
// parameters, then count down until the start must have happened. The test below amounts to
// "waiting for the signal, or a countdown is running".
void NetworkManager::UpdateStartWatch(int frameMs) {
  if (!((m_startWaitTimeout > 0 && !m_waitForStartSignal) || m_waitForStartSignal)) return;
  if (m_waitForStartSignal) {
    const std::vector<tMemberInfo> members = Online() && CMatchingVexnet::Instance()
                                                 ? CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members
                                                 : std::vector<tMemberInfo>();
    int v[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The signal is the eighth number of the first member's parameters. "3 0 0 0 0 0 0 1" reads
    // eight values with the last not zero and starts the countdown; a text with seven numbers, or
    // one ending in 0, leaves the wait on. Off the online provider the list is empty, so no signal
    // is seen.
    if (!members.empty() && std::sscanf(members[0].m_params.c_str(), "%d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2],
                                        &v[3], &v[4], &v[5], &v[6], &v[7]) == 8 && v[7] != 0) {
      m_startWaitTimeout = 30000;
      m_waitForStartSignal = false;
    }
  }
  if (m_startWaitTimeout > 0) {
    m_startWaitTimeout -= frameMs;
    if (m_startWaitTimeout < 0) {
      CMatching* matching = CMatching::Get();
      if (matching && matching->IsInRoom()) matching->LeaveRoom();
      if (Online()) CMatchingVexnet::s_IsGameStarting = false;
      ShowErrorMessage(0x40072, "Multi_menu");
      m_startWaitTimeout = 0;
    }
  }
}

void NetworkManager::RestartBluetooth() {
  // The old provider is fetched before the switch to NONE, so that it can still be terminated when
  // it is no longer the current one.
  CMatching* old = CMatching::Get();
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_NONE);
  if (old) old->Terminate();
  GetOnline()->SetIsOnlineGame(false);
  InitConnection(CMatching::MATCHING_PROVIDER_BLUETOOTH);
}

// Pausing needs a loaded race. During loading the request is kept in m_pauseWhenLoaded, and Update
// carries it out in the first frame that finds the race loaded.
void NetworkManager::DisconnectPause() {
  if (NetGameWorld::Current().RaceLoaded()) {
    NetGameWorld::Current().PauseRace(12);
  } else {
    m_pauseWhenLoaded = true;
  }
}

void NetworkManager::ProcessEvents() {
  bool stop = false;
  ProcessCoreEvents(stop);
  // A stop means the connection was just terminated, so the other queues aren't read in this
  // frame.
  if (stop) return;
  ProcessPlayerEvents();
  ProcessMatchingEvents();
  if (Online()) ProcessOnlineEvents(stop);
}

void NetworkManager::ProcessCoreEvents(bool& stop) {
  auto& core = GetOnline()->m_eventQueue;
  if (core.HasEventOccured(COnline::EVENT_SIGNED_IN, true)) m_state = NS_SIGNED_IN;
  const bool noneLeft = core.HasEventOccured(COnline::EVENT_NO_CONNECTION_LEFT, false);
  if (noneLeft) {
    core.ConsumeEvent(COnline::EVENT_NO_CONNECTION_LEFT);
    if (InRaceState()) DisconnectPause();
    // Returns without a stop: the other queues are still read, and a disconnect event that is also
    // waiting is left for the next frame.
    return;
  }
  // Both events are taken before either is tested. Joining the calls with || would leave the
  // second one queued, and one disconnect would be handled twice.
  const bool cause = core.HasEventOccured(COnline::EVENT_DISCONNECTED_CAUSE, true);
  const bool lost = core.HasEventOccured(COnline::EVENT_DISCONNECTED, true);
  if (!cause && !lost) return;
  if (InRaceState()) {
    DisconnectPause();
    if (Bluetooth()) RestartBluetooth();
    return;
  }
  ShowErrorMessage(0x60107, "menu_3");
  TerminateConnection();
  stop = true;
}

void NetworkManager::ProcessPlayerEvents() {
  CNetPlayerManager* players = CNetPlayerManager::GetInstance();
  if (!CNetPlayerManager::IsInitialized() || !players->m_eventQueue.HasEvents()) return;
  if (!players->m_eventQueue.HasEventOccured(CNetPlayerManager::EVENT_PLAYER_ACTIVE, false)) return;
  int playerId = -1;
  players->m_eventQueue.GetEventData(CNetPlayerManager::EVENT_PLAYER_ACTIVE, &playerId, sizeof playerId);
  players->m_eventQueue.ConsumeEvent(CNetPlayerManager::EVENT_PLAYER_ACTIVE);
  CNetPlayerInfo* player = players->GetPlayer(playerId, true);
  if (player) AddPlayer(player->GetMemberId(), false);
  // Runs even when the player wasn't found: any player becoming active ends the joining state's
  // wait.
  if (m_state == NS_JOINING) EnterLobby();
}

// Kinds are handled in this fixed order, not in order of arrival, and each at most once per call.
// A member whose joining and leaving are both queued is therefore added first and then removed.
void NetworkManager::ProcessMatchingEvents() {
  if (TakeMatching(CMatching::EVENT_INITIALIZED) && m_state == NS_SEARCHING) SearchRooms();
  if (TakeMatching(CMatching::EVENT_ROOM_LIST_CHANGED)) {
    UpdateRoomList();
    m_roomListChanged = true;
  }
  if (TakeMatching(CMatching::EVENT_ROOM_SEARCH_EMPTY)) {
    m_rooms.clear();
    m_roomListChanged = true;
  }
  if (TakeMatching(CMatching::EVENT_LOCAL_PLAYER_READY)) {
    if (m_state == NS_JOINING || GetOnline()->IsServer()) EnterLobby();
    m_state = NS_LOBBY;
  }
  if (CMatching::m_eventQueue.HasEventOccured(CMatching::EVENT_MEMBER_JOINED, false)) {
    const int member = MatchingData(CMatching::EVENT_MEMBER_JOINED);
    CMatching::m_eventQueue.ConsumeEvent(CMatching::EVENT_MEMBER_JOINED);
    // Online, a member from 2 up goes to the player manager, and its EVENT_PLAYER_ACTIVE later
    // brings it to AddPlayer. Bluetooth adds the member directly.
    if (Online() && member > 1 && CNetPlayerManager::IsInitialized()) {
      CNetPlayerManager::GetInstance()->AddPlayer(member, 0);
    } else if (Bluetooth()) {
      AddPlayer(member, false);
    }
    if (m_state == NS_JOINING) EnterLobby();
  }
  if (TakeMatching(CMatching::EVENT_ROOM_LEFT) && Bluetooth() && !GetOnline()->IsServer()) {
    RestartBluetooth();
    // Set after the restart, so that an EVENT_INITIALIZED from the new provider finds NS_SEARCHING
    // and starts the search.
    m_state = NS_SEARCHING;
  }
  // Taken only to clear it from the queue.
  TakeMatching(CMatching::EVENT_SERVER_CHANGED);
  if (CMatching::m_eventQueue.HasEventOccured(CMatching::EVENT_MEMBER_LEFT, false)) {
    const int member = MatchingData(CMatching::EVENT_MEMBER_LEFT);
    if (member == 1 && CMatching::GetMatchingProvider() == CMatching::MATCHING_PROVIDER_LOCAL)
      ShowErrorMessage(0x4006c, "Multi_menu");
    CMatching::m_eventQueue.ConsumeEvent(CMatching::EVENT_MEMBER_LEFT);
    RemovePlayer(member);
  }
  if (TakeMatching(CMatching::EVENT_ROOM_ENDED)) m_state = NS_ERROR;
  if (TakeMatching(CMatching::EVENT_JOIN_FAILED)) {
    ShowErrorMessage(0x40072, "Multi_menu");
    SearchRooms();
  }
  if (TakeMatching(CMatching::EVENT_ROOM_FULL)) ShowErrorMessage(0x40041, "Multi_menu");
  if (CMatching::m_eventQueue.HasEventOccured(CMatching::EVENT_ERROR, false)) {
    CMatching::m_eventQueue.ConsumeEvent(CMatching::EVENT_ERROR);
    m_state = NS_ERROR;
  }
}

// The online provider's sign-in and lobby events: the sign-in's queue, the matching
// queue's online events and the provider's own (12 lobby connection lost, 11 game start).
void NetworkManager::ProcessOnlineEvents(bool& stop) {
  CMatching* matching = CMatching::Get();
  if (CSignInVexnetObserver::Get()->m_configLoaded == 0 && matching) matching->Update();
  CSignIn* signIn = CSignIn::Get();
  // Testing an event also removes it. In the chain below the first match ends the tests, so later
  // kinds stay queued for another frame.
  auto signInEvent = [signIn](int id) { return signIn && signIn->m_eventQueue.HasEventOccured(id, true); };
  // Every sign-in outcome below leaves the remember-me choice as it is: the front end keeps
  // none apart from the login profile's, which only a successful sign-in saves.
  if (signInEvent(5)) {
    ShowErrorMessage(0x600fc, "menu_10");
  } else if (signInEvent(6)) {
    ShowErrorMessage(0x600ff, "menu_10");
  } else if (signInEvent(7)) {
    ShowErrorMessage(0x60107, "menu_3");
    TerminateConnection();
    stop = true;
    return;
  } else if (signInEvent(8)) {
    ShowErrorMessage(0x60100, "menu_3");
    TerminateConnection();
    stop = true;
    return;
  } else if (signInEvent(9)) {
    if (!InRaceState()) {
      ShowErrorMessage(0x4004b, "menu_3");
      TerminateConnection();
      stop = true;
      return;
    }
    // In a race a sign-in event 9 only pauses, with 9 in place of the 12 used for a lost
    // connection.
    NetGameWorld::Current().PauseRace(9);
  } else if (TakeMatching(CMatching::EVENT_ROOM_LOST)) {
    ShowErrorMessage(0x40043, "menu_10");
    if (matching) matching->LeaveRoom();
  } else if (TakeMatching(CMatching::EVENT_PASSWORD_SENT)) {
    ShowErrorText(NetGameWorld::Current().LocalisedString(0x40070), NetGameWorld::Current().LocalisedString(0x40029));
  } else if (TakeMatching(CMatching::EVENT_PASSWORD_SEND_FAILED)) {
    ShowErrorText(NetGameWorld::Current().LocalisedString(0x40071), NetGameWorld::Current().LocalisedString(0x40029));
  } else if (TakeMatching(CMatching::EVENT_MAIL_SENT)) {
    ShowErrorText(NetGameWorld::Current().LocalisedString(0x6010c), nullptr);
  } else {
    TakeMatching(CMatching::EVENT_MAIL_SEND_FAILED);
  }
  // The matching pointer was fetched at the top, and the else-if chain keeps it from being used
  // after TerminateConnection.
  if (CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(12, true)) {
    if (InRaceState()) {
      DisconnectPause();
    } else {
      ShowErrorMessage(0x60107, "menu_3");
      TerminateConnection();
    }
  } else if (signInEvent(2)) {
    ProcessSignedIn();
  } else if (matching) {
    matching->Update();
  }
  CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(11, true);
}

void NetworkManager::ProcessSignedIn() {
  if (AppStatics::m_autoStartGame) {
    char name[17] = {};
    // The same name serves both roles: a host invites it, a guest searches for its room. At most
    // 16 characters are kept, so a name of 20 loses its last four.
    std::snprintf(name, sizeof name, "%.16s", AppStatics::m_autoStartRoomName);
    if (AppStatics::m_autoStartGameIsHost) {
      CreateRoom(1, false, false);
      if (CMatchingVexnet* online = CMatchingVexnet::Instance()) online->SendQZFriendsGameInvite(name);
      Invoke("nextRaceLobby", nullptr, 0);
    } else {
      Invoke("nextRaceNotFound", nullptr, 0);
      m_searchByName = true;
      m_ready = false;
      m_gameStarting = false;
      UpdatePlayerParam();
      SearchRoom(name);
    }
    // Cleared so that a later sign-in takes the ordinary path.
    AppStatics::m_autoStartGame = false;
    AppStatics::m_autoStartGameStarted = false;
  } else {
    const std::string user = SignedInName();
    swfcore::as_value args[2] = {swfcore::as_value(user.c_str()), swfcore::as_value("")};
    Invoke("loggin_success", args, 2);
  }
  m_leaderboardKind = 2;
  // The ranking around the player on board 0 (count 0, type 1).
  if (net::LeaderboardClient* board = OnlineLeaderboard()) {
    board->SetKind(2);
    board->SendRankGetAroundPlayer(0, 0, 1);
  }
  // The login profile keeps the user name and password only when the player asked for it.
  net::VexnetProfile& profile = net::LoginProfile();
  const bool remember = profile.Remember();
  CSignIn* signIn = CSignIn::Get();
  profile.SetUserName(remember && signIn != nullptr ? signIn->UserName() : "");
  profile.SetPassword(remember && signIn != nullptr ? signIn->Password() : "");
  // Saved in both cases, so that a sign-in without the choice also replaces what an earlier one
  // stored.
  profile.Save();
}
