// The transition camera's sounds through the game's sound manager and the audio engine's
// captured output: the camera's own world (nothing installed but the menu rows) plays row
// 626 or 627 for the listed transitions and nothing for the others.
#include <gtest/gtest.h>

#include "CameraFixture.h"
#include "game/sound/SoundTestSupport.h"
#include "menu/CameraInfo.h"

namespace {

class TransitionSoundTest : public kestrtest::SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    SetCameraMenus(&menus);
    Camera::s_pLastCamInfo = 0;
    writeSound(626, 22050);
    writeSound(627, 22050);
    sound = makeManager();
  }
  void TearDown() override {
    SetCameraMenus(nullptr);
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    Camera::s_pLastCamInfo = 0;
    SoundTest::TearDown();
  }
  // The camera moves from one menu row to another; the mix of the next frame.
  void move(int from, int to) {
    Camera::s_pLastCamInfo = from;
    menus.cameraRow = to;
    Camera camera(nullptr);
    camera.Camera_Create();
    frame();
  }
  cameratest::TestMenus menus;
  SoundManager* sound = nullptr;
};

TEST_F(TransitionSoundTest, ListedTransitionsPlayTheirSound) {
  move(2, 5);  // row 18: silent
  EXPECT_EQ(sound->IsSoundPlaying(626, -1), 0);
  EXPECT_EQ(sound->IsSoundPlaying(627, -1), 0);
  move(1, 2);  // row 16
  EXPECT_EQ(sound->IsSoundPlaying(626, -1), 1);
  EXPECT_EQ(sound->IsSoundPlaying(627, -1), 0);
  for (int i = 0; i < 200 && sound->IsSoundPlaying(626, -1); ++i) frame();
  move(3, 2);  // row 21
  EXPECT_EQ(sound->IsSoundPlaying(627, -1), 1);
  EXPECT_EQ(sound->IsSoundPlaying(626, -1), 0);
  EXPECT_GT(energy(frame()), 0.0);
}

}  // namespace
