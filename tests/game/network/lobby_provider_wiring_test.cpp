// The network manager's online connection makes the online provider the matching
// provider, and the lobby calls of the manager (seam::Lobby) reach it: a room created over
// the stand-in lobby shows its member, takes the player parameters and starts the game.
#include <gtest/gtest.h>

#include <string>

#include "game/network/NetworkManager.h"
#include "game/network/NetworkSeams.h"
#include "net/matching/CSignIn.h"
#include "net/root/ResetForTests.h"
#include "net/vexnet/CMatchingVexnet.h"
#include "support/net/NetLoopback.h"
#include "support/net/OnlineStandIn.h"
#include "VexnetSignIn.h"

namespace {

class LobbyProviderWiringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nettest::ResetNetworkOnLoopback();
    service.immediate = true;
  }
  void TearDown() override {
    NetworkManager::ResetForTests();
    net::ResetAllForTests();
  }
  kestrtest::OnlineStandIn service;
};

TEST_F(LobbyProviderWiringTest, ProviderThreeIsTheOnlineLobby) {
  NetworkManager::GetInstance()->InitConnection(CMatching::MATCHING_PROVIDER_VEXNET);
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

  seam::OnlineLobby& lobby = seam::Lobby();
  EXPECT_FALSE(lobby.IsHost());
  CRoomAttributes attributes;
  provider->CreateJoinRoom(true, attributes);
  provider->Update();
  EXPECT_TRUE(lobby.IsHost());
  ASSERT_EQ(1u, lobby.Members().size());
  EXPECT_EQ("Ann", lobby.Members()[0].name);
  EXPECT_EQ(0, lobby.Members()[0].memberId);
  EXPECT_TRUE(lobby.HasMember(0));
  EXPECT_FALSE(lobby.HasMember(1));
  lobby.SetPlayerParam("1|2|3", true);
  EXPECT_EQ("1|2|3", lobby.Members()[0].params);
  lobby.SendGameParameters("Ann");
  EXPECT_EQ("game-param 128", service.calls.back());
  lobby.StartGame();
  EXPECT_EQ("launch", service.calls.back());
  EXPECT_TRUE(lobby.TakeInternalEvent(11));
  EXPECT_FALSE(lobby.TakeInternalEvent(11));
  lobby.SetGameStarting(true);
  EXPECT_TRUE(CMatchingVexnet::s_IsGameStarting);
  EXPECT_TRUE(lobby.IsGameStarting());
}

}  // namespace
