// The first-person and orbiting camera animators driven by key and pointer events through
// their camera, pass by pass, against glm.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "CameraFixture.h"
#include "SEvent.h"
#include "gui/ICursorControl.h"
#include "scene/animators/CSceneNodeAnimatorCameraFPS.h"
#include "scene/animators/CSceneNodeAnimatorCameraMaya.h"

using namespace strova::scene;
using strova::core::vector3df;

namespace {

// A cursor whose relative position the test sets; re-centring moves it to the centre.
class TestCursor : public strova::gui::ICursorControl {
 public:
  void setVisible(bool) override {}
  bool isVisible() const override { return true; }
  void setPosition(const strova::core::position2d<float>& p) override { Relative = p; }
  void setPosition(float x, float y) override { Relative = strova::core::position2d<float>(x, y); }
  void setPosition(const strova::core::position2d<int>&) override {}
  void setPosition(int, int) override {}
  const strova::core::position2d<int>& getPosition() override { return Pixels; }
  strova::core::position2d<float> getRelativePosition() override { return Relative; }
  void setReferenceRect(strova::core::rect<int>*) override {}
  strova::core::position2d<float> Relative{0.5f, 0.5f};
  strova::core::position2d<int> Pixels;
};

strova::SEvent mouse(int kind, int x = 0, int y = 0) {
  strova::SEvent event = strova::SEvent();
  event.Kind = strova::EEK_MOUSE_INPUT;
  event.MouseEvent.EventType = kind;
  event.MouseEvent.X = x;
  event.MouseEvent.Y = y;
  return event;
}

strova::SEvent key(int code, bool down) {
  strova::SEvent event = strova::SEvent();
  event.Kind = strova::EEK_KEY_INPUT;
  event.KeyEvent.Key = code;
  event.KeyEvent.PressedDown = down;
  return event;
}

// The look offset of pitch and yaw in degrees: Y rotation after X rotation of (0, 0, 100).
glm::vec3 lookOffset(float pitchDegrees, float yawDegrees) {
  const glm::mat4 m = glm::rotate(glm::mat4(1), glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
                      glm::rotate(glm::mat4(1), glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
  return glm::vec3(m * glm::vec4(0, 0, 100, 0));
}

void expectNear(const vector3df& got, const glm::vec3& want, float tolerance, const std::string& what) {
  EXPECT_NEAR(got.X, want.x, tolerance) << what;
  EXPECT_NEAR(got.Y, want.y, tolerance) << what;
  EXPECT_NEAR(got.Z, want.z, tolerance) << what;
}

class CameraAnimators : public scenetest::CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    camera = makeActiveCamera(vector3df(0, 0, 0), vector3df(0, 0, 100), 1.0f, 4.0f / 3.0f, 1.0f, 1000.0f);
  }
  // One animation pass of the camera at time, then its absolute position follows.
  void pass(unsigned int time) {
    camera->onAnimate(time);
    camera->updateAbsolutePosition(false);
    camera->onRegisterSceneNode();
  }
  vector3df offset() const { return camera->getTarget() - camera->getPosition(); }
  CCameraSceneNode* camera = nullptr;
};

}  // namespace

TEST_F(CameraAnimators, FpsMouseLookWithoutACursorControl) {
  CSceneNodeAnimatorCameraFPS* fps = new CSceneNodeAnimatorCameraFPS(nullptr, 100, 500, 0, nullptr, 0, false);
  camera->addAnimator(fps);
  fps->drop();
  EXPECT_TRUE(fps->isEventReceiverEnabled());
  EXPECT_EQ(fps->getType(), ESNAT_CAMERA_FPS);
  // Before any pointer move the cursor counts as (0, 0): yaw +50, pitch -50 a pass.
  pass(0);
  expectNear(offset(), lookOffset(-50, 50), 1e-3f, "first pass");
  // At (0.6, 0.5) (pixel 384 of 640) the yaw drops by 10 a pass.
  EXPECT_TRUE(camera->onEvent(mouse(strova::EMIK_MOVED, 384, 240)));
  pass(16);
  expectNear(offset(), lookOffset(-50, 40), 1e-3f, "second pass");
  pass(32);
  expectNear(offset(), lookOffset(-50, 30), 1e-3f, "third pass");
  EXPECT_TRUE(camera->onEvent(mouse(strova::EMIK_MOVED, 320, 240)));
  pass(48);
  expectNear(offset(), lookOffset(-50, 30), 1e-3f, "centred");
  EXPECT_FALSE(camera->onEvent(mouse(strova::EMIK_PRIMARY_PRESSED)));
}

