// The observer of the login and server-configuration components during sign-in: the
// configuration and web-login flags, the lobby server's address and the last request
// result. Requests: 1 the configuration, 15 the web login, 17 the logout, 107 the lobby
// server's address. One instance (Get); render thread only.
#pragma once

#include "online/web/OrbixObserver.h"

class CSignInVexnetObserver : public OrbixObserver {
 public:
  enum { kAddressSize = 128, kErrorTimeout = 41, kErrorNoConnection = -2, kNetworkErrorEvent = 0x500003 };

  CSignInVexnetObserver() { Terminate(); }
  virtual ~CSignInVexnetObserver() { Terminate(); }

  static CSignInVexnetObserver* Get();

  void OnNetworkError() override;
  void OnRequestTimeout(int functionId) override;
  void OnRequestSuccess(int functionId, const char* rest, int length) override;
  void OnRequestFailure(int functionId, int errorCode) override;

  int Update() { return 0; }
  void Terminate();

  bool IsErrorInvalidNickname() const { return m_lastError == 113; }
  bool IsErrorNicknameUsed() const { return m_lastError == 110; }
  bool IsErrorLoginAuthenticationFailed() const { return m_lastError == 97; }
  bool IsErrorUsernameNotExists() const { return m_lastError == 67; }
  bool IsErrorInvalidUsernameOrPassword() const { return m_lastError == 49; }
  bool IsErrorNoUsername() const { return m_lastError == 1; }
  bool IsErrorNoConnection() const { return m_lastError == kErrorNoConnection; }

  unsigned char m_configLoaded;
  unsigned char m_webLoggedIn;
  char m_lobbyServerAddress[kAddressSize];
  int m_lastError;
};
