// The clip animator and its binding base: tracks bound under a writer-made instance (nodes,
// a morphing mesh, a light, materials) and a particle-node double, the compatibility of
// channels, time updates with and without events, and playback of a writer-made animated
// asset (step mode, compute then apply, block lookup clamped to the clip).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "collada/animation/CAnimationLibrary.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/animation/CColladaTimelineController.h"
#include "collada/animation/CEventsManager.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/animation/IColladaSceneNodeAnimatorDetail.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "collada/file/SceneRecords.h"
#include "engine/collada/AnimationTestSupport.h"
#include "engine/collada/SceneFileFixture.h"
#include "io/CAttributes.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "support/AnimationWriter.h"
#include "support/AssetSceneWriter.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;
using kestrtest::AnimationSpec;

// A particle system node with three parameters: "Speed" (one float), "TargetSize" (one
// float here) and "SizeScale" (three floats), whose size scale may follow the life.
class CParticleNodeDouble : public IParticleSystemSceneNode {
 public:
  CParticleNodeDouble(const CColladaDatabase& db, const char* uid, bool sizeFollowsLife)
      : IParticleSystemSceneNode(db, res::vector(), nullptr), Uid(uid) {
    SizeScaleOverLife = sizeFollowsLife;
  }
  bool onRegisterSceneNode() override { return true; }
  void onAnimate(unsigned int) override {}
  void render(void*) override {}
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  const core::aabbox3df& getTransformedBoundingBox() const override { return Box; }
  const char* getUID() const override { return Uid.c_str(); }
  uint32_t getType() const override { return 0; }
  void initParticleSystem(video::IVideoDriver*, bool) override {}
  uint32_t getParticleCount() const override { return 0; }
  void setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer>) override {}
  void init() override {}
  void attach(scene::ISceneNode*) override {}
  void* getParticleSystemParameter(const char* name) override {
    if (std::strcmp(name, "Speed") == 0) return &Speed;
    if (std::strcmp(name, "TargetSize") == 0) return &TargetSize;
    if (std::strcmp(name, "SizeScale") == 0) return SizeScale;
    return nullptr;
  }
  void clearParticles() override {}
  int getParticleSystemParameterWidth(const char* name) override {
    if (std::strcmp(name, "SizeScale") == 0) return 12;
    return getParticleSystemParameter(name) ? 4 : 0;
  }
  std::string Uid;
  core::aabbox3df Box;
  float Speed = 0, TargetSize = 0, SizeScale[3] = {0, 0, 0};
};

// Records what the time update hands over.
class CEventsDouble : public IEventsManager {
 public:
  void onUpdate(int, int) override { ADD_FAILURE() << "the ranged form is expected"; }
  void onUpdate(int previous, int current, int start, int end) override {
    Calls.push_back({previous, current, start, end});
  }
  int getEventTimeFromEventName(const char*) override { return -1; }
  std::vector<std::vector<int>> Calls;
};

// In-memory animations of one channel each; the binder reads only their channels, the
// value size through the track.
struct SChannels {
  struct SOne {
    const char* Target;
    int32_t Type;
    uint32_t SubTarget;
    const char* SubTargetName;
  };
  explicit SChannels(const std::vector<SOne>& list) {
    for (const SOne& one : list) {
      std::unique_ptr<MemoryAnimation> m(new MemoryAnimation(one.Type));
      if (one.Type >= 51 && one.Type <= 85) m->setDefault({0, 0, 0});
      AnimationDataBlock block;
      block.addS32({0, 1000});
      block.addFloats(std::vector<float>(6, 0.0f));
      m->finish(block);
      m->Channels[0].Target = one.Target;
      m->Channels[0].SubTarget = one.SubTarget;
      m->Channels[0].SubTargetName = one.SubTargetName;
      Animations.push_back(std::move(m));
    }
  }
  std::vector<std::unique_ptr<MemoryAnimation>> Animations;
};

class SceneNodeAnimatorBindingTest : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    if (HasFatalFailure()) return;
    kestrtest::SAssetScene scene;
    scene.Staging = true;
    scene.Morph.Enabled = true;
    data.write("bound.bdae", kestrtest::assetSceneBytes(scene));
    db.reset(new CColladaDatabase("bound.bdae"));
    root = db->constructScene(device->getVideoDriver());
    ASSERT_NE(root, nullptr);
    particles = new CParticleNodeDouble(*db, "Smoke", true);
    root->addParticleSystem(particles);
  }
  void TearDown() override {
    if (root) root->drop();
    if (particles) particles->drop();
    db.reset();
    SceneFileTest::TearDown();
  }
  CSceneNodeAnimator* animator(const SChannels& channels) {
    CSceneNodeAnimator* a = new CSceneNodeAnimator(*db, nullptr);
    for (const auto& m : channels.Animations) a->addAnimationTrack(&m->Anim);
    return a;
  }

  std::unique_ptr<CColladaDatabase> db;
  CRootSceneNode* root = nullptr;
  CParticleNodeDouble* particles = nullptr;
};

