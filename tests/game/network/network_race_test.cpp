// The networked race: the start, the AI cars, loading, the car-state stream, the race
// messages, players leaving.
#include <algorithm>
#include <climits>
#include "NetworkFixture.h"

#include "net/core/COnline.h"
#include "net/matching/CRoomAttributes.h"
#include "net/message/CMessaging.h"
#include "net/packet/CPacketManager.h"

#include <kestrhost/log_capture.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Two humans in a LAN room: the local player 1 (server and AI host) and 17.
class NetworkRaceTest : public NetworkManagerTest {
 protected:
  void SetUp() override {
    NetworkManagerTest::SetUp();
    matching->SetRoom(1, 1, {1, 17});
    Net().m_isHost = true;
    Net().AddPlayer(1, false);
    AddRemote(17, "Bob", 4);
    Net().FindPlayer(1)->m_carIndex = 0;
    Net().FindPlayer(17)->m_carIndex = 1;
  }
  // Loads the race as a MsgLoadRace from the server would.
  void Load(int aiCount) {
    tMsgLoadRaceData load = {};
    load.memberIds[0] = 1;
    load.memberIds[1] = 17;
    load.grid[0] = 1;
    load.grid[1] = 0;
    load.aiCount = aiCount;
    for (int i = 0; i < aiCount; ++i) load.aiCarIds[i] = 20 + i;
    Net().OnLoadRace(load);
    for (int i = 0; i < aiCount; ++i) Net().m_aiPlayers[i]->m_carIndex = 2 + i;
  }
  // A third player, Cid (33), joins; then the race loads with the server on car 0, Bob on
  // car 1, Cid on car 2 and two AI cars on cars 3 and 4.
  void LoadWithCid() {
    AddRemote(33, "Cid", 5);
    Net().FindPlayer(33)->m_carIndex = 2;
    tMsgLoadRaceData load = {};
    load.memberIds[0] = 1;
    load.memberIds[1] = 17;
    load.memberIds[2] = 33;
    load.grid[1] = 1;
    load.grid[2] = 2;
    load.aiCount = 2;
    Net().OnLoadRace(load);
    Net().m_aiPlayers[0]->m_carIndex = 3;
    Net().m_aiPlayers[1]->m_carIndex = 4;
  }
};

}  // namespace

TEST_F(NetworkRaceTest, LoadRaceNeedsTwoHumansAndFillsWithAICars) {
  Net().RemovePlayer(17);
  Net().m_aiFill = true;
  Net().LoadRace();
  EXPECT_EQ(matching->CloseCount(), 0);
  EXPECT_EQ(CMessaging::Get()->GetSendQueueSize(), 1u);  // only the information request for 17
  AddRemote(17, "Bob", 4);
  game.carClasses = {{3, 3}, {4, 5}, {8, 4}, {9, 6}, {10, 2}};
  Net().FindPlayer(1)->m_carId = 3;
  srand48(1);
  Net().LoadRace();
  EXPECT_EQ(matching->CloseCount(), 1);
  EXPECT_EQ(Net().m_aiCars.count, 4);
  for (int i = 0; i < 4; ++i) {
    const int car = Net().m_aiCars.carIds[i];
    EXPECT_TRUE(car == 3 || car == 4 || car == 8) << car;  // classes 3 to 5 only
  }
  EXPECT_EQ(Net().FindPlayer(17)->m_gridSlot, 1);
}

TEST_F(NetworkRaceTest, AICarsOfAnEmptyListAreNone) {
  // No car in the class range, or players whose cars are not known: no draw modulo 0.
  NetAIPlayers cars;
  game.carClasses = {{3, 9}};
  Net().FindPlayer(1)->m_carId = 4;
  game.carClasses[4] = 2;
  game.carClasses.erase(3);
  Net().FindPlayer(17)->m_carId = -1;
  cars.count = 5;
  game.carClasses.clear();
  Net().InitAICars(cars);
  EXPECT_EQ(cars.count, 0);
  Net().FindPlayer(1)->m_carId = -1;
  game.carClasses = {{30, 1}};
  Net().InitAICars(cars);
  EXPECT_EQ(cars.count, 0);
}

