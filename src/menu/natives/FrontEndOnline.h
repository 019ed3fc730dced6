// What the login, keyboard and leaderboard natives and the main menu's frame ask of the
// online services: the sign-in component and its login profile, the online provider's
// lost-password request, and the leaderboard the online client received.
//
//   FrontEndOnlineServices().SignIn(user, password, "Android");
//   SetFrontEndOnline(&recorder);    // tests: steer the answers, see the sign-in
//   SetFrontEndOnline(nullptr);      // back to the online services
//
// The default answers from the sign-in object (CSignIn::Get), its observer, the login
// profile, the online provider (CMatchingVexnet) and its leaderboard component; without
// the online provider or its leaderboard there is no row and no new data. Render thread
// only.
#pragma once

#include <string>

// One row of the online client's received leaderboard.
struct OrbixLeaderboardEntry {
  int position = 0;
  std::string name;
  int score = 0;
  bool hasData = false;  // kind 3: the entry's two score values
  int data[2] = {0, 0};
};

class FrontEndOnline {
 public:
  virtual ~FrontEndOnline() {}
  // The online login component can take a sign-in now (it has the server configuration).
  virtual bool IsLoginReady();
  // The sign-in object reports signed in.
  virtual bool IsSignedIn();
  // The login profile's remember-me choice and the credentials it remembers.
  virtual bool GetRememberMe();
  virtual void SetRememberMe(bool remember);
  virtual std::string RememberedUsername();
  virtual std::string RememberedPassword();
  // The sign-in component's sign-in with new credentials.
  // The texts stay alive until sign-in has finished (the natives' own buffers).
  virtual void SignIn(const char* user, const char* password, const char* deviceToken);
  virtual void SendRequestLostPassword(const char* user);
  // The received leaderboard: its kind (1 times, 2 experience, 3 score pairs), the online
  // provider's new-data flag and the rows.
  virtual int LeaderboardKind();
  virtual bool HasNewLeaderboardData();
  virtual void ClearNewLeaderboardData();
  virtual int LeaderboardEntryCount();
  virtual OrbixLeaderboardEntry LeaderboardEntry(int index);
  // Network play's experience of the main character.
  virtual void SetMainCharacterXP(int points);
};

FrontEndOnline& FrontEndOnlineServices();
// Null puts the online services back.
void SetFrontEndOnline(FrontEndOnline* online);
