// The sign-in singleton and the dummy's inherited behaviour. Provider 1, the online
// service's sign-in, is not part of this library yet: it gets the dummy until it is.
#include "net/matching/CSignIn.h"

#include "kestrbase/seam/WaitingNeighbour.h"
#include "net/matching/CSignInDummy.h"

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

CSignIn* CSignIn::Get() {
  if (s_SignIn != nullptr) return s_SignIn;
  if (s_SignInProvider == 1) kestr::reportWaiting("online sign-in", "CSignIn::Get");
  if (s_SignInProvider == 0 || s_SignInProvider == 1) s_SignIn = new CSignInDummy();
  return s_SignIn;
}