TEST_F(NetworkRaceTest, LoadRaceMessageSetsTheGridAndTheAIRecords) {
  AddRemote(33, "Cid", 5);
  tMsgLoadRaceData load = {};
  load.memberIds[0] = 1;
  load.memberIds[1] = 99;  // no such player: ignored
  load.memberIds[2] = 17;
  load.grid[0] = 2;
  load.grid[1] = 5;
  load.grid[2] = 0;
  load.aiCount = 2;
  load.aiCarIds[0] = 20;
  load.aiCarIds[1] = 20;
  Net().OnLoadRace(load);
  EXPECT_EQ(Net().FindPlayer(1)->m_gridSlot, 2);
  EXPECT_EQ(Net().FindPlayer(17)->m_gridSlot, 0);
  EXPECT_EQ(Net().FindPlayer(33)->m_gridSlot, -1);
  EXPECT_TRUE(Net().FindPlayer(1)->m_simulatesAI);  // the server
  EXPECT_FALSE(Net().FindPlayer(17)->m_simulatesAI);
  EXPECT_EQ(game.Calls("SetCurrentMenu"), std::vector<std::string>{"SetCurrentMenu(24)"});
  ASSERT_EQ(Net().m_aiPlayers.size(), 2u);
  EXPECT_EQ(Net().m_aiPlayers[1]->m_gridSlot, 4);
  EXPECT_TRUE(Net().m_aiPlayers[1]->m_loaded);
  EXPECT_EQ(Net().GetPlayerInfo(4), Net().m_aiPlayers[1]);
  // The result rows: the humans, then "CPU 1", "CPU 2" with ids -3, -4.
  EXPECT_EQ(Net().m_raceResult->ids[3], -3);
  EXPECT_STREQ(Net().m_raceResult->names[4], "CPU 2");
  EXPECT_EQ(Net().m_raceResult->ids[5], -1);
  EXPECT_EQ(Net().m_startDelay, -1);
}

TEST_F(NetworkRaceTest, TotalTimeCountsOnlyFromTheFinisherItself) {
  Load(0);
  game.resultMovieLoaded = true;
  MsgTotalTime* forged = Received<MsgTotalTime>(17);
  forged->Set(1, 1000);  // 17 says that player 1 finished
  Queue(forged);
  MsgTotalTime* own = Received<MsgTotalTime>(17);
  own->Set(17, 61000);
  Queue(own);
  Net().ProcessMessages();
  EXPECT_FALSE(Net().FindPlayer(1)->m_finished);
  EXPECT_TRUE(Net().FindPlayer(17)->m_finished);
  EXPECT_EQ(Net().m_raceResult->times[0], 61000);
  EXPECT_EQ(Net().m_raceResult->ids[0], 17);
  EXPECT_EQ(Net().m_raceResult->finishedCount, 1);
  EXPECT_EQ(game.Calls("13:"), std::vector<std::string>{"13:SetPlayersInfos(false)"});
}

TEST_F(NetworkRaceTest, FinishersInAnyOrderSortIntoTheTable) {
  Load(0);
  game.resultMovieLoaded = true;
  EXPECT_TRUE(Net().ReceiveCompleteRace(61000, 17, false));
  EXPECT_TRUE(Net().ReceiveCompleteRace(60000, 1, true));
  EXPECT_EQ(Net().m_raceResult->times[0], 60000);
  EXPECT_EQ(Net().m_raceResult->ids[0], 1);
  EXPECT_EQ(Net().m_raceResult->times[1], 61000);
  EXPECT_STREQ(Net().m_raceResult->names[1], "Bob");
  // Every human finished: the LAN lobby button.
  EXPECT_EQ(game.Calls("13:ShowLobbyButton"), std::vector<std::string>{"13:ShowLobbyButton(true)"});
  // A second finish of the same player is refused and not counted.
  EXPECT_FALSE(Net().ReceiveCompleteRace(59000, 17, false));
  EXPECT_EQ(Net().m_raceResult->humanFinishedCount, 2);
  // An id no car can have changes nothing, the most negative one too.
  EXPECT_TRUE(Net().ReceiveCompleteRace(58000, INT_MIN, false));
  EXPECT_TRUE(Net().ReceiveCompleteRace(58000, -1000, false));
  EXPECT_EQ(Net().m_raceResult->times[0], 60000);
}

