// The hub's network seams answered by the real network manager, matching provider and
// network root: what the multiplayer pages, the race, the track scene, the cars and the
// login page ask of network play.
#include "../../game/network/NetworkFixture.h"

#include "game/car/LogicCar.h"
#include "game/network/NetworkMessages.h"
#include "game/objects/ObjectWorld.h"
#include "game/race/GS_Race.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/TextFormat.h"
#include "net/core/COnline.h"
#include "net/core/NetBitStream.h"
#include "net/packet/CPacketManager.h"
#include "platform/hub/HubSeams.h"
#include "platform/state/StateStack.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class HubNetworkSeamsTest : public NetworkManagerTest {
 protected:
  void SetUp() override {
    NetworkManagerTest::SetUp();
    seam::InstallNetworkPlay();
  }
  // A LAN room of two: the local member 1 and a guest.
  void RoomOfTwo() {
    matching->SetRoom(1, 1, {1, 2});
    AddRemote(1, "Anna", 4);
    AddRemote(2, "Ben", 5);
  }
  seam::Network& Hub() { return seam::Networks(); }
};

TEST_F(HubNetworkSeamsTest, TheRaceSeesTheRoomOfTheManager) {
  RoomOfTwo();
  Net().m_trackId = 9;
  Net().m_aiFill = true;
  Net().AddAIPlayer(11);
  Net().m_multiplayerAI = true;
  EXPECT_TRUE(Hub().IsMultiplayer());
  EXPECT_EQ(Hub().GetPlayerCount(), 2);
  EXPECT_EQ(Hub().GetMemberId(), 1);
  // The race state's read of the room's track registers the car-state stream and the
  // sync points; the race state's end frees both.
  ASSERT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  EXPECT_EQ(Hub().RoomTrackId(), 9);
  EXPECT_TRUE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  EXPECT_TRUE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_SYNC_POINTS));
  Hub().UnregisterCarStream();
  EXPECT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_CAR_STATES));
  EXPECT_FALSE(CPacketManager::IsPacketSlotUsed(CPacketManager::PACKET_SLOT_SYNC_POINTS));
  EXPECT_TRUE(Hub().RoomAddsAI());
  EXPECT_EQ(Hub().AICount(), 1);
  EXPECT_TRUE(Hub().MultiplayerAIMode());
  EXPECT_EQ(LogicCar::HumanPlayerCount(), 2);
  EXPECT_FALSE(Hub().AllPlayersLoaded());
  Net().FindPlayer(1)->m_loaded = Net().FindPlayer(2)->m_loaded = true;
  EXPECT_TRUE(Hub().AllPlayersLoaded());
  Hub().SetPendingConnectionLost(true);
  EXPECT_TRUE(Net().m_pauseWhenLoaded);
  EXPECT_TRUE(Hub().PendingConnectionLost());
  Hub().SetAcademyRace(true);
  EXPECT_TRUE(Hub().IsAcademyRace() && Hub().AcademyFlag());
  EXPECT_TRUE(ObjectWorld::Current().IsMultiplayer() && ObjectWorld::Current().IsAcademy());
  // Offline: the local player alone drives a human car.
  GetOnline()->SetIsOnlineGame(false);
  EXPECT_FALSE(Hub().IsMultiplayer());
  EXPECT_FALSE(ObjectWorld::Current().IsMultiplayer());
  EXPECT_EQ(LogicCar::HumanPlayerCount(), 1);
  EXPECT_TRUE(Hub().TestSyncPoint(1, -1));
}

