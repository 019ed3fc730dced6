// The state's own fade through the shell: advanced by the real frame time whatever the
// slow motion, drawn after the scene and before the Flash movies, and started by the
// hub's fade request.
#include <gtest/gtest.h>

#include <string>

#include "HubDoubles.h"
#include "game/camera/CameraWorld.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"

using namespace kestrtest;
using Lines = std::vector<std::string>;

namespace {

// The Flash manager's drawing, noting how many draws the driver had seen by then.
class CountingSWF : public SWF {
 public:
  CountingSWF(Journal& j, kestrtest::CRecordingVideoDriver*& video) : SWF(j), video(video) {}
  kestrtest::CRecordingVideoDriver*& video;
  void SWFRender(bool) override { j.add("SWFRender after " + std::to_string(video->draws.size()) + " draws"); }
};

class BaseStateFadeTest : public HubFixture {
 protected:
  BaseStateFadeTest() : state(journal, "S"), page(journal, "P"), countingSwf(journal, video) {}
  void SetUp() override {
    CustomStrovaFactory::InstallSceneManagerHook();  // as at library load; other tests reset the hooks
    HubFixture::SetUp();
    FlashMovies::Install(&countingSwf);
    video->setRecordingFlags(CRecordingVideoDriver::ERF_SHELL | CRecordingVideoDriver::ERF_DRAWS_SUCCEED);
    menus.states[1] = {&state, false};
    menus.pages[11] = &page;
    menus.menus[7].stateRow = 1;
    menus.menus[7].pageRow = 11;
    Game::SetCurrentMenu(eMenus(7), true);
    stack()->DoStateChange();
    Game::s_nTrueDT = 16;
    stack()->UpdateStateStack(16);  // the first update
    journal.take();
  }
  void TearDown() override {
    Game::SetSlowMotion(1);
    HubFixture::TearDown();
  }
  RecordingState state;
  RecordingPage page;
  CountingSWF countingSwf;
};

}  // namespace

TEST_F(BaseStateFadeTest, TheFadeIsDrawnBeforeTheMoviesAndThePage) {
  ASSERT_NE(nullptr, GetCustomSceneManager());
  stack()->RenderStateStack();
  EXPECT_EQ((Lines{"SWFRender after 0 draws", "P.PostRender"}), journal.take());  // idle: nothing drawn

  state.m_fade.fade(0, 1000, 250, false);
  Game::s_nTrueDT = 500;
  stack()->UpdateStateStack(500);
  journal.take();
  stack()->RenderStateStack();
  EXPECT_EQ((Lines{"SWFRender after 1 draws", "P.PostRender"}), journal.take());
  ASSERT_EQ(1u, video->draws.size());
  EXPECT_EQ(4u, video->draws[0].vertexCount);
  // Half way to black: 255 x 500 / 1000, truncated, in black.
  EXPECT_EQ(strova::video::SColor(0, 0, 0, 127).color, GetCustomSceneManager()->m_fadeQuadVertices[0].Color.color);
}

TEST_F(BaseStateFadeTest, SlowMotionDoesNotStretchTheFade) {
  Game::SetSlowMotion(4);
  state.m_fade.fade(0, 1000, 250, false);
  // Each frame is 500 ms of real time, handed to the state slowed to 125.
  const int phases[] = {2, 3, 4, 4, 4, 0};
  for (int expected : phases) {
    Game::s_nTrueDT = 500;
    stack()->UpdateStateStack(500 / Game::GetSlowMotion());
    EXPECT_EQ(expected, state.m_fade.m_phase);
  }
}

TEST_F(BaseStateFadeTest, TheHubsFadeRequestStartsAtOnceUnlessAFadeShows) {
  Game::Fade(400, 100, false);
  EXPECT_EQ(2, state.m_fade.m_phase);
  EXPECT_EQ(400, state.m_fade.m_fadeTime);
  Game::s_nTrueDT = 200;
  stack()->UpdateStateStack(200);
  // Without continue a showing fade is left alone; with it the fade is re-timed.
  Game::Fade(900, 0, false);
  EXPECT_EQ(400, state.m_fade.m_fadeTime);
  EXPECT_EQ(200, state.m_fade.m_elapsed);
  Game::Fade(900, 0, true);
  EXPECT_EQ(900, state.m_fade.m_fadeTime);
  EXPECT_EQ(0, state.m_fade.m_elapsed);
  EXPECT_EQ(0, state.m_fade.m_delay);
}

// The scripted camera's fade request reaches the current state's own fade.
TEST_F(BaseStateFadeTest, TheCamerasFadeRequestStartsTheStatesFade) {
  CameraWorld& world = CameraWorld::Current();
  EXPECT_EQ(FadeEffect::PHASE_IDLE, world.FadeState());
  world.Fade(0, 150, 1, false);
  EXPECT_EQ(FadeEffect::PHASE_IN, world.FadeState());
  EXPECT_EQ(150, state.m_fade.m_fadeTime);
  EXPECT_EQ(1, state.m_fade.m_holdTime);
}