TEST_F(NetworkRaceTest, AnAIIdOfNoAICarEntersNoRow) {
  // A finished player's car driving on under the AI was reported as minus its car index:
  // with two humans -1, the id of every empty row. Then, with one human left, -1 is a
  // valid AI number that only empty rows carry.
  Load(0);
  game.stateName = "GS_Race";
  game.cars = {0, 1};
  EXPECT_TRUE(Net().ReceiveCompleteRace(62000, -1, false));
  EXPECT_TRUE(Net().RemovePlayer(17));
  EXPECT_EQ(Net().GetPlayerCount(), 1);
  EXPECT_TRUE(Net().ReceiveCompleteRace(63000, -1, false));
  const NetRaceResult& table = *Net().m_raceResult;
  EXPECT_EQ(table.ids[0], 1);
  EXPECT_EQ(table.times[0], -1);
  EXPECT_EQ(table.ids[1], 17);
  EXPECT_EQ(table.times[1], 0);
  for (int row = 2; row < 6; ++row) {
    EXPECT_STREQ(table.names[row], "") << row;
    EXPECT_EQ(table.times[row], -1) << row;
  }
  EXPECT_EQ(table.finishedCount, 0);
}

TEST_F(NetworkRaceTest, AnAICarFinishingAfterAPlayerLeftKeepsItsName) {
  Load(2);
  game.stateName = "GS_Race";
  game.cars = {0, 1, 2, 3};
  EXPECT_TRUE(Net().RemovePlayer(17));
  EXPECT_TRUE(Net().ReceiveCompleteRace(50000, -2, false));  // "CPU 1", race index 2
  const NetRaceResult& table = *Net().m_raceResult;
  EXPECT_EQ(table.ids[0], -2);
  EXPECT_EQ(table.times[0], 50000);
  EXPECT_STREQ(table.names[0], "CPU 1");
  std::vector<std::string> names;
  for (int row = 0; row < 6; ++row) names.push_back(table.names[row]);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"", "", "Anna", "Bob", "CPU 1", "CPU 2"}));
}

TEST_F(NetworkRaceTest, APlayerLeavingMidRaceGetsTimeZeroAndItsCarGoes) {
  LoadWithCid();
  game.stateName = "GS_Race";
  game.menu = 28;
  game.cars = {0, 1, 2, 3, 4};
  game.calls.clear();
  EXPECT_TRUE(Net().RemovePlayer(17));
  EXPECT_EQ(game.Calls("PlayerDisconnected"), std::vector<std::string>{"PlayerDisconnected(Bob)"});
  EXPECT_EQ(game.Calls("RemoveCar"), std::vector<std::string>{"RemoveCar(1)"});
  EXPECT_EQ(game.Count("PauseRace"), 0);
  // The car indexes after the removed one, and every AI car's, shift down.
  EXPECT_EQ(Net().FindPlayer(33)->m_carIndex, 1);
  EXPECT_EQ(Net().FindPlayer(1)->m_carIndex, 0);
  EXPECT_EQ(Net().m_aiPlayers[0]->m_carIndex, 2);
  EXPECT_EQ(Net().m_aiPlayers[1]->m_carIndex, 3);
  // Its row holds time 0 and stays where it was.
  int row = -1;
  for (int i = 0; i < 6; ++i)
    if (Net().m_raceResult->ids[i] == 17) row = i;
  ASSERT_EQ(row, 1);
  EXPECT_EQ(Net().m_raceResult->times[row], 0);
  // One human left: the race pauses.
  EXPECT_TRUE(Net().RemovePlayer(33));
  EXPECT_EQ(game.Calls("PauseRace"), std::vector<std::string>{"PauseRace(12)"});
}

