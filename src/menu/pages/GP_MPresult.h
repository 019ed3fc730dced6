// The result page of a networked race (menu 36): the movie lists the players, the page
// refreshes the list every second, offers the lobby button when everyone finished on a
// local network, and returns to the multiplayer menu with the hand-over flags set.
//
//   page->ExecuteGPInit();                  // "SetPlayersInfos"(true), "ShowLobbyButton"
//   page->ExecuteGPUpdate(dt);              // "SetPlayersInfos"(false) at most once a frame
#pragma once

#include "platform/state/GP_Base.h"

class GP_MPresult : public GP_Base {
 public:
  enum { FLASH_MP_RESULT = 13, REFRESH_MS = 1000, MENU_MULTIPLAYER = 8 };
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;

  int m_refreshTimer = 0;

 private:
  void Lobby(int provider);
  void MainMenu(int provider);
};
