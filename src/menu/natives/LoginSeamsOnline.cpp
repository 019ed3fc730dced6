// The login natives' sign-in: the online sign-in object, its observer and the login profile.
#include <string>

#include "menu/natives/LoginSeams.h"
#include "net/matching/CSignIn.h"
#include "net/vexnet/CSignInVexnetObserver.h"
#include "net/vexnet/VexnetProfile.h"

namespace seam {

// Ready means the observer's m_configLoaded is nonzero; until then a sign-in should wait.
bool FrontEndOnline::IsLoginReady() { return CSignInVexnetObserver::Get()->m_configLoaded != 0; }

bool FrontEndOnline::IsSignedIn() {
  CSignIn* signIn = CSignIn::Get();
  // Without a sign-in object the answer is simply not signed in, so callers need no null test of
  // their own.
  return signIn != nullptr && signIn->IsSignedIn();
}

bool FrontEndOnline::GetRememberMe() { return net::LoginProfile().Remember(); }

void FrontEndOnline::SetRememberMe(bool remember) { net::LoginProfile().SetRemember(remember); }

std::string FrontEndOnline::RememberedUsername() { return net::LoginProfile().UserName(); }

std::string FrontEndOnline::RememberedPassword() {
  const net::VexnetProfile& profile = net::LoginProfile();
  // The password is handed out only while remember-me is set, whereas the user name is returned
  // whatever that choice is.
  return profile.Remember() ? profile.Password() : "";
}

void FrontEndOnline::SignIn(const char* user, const char* password, const char* deviceToken) {
  CSignIn* signIn = CSignIn::Get();
  // With no sign-in object the request is dropped, and the caller gets no sign of it.
  if (signIn == nullptr) return;
  CSignInCredentials credentials(user, password, deviceToken);
  signIn->SignIn(credentials);
}

}  // namespace seam
