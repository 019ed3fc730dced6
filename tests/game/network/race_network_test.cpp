// Network play as the race, the track scene, the cars, the level objects and the
// multiplayer pages ask it, answered by the real network manager, matching provider and
// network root.
#include "NetworkFixture.h"

#include "game/car/LogicCar.h"
#include "game/car/RaceNetwork.h"
#include "game/network/NetworkMessages.h"
#include "game/network/NetworkPlay.h"
#include "game/objects/ObjectWorld.h"
#include "game/race/GS_Race.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/TextFormat.h"
#include "menu/pages/MultiplayerNetwork.h"
#include "net/core/COnline.h"
#include "net/core/NetBitStream.h"
#include "net/packet/CPacketManager.h"
#include "platform/state/StateStack.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class RaceNetworkTest : public NetworkManagerTest {
 protected:
  void SetUp() override {
    NetworkManagerTest::SetUp();
    InstallNetworkPlay();
  }
  // A LAN room of two: the local member 1 and a guest.
  void RoomOfTwo() {
    matching->SetRoom(1, 1, {1, 2});
    AddRemote(1, "Anna", 4);
    AddRemote(2, "Ben", 5);
  }
  RaceNetwork& Race() { return RaceNetwork::Current(); }
  MultiplayerNetwork& Pages() { return MultiplayerNetworkPlay(); }
};

TEST_F(RaceNetworkTest, TheRaceSeesTheRoomOfTheManager) {
  RoomOfTwo();
  Net().m_trackId = 9;
  Net().m_aiFill = true;
  Net().AddAIPlayer(11);
  Net().m_multiplayerAI = true;
  EXPECT_EQ(Race().PlayerCount(), 2);
  EXPECT_EQ(Pages().PlayerCount(), 2);
  // The race state's read of the room's track registers the car-state stream and the
  // sync points; the race state's end frees both.
  ASSERT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  EXPECT_EQ(Race().RoomTrackId(), 9);
  EXPECT_TRUE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  EXPECT_TRUE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_SYNC_POINTS));
  Race().UnregisterCarStream();
  EXPECT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  EXPECT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_SYNC_POINTS));
  EXPECT_TRUE(Race().RoomAddsAI());
  EXPECT_EQ(Race().AICount(), 1);
  EXPECT_TRUE(Race().MultiplayerAIMode());
  EXPECT_EQ(LogicCar::HumanPlayerCount(), 2);
  EXPECT_FALSE(Race().AllPlayersLoaded());
  Net().FindPlayer(1)->m_loaded = Net().FindPlayer(2)->m_loaded = true;
  EXPECT_TRUE(Race().AllPlayersLoaded());
  Race().SetPendingConnectionLost(true);
  EXPECT_TRUE(Net().m_pauseWhenLoaded);
  EXPECT_TRUE(Race().PendingConnectionLost());
  Race().SetAcademyRace(true);
  EXPECT_TRUE(Race().AcademyRace() && Pages().AcademyRace());
  EXPECT_TRUE(ObjectWorld::Current().IsMultiplayer() && ObjectWorld::Current().IsAcademy());
  // Offline: the local player alone drives a human car.
  GetOnline()->SetIsOnlineGame(false);
  EXPECT_FALSE(ObjectWorld::Current().IsMultiplayer());
  EXPECT_EQ(LogicCar::HumanPlayerCount(), 1);
}

// The script manager's cash and distance messages (a collected cash bonus, a jump) in the
// current language's form: money with its sign, a length without a unit.
TEST_F(RaceNetworkTest, TheLevelObjectsFormatMoneyAndLengthsInTheLanguage) {
  // The script manager's cash and distance messages in the current language's form.
  char money[64], length[64];
  FormatMoney(1500, money, sizeof money, 1);
  FormatLength(12345, length, sizeof length, -1);
  EXPECT_STREQ(ObjectWorld::Current().FormatMoney(1500).c_str(), money);
  EXPECT_STREQ(ObjectWorld::Current().FormatLength(12345).c_str(), length);
  EXPECT_NE(std::string(money).find('+'), std::string::npos) << money;
}

// A level object the player's car breaks counts on the race state; outside a race state
// the count goes nowhere.
TEST_F(RaceNetworkTest, TheBrokenObjectsCountOnTheRaceState) {
  GS_Race race;
  ObjectWorld::Current().CountBrokenObject();
  Game::GetStateStack()->PushState(&race);
  ObjectWorld::Current().CountBrokenObject();
  ObjectWorld::Current().CountBrokenObject();
  Game::GetStateStack()->PopState(false);
  ObjectWorld::Current().CountBrokenObject();
  EXPECT_EQ(race.m_brokenObjects, 2);
}

TEST_F(RaceNetworkTest, TheTrackSceneReadsAndNumbersThePlayerRecords) {
  RoomOfTwo();
  Net().FindPlayer(2)->m_gridSlot = 3;
  Net().m_isHost = true;
  TrackRace& race = TrackScene::Race();
  EXPECT_TRUE(race.IsMultiplayer());
  EXPECT_EQ(race.HumanPlayerCount(), 2);
  EXPECT_TRUE(race.IsHost());
  EXPECT_EQ(race.LocalPlayerIndex(), 0);
  int carId = -1, grid = -1;
  PlayerInfo* info = nullptr;
  ASSERT_TRUE(race.PlayerRecord(1, carId, grid, info));
  EXPECT_EQ(carId, 5);
  EXPECT_EQ(grid, 3);
  EXPECT_EQ(info, Net().FindPlayer(2));
  race.SetPlayerSlot(1, 4);
  EXPECT_EQ(Net().FindPlayer(2)->m_carIndex, 4);
  EXPECT_FALSE(race.PlayerRecord(2, carId, grid, info));
  EXPECT_FALSE(race.PlayerRecord(-1, carId, grid, info));
}

