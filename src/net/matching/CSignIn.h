// CSignIn: the sign-in singleton that the matching base initialises, updates and
// terminates with itself. Provider 0 is the dummy (signs in at once), 1 the online
// service's. The bodies come with sign-in (vexnet/).
#pragma once

#include "net/core/EventQueue.h"

enum _tSignInEvent {
  SIGNIN_EVENT_LOGIN_STARTED = 1,
  SIGNIN_EVENT_SIGNED_OUT = 4,
  SIGNIN_EVENT_WRONG_CREDENTIALS = 5,
  SIGNIN_EVENT_FAILED = 6
};

// Three texts the caller keeps alive until sign-in has finished.
class CSignInCredentials {
 public:
  CSignInCredentials(const char* user, const char* password, const char* extra)
      : m_user(user), m_password(password), m_extra(extra) {}
  ~CSignInCredentials() {}

  const char* m_user;
  const char* m_password;
  const char* m_extra;
};

class CSignIn {
 public:
  virtual ~CSignIn();
  virtual int Initialize();
  virtual int SignIn() = 0;
  virtual int SignIn(CSignInCredentials& credentials) = 0;
  virtual void SignOut() = 0;
  virtual void CancelLogin();
  virtual void Update();
  virtual void Terminate();
  virtual void Destroy();

  static CSignIn* Get();

  CEventQueue<_tSignInEvent, 20u> m_eventQueue;

 protected:
  CSignInCredentials m_credentials{nullptr, nullptr, nullptr};
  unsigned char m_initialized = 0;
  unsigned char m_signedIn = 0;

  static CSignIn* s_SignIn;
  static int s_SignInProvider;
};