TEST_F(SceneNodeAnimatorBindingTest, EachChannelTypeFindsItsTargetUnderTheRoot) {
  CMorphingMesh* morph = static_cast<CMorphingMesh*>(root->getMorphingMesh("morph_q"));
  scene::CLightSceneNode* sun = root->getLight("sun");
  boost::intrusive_ptr<video::CMaterial> material = root->getMaterial("mat_col", nullptr);
  scene::ISceneNode* top = root->getSceneNodeFromUID("top");
  scene::ISceneNode* inner = root->getSceneNodeFromUID("inner");
  ASSERT_TRUE(morph && morph->getType() == EMT_MORPHING && sun && material && top && inner);
  ASSERT_EQ(morph->getTargets().size(), 3u);  // the base and two targets

  const SChannels channels({
      {"TOP", 1, 0, nullptr},               // node UIDs compare without case
      {"inner", 9, 0, nullptr},             // rotation angle form: a node
      {"inner", 6, 0, nullptr},             // the other angle forms: nothing
      {"inner", 20, 0, nullptr},            // visibility
      {"morph_q", 14, 1, nullptr},          // sub-target 1: weight entry 2
      {"morph_q", 14, 2, nullptr},          // entry 3 is past the weights: nothing
      {"sun", 16, 0, nullptr},              // the light's data
      {"mat_col", 26, 0, nullptr},          // the material
      {"mat_col", 104, 0, "Diffuse"},       // the material with its parameter
      {"mat_none", 104, 0, "Diffuse"},      // no such material: nothing, none is made
      {"anything", 15, 0, nullptr},         // the root itself
      {"smoke", 31, 0, nullptr},            // "Speed", one float
      {"smoke", 51, 0, nullptr},            // "TargetSize" as three floats: the wrong width
      {"nobody", 1, 0, nullptr},            // nothing of that name
      {"smoke", 90, 0, nullptr},            // a type that binds nothing
  });
  CSceneNodeAnimator* a = animator(channels);
  root->addAnimator(a);
  a->drop();

  void* const expected[] = {top,  inner,          nullptr, inner, &morph->getTargets()[2].Weight,
                            nullptr, sun->getLight().get(), material.get(), material.get(), nullptr,
                            root, &particles->Speed, nullptr, nullptr, nullptr};
  ASSERT_EQ(a->getTargetCount(), 15);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(a->getTarget(i), expected[i]) << i;
  EXPECT_EQ(a->getBindedNode(), root);
  EXPECT_EQ(root->hasMaterial("mat_none"), nullptr);

  auto* info = dynamic_cast<animation_track::CMaterialApplicatorInfo*>(a->getApplicatorInfo(8));
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->Name, "Diffuse");
  EXPECT_EQ(info->ParameterId, material->Renderer->getParameterID("Diffuse"));
  EXPECT_EQ(a->getApplicatorInfo(7), nullptr);

  // Bound nodes record the animator once, however many tracks name them.
  const auto count = [a](scene::ISceneNode* n) {
    return std::count(n->getBindedAnimators().begin(), n->getBindedAnimators().end(), a);
  };
  EXPECT_EQ(count(top), 1);
  EXPECT_EQ(count(inner), 1);

  a->grab();
  a->forceUnbindAll();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(a->getTarget(i), nullptr) << i;
  EXPECT_EQ(a->getBindedNode(), nullptr);
  EXPECT_EQ(count(top), 0);
  EXPECT_EQ(count(inner), 0);
  root->removeAnimator(a);
  a->drop();
}