TEST_F(CameraAnimators, FpsPitchClampBands) {
  // Looking level, a cursor row moves the pitch by rotate speed x (cursor Y - 0.5).
  struct SCase {
    int pixelY;
    float pitch;
  };
  for (const SCase& c : {SCase{720, 88}, SCase{1200, 272}, SCase{1680, 300}, SCase{360, 25}}) {
    camera->setPosition(vector3df(0, 0, 0));
    camera->setTarget(vector3df(0, 0, 100));
    camera->updateAbsolutePosition(false);
    CSceneNodeAnimatorCameraFPS fps(nullptr, 100, 500, 0, nullptr, 0, false);
    fps.onEvent(mouse(strova::EMIK_MOVED, 320, c.pixelY));
    fps.animateNode(camera, 0);
    expectNear(offset(), lookOffset(c.pitch, 0), 2e-3f, "pixel row " + std::to_string(c.pixelY));
  }
}

TEST_F(CameraAnimators, FpsKeysMoveStrafeAndJump) {
  TestCursor* cursor = new TestCursor();
  const strova::SKeyMap map[] = {{strova::EFCA_MOVE_FORWARD, 87}, {5, 88},  {-1, 89},
                                 {strova::EFCA_STRAFE_POSITIVE, 68}, {strova::EFCA_MOVE_BACKWARD, 87},
                                 {strova::EFCA_JUMP, 32}};
  CSceneNodeAnimatorCameraFPS* fps = new CSceneNodeAnimatorCameraFPS(cursor, 100, 500, 0.25f, map, 6, false);
  cursor->drop();
  camera->addAnimator(fps);
  fps->drop();
  pass(1000);  // records the cursor, no time passes
  EXPECT_EQ(camera->getPosition(), vector3df(0, 0, 0));
  EXPECT_FALSE(camera->onEvent(key(88, true)));  // action 5 was dropped
  EXPECT_FALSE(camera->onEvent(key(38, true)));  // the default keys are replaced
  EXPECT_TRUE(camera->onEvent(key(87, true)));   // forward; the backward entry never matches
  pass(1100);
  expectNear(camera->getPosition(), glm::vec3(0, 0, 50), 1e-4f, "forward 100 ms at 0.5 a ms");
  camera->onEvent(key(87, false));
  camera->onEvent(key(68, true));
  pass(1140);
  // Strafe = up x look: (0, 1, 0) x (0, 0, 100) points along +X.
  expectNear(camera->getPosition(), glm::vec3(20, 0, 50), 1e-4f, "strafe");
  camera->onEvent(key(68, false));
  camera->onEvent(key(32, true));
  pass(1180);
  expectNear(camera->getPosition(), glm::vec3(20, 10, 50), 1e-4f, "jump");
  camera->onEvent(key(32, false));
  expectNear(offset(), glm::vec3(0, 0, 100), 1e-3f, "the cursor stayed centred");
  // The speed setter stores units per millisecond.
  fps->setMoveSpeed(500);
  EXPECT_EQ(fps->getMoveSpeed(), 500.0f);
  camera->onEvent(key(87, true));
  pass(1181);
  expectNear(camera->getPosition(), glm::vec3(20, 10, 550), 1e-2f, "500 a millisecond");
  camera->onEvent(key(87, false));
  // A clone has the construction bindings and the current speeds.
  ISceneNodeAnimator* clone = fps->createClone();
  CSceneNodeAnimatorCameraFPS* typed = static_cast<CSceneNodeAnimatorCameraFPS*>(clone);
  EXPECT_FLOAT_EQ(typed->getMoveSpeed(), 500.0f);
  EXPECT_TRUE(typed->onEvent(key(87, true)));
  EXPECT_FALSE(typed->onEvent(key(38, true)));
  clone->drop();
}

