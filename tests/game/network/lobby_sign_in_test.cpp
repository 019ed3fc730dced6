// The login natives' and the network manager's sign-in calls reach the online sign-in and
// the login profile: a sign-in over the stand-in service, then the manager's frame on the
// online provider takes the sign-in's event, greets the player and saves the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetworkFixture.h"
#include "game/network/NetworkManager.h"
#include "menu/natives/FrontEndOnline.h"
#include "net/matching/CSignIn.h"
#include "net/root/ResetForTests.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/CredentialStore.h"
#include "net/vexnet/VexnetProfile.h"
#include "support/TempDataFolder.h"
#include "support/net/OnlineStandIn.h"

namespace {

class LobbySignInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net::ResetAllForTests();
    net::SetCredentialStore(&store);
    NetGameWorld::Install(&game);
  }
  void TearDown() override {
    NetworkManager::ResetForTests();
    net::ResetAllForTests();
    net::SetCredentialStore(nullptr);
    NetGameWorld::Install(nullptr);
  }
  // The manager's frame on the online provider, right after a sign-in.
  void ManagerFrame() {
    CMatching::SetMatchingProvider(CMatching::MATCHING_PROVIDER_VEXNET);
    NetworkManager::GetInstance()->Update(16);
  }
  kestrtest::TempDataFolder folder;
  net::MemoryCredentialStore store;
  kestrtest::OnlineStandIn service;
  RecordingNetGame game;
};

TEST_F(LobbySignInTest, TheMenuSignsInAndTheManagerSavesTheRememberedProfile) {
  FrontEndOnline& menu = FrontEndOnlineServices();
  service.immediate = true;
  CSignIn::Get()->Initialize();
  EXPECT_FALSE(menu.IsLoginReady());
  CSignInVexnetObserver::Get()->OnRequestSuccess(1, "", 0);
  EXPECT_TRUE(menu.IsLoginReady());

  static const char user[] = "Racer1", password[] = "pw1";
  menu.SetRememberMe(true);
  menu.SignIn(user, password, "Android");
  EXPECT_FALSE(menu.IsSignedIn());
  CSignIn::Get()->Update();
  EXPECT_TRUE(menu.IsSignedIn());
  EXPECT_EQ(NetworkManager::SignedInName(), "Racer1");

  ManagerFrame();
  EXPECT_EQ(game.Calls("loggin_success"), std::vector<std::string>{"loggin_success('Racer1','')"});
  std::vector<unsigned char> file = folder.read("profile.sav");
  ASSERT_EQ(file.size(), 64u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(file.data()) + 32), "Racer1");
  EXPECT_EQ(std::vector<unsigned char>(file.begin() + 48, file.end()), std::vector<unsigned char>(16, 0));
  std::string stored;
  EXPECT_TRUE(store.Get("Racer1", stored));
  EXPECT_EQ(stored, "pw1");
  EXPECT_EQ(menu.RememberedUsername(), "Racer1");
  EXPECT_EQ(menu.RememberedPassword(), "pw1");

  // Not remembered: the user name is forgotten too and the credential goes.
  menu.SetRememberMe(false);
  menu.SignIn(user, password, "Android");
  CSignIn::Get()->Update();
  ManagerFrame();
  EXPECT_EQ(game.Count("loggin_success"), 2);
  EXPECT_EQ(menu.RememberedUsername(), "");
  EXPECT_EQ(menu.RememberedPassword(), "");
  EXPECT_EQ(store.Size(), 0u);
}

}  // namespace