TEST_F(SceneNodeAnimatorBindingTest, BindingTwiceNamesAndUnbindingByName) {
  const SChannels channels({{"top", 1, 0, nullptr}, {"top", 10, 0, nullptr}, {"inner", 1, 0, nullptr}});
  CSceneNodeAnimator* a = animator(channels);
  scene::ISceneNode* top = root->getSceneNodeFromUID("top");
  scene::ISceneNode* inner = root->getSceneNodeFromUID("inner");
  a->onBind(root);
  ASSERT_EQ(a->getTarget(0), top);
  ASSERT_EQ(a->getTarget(1), top);

  // setTarget (name) changes the first track of the name only.
  a->setTarget("top", inner);
  EXPECT_EQ(a->getTarget(0), inner);
  EXPECT_EQ(a->getTarget(1), top);
  // The same root again binds nothing: the changed target stays.
  a->onBind(root);
  EXPECT_EQ(a->getTarget(0), inner);

  // forceUnbind (name) clears every track of the name, exactly.
  a->forceUnbind("TOP");
  EXPECT_EQ(a->getTarget(1), top);
  a->forceUnbind("top");
  EXPECT_EQ(a->getTarget(0), nullptr);
  EXPECT_EQ(a->getTarget(1), nullptr);
  EXPECT_EQ(a->getTarget(2), inner);

  // A node that forgets the animator unbinds the tracks of its UID.
  inner->removeBindedAnimator(a);
  EXPECT_EQ(a->getTarget(2), nullptr);
  a->forceUnbindAll();

  // The root letting the animator go leaves no target found under it (the root may be
  // on its way out); attached again, the animator binds afresh.
  root->addAnimator(a);
  ASSERT_EQ(a->getTarget(2), inner);
  root->removeAnimator(a);
  EXPECT_EQ(a->getBindedNode(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a->getTarget(i), nullptr) << i;
  EXPECT_TRUE(top->getBindedAnimators().empty());
  EXPECT_TRUE(inner->getBindedAnimators().empty());
  root->addAnimator(a);
  EXPECT_EQ(a->getTarget(0), top);
  root->removeAnimator(a);
  EXPECT_TRUE(top->getBindedAnimators().empty());
  a->drop();
}

TEST_F(SceneNodeAnimatorBindingTest, ANodeFoundWithoutCaseIsUnboundWhenItGoes) {
  const SChannels channels({{"TOP", 20, 0, nullptr}, {"Inner", 1, 0, nullptr}});
  CSceneNodeAnimator* a = animator(channels);
  scene::ISceneNode* top = root->getSceneNodeFromUID("top");
  scene::ISceneNode* inner = root->getSceneNodeFromUID("inner");
  root->addAnimator(a);
  ASSERT_EQ(a->getTarget(0), top);
  ASSERT_EQ(a->getTarget(1), inner);
  inner->remove();  // its last reference: it goes
  EXPECT_EQ(a->getTarget(1), nullptr);
  EXPECT_EQ(a->getTarget(0), top);
  top->removeBindedAnimator(a);
  EXPECT_EQ(a->getTarget(0), nullptr);
  a->applyAnimationValues(100);
  root->removeAnimator(a);
  a->drop();
}

TEST_F(SceneNodeAnimatorBindingTest, ARootGoingAwayLeavesNoTargetInAnAnimatorThatStays) {
  const SChannels channels({{"top", 1, 0, nullptr}, {"mat_col", 26, 0, nullptr}, {"sun", 16, 0, nullptr}});
  CSceneNodeAnimator* a = animator(channels);
  root->addAnimator(a);
  ASSERT_NE(a->getTarget(1), nullptr);
  root->drop();  // the animator is still held here
  root = nullptr;
  EXPECT_EQ(a->getBindedNode(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(a->getTarget(i), nullptr) << i;
  a->forceUnbindAll();
  a->applyAnimationValues(100);
  a->drop();
}

TEST_F(SceneNodeAnimatorBindingTest, ALightOrAMorphingMeshThatGoesIsUnboundAndForgottenByTheRoot) {
  const SChannels channels({{"sun", 16, 0, nullptr}, {"morph_q", 14, 0, nullptr}, {"top", 1, 0, nullptr}});
  CSceneNodeAnimator* a = animator(channels);
  root->addAnimator(a);
  a->drop();
  ASSERT_NE(a->getTarget(0), nullptr);
  ASSERT_NE(a->getTarget(1), nullptr);
  const size_t cameras = root->getCameraCount();
  ASSERT_GE(cameras, 1u);

  // The light node leaves the tree, which held it alone: the track and the root let it go.
  scene::ISceneNode* sun = root->getLight("sun");
  ASSERT_NE(sun, nullptr);
  sun->remove();
  EXPECT_EQ(root->getLight("sun"), nullptr);
  EXPECT_EQ(root->getLightCount(), 0u);
  EXPECT_EQ(a->getTarget(0), nullptr);

  // The node holding the morphing mesh goes with the mesh and its weights.
  scene::ISceneNode* inner = root->getSceneNodeFromUID("inner");
  ASSERT_NE(inner, nullptr);
  inner->removeAll();
  EXPECT_EQ(root->getMorphingMesh("morph_q"), nullptr);
  EXPECT_EQ(a->getTarget(1), nullptr);
  EXPECT_NE(a->getTarget(2), nullptr);

  // A camera node that goes leaves the root's camera list.
  root->getSceneNodeFromUID("eye")->removeAll();
  EXPECT_EQ(root->getCameraCount(), cameras - 1);

  // Bound again, nothing of what went is found.
  a->grab();
  root->removeAnimator(a);
  root->addAnimator(a);
  EXPECT_EQ(a->getTarget(0), nullptr);
  EXPECT_EQ(a->getTarget(1), nullptr);
  EXPECT_NE(a->getTarget(2), nullptr);
  a->applyAnimationValues(100);
  root->removeAnimator(a);  // the channels go with the test
  a->drop();
}

TEST_F(SceneNodeAnimatorBindingTest, AParticleSystemThatGoesIsUnboundAndForgotten) {
  const SChannels channels({{"smoke", 31, 0, nullptr}});
  CSceneNodeAnimator* a = animator(channels);
  root->addAnimator(a);
  a->drop();
  ASSERT_EQ(a->getTarget(0), &particles->Speed);
  particles->drop();  // the test held the only reference: the root's list did not own it
  particles = nullptr;
  EXPECT_EQ(root->getParticleSystem("smoke"), nullptr);
  EXPECT_EQ(a->getTarget(0), nullptr);
  root->removeAnimator(a);
}

TEST_F(SceneNodeAnimatorBindingTest, AScaleFollowingTheParticleLifeKeepsItsTarget) {
  float held[3] = {1, 2, 3};
  std::vector<boost::intrusive_ptr<CParticleNodeDouble>> systems;  // the root's list keeps plain pointers
  for (bool follows : {true, false}) {
    SCOPED_TRACE(follows);
    const char* uid = follows ? "fire" : "ash";
    CParticleNodeDouble* ps = new CParticleNodeDouble(*db, uid, follows);
    systems.push_back(boost::intrusive_ptr<CParticleNodeDouble>(ps, false));
    root->addParticleSystem(ps);
    const SChannels channels({{uid, 59, 0, nullptr}, {uid, 31, 0, nullptr}});
    CSceneNodeAnimator* a = animator(channels);
    a->setTarget(0, held, nullptr);
    a->onBind(root);
    EXPECT_EQ(a->getTarget(0), follows ? static_cast<void*>(held) : static_cast<void*>(ps->SizeScale));
    EXPECT_EQ(a->getTarget(1), &ps->Speed);
    a->forceUnbindAll();
    a->drop();
  }
  root->drop();  // before the systems
  root = nullptr;
}

TEST_F(SceneNodeAnimatorBindingTest, ChannelsOfOtherAnimationsFindCompatibleTracks) {
  const SChannels channels({{"top", 1, 0, nullptr},
                            {"morph_q", 14, 1, nullptr},
                            {"mat_col", 106, 0, "Tex"},
                            {"top", 1, 0, nullptr}});
  CSceneNodeAnimator* a = animator(channels);
  const struct {
    const char* Target;
    int32_t Type;
    uint32_t SubTarget;
    bool Compatible;
  } cases[] = {
      {"top", 2, 0, true},         // an X position takes a position target
      {"top", 4, 0, true},
      {"top", 5, 0, false},        // a rotation does not
      {"top", 10, 0, false},
      {"TOP", 1, 0, false},        // names compare exactly
      {"morph_q", 14, 1, true},    // the same morph target index
      {"morph_q", 14, 0, false},   // another index of the same mesh
      {"top", 14, 1, false},       // another mesh name
      {"mat_col", 109, 0, true},   // the texture transform's parts
      {"mat_col", 104, 0, false},
      {"top", 110, 0, false},      // past the known types
      {"top", -1, 0, false},
  };
  int marker = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Target << " " << c.Type << " " << c.SubTarget);
    SChannel channel;
    channel.Target = c.Target;
    channel.Type = c.Type;
    channel.SubTarget = c.SubTarget;
    EXPECT_EQ(a->hasCompatibleTarget(channel), c.Compatible);
    for (int i = 0; i < 4; ++i) a->setTarget(i, nullptr, nullptr);
    EXPECT_EQ(a->setCompatibleTarget(channel, &marker), c.Compatible);
    // Only the first matching track takes the target.
    int taken = 0;
    for (int i = 0; i < 4; ++i) taken += a->getTarget(i) == &marker;
    EXPECT_EQ(taken, c.Compatible ? 1 : 0);
  }
  a->drop();
}

TEST(SceneNodeAnimatorCompatibility, TheTableHoldsTheGroupsAndEveryTypeWithItself) {
  const detail::SCompatibilityRow* table = detail::getCompatibilityTable();
  detail::SCompatibilityRow fresh[110];
  detail::constructCompatibilityTable(fresh);
  const std::vector<std::vector<int>> groups = {{1, 4},   {5, 9},    {10, 13},  {21, 25},
                                                {89, 93}, {94, 98}, {99, 103}, {105, 109}};
  for (int i = 0; i < 110; ++i) {
    EXPECT_EQ(table[i], fresh[i]) << i;
    for (int j = 0; j < 110; ++j) {
      bool want = i == j;
      for (const auto& g : groups) want = want || (i >= g[0] && i <= g[1] && j >= g[0] && j <= g[1]);
      ASSERT_EQ(detail::isCompatible(i, j), want) << i << " " << j;
    }
  }
  EXPECT_STREQ(detail::getParticleParameter(59).Name, "SizeScale");
  EXPECT_EQ(detail::getParticleParameter(88).Flag, detail::EPSF_MOTION_RANDOM);
  EXPECT_STREQ(detail::getParticleParameter(85).Name, "SpinPivotPoint");
  EXPECT_EQ(detail::getParticleParameter(89).Name, nullptr);
}

// ---- playback -------------------------------------------------------------------------

const std::vector<int32_t> KeyTimes = {0, 400, 1000};
const std::vector<float> PositionKeys = {0, 0, 0, 4, -2, 8, 10, 10, 10};

// Node "n1" moves through PositionKeys; "n2" moves the same; segments [0, 500) and [500, 1001).
std::vector<unsigned char> playedAsset(bool withClips, bool shared, int32_t start = 0, int32_t end = 1000) {
  kestrtest::AnimationAssetWriter w;
  for (int s = 0; s < 2; ++s) {
    AnimationDataBlock block;
    const int times = block.addS32(KeyTimes), keys = block.addFloats(PositionKeys);
    if (s == 0) {
      w.addAnimation(AnimationSpec("move1", "n1", 1).sampler(4, times, keys));
      w.addAnimation(AnimationSpec("move2", "n2", 1).sampler(4, times, keys));
    }
    w.addSegment(s == 0 ? 0 : 500, s == 0 ? 500 : 1001, block.build(), false);
  }
  w.setDefaultClip("all", start, end);
  if (withClips) w.addClip("middle", 200, 800).addClip("late", 600, 1000);
  w.setSharedKeyTimes(shared);
  return w.build();
}

class SceneNodeAnimatorPlayTest : public SceneFileTest {
 protected:
  void TearDown() override {
    if (a) a->drop();
    for (scene::ISceneNode* n : nodes) n->drop();
    db.reset();
    SceneFileTest::TearDown();
  }
  void open(bool withClips, bool shared = false, int32_t start = 0, int32_t end = 1000) {
    const std::string name = "play" + std::to_string(++serial) + ".bdae";
    data.write(name, playedAsset(withClips, shared, start, end));
    db.reset(new CColladaDatabase(name.c_str()));
    ASSERT_NE(db->getAnimationLibrary(), nullptr);
    a = new CSceneNodeAnimator(*db, &db->getAnimationLibrary()->getClipLibrary());
    a->addAnimationTrack(db->getAnimationEx(0));
    a->addAnimationTrack(db->getAnimationEx(1));
    for (int i = 0; i < 2; ++i) {
      nodes.push_back(new scene::CEmptySceneNode(i));
      a->setTarget(i, nodes.back(), nullptr);
    }
  }
  // The key-interpolated X position at time t.
  static float x(int t, bool step) {
    int k = 0;
    while (k + 1 < 3 && KeyTimes[k + 1] <= t) ++k;
    if (step || k == 2) return PositionKeys[3 * k];
    const float f = float(t - KeyTimes[k]) / float(KeyTimes[k + 1] - KeyTimes[k]);
    return PositionKeys[3 * k] + f * (PositionKeys[3 * k + 3] - PositionKeys[3 * k]);
  }

  std::unique_ptr<CColladaDatabase> db;
  CSceneNodeAnimator* a = nullptr;
  std::vector<scene::ISceneNode*> nodes;
  int serial = 0;
};

TEST_F(SceneNodeAnimatorPlayTest, TheDefaultClipPlaysWithoutLibraryAndClipZeroWithOne) {
  open(false);
  ASSERT_NE(a->getTimelineCtrl(), nullptr);
  EXPECT_EQ(a->getTimelineCtrl()->RangeStart, 0);
  EXPECT_EQ(a->getTimelineCtrl()->RangeEnd, 1000);
  EXPECT_EQ(a->getLength(), 1000);
  a->drop();
  a = nullptr;
  open(true);
  EXPECT_EQ(a->getTimelineCtrl()->getCurrentClipIndex(), 0);
  EXPECT_EQ(a->getTimelineCtrl()->RangeStart, 200);
  EXPECT_EQ(a->getTimelineCtrl()->RangeEnd, 800);
  EXPECT_EQ(a->getTimelineCtrl()->getTime(), 200);
  EXPECT_EQ(a->getLength(), 1000);  // the default clip's
}

TEST_F(SceneNodeAnimatorPlayTest, ADefaultClipAcrossTheWholeIntRangeSaturatesItsLength) {
  // A damaged file's clip times: the length is the int range's end, not an overflow, and the
  // clip plays on with and without a controller.
  open(false, false, INT32_MIN, INT32_MAX);
  EXPECT_EQ(a->getLength(), INT32_MAX);
  a->applyAnimationValues(100);
  a->setTimelineCtrl(nullptr);
  a->applyAnimationValues(200);
  EXPECT_TRUE(std::isfinite(nodes[0]->getPosition().X));
}

TEST_F(SceneNodeAnimatorPlayTest, StepModeHoldsKeysAndDefaultInterpolates) {
  open(false);
  for (bool step : {false, true}) {
    a->setInterpolationMode(step ? ISceneNodeAnimator::EIM_STEP : ISceneNodeAnimator::EIM_DEFAULT);
    a->getTimelineCtrl()->jumpTo(0);
    a->applyAnimationValues(10000);  // anchors the wall time
    for (int t : {0, 100, 399, 401, 700, 999}) {
      SCOPED_TRACE(testing::Message() << step << " " << t);
      a->getTimelineCtrl()->jumpTo(t);
      a->applyAnimationValues(20000 + t);
      EXPECT_EQ(a->getTimelineCtrl()->getTime(), t);
      EXPECT_NEAR(nodes[0]->getPosition().X, x(t, step), 1e-4f);
      EXPECT_NEAR(nodes[1]->getPosition().X, x(t, step), 1e-4f);
      float value[3] = {-1, -1, -1};
      a->getAnimationValue(0, t, value);
      EXPECT_NEAR(value[0], x(t, step), 1e-4f);
    }
  }
}

TEST_F(SceneNodeAnimatorPlayTest, ComputeThenApplyAtOneTimeAdvancesTheTimelineOnce) {
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    if (a) a->drop();
    for (scene::ISceneNode* n : nodes) n->drop();
    nodes.clear();
    open(false, shared);
    EXPECT_EQ(a->hasSharedKeys(), shared);
    a->applyAnimationValues(5000);  // anchors
    float computed[2][3] = {};
    a->setTarget(0, computed[0], nullptr);
    a->setTarget(1, computed[1], nullptr);
    a->computeAnimationValues(5550);
    EXPECT_EQ(a->getTimelineCtrl()->getTime(), 550);
    EXPECT_NEAR(computed[0][0], x(550, false), 1e-4f);
    EXPECT_NEAR(computed[1][2], 8 + (150.0f / 600.0f) * 2, 1e-4f);
    a->setTarget(0, nodes[0], nullptr);
    a->setTarget(1, nodes[1], nullptr);
    a->applyAnimationValues(5550);
    EXPECT_EQ(a->getTimelineCtrl()->getTime(), 550);
    EXPECT_NEAR(nodes[0]->getPosition().X, x(550, false), 1e-4f);
    EXPECT_NEAR(nodes[1]->getPosition().X, x(550, false), 1e-4f);
    // Past the end the loop wraps, and the block follows the wrapped time.
    a->applyAnimationValues(5550 + 600);
    EXPECT_EQ(a->getTimelineCtrl()->getTime(), 150);
    EXPECT_EQ(a->getCurrentBlock()->getSegment()->Start, 0);
    EXPECT_NEAR(nodes[0]->getPosition().X, x(150, false), 1e-4f);
  }
}