// The script manager's cash and distance messages (a collected cash bonus, a jump) in the
// current language's form: money with its sign, a length without a unit.
TEST_F(HubNetworkSeamsTest, TheLevelObjectsFormatMoneyAndLengthsInTheLanguage) {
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
TEST_F(HubNetworkSeamsTest, TheBrokenObjectsCountOnTheRaceState) {
  GS_Race race;
  ObjectWorld::Current().CountBrokenObject();
  Game::GetStateStack()->PushState(&race);
  ObjectWorld::Current().CountBrokenObject();
  ObjectWorld::Current().CountBrokenObject();
  Game::GetStateStack()->PopState(false);
  ObjectWorld::Current().CountBrokenObject();
  EXPECT_EQ(race.m_brokenObjects, 2);
}

TEST_F(HubNetworkSeamsTest, TheTrackSceneReadsAndNumbersThePlayerRecords) {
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

TEST_F(HubNetworkSeamsTest, TheResultPagesReadTheFinishingTable) {
  RoomOfTwo();
  Hub().InitRaceResult();
  EXPECT_EQ(Hub().FinisherCount(), 0);
  EXPECT_EQ(std::string(Hub().LocalPlayerName()), "Anna");
  Hub().ReceiveCompleteRace(61000, 2, false);
  Hub().ReceiveCompleteRace(65000, 1, false);
  EXPECT_EQ(Hub().FinisherCount(), 2);
  EXPECT_EQ(Hub().LocalFinishPosition(), 2);
  Hub().SetLocalPlayerXP(700);
  EXPECT_EQ(Net().FindPlayer(1)->m_experiencePoints, 700);
  EXPECT_EQ(Hub().StoredXP(), -1);
  Hub().SetMainCharacterXP(450);
  EXPECT_EQ(Hub().StoredXP(), 450);
  EXPECT_EQ(game.Calls("set_lvl_after_login").back(), "set_lvl_after_login(5,'')");
}

TEST_F(HubNetworkSeamsTest, TheMultiplayerPagesSetTheLobbyFlags) {
  RoomOfTwo();
  Net().m_playNow = Net().m_ready = true;
  Hub().SetSearchingLastHost(true);
  EXPECT_TRUE(Net().m_searchByName);
  Hub().ClearRoomSearchFlags();
  EXPECT_FALSE(Net().m_playNow || Net().m_searchByName);
  Hub().ClearReady();
  EXPECT_FALSE(Net().m_ready);
  Hub().SetLocalReady(true);
  EXPECT_TRUE(Net().m_ready);
  Net().m_wasHost = true;
  Hub().CopyHostedLastRace();
  EXPECT_TRUE(Hub().HostedLastRace() && Net().m_lobbyReturnKept);
  Net().m_academyState = 5;
  Hub().ClearAcademyState();
  EXPECT_EQ(Net().m_academyState, 0);
  game.calls.clear();
  Hub().UpdateSlot(1);
  EXPECT_EQ(game.Calls("Multiplayer_changeSlot(1,false,'Ben'").size(), 1u);
  EXPECT_EQ(Hub().PlayerCount(), 2);
  EXPECT_EQ(Hub().MatchingProvider(), 1);
  Hub().SetMatchingProvider(0);
  EXPECT_EQ(Hub().MatchingProvider(), 0);
  FrontEndNetworkPlay().SetLobbyReturn(true);
  FrontEndNetworkPlay().SetHost(true);
  EXPECT_TRUE(Net().m_lobbyReturn && Net().m_isHost);
  Hub().SetIsOnlineGame(false);
  EXPECT_FALSE(GetOnline()->IsOnlineGame());
}

TEST_F(HubNetworkSeamsTest, TheCarsMessagesHostFlagAndFinishesGoToNetworkPlay) {
  // The local member 1 hosts a guest 17 (ids as the local network gives them: a member's
  // mask bit is its id's sixteenth).
  matching->SetRoom(1, 1, {1, 17});
  AddRemote(1, "Anna", 4);
  AddRemote(17, "Ben", 5);
  Hub().InitRaceResult();
  Net().m_isHost = false;
  EXPECT_FALSE(Hub().HostsAICars());
  Net().m_isHost = true;
  EXPECT_TRUE(Hub().HostsAICars());
  // The cars' three messages with their values as the cars give them; another name is
  // sent nowhere.
  const size_t before = CMessaging::Get()->GetSendQueueSize();
  Hub().SendCarMessage("MsgSetLap", 0, 2);
  Hub().SendCarMessage("MsgSetNitroLevel", 3, 1);
  Hub().SendCarMessage("MsgTotalTime", -2, 61000);
  Hub().SendCarMessage("MsgSetLaps", 1, 1);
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
  Hub().ReceiveCompleteRace(64000, 17, false);
  EXPECT_EQ(Hub().FinisherCount(), 1);
}

}  // namespace
