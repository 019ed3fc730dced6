// A scene manager over the null driver with an 800 x 600 screen.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "SceneTestNodes.h"
#include "scene/CSceneManager.h"
#include "scene/SceneServiceHooks.h"
#include "video/null/CNullDriver.h"

namespace scenetest {

// The null driver, remembering the clear-stencil value and the matrices it was given.
class SceneTestDriver : public strova::video::CNullDriver {
 public:
  SceneTestDriver() : CNullDriver(static_cast<strova::IDevice*>(nullptr)) {}
  unsigned char getClearStencil(bool*) const override { return ClearStencil; }
  void setClearStencil(unsigned char value) override { ClearStencil = value; }
  void setTransform(strova::video::E_TRANSFORMATION_STATE state, const CMatrix4<float>& matrix) override {
    TransformCalls.push_back(state);
    CNullDriver::setTransform(state, matrix);
  }
  unsigned char ClearStencil = 0;
  std::vector<int> TransformCalls;
};

class SceneManagerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    strova::scene::detail::resetSceneServiceHooks();
    strova::scene::ISceneNode::resetXFormDebugCounters();
    driver = new SceneTestDriver();
    driver->onResize(strova::core::dimension2d<int>(800, 600));
    smgr = new strova::scene::CSceneManager(driver, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    driver->drop();
    strova::scene::detail::resetSceneServiceHooks();
  }

  // A node of the test kind under parent (the root when null), owned by the tree.
  TestNode* addNode(int id = -1, strova::scene::ISceneNode* parent = nullptr,
                    const vector3df& position = vector3df(0, 0, 0)) {
    TestNode* node = new TestNode(id, position);
    (parent ? parent : smgr->getRootSceneNode())->addChild(node);
    node->drop();
    return node;
  }

  SceneTestDriver* driver = nullptr;
  strova::scene::CSceneManager* smgr = nullptr;
};

}  // namespace scenetest
