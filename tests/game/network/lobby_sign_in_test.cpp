// The login natives' and the network manager's sign-in calls reach the online sign-in and
// the login profile: a sign-in over the stand-in service, then the profile saved as the
// manager does after event 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/network/NetworkSeams.h"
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
  }
  void TearDown() override {
    net::ResetAllForTests();
    net::SetCredentialStore(nullptr);
  }
  kestrtest::TempDataFolder folder;
  net::MemoryCredentialStore store;
  kestrtest::OnlineStandIn service;
};

TEST_F(LobbySignInTest, TheMenuSignsInAndTheManagerSavesTheRememberedProfile) {
  FrontEndOnline& menu = FrontEndOnlineServices();
  seam::OnlineLobby& lobby = seam::Lobby();
  service.immediate = true;
  CSignIn::Get()->Initialize();
  EXPECT_FALSE(menu.IsLoginReady());
  EXPECT_FALSE(lobby.LoginConfigLoaded());
  CSignInVexnetObserver::Get()->OnRequestSuccess(1, "", 0);
  EXPECT_TRUE(menu.IsLoginReady());
  EXPECT_TRUE(lobby.LoginConfigLoaded());

  static const char user[] = "Racer1", password[] = "pw1";
  menu.SetRememberMe(true);
  menu.SignIn(user, password, "Android");
  EXPECT_FALSE(menu.IsSignedIn());
  CSignIn::Get()->Update();
  EXPECT_TRUE(menu.IsSignedIn());
  EXPECT_EQ(lobby.LoginUserName(), "Racer1");

  lobby.SaveLoginProfile(lobby.RememberLogin());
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
  lobby.SaveLoginProfile(lobby.RememberLogin());
  EXPECT_EQ(menu.RememberedUsername(), "");
  EXPECT_EQ(menu.RememberedPassword(), "");
  EXPECT_EQ(store.Size(), 0u);
}

}  // namespace
