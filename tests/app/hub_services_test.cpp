/*
 * Drives the game hub's services through a fixture of doubles: race setup, date texts, menu
 * requests, orientation and pad input, string lookups, resource lists and scene loading. The tests
 * fill the menu tables and public fields directly, call Game, then read back the fields, the state
 * stack or the journal. A menu request leaves a target and a behaviour on the stack, and
 * DoStateChange carries it out, so tests that need a menu to be current call both. Some inputs are
 * static and outlive one Game object, so a test sets them itself before relying on them.
 */
#include <gtest/gtest.h>

#include "IDevice.h"
#include "io/IFileSystem.h"
#include "video/driver/IVideoDriver.h"

#include <cstring>
#include <kestrhost/log_capture.h>

#include "platform/state/HubDoubles.h"
#include "game/career/EventManager.h"
#include "game/profile/ProfileManager.h"
#include "menu/StringManager.h"
#include "platform/hub/AppStatics.h"
#include "platform/input/Accelerometer.h"
#include "support/CareerTablesWriter.h"
#include "support/StringPackWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

// Adds two recording states that share one journal. A test puts a pointer to one of them in
// menus.states and selects that entry through a menu's stateRow.
class HubServices : public HubFixture {
 protected:
  RecordingState plain{journal, "BaseState"};
  RecordingState race{journal, "GS_Race"};
};

}  // namespace

TEST_F(HubServices, RaceTypesWithDefaultsAndFromEventRows) {
  // Event row 7 of the table holds the parameters 71 to 74.
  kestrtest::TempDataFolder folder;
  // The id equals the index, and row 7 alone gets the four marked parameters, so a result from 71
  // to 74 can be traced back to a single parameter.
  std::vector<SampleEvent> table(8);
  for (int i = 0; i < 8; ++i) table[i].id = i;
  table[7].params = {71, 72, 73, 74};
  folder.write("file01e.bin", writeEventTable(table));
  // Each hub reads the table into the event manager it makes.
  auto readEvents = [] { Game::GetEventMgr()->Init(); };
  // One call of SetRaceType and the values expected after it; row -1 means that no event is given.
  // Type 9 with row 7 takes laps 71, opponents 72, drift 73 and time limit 74, while type 4 uses
  // 72 for the second counter instead. Type 1 expects its defaults with row 7 too, though the race
  // still counts as coming from an event.
  struct Case {
    int type, row;
    int lives0, lives1, opponents, laps, second0, second1, timeLimit, takedown, drift, collector;
  } cases[] = {
      {0, -1, 1, 1, 5, 3, 1, 5, 0, 0, 0, 0},   {0, 7, 1, 1, 5, 71, 1, 5, 0, 0, 0, 0},
      {1, -1, 2, 2, 5, 3, 1, 5, 0, 0, 0, 0},   {1, 7, 2, 2, 5, 3, 1, 5, 0, 0, 0, 0},
      {2, -1, 1, 1, 0, 3, 1, 5, 0, 0, 0, 0},   {2, 7, 1, 1, 72, 71, 1, 5, 0, 0, 0, 0},
      {3, -1, 1, 1, 1, 3, 1, 5, 0, 0, 0, 0},   {3, 7, 1, 1, 1, 71, 1, 5, 0, 0, 0, 0},
      {4, -1, 1, 0, 5, 3, 1, 5, 0, 0, 0, 0},   {4, 7, 1, 0, 5, 71, 1, 72, 0, 0, 0, 0},
      {5, -1, 1, 1, 5, 3, 1, 5, 180, 3, 0, 0}, {5, 7, 1, 1, 5, 3, 1, 5, 72, 71, 0, 0},
      {8, -1, 1, 1, 5, 3, 1, 5, 210, 0, 0, 10}, {8, 7, 1, 1, 5, 3, 1, 5, 72, 0, 0, 71},
      {9, -1, 1, 1, 0, 1, 1, 5, 180, 0, 100, 0}, {9, 7, 1, 1, 72, 71, 1, 5, 74, 0, 73, 0},
  };
  for (const Case& c : cases) {
    // A new Game for each case keeps the fields set by the case before from hiding one that
    // SetRaceType fails to write.
    Game fresh;
    readEvents();
    // The opponent count is static, so a new Game does not isolate it. Types 2 and 9 without a row
    // set it to 0, and the types that leave it alone expect this 5.
    Game::m_numberOfOpponents = 5;
    fresh.SetRaceType(eRaceType(c.type), c.row);
    SCOPED_TRACE("type " + std::to_string(c.type) + " row " + std::to_string(c.row));
    EXPECT_EQ(c.row != -1, fresh.m_raceFromEvent);
    EXPECT_EQ(c.type, fresh.m_raceType);
    EXPECT_EQ(c.lives0, fresh.m_lives[0]);
    EXPECT_EQ(c.lives1, fresh.m_lives[1]);
    EXPECT_EQ(c.opponents, Game::m_numberOfOpponents);
    EXPECT_EQ(c.laps, fresh.m_laps);
    EXPECT_EQ(c.laps, fresh.m_raceInfo.laps);
    EXPECT_EQ(c.second0, fresh.m_secondCount[0]);
    EXPECT_EQ(c.second1, fresh.m_secondCount[1]);
    EXPECT_EQ(c.timeLimit, fresh.m_raceInfo.timeLimit);
    EXPECT_EQ(c.takedown, fresh.m_raceInfo.takedownObjective);
    EXPECT_EQ(c.drift, fresh.m_raceInfo.driftObjective);
    EXPECT_EQ(c.collector, fresh.m_raceInfo.collectorObjective);
  }
  // Types 6 and 7 (and unknown ones) keep lives and opponents but reset the rest.
  readEvents();
  for (int type : {6, 7, 12}) {
    // Type 5 first sets a time limit of 180 and a takedown objective of 3, so the zeros expected
    // below prove a reset and not merely untouched fields.
    game->SetRaceType(eRaceType(5), -1);
    game->m_lives[0] = 4;
    game->m_secondCount[1] = 9;
    Game::m_numberOfOpponents = 2;
    // Row 7 is passed, yet the laps come out as 3 and not 71: these types take nothing from the
    // event.
    game->SetRaceType(eRaceType(type), 7);
    EXPECT_EQ(4, game->m_lives[0]);
    EXPECT_EQ(2, Game::m_numberOfOpponents);
    EXPECT_EQ(3, game->m_laps);
    EXPECT_EQ(5, game->m_secondCount[1]);
    EXPECT_EQ(0, game->m_raceInfo.timeLimit);
    EXPECT_EQ(0, game->m_raceInfo.takedownObjective);
  }
  Game::m_numberOfOpponents = 5;
  EventManager::ManageInstance(true);
}

