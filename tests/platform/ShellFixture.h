// Puts the application shell, the JNI boundary and the engine clock back to their start
// values around each test, installs recording neighbours (with the hub's recording video
// driver) and a test wall clock. The hub's sound manager runs on OpenSL ES in manual mode.
#pragma once

#include "JavaCallbacks.h"
#include "RecordingNeighbours.h"
#include "driver/DriverAndroid.h"
#include "game/sound/SoundManager.h"
#include "os/Timer.h"
#include "platform/AppCallbacks.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

#include <gtest/gtest.h>
#include <kestrhost/opensles_control.h>
#include <sys/time.h>

class ShellFixture : public ::testing::Test {
 protected:
  static long long s_nowMs;
  static void testClock(struct timeval* now) {
    now->tv_sec = static_cast<time_t>(s_nowMs / 1000);
    now->tv_usec = static_cast<suseconds_t>((s_nowMs % 1000) * 1000);
  }

  void SetUp() override {
    resetAll();
    kestrhost::SetSLManualMode(true);
    WumSetAndroidAPILevel(9);
    s_nowMs = 1000000;
    strova::os::Timer::setWallClock(testClock);
  }
  void TearDown() override {
    resetAll();
    wum::DriverAndroid::ResetProcessState();
    kestrhost::ResetSL();
    strova::os::Timer::setWallClock(nullptr);
    strova::os::Timer::reset();
  }
  static void resetAll() {
    AppCallbacksResetForTests();
    ApplicationResetForTests();
    JavaCallbacksResetForTests();
  }
  // The application as the renderer's nativeInit starts it.
  void startApp(int width = 800, int height = 480, int language = 2) {
    appInit(width, height, language);
    mbAppRunning.store(1);
    mAppPaused.store(0);
  }
  static void advance(int ms) { s_nowMs += ms; }

  Application* app() { return Application::GetInstance(); }
  Game* hub() { return Game::s_pInstance; }
  // The hub's sound manager, null without a hub.
  static SoundManager* sound() { return SoundManager::PeekInstance(); }

  RecordingNeighbours nb;
};
