// The renderer's nativeInit builds the application on the render thread while the
// activity's nativePause may come on another Java thread: a pause waits until the
// application and its game are whole, as it waits for a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "JavaCallbacks.h"
#include "SCreationParameters.h"
#include "game/sound/SoundManager.h"
#include "platform/AppCallbacks.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "support/TempDataFolder.h"

namespace {

void ResetShell() {
  AppCallbacksResetForTests();
  ApplicationResetForTests();
  JavaCallbacksResetForTests();
}

}  // namespace

TEST(StartAndPause, APauseDuringStartWaitsForTheWholeApplication) {
  kestrtest::TempDataFolder folder;
  ResetShell();
  int pausedSounds = 0;
  for (int round = 0; round < 20; ++round) {
    Game::SetDeviceParametersHook([](strova::SCreationParameters& params) {
      params.driverType = strova::video::EDT_NULL;  // no OpenGL context on these threads
    });
    std::atomic<bool> started(false);
    std::thread pauser([&] {
      while (!started.load()) {
        appPause(1);
        appPause(0);
      }
    });
    appInit(800, 480, 2);
    mbAppRunning.store(1);
    started = true;
    pauser.join();
    ASSERT_NE(Application::GetInstance(), nullptr);
    // Every pause reached a whole application and its hub's sound manager, once.
    SoundManager* sound = SoundManager::PeekInstance();
    ASSERT_NE(sound, nullptr);
    EXPECT_LE(sound->GetPauseCount(), 1);
    pausedSounds += sound->AllSoundsPaused();
    ResetShell();
  }
  EXPECT_GT(pausedSounds, 0);
}
