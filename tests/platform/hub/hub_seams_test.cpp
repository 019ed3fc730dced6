// The seams with nothing installed: each answers its neutral value and the first call to
// each neighbour is logged once, by the neighbour's name and the call; an installed
// neighbour is called and nothing is logged.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstring>

#include "kestrbase/seam/WaitingNeighbour.h"
#include "menu/flash/T_SWFManager.h"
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
    EXPECT_STREQ(seam::Scenes().CurrentSceneName(), "NO_LOADED_SCENE");
  }
  EXPECT_EQ(seamLines(capture, ""), 1) << "one line";
  EXPECT_EQ(seamLines(capture, "Scene is not built yet: Scene::CurrentSceneName went nowhere"), 1);
  for (const kestrhost::LogLine& line : capture.lines()) {
    if (line.tag == "Seam") {
      EXPECT_EQ(line.prio, 5) << "a warning";  // ANDROID_LOG_WARN
    }
  }
}

TEST_F(HubSeamsTest, AnInstalledNeighbourIsCalledAndNotReported) {
  struct Named : seam::Scene {
    int asked = 0;
    const char* CurrentSceneName() override {
      ++asked;
      return "garage";
    }
  } scenes;
  seam::SetScenes(&scenes);
  kestrhost::LogCapture capture;
  EXPECT_STREQ(seam::Scenes().CurrentSceneName(), "garage");
  EXPECT_EQ(scenes.asked, 1);
  EXPECT_EQ(seamLines(capture, ""), 0);
  // A call the installed neighbour does not answer itself still went nowhere.
  EXPECT_EQ(seam::Scenes().CurrentTrack(), -1);
  EXPECT_EQ(seamLines(capture, "Scene::CurrentTrack went nowhere"), 1);
  seam::SetScenes(nullptr);
}

TEST_F(HubSeamsTest, ResetLetsEachNeighbourBeHeardAgain) {
  kestrhost::LogCapture capture;
  seam::Scenes().CurrentTrack();
  seam::Scenes().CurrentTrack();
  seam::ResetAll();
  seam::Scenes().CurrentTrack();
  EXPECT_EQ(seamLines(capture, "Scene::CurrentTrack went nowhere"), 2);
}

}  // namespace