TEST_F(NetworkRaceTest, AFinishedPlayerWhoLeavesKeepsItsCarAndTime) {
  Load(0);
  game.stateName = "GS_Race";
  game.cars = {0, 1};
  Net().ReceiveCompleteRace(70000, 17, false);
  game.calls.clear();
  EXPECT_FALSE(Net().RemovePlayer(17));
  EXPECT_EQ(game.Count("RemoveCar"), 0);
  EXPECT_EQ(Net().m_raceResult->times[0], 70000);
  EXPECT_NE(Net().FindPlayer(17), nullptr);
}

TEST_F(NetworkRaceTest, WhenTheAIHostLeavesTheSmallestUnfinishedMemberTakesTheAICars) {
  // This peer is 33, a client; 17 hosts the AI cars.
  matching->SetRoom(33, 17, {17, 33, 49});
  Net().ClearPlayerInfo();
  Net().m_isHost = false;
  Net().m_aiFill = true;
  AddRemote(17, "Host");
  Net().AddPlayer(33, false);
  AddRemote(49, "Eve");
  Net().FindPlayer(17)->m_simulatesAI = true;
  Net().AddAIPlayer(20);
  Net().AddAIPlayer(21);
  Net().m_aiPlayers[0]->m_carIndex = 3;
  Net().m_aiPlayers[1]->m_carIndex = 4;
  game.cars = {3, 4};
  Net().RemovePlayer(17);
  EXPECT_TRUE(Net().FindPlayer(33)->m_simulatesAI);
  EXPECT_TRUE(Net().m_isHost);
  EXPECT_EQ(game.Calls("SetAIControl"), (std::vector<std::string>{"SetAIControl(3)", "SetAIControl(4)"}));
}

// Mended: outside the race every car input and state of the frame is read and dropped,
// and the frame goes on to the later kinds (a first input used to end it, so four inputs
// a frame from one member held every later message back for good).
TEST_F(NetworkRaceTest, CarInputsOutsideTheRaceAreDroppedAndTheFrameGoesOn) {
  game.menu = 26;  // the track preview
  for (int i = 0; i < 4; ++i) Queue(Received<MsgCarInput>(17));
  Queue(Received<MsgCarState>(17));
  Queue(Received<MsgSkipTrackPreview>(17));
  Net().ProcessMessages();
  EXPECT_EQ(game.Count("EndTrackPreview"), 1);
  EXPECT_EQ(game.Count("CarInput"), 0);
  EXPECT_EQ(game.Count("CarState"), 0);
  CMessaging::Get()->ProcessRecvQueue();
  EXPECT_EQ(CMessaging::Get()->GetRecvQueueSize(), 0u);
  // In the race they reach the sender's car.
  game.menu = 28;
  game.cars = {0, 1};
  Queue(Received<MsgCarInput>(17));
  Net().ProcessMessages();
  EXPECT_EQ(game.Calls("CarInput"), std::vector<std::string>{"CarInput(1)"});
}

// Mended: the race's load and start are obeyed only from the session's server, on the
// server itself and on a guest; what a member sends of them changes nothing.
TEST_F(NetworkRaceTest, RaceLoadAndStartAreObeyedOnlyFromTheServer) {
  for (int local : {1, 17}) {
    matching->SetLocalMember(local);
    game.calls.clear();
    Net().m_startDelay = -1;
    Queue(Received<MsgLoadRace>(17));
    Queue(Received<MsgStartRace>(17));
    Net().ProcessMessages();
    EXPECT_EQ(game.Count("SetCurrentMenu"), 0) << "local " << local;
    EXPECT_EQ(Net().m_startDelay, -1) << "local " << local;
    Queue(Received<MsgLoadRace>(1));
    MsgStartRace* start = Received<MsgStartRace>(1);
    start->m_data.value = 3000;
    Queue(start);
    Net().ProcessMessages();
    EXPECT_EQ(game.Calls("SetCurrentMenu"), std::vector<std::string>{"SetCurrentMenu(24)"}) << "local " << local;
    EXPECT_EQ(Net().m_startDelay, 3000) << "local " << local;
  }
}

