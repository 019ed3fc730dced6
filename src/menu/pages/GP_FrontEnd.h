// The small pages of the front end: the main menu's page, the race-hint page, the career
// page and its two transition pages, the first-language page and the information page.
//
//   GP_CareerTrans toMain(true);   // its camera flight ends on menu 5 (false: menu 7)
//   page->ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);
#pragma once

#include "platform/state/GP_Base.h"

class GP_Main : public GP_Base {
 public:
  enum { LANGUAGE_KOREAN = 9 };
  void ExecuteGPInit() override;
  void ExecuteFlashEvent(VivozuVEEvent& event) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
};

class GP_Career : public GP_Base {
 public:
  void ExecuteGPInit() override;
};

class GP_CareerTrans : public GP_Base {
 public:
  explicit GP_CareerTrans(bool toMainMenu) : m_toMainMenu(toMainMenu) {}
  void ExecuteGPInit() override {}
  void ExecuteOnCamAnimEnd() override;
  bool m_toMainMenu;
};

class GP_InitLanguage : public GP_Base {
 public:
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
};

class GP_Info : public GP_Base {
 public:
  void ExecuteGPInit() override;
  void ExecuteSetGameData(const char*, swfcore::FlashFXData&) override {}
};

namespace swfcore {
struct fn_call;
}
// "closeInfoMenu": back to menu 5.
void NativeCloseInfoMenu(const swfcore::fn_call& fn);
// The string manager's current language, 0 without one.
int FrontEndLanguage();
