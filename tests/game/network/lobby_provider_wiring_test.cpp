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

// The manager's room is made open to joiners: the lobby is told it is not locked and the
// provider does not call it closed, also after the room of an earlier session was locked.
TEST_F(LobbyProviderWiringTest, ARoomTheManagerCreatesOnlineIsOpen) {
  NetworkManager& net = *NetworkManager::GetInstance();
  CMatchingVexnet* provider = nullptr;
  ASSERT_NO_FATAL_FAILURE(nettest::SignInThroughVexnet(&provider));
  provider->LockRoom(false);
  ASSERT_TRUE(provider->IsRoomClosed());

  net.CreateRoom(0, false, false);
  provider->Update();
  EXPECT_FALSE(provider->IsRoomClosed());
  const auto create = std::find_if(service.calls.begin(), service.calls.end(),
                                   [](const std::string& call) { return call.rfind("create-lobby ", 0) == 0; });
  ASSERT_NE(service.calls.end(), create);
  // name, visible, locked, capacity, attribute bytes
  EXPECT_NE(std::string::npos, create->find(" 1 0 6 128 ")) << *create;
  EXPECT_TRUE(provider->IsHost());
}

}  // namespace