// Mended: the host relays a member's race load to no one (the relay filter the manager
// installs), while a member's own lap still goes to the others.
TEST_F(NetworkRaceTest, TheHostRelaysNoMembersRaceLoad) {
  CMessaging* messaging = CMessaging::Get();
  MsgLoadRace* load = Received<MsgLoadRace>(17);
  load->AssignDestinationMask(0xFFFFFFFFu);
  messaging->ReceiveMessage(load);
  EXPECT_EQ(messaging->CountQueuedFrom(17), 0);
  MsgSetLap* lap = Received<MsgSetLap>(17);
  lap->AssignDestinationMask(0xFFFFFFFFu);
  messaging->ReceiveMessage(lap);
  EXPECT_EQ(messaging->CountQueuedFrom(17), 1);
}

// Mended: a message naming a car or a player is taken only from the member that drives
// it: a player its own car, the AI host (the server at the load) the computer's cars.
// Player 1 (the server) drives car 0, 17 car 1, 33 car 2; the AI cars are cars 3 and 4.
TEST_F(NetworkRaceTest, CarMessagesAreTakenOnlyFromTheMemberThatDrivesTheCar) {
  LoadWithCid();
  game.cars = {0, 1, 2, 3, 4};
  matching->SetLocalMember(17);  // a guest's view: the server's messages arrive too
  struct Case {
    const char* what;
    int sender;
    std::function<CMessage*(int)> make;
    const char* call;  // the recorded call that obeying gives
    bool taken;
  };
  auto lap = [this](int car, int sender) {
    MsgSetLap* m = Received<MsgSetLap>(sender);
    m->Set(car, 2);
    return m;
  };
  auto nitro = [this](int car, int sender) {
    MsgSetNitroLevel* m = Received<MsgSetNitroLevel>(sender);
    m->Set(5, car);
    return m;
  };
  const std::vector<Case> cases = {
      {"an AI car's lap from a player", 33, [&](int s) { return lap(3, s); }, "SetCurrentLap(3,2)", false},
      {"an AI car's lap from the AI host", 1, [&](int s) { return lap(3, s); }, "SetCurrentLap(3,2)", true},
      {"another player's lap", 33, [&](int s) { return lap(1, s); }, "SetCurrentLap(1,2)", false},
      {"the sender's own lap", 33, [&](int s) { return lap(0, s); }, "SetCurrentLap(2,2)", true},
      {"an AI car's nitro from a player", 33, [&](int s) { return nitro(4, s); }, "SetNitroLevel(4,5)", false},
      {"an AI car's nitro from the AI host", 1, [&](int s) { return nitro(4, s); }, "SetNitroLevel(4,5)", true},
      {"the sender's own nitro", 33, [&](int s) { return nitro(0, s); }, "SetNitroLevel(2,5)", true},
      {"another player's nitro by its place", 33, [&](int s) { return nitro(1, s); }, "SetNitroLevel(1,5)", false},
      {"a player's nitro by its own place", 33, [&](int s) { return nitro(2, s); }, "SetNitroLevel(2,5)", true},
  };
  for (const Case& c : cases) {
    game.calls.clear();
    Queue(c.make(c.sender));
    Net().ProcessMessages();
    EXPECT_EQ(game.Count(c.call), c.taken ? 1 : 0) << c.what;
  }
  // Finishes: an AI car's only from the AI host, a player's only from that player.
  MsgTotalTime* forgedAI = Received<MsgTotalTime>(33);
  forgedAI->Set(-3, 1000);
  Queue(forgedAI);
  Net().ProcessMessages();
  EXPECT_EQ(Net().m_raceResult->finishedCount, 0);
  MsgTotalTime* ai = Received<MsgTotalTime>(1);
  ai->Set(-3, 50000);
  Queue(ai);
  Net().ProcessMessages();
  EXPECT_EQ(Net().m_raceResult->finishedCount, 1);
  EXPECT_EQ(Net().m_raceResult->ids[0], -3);
  // Car controls and tuning: only a player's own.
  Net().FindPlayer(1)->m_loaded = false;
  const int tuning = Net().FindPlayer(1)->m_upgrades[0];
  MsgCarControl* control = Received<MsgCarControl>(33);
  control->m_data.memberId = 1;
  control->m_data.tuning[0] = 9;
  Queue(control);
  Net().ProcessMessages();
  EXPECT_FALSE(Net().FindPlayer(1)->m_loaded);
  EXPECT_EQ(Net().FindPlayer(1)->m_upgrades[0], tuning);
  MsgCarControl* own = Received<MsgCarControl>(33);
  own->m_data.memberId = 33;
  Queue(own);
  Net().ProcessMessages();
  EXPECT_TRUE(Net().FindPlayer(33)->m_loaded);
}

