// The network manager's frame: connections, events and their order, the watchdogs.
#include "NetworkFixture.h"

#include "net/core/COnline.h"
#include "net/players/CNetPlayerManager.h"

// The four fields start with values the reset must change, while the provider stays the same.
// Reconnecting to a running provider therefore clears the manager but leaves matching active and
// the online flag set.
TEST_F(NetworkManagerTest, InitConnectionForTheRunningProviderOnlyResetsTheStateFields) {
  Net().m_state = NetworkManager::NS_LOBBY;
  Net().m_experiencePoints = 500;
  Net().m_isHost = true;
  Net().m_roomListChanged = true;
  Net().InitConnection(CMatching::MATCHING_PROVIDER_LOCAL);
  EXPECT_EQ(Net().m_state, NetworkManager::NS_IDLE);
  EXPECT_EQ(Net().m_experiencePoints, -1);
  EXPECT_FALSE(Net().m_isHost);
  EXPECT_FALSE(Net().m_roomListChanged);
  // Still the same provider, still active.
  EXPECT_EQ(CMatching::GetMatchingProvider(), CMatching::MATCHING_PROVIDER_LOCAL);
  EXPECT_TRUE(matching->IsActive());
  EXPECT_TRUE(GetOnline()->IsOnlineGame());
}

TEST_F(NetworkManagerTest, ConstructionValues) {
  EXPECT_EQ(Net().m_state, NetworkManager::NS_START);
  EXPECT_EQ(Net().m_trackIndex, -1);
  EXPECT_EQ(Net().m_leaderboardKind, -1);
  EXPECT_EQ(Net().m_experiencePoints, -1);
  EXPECT_TRUE(Net().m_waitForStartSignal);
  EXPECT_FALSE(Net().m_singleCar);
  EXPECT_EQ(Net().m_raceResult->finishedCount, 0);
}

TEST_F(NetworkManagerTest, StatesThreeAndFourBecomeIdleInTheNextFrame) {
  // These states last one frame. Code that has to react to them must look before the next Update,
  // which turns them into NS_IDLE.
  for (int state : {NetworkManager::NS_SIGNED_IN, NetworkManager::NS_ROOM_CREATED, NetworkManager::NS_START}) {
    Net().m_state = state;
    Net().Update(16);
    EXPECT_EQ(Net().m_state, NetworkManager::NS_IDLE) << state;
  }
}

TEST_F(NetworkManagerTest, RemovalWhileTheRaceLoadsWaitsForTheFirstFrameAfterLoading) {
  AddRemote(17, "Bob");
  AddRemote(33, "Cid");
  // Both conditions matter: the race state and loaded being false. Outside the race a departing
  // member's record goes at once, as MatchingEventsInOrder shows.
  game.stateName = "GS_Race";
  game.loaded = false;
  // True means the removal was accepted, not that it is done: the record stays and the id waits in
  // m_pendingRemovals.
  EXPECT_TRUE(Net().RemovePlayer(17));
  EXPECT_NE(Net().FindPlayer(17), nullptr);
  EXPECT_EQ(Net().m_pendingRemovals, std::vector<int32_t>{17});
  Net().Update(16);
  EXPECT_NE(Net().FindPlayer(17), nullptr);
  game.loaded = true;
  Net().Update(16);
  EXPECT_EQ(Net().FindPlayer(17), nullptr);
  EXPECT_TRUE(Net().m_pendingRemovals.empty());
}

TEST_F(NetworkManagerTest, ADisconnectionOutsideTheRaceEndsTheConnectionAndLeavesLaterEventsQueued) {
  // The events sit in two queues, and the online one is handled first. The disconnection ends the
  // pass, so the matching event is not reached.
  GetOnline()->m_eventQueue.AddEvent(COnline::EVENT_DISCONNECTED, nullptr, 0);
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_ROOM_SEARCH_EMPTY, nullptr, 0);
  Net().ProcessEvents();
  EXPECT_EQ(game.Calls("showErrorMessage"), std::vector<std::string>{"showErrorMessage('#60107','menu_3')"});
  EXPECT_FALSE(GetOnline()->IsOnlineGame());
  EXPECT_EQ(CMatching::GetMatchingProvider(), CMatching::MATCHING_PROVIDER_NONE);
  // The room-list event after it was not handled in this frame.
  EXPECT_FALSE(Net().m_roomListChanged);
}

