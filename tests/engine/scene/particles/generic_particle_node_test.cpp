// The generic particle-system node: its update step (first update, emission gate, limit,
// removal, box), the virtual clock, registration, attributes and the clone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../SceneManagerFixture.h"
#include "GenericParticleTesting.h"
#include "io/CAttributes.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/particles/CParticleBoxEmitter.h"
#include "scene/particles/CParticleSphereEmitter.h"
#include "scene/particles/CParticleSystemSceneNode.h"
#include "video/material/CMaterial.h"

using namespace strova::scene;
using namespace particletest;
using strova::core::aabbox3df;
using strova::core::dimension2d;
using strova::os::Randomizer;

namespace {

// Hands out the records it is given, counting its calls.
class ScriptedEmitter : public IParticleEmitter {
 public:
  // Hands out a pointer into its own vector, which is valid until the test changes Next. The batch
  // is not used up: the same records come out on each call until the test replaces or clears them.
  // With an empty batch the out pointer stays untouched.
  int32_t emitt(uint32_t now, uint32_t elapsed, SParticle*& out) override {
    Calls.push_back({now, elapsed});
    if (Next.empty()) return 0;
    out = Next.data();
    return static_cast<int32_t>(Next.size());
  }
  void setDirection(const vector3df&) override {}
  void setMinParticlesPerSecond(uint32_t) override {}
  void setMaxParticlesPerSecond(uint32_t rate) override { MaxRate = rate; }
  void setMinStartColor(const SColor&) override {}
  void setMaxStartColor(const SColor&) override {}
  const vector3df& getDirection() const override { return Direction; }
  uint32_t getMinParticlesPerSecond() const override { return 0; }
  uint32_t getMaxParticlesPerSecond() const override { return MaxRate; }
  const SColor& getMinStartColor() const override { return Colour; }
  const SColor& getMaxStartColor() const override { return Colour; }

  std::vector<std::pair<uint32_t, uint32_t>> Calls;
  std::vector<SParticle> Next;
  // Must not be zero by default, because a node whose emitter reports a maximum rate of 0 does not
  // ask it for particles.
  uint32_t MaxRate = 10;
  vector3df Direction;
  SColor Colour;
};

// Records what it saw: the time, the count and the first position.
class WatchingAffector : public IParticleAffector {
 public:
  void affect(uint32_t now, SParticle* particles, uint32_t count) override {
    // The first position is read only when there is a particle, since an empty array has no
    // element 0.
    Seen.push_back({now, count, count ? particles[0].position : vector3df()});
  }
  E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_NONE; }
  struct SSeen {
    uint32_t Now, Count;
    vector3df First;
  };
  std::vector<SSeen> Seen;
};

// Both velocities start equal, so a test can tell which of them the node turns. The tag travels in
// the size field and identifies a particle after others have been removed.
SParticle moving(uint32_t start, uint32_t end, const vector3df& velocity, float tag = 0) {
  SParticle p;
  p.startTime = start;
  p.endTime = end;
  p.velocity = p.startVelocity = velocity;
  p.size = tag;
  return p;
}

class GenericParticleNode : public scenetest::SceneManagerFixture {
 protected:
  void SetUp() override {
    SceneManagerFixture::SetUp();
    Randomizer::reset();
    node = new CParticleSystemSceneNode(true, -1, vector3df(0, 0, 0), vector3df(0, 0, 0), vector3df(1, 1, 1));
    smgr->getRootSceneNode()->addChild(node);
    // The root node now holds the node, and the node holds the emitter after the next drop. Both
    // raw pointers stay usable until the scene is torn down.
    node->drop();
    emitter = new ScriptedEmitter();
    node->setEmitter(emitter);
    emitter->drop();
  }
  void TearDown() override {
    // The virtual clock and the random generator are shared by all tests, so changes made here
    // must not reach the next one.
    strova::os::Timer::reset();
    Randomizer::reset();
    SceneManagerFixture::TearDown();
  }
  void place(const vector3df& position, const vector3df& rotationDegrees = vector3df(0, 0, 0)) {
    node->setPosition(position);
    node->setRotation(strova::core::quaternion(rotationDegrees * (3.14159265f / 180)));
    // The updates are called directly, without an animation pass before them, so the absolute
    // transformation has to be brought up to date here.
    node->updateAbsolutePosition(false);
  }
  CParticleSystemSceneNode* node = nullptr;
  ScriptedEmitter* emitter = nullptr;
};

}  // namespace

TEST_F(GenericParticleNode, TheFirstUpdateOnlyRecordsTheTime) {
  emitter->Next = {moving(1000, 5000, vector3df(1, 0, 0))};
  node->doParticleSystem(1000);
  EXPECT_TRUE(emitter->Calls.empty());
  EXPECT_EQ(node->getLastUpdateTime(), 1000u);
  node->doParticleSystem(1040);
  ASSERT_EQ(emitter->Calls.size(), 1u);
  EXPECT_EQ(emitter->Calls[0], std::make_pair(1040u, 40u));
  ASSERT_EQ(node->getNumberOfParticles(), 1u);
  // The elapsed 1040 - 1000 = 40 times a velocity of 1 gives X = 40.
  EXPECT_EQ(node->getParticles()[0].position, vector3df(40, 0, 0));  // moved in its own update
}

