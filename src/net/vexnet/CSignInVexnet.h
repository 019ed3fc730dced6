// The online sign-in: a web login with user name and password, the lobby server's
// address, a connection to that server and the lobby login, one step after the other on
// the step queue. Update tests the steps in order, so replies that are already there
// finish the whole sequence in one frame.
//
//   CSignInCredentials credentials(user, password, "Android");   // kept alive by the caller
//   CSignIn::Get()->SignIn(credentials);     // event 1, step 1
//   CSignIn::Get()->Update();                // every frame ... event 2 once signed in
#pragma once

#include "net/matching/CSignIn.h"

enum EVENTS_SIGNINVEXNET_INTERNAL {
  SIGNINVEXNET_WEB_LOGIN = 1,
  SIGNINVEXNET_LOBBY_SERVER = 2,
  SIGNINVEXNET_LOBBY_CONNECT = 4,
  SIGNINVEXNET_LOBBY_LOGIN = 6
};

class CSignInVexnet : public CSignIn {
 public:
  int SignIn() override { return 0; }
  int SignIn(CSignInCredentials& credentials) override;
  void SignOut() override;
  void CancelLogin() override;
  void Update() override;
  void Terminate() override;

  void LoginLobby();
  bool IsLobbyConnecting() const { return m_lobbyConnecting != 0; }

  unsigned char m_lobbyConnecting = 0;
  CEventQueue<EVENTS_SIGNINVEXNET_INTERNAL, 0u> m_loginSteps;
};
