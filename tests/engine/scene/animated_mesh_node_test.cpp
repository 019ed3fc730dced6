// The animated mesh node: frame ranges, the frame for a time looping, once (with the end
// callback), backwards and in loops too short to last, begin times, a node without a
// mesh, attributes and clones.
#include <gtest/gtest.h>

#include "SceneManagerFixture.h"
#include "io/CAttributes.h"
#include "os/Timer.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/IAnimationEndCallBack.h"
#include "scene/mesh/SAnimatedMesh.h"
#include "support/EngineLogCapture.h"
#include "support/scene/CTestMesh.h"

using boost::intrusive_ptr;
using namespace strova::scene;
using strova::core::vector3df;

namespace {

class CountingCallBack : public IAnimationEndCallBack {
 public:
  void onAnimationEnd(IAnimatedMeshSceneNode* node) override {
    ++Calls;
    Last = node;
  }
  int Calls = 0;
  IAnimatedMeshSceneNode* Last = nullptr;
};

// Builds a mesh of count frames, each one triangle whose third corner sits at height i in frame i,
// so no two frames are alike.
intrusive_ptr<IAnimatedMesh> frames(unsigned int count) {
  intrusive_ptr<SAnimatedMesh> mesh = new SAnimatedMesh();
  for (unsigned int i = 0; i < count; ++i) {
    intrusive_ptr<kestrtest::CTestMesh> frame = new kestrtest::CTestMesh();
    frame->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, static_cast<float>(i), 0}));
    mesh->addMesh(frame);
  }
  return mesh;
}

// Nodes made here take 10000 from the timer as their begin time, so onAnimate(10000 + x) means x
// ms into the animation. The timer is global to the process, hence the saved value put back after
// each test.
class AnimatedMeshNode : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTime = strova::os::Timer::getTime();
    strova::os::Timer::setTime(10000);
  }
  void TearDown() override { strova::os::Timer::setTime(savedTime); }
  // Hands out the node with its one creation reference, which the test must drop. Its speed starts
  // at 25 frames a second, 40 ms a frame.
  CAnimatedMeshSceneNode* node(unsigned int frameCount) {
    return new CAnimatedMeshSceneNode(frames(frameCount), 3, vector3df(1, 2, 3), strova::core::quaternion(),
                                      vector3df(1, 1, 1));
  }
  unsigned int savedTime = 0;
};

}  // namespace

TEST_F(AnimatedMeshNode, FrameLoopsAreOrderedAndClamped) {
  CAnimatedMeshSceneNode* n = node(10);
  EXPECT_EQ(n->getStartFrame(), 0);
  EXPECT_EQ(n->getEndFrame(), 9);
  EXPECT_EQ(n->getType(), makeSceneNodeType('a', 'm', 's', 'h'));
  struct SCase {
    int begin, end, start, last;
  };
  // In turn: ends given the wrong way round are swapped, ends outside 0 to 9 are clamped, a range
  // wholly past the last frame shrinks to 9 and 9, and a range of one frame is allowed. Setting a
  // loop also moves the current frame to its start.
  for (const SCase& c : {SCase{8, 3, 3, 8}, SCase{-5, 20, 0, 9}, SCase{12, 15, 9, 9}, SCase{4, 4, 4, 4}}) {
    EXPECT_TRUE(n->setFrameLoop(c.begin, c.end));
    EXPECT_EQ(n->getStartFrame(), c.start) << c.begin << " " << c.end;
    EXPECT_EQ(n->getEndFrame(), c.last) << c.begin << " " << c.end;
    EXPECT_EQ(n->getFrameNr(), static_cast<float>(c.start));
  }
  n->drop();
}