TEST_F(SceneNodeAnimatorPlayTest, BlockLookupClampsToTheCurrentClip) {
  open(true);
  const struct {
    int Clip, Time, SegmentStart;
  } cases[] = {{0, -100, 0}, {0, 5000, 500}, {0, 499, 0}, {1, 0, 500}, {1, 5000, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Clip << " " << c.Time);
    a->setAnimationClip(c.Clip);
    ASSERT_NE(a->getAnimationData(c.Time), nullptr);
    EXPECT_EQ(a->getCurrentBlock()->getData(), a->getAnimationData(c.Time));
    EXPECT_EQ(a->getCurrentBlock()->getSegment()->Start, c.SegmentStart);
  }
  // Clip 0 is [200, 800]: a value asked for past its end is the value at 800.
  a->setAnimationClip(0);
  float value[3] = {};
  a->getAnimationValue(0, 800, value);
  EXPECT_NEAR(value[0], x(800, false), 1e-4f);
}

TEST_F(SceneNodeAnimatorPlayTest, TracksEntriesInfosAndAttributes) {
  open(false);
  EXPECT_EQ(a->getTargetCount(), 2);
  EXPECT_EQ(a->getTargetSize(0), 12);
  EXPECT_EQ(a->getTargetsSize(), 24);
  EXPECT_STREQ(a->getBindURI(1), "n2");
  EXPECT_EQ(a->getAnimationTrack(0), db->getAnimationEx(0)->Channels);
  EXPECT_EQ(a->getAnimationTrackEx(1), db->getAnimationEx(1)->Track);

  // The animator keeps its own copy of an info.
  {
    animation_track::CMaterialApplicatorInfo info("Tint", 7);
    a->setTarget(0, nodes[0], &info);
  }
  auto* kept = static_cast<animation_track::CMaterialApplicatorInfo*>(a->getApplicatorInfo(0));
  ASSERT_NE(kept, nullptr);
  EXPECT_STREQ(kept->Name, "Tint");
  EXPECT_EQ(kept->ParameterId, 7);
  a->removeAnimationTracks();
  EXPECT_EQ(a->getTargetCount(), 2);
  EXPECT_EQ(a->getApplicatorInfo(0), nullptr);
  EXPECT_EQ(a->getTarget(0), nodes[0]);

  a->removeAnimationTrack(db->getAnimationEx(0));
  ASSERT_EQ(a->getTargetCount(), 1);
  EXPECT_STREQ(a->getBindURI(0), "n2");
  a->removeAnimationTrack(db->getAnimationEx(0));
  EXPECT_EQ(a->getTargetCount(), 1);
  for (int i = 0; i < 5; ++i) a->addAnimationTrack(db->getAnimationEx(0));
  EXPECT_EQ(a->getTargetCount(), 6);
  EXPECT_EQ(a->getTarget(5), nullptr);

  io::CAttributes attributes;
  a->setInterpolationMode(ISceneNodeAnimator::EIM_LINEAR);
  a->serializeAttributes(&attributes, nullptr);
  const char* names[] = {"BlendOutWeight", "Start", "End", "Length", "Interpolation Type", "Binded to", "Source"};
  ASSERT_EQ(attributes.getAttributeCount(), 7u);
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(attributes.getAttributeName(i), names[i]);
  EXPECT_FLOAT_EQ(attributes.getFloat("BlendOutWeight"), 1.0f);
  EXPECT_FLOAT_EQ(attributes.getFloat("End"), 1.0f);
  EXPECT_FLOAT_EQ(attributes.getFloat("Length"), 1.0f);
  EXPECT_STREQ(attributes.getEnum("Interpolation Type"), "Linear");
  EXPECT_EQ(std::string(attributes.getString("Binded to").c_str()), "");
  EXPECT_NE(std::string(attributes.getString("Source").c_str()).find("play"), std::string::npos);
}