TEST_F(RaceNetworkTest, TheResultPagesReadTheFinishingTable) {
  RoomOfTwo();
  Race().InitRaceResult();
  EXPECT_EQ(Pages().FinisherCount(), 0);
  EXPECT_EQ(std::string(Race().LocalPlayerName()), "Anna");
  Race().ReceiveCompleteRace(61000, 2, false);
  Race().ReceiveCompleteRace(65000, 1, false);
  EXPECT_EQ(Pages().FinisherCount(), 2);
  EXPECT_EQ(Race().LocalFinishPosition(), 2);
  Race().SetLocalPlayerXP(700);
  EXPECT_EQ(Net().FindPlayer(1)->m_experiencePoints, 700);
  EXPECT_EQ(Race().StoredXP(), -1);
  Race().SetMainCharacterXP(450);
  EXPECT_EQ(Race().StoredXP(), 450);
  EXPECT_EQ(game.Calls("set_lvl_after_login").back(), "set_lvl_after_login(5,'')");
}

TEST_F(RaceNetworkTest, TheMultiplayerPagesSetTheLobbyFlags) {
  RoomOfTwo();
  Net().m_playNow = Net().m_ready = true;
  Pages().SetSearchingLastHost(true);
  EXPECT_TRUE(Net().m_searchByName);
  Pages().ClearRoomSearchFlags();
  EXPECT_FALSE(Net().m_playNow || Net().m_searchByName);
  Pages().ClearReady();
  EXPECT_FALSE(Net().m_ready);
  Race().SetLocalReady(true);
  EXPECT_TRUE(Net().m_ready);
  Net().m_wasHost = true;
  Pages().CopyHostedLastRace();
  EXPECT_TRUE(Pages().HostedLastRace() && Net().m_lobbyReturnKept);
  Net().m_academyState = 5;
  Pages().ClearAcademyState();
  EXPECT_EQ(Net().m_academyState, 0);
  game.calls.clear();
  Pages().UpdateSlot(1);
  EXPECT_EQ(game.Calls("Multiplayer_changeSlot(1,false,'Ben'").size(), 1u);
  EXPECT_EQ(Pages().PlayerCount(), 2);
  EXPECT_EQ(Pages().MatchingProvider(), 1);
  Pages().SetMatchingProvider(0);
  EXPECT_EQ(Pages().MatchingProvider(), 0);
  FrontEndNetworkPlay().SetLobbyReturn(true);
  FrontEndNetworkPlay().SetHost(true);
  EXPECT_TRUE(Net().m_lobbyReturn && Net().m_isHost);
  Pages().SetIsOnlineGame(false);
  EXPECT_FALSE(GetOnline()->IsOnlineGame());
}

TEST_F(RaceNetworkTest, TheCarsMessagesHostFlagAndFinishesGoToNetworkPlay) {
  // The local member 1 hosts a guest 17 (ids as the local network gives them: a member's
  // mask bit is its id's sixteenth).
  matching->SetRoom(1, 1, {1, 17});
  AddRemote(1, "Anna", 4);
  AddRemote(17, "Ben", 5);
  Race().InitRaceResult();
  Net().m_isHost = false;
  EXPECT_FALSE(Race().HostsAICars());
  Net().m_isHost = true;
  EXPECT_TRUE(Race().HostsAICars());
  // The cars' three messages with their values as the cars give them.
  const size_t before = CMessaging::Get()->GetSendQueueSize();
  Race().SendLap(0, 2);
  Race().SendNitroLevel(3, 1);
  Race().SendTotalTime(-2, 61000);
  ASSERT_EQ(CMessaging::Get()->GetSendQueueSize(), before + 3);
  // The guest's packet of the message slot holds them, read back as it reads them.
  NetBitStream stream(CPacketManager::STREAM_CAPACITY);
  ASSERT_TRUE(CMessaging::Get()->WritePacketData(17, 1, stream));
  ASSERT_EQ(stream.ReadBit(), 1u);
  std::vector<std::string> sent;
  while (stream.ReadBit() == 1 && !stream.HasReadError()) {
    std::unique_ptr<CMessage> message(CMessage::Unserialize(stream));
    ASSERT_NE(message, nullptr);
    if (const MsgSetLap* lap = dynamic_cast<const MsgSetLap*>(message.get()))
      sent.push_back("lap car " + std::to_string(lap->m_data.carIndex) + " lap " + std::to_string(lap->m_data.lap));
    if (const MsgSetNitroLevel* nitro = dynamic_cast<const MsgSetNitroLevel*>(message.get()))
      sent.push_back("nitro car " + std::to_string(nitro->m_data.carIndex) + " level " +
                     std::to_string(nitro->m_data.level));
    if (const MsgTotalTime* total = dynamic_cast<const MsgTotalTime*>(message.get()))
      sent.push_back("total " + std::to_string(total->m_data.finisher) + " " +
                     std::to_string(total->m_data.totalTimeMs));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"lap car 0 lap 2", "nitro car 3 level 1", "total -2 61000"}));
  // A car's finish goes into the finishing table.
  Race().ReceiveCompleteRace(64000, 17, false);
  EXPECT_EQ(Pages().FinisherCount(), 1);
}

}  // namespace