TEST_F(AnimatedMeshNode, TheFrameForATime) {
  CAnimatedMeshSceneNode* n = node(10);
  // Frames 0 to 9 span 9 steps of 40 ms, so 400 ms is 40 ms into the second round: frame 1.
  n->onAnimate(10000 + 400);  // a loop of 360 ms
  EXPECT_FLOAT_EQ(n->getFrameNr(), 1.0f);
  n->onAnimate(10000 + 200);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 5.0f);

  CountingCallBack* callback = new CountingCallBack();
  n->setAnimationEndCallback(callback);
  n->setLoopMode(false);
  n->onAnimate(10000 + 200);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 5.0f);
  EXPECT_EQ(callback->Calls, 0);
  n->onAnimate(10000 + 400);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 9.0f);
  EXPECT_EQ(callback->Calls, 1);
  EXPECT_EQ(callback->Last, n);
  n->onAnimate(10000 + 416);  // told again on every pass past the end
  EXPECT_EQ(callback->Calls, 2);

  // Backwards from the end frame.
  n->setAnimationSpeed(-25);
  // 200 ms is 5 frames back from 9, giving 4. The count of 3 below also shows that this pass,
  // short of the end, made no call.
  n->onAnimate(10000 + 200);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 4.0f);
  n->onAnimate(10000 + 400);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 0.0f);
  EXPECT_EQ(callback->Calls, 3);
  n->setLoopMode(true);
  n->onAnimate(10000 + 400);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 9.0f - 1.0f);

  // A loop shorter than a millisecond stays on the start frame.
  n->setAnimationSpeed(100000);
  // At 100000 frames a second the 9 steps take 0.09 ms, which leaves no whole millisecond to wrap
  // the time by.
  n->onAnimate(10000 + 123);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 0.0f);
  n->setAnimationEndCallback(nullptr);
  EXPECT_EQ(callback->getReferenceCount(), 1);
  callback->drop();
  n->drop();
}

TEST_F(AnimatedMeshNode, BeginTimesFollowTheCurrentFrame) {
  CAnimatedMeshSceneNode* n = node(10);
  // The begin time moves back to 9820, so time 10000 lands on 4.5 and 20 ms more is half a frame,
  // 5.
  n->setCurrentFrame(4.5f);  // 180 ms in at 25 frames a second
  n->onAnimate(10000);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 4.5f);
  n->onAnimate(10000 + 20);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 5.0f);
  // Without a rate the begin time becomes now and the frame stays.
  n->setAnimationSpeed(0);
  n->setCurrentFrame(7);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 7.0f);
  n->setAnimationSpeed(25);
  // Counted from the begin time of 10000 set above, 40 ms is frame 1; frame 7 is not carried over
  // to the new speed.
  n->onAnimate(10000 + 40);
  EXPECT_FLOAT_EQ(n->getFrameNr(), 1.0f);
  n->drop();
}

TEST_F(AnimatedMeshNode, WithoutAMesh) {
  kestrtest::EngineLogCapture log;
  CAnimatedMeshSceneNode* n = new CAnimatedMeshSceneNode(nullptr, -1, vector3df(0, 0, 0), strova::core::quaternion(),
                                                         vector3df(1, 1, 1));
  EXPECT_FALSE(n->setFrameLoop(0, 5));
  EXPECT_EQ(n->getBoundingBox().MinEdge, vector3df(-1, -1, -1));
  EXPECT_EQ(n->getBoundingBox().MaxEdge, vector3df(1, 1, 1));
  EXPECT_EQ(n->getMaterialCount(), 0u);
  EXPECT_FALSE(n->getMaterial(0));
  EXPECT_TRUE(n->onRegisterSceneNode());
  n->render(nullptr);
  EXPECT_EQ(n->getRenderCount(), 0u);
  n->setMesh(nullptr);  // ignored
  // A mesh that arrives later sets the range from its own frames, 0 to 2; a null mesh after that
  // leaves it in place.
  n->setMesh(frames(3));
  EXPECT_EQ(n->getEndFrame(), 2);
  n->setMesh(nullptr);
  EXPECT_TRUE(n->getMesh());
  EXPECT_EQ(n->addShadowVolumeSceneNode(nullptr, -1, true, 1000), nullptr);  // no driver
  n->drop();
}

TEST_F(AnimatedMeshNode, AttributesAndClones) {
  CAnimatedMeshSceneNode* n = node(10);
  n->setAnimationSpeed(30);
  n->setLoopMode(false);
  strova::io::CAttributes saved;
  n->serializeAttributes(&saved, nullptr);
  // Speeds are set in frames per second but saved per millisecond: 30 becomes 0.03. Loading must
  // not scale the value again, which the second save, from another node, checks.
  EXPECT_FLOAT_EQ(saved.getFloat("FramesPerSecond"), 0.03f);
  EXPECT_FALSE(saved.getBool("Looping"));
  EXPECT_TRUE(saved.existsAttribute("Mesh"));
  CAnimatedMeshSceneNode* other = node(10);
  other->deserializeAttributes(&saved, nullptr);
  strova::io::CAttributes again;
  other->serializeAttributes(&again, nullptr);
  EXPECT_FLOAT_EQ(again.getFloat("FramesPerSecond"), 0.03f);
  EXPECT_FALSE(again.getBool("Looping"));
  other->drop();

  n->setFrameLoop(2, 6);
  ISceneNode* copy = n->clone();
  ASSERT_TRUE(copy);
  CAnimatedMeshSceneNode* typed = static_cast<CAnimatedMeshSceneNode*>(copy);
  EXPECT_EQ(typed->getStartFrame(), 2);
  EXPECT_EQ(typed->getEndFrame(), 6);
  EXPECT_EQ(typed->getMesh(), n->getMesh());
  EXPECT_EQ(copy->getPosition(), vector3df(1, 2, 3));
  // 100 ms at 30 frames a second is 3 frames on from 2, so 5, still short of the end frame 6. A
  // clone that lost the speed and ran at 25 would be at 4.5.
  copy->onAnimate(10000 + 100);
  n->onAnimate(10000 + 100);
  EXPECT_EQ(typed->getFrameNr(), n->getFrameNr());
  copy->drop();
  n->drop();
}