// Mended: in an online race the AI cars are the lobby host's, the player the room names as
// its host: its AI finishes are taken, another player's are not (and no guest takes the
// AI cars over while the host still races).
TEST_F(NetworkRaceTest, OnlineTheAICarsAreTheLobbyHostsTheRoomNames) {
  CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_VEXNET);
  AddRemote(33, "Cid", 5);
  char host[16] = "Bob";
  matching->GetRoomAttributes().SetAttributeBin(ROOM_ATTRIBUTES_BIN_3, host, sizeof host);
  Load(2);
  EXPECT_TRUE(Net().FindPlayer(17)->m_simulatesAI);
  EXPECT_FALSE(Net().FindPlayer(1)->m_simulatesAI);
  EXPECT_FALSE(Net().FindPlayer(33)->m_simulatesAI);
  MsgTotalTime* forged = Received<MsgTotalTime>(33);
  forged->Set(-3, 1000);
  Queue(forged);
  Net().ProcessMessages();
  EXPECT_EQ(Net().m_raceResult->finishedCount, 0);
  EXPECT_EQ(game.Count("SetAIControl"), 0);
  MsgTotalTime* ai = Received<MsgTotalTime>(17);
  ai->Set(-3, 50000);
  Queue(ai);
  Net().ProcessMessages();
  EXPECT_EQ(Net().m_raceResult->finishedCount, 1);
}

TEST_F(NetworkRaceTest, NitroAndLapMessagesFindTheirCars) {
  game.cars = {1, 2};
  MsgSetNitroLevel* nitro = Received<MsgSetNitroLevel>(17);
  nitro->Set(2, 0);  // the sender's own car
  Queue(nitro);
  MsgSetLap* far = Received<MsgSetLap>(17);
  far->Set(2, 4);  // car 2, lap 4 of a 3-lap race: refused
  Queue(far);
  MsgSetLap* own = Received<MsgSetLap>(17);
  own->Set(0, 4);  // the sender's car takes it untested
  Queue(own);
  Net().ProcessMessages();
  EXPECT_EQ(game.Calls("SetNitroLevel"), std::vector<std::string>{"SetNitroLevel(1,2)"});
  EXPECT_EQ(game.Calls("SetCurrentLap"), std::vector<std::string>{"SetCurrentLap(1,4)"});
  // An AI car's lap goes to the car that started at that race index, wherever it now is in
  // the list after a player's car left; an index no car is left at goes nowhere.
  game.calls.clear();
  game.moved = {{3, 2}, {2, -1}};
  MsgSetLap* ai = Received<MsgSetLap>(17);
  ai->Set(3, 2);
  Queue(ai);
  MsgSetLap* gone = Received<MsgSetLap>(17);
  gone->Set(2, 1);
  Queue(gone);
  Net().ProcessMessages();
  EXPECT_EQ(game.Calls("SetCurrentLap"), std::vector<std::string>{"SetCurrentLap(2,2)"});
}

