// CSignIn: the sign-in singleton that the matching base initialises, updates and
// terminates with itself. Provider 0 is the dummy (signs in at once), 1 the online
// service's (vexnet/CSignInVexnet).
#pragma once

#include "net/core/EventQueue.h"

enum _tSignInEvent {
  SIGNIN_EVENT_LOGIN_STARTED = 1,
  SIGNIN_EVENT_SIGNED_IN = 2,
  SIGNIN_EVENT_SIGNED_OUT = 4,
  SIGNIN_EVENT_WRONG_CREDENTIALS = 5,
  SIGNIN_EVENT_FAILED = 6,
  SIGNIN_EVENT_NETWORK_ERROR = 7,
  SIGNIN_EVENT_TIMEOUT = 8,
  SIGNIN_EVENT_SIGNED_IN_ELSEWHERE = 9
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

  // The singleton, made on first use: provider 0 the dummy, 1 the online sign-in, any
  // other none.
  static CSignIn* Get();
  // Chooses the provider of the next Get; an existing singleton is destroyed first.
  static void SetProvider(int provider);
  static int Provider() { return s_SignInProvider; }
  bool IsSignedIn() const { return m_signedIn != 0; }
  // The user name of the last sign-in, "" before any.
  const char* UserName() const { return m_credentials.m_user ? m_credentials.m_user : ""; }
  const char* Password() const { return m_credentials.m_password ? m_credentials.m_password : ""; }
  bool IsInitialized() const { return m_initialized != 0; }

  CEventQueue<_tSignInEvent, 20u> m_eventQueue;

 protected:
  CSignInCredentials m_credentials{nullptr, nullptr, nullptr};
  unsigned char m_initialized = 0;
  unsigned char m_signedIn = 0;

  static CSignIn* s_SignIn;
  static int s_SignInProvider;
};
