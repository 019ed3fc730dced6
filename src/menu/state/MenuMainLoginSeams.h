// The main-menu state's login, text entry and leaderboard (the login page's natives and
// its on-screen keyboard), which are not part of the library yet. Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

class GS_MenuMain;

namespace seam {

class MenuMainLogin {
 public:
  virtual ~MenuMainLogin() {}
  // Sends the login of the state's user name and password.
  virtual void Login(GS_MenuMain& /*menu*/) { KESTR_SEAM_WAITING(); }
  // Once a frame: ends an edit when the platform keyboard has closed, else refreshes the
  // password mask and the cursor when they are due.
  virtual void UpdateTextEntry(GS_MenuMain& /*menu*/) { KESTR_SEAM_WAITING(); }
  // Writes the received leaderboard into the lobby movie.
  virtual void FillLeaderboard(GS_MenuMain& /*menu*/) { KESTR_SEAM_WAITING(); }
};

MenuMainLogin& MenuMainLoginPages();
// Null puts the waiting seam back.
void SetMenuMainLogin(MenuMainLogin* login);

}  // namespace seam
