// The sign-in singleton's shared behaviour; Get, which makes the provider's sign-in, lives
// with the online sign-in (vexnet/CSignInGet.cpp).
#include "net/matching/CSignIn.h"

CSignIn* CSignIn::s_SignIn = nullptr;
int CSignIn::s_SignInProvider = 1;

CSignIn::~CSignIn() = default;

int CSignIn::Initialize() {
  m_initialized = 1;
  return 0;
}

void CSignIn::CancelLogin() {}

void CSignIn::Update() {}

void CSignIn::Terminate() {
  if (m_initialized == 0) return;
  SignOut();
  m_initialized = 0;
  m_signedIn = 0;
}

void CSignIn::Destroy() {
  if (s_SignIn == nullptr) return;
  CSignIn* signIn = s_SignIn;
  signIn->Terminate();
  s_SignIn = nullptr;
  delete signIn;
}

void CSignIn::SetProvider(int provider) {
  if (s_SignIn != nullptr) s_SignIn->Destroy();
  s_SignInProvider = provider;
}
