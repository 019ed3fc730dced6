// The multiplayer menu's page (menu 8) and the flags by which the pages after a networked
// race tell it which screen to resume: the lobby for the next race, the login, the
// multiplayer menu or the academy.
//
//   MultiplayerFlags::nextRace = true;    // the result page, then menu 8
//   page->ExecuteGPInit();                // calls "nextRaceLobby" and clears the flag
#pragma once

#include "platform/state/GP_Base.h"

namespace swfcore {
struct render_state;
}

// The game hub's multiplayer hand-over flags. GP_Multiplayer consumes next-race,
// back-to-multiplayer-menu and go-to-academy; go-to-login is left for its owner.
struct MultiplayerFlags {
  static bool nextRace;
  static bool goToLogin;
  static bool backToMultiplayerMenu;
  static bool goToAcademy;
  static void Reset();
};

class GP_Multiplayer : public GP_Base {
 public:
  enum { FLASH_MULTIPLAYER = 4, LOBBY_SLOTS = 6, PROVIDER_ONLINE = 3, TRACK_COUNT = 12 };
  void ExecuteGPInit() override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  // Display callbacks of the lobby's and the academy's "RenderCar": they draw nothing.
  static void RenderCarMultiLobby(swfcore::render_state& state, void* user);
  static void RenderCarAcademy(swfcore::render_state& state, void* user);
  // The academy track after t going forward or back: 1 after 12, 12 before 2, skipping
  // ids the track manager does not know; after twelve tries the track stays t.
  static int NextAcademyTrack(int t, bool forward);
};
