// The race page of menu 24, the first of a race: the camera flies over the track while an
// intro voice (the first race of its type) or the track's music plays, every car stands
// on the grid under AI control, and the player may skip. The fly-over's end darkens the
// screen and selects the start page (menu 26); a networked preview also waits until
// every player has loaded, and whoever ends it tells the others.
//
//   page->ExecuteGPInit();  ... page->ExecuteGPPostUpdateScene(dt);  ...
//   Game::EndTrackPreview(false);   // the network's "MsgSkipTrackPreview"
//
// Reselecting menu 24 (a restart) closes and starts the page again. Render thread only.
#pragma once

#include <vector>

#include "platform/state/GP_Base.h"

class GP_RaceTrackPreview : public GP_Base {
 public:
  GP_RaceTrackPreview();

  bool ExecuteGPAllwaysReset() override { return true; }
  void ExecuteGPInit() override;
  void ExecuteGPPostUpdateScene(int dt) override;
  void ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteGPClose() override;

  // Ends the preview once; in a network game a sending end first needs every player
  // loaded and tells the others.
  void EndTrackPreview(bool send);

  std::vector<int> m_savedControlTypes;
  bool m_previewEnded;
  int m_introSound;
  int m_introSoundHandle;
  bool m_firstFrame;
  int m_networkWait;

 private:
  void SendCarControl();
};
