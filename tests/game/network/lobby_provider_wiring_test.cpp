// The network manager's online connection makes the online provider the matching
// provider, and the manager's lobby calls reach it: in a room created over the stand-in
// lobby the player's parameters fill the member's record, the first slot drawn makes this
// device the host and sends the room's parameters, the lobby's start launches the game
// and the manager's frame takes the provider's game-start event.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "game/network/NetworkManager.h"
#include "net/matching/CSignIn.h"
#include "net/root/ResetForTests.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "net/vexnet/CMatchingVexnetLobbyObserver.h"
#include "support/net/NetLoopback.h"
#include "support/net/OnlineStandIn.h"
#include "VexnetSignIn.h"

namespace {

class LobbyProviderWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::ResetNetworkOnLoopback();
    NetGameWorld::Install(&game);
    service.immediate = true;
  }
  void TearDown() override {
    NetworkManager::ResetForTests();
    net::ResetAllForTests();
    NetGameWorld::Install(nullptr);
  }
  bool Called(const std::string& call) const {
    return std::find(service.calls.begin(), service.calls.end(), call) != service.calls.end();
  }
  kestrtest::OnlineStandIn service;
  RecordingNetGame game;
};

TEST_F(LobbyProviderWiringTest, ProviderThreeIsTheOnlineLobby) {
  NetworkManager& net = *NetworkManager::GetInstance();
  net.InitConnection(CMatching::MATCHING_PROVIDER_VEXNET);
  CMatchingVexnet* provider = CMatchingVexnet::Instance();
  ASSERT_NE(nullptr, provider);
  EXPECT_EQ(CMatching::Get(), provider);
  EXPECT_EQ(6, provider->GetMaxMembers());
  provider->Update();
  ASSERT_TRUE(provider->IsActive());
  static CSignInCredentials credentials("Ann", "pw", "Android");
  CSignIn::Get()->SignIn(credentials);
  provider->Update();
  ASSERT_TRUE(provider->IsLoggedIn());

  CRoomAttributes attributes;
  provider->CreateJoinRoom(true, attributes);
  provider->Update();
  ASSERT_TRUE(provider->IsHost());

  net.UpdatePlayerParam();
  char params[96];
  net.GetPlayerParam(params, sizeof params);
  const std::vector<tMemberInfo>& members = CMatchingVexnet::GetOrbixMPLobbyObserver()->m_members;
  ASSERT_EQ(1u, members.size());
  EXPECT_STREQ("Ann", members[0].m_name);
  EXPECT_EQ(params, members[0].m_params);

  EXPECT_FALSE(net.m_isHost);
  net.UpdateSlot(0);
  EXPECT_TRUE(net.m_isHost);
  EXPECT_EQ("game-param 128", service.calls.back());
  const std::vector<std::string> slots = game.Calls("Multiplayer_changeSlot");
  ASSERT_EQ(1u, slots.size());
  EXPECT_EQ(0u, slots[0].find("Multiplayer_changeSlot(0,false,'Ann',")) << slots[0];

  net.StartLobbyGame();
  EXPECT_TRUE(Called("launch"));
  EXPECT_TRUE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(11, false));
  net.Update(16);
  EXPECT_FALSE(CMatchingVexnet::s_eventQueueVexnetInternal.HasEventOccured(11, false));

  // Leaving the room drops the game-starting flag of the online lobby.
  CMatchingVexnet::s_IsGameStarting = true;
  net.LeaveRoom();
  EXPECT_FALSE(CMatchingVexnet::s_IsGameStarting);
}

}  // namespace
