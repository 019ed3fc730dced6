// The seams with nothing installed: each answers its neutral value and the first call to
// each neighbour is logged once, by the neighbour's name and the call; an installed
// neighbour is called and nothing is logged.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstring>

#include "kestrbase/seam/WaitingNeighbour.h"
#include "platform/hub/HubSeams.h"

namespace {

int seamLines(const kestrhost::LogCapture& capture, const char* part) {
  int n = 0;
  for (const kestrhost::LogLine& line : capture.lines())
    if (line.tag == "Seam" && line.text.find(part) != std::string::npos) ++n;
  return n;
}

class HubSeamsTest : public ::testing::Test {
 protected:
  void SetUp() override { seam::ResetAll(); }
  void TearDown() override { seam::ResetAll(); }
};

TEST_F(HubSeamsTest, EachWaitingNeighbourIsLoggedOnceByNameWithTheFirstCall) {
  kestrhost::LogCapture capture;
  for (int frame = 0; frame < 3; ++frame) {
    seam::SWF().SWFLoad();
    EXPECT_FALSE(seam::SWF().SWFUpdate(16));
    EXPECT_STREQ(seam::Scenes().CurrentSceneName(), "NO_LOADED_SCENE");
    EXPECT_EQ(seam::Movie().ResumeMovie(), nullptr);
  }
  EXPECT_EQ(seamLines(capture, ""), 3) << "three neighbours, one line each";
  EXPECT_EQ(seamLines(capture, "SWFManager is not built yet: SWFManager::SWFLoad went nowhere"), 1);
  EXPECT_EQ(seamLines(capture, "Scene is not built yet: Scene::CurrentSceneName went nowhere"), 1);
  EXPECT_EQ(seamLines(capture, "VivozuVE is not built yet: VivozuVE::ResumeMovie went nowhere"), 1);
  for (const kestrhost::LogLine& line : capture.lines()) {
    if (line.tag == "Seam") {
      EXPECT_EQ(line.prio, 5) << "a warning";  // ANDROID_LOG_WARN
    }
  }
}

TEST_F(HubSeamsTest, AnInstalledNeighbourIsCalledAndNotReported) {
  struct Loading : seam::Loading {
    int starts = 0;
    void Start(bool) override { ++starts; }
  } loading;
  seam::SetLoading(&loading);
  kestrhost::LogCapture capture;
  seam::LoadingScreen().Start(true);
  EXPECT_EQ(loading.starts, 1);
  EXPECT_EQ(seamLines(capture, ""), 0);
  // A call the installed neighbour does not answer itself still went nowhere.
  seam::LoadingScreen().Stop();
  EXPECT_EQ(seamLines(capture, "Loading::Stop went nowhere"), 1);
}

TEST_F(HubSeamsTest, TheMenuTableIsBuiltAndNeverReported) {
  kestrhost::LogCapture capture;
  seam::Menus().aMenuData(0, 0);
  seam::Menus().aMenuDataText(0, 3);
  EXPECT_EQ(seamLines(capture, ""), 0);
}

TEST_F(HubSeamsTest, ResetLetsEachNeighbourBeHeardAgain) {
  kestrhost::LogCapture capture;
  seam::LoadingScreen().DisplayFrame();
  seam::LoadingScreen().DisplayFrame();
  seam::ResetAll();
  seam::LoadingScreen().DisplayFrame();
  EXPECT_EQ(seamLines(capture, "Loading::DisplayFrame went nowhere"), 2);
}

}  // namespace
