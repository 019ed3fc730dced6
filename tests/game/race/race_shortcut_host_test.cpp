// A lap race of the whole game in a host of the shipped library on Mesa: the front end's
// RACE on a copy of the shipped sample data folder, the start page and tutorial skipped,
// racing with the pedal held; then the pad's 0x80 shortcut ends the race as won at once.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "game/car/RaceCar.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/scene/BaseScene.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "support/TempDataFolder.h"
#include "support/game/RaceStart.h"
#include "support/video/CHeadlessGLContext.h"

namespace {

const int kWinPage = 33;

TEST(RaceShortcutHostTest, ThePadShortcutWinsTheLapRaceFirstAndEarnsTheFirstPlaceTrophy) {
  kestrtest::CHeadlessGLContext context(800, 480);
  if (!context.ok()) GTEST_SKIP() << context.error();
  kestrtest::TempDataFolder folder;
  const std::string data = folder.path() + "/data/";
  SetDataFolderOverride(data.c_str());  // over whatever folder an earlier test named
  kestrtest::CRaceStart race(data, 800, 480, 16, [] {
    appRender();
    glFinish();
  });
  ASSERT_TRUE(race.Racing) << "after " << race.Frames << " frames: "
                           << (Game::s_pInstance && Game::GetCurrentState() ? Game::GetCurrentState()->GetName() : "no state")
                           << " page " << (Game::s_pInstance ? static_cast<int>(Game::GetStateStack()->m_currentMenu) : -1);
  ASSERT_EQ(static_cast<int>(Game::s_pInstance->m_raceType), 0) << "the quick race is a lap race";
  PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  ASSERT_NE(profile, nullptr);
  const uint32_t firstPlace = aScriptTrophyData[0].mask;
  ASSERT_EQ(profile->m_trophies & firstPlace, 0u) << "not earned before the race ends";
  RaceCar* player = Game::GetScene() ? Game::GetScene()->GetCar(0) : nullptr;
  ASSERT_NE(player, nullptr);

  // Pressed on one frame, released on the next: the release ends the race.
  Game::s_pInstance->GamePadEvt(true, 0x80, 0);
  race.Frame();
  Game::s_pInstance->GamePadEvt(false, 0x80, 0);
  for (int frame = 0; frame < 60 && Game::GetStateStack()->m_currentMenu != kWinPage; ++frame) race.Frame();
  EXPECT_EQ(Game::GetStateStack()->m_currentMenu, kWinPage) << "the win page";
  EXPECT_EQ(player->m_rank, 1);
  EXPECT_NE(profile->m_trophies & firstPlace, 0u) << "trophy 0, a first place, earned and notified";
  SetDataFolderOverride(nullptr);
}

}  // namespace