TEST_F(NetworkRaceTest, CarControlLoadsThePlayerAndSetsUpTheRemoteCarsOnceAllAreLoaded) {
  game.cars = {0, 1};
  Net().FindPlayer(1)->m_loaded = true;
  tMsgCarControlData control = {};
  control.memberId = 17;
  control.settings[0] = 2;
  control.tuning[9] = 3;
  Net().OnCarControl(control);
  EXPECT_TRUE(Net().FindPlayer(17)->m_loaded);
  EXPECT_EQ(Net().FindPlayer(17)->m_upgrades[9], 3);
  EXPECT_EQ(game.Calls("SetCarControls"), std::vector<std::string>{"SetCarControls(1)"});
}

TEST_F(NetworkRaceTest, SyncPingsOnTheServerCountDownFromTen) {
  PlayerInfo* bob = Net().FindPlayer(17);
  const size_t before = CMessaging::Get()->GetSendQueueSize();
  Net().OnSyncPing(17);  // -1: a new exchange of 10, to everyone
  EXPECT_EQ(bob->m_pingCount, 10);
  for (int i = 0; i < 9; ++i) Net().OnSyncPing(17);
  EXPECT_EQ(bob->m_pingCount, 1);
  Net().OnSyncPing(17);  // 1 -> 0: no answer
  EXPECT_EQ(bob->m_pingCount, 0);
  EXPECT_EQ(CMessaging::Get()->GetSendQueueSize(), before + 10);
}

// The slot-3 stream between a server and a client, as bits.
class CarStreamTest : public NetworkRaceTest {
 protected:
  void SetUp() override {
    NetworkRaceTest::SetUp();
    game.menu = 28;
    game.cars = {0, 1};
  }
};

TEST_F(CarStreamTest, TheServerNeverSendsADestinationItsOwnCarAndAnIdleCarSendsNothing) {
  Net().FindPlayer(1)->m_car.m_position[0].SetValue(11.0f);
  Net().FindPlayer(17)->m_car.m_position[0].SetValue(22.0f);
  NetBitStream stream(1400);
  ASSERT_TRUE(Net().WritePacketData(17, 5, stream));
  EXPECT_EQ(stream.ReadByte(8), 1u);   // one entry: player 1 only
  EXPECT_EQ(stream.ReadByte(8), 1u);   // its id
  NetCarStruct copy;
  copy.Load(stream, 1, 0);
  EXPECT_EQ(copy.m_position[0].GetValue(), 11.0f);
  EXPECT_EQ(stream.ReadByte(8), 0u);   // no AI cars
  EXPECT_FALSE(stream.HasReadError());
  // Acknowledged, nothing changed: nothing to write.
  Net().FindPlayer(1)->m_car.ProcessAcknowledgedPacket(17, 5);
  NetBitStream idle(1400);
  EXPECT_FALSE(Net().WritePacketData(17, 6, idle));
  // Outside the racing menus nothing at all.
  game.menu = 27;
  Net().FindPlayer(1)->m_car.m_position[0].SetValue(12.0f);
  NetBitStream outside(1400);
  EXPECT_FALSE(Net().WritePacketData(17, 7, outside));
  EXPECT_EQ(outside.GetWritePosition(), 0u);
}

TEST_F(CarStreamTest, AClientReadsTheServersEntriesAndStopsAtTheFirstReadError) {
  NetCarStruct server;
  server.SetEnabled(true);
  server.m_position[0].SetValue(5.0f);
  NetBitStream stream(1400);
  stream.WriteByte(1, 8);
  stream.WriteByte(1, 8);
  server.Serialize(stream, 17, 1);
  stream.WriteByte(0, 8);
  matching->SetRoom(17, 1, {1, 17});  // this peer is now a client
  Net().ReadPacketData(1, 1, stream);
  EXPECT_EQ(game.Calls("HandleCarState"), std::vector<std::string>{"HandleCarState(0,5)"});
  // A count of 255 with one short entry: read up to the error, no zeros applied.
  game.calls.clear();
  NetBitStream cut(8);
  cut.WriteByte(255, 8);
  cut.WriteByte(1, 8);
  Net().ReadPacketData(1, 2, cut);
  EXPECT_TRUE(cut.HasReadError());
  EXPECT_EQ(game.Count("HandleCarState"), 0);
}