TEST_F(SceneNodeAnimatorPlayTest, ASharedKeysAssetSearchesTheKeysOncePerPass) {
  // "late" keys differ from "early" ones: with the shared flag the search made for the
  // first track serves the second too (key 1 and its fraction), without it each searches.
  for (bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    kestrtest::AnimationAssetWriter w;
    AnimationDataBlock block;
    const int early = block.addS32({0, 400, 1000}), late = block.addS32({0, 500, 1000});
    const int keys = block.addFloats(PositionKeys);
    w.addAnimation(AnimationSpec("a", "n1", 1).sampler(4, early, keys));
    w.addAnimation(AnimationSpec("b", "n2", 1).sampler(4, late, keys));
    w.addSegment(0, 1001, block.build(), false);
    w.setDefaultClip("all", 0, 1000);
    w.setSharedKeyTimes(shared);
    const std::string name = std::string("shared") + (shared ? "1" : "0") + ".bdae";
    data.write(name, w.build());
    CColladaDatabase d(name.c_str());
    CSceneNodeAnimator* s = new CSceneNodeAnimator(d, nullptr);
    s->addAnimationTrack(d.getAnimationEx(0));
    s->addAnimationTrack(d.getAnimationEx(1));
    scene::CEmptySceneNode n1(1), n2(2);
    n1.grab(), n2.grab();  // never dropped to 0 on the stack
    s->setTarget(0, &n1, nullptr);
    s->setTarget(1, &n2, nullptr);
    s->applyAnimationValues(0);
    s->getTimelineCtrl()->jumpTo(450);
    s->applyAnimationValues(1);
    EXPECT_NEAR(n1.getPosition().X, 4 + (50.0f / 600.0f) * 6, 1e-4f);
    const float own = (450.0f / 500.0f) * 4;
    EXPECT_NEAR(n2.getPosition().X, shared ? 4 + (50.0f / 600.0f) * 6 : own, 1e-4f);
    s->drop();
  }
}

