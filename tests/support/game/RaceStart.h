// The whole game on a copy of the shipped sample data folder (KESTR_SAMPLE_DATA, the
// sample_data target's), driven as the launcher's race script drives it: the title skipped, RACE in the main menu, the start page's skip button
// and the tutorial's pages, the pedal held from the countdown on, in a fixed-step run
// (seed 1). The caller makes the context the video driver needs current first (or asks
// for the null driver through the game's device parameters) and draws each frame itself:
//
//   kestrtest::CRaceStart race(folder, 800, 480, 16, [] { appRender(); glFinish(); });
//   if (race.Racing) ...   // the race state is on its normal racing page
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>

#include "JavaCallbacks.h"
#include "platform/AppCallbacks.h"
#include "app/FixedStepRun.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

namespace kestrtest {

class CRaceStart {
 public:
  static const int RacingPage = 28, FrameLimit = 1500;

  // Copies the sample data into the folder, starts the application and plays frames until
  // the race runs on its normal racing page (Racing) or the frame limit passes.
  CRaceStart(const std::string& folder, int width, int height, int frameMs, std::function<void()> frame)
      : m_frame(std::move(frame)) {
    std::error_code error;
    std::filesystem::copy(KESTR_SAMPLE_DATA, folder, std::filesystem::copy_options::recursive, error);
    if (error) {
      std::fprintf(stderr, "race start: the sample data could not be copied: %s\n", error.message().c_str());
      return;
    }
    setenv("KESTRV9Q_DATA_DIR", folder.c_str(), 1);
    StartFixedStepRun(1, frameMs);
    appInit(width, height, 0);
    mbAppRunning.store(1);
    mAppPaused.store(0);
    m_started = true;
    size_t next = 0;
    const size_t events = sizeof Script / sizeof Script[0];
    for (int slot = 0; slot < FrameLimit && !Racing; ++slot) {
      for (; next < events && Script[next].Frame <= slot; ++next) {
        const SEvent& e = Script[next];
        if (e.Kind == 'd') notifyTouchPress(e.X, e.Y, e.Id);
        else notifyTouchReleased(e.X, e.Y, e.Id);
      }
      Frame();
      Racing = slot > Script[events - 1].Frame && OnRacingPage();
    }
    if (!Racing) std::fprintf(stderr, "race start: the race did not start within %d frames\n", FrameLimit);
  }
  ~CRaceStart() {
    if (m_started) appDeinit();
    StopFixedStepRun();
  }
  CRaceStart(const CRaceStart&) = delete;
  CRaceStart& operator=(const CRaceStart&) = delete;

  // One frame as the launcher makes it: the frame clock moved on, then the caller's frame.
  void Frame() {
    FixedStepFrameBegins();
    m_frame();
    ++Frames;
  }

  static bool OnRacingPage() {
    BaseState* state = Game::s_pInstance ? Game::GetCurrentState() : nullptr;
    return state && std::strcmp(state->GetName(), "GS_Race") == 0 &&
           Game::GetStateStack()->m_currentMenu == RacingPage;
  }

  bool Racing = false;
  int Frames = 0;

 private:
  struct SEvent {
    int Frame;
    char Kind;  // 'd' touch down, 'u' touch up
    int X, Y, Id;
  };
  static constexpr SEvent Script[] = {
      {40, 'd', 400, 240, 0},  {42, 'u', 400, 240, 0},  {150, 'd', 82, 112, 0},  {152, 'u', 82, 112, 0},
      {300, 'd', 400, 225, 0}, {302, 'u', 400, 225, 0}, {340, 'd', 400, 225, 0}, {342, 'u', 400, 225, 0},
      {380, 'd', 400, 225, 0}, {382, 'u', 400, 225, 0}, {420, 'd', 400, 225, 0}, {422, 'u', 400, 225, 0},
      {460, 'd', 400, 225, 0}, {462, 'u', 400, 225, 0}, {500, 'd', 400, 225, 0}, {502, 'u', 400, 225, 0},
      {540, 'd', 400, 225, 0}, {542, 'u', 400, 225, 0}, {600, 'd', 737, 470, 1}};

  std::function<void()> m_frame;
  bool m_started = false;
};

}  // namespace kestrtest
