// The game's scene manager over a recording null driver, with an active camera and the
// glm projections of its two slices.
#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/scene/SceneTestNodes.h"
#include "game/render/CustomSceneManager.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CCameraSceneNode.h"
#include "scene/SceneServiceHooks.h"
#include "support/video/CRecordingVideoDriver.h"

namespace gamescenetest {

using scenetest::TestNode;
using strova::core::aabbox3df;
using strova::core::vector3df;

// The recording driver, remembering its stencil clear value.
class GameSceneDriver : public kestrtest::CRecordingVideoDriver {
 public:
  GameSceneDriver(uint32_t flags, unsigned short lightSlots) : CRecordingVideoDriver(flags, nullptr, 0, lightSlots) {}
  // Leaves the bool out-parameter unwritten; only the stored value, 0 until something sets it,
  // comes back.
  unsigned char getClearStencil(bool*) const override { return ClearStencil; }
  void setClearStencil(unsigned char value) override { ClearStencil = value; }
  unsigned char ClearStencil = 0;
};

// Tests vary the driver by overriding lightSlots and driverFlags. Both are read once, in SetUp, so
// a change made in a test body comes too late.
class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::scene::detail::resetSceneServiceHooks();
    savedLod = DeviceConfig::s_GameplayFactorLOD;
    // A static counter outlives the test, so it goes back to zero here and in TearDown to start
    // every test at the same point of the registration cycle.
    CustomSceneManager::RegisterFrame = 0;
    driver = new GameSceneDriver(driverFlags(), lightSlots());
    driver->onResize(strova::core::dimension2d<int>(800, 600));
    smgr = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The sink is static and may belong to a finished test body, so it is detached before the
    // drops below can record anything.
    kestrtest::CRecordingVideoDriver::setLineSink(nullptr);
    if (smgr) smgr->drop();
    driver->drop();
    DeviceConfig::s_GameplayFactorLOD = savedLod;
    CustomSceneManager::RegisterFrame = 0;
    strova::scene::detail::resetSceneServiceHooks();
  }
  virtual unsigned short lightSlots() const { return 1; }
  virtual uint32_t driverFlags() const { return 0u; }

  // The returned pointer is borrowed: the parent holds the only reference after the drop, so the
  // node lives as long as it stays attached.
  TestNode* addNode(strova::scene::ISceneNode* parent = nullptr, const aabbox3df& box = aabbox3df(-1, -1, -1, 1, 1, 1)) {
    TestNode* node = new TestNode();
    node->Box = box;
    (parent ? parent : smgr->getRootSceneNode())->addChild(node);
    node->drop();
    node->updateAbsolutePosition(false);
    return node;
  }

  strova::scene::CCameraSceneNode* makeActiveCamera(const vector3df& position, const vector3df& target, float fovy,
                                                    float aspect, float zNear, float zFar) {
    strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(1, position, target, false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(fovy);
    camera->setAspectRatio(aspect);
    camera->setNearValue(zNear);
    camera->setFarValue(zFar);
    camera->updateAbsolutePosition(false);
    smgr->setActiveCamera(camera);
    // No frame has been drawn yet, so the camera's registration step is run by hand, after the
    // lens values and the position are set.
    camera->onRegisterSceneNode();
    return camera;
  }

  // The engine's view: glm's right-handed look-at with its third row negated.
  static glm::mat4 glmView(const vector3df& position, const vector3df& target, const vector3df& up) {
    glm::mat4 view = glm::lookAtRH(scenetest::toGlm(position), scenetest::toGlm(target), scenetest::toGlm(up));
    // glm indexes by column first, so view[c][2] walks the third row. A point 5 units ahead has z
    // -5 in glm's view and +5 here.
    for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
    return view;
  }

  float savedLod = 0.0f;
  GameSceneDriver* driver = nullptr;
  CustomSceneManager* smgr = nullptr;
};

}  // namespace gamescenetest