TEST_F(HubServices, DateAndTimeFormats) {
  char out[64];
  // No current profile: the month comes first.
  ASSERT_EQ(Game::GetProfileManager()->GetCurrentProfile(), nullptr);
  EXPECT_STREQ("12/31/2011", Game::FormatDate(31, 12, 2011, out));
  Game::GetProfileManager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
  PlayerProfile& profile = *Game::GetProfileManager()->GetCurrentProfile();
  // 61001 milliseconds are 1 minute, 1 second and 1 millisecond. Minutes do not roll over into
  // hours, so 6000000 gives 100 minutes and the text grows by one character.
  EXPECT_STREQ("01:01.001", Game::FormatPrecisionTimeNotFake(61001, out));
  EXPECT_STREQ("00:00.000", Game::FormatPrecisionTimeNotFake(0, out));
  EXPECT_STREQ("100:00.000", Game::FormatPrecisionTimeNotFake(6000000, out));
  // Languages 2, 4 and 5 put the day first with slashes, 3 does so with dots and 6 starts with the
  // year. The others listed, with the out-of-range -1, fall back to the month first.
  struct Case {
    int language;
    const char* text;
  } cases[] = {{0, "12/31/2011"}, {1, "12/31/2011"}, {2, "31/12/2011"}, {3, "31.12.2011"}, {4, "31/12/2011"},
               {5, "31/12/2011"}, {6, "2011.12.31"}, {7, "12/31/2011"}, {-1, "12/31/2011"}};
  for (const Case& c : cases) {
    profile.SetCurrentLanguage(c.language);
    EXPECT_STREQ(c.text, Game::FormatDate(31, 12, 2011, out)) << c.language;
    // The packed form is year * 10000 + month * 100 + day, so 20111231 must give the same text as
    // the three separate numbers.
    EXPECT_STREQ(c.text, Game::FormatDate(20111231, out)) << c.language;
  }
  profile.SetCurrentLanguage(3);
  // 9990305 splits into year 999, month 3 and day 5; the year is padded to four digits and the
  // other two to two.
  EXPECT_STREQ("05.03.0999", Game::FormatDate(9990305, out));
}