TEST_F(GenericParticleNode, HiddenOrZeroRateNodesDoNotEmitButTheirParticlesLiveOn) {
  WatchingAffector* watch = new WatchingAffector();
  node->addAffector(watch);
  watch->drop();
  emitter->Next = {moving(0, 5000, vector3df(1, 0, 0))};
  node->doParticleSystem(10);
  node->doParticleSystem(20);  // one particle, moved 10 after the affector saw it at 0
  ASSERT_EQ(watch->Seen.size(), 1u);
  // Affectors run after emission and before the movement, so the new particle is seen where it was
  // emitted.
  EXPECT_EQ(watch->Seen[0].First, vector3df(0, 0, 0));
  node->setVisible(false);
  node->doParticleSystem(30);
  emitter->MaxRate = 0;
  node->setVisible(true);
  node->doParticleSystem(40);
  EXPECT_EQ(emitter->Calls.size(), 1u);
  ASSERT_EQ(node->getNumberOfParticles(), 1u);
  // The particle moves 10 in each of the updates at 20, 30 and 40, although the node is hidden in
  // the second and the rate is 0 in the third. The affector runs in all three as well.
  EXPECT_EQ(node->getParticles()[0].position, vector3df(30, 0, 0));
  EXPECT_EQ(watch->Seen.size(), 3u);
}

TEST_F(GenericParticleNode, EmissionStopsAtTheLimit) {
  // One below the limit of 16250. None of these particles ends during the test, so the count
  // changes through emission alone.
  emitter->Next.assign(16249, moving(0, 100000, vector3df(0, 0, 0)));
  node->doParticleSystem(1);
  node->doParticleSystem(2);
  ASSERT_EQ(node->getNumberOfParticles(), 16249u);
  emitter->Next.assign(5, moving(0, 100000, vector3df(0, 0, 0), 7));
  node->doParticleSystem(3);
  EXPECT_EQ(node->getNumberOfParticles(), 16250u);
  // Of the batch of five just one fits, and the tag 7 shows that the last particle is from that
  // batch.
  EXPECT_EQ(node->getParticles().back().size, 7.0f);
  node->doParticleSystem(4);
  EXPECT_EQ(node->getNumberOfParticles(), 16250u);
}

TEST_F(GenericParticleNode, DeadParticlesGoInOrderAndOneEndingNowSurvives) {
  std::vector<SParticle> batch;
  // Numbers 0, 3, 6 and 9 end at 99, the other six at 100.
  for (int i = 0; i < 10; ++i) batch.push_back(moving(0, i % 3 == 0 ? 99 : 100, vector3df(0, 1, 0), float(i)));
  emitter->Next = batch;
  node->doParticleSystem(50);
  node->doParticleSystem(60);
  emitter->Next.clear();
  node->doParticleSystem(100);  // endTime 100 lives, 99 is gone before it moves
  std::vector<float> left;
  for (const SParticle& p : node->getParticles()) {
    left.push_back(p.size);
    // Emitted at 60 with 10 elapsed, then moved by 40 at time 100, which makes 50.
    EXPECT_EQ(p.position.Y, 50.0f);
  }
  // The survivors keep their order, so removal must not fill a gap with the last particle.
  EXPECT_EQ(left, (std::vector<float>{1, 2, 4, 5, 7, 8}));
  node->doParticleSystem(101);
  EXPECT_EQ(node->getNumberOfParticles(), 0u);
  // With no particles the box keeps its last value.
  const aabbox3df last = node->getBoundingBox();
  node->doParticleSystem(200);
  EXPECT_EQ(node->getBoundingBox(), last);
}

TEST_F(GenericParticleNode, GlobalParticlesLiveInWorldSpaceAndTheBoxIsInNodeSpace) {
  place(vector3df(10, 0, 0));
  node->setParticleSize(dimension2d<float>(2, 4));
  emitter->Next = {moving(0, 1000, vector3df(0, 0, 0))};
  node->doParticleSystem(1);
  node->doParticleSystem(2);
  EXPECT_EQ(node->getParticles()[0].position, vector3df(10, 0, 0));
  // The particle is stored at world X = 10 and the node stands there too, so in node space it lies
  // at 0. The margin of 2 is half of the larger side, the height 4, and not of the width.
  EXPECT_EQ(node->getBoundingBox(), aabbox3df(-2, -2, -2, 2, 2, 2));
  // Local particles start at the emitter's position and the box is built in node space.
  node->setParticlesAreGlobal(false);
  node->doParticleSystem(3);
  EXPECT_EQ(node->getParticles()[1].position, vector3df(0, 0, 0));
  // Switching the mode does not convert particles that already exist. The first keeps its stored
  // 10 and is now taken as node space, giving 10 + 2 = 12, while the new one at 0 gives -2.
  EXPECT_EQ(node->getBoundingBox(), aabbox3df(-2, -2, -2, 12, 2, 2));
}

