// CSignInDummy: the sign-in that succeeds at once and keeps no session.
#pragma once

#include "net/matching/CSignIn.h"

class CSignInDummy : public CSignIn {
 public:
  int SignIn() override { return 1; }
  int SignIn(CSignInCredentials&) override { return 1; }
  void SignOut() override {}
};