TEST_F(HubServices, FrontEndRequestWritesTheMarkerEvenWhenDropped) {
  kestrtest::TempDataFolder folder;
  menus.menus[4].stateRow = 1;
  menus.states[1] = {&plain, false};
  Game::SetCurrentMenu(MENU_MAIN_FRONT_END, false);
  EXPECT_EQ(std::vector<unsigned char>{0}, folder.read("filev9_int"));
  // Makes the front end the current menu, which is what causes the next request for it to be
  // dropped.
  stack()->DoStateChange();
  // With the first marker gone, a file found below must have been written by the second request.
  std::remove(folder.file("filev9_int").c_str());
  Game::SetCurrentMenu(MENU_MAIN_FRONT_END, false);  // already current: dropped
  EXPECT_EQ(std::vector<unsigned char>{0}, folder.read("filev9_int"));
  EXPECT_EQ(StateStack::BHV_NONE, stack()->m_nextBehaviour);
  Game::SetCurrentMenu(eMenus(5), false);
  EXPECT_TRUE(folder.read("filev9_int").size() == 1);
  stack()->CleanUp();
}

TEST_F(HubServices, LockedMenuDropsUnforcedRequests) {
  stack()->m_currentMenu = eMenus(9);
  // 0x101 has 1 in its low byte and locks the menu; 0x100, used further down, has 0 there and does
  // not, although the whole value is not zero.
  menus.menus[9].lock = 0x101;  // the low byte counts
  Game::SetCurrentMenu(eMenus(10), false);
  EXPECT_EQ(MENU_NONE, stack()->m_targetMenu);
  Game::SetCurrentMenu(eMenus(10), true);
  EXPECT_EQ(10, stack()->m_targetMenu);
  menus.menus[9].lock = 0x100;
  // Clears the target left by the forced request, so that the 11 below comes from the unforced
  // one.
  stack()->m_targetMenu = MENU_NONE;
  Game::SetCurrentMenu(eMenus(11), false);
  EXPECT_EQ(11, stack()->m_targetMenu);
}

TEST_F(HubServices, CloseMenuToTheReturnMenuAssertsOnAReplaceState) {
  kestrhost::LogCapture log;
  // The false flag is what makes this a replacing state. Closing to MENU_NONE from it logs an
  // assertion, but the close is still queued.
  menus.states[1] = {&plain, false};
  menus.menus[7].stateRow = 1;
  stack()->m_currentMenu = eMenus(7);
  Game::CloseMenu(MENU_NONE);
  EXPECT_TRUE(log.contains("ASSERT", "CloseMenu"));
  EXPECT_EQ(StateStack::BHV_CLOSE_TO, stack()->m_nextBehaviour);
  log.clear();
  // With the flag set, neither naming the current menu nor passing MENU_NONE logs an assertion.
  menus.states[1].second = true;
  Game::CloseMenu(eMenus(7));
  Game::CloseMenu(MENU_NONE);
  EXPECT_FALSE(log.contains("ASSERT", ""));
}