TEST_F(GenericParticleNode, TheStartVelocityIsTurnedByTheNodeAndTheVelocityIsNot) {
  place(vector3df(0, 0, 0), vector3df(0, 90, 0));
  emitter->Next = {moving(0, 1000, vector3df(1, 0, 0))};
  node->doParticleSystem(1);
  node->doParticleSystem(2);
  const SParticle& p = node->getParticles()[0];
  EXPECT_EQ(p.velocity, vector3df(1, 0, 0));
  strova::core::vector3df turned(1, 0, 0);
  // The expected vector comes from the node's own matrix. The check on Z below makes sure that the
  // rotation really turned X onto the Z axis, as an unturned vector would otherwise pass.
  node->getAbsoluteTransformation().rotateVect(turned);
  EXPECT_EQ(p.startVelocity, turned);
  EXPECT_NEAR(std::fabs(turned.Z), 1, 1e-6);
}

TEST_F(GenericParticleNode, ASingularTransformationGivesAPointBox) {
  // A scale of 0 gives a matrix without an inverse, so the world box cannot be brought back into
  // node space. The result is a point at the origin, without the margin for the particle size.
  node->setScale(vector3df(0, 0, 0));
  node->updateAbsolutePosition(false);
  emitter->Next = {moving(0, 1000, vector3df(0, 0, 0))};
  node->doParticleSystem(1);
  node->doParticleSystem(2);
  EXPECT_EQ(node->getBoundingBox(), aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST_F(GenericParticleNode, AnimationRunsOnTheVirtualClockUnlessItIsStopped) {
  emitter->Next = {moving(0, 100000, vector3df(0, 0, 0))};
  strova::os::Timer::setTime(5000);
  // The argument differs from the timer on purpose of the later check: the emitter must see 5100
  // and 5100 - 5000 = 100, not 2 and 1.
  node->onAnimate(1);
  strova::os::Timer::setTime(5100);
  node->onAnimate(2);
  ASSERT_EQ(emitter->Calls.size(), 1u);
  EXPECT_EQ(emitter->Calls[0], std::make_pair(5100u, 100u));
  strova::os::Timer::stopTimer();
  node->onAnimate(3);
  strova::os::Timer::startTimer();
  EXPECT_EQ(emitter->Calls.size(), 1u);
}

TEST_F(GenericParticleNode, ItRegistersOnlyWithParticlesAndItsBoxFeedsCulling) {
  CCameraSceneNode* camera = new CCameraSceneNode(1, vector3df(0, 0, -50), vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  node->setAutomaticCulling(ECT_FRUSTUM_BOX);
  // Runs one registration pass and returns how often the node is in the solid list. The lists are
  // emptied first, or entries from an earlier call would count again. Matrices come before the
  // camera, and the camera before the scene, so that a moved camera takes effect.
  auto registered = [&]() {
    smgr->SolidList.clear();
    smgr->TransparentList.clear();
    strova::os::Timer::stopTimer();  // matrices only: the test runs the updates itself
    smgr->getRootSceneNode()->onAnimate(0);
    strova::os::Timer::startTimer();
    camera->onRegisterSceneNode();
    smgr->registerSceneNodes(nullptr);
    int n = 0;
    for (const SDefaultNodeEntry& e : smgr->SolidList) n += e.Node == node;
    return n;
  };
  EXPECT_EQ(registered(), 0);  // no particles yet
  emitter->Next = {moving(0, 100000, vector3df(0, 0, 0))};
  node->doParticleSystem(1);
  node->doParticleSystem(2);
  EXPECT_EQ(registered(), 1);
  // Looking away from the node and its particles: culled.
  camera->setTarget(vector3df(0, 0, -100));
  EXPECT_EQ(registered(), 0);
  // The particles fly 200 units along Z; a camera beyond the node's own box, looking on
  // along Z, sees them because the box has followed them.
  emitter->Next.clear();
  // Changes the living particle in place, since emission has been switched off by the empty batch.
  for (SParticle& p : const_cast<SParticleArray&>(node->getParticles())) p.velocity.set(0, 0, 1);
  node->doParticleSystem(202);
  // The particle travels 202 - 2 = 200 along Z, and the margin of 2.5 gives 202.5. The lower end
  // stays at -2.5 although no particle is left there, so the box also takes in the node's own
  // position.
  EXPECT_EQ(node->getBoundingBox(), aabbox3df(-2.5f, -2.5f, -2.5f, 2.5f, 2.5f, 202.5f));
  camera->setPosition(vector3df(0, 0, 150));
  camera->setTarget(vector3df(0, 0, 300));
  EXPECT_EQ(registered(), 1);
  node->render(nullptr);  // draws nothing, needs nothing
}