TEST_F(SceneNodeAnimatorPlayTest, APassWithoutDataAppliesNothingAndTheTimeStillAdvances) {
  kestrtest::AnimationAssetWriter w;
  AnimationDataBlock block;
  w.addAnimation(AnimationSpec("a", "n1", 1).sampler(4, block.addS32(KeyTimes), block.addFloats(PositionKeys)));
  w.addRawSegment(0, 1001, 1 << 20, 256);  // past the end of the file
  w.setDefaultClip("all", 0, 1000);
  data.write("lost.bdae", w.build());
  db.reset(new CColladaDatabase("lost.bdae"));
  a = new CSceneNodeAnimator(*db, nullptr);
  a->addAnimationTrack(db->getAnimationEx(0));
  nodes.push_back(new scene::CEmptySceneNode(1));
  nodes[0]->setPosition(core::vector3df(-7, -7, -7));
  a->setTarget(0, nodes[0], nullptr);
  a->applyAnimationValues(100);
  a->applyAnimationValues(350);
  EXPECT_EQ(a->getTimelineCtrl()->getTime(), 250);
  EXPECT_EQ(a->getAnimationData(250), nullptr);
  EXPECT_FLOAT_EQ(nodes[0]->getPosition().X, -7);
  float value[3] = {5, 5, 5};
  a->getAnimationValue(0, 250, value);
  EXPECT_FLOAT_EQ(value[0], 5);
}

