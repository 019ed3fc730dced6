// What the login, keyboard and leaderboard natives ask of the online services and the
// matching provider. Sign-in and the login profile are built (LoginSeamsOnline.cpp); the
// rest waits for the matching provider. Render thread only.
#pragma once

#include <string>

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

// One row of the online client's received leaderboard (OrbixLeaderboard).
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
  // The online login component can take a sign-in now.
  virtual bool IsLoginReady();
  // The hub's online signed-in flag (CSignIn::Get reports signed in).
  virtual bool IsSignedIn();
  // The matching provider's remember-me choice and the credentials it remembers.
  virtual bool GetRememberMe();
  virtual void SetRememberMe(bool remember);
  virtual std::string RememberedUsername();
  virtual std::string RememberedPassword();
  // The sign-in component's sign-in with new credentials.
  // The texts stay alive until sign-in has finished (the natives' own buffers).
  virtual void SignIn(const char* user, const char* password, const char* deviceToken);
  // CMatchingVexnet::SendRequestLostPassword.
  virtual void SendRequestLostPassword(const char* /*user*/) { KESTR_SEAM_WAITING(); }
  // The network manager's academy flags, either of them set.
  virtual bool IsAcademy() { KESTR_SEAM_WAITING(); return false; }
  // The received leaderboard: its kind (1 times, 2 experience, 3 score pairs), its new-data
  // flag and its rows.
  virtual int LeaderboardKind() { KESTR_SEAM_WAITING(); return 0; }
  virtual bool HasNewLeaderboardData() { KESTR_SEAM_WAITING(); return false; }
  virtual void ClearNewLeaderboardData() { KESTR_SEAM_WAITING(); }
  virtual int LeaderboardEntryCount() { KESTR_SEAM_WAITING(); return 0; }
  virtual OrbixLeaderboardEntry LeaderboardEntry(int /*index*/) { KESTR_SEAM_WAITING(); return OrbixLeaderboardEntry(); }
  // NetworkManager::SetMainCharacterXP.
  virtual void SetMainCharacterXP(int /*points*/) { KESTR_SEAM_WAITING(); }
};

FrontEndOnline& FrontEndOnlineServices();
// Null puts the waiting seam back.
void SetFrontEndOnline(FrontEndOnline* online);

}  // namespace seam
