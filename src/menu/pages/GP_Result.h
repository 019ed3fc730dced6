// The pages after a single-player race: the result page (menu 35) counts the race's cash
// rows up one after another; the next-event page (menu 38) and the retry page (menu 39)
// lead on to the next career event, a retry, the career or the main menu.
//
//   page->ExecuteGPInit();       // every row 0, "startCounters"(true, true)
//   page->ExecuteGPUpdate(dt);   // each row in 16 steps of 33 ms
#pragma once

#include "platform/state/GP_Base.h"

class GP_Result : public GP_Base {
 public:
  enum { FLASH_RESULT = 12, STEP_MS = 33, LAST_STEP = 15, ENTER = 32768 };
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  // Leaves the page: unlocks (37), the next career event (38), the career (7) or retry (39).
  static void Continue();

  int m_elapsed = 0;
  int m_delay = 0;
  int m_row = 0;
  int m_step = 0;
};

class GP_NextEvent : public GP_Base {
 public:
  enum { FLASH_NEXT_EVENT = 15 };
  void ExecuteGPInit() override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
};

class GP_RetryEvent : public GP_Base {
 public:
  enum { FLASH_RETRY = 16 };
  void ExecuteGPInit() override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
};

// Prepares the next career event; true when it did (menu 7 chosen).
bool SetNextEvent();
