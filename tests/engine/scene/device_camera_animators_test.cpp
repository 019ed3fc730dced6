// The default camera kinds in the device run loop: key events posted to the device reach
// the first-person animator of the active camera, which moves it by the test clock.
#include <gtest/gtest.h>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "SEvent.h"
#include "createDevice.h"
#include "os/Timer.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"

TEST(DeviceCameraAnimators, AFirstPersonCameraWalksWhileItsKeyIsHeld) {
  strova::detail::resetDeviceServiceHooks();
  strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16,
                                                 false, false, false, nullptr);
  ASSERT_NE(device, nullptr);
  strova::scene::CSceneManager* smgr = device->getSceneManager();
  strova::scene::ISceneNode* camera = smgr->addSceneNode("cameraFPS");
  ASSERT_NE(camera, nullptr);
  ASSERT_EQ(static_cast<strova::scene::ISceneNode*>(smgr->getActiveCamera()), camera);

  ASSERT_TRUE(device->run());
  smgr->update(16.0f, false);  // the first pass only records the cursor
  const float startZ = camera->getPosition().Z;
  strova::SEvent down = strova::SEvent();
  down.Kind = strova::EEK_KEY_INPUT;
  down.KeyEvent.Key = 38;  // the default forward key
  down.KeyEvent.PressedDown = true;
  device->postEventFromUser(down, true);
  for (int frame = 0; frame < 10; ++frame) {
    ASSERT_TRUE(device->run());
    smgr->update(16.0f, false);
  }
  // Ten passes of 16 ms at 500 units a second along +Z, the camera's look direction.
  EXPECT_NEAR(camera->getPosition().Z - startZ, 0.5f * 160.0f, 1e-3f);
  EXPECT_NEAR(camera->getPosition().X, 0.0f, 1e-4f);
  EXPECT_NEAR(static_cast<strova::scene::ICameraSceneNode*>(camera)->getTarget().Z - camera->getPosition().Z, 100.0f,
              1e-3f);

  strova::SEvent up = down;
  up.KeyEvent.PressedDown = false;
  device->postEventFromUser(up, true);
  ASSERT_TRUE(device->run());
  smgr->update(16.0f, false);
  const float stoppedZ = camera->getPosition().Z;
  ASSERT_TRUE(device->run());
  smgr->update(16.0f, false);
  EXPECT_EQ(camera->getPosition().Z, stoppedZ);
  device->drop();
  strova::os::Timer::reset();
}