TEST_F(NetworkManagerTest, NoConnectionLeftPausesOnlyInsideTheRace) {
  // Outside the race: nothing.
  GetOnline()->m_eventQueue.AddEvent(COnline::EVENT_NO_CONNECTION_LEFT, nullptr, 0);
  Net().ProcessEvents();
  EXPECT_TRUE(game.calls.empty());
  EXPECT_FALSE(Net().m_pauseWhenLoaded);
  EXPECT_TRUE(GetOnline()->IsOnlineGame());
  // In a loading race: deferred to the first frame after loading.
  game.stateName = "GS_Race";
  game.loaded = false;
  GetOnline()->m_eventQueue.AddEvent(COnline::EVENT_NO_CONNECTION_LEFT, nullptr, 0);
  Net().ProcessEvents();
  EXPECT_TRUE(Net().m_pauseWhenLoaded);
  Net().Update(16);
  EXPECT_EQ(game.Count("PauseRace"), 0);
  game.loaded = true;
  Net().Update(16);
  EXPECT_EQ(game.Calls("PauseRace"), std::vector<std::string>{"PauseRace(12)"});
  EXPECT_FALSE(Net().m_pauseWhenLoaded);
}

TEST_F(NetworkManagerTest, JoiningTimesOutAfterMoreThanThirtySeconds) {
  matching->rooms = {Room(5, "Host", 1)};
  Net().UpdateRoomList();
  // The return value does not tell success: it is false here although the join has begun, and true
  // for the room with AI fill in the rooms test.
  ASSERT_FALSE(Net().JoinRoom(0));
  EXPECT_EQ(Net().m_state, NetworkManager::NS_JOINING);
  game.calls.clear();
  // Update adds up its milliseconds: 29999 + 1 = 30000 is still within the limit, and the next 1
  // makes 30001, which fires.
  Net().Update(29999);
  Net().Update(1);  // exactly 30000 ms
  EXPECT_EQ(Net().m_state, NetworkManager::NS_JOINING);
  EXPECT_EQ(game.Count("showErrorMessage"), 0);
  Net().Update(1);
  EXPECT_EQ(Net().m_state, NetworkManager::NS_IDLE);
  EXPECT_EQ(game.Calls("showErrorMessage"), std::vector<std::string>{"showErrorMessage('#60107','menu_3')"});
  EXPECT_FALSE(GetOnline()->IsOnlineGame());
}

TEST_F(NetworkManagerTest, StartTimeOutsFireAtZeroForTheHostAndBelowZeroForAClient) {
  struct Case {
    bool host;
    int step;
    int frames;
    bool fired;
  };
  // The host's wait fires when it reaches 0; the client's only below 0, and a wait that
  // lands on 0 exactly is over without firing.
  const Case cases[] = {{true, 10000, 2, false}, {true, 10000, 3, true}, {false, 10000, 3, false},
                        {false, 10000, 5, false}, {false, 10001, 2, false}, {false, 10001, 3, true}};
  // The client starts from 30000: three steps of 10000 leave exactly 0, which ends the wait
  // silently, so two more frames change nothing. Two steps of 10001 leave 9998, and the third
  // gives -3, which fires. The host's wait is set by AskStartGame and has run out after three
  // steps of 10000, not after two.
  for (const Case& c : cases) {
    // A start request or a timer left from the previous case would change the next result, so the
    // session is rebuilt for each one.
    NetworkManager::ResetForTests();
    matching->SetActive(true);
    CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
    GetOnline()->SetIsOnlineGame(true);
    Net().m_state = NetworkManager::NS_LOBBY;
    game.calls.clear();
    if (c.host) {
      Net().m_isHost = true;
      Net().AskStartGame(true);
    } else {
      Net().m_waitForStartSignal = false;
      Net().m_startWaitTimeout = 30000;
    }
    for (int i = 0; i < c.frames; ++i) Net().Update(c.step);
    EXPECT_EQ(game.Count("showErrorMessage"), c.fired ? 1 : 0) << c.host << " " << c.frames;
    if (c.fired && c.host) {
      EXPECT_FALSE(Net().m_startRequested);
    }
    if (c.fired && !c.host) {
      EXPECT_EQ(game.Calls("showErrorMessage")[0], "showErrorMessage('#40072','Multi_menu')");
    }
  }
}