TEST_F(HubServices, MenuKindsOrientationAndInput) {
  // Gameplay covers menus 24 to 32 with both ends included; the camera can be changed in three of
  // those. The loop runs past both ends to catch a range that is off by one.
  for (int menu = 0; menu <= 40; ++menu) {
    stack()->m_currentMenu = eMenus(menu);
    EXPECT_EQ(menu >= 24 && menu <= 32, Game::isGameplay()) << menu;
    EXPECT_EQ(menu == 28 || menu == 31 || menu == 32, Game::canChangeCamera()) << menu;
  }
  // Pairs of input and expected result. Values without a mapping of their own, such as 5 and -1,
  // give 0.
  int ortho[][2] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 1}, {5, 0}, {-1, 0}};
  for (auto& o : ortho) EXPECT_EQ(o[1], Game::FromUIOrientToOrthoOrient(eInterfaceOrient(o[0])));
  // The driver receives the converted orientation, while the hub keeps the 4 as it came.
  game->OnOrientationChange(eInterfaceOrient(4));
  EXPECT_EQ(strova::video::EOO_90, video->getOrientation());
  EXPECT_EQ(4, game->m_interfaceOrient);

  game->m_orientationLocked = true;
  EXPECT_TRUE(game->OrientationLocked());
  // The lock flag is still set here; device type 7 overrides it.
  DeviceConfig::s_DeviceType = 7;
  EXPECT_FALSE(game->OrientationLocked());

  EXPECT_EQ(-1, game->GetCurrentSingleUserAction(GAMEPAD_ACTION_HELD));
  // Bits 31, 30 and 2 go down together. The action comes back as a bit number: 30 wins over 2, and
  // bit 31 is not reported. With nothing held the answer is -1.
  game->GamePadEvt(true, static_cast<int>(0x80000000u | 0x40000000u | 0x4u), 0);
  game->ProcessGamePads();
  EXPECT_EQ(30, game->GetCurrentSingleUserAction(GAMEPAD_ACTION_HELD));
  // Letting go of bit 30 uncovers bit 2, which was held all along, and reports 30 as released.
  game->GamePadEvt(false, 0x40000000, 0);
  game->ProcessGamePads();
  EXPECT_EQ(2, game->GetCurrentSingleUserAction(GAMEPAD_ACTION_HELD));
  EXPECT_EQ(30, game->GetCurrentSingleUserAction(GAMEPAD_ACTION_RELEASED));

  game->OnAcceleration(1, 2, 3);
  EXPECT_EQ(2.0f, Game::GetAccelerometer()->m_y);
  Singleton<Accelerometer>::ManageInstance(true);
}

TEST_F(HubServices, RaceTypeStringsAndCarDetail) {
  // The hub's own string manager, no pack loaded yet.
  EXPECT_STREQ("!!NOT LOADED!!", Game::GetRaceTypeString(0));
  {
    kestrtest::TempDataFolder folder;
    kestrtest::writeStringPackSamples(folder.path());
    // The packs open through the hub's file system, in its working directory.
    strova::io::IFileSystem* files = GetGameDevice()->getFileSystem();
    // The working directory belongs to the hub's file system and not to this block, so it is kept
    // to be put back.
    const std::string before = files->getWorkingDirectory();
    ASSERT_TRUE(files->changeWorkingDirectoryTo(folder.path().c_str()));
    const int loaded = StringManager::s_pStringManagerInstance->InitStrings(1);
    // Goes back before the result is asserted, because a failing ASSERT leaves the test at once
    // and would skip this step.
    files->changeWorkingDirectoryTo(before.c_str());
    ASSERT_EQ(loaded, 0);
    EXPECT_STREQ("", Game::GetRaceTypeString(10));
    EXPECT_STREQ("", Game::GetRaceTypeString(-1));
    // Race type n reads string 4 + n, so type 9 reads string 13. Types 10 and -1 lie outside the
    // range and give empty text.
    EXPECT_EQ(kestrtest::sampleString(1, 6, 4 + 9), Game::GetRaceTypeString(9));
    EXPECT_EQ(kestrtest::sampleString(1, 6, 4), Game::GetRaceTypeString(0));
  }
  StringManager::DestroyStringManager();
  EXPECT_STREQ("", Game::GetRaceTypeString(9)) << "no string manager";
  StringManager::CreateStringManager();

  DeviceConfig::s_MenuCarLOD = 3;
  DeviceConfig::s_GameplayCarLOD = 2;
  EXPECT_TRUE(Game::UseHiResCarMeshType(false));
  // From here a race state is current, and the answer depends on both that state and the argument.
  // Passing true follows the gameplay level, 2 or 3, while false gives false even though both
  // levels end at 3.
  menus.states[4] = {&race, false};
  menus.menus[24].stateRow = 4;
  Game::SetCurrentMenu(MENU_FIRST_RACE, true);
  stack()->DoStateChange();
  EXPECT_FALSE(Game::UseHiResCarMeshType(true));
  DeviceConfig::s_GameplayCarLOD = 3;
  EXPECT_TRUE(Game::UseHiResCarMeshType(true));
  EXPECT_FALSE(Game::UseHiResCarMeshType(false));
}

