/*
 * Checks how the state stack moves between recording states: replacing, pushing, closing to a
 * menu, clearing, and resetting in place. A request for another state waits until DoStateChange,
 * called directly or at the start of a Frame, while a menu of the current state becomes current at
 * once and resets that state during its next update. The order of the journal's lines, the depth
 * and the current menu together show which path was taken.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HubDoubles.h"
#include "platform/state/GS_Init.h"

using namespace kestrtest;
using Lines = std::vector<std::string>;

namespace {

// Menus 4 and 5 share Main, which gives the tests a change without a state change; menus 7, 24 and
// 40 each lead to a different state. Pages are left out unless a test sets a page row.
class StateStackTest : public HubFixture {
 protected:
  StateStackTest()
      : plain(journal, "Plain"), main(journal, "Main"), race(journal, "Race"), popup(journal, "Popup"),
        garage(journal, "Garage"), options(journal, "Options") {}
  void SetUp() override {
    HubFixture::SetUp();
    menus.states[1] = {&plain, false};
    menus.states[2] = {&init, false};
    menus.states[3] = {&main, false};
    menus.states[4] = {&race, false};
    // The true makes this state an overlay: requesting its menu pushes it above the running state,
    // where the states marked false replace what is there.
    menus.states[6] = {&popup, true};
    menus.menus[1].stateRow = 2;
    menus.menus[4].stateRow = 3;
    menus.menus[5].stateRow = 3;
    menus.menus[7].stateRow = 1;
    menus.menus[24].stateRow = 4;
    menus.menus[25].stateRow = 4;
    menus.menus[40].stateRow = 6;
  }
  // Brings the stack to menu 4 with Main on top and forgets the journal.
  void StartInMain() {
    Game::SetCurrentMenu(MENU_MAIN_FRONT_END, true);
    stack()->DoStateChange();
    journal.take();
  }
  GS_Init init;
  RecordingState plain, main, race, popup;
  RecordingPage garage, options;
};

}  // namespace

TEST_F(StateStackTest, InitStateHandsOverToTheFrontEndAtTheStartOfTheNextFrame) {
  Game::SetCurrentMenu(MENU_INIT, false);
  EXPECT_EQ(nullptr, stack()->StateCurrent());  // deferred
  EXPECT_EQ(MENU_NONE, stack()->m_currentMenu);
  for (int frame = 1; frame <= 4; ++frame) {
    // The first of these frames applies the request for the init menu before updating, so init
    // gets all four updates of 40 ms.
    Frame(40);
    EXPECT_EQ(&init, stack()->StateCurrent()) << frame;
  }
  // The fourth update (elapsed 120 ms before it) made the request; it is not applied yet.
  EXPECT_EQ(MENU_INIT, stack()->m_currentMenu);
  EXPECT_EQ(StateStack::BHV_REPLACE, stack()->m_nextBehaviour);
  journal.take();
  Frame(40);
  EXPECT_EQ(&main, stack()->StateCurrent());
  EXPECT_EQ(MENU_MAIN_FRONT_END, stack()->m_currentMenu);
  Lines lines = journal.take();
  // The comparison of the first four lines below would run past the end of a shorter journal.
  ASSERT_GE(lines.size(), 6u);
  // Applied before the update, which then runs in the new state (its first: 1 ms).
  EXPECT_EQ((Lines{"Loading.Start(0)", "Loading.DisplayFrame", "Main.Create", "Main.OnMenuReset(0)"}),
            Lines(lines.begin(), lines.begin() + 4));
  auto update = std::find(lines.begin(), lines.end(), "Main.Update(40)");
  EXPECT_NE(lines.end(), update);
  // The loading screen is already closed when the new state gets its first update.
  EXPECT_LT(std::find(lines.begin(), lines.end(), "Loading.Stop"), update);
}

TEST_F(StateStackTest, ChangeRequestedDuringAFrameAppliesBeforeTheNextUpdate) {
  StartInMain();
  Frame(16);
  Game::SetCurrentMenu(eMenus(7), false);  // from Main's own frame
  EXPECT_EQ(&main, stack()->StateCurrent());
  journal.take();
  Frame(16);
  Lines lines = journal.take();
  auto position = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
  EXPECT_LT(position("Main.Destroy(1)"), position("Plain.Create"));
  EXPECT_LT(position("Plain.Create"), position("Plain.Update(1)"));
  // A line that is not found gets the position lines.size(), so equality means Main had no update
  // in this frame.
  EXPECT_EQ(static_cast<long>(lines.size()), position("Main.Update(16)"));  // Main no longer updates
  EXPECT_EQ(1u, stack()->GetDepth());
}

TEST_F(StateStackTest, OnlyTheLaterOfTwoRequestsIsApplied) {
  StartInMain();
  Game::SetCurrentMenu(eMenus(7), false);
  // Both menus belong to states other than Main, so they compete for the single pending change;
  // the second overwrites the first, whose state is never created.
  Game::SetCurrentMenu(MENU_FIRST_RACE, false);
  stack()->DoStateChange();
  EXPECT_EQ(&race, stack()->StateCurrent());
  EXPECT_EQ(MENU_FIRST_RACE, stack()->m_currentMenu);
  EXPECT_FALSE(journal.has("Plain.Create"));
}

TEST_F(StateStackTest, AnotherMenuOfTheCurrentStateResetsItInPlace) {
  // Different pages for the two menus make the reset visible: one page has to close and the other
  // start.
  menus.menus[4].pageRow = 10;
  menus.menus[5].pageRow = 11;
  menus.pages[10] = &garage;
  menus.pages[11] = &options;
  StartInMain();
  Game::SetCurrentMenu(eMenus(5), false);
  EXPECT_EQ(5, stack()->m_currentMenu);  // switched at once
  EXPECT_EQ(StateStack::BHV_NONE, stack()->m_nextBehaviour);
  EXPECT_TRUE(journal.take().empty());
  Frame(16);
  Lines lines = journal.take();
  // The reset happens inside the update, after the state's own Update has run with the frame's
  // time, and the old page closes before the Flash is exchanged and the new page starts.
  EXPECT_EQ((Lines{"Main.Update(16)", "Main.OnMenuReset(0)", "Garage.Close", "SWFUnLoad(0)", "SWFLoad",
                   "SWFManageFlashState(0,0)", "Options.Init"}),
            Lines(lines.begin(), lines.begin() + 7));
  EXPECT_EQ(1u, stack()->GetDepth());
  for (const std::string& l : lines) {
    EXPECT_EQ(std::string::npos, l.find("Destroy")) << l;
    EXPECT_EQ(std::string::npos, l.find("Create")) << l;
  }
}

TEST_F(StateStackTest, OtherStateThenSameStateMenuInOneFrame) {
  StartInMain();
  Game::SetCurrentMenu(eMenus(7), false);
  // Main is still on top, so menu 5 counts as its own and becomes current at once. That leaves the
  // pending change to Plain untouched, and applying it sets the current menu back to 7.
  Game::SetCurrentMenu(eMenus(5), false);
  EXPECT_EQ(5, stack()->m_currentMenu);
  stack()->DoStateChange();  // the first request still applies
  EXPECT_EQ(&plain, stack()->StateCurrent());
  EXPECT_EQ(7, stack()->m_currentMenu);
}

TEST_F(StateStackTest, LoadingScreenByTargetMenu) {
  struct Case {
    int menu;
    bool previewShown;
    Lines loading;
  } cases[] = {
      {2, false, {"Loading.DisplayFrame", "Loading.Stop"}},
      {7, false, {"Loading.Start(0)", "Loading.DisplayFrame", "Loading.Stop"}},
      {26, false, {"Loading.DisplayFrame", "Loading.Stop"}},
      {34, false, {"Loading.DisplayFrame", "Loading.Stop"}},
      {35, false, {"Loading.Start(0)", "Loading.DisplayFrame", "Loading.Stop"}},
      {24, false, {"SWFUnLoad(1)", "Loading.Start(1)", "Loading.DisplayFrame"}},
      {24, true, {"Loading.DisplayFrame"}},
  };
  for (const Case& c : cases) {
    menus.menus[c.menu].stateRow = c.menu == 24 ? 4 : 1;
    StartInMain();
    game->m_trackPreviewShown = c.previewShown;
    Game::SetCurrentMenu(eMenus(c.menu), true);
    stack()->DoStateChange();
    Lines got;
    for (const std::string& l : journal.take()) {
      // Keeps the loading lines and the unload made for the race, and drops the SWFUnLoad(0) of an
      // ordinary Flash change.
      if (l.rfind("Loading.", 0) == 0 || l == "SWFUnLoad(1)") got.push_back(l);
    }
    EXPECT_EQ(c.loading, got) << "menu " << c.menu;
    // Each case calls StartInMain again, so the stack must be empty and without a current menu, or
    // the next case would start from this one's state.
    stack()->CleanUp();
    stack()->m_currentMenu = MENU_NONE;
  }
}

TEST_F(StateStackTest, PushPausesTheCoveredStateAndCloseToResumesIt) {
  StartInMain();
  Game::SetCurrentMenu(eMenus(40), false);
  stack()->DoStateChange();
  EXPECT_EQ((Lines{"Loading.Start(0)", "Main.Pause", "Popup.Create", "Popup.OnMenuReset(0)", "SWFUnLoad(0)", "SWFLoad",
                   "SWFManageFlashState(0,0)", "Loading.Stop"}),
            journal.take());
  // The push stored the menu it covered. CloseMenu with MENU_NONE relies on this to find its way
  // back.
  EXPECT_EQ(MENU_MAIN_FRONT_END, popup.m_returnMenu);
  EXPECT_EQ(2u, stack()->GetDepth());

  Game::CloseMenu(MENU_NONE);  // back to the return menu
  // True when the close resumes a state that was waiting on the stack; in the next test, where the
  // target has to be created, the result is false.
  EXPECT_TRUE(stack()->DoStateChange());
  EXPECT_EQ(&main, stack()->StateCurrent());
  EXPECT_EQ(MENU_MAIN_FRONT_END, stack()->m_currentMenu);
  Lines lines = journal.take();
  // The 0 given to Destroy keeps the scene for the state underneath, and the 1 given to
  // OnMenuReset marks a return, where a newly created state gets 0.
  EXPECT_EQ((Lines{"Loading.Start(0)", "Popup.Destroy(0)", "Main.Resume", "Main.OnMenuReset(1)"}),
            Lines(lines.begin(), lines.begin() + 4));
}

TEST_F(StateStackTest, CloseToAStateNotOnTheStackUnwindsKeepingScenes) {
  StartInMain();
  Game::SetCurrentMenu(eMenus(40), false);
  stack()->DoStateChange();
  journal.take();
  stack()->CloseToMenu(eMenus(7));
  EXPECT_FALSE(stack()->DoStateChange());
  EXPECT_EQ(&plain, stack()->StateCurrent());
  EXPECT_EQ(1u, stack()->GetDepth());
  Lines lines = journal.take();
  // Main is no target: it is popped too (scene kept), then the target is pushed afresh.
  EXPECT_EQ((Lines{"Loading.Start(0)", "Popup.Destroy(0)", "Loading.DisplayFrame", "Main.Destroy(0)", "Plain.Create"}),
            Lines(lines.begin(), lines.begin() + 5));
}

TEST_F(StateStackTest, ClearDestroysEveryStateWithItsScene) {
  StartInMain();
  Game::SetCurrentMenu(eMenus(40), false);
  stack()->DoStateChange();
  journal.take();
  // SetNextState takes only the state and the behaviour, so the target menu is set by hand before
  // it.
  stack()->m_targetMenu = eMenus(7);
  stack()->SetNextState(&plain, StateStack::BHV_CLEAR);
  stack()->DoStateChange();
  Lines lines = journal.take();
  // Unlike a close, a clear passes 1 to every Destroy, so the scenes go too, from the top of the
  // stack down. Main is destroyed without being resumed first.
  EXPECT_EQ((Lines{"Loading.Start(0)", "Popup.Destroy(1)", "Main.Destroy(1)", "Plain.Create"}),
            Lines(lines.begin(), lines.begin() + 4));
  EXPECT_EQ(1u, stack()->GetDepth());
  // Nothing is left underneath, so the new state has no menu to return to.
  EXPECT_EQ(0, plain.m_returnMenu);
}

TEST_F(StateStackTest, EmptyStackCleanUpAndDelayedActions) {
  stack()->CleanUp();
  stack()->ProcessDelayedActions();
  EXPECT_FALSE(stack()->DoStateChange());
  EXPECT_TRUE(journal.take().empty());
  StartInMain();
  stack()->PushDelayedAction(3);
  stack()->PushDelayedAction(9);
  stack()->ProcessDelayedActions();
  stack()->ProcessDelayedActions();
  // Over the two calls each action reaches the current state once, in the order pushed; none is
  // repeated.
  EXPECT_EQ((Lines{"Main.DoAction(3)", "Main.DoAction(9)"}), journal.take());
}