TEST_F(NetworkManagerTest, TheCarStateWatchdogPausesAfterFortySecondsOfSilence) {
  game.stateName = "GS_Race";
  SetTestClockMs(5000);
  // Silence is measured on the clock, not by the 16 ms passed to Update. From 5000 to 45000 is
  // exactly 40000 ms and still allowed; at 45001 the watchdog fires.
  Net().m_lastCarStateTime = NetworkManager::ClockMs();
  ASSERT_GT(Net().m_lastCarStateTime, 0);
  SetTestClockMs(45000);
  Net().Update(16);
  EXPECT_EQ(game.Count("PauseRace"), 0);
  SetTestClockMs(45001);
  Net().Update(16);
  EXPECT_EQ(game.Calls("PauseRace"), std::vector<std::string>{"PauseRace(12)"});
  EXPECT_FALSE(GetOnline()->IsOnlineGame());
}

TEST_F(NetworkManagerTest, MatchingEventsInOrder) {
  // Member 1 leaving a LAN room shows the host's departure; a matching error is the error
  // state, whose next frame terminates with "Error".
  AddRemote(17, "Bob");
  int member = 17;
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MEMBER_LEFT, &member, sizeof member);
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_ROOM_FULL, nullptr, 0);
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_ERROR, &member, sizeof member);
  // One call handles all three events. Exactly one message appears: the full room shows it, while
  // the departure of member 17 just drops the record and the error just sets the state.
  Net().ProcessEvents();
  EXPECT_EQ(Net().FindPlayer(17), nullptr);
  EXPECT_EQ(game.Calls("showErrorMessage"), std::vector<std::string>{"showErrorMessage('#40041','Multi_menu')"});
  EXPECT_EQ(Net().m_state, NetworkManager::NS_ERROR);
  game.calls.clear();
  Net().Update(16);
  EXPECT_EQ(game.Calls("showErrorMessage"), std::vector<std::string>{"showErrorMessage('Error','menu_3')"});
  EXPECT_EQ(Net().m_state, NetworkManager::NS_IDLE);
  member = 1;
  // The departure of member 1 is tested under the local provider, so it is selected again after
  // the error frame.
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_LOCAL);
  game.calls.clear();
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_MEMBER_LEFT, &member, sizeof member);
  Net().ProcessEvents();
  EXPECT_EQ(game.Calls("showErrorMessage"), std::vector<std::string>{"showErrorMessage('#4006c','Multi_menu')"});
}

TEST_F(NetworkManagerTest, PlayerListSynchronisedEntersTheLobbyWithItsSlots) {
  Net().m_state = NetworkManager::NS_JOINING;
  CMatching::m_eventQueue.AddEvent(CMatching::EVENT_LOCAL_PLAYER_READY, nullptr, 0);
  // The event alone moves the state on, with no Update needed. All six slots are redrawn although
  // this test adds no player.
  Net().ProcessEvents();
  EXPECT_EQ(Net().m_state, NetworkManager::NS_LOBBY);
  EXPECT_EQ(game.Count("gotoLobby()"), 1);
  EXPECT_EQ(game.Count("Multiplayer_changeSlot("), 6);
}
