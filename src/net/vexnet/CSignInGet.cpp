// The sign-in singleton by provider number.
#include "net/matching/CSignIn.h"

#include "net/matching/CSignInDummy.h"
#include "net/vexnet/CSignInVexnet.h"

// Created by the first call that finds provider 0 or 1 and reused afterwards; other numbers give
// null.
CSignIn* CSignIn::Get() {
  if (s_SignIn != nullptr) return s_SignIn;
  if (s_SignInProvider == 0) s_SignIn = new CSignInDummy();
  if (s_SignInProvider == 1) s_SignIn = new CSignInVexnet();
  return s_SignIn;
}
