// The online lobby's sign-in side: the signed-in name, the configuration flag and the
// login profile.
#include <string>

#include "game/network/NetworkSeams.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetProfile.h"

namespace seam {

// Reads and stores the login for the lobby: the name and password come from the CSignIn object,
// where one exists, and SaveLoginProfile moves them into the login profile.
std::string OnlineLobby::LoginUserName() {
  CSignIn* signIn = CSignIn::Get();
  return signIn != nullptr ? signIn->UserName() : "";
}

bool OnlineLobby::LoginConfigLoaded() { return CSignInVexnetObserver::Get()->m_configLoaded != 0; }

bool OnlineLobby::RememberLogin() { return net::LoginProfile().Remember(); }

void OnlineLobby::SaveLoginProfile(bool remember) {
  net::VexnetProfile& profile = net::LoginProfile();
  CSignIn* signIn = CSignIn::Get();
  const char* password = signIn != nullptr ? signIn->Password() : "";
  // Without remember both fields are emptied and still saved, so a login stored earlier is
  // overwritten.
  profile.SetUserName(remember && signIn != nullptr ? signIn->UserName() : "");
  profile.SetPassword(remember ? password : "");
  profile.Save();
}

}  // namespace seam