TEST_F(CarStreamTest, StatesTimedAtThreeHundredAndInputsAtOneHundredOrOnANewPadWord) {
  RaceCar* car = reinterpret_cast<RaceCar*>(&game);  // only passed back to the recording double
  Net().UpdateNetworkPlayerCar(16, car);              // both timers start at 0: both built
  EXPECT_EQ(game.Count("BuildPlayerCarState"), 1);
  EXPECT_EQ(game.Count("BuildPlayerCarInput"), 1);
  for (int i = 0; i < 6; ++i) Net().UpdateNetworkPlayerCar(16, car);  // 96 ms
  EXPECT_EQ(game.Count("BuildPlayerCarInput"), 1);
  game.pad = 1;
  Net().UpdateNetworkPlayerCar(16, car);
  EXPECT_EQ(game.Count("BuildPlayerCarInput"), 2);
  for (int i = 0; i < 11; ++i) Net().UpdateNetworkPlayerCar(16, car);  // 288 ms after the reset
  EXPECT_EQ(game.Count("BuildPlayerCarState"), 1);
  Net().UpdateNetworkPlayerCar(16, car);  // 304 ms: below 0
  EXPECT_EQ(game.Count("BuildPlayerCarState"), 2);
}

TEST_F(CarStreamTest, TheTraceShowsEachCarsArrivingStateOnceASecond) {
  // States from 17 every 250 ms of the network clock for 3 s, at x = the arrival's number;
  // the clock starts far from other tests' so that no earlier trace of the car is near it.
  const auto arrive = [this](int n) {
    SetTestClockMs(9000000 + n * 250);
    NetCarStruct remote;
    remote.SetEnabled(true);
    remote.m_position[0].SetValue(static_cast<float>(n));
    NetBitStream stream(1400);
    remote.Serialize(stream, 33, n);
    stream.WriteByte(0, 8);
    Net().ReadPacketData(17, n, stream);
  };
  const auto traced = [](const kestrhost::LogCapture& log) {
    std::vector<std::string> out;
    for (const kestrhost::LogLine& line : log.lines())
      if (line.tag == "NetTrace") out.push_back(line.text);
    return out;
  };
  {
    kestrhost::LogCapture log;
    for (int n = 0; n < 4; ++n) arrive(n);
    EXPECT_TRUE(traced(log).empty()) << "no trace unless asked for";
  }
  setenv("KESTRV9Q_NET_TRACE", "1", 1);
  kestrhost::LogCapture log;
  for (int n = 4; n <= 16; ++n) arrive(n);
  unsetenv("KESTRV9Q_NET_TRACE");
  EXPECT_EQ(game.Count("HandleCarState"), 17);
  EXPECT_EQ(traced(log), (std::vector<std::string>{"car state of member 17 (car 1) at 4.00 0.00 0.00",
                                                   "car state of member 17 (car 1) at 8.00 0.00 0.00",
                                                   "car state of member 17 (car 1) at 12.00 0.00 0.00",
                                                   "car state of member 17 (car 1) at 16.00 0.00 0.00"}));
}

TEST_F(CarStreamTest, StatesOnTheStreamKeepTheSilenceWatchFed) {
  // A LAN race sends no state messages: after the start's sync point the stream's states
  // hold the watchdog off.
  game.stateName = "GS_Race";
  Net().RegisterDataStream();
  EXPECT_TRUE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  SetTestClockMs(1000);
  Net().m_lastCarStateTime = NetworkManager::ClockMs();
  for (int second = 1; second <= 60; ++second) {
    SetTestClockMs(1000 + second * 1000);
    NetCarStruct remote;
    remote.SetEnabled(true);
    remote.m_position[0].SetValue(static_cast<float>(second));
    NetBitStream stream(1400);
    remote.Serialize(stream, 33, second);  // any destination but this peer, which holds it
    stream.WriteByte(0, 8);
    Net().ReadPacketData(17, second, stream);
    Net().Update(16);
  }
  EXPECT_EQ(game.Count("PauseRace"), 0);
  EXPECT_TRUE(GetOnline()->IsOnlineGame());
  Net().UnregisterDataStream();
  EXPECT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
}