TEST_F(SceneNodeAnimatorPlayTest, WithoutAControllerTheClipTimeIsTheTimeModuloTheLength) {
  open(true);
  a->setTimelineCtrl(nullptr);
  for (unsigned int t : {250u, 1250u, 2999u}) {
    a->applyAnimationValues(t);
    // The default clip [0, 1000]; without a controller the block is clip 0's, clamped.
    const int clip = static_cast<int>(t % 1000);
    EXPECT_NEAR(nodes[0]->getPosition().X, x(std::min(std::max(clip, 0), 1000), false), 1e-4f) << t;
  }
}

TEST_F(SceneNodeAnimatorPlayTest, TimeUpdatesHandTheEventsManagerBothTimesAndTheRange) {
  open(true);
  // Without events the update only moves the timeline (times are truncated from float
  // seconds: 0.2 + 0.3 gives 499).
  a->updateTime(1000);
  a->updateTime(1300);
  EXPECT_NEAR(a->getTimelineCtrl()->getTime(), 500, 1);
  CEventsDouble* events = new CEventsDouble();
  a->setEventsManager(events);
  std::vector<std::vector<int>> expected;
  for (unsigned int wall : {1500u, 1800u}) {  // the second passes 800 and wraps to about 400
    const int previous = a->getTimelineCtrl()->getTime();
    a->updateTime(wall);
    expected.push_back({previous, a->getTimelineCtrl()->getTime(), 200, 800});
  }
  EXPECT_EQ(events->Calls, expected);
  EXPECT_LT(expected[1][1], expected[1][0]);
  EXPECT_NEAR(expected[1][1], 400, 1);

  // Events go where the animator's callback says, also when it changes after the events
  // manager was made.
  CColladaDatabase sample(write("events.bdae").c_str());
  CEventsManager* real = new CEventsManager(sample.getRoot().ref(rec::root::Events));
  real->setCallback(a->getEventsCallback(), a->getEventsCallbackUserData());
  a->setEventsManager(real);
  int user = 0;
  const EventsCallback callback = [](const STriggeredEvent&, void*) {};
  a->setEventsCallback(callback, &user);
  EXPECT_EQ(real->getCallback(), callback);
  EXPECT_EQ(real->getUserData(), &user);

  // An animator without tracks keeps its time and calls nobody.
  CSceneNodeAnimator* empty = new CSceneNodeAnimator(*db, nullptr);
  CEventsDouble* quiet = new CEventsDouble();
  empty->setEventsManager(quiet);
  empty->applyAnimationValues(0);
  empty->applyAnimationValues(300);
  empty->updateTime(600);
  EXPECT_TRUE(quiet->Calls.empty());
  EXPECT_EQ(empty->getTimelineCtrl()->getTime(), 0);
  EXPECT_EQ(empty->getEventsCallback(), &FxEchoNotHandledEvents);
  empty->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
