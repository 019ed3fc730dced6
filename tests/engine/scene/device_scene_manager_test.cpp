/*
 * Creates a null-driver device, takes its scene manager and drives both by hand: the run loop
 * first, then one update per frame. A recording animator on the active camera logs the calls it
 * receives, so the test can check frame time and event delivery from the end of that log. The
 * service hooks are reset before the device is created, and the timer after it is dropped.
 */
#include <gtest/gtest.h>

#include "DeviceServiceHooks.h"
#include "IDevice.h"
#include "SEvent.h"
#include "SceneTestNodes.h"
#include "createDevice.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"

using namespace scenetest;

namespace {

TEST(DeviceSceneManager, TheNullDeviceRunsTheEnginesSceneManager) {
  strova::detail::resetDeviceServiceHooks();
  strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16,
                                                 false, false, false, nullptr);
  ASSERT_NE(device, nullptr);
  strova::scene::CSceneManager* smgr = device->getSceneManager();
  ASSERT_NE(smgr, nullptr);
  EXPECT_EQ(smgr->getVideoDriver(), device->getVideoDriver());
  EXPECT_EQ(smgr->getCursorControl(), device->getCursorControl());

  strova::scene::CCameraSceneNode* camera =
      new strova::scene::CCameraSceneNode(1, vector3df(0, 0, -10), vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  // Gives up the test's own reference; the one held through the root node keeps the camera usable
  // below.
  camera->drop();
  EXPECT_EQ(camera->getAspectRatio(), 480.0f / 320.0f);
  smgr->setActiveCamera(camera);
  RecordingAnimator* animator = new RecordingAnimator();
  animator->ReceivesEvents = true;
  animator->ConsumesEvents = true;
  camera->addAnimator(animator);
  animator->drop();

  for (int frame = 0; frame < 100; ++frame) {
    ASSERT_TRUE(device->run());
    smgr->update(16.0f, false);
  }
  EXPECT_EQ(animator->Calls.size(), 101u);  // bound, then 100 steps
  // 100 passes of 16 ms each: 100 * 16 = 1600.
  EXPECT_EQ(animator->Calls.back(), "animate 1600");

  strova::SEvent event{};
  event.Kind = strova::EEK_KEY;
  device->postEventFromUser(event, true);  // queued: delivered by the next run
  EXPECT_EQ(animator->Calls.back(), "animate 1600");
  device->run();
  // No update ran in between, so run alone carried the event to the active camera's animator.
  EXPECT_EQ(animator->Calls.back(), "event");

  device->drop();
  strova::os::Timer::reset();
}

}  // namespace
