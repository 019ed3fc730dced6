// The renderer's nativeInit builds the application on the render thread while the
// activity's nativePause may come on another Java thread: a pause waits until the
// application and its game are whole, as it waits for a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "JavaCallbacks.h"
#include "SCreationParameters.h"
#include "platform/AppCallbacks.h"
#include "platform/Application.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "support/TempDataFolder.h"

namespace {

// What a pause sees of the application when it reaches the sounds.
struct PauseProbe : seam::Sound {
  int pauses = 0;
  int pausesOfAnUnfinishedApplication = 0;
  void PauseAllSounds() override {
    ++pauses;
    Application* app = Application::GetInstance();
    if (!app || !app->IsRunning()) ++pausesOfAnUnfinishedApplication;
  }
};

struct SoundManagerExists : seam::Managers {
  bool Exists(seam::eHubManager manager) override { return manager == seam::HM_SOUND; }
};

void ResetShell() {
  AppCallbacksResetForTests();
  ApplicationResetForTests();
  JavaCallbacksResetForTests();
}

}  // namespace

TEST(StartAndPause, APauseDuringStartWaitsForTheWholeApplication) {
  kestrtest::TempDataFolder folder;
  PauseProbe probe;
  SoundManagerExists managers;
  ResetShell();
  seam::SetSounds(&probe);
  seam::SetManagers(&managers);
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
    ResetShell();
  }
  seam::ResetAll();
  EXPECT_GT(probe.pauses, 0);
  EXPECT_EQ(probe.pausesOfAnUnfinishedApplication, 0);
}
