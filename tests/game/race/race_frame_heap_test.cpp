// A steady race frame of the whole game on the shipped sample data asks the heap for
// nothing of its own: the game on the null video driver (so that only the game's own blocks are
// counted, none of a GL driver's), raced for two seconds by the frame clock, then a second
// of frames counted on the game's thread. The frames update and draw everything a racing
// frame does: the cars, their AI and sounds, the camera, the HUD movie and its scripts,
// the scene's nodes. The sound output is not up in a test, as on a phone whose output
// failed: the sounds the game starts every frame then must cost nothing either.
#include <gtest/gtest.h>

#include "SCreationParameters.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/TempDataFolder.h"
#include "support/ThreadAllocations.h"
#include "support/game/RaceStart.h"

namespace {

const int kFrameMs = 16;

TEST(RaceFrameHeapTest, SteadyRaceFramesAskTheHeapForNothing) {
  if (!kestrtest::ThreadAllocations::available()) GTEST_SKIP() << "counts through the sanitizer's hooks";
  Game::SetDeviceParametersHook([](strova::SCreationParameters& params) { params.driverType = strova::video::EDT_NULL; });
  kestrtest::TempDataFolder folder;
  const std::string data = folder.path() + "/data/";
  SetDataFolderOverride(data.c_str());
  {
    kestrtest::CRaceStart race(data, 800, 480, kFrameMs, [] { appRender(); });
    ASSERT_TRUE(race.Racing) << "after " << race.Frames << " frames";
    const int racing = kestrtest::CRaceStart::RacingPage;
    // Two seconds for what the race grows once (buffers reaching their size, the HUD's
    // fields and sounds first met).
    for (int frame = 0; frame * kFrameMs < 2000; ++frame) race.Frame();
    ASSERT_EQ(Game::GetStateStack()->m_currentMenu, racing);

    int blocks = 0, counted = 0;
    for (; counted * kFrameMs < 1000; ++counted) {
      kestrtest::ThreadAllocations::start();
      race.Frame();
      blocks += kestrtest::ThreadAllocations::stop();
    }
    ASSERT_EQ(Game::GetStateStack()->m_currentMenu, racing) << "the frames counted were racing frames";
    // What is left: the Flash player's collector growing its list of live objects
    // anew at each collection (about one block in four frames), and, now and then, a
    // node of the music's list of recent tracks (a track is drawn each frame while no
    // output plays it). A block asked for every frame fails this.
    EXPECT_LT(blocks, counted / 2) << "heap blocks over " << counted << " steady race frames";
  }
  SetDataFolderOverride(nullptr);
  Game::SetDeviceParametersHook(nullptr);
}

}  // namespace
