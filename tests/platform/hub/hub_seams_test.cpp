// The seams with nothing installed: each answers its neutral value and the first call to
// each neighbour is logged once, by the neighbour's name and the call; an installed
// neighbour is called and nothing is logged.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstring>

#include "kestrbase/seam/WaitingNeighbour.h"
#include "platform/hub/HubSeams.h"

namespace {

// Counts the captured lines that carry the "Seam" tag and contain part, so logging from elsewhere
// doesn't disturb the totals.
int seamLines(const kestrhost::LogCapture& capture, const char* part) {
  int n = 0;
  for (const kestrhost::LogLine& line : capture.lines())
    if (line.tag == "Seam" && line.text.find(part) != std::string::npos) ++n;
  return n;
}

class HubSeamsTest : public ::testing::Test {
 protected:
  // Which neighbours were already reported is kept outside the fixture. Resetting before each test
  // makes its first call count as a first call, and resetting after it leaves nothing behind for
  // other tests.
  void SetUp() override { seam::ResetAll(); }
  void TearDown() override { seam::ResetAll(); }
};

TEST_F(HubSeamsTest, EachWaitingNeighbourIsLoggedOnceByNameWithTheFirstCall) {
  kestrhost::LogCapture capture;
  // Three frames make six calls, but a neighbour is reported on its first call only, so two lines
  // are expected.
  for (int frame = 0; frame < 3; ++frame) {
    seam::SceneMgr().ClearRenderList();
    seam::Networks().SendHighScore();
  }
  EXPECT_EQ(seamLines(capture, ""), 2) << "two neighbours, one line each";
  EXPECT_EQ(seamLines(capture, "SceneManager is not built yet: SceneManager::ClearRenderList went nowhere"), 1);
  EXPECT_EQ(seamLines(capture, "Network is not built yet: Network::SendHighScore went nowhere"), 1);
  for (const kestrhost::LogLine& line : capture.lines()) {
    if (line.tag == "Seam") {
      EXPECT_EQ(line.prio, 5) << "a warning";  // ANDROID_LOG_WARN
    }
  }
}

TEST_F(HubSeamsTest, AnInstalledNeighbourIsCalledAndNotReported) {
  // Overrides a single call; the others keep the base class's neutral answer and its report.
  struct Passes : seam::SceneManager {
    int asked = 0;
    bool PostEffectPassDone() override {
      ++asked;
      return true;
    }
  } manager;
  seam::SetSceneManager(&manager);
  kestrhost::LogCapture capture;
  EXPECT_TRUE(seam::SceneMgr().PostEffectPassDone());
  EXPECT_EQ(manager.asked, 1);
  // Has to be counted before ClearRenderList below, which does add a line.
  EXPECT_EQ(seamLines(capture, ""), 0);
  // A call the installed neighbour does not answer itself still went nowhere.
  seam::SceneMgr().ClearRenderList();
  EXPECT_EQ(seamLines(capture, "SceneManager::ClearRenderList went nowhere"), 1);
  // The manager is a local of this test, so the seam must let go of it before it goes out of
  // scope.
  seam::SetSceneManager(nullptr);
}

// Both calls go through the seam with no test double installed, and neither may leave a line in
// the log.
TEST_F(HubSeamsTest, TheMenuTableIsBuiltAndNeverReported) {
  kestrhost::LogCapture capture;
  seam::Menus().aMenuData(0, 0);
  seam::Menus().aMenuDataText(0, 3);
  EXPECT_EQ(seamLines(capture, ""), 0);
}

TEST_F(HubSeamsTest, TheFlashSideIsBuiltAndNeverReported) {
  kestrhost::LogCapture capture;
  EXPECT_EQ(seam::SWF().GetFxByByFlashFile(8), nullptr);
  // Both start at 1, so the zeros checked below prove that the call wrote them even though it was
  // given null pointers.
  float x = 1, y = 1;
  seam::Movie().GetTranslation(nullptr, nullptr, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  seam::LoadingScreen().Stop();
  seam::LoadingScreen().DisplayFrame();
  EXPECT_EQ(seamLines(capture, ""), 0);
  seam::HubManagers().ManageInstance(seam::HM_SWF, true);
}

TEST_F(HubSeamsTest, ThePostEffectChainIsBuiltAndNeverReported) {
  kestrhost::LogCapture capture;
  // A null effect counts as not active, and asking about it logs nothing.
  EXPECT_FALSE(seam::PostFX().IsEffectActive(nullptr));
  EXPECT_EQ(seamLines(capture, ""), 0);
}

// The second call is silent because the first was already reported; after the reset the third is
// reported again. Three calls thus give two lines: without the reset there would be one.
TEST_F(HubSeamsTest, ResetLetsEachNeighbourBeHeardAgain) {
  kestrhost::LogCapture capture;
  seam::SceneMgr().ClearRenderList();
  seam::SceneMgr().ClearRenderList();
  seam::ResetAll();
  seam::SceneMgr().ClearRenderList();
  EXPECT_EQ(seamLines(capture, "SceneManager::ClearRenderList went nowhere"), 2);
}

}  // namespace
