// The sample garage's camera clips through the scene's own animator: each clip carries
// "camera02_node" linearly from its start pose to its end pose and stops at its end, and
// "Camera02_UpNode" stays 1000 above the camera, so the menus' camera keeps upright.
#include <gtest/gtest.h>

#include <string>

#include "game/render/CustomAnimator.h"
#include "game/scene/MenuScene.h"
#include "game/scene/SceneHelper.h"
#include "game/scene/TrackSceneFixture.h"
#include "scene/ISceneNode.h"
#include "support/game/TrackSamples.h"

using strova::core::vector3df;

namespace {

class GarageCameraTest : public tracktest::TrackSceneTest {
 protected:
  void animate(unsigned dt) {
    time += dt;
    root()->onAnimate(time);
    root()->updateAbsolutePosition(true);
  }
  unsigned time = 0;
};

vector3df Mix(const float* a, const float* b, float f) {
  return vector3df(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f, a[2] + (b[2] - a[2]) * f);
}

}  // namespace

TEST_F(GarageCameraTest, EachCameraClipCarriesTheCameraFromItsStartPoseToItsEndPose) {
  folder.write("Garage.bdae", kestrtest::garageSceneBytes());
  MenuScene garage("Garage.bdae");
  ASSERT_NE(garage.m_sceneNode, nullptr);
  ASSERT_NE(garage.m_animator, nullptr) << "the garage file has its clips";
  strova::scene::ISceneNode* camera = SceneHelper::FindNodeByName(root(), "camera02_node");
  strova::scene::ISceneNode* up = SceneHelper::FindNodeByName(root(), "Camera02_UpNode");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(up, nullptr) << "the up node is kept apart from the baked scenery";
  EXPECT_FALSE(garage.m_animator->setAnimation("camera02_idle05", false, false)) << "not in the sample";
  for (const kestrtest::SGarageCameraClip& clip : kestrtest::GarageCameraClips()) {
    SCOPED_TRACE(clip.Name);
    ASSERT_TRUE(garage.m_animator->setAnimation(clip.Name, false, false));
    animate(0);
    for (int step = 0; step <= 4; ++step) {
      if (step > 0) animate(250);
      const vector3df expected = Mix(clip.From, clip.To, step / 4.0f);
      EXPECT_LT(camera->getAbsolutePosition().getDistanceFrom(expected), 0.05f) << "at " << 250 * step << " ms";
      EXPECT_LT((up->getAbsolutePosition() - camera->getAbsolutePosition()).getDistanceFrom(vector3df(0, 1000, 0)), 0.05f);
    }
    EXPECT_TRUE(garage.m_animator->isAnimEnded());
    animate(500);
    EXPECT_LT(camera->getAbsolutePosition().getDistanceFrom(Mix(clip.From, clip.To, 1)), 0.05f) << "held at the end";
  }
}