TEST_F(CameraAnimators, FpsWithoutVerticalMovementStaysLevel) {
  TestCursor* cursor = new TestCursor();
  CSceneNodeAnimatorCameraFPS* fps = new CSceneNodeAnimatorCameraFPS(cursor, 100, 1000, 0, nullptr, 0, true);
  cursor->drop();
  camera->setTarget(vector3df(30, -100, 40));  // steeply down
  camera->addAnimator(fps);
  fps->drop();
  pass(0);
  camera->onEvent(key(38, true));
  pass(10);
  EXPECT_EQ(camera->getPosition().Y, 0.0f);
  expectNear(camera->getPosition(), glm::vec3(6, 0, 8), 1e-4f, "level, 10 units");
  fps->setVerticalMovement(true);
  pass(20);
  EXPECT_LT(camera->getPosition().Y, -5.0f);
  // Only cameras are animated.
  scenetest::TestNode plain;
  fps->animateNode(&plain, 30);
  EXPECT_EQ(plain.getPosition(), vector3df(0, 0, 0));
}

TEST_F(CameraAnimators, MayaOrbitsZoomsAndPansAgainstGlm) {
  TestCursor* cursor = new TestCursor();
  CSceneNodeAnimatorCameraMaya* maya = new CSceneNodeAnimatorCameraMaya(cursor, -100, 200, 10);
  camera->addAnimator(maya);
  maya->drop();
  camera->setTarget(vector3df(1, 2, 3));
  pass(0);
  // At rest: zoom 70 along +X from the target, up (0, 1, 0) turned by 180 degrees in X-Z.
  expectNear(camera->getPosition(), glm::vec3(71, 2, 3), 1e-4f, "rest");
  expectNear(camera->getUpVector(), glm::vec3(0, 1, 0), 1e-6f, "rest up");

  // Rotate: primary drag by 0.1 across and 0.05 down at rotate speed -100.
  EXPECT_TRUE(camera->onEvent(mouse(strova::EMIK_PRIMARY_PRESSED)));
  EXPECT_TRUE(maya->isMouseKeyDown(0));
  pass(16);
  cursor->Relative = strova::core::position2d<float>(0.6f, 0.55f);
  EXPECT_TRUE(camera->onEvent(mouse(strova::EMIK_MOVED)));
  pass(32);
  const float rx = (0.5f - 0.6f) * -100.0f, ry = (0.5f - 0.55f) * -100.0f;
  auto orbit = [](float zoom, float rotX, float rotY) {
    glm::vec4 d(zoom, 0, 0, 0);
    d = glm::rotate(glm::mat4(1), glm::radians(rotY), glm::vec3(0, 0, 1)) * d;   // X-Y plane
    d = glm::rotate(glm::mat4(1), glm::radians(-rotX), glm::vec3(0, 1, 0)) * d;  // X-Z plane
    return glm::vec3(d);
  };
  expectNear(camera->getPosition(), glm::vec3(1, 2, 3) + orbit(70, rx, ry), 1e-3f, "rotating");
  // (0, 1, 0) turned by -ry in X-Y, then by rx + 180 in X-Z.
  const glm::vec3 up = glm::vec3(glm::rotate(glm::mat4(1), glm::radians(-(rx + 180)), glm::vec3(0, 1, 0)) *
                 glm::rotate(glm::mat4(1), glm::radians(-ry), glm::vec3(0, 0, 1)) * glm::vec4(0, 1, 0, 0));
  expectNear(camera->getUpVector(), up, 1e-5f, "rotating up");
  camera->onEvent(mouse(strova::EMIK_PRIMARY_RELEASED));
  pass(48);
  expectNear(camera->getPosition(), glm::vec3(1, 2, 3) + orbit(70, rx, ry), 1e-3f, "committed");

  // Zoom with primary and secondary: a drag to -5 shows 0.1, release keeps 70.
  camera->onEvent(mouse(strova::EMIK_PRIMARY_PRESSED));
  camera->onEvent(mouse(strova::EMIK_SECONDARY_PRESSED));
  pass(64);
  cursor->Relative = strova::core::position2d<float>(0.975f, 0.55f);  // 70 + (0.6 - 0.975) x 200 = -5
  camera->onEvent(mouse(strova::EMIK_MOVED));
  pass(80);
  EXPECT_NEAR((camera->getPosition() - vector3df(1, 2, 3)).getLength(), 0.1f, 1e-4f);
  camera->onEvent(mouse(strova::EMIK_SECONDARY_RELEASED));
  camera->onEvent(mouse(strova::EMIK_PRIMARY_RELEASED));
  pass(96);
  EXPECT_NEAR((camera->getPosition() - vector3df(1, 2, 3)).getLength(), 70.0f, 1e-3f);
  expectNear(camera->getTarget(), glm::vec3(1, 2, 3), 1e-6f, "no pan while zooming");
  // Tertiary alone zooms too, to 0.05 (stored as it is).
  camera->onEvent(mouse(strova::EMIK_TERTIARY_PRESSED));
  pass(112);
  cursor->Relative = strova::core::position2d<float>(0.975f + 69.95f / 200.0f, 0.55f);
  camera->onEvent(mouse(strova::EMIK_MOVED));
  camera->onEvent(mouse(strova::EMIK_TERTIARY_RELEASED));
  pass(128);
  EXPECT_NEAR((camera->getPosition() - vector3df(1, 2, 3)).getLength(), 0.05f, 1e-3f);

  EXPECT_FALSE(camera->onEvent(mouse(strova::EMIK_WHEEL)));
  EXPECT_FALSE(camera->onEvent(key(38, true)));
  ISceneNodeAnimator* clone = maya->createClone();
  EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(clone)->getRotateSpeed(), -100.0f);
  clone->drop();
  cursor->drop();
}