TEST_F(HubServices, AutoStartKeepsAtMost15CharactersOfTheRoomName) {
  menus.states[1] = {&plain, false};
  menus.menus[7].stateRow = 1;
  menus.menus[8].stateRow = 1;
  Game::SetCurrentMenu(eMenus(7), true);
  stack()->DoStateChange();
  journal.take();
  // The name has 21 characters, of which the first 15 are kept. The first argument, 1 or 0,
  // becomes the host flag.
  autoStartGame(1, "a-very-long-room-name");
  EXPECT_STREQ("a-very-long-roo", AppStatics::m_autoStartRoomName);
  EXPECT_TRUE(AppStatics::m_autoStartGame);
  EXPECT_TRUE(AppStatics::m_autoStartGameIsHost);
  EXPECT_FALSE(AppStatics::m_autoStartGameStarted);
  EXPECT_FALSE(AppStatics::m_autoStartLeftRace) << "no race to leave";
  EXPECT_EQ(StateStack::BHV_CLOSE_TO, stack()->m_nextBehaviour);
  EXPECT_EQ(8, stack()->m_targetMenu);
  // A shorter name must fully replace the longer one, with no tail of the old text behind it.
  autoStartGame(0, "room");
  EXPECT_STREQ("room", AppStatics::m_autoStartRoomName);
  EXPECT_FALSE(AppStatics::m_autoStartGameIsHost);
}

TEST_F(HubServices, ResourceFileListsChangeIntoTheFolderAndBack) {
  kestrtest::TempDataFolder folder;
  ASSERT_EQ(0, kestrtest::runCommand("mkdir -p '" + folder.path() + "packs'"));
  strova::io::IFileSystem* files = GetGameDevice()->getFileSystem();
  // A null folder lists from the current working directory. This test writes no .track file, so
  // the twelve names do not depend on files it made.
  auto tracks = Game::GetResourceFileList(nullptr, const_cast<char*>(".track"));
  ASSERT_EQ(12u, tracks.size());
  EXPECT_EQ("Track/Alps/Alps.track", tracks.front());
  EXPECT_EQ("Track/Tokyo/Tokyo.track", tracks.back());
  EXPECT_EQ(folder.path(), files->getWorkingDirectory());
  auto traffic = Game::GetResourceFileList("packs", const_cast<char*>(".traffic"));
  ASSERT_EQ(9u, traffic.size());
  EXPECT_EQ("TrafficCar/Van/van.traffic", traffic.back());
  EXPECT_EQ(folder.path(), files->getWorkingDirectory()) << "back in the data folder";
  EXPECT_TRUE(Game::GetResourceFileList(nullptr, const_cast<char*>(".bin")).empty());
  // Starting in a subfolder makes the two outcomes differ: after a failed change the directory
  // stays packs/, whereas a reset would show the data folder.
  ASSERT_TRUE(files->changeWorkingDirectoryTo((folder.path() + "packs/").c_str()));
  EXPECT_TRUE(Game::GetResourceFileList("missing", const_cast<char*>(".track")).empty());
  EXPECT_EQ(folder.path() + "packs/", files->getWorkingDirectory()) << "a failed change is not changed back";
  Game::FileSystemResetWorkingDirectory();
  EXPECT_EQ(folder.path(), files->getWorkingDirectory());
}

TEST_F(HubServices, LoadSceneMakesMenuScenesButNotTrackScenes) {
  menus.menus[24].scene = "TRACK_SCENE";
  menus.menus[4].scene = "garage.bdae";
  stack()->m_currentMenu = MENU_MAIN_FRONT_END;
  EXPECT_TRUE(game->LoadScene());
  EXPECT_NE(nullptr, Game::GetScene());
  // Drops the entries of the first load, so the comparison below sees just what the change to the
  // track scene did.
  journal.take();
  stack()->m_currentMenu = MENU_FIRST_RACE;
  ASSERT_NE(sceneManager(), nullptr);
  // A leftover entry makes the emptying visible; a list that was already empty would prove
  // nothing.
  sceneManager()->CameraList.push_back(strova::scene::SUnsortedNodeEntry());
  EXPECT_FALSE(game->LoadScene());
  EXPECT_EQ(nullptr, Game::GetScene());
  EXPECT_EQ((std::vector<std::string>{"DeleteScene(garage.bdae)", "removeUnused"}), journal.take());
  EXPECT_TRUE(sceneManager()->CameraList.empty()) << "the render lists are emptied for the next scene";
  // The scene is already gone, so freeing again must do no work and leave no entry.
  game->FreeScene();
  EXPECT_TRUE(journal.take().empty());
}
