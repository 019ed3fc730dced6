/*
 * Runs a recording state, two recording pages and the real GS_Video and GS_Init through the hub's
 * state stack, then compares what the doubles wrote in the shared journal. The fixture's menu
 * table ties a menu number to a state row, a page row and a scene name, so a test moves by
 * requesting a menu and letting DoStateChange or the next UpdateStateStack apply it. Taking the
 * journal also empties it, so a take just before a step leaves that step's lines alone for the
 * next check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HubDoubles.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "kestrbase/file/AFile.h"
#include "platform/state/GS_Init.h"
#include "platform/state/GS_Video.h"
#include "support/ProfileFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/FileFaults.h"

using namespace kestrtest;
using Lines = std::vector<std::string>;

namespace {

// One state serves menus 4 to 7, so moving between them never replaces the state: only the page,
// the scene and the Flash can change. Menu 2 is the way to another state.
class BaseStateTest : public HubFixture {
 protected:
  BaseStateTest() : state(journal, "S"), pageA(journal, "A"), pageB(journal, "B") {}
  void SetUp() override {
    HubFixture::SetUp();
    menus.states[1] = {&state, false};
    menus.states[2] = {&video, false};
    menus.pages[10] = &pageA;
    menus.pages[11] = &pageB;
    // 4: garage scene, page A; 5: same scene and page; 6: same scene, page B;
    // 7: no scene, page B; 2: the video state.
    for (int m : {4, 5, 6, 7}) menus.menus[m].stateRow = 1;
    menus.menus[4].pageRow = 10;
    menus.menus[5].pageRow = 10;
    menus.menus[6].pageRow = 11;
    menus.menus[7].pageRow = 11;
    menus.menus[4].scene = menus.menus[5].scene = menus.menus[6].scene = "garage.bdae";
    menus.menus[2].stateRow = 2;
  }
  // Applies the request without an update, so the next UpdateStateStack is still the first one
  // after the load.
  void Enter(int menu) {
    Game::SetCurrentMenu(eMenus(menu), true);
    stack()->DoStateChange();
  }
  // Matches a whole line, arguments included, and says nothing about order or count:
  // "A.Update(16)" is not found when the page was updated with 1.
  static bool Has(const Lines& lines, const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
  RecordingState state;
  GS_Video video;
  RecordingPage pageA, pageB;
};

}  // namespace

TEST_F(BaseStateTest, CreateLoadsPageFlashAndSceneThenFirstUpdateUsesOneMillisecond) {
  ASSERT_NE(sceneManager(), nullptr);
  sceneManager()->CameraList.push_back(strova::scene::SUnsortedNodeEntry());  // left from the scene before
  Enter(4);
  Lines created = journal.take();
  EXPECT_TRUE(sceneManager()->CameraList.empty()) << "the new scene starts from empty render lists";
  // The order matters here: the old Flash goes before the new one loads, the scene and its camera
  // exist before either On3DLoad, and the page starts last, just before the loading screen closes.
  EXPECT_EQ((Lines{"Loading.Start(0)", "S.Create", "S.OnMenuReset(0)", "SWFUnLoad(0)", "SWFLoad",
                   "MenuScene(garage.bdae)", "SceneCreateCamera(garage.bdae)", "On3DLoad", "A.On3DLoad",
                   "SceneOnMenuReset(0)", "SWFManageFlashState(0,0)", "A.Init", "Loading.Stop"}),
            created);
  Game::s_nTrueDT = 500;
  stack()->UpdateStateStack(500);
  // The state itself gets the full 500 ms, but page and scene get 1, so a long frame spent loading
  // does not reach them as one big step.
  EXPECT_EQ((Lines{"S.Update(500)", "ScenePreUpdate(1)", "A.Update(1)", "SceneUpdate(1)",
                   "A.PostUpdateScene(1)", "SceneManager.update(1,0)", "Camera_Update", "SceneUpdateAudio(1)",
                   "SWFUpdate(500)"}),
            journal.take());
  stack()->UpdateStateStack(500);
  // The shortened step lasts for one update; from the second on the page gets the frame's real
  // 500.
  EXPECT_TRUE(Has(journal.take(), "A.Update(500)"));
  stack()->RenderStateStack();
  EXPECT_EQ((Lines{"SWFRender(0)", "A.PostRender"}), journal.take());
}

TEST_F(BaseStateTest, MenuChangeKeepingStateAndPageReloadsOnlyTheFlash) {
  Enter(4);
  journal.take();
  Game::SetCurrentMenu(eMenus(5), false);
  // Menu 5 belongs to the state already on top, so no state change is pending; the reset runs
  // inside the update that follows.
  stack()->DoStateChange();
  stack()->UpdateStateStack(16);
  Lines lines = journal.take();
  EXPECT_TRUE(Has(lines, "A.AllwaysReset"));
  EXPECT_TRUE(Has(lines, "SWFUnLoad(0)"));
  EXPECT_TRUE(Has(lines, "SWFLoad"));
  EXPECT_FALSE(Has(lines, "A.Close"));
  EXPECT_FALSE(Has(lines, "A.Init"));
  EXPECT_FALSE(Has(lines, "DeleteScene(garage.bdae)"));
  EXPECT_FALSE(Has(lines, "MenuScene(garage.bdae)"));
  EXPECT_TRUE(Has(lines, "SceneOnMenuReset(0)"));

  // A page that asks to be reset is closed and started again, the scene told so.
  pageA.allwaysReset = true;
  Game::SetCurrentMenu(eMenus(4), false);
  stack()->UpdateStateStack(16);
  lines = journal.take();
  // A line that is missing gets the position lines.size(). The smaller side of each comparison
  // must therefore be present, and the last check uses this to prove that A.Init was logged at
  // all.
  auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
  EXPECT_LT(at("A.Close"), at("A.On3DLoad"));
  EXPECT_LT(at("SceneOnMenuReset(1)"), at("A.Init"));
  EXPECT_LT(at("A.Init"), static_cast<long>(lines.size()));
}

// A save that met a full disk is made again at the next page change, not at a menu change
// that keeps the page.
TEST_F(BaseStateTest, APageChangeMakesAFailedSaveAgain) {
  TempDataFolder folder;
  Enter(4);
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  profiles->GetCurrentProfile()->Init(false);
  profiles->GetCurrentProfile()->m_cash = 15000;
  // Only the write call is replaced. The fault is in force for this one save, and passing null
  // afterwards brings the normal calls back, so the later retry can succeed.
  const SAFileSystemCalls fullDisk = {kestrtest::fullDiskWrite, nullptr, nullptr, nullptr};
  SetAFileSystemCalls(&fullDisk);
  profiles->SaveCurrentProfile();
  SetAFileSystemCalls(nullptr);
  ASSERT_TRUE(profiles->IsCurrentProfileUnsaved());
  Game::SetCurrentMenu(eMenus(5), false);  // the same page
  Frame(16);
  EXPECT_TRUE(profiles->IsCurrentProfileUnsaved());
  EXPECT_EQ(profileFileCash(folder.read("profile1.sav")), -1) << "nothing written yet";
  // Menu 6 keeps the state and the scene; the change of page alone triggers the retry, which
  // clears the unsaved mark and leaves the same cash in the save and its backup.
  Game::SetCurrentMenu(eMenus(6), false);  // page B
  Frame(16);
  EXPECT_FALSE(profiles->IsCurrentProfileUnsaved());
  EXPECT_EQ(profileFileCash(folder.read("profile1.sav")), 15000);
  EXPECT_EQ(profileFileCash(folder.read("profile1.bak")), 15000);
}

TEST_F(BaseStateTest, MenuWithoutSceneUnloadsItAndUpdatesItsPageEveryFrame) {
  Enter(4);
  stack()->UpdateStateStack(16);
  Game::SetCurrentMenu(eMenus(7), false);
  journal.take();
  // One update does the whole move: page A closes, the scene is deleted, page B starts and already
  // gets this frame's 20 ms.
  stack()->UpdateStateStack(20);
  Lines lines = journal.take();
  EXPECT_TRUE(Has(lines, "A.Close"));
  EXPECT_TRUE(Has(lines, "SWFRelease3DRenderTargets(1)"));
  EXPECT_TRUE(Has(lines, "DeleteScene(garage.bdae)"));
  EXPECT_TRUE(Has(lines, "removeUnused"));
  EXPECT_TRUE(Has(lines, "B.Init"));
  EXPECT_TRUE(Has(lines, "B.Update(20)"));
  EXPECT_EQ(nullptr, Game::GetScene());
  stack()->UpdateStateStack(20);
  lines = journal.take();
  EXPECT_TRUE(Has(lines, "B.Update(20)"));
  EXPECT_FALSE(Has(lines, "SceneUpdate(20)"));
}

TEST_F(BaseStateTest, HeldSceneStopsThePageOfA3DMenu) {
  Enter(4);
  // Uses up the 1 ms first update. Without it the page would log A.Update(1), and the missing
  // A.Update(16) below would prove nothing about the hold.
  stack()->UpdateStateStack(16);
  Game::GetScene()->m_paused = true;
  journal.take();
  stack()->UpdateStateStack(16);
  Lines lines = journal.take();
  EXPECT_FALSE(Has(lines, "A.Update(16)"));
  EXPECT_FALSE(Has(lines, "ScenePreUpdate(16)"));
  // Flash is still called while the scene is held, but with no time to advance.
  EXPECT_TRUE(Has(lines, "SWFUpdate(0)"));
}

TEST_F(BaseStateTest, NewSceneWhenTheSelectedTrackDiffers) {
  Enter(4);
  EXPECT_FALSE(state.Is3DNewScene());
  // The answer comes from comparing the game's selected track with the scene's current one: 3
  // against 2 asks for a new scene, 3 against 3 does not.
  game->m_selectedTrack = 3;
  BaseScene::m_currentTrack = 2;
  EXPECT_TRUE(state.Is3DNewScene());
  BaseScene::m_currentTrack = 3;
  EXPECT_FALSE(state.Is3DNewScene());
  EXPECT_TRUE(state.IsStateOfKind(const_cast<char*>("S")));
  EXPECT_STREQ("", state.GetParam());
}

TEST_F(BaseStateTest, TouchGoesToSceneFlashAndPageInThatOrder) {
  Enter(4);
  journal.take();
  // Through the hub's touch screen: the touch queue drains into the current state.
  game->AddMouseEvent(TOUCH_EVENT_PRESS, 12, 34, 9);
  game->ProcessMouseEvents();
  // The scene is told only the kind of touch, Flash and page also the position. The 9 given with
  // the event does not come through: both lines end in 0, and so they do for the move below.
  EXPECT_EQ((Lines{"SceneOnTouch(0)", "SWFTouch(0,12,34,0)", "A.Touch(0,12,34,0)"}), journal.take());
  Game::SetCurrentMenu(eMenus(7), false);
  stack()->UpdateStateStack(16);
  journal.take();
  game->AddMouseEvent(TOUCH_EVENT_MOVE, 1, 2, 9);
  game->ProcessMouseEvents();
  EXPECT_EQ((Lines{"SWFTouch(1,1,2,0)", "B.Touch(1,1,2,0)"}), journal.take());  // no scene loaded
}

TEST_F(BaseStateTest, PadActionsReachFlashOnlyAsPressAndRelease) {
  Enter(4);
  journal.take();
  for (int action : {0, 1, 2, 3}) state.StateOnGamePadAction(eGamePadActions(action), 7);
  // Action 0 reaches Flash as key down (1) and action 2 as key up (0); actions 1 and 3 go to the
  // page alone.
  EXPECT_EQ((Lines{"SWFKey(1,7)", "A.GamePad(0,7)", "A.GamePad(1,7)", "SWFKey(0,7)", "A.GamePad(2,7)", "A.GamePad(3,7)"}),
            journal.take());
  // The tab action pressed alone logs the memory statistics.
  game->GamePadEvt(true, 0x800000, 0);
  testing::internal::CaptureStdout();
  game->ProcessGamePads();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("Memory Stats"));
  // Logging does not use up the press: Flash and page still receive it.
  EXPECT_EQ((Lines{"SWFKey(1,0)", "A.GamePad(0,0)"}), journal.take());
}

TEST_F(BaseStateTest, MusicButtonsToggleTheMusicBeforeThePageSeesTheClick) {
  Enter(4);
  journal.take();
  alignas(8) static char storage[8];  // the record is opaque to the shell
  swfcore::FlashFXData* data = reinterpret_cast<swfcore::FlashFXData*>(storage);
  // Both the title and the button name must match for a toggle; the last two cases each break one
  // of them.
  struct Case {
    const char* title;
    const char* button;
    bool toggles;
  } cases[] = {{"buttonClick", "mute_btn", true}, {"buttonClick", "btn_music", true},
               {"buttonClick", "btn_back", false}, {"otherTitle", "mute_btn", false}};
  for (const Case& c : cases) {
    // The button's name does not travel with the call but through the Flash database, so it has to
    // be written before the state is told of the click.
    Game::GetFlashDB()->WriteToDB<const char*>(DB_BUTTON_CLICK, c.button);
    ASSERT_NE(SoundManager::PeekInstance(), nullptr);
    // Read anew for each case, because a toggle leaves the music in the opposite state for the
    // next one.
    bool before = SoundManager::PeekInstance()->IsMusicPlaying();
    state.StateOnSetGameData(c.title, *data);
    Lines lines = journal.take();
    EXPECT_EQ(c.toggles ? !before : before, SoundManager::PeekInstance()->IsMusicPlaying()) << c.title << " " << c.button;
    // The page's line must come last, whatever else the click put in the journal.
    EXPECT_EQ("A.SetGameData(" + std::string(c.title) + ")", lines.back());
  }
  VivozuVEEvent event = {nullptr, 3, 0, false};
  game->OnFlashEvent(event);
  EXPECT_EQ((Lines{"A.FlashEvent(3)"}), journal.take());
  // With true the end of the transition is passed to Flash and scene before the page hears of it;
  // with false only the page is told.
  state.OnCamAnimEnd(true);
  EXPECT_EQ((Lines{"SWFTransitionEnd", "SceneTransitionEnd", "A.CamAnimEnd"}), journal.take());
  state.OnCamAnimEnd(false);
  EXPECT_EQ((Lines{"A.CamAnimEnd"}), journal.take());
}

TEST_F(BaseStateTest, InitStateRequestsTheFrontEndOnceMoreThan100msHavePassed) {
  struct Case {
    // The time is tested before the current frame is added, and must be above 100. Frames of 40
    // give 0, 40, 80, 120, so the fourth update asks; 500 first gives 0, 500, so the second; 100,
    // 1, 1 gives 0, 100, 101, so the third, as exactly 100 is not enough.
    std::vector<int> frames;
    int requestOnUpdate;
  } cases[] = {{{40, 40, 40, 40, 40}, 4}, {{500, 40, 40}, 2}, {{100, 1, 1}, 3}};
  for (const Case& c : cases) {
    GS_Init init;
    init.StateCreate();
    // The state is driven by hand and never put on the stack, so the stack is set to look as it
    // does while the init menu runs with nothing pending.
    stack()->m_currentMenu = MENU_INIT;
    stack()->m_nextBehaviour = StateStack::BHV_NONE;
    int requestedAt = 0;
    for (size_t i = 0; i < c.frames.size() && !requestedAt; ++i) {
      init.StateUpdate(c.frames[i]);
      if (stack()->m_targetMenu == MENU_MAIN_FRONT_END) requestedAt = static_cast<int>(i) + 1;
    }
    EXPECT_EQ(c.requestOnUpdate, requestedAt);
    // A target left over from this case would count as a request on the next case's first update.
    stack()->m_targetMenu = MENU_NONE;
  }
  journal.take();
  GS_Init init;
  init.StateUpdate(16);
  EXPECT_TRUE(journal.take().empty());  // no page, scene, fade or Flash
}

TEST_F(BaseStateTest, VideoStateOnlyClearsTheScreen) {
  menus.menus[2].scene = "NO_LOADED_SCENE";
  Enter(2);
  Lines created = journal.take();
  EXPECT_TRUE(Has(created, "setClearColor(0)"));
  EXPECT_TRUE(Has(created, "clearBuffers(1)"));
  stack()->UpdateStateStack(16);
  stack()->RenderStateStack();
  // The exact list covers the update and the render together: the update adds nothing, and the
  // clear is repeated for the drawn frame.
  EXPECT_EQ((Lines{"setClearColor(0)", "clearBuffers(1)"}), journal.take());
  video.PlayMovie(const_cast<char*>("logo"), false);
  EXPECT_TRUE(video.m_playing);
  video.StateOnTouch(TOUCH_EVENT_PRESS, 1, 1, 0);
  // No page row was set for menu 2, so the touch ends at Flash.
  EXPECT_EQ((Lines{"SWFTouch(0,1,1,0)"}), journal.take());
  EXPECT_STREQ("GS_Video", video.GetName());
}
