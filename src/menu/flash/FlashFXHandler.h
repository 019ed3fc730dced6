// The game's movie of one Flash plane: its natives answer from the sound manager, the
// string manager, the Flash data base and the profile, and every UI event goes to the
// current game state first. The Flash manager fills the plane fields:
//
//   FlashFXHandler* fx = manager->GetFx(slot);
//   fx->m_plane = 0;  fx->m_is2D = true;  fx->m_flashFile = FLASH_MAIN_MENU_2D_HUD;
//   fx->GetW();       // the screen's width on screen, the file row's on a 3D mesh
//
// Render thread only.
#pragma once

#include "menu/flash/FlashFX.h"

struct sFlashFileInfo;

class FlashFXHandler : public swfcore::FlashFX {
 public:
  enum { FILE_NAME_BYTES = 256, STRING_PART_BYTES = 64 };

  FlashFXHandler();
  ~FlashFXHandler() override;

  bool StartSound(const SoundEvent& sound) override;
  bool StopSound(const SoundEvent& sound) override;
  // The second text split at its first ':' into a string table and a label; the first
  // text is ignored. A text without ':' or a part of 64 bytes or more matches nothing.
  const char* GetString(const char* first, const char* second) override;
  bool SetLanguage(const char* code) override;
  int GetKeyState(const KeyState& key) override;
  bool GetGameData(const char* title, Data& data) override;
  bool SetGameData(const char* title, Data& data) override;
  void OnEvent(VivozuVE::Event& event) override;

  virtual void SetFlashInfo(const sFlashFileInfo* info);
  // The drawing size: the current render target's on screen, else the file row's.
  virtual int GetW();
  virtual int GetH();

  int m_plane = -1;
  bool m_shown = false;
  char m_fileName[FILE_NAME_BYTES] = {};
  bool m_is2D = true;
  int m_flashFile = 0;
  const sFlashFileInfo* m_flashInfo = nullptr;
};