#include "EngineInit.h"
#include "scene/nodes/CShadowVolumeSceneNode.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/CLight.h"

TEST_F(AnimatedMeshNode, OneShadowChildWhenTheDriverDrawsStencilShadows) {
  kestrtest::EngineLogCapture log;
  strova::init();  // the shared-string table of the driver's light parameters
  kestrtest::CRecordingVideoDriver* driver =
      new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING, nullptr, 0, 2);
  CSceneManager* smgr = new CSceneManager(driver, nullptr, nullptr, nullptr);
  intrusive_ptr<SAnimatedMesh> mesh = new SAnimatedMesh();
  intrusive_ptr<kestrtest::CTestMesh> frame = new kestrtest::CTestMesh();
  frame->addBuffer(kestrtest::triangleBuffer({0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}));
  mesh->addMesh(frame);
  CAnimatedMeshSceneNode* n =
      new CAnimatedMeshSceneNode(mesh, 3, vector3df(1, 2, 3), strova::core::quaternion(), vector3df(1, 1, 1));
  smgr->getRootSceneNode()->addChild(n);
  n->drop();
  EXPECT_EQ(n->addShadowVolumeSceneNode(nullptr, 7, false, 1000), nullptr);  // no bit 3

  // The refusal above must leave no shadow recorded, or this call would be turned down as a second
  // one.
  driver->setCapabilities(0x8);
  IShadowVolumeSceneNode* shadow = n->addShadowVolumeSceneNode(nullptr, 7, true, 1000);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->getType(), ESNT_SHADOW_VOLUME);
  EXPECT_EQ(shadow->getID(), 7);
  EXPECT_EQ(shadow->getParent(), n);
  EXPECT_TRUE(static_cast<CShadowVolumeSceneNode*>(shadow)->isZFail());
  EXPECT_EQ(n->addShadowVolumeSceneNode(nullptr, 8, false, 1000), nullptr);
  EXPECT_EQ(log.count("This node already has a shadow."), 1) << log.all();

  // The node's own mesh casts: a light in reach, and drawing the node builds the volume.
  intrusive_ptr<strova::video::CLight> light = strova::video::CLight::allocate();
  light->Radius = 100;
  light->CastShadows = true;
  strova::core::CMatrix4<float> at;
  at.setTranslation(vector3df(1.2f, 2.2f, 8));
  light->setAbsoluteTransformation(at);
  driver->addDynamicLight(light);
  // drawAll is not used, so its steps are done by hand. The absolute position has to be current
  // before render, as the light is placed in world space: 5 units in front of the triangle, well
  // inside its radius.
  n->updateAbsolutePosition(true);
  n->onRegisterSceneNode();
  n->render(nullptr);
  ASSERT_EQ(driver->getDynamicLightCount(), 1);
  ASSERT_EQ(static_cast<CShadowVolumeSceneNode*>(shadow)->getShadowVolumesUsed(), 1u);
  // A closed volume over one triangle: 3 edges give 2 triangles each and the two caps add 2, so 8
  // triangles or 24 indices. The z-fail mode asked for above is what needs the caps.
  EXPECT_EQ(static_cast<CShadowVolumeSceneNode*>(shadow)->getShadowVolume(0).IndexCount, 24u);

  // Removing the shadow only forgets it: it stays a child, and a new one can be made.
  shadow->grab();
  EXPECT_TRUE(n->removeChild(shadow));
  EXPECT_EQ(shadow->getParent(), n);
  EXPECT_NE(n->addShadowVolumeSceneNode(nullptr, 9, false, 1000), nullptr);
  shadow->drop();
  driver->deleteAllDynamicLights();
  // The scene manager goes before the driver it was built on, and strova::exit comes after both,
  // mirroring init.
  smgr->drop();
  driver->drop();
  strova::exit();
}