TEST_F(CameraAnimators, MayaPansAlongTheScreenAxes) {
  TestCursor* cursor = new TestCursor();
  CSceneNodeAnimatorCameraMaya* maya = new CSceneNodeAnimatorCameraMaya(cursor, -100, 200, 10);
  cursor->drop();
  camera->addAnimator(maya);
  maya->drop();
  camera->setTarget(vector3df(0, 0, 0));
  pass(0);
  pass(1);  // the stored position is now (70, 0, 0), looking at the origin
  camera->onEvent(mouse(strova::EMIK_SECONDARY_PRESSED));
  pass(16);
  cursor->Relative = strova::core::position2d<float>(0.4f, 0.5f);
  camera->onEvent(mouse(strova::EMIK_MOVED));
  pass(32);
  // Axis X = up x (P - T) = (0, 1, 0) x (70, 0, 0) = (0, 0, -1); dx = 0.1, speed 10.
  expectNear(camera->getTarget(), glm::vec3(0, 0, -1), 1e-4f, "panning");
  camera->onEvent(mouse(strova::EMIK_SECONDARY_RELEASED));
  pass(48);
  expectNear(camera->getTarget(), glm::vec3(0, 0, -1), 1e-4f, "committed");
  expectNear(camera->getPosition(), glm::vec3(70, 0, -1), 1e-3f, "moved with the target");
}
