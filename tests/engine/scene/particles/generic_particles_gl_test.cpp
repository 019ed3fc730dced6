// The generic particle node on Mesa: a scene with a running node reads back exactly as the
// same scene without it (the node draws nothing), while its box still decides whether it
// is registered: a camera looking away leaves it out.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GL2DFixture.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CDefaultSceneNodeFactory.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/particles/CParticleSystemSceneNode.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

class GenericParticlesGLTest : public GL2DFixture {
 protected:
  void SetUp() override {
    GL2DFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    colour = material(program("colour", ColourVertex, ColourFragment));
    ASSERT_TRUE(colour);
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    driver()->setClearColor(SColor(0, 0, 0, 255));
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    colour = nullptr;
    os::Timer::reset();
    GL2DFixture::TearDown();
  }

  // One frame at the virtual time now: animation, then the scene drawn and read back.
  std::vector<uint8_t> frame(uint32_t now) {
    os::Timer::setTime(now);
    smgr->getRootSceneNode()->onAnimate(now);
    driver()->beginScene();
    driver()->clearBuffers(3);
    smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    driver()->endScene();
    return readScreen();
  }

  // Whether a registration walk files an entry for node (drawAll empties the lists).
  bool registered(scene::ISceneNode* node) {
    smgr->SolidList.clear();
    smgr->TransparentList.clear();
    smgr->getActiveCamera()->onRegisterSceneNode();
    smgr->registerSceneNodes(nullptr);
    bool found = false;
    for (const scene::SDefaultNodeEntry& e : smgr->SolidList) found |= e.Node == node;
    for (const scene::STransparentNodeEntry& e : smgr->TransparentList) found |= e.Node == node;
    smgr->SolidList.clear();
    smgr->TransparentList.clear();
    smgr->CameraList.clear();
    return found;
  }

  scene::CSceneManager* smgr = nullptr;
  intrusive_ptr<CMaterial> colour;
};

TEST_F(GenericParticlesGLTest, ARunningNodeDrawsNothingAndACameraLookingAwayLeavesItOut) {
  scene::CDefaultSceneNodeFactory factory(smgr, nullptr, nullptr);
  scene::CMeshSceneNode* cube =
      static_cast<scene::CMeshSceneNode*>(factory.addSceneNode("cube", smgr->getRootSceneNode()));
  ASSERT_TRUE(cube);
  cube->getMesh()->setMaterial(0, colour, nullptr);
  scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 1, -6), vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);

  const std::vector<uint8_t> without = frame(1000);
  EXPECT_GT(std::count(without.begin(), without.end(), uint8_t(255)), 1000);  // the cube is there

  scene::CParticleSystemSceneNode* node =
      static_cast<scene::CParticleSystemSceneNode*>(factory.addSceneNode("particleSystem", smgr->getRootSceneNode()));
  ASSERT_TRUE(node);
  node->setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
  node->getMaterial(0) = colour;
  scene::IParticleEmitter* emitter =
      node->createBoxEmitter(core::aabbox3df(-1, -1, -1, 1, 1, 1), vector3df(0, 0.001f, 0), 100, 200,
                             SColor(255, 255, 255, 255), SColor(255, 0, 0, 255), 5000, 6000, 10);
  node->setEmitter(emitter);
  emitter->drop();
  for (uint32_t now = 1016; now < 1200; now += 16) {
    const std::vector<uint8_t> with = frame(now);
    EXPECT_EQ(with, without) << now;
  }
  EXPECT_GT(node->getNumberOfParticles(), 10u);
  EXPECT_TRUE(registered(node));

  camera->setTarget(vector3df(0, 1, -20));  // looking away
  frame(1300);
  EXPECT_FALSE(registered(node));
  EXPECT_FALSE(registered(cube));
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
