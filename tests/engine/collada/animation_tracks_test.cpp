// The track family and the named tracks: values of keys, interpolation, relative values,
// blending and adding, and what each writes to its target. Rotations and the texture
// matrix are checked against glm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "collada/animation/CAnimationTrackFamily.h"
#include "collada/animation/CColladaAnimationTrackFloat.h"
#include "collada/animation/CColladaAnimationTrackOffsetUV.h"
#include "collada/animation/CColladaAnimationTrackVisibility.h"
#include "collada/animation/CColladaAnimationTrackWeight.h"
#include "core/SSharedString.h"
#include "engine/collada/AnimationTestSupport.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/EngineLogCapture.h"
#include "support/video/MaterialSamples.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;
using namespace animation_track;

// The same rotation (q and -q turn alike).
void expectSameRotation(const float* q, const glm::quat& g, float tolerance = 1e-5f) {
  // A negative dot product puts q and g in opposite hemispheres, so g's components are flipped
  // before the comparison. The array order is x, y, z, w, while glm's quaternion constructor takes
  // w first.
  const float sign = q[3] * g.w + q[0] * g.x + q[1] * g.y + q[2] * g.z < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(q[0], sign * g.x, tolerance);
  EXPECT_NEAR(q[1], sign * g.y, tolerance);
  EXPECT_NEAR(q[2], sign * g.z, tolerance);
  EXPECT_NEAR(q[3], sign * g.w, tolerance);
}

// Material renderers keep their parameter names in the shared string heap.
struct SharedStringHeap {
  SharedStringHeap() { core::initSharedStringHeap(true); }
  ~SharedStringHeap() { core::initSharedStringHeap(false); }
};

// Holds the one reference that creation gives and drops it in the destructor, so the node is
// released even when a failed ASSERT leaves the test early.
struct NodeHolder {
  NodeHolder() : Node(new scene::CEmptySceneNode(1)) {}
  ~NodeHolder() { Node->drop(); }
  scene::CEmptySceneNode* Node;
};

// Builds a one-key animation of the given type just to see which track it is given. The animation
// dies on return, but the pointer stays usable because tracks are shared single instances. The
// result of finish is ignored, since callers also ask for types that get null.
const IAnimationTrackEx* trackOf(int32_t type, uint32_t quantisation = 2) {
  MemoryAnimation m(type);
  // Some types get no track without a default value, so one is always set here. Its first three
  // numbers also serve as a unit axis for the angle tracks.
  m.setDefault({0, 0, 1, 0});
  // Storage 2 means plain floats and needs no setup. For the others, scale 1 and offset 0 are
  // given for each of up to four components.
  if (quantisation != 2) m.setQuantisation(quantisation, {1, 1, 1, 1}, {0, 0, 0, 0});
  AnimationDataBlock block;
  block.addS32({0});
  block.addFloats({0, 0, 0, 0});
  m.finish(block);
  return m.Anim.Track;
}

TEST(AnimationTracks, EachClassHasOneInstance) {
  typedef CVirtualEx<CApplyValueEx<core::vector3df, CSceneNodePositionMixin<short>>> Track;
  EXPECT_EQ(Track::getInstance(), Track::getInstance());
  // The same type number maps to a different class for each key storage: 0 reads bytes, 1 reads
  // shorts and 2 reads floats. The track is therefore identified by type and storage together.
  EXPECT_EQ(trackOf(1, 1), Track::getInstance());
  EXPECT_EQ(trackOf(14), CWeightEx::getInstance());
  EXPECT_EQ(trackOf(20), CVisibilityEx::getInstance());
  EXPECT_EQ(trackOf(30), CFloatEx::getInstance());
  EXPECT_EQ(trackOf(107), CTextureTransformEx::getInstance());
  EXPECT_NE(trackOf(2), trackOf(3));
  EXPECT_NE(trackOf(1, 0), trackOf(1, 1));
  EXPECT_EQ(trackOf(6), trackOf(9));
  EXPECT_EQ(trackOf(1, 3), nullptr);  // an unknown key storage
  for (int32_t none : {0, 15, 17, 19, 21, 27, 89, 103, 110}) EXPECT_EQ(trackOf(none), nullptr) << none;
  // Sizes are in bytes for one whole value: three floats make 12, four floats make 16 and a
  // three-byte colour makes 3.
  EXPECT_EQ(trackOf(12)->getValueSize(), 12);
  EXPECT_EQ(trackOf(5)->getValueSize(), 16);
  EXPECT_EQ(trackOf(16)->getValueSize(), 3);
}

TEST(AnimationTracks, FloatVectorsBlendAsWeightedSumsWithoutNormalising) {
  const IAnimationTrackEx* t = trackOf(10);
  float two[6] = {1, 2, 3, 3, 4, 5};
  float weights[2] = {0.5f, 0.25f};
  float out[3];
  // The weights add up to 0.75 and the sum is not divided by that: 0.5 x 1 + 0.25 x 3 = 1.25 for
  // the first component.
  t->getBlendedValue(two, weights, 2, out);
  EXPECT_FLOAT_EQ(out[0], 1.25f);
  EXPECT_FLOAT_EQ(out[1], 2.0f);
  EXPECT_FLOAT_EQ(out[2], 2.75f);
  t->getAddedValue(two, weights, 2, out);
  EXPECT_FLOAT_EQ(out[2], 2.75f);
  float quarter = 0.25f;
  // The weight plays no part here: the middle component stays 2 instead of becoming 0.5. With a
  // count of zero, the next call still writes the output, as zeros.
  t->getBlendedValue(two, &quarter, 1, out);  // one value: copied
  EXPECT_EQ(out[1], 2.0f);
  t->getBlendedValue(two, weights, 0, out);
  EXPECT_EQ(out[0], 0.0f);
  t->getIdentityValue(out);
  EXPECT_EQ(out[2], 0.0f);
}

TEST(AnimationTracks, QuantisedKeysReadOffsetPlusScaledInteger) {
  {
    MemoryAnimation m(1);
    // The scales come first, then the offsets, one per component. The lowest short gives 10 +
    // 0.001 x -32768 = -22.768, and the third component gives 1 + 2 x 100 = 201.
    m.setQuantisation(1, {0.001f, 1, 2}, {10, 0, 1});
    AnimationDataBlock block;
    block.addS32({0});
    block.addS16({-32768, 0, 100});
    ASSERT_TRUE(m.finish(block));
    float v[3];
    m.track()->getKeyBasedValue(m.accessor(), 0, v);
    EXPECT_FLOAT_EQ(v[0], 10 - 32.768f);
    EXPECT_EQ(v[1], 0.0f);
    EXPECT_EQ(v[2], 201.0f);
  }
  {
    MemoryAnimation m(11);
    // This type drives one component, so it has one scale and one offset. The byte must be read as
    // signed: 3 + 0.5 x -1 = 2.5, where an unsigned 255 would give 130.5. The second component
    // comes from the default.
    m.setDefault({4, 5, 6}).setQuantisation(0, {0.5f}, {3});
    AnimationDataBlock block;
    block.addS32({0});
    block.addS8({-1});  // the byte 0xFF
    ASSERT_TRUE(m.finish(block));
    float v[3];
    m.track()->getKeyBasedValue(m.accessor(), 0, v);
    EXPECT_EQ(v[0], 3 - 0.5f);
    EXPECT_EQ(v[1], 5.0f);
  }
}

TEST(AnimationTracks, ComponentTracksWriteWholeVectorsFromTheDefault) {
  MemoryAnimation m(3);
  // Each key holds only the Y value. X and Z are filled from this default, so every value the
  // track produces is a full vector.
  m.setDefault({1, 2, 3});
  AnimationDataBlock block;
  block.addS32({0, 100, 200});
  block.addFloats({5, 7, 2});
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  float v[3];
  m.track()->getKeyBasedValue(acc, 0, v);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 5.0f);
  EXPECT_EQ(v[2], 3.0f);
  m.track()->getKeyBasedValue(acc, 0, 1, 0.5f, v);
  EXPECT_EQ(v[1], 6.0f);
  EXPECT_EQ(v[2], 3.0f);
  m.track()->getKeyBasedValue(acc, 2, 0, 1, 0.25f, v);  // (5 - 2) + 0.25 x ((7 - 2) - (5 - 2))
  EXPECT_FLOAT_EQ(v[1], 3.5f);
  NodeHolder n;
  // Starting from 9 in all components shows that applying the track replaces X and Z with the
  // default's 1 and 3 rather than keeping what the node had.
  n.Node->setPosition(core::vector3df(9, 9, 9));
  int hint = 0;
  m.track()->applyValue(acc, 0, n.Node, nullptr, hint, true);
  EXPECT_EQ(n.Node->getPosition(), core::vector3df(1, 5, 3));
  float back[3];
  m.track()->retrieveValue(n.Node, back);
  EXPECT_EQ(back[1], 5.0f);
}

TEST(AnimationTracks, WholeVectorsRelativeValues) {
  MemoryAnimation m(1);
  AnimationDataBlock block;
  block.addS32({0, 100, 200});
  block.addFloats({2, 2, 2, 4, 4, 4, 8, 8, 8});
  ASSERT_TRUE(m.finish(block));
  float v[3];
  // In the relative forms the first key is the base whose value is subtracted. A key relative to
  // itself therefore gives zero.
  m.track()->getKeyBasedValue(m.accessor(), 1, 1, v);
  EXPECT_EQ(v[0], 0.0f);
  m.track()->getKeyBasedValue(m.accessor(), 0, 1, 2, 0.25f, v);  // 4 + 0.25 x 4 - 2
  EXPECT_EQ(v[2], 3.0f);
  // Applied relative to a base time, the node gets the value through its setter.
  NodeHolder n;
  int hint = 0;
  // The base time is 0 and the sampled time 200, so the node receives 8 - 2 = 6 in each component,
  // not the key's own 8.
  m.track()->applyValue(m.accessor(), 0, 200, n.Node, nullptr, hint, true);
  EXPECT_EQ(n.Node->getPosition(), core::vector3df(6, 6, 6));
  EXPECT_EQ(hint, 1);  // window 1 holds 200 at its end
}

TEST(AnimationTracks, RotationInterpolationBlendAndAddMatchGlm) {
  const IAnimationTrackEx* t = trackOf(5);
  const glm::quat g1 = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3)));
  const glm::quat g2 = glm::angleAxis(1.7f, glm::normalize(glm::vec3(-1, 0.5f, 2)));
  const glm::quat g3 = glm::angleAxis(2.2f, glm::normalize(glm::vec3(0, 1, 0)));
  MemoryAnimation m(5);
  AnimationDataBlock block;
  block.addS32({0, 100});
  block.addFloats({g1.x, g1.y, g1.z, g1.w, g2.x, g2.y, g2.z, g2.w});
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  float q[4];
  // At fractions 0 and 1 the key's own components come back exactly, which is why these checks use
  // equality and not a tolerance. A result that had gone through a slerp could differ in the last
  // bits or in sign.
  m.track()->getKeyBasedValue(acc, 0, 1, 0.0f, q);
  EXPECT_EQ(q[0], g1.x);
  EXPECT_EQ(q[3], g1.w);
  m.track()->getKeyBasedValue(acc, 0, 1, 1.0f, q);
  EXPECT_EQ(q[1], g2.y);
  EXPECT_EQ(q[3], g2.w);
  m.track()->getKeyBasedValue(acc, 0, 1, 0.4f, q);
  expectSameRotation(q, glm::slerp(g1, g2, 0.4f));
  m.track()->getKeyBasedValue(acc, 1, 1, q);  // relative to itself
  expectSameRotation(q, glm::quat(1, 0, 0, 0));
  // A relative rotation is the target times the conjugate of the base, in that order: it is the
  // turn which, applied after g1, gives g2. Swapping the factors would give a different turn when
  // the axes differ.
  m.track()->getKeyBasedValue(acc, 0, 1, q);
  expectSameRotation(q, g2 * glm::conjugate(g1));
  // The interpolation comes first and the base is removed from its result. The arguments are the
  // base key, the two keys to interpolate, then the fraction.
  m.track()->getKeyBasedValue(acc, 0, 0, 1, 0.4f, q);
  expectSameRotation(q, glm::slerp(g1, g2, 0.4f) * glm::conjugate(g1));

  float values[12] = {g1.x, g1.y, g1.z, g1.w, g2.x, g2.y, g2.z, g2.w, g3.x, g3.y, g3.z, g3.w};
  float ones[3] = {1.0f, 0.5f, 0.5f};
  t->getBlendedValue(values, ones, 3, q);  // a first weight of exactly 1 ends the blend
  EXPECT_EQ(q[0], g1.x);
  // A leading weight of zero is passed over, so g1 leaves no trace and the blend starts at g2. The
  // next fraction is 0.75 / (0.25 + 0.75) = 0.75.
  float skip[3] = {0.0f, 0.25f, 0.75f};
  t->getBlendedValue(values, skip, 3, q);
  expectSameRotation(q, glm::slerp(g2, g3, 0.75f));
  // The blend runs pair by pair, and each new rotation's share is its weight over the sum so far:
  // g2 enters with 0.25 / 0.75, then g3 with 0.25 / 1. The result depends on the order of the
  // inputs.
  float thirds[3] = {0.5f, 0.25f, 0.25f};
  t->getBlendedValue(values, thirds, 3, q);
  expectSameRotation(q, glm::slerp(glm::slerp(g1, g2, 0.25f / 0.75f), g3, 0.25f));
  // When all weights are zero, or there are no values at all, the output is still written and
  // holds the identity rotation.
  float zeros[3] = {0, 0, 0};
  t->getBlendedValue(values, zeros, 3, q);
  expectSameRotation(q, glm::quat(1, 0, 0, 0));
  t->getBlendedValue(values, zeros, 0, q);
  EXPECT_EQ(q[3], 1.0f);

  t->getAddedValue(values, zeros, 1, q);
  EXPECT_EQ(q[3], 1.0f);
  // Adding scales each layer from the identity by its weight and multiplies it on the left of the
  // result so far, so later layers turn last. The negative weight turns the opposite way: -0.25 of
  // g3 equals 0.25 of its conjugate.
  float layers[3] = {1.0f, 0.5f, -0.25f};
  t->getAddedValue(values, layers, 3, q);
  const glm::quat id(1, 0, 0, 0);
  expectSameRotation(q, glm::slerp(id, glm::conjugate(g3), 0.25f) * glm::slerp(id, g2, 0.5f) * glm::slerp(id, g1, 1.0f));
  t->getIdentityValue(q);
  EXPECT_EQ(q[3], 1.0f);
  EXPECT_EQ(q[0], 0.0f);
}

// Rotation keys: pairs nearly parallel (the inline blend), pairs of opposite sign, pairs
// far apart (the wide slerp), repeated keys and exact identities (squared length 1).
std::vector<float> rotationKeys() {
  std::vector<float> keys;
  // A fixed seed gives the same keys on every run, so a failure can be repeated. Dropping the low
  // eight bits leaves 24, which a float holds exactly, so the results lie from 0 up to but not
  // including 1.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  auto add = [&keys](const glm::quat& g) { keys.insert(keys.end(), {g.x, g.y, g.z, g.w}); };
  for (int i = 0; i < 48; ++i) {
    // The Z component is at least 0.1 before normalising, so the axis can never have zero length.
    const glm::vec3 axis = glm::normalize(glm::vec3(next() - 0.5f, next() - 0.5f, next() + 0.1f));
    // Every third key takes any angle up to 6 radians. The others grow slowly with the index: key
    // 10 lies between 0.5 and 0.8 radians.
    const float angle = i % 3 == 0 ? 6.0f * next() : 0.05f * i + 0.3f * next();
    // Every fifth key is negated, which leaves its rotation the same but makes the dot product
    // with its neighbours change sign.
    add(i % 5 == 4 ? -glm::angleAxis(angle, axis) : glm::angleAxis(angle, axis));
  }
  add(glm::quat(1, 0, 0, 0));
  add(glm::quat(1, 0, 0, 0));
  // With w first, this is a half turn about X. Its dot product with the identity before it is
  // exactly 0, the widest a pair can be.
  add(glm::quat(0, 1, 0, 0));
  add(glm::quat(0, 1, 0, 0));
  return keys;
}

// Comparing bytes is stricter than comparing values: 0.0 and -0.0 count as different here, while a
// NaN matches a NaN of the same bits.
bool sameBits(const float* a, const float* b, int n) { return std::memcmp(a, b, 4 * n) == 0; }

// The time-based evaluation's written-out pair blend against the general weighted blend of
// the same two keys (weights 1 - t and t): the same bits for every pair and fraction,
// including fractions whose weights do not sum to 1.
TEST(AnimationTracks, RotationPairBlendIsTheGeneralBlendBitForBit) {
  const std::vector<float> keys = rotationKeys();
  const int count = static_cast<int>(keys.size() / 4);
  std::vector<int32_t> times(count);
  for (int k = 0; k < count; ++k) times[k] = 100 * k;
  MemoryAnimation m(5);
  AnimationDataBlock block;
  block.addS32(times);
  block.addFloats(keys);
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  // The tiny fractions leave 1 - t rounded to exactly 1. For 16777218 the first weight should be
  // -16777217, which a float cannot hold; it rounds to -16777216, so the two weights sum to 2.
  const float fractions[] = {0.0f, 1e-30f, 1e-9f, 0.1f, 0.25f, 1.0f / 3, 0.5f, 0.7f, 0.999999f, 1.0f, 1.5f, -0.25f,
                             16777218.0f};
  int wide = 0;
  for (int k = 0; k + 1 < count; ++k) {
    const float* a = &keys[4 * k];
    // The absolute value makes a key and its negated twin count as close. The 52 keys form 51
    // pairs, and the two checks after the loop demand at least 6 wide pairs and at least 5 that
    // are not, so that both kinds of pair stay covered.
    if (1.0f - std::fabs(a[0] * a[4] + a[1] * a[5] + a[2] * a[6] + a[3] * a[7]) >= 0.05f) ++wide;
    for (float t : fractions) {
      float fast[4], general[4], pair[8], weights[2] = {1.0f - t, t};
      // Keys lie end to end, so eight floats from key k hold both keys of the pair. The blend gets
      // a copy because its input is not const-protected by contract: the texture transform's
      // blend, for one, changes its input.
      std::memcpy(pair, a, sizeof pair);
      m.track()->getKeyBasedValue(acc, k, k + 1, t, fast);
      m.track()->getBlendedValue(pair, weights, 2, general);
      EXPECT_TRUE(sameBits(fast, general, 4)) << "keys " << k << " fraction " << t;
    }
  }
  EXPECT_GT(wide, 5);
  EXPECT_LT(wide, count - 5);
  // Through the hinted search (the same search from the same hint gives the keys and the
  // fraction), with and without the key-search cache.
  SAnimationKeySearchCache cache;
  cache.Enabled = true;
  const SAnimationAccessor cached(acc.getAnimation(), acc.getData(), &cache);
  // The plain and the cached search each carry their own hint from step to step, so neither can
  // help or disturb the other.
  int hint = 0, cachedHint = 0;
  // The times start before the first key and end after the last. A step of 7 against a key spacing
  // of 100 lands on many different fractions, not just on the keys.
  for (int time = -50; time <= 100 * count + 50; time += 7) {
    int key = 0;
    float f = 0.0f;
    float expected[4], hinted[4], viaCache[4];
    // A true result means the time falls between key and key + 1, with f as the fraction. On
    // false, key alone gives the value and key + 1 must not be read.
    if (acc.findKeyFrameNo(0, time, key, f, hint))
      m.track()->getKeyBasedValue(acc, key, key + 1, f, expected);
    else
      m.track()->getKeyBasedValue(acc, key, expected);
    m.track()->getValue(acc, time, hinted, hint, true);
    m.track()->getValue(cached, time, viaCache, cachedHint, true);
    EXPECT_TRUE(sameBits(hinted, expected, 4)) << "time " << time;
    EXPECT_TRUE(sameBits(viaCache, expected, 4)) << "time " << time;
    EXPECT_EQ(hint, key);
    EXPECT_EQ(cachedHint, key);
  }
}

TEST(AnimationTracks, AngleTracksTurnAboutTheDefaultAxis) {
  MemoryAnimation m(9);
  m.setDefault({0, 0, 1, 0});
  const float pi = 3.14159265f;
  AnimationDataBlock block;
  // Each key is a single angle in radians, and the axis is the first three numbers of the default.
  // The key pi gives sin(pi/2) = 1 in Z; its cosine is not exactly 0 in float, so the check uses
  // the computed one.
  block.addS32({0, 100, 200});
  block.addFloats({pi, 0.5f, 1.5f});
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  float q[4];
  m.track()->getKeyBasedValue(acc, 0, q);
  EXPECT_EQ(q[0], 0.0f);
  EXPECT_EQ(q[2], 1.0f);
  EXPECT_EQ(q[3], std::cos(pi / 2));
  m.track()->getKeyBasedValue(acc, 1, 2, 0.5f, q);  // the angle interpolates: 1.0
  expectSameRotation(q, glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
  m.track()->getKeyBasedValue(acc, 1, 2, q);
  expectSameRotation(q, glm::angleAxis(1.5f, glm::vec3(0, 0, 1)) * glm::conjugate(glm::angleAxis(0.5f, glm::vec3(0, 0, 1))));
  // The angle becomes 0.5 + 0.25 x 1.0 = 0.75 before the base key's turn of pi is taken off. With
  // a fixed axis this matches the slerp of the two rotations.
  m.track()->getKeyBasedValue(acc, 0, 1, 2, 0.25f, q);
  expectSameRotation(q, glm::slerp(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)), glm::angleAxis(1.5f, glm::vec3(0, 0, 1)), 0.25f) *
                            glm::conjugate(glm::angleAxis(pi, glm::vec3(0, 0, 1))));
  NodeHolder n;
  int hint = 0;
  m.track()->applyValue(acc, 150, n.Node, nullptr, hint, true);
  // The node's rotation is read through the address of X as four floats in a row, x to w.
  expectSameRotation(&n.Node->getRotation().X, glm::angleAxis(1.0f, glm::vec3(0, 0, 1)));
}

TEST(AnimationTracks, ComponentAngleAndTextureTracksNeedADefaultValue) {
  kestrtest::EngineLogCapture logs;
  // One message is expected for each of the five types, so the capture has to exist before the
  // loop starts.
  for (int32_t type : {2, 9, 12, 52, 106}) {
    MemoryAnimation m(type);
    AnimationDataBlock block;
    block.addS32({0});
    block.addFloats({1});
    EXPECT_FALSE(m.finish(block)) << type;
    EXPECT_EQ(m.Anim.Track, nullptr) << type;
  }
  EXPECT_EQ(logs.count("has no default value; it gets no track"), 5);
}

TEST(AnimationTracks, ByteColoursTruncateAndKeepTheLowEightBits) {
  const IAnimationTrackEx* light = trackOf(16);
  uint8_t two[6] = {10, 200, 0, 11, 100, 0};
  float halves[2] = {0.5f, 0.5f};
  uint8_t out[3];
  light->getBlendedValue(two, halves, 2, out);
  EXPECT_EQ(out[0], 10);  // 10.5 truncated
  float ones[2] = {1, 1};
  light->getAddedValue(two, ones, 2, out);
  EXPECT_EQ(out[1], 44);  // 300
  // A negative sum stops at 0 and does not wrap: -1 x 10 gives 0, where the low eight bits of -10
  // would give 246. Sums above 255 do wrap, as 200 + 100 = 300 leaves 44.
  float negative[2] = {-1, 0};
  light->getBlendedValue(two, negative, 2, out);
  EXPECT_EQ(out[0], 0);

  MemoryAnimation m(16);
  AnimationDataBlock block;
  block.addS32({0});
  block.addU8({255, 128, 0});
  ASSERT_TRUE(m.finish(block));
  boost::intrusive_ptr<video::CLight> l = video::CLight::allocate();
  int hint = 0;
  m.track()->applyValue(m.accessor(), 0, l.get(), nullptr, hint, false);
  EXPECT_EQ(l->DiffuseColor.r, 1.0f);
  EXPECT_EQ(l->DiffuseColor.g, 128.0f / 255);
  EXPECT_EQ(l->DiffuseColor.b, 0.0f);
  EXPECT_EQ(l->DiffuseColor.a, 1.0f);
  // Reading back scales by 255 and truncates: 0.999 x 255 = 254.7 becomes 254. The negative green
  // becomes 0.
  l->DiffuseColor.r = 0.999f;
  l->DiffuseColor.g = -0.5f;
  m.track()->retrieveValue(l.get(), out);
  EXPECT_EQ(out[0], 254);
  EXPECT_EQ(out[1], 0);
}

TEST(AnimationTracks, MaterialParametersGoThroughTheApplicatorInfosId) {
  // Declared before the samples so that it is destroyed after them: the renderer's names must be
  // gone before the heap shuts down.
  SharedStringHeap heap;
  kestrtest::SMaterialSamples s;
  video::CMaterial* material = s.Material.get();
  const uint16_t tintId = s.Renderer->getParameterID("Tint"), weightsId = s.Renderer->getParameterID("Weights");
  CMaterialApplicatorInfo tint("Tint", tintId), weights("Weights", weightsId);
  {
    // Three bytes: a colour with alpha 255.
    MemoryAnimation m(104);
    m.Samplers[0].ValueType = 1;
    m.Samplers[0].ComponentCount = 3;
    AnimationDataBlock block;
    block.addS32({0});
    block.addU8({10, 20, 30});
    ASSERT_TRUE(m.finish(block));
    int hint = 0;
    m.track()->applyValue(m.accessor(), 0, material, &tint, hint, false);
    video::SColorf c;
    ASSERT_TRUE(material->getParameterCvt(tintId, 0u, c));
    EXPECT_NEAR(c.r, 10 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.g, 20 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.b, 30 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 1.0f, 1e-6f);
  }
  {
    // One float for component 2 of a four-float parameter.
    MemoryAnimation m(104);
    // The last argument is a bit mask, and 4 has only bit 2 set, so the single float per key
    // replaces component 2. The others keep the default's values.
    m.setDefault({0.1f, 0.2f, 0.3f, 0.4f}, 4);
    AnimationDataBlock block;
    block.addS32({0});
    block.addFloats({0.9f});
    ASSERT_TRUE(m.finish(block));
    float v[4];
    m.track()->getKeyBasedValue(m.accessor(), 0, v);
    EXPECT_EQ(v[0], 0.1f);
    EXPECT_EQ(v[1], 0.2f);
    EXPECT_EQ(v[2], 0.9f);
    EXPECT_EQ(v[3], 0.4f);
    // Sevens mark the buffer, so an unchanged 7 proves that reading back from a material writes
    // nothing.
    float untouched[4] = {7, 7, 7, 7};
    m.track()->retrieveValue(material, untouched);
    EXPECT_EQ(untouched[0], 7.0f);
  }
  {
    MemoryAnimation m(104);
    m.setDefault({0.0f}, 1);
    AnimationDataBlock block;
    block.addS32({0});
    block.addFloats({2.5f});
    ASSERT_TRUE(m.finish(block));
    float v = 6.5f;
    // This form writes the value it is handed, 6.5, and does not look at the key's 2.5.
    m.track()->applyValue(&v, material, &weights);
    float got = 0;
    ASSERT_TRUE(material->getParameterCvt(weightsId, 0u, got));
    EXPECT_EQ(got, 6.5f);
  }
}

TEST(AnimationTracks, MaterialChannelSelection) {
  // Mask and Components describe the default value, Count the floats or bytes per key. A
  // single-bit mask must name an existing component: mask 4 with 3 components gives 12 bytes, mask
  // 8 with 3 gives no track. Float masks with several bits, such as 5, select the whole parameter.
  struct SCase {
    int32_t ValueType, Count;
    uint32_t Mask;
    int32_t Components;
    int Size;  // 0: no track
  } cases[] = {
      {6, 2, 0, 0, 8},  {6, 4, 0, 0, 16}, {6, 1, 1, 1, 4},  {6, 1, 3, 1, 4},  {6, 1, 2, 1, 0},
      {6, 1, 4, 3, 12}, {6, 1, 8, 3, 0},  {6, 1, 8, 4, 16}, {6, 1, 5, 2, 8},  {6, 5, 0, 0, 0},
      {1, 3, 0, 0, 3},  {1, 4, 0, 0, 4},  {1, 1, 2, 4, 4},  {1, 1, 15, 4, 4}, {1, 1, 3, 4, 0},
      {1, 1, 1, 1, 0},  {2, 1, 1, 1, 0},
  };
  for (const SCase& c : cases) {
    MemoryAnimation m(104);
    m.Samplers[0].ValueType = c.ValueType;
    m.Samplers[0].ComponentCount = c.Count;
    m.setDefault(std::vector<float>(4, 0.0f), c.Mask);
    // Set after setDefault so that the case's count is the one in force. Four zeros are stored,
    // enough for the largest count in the table.
    m.Default.ComponentCount = c.Components;
    AnimationDataBlock block;
    block.addS32({0});
    block.addFloats({0, 0, 0, 0, 0});
    m.finish(block);
    EXPECT_EQ(m.Anim.Track ? m.Anim.Track->getValueSize() : 0, c.Size)
        << c.ValueType << " " << c.Count << " " << c.Mask << " " << c.Components;
  }
}

TEST(AnimationTracks, WholeValueTracksOverOneComponentChannelsAreCheckedAgainstTheirKeys) {
  // Mask 3 names no single component: the parameter's whole two floats per key are read,
  // which one float per key does not hold.
  MemoryAnimation m(104);
  m.setDefault({0, 0}, 3);
  AnimationDataBlock block;
  block.addS32({0, 100});
  block.addFloats({1, 2});
  // Two keys of two floats need four floats and the block has two, so finish fails. Unlike the
  // types that lack a default, this one has its track already chosen.
  EXPECT_FALSE(m.finish(block));
  ASSERT_NE(m.Anim.Track, nullptr);
  EXPECT_EQ(m.Anim.Track->getValueSize(), 8);
}

TEST(AnimationTracks, VisibilityKeysAndLayers) {
  MemoryAnimation m(20);
  AnimationDataBlock block;
  block.addS32({0, 100, 200, 300});
  // A key shows the node from 1.0 upwards: 0.999 gives 0, and 2.5 gives 1 rather than 2.
  block.addFloats({0.999f, 1.0f, 2.5f, 0.0f});
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  int32_t v;
  const int expected[4] = {0, 1, 1, 0};
  for (int k = 0; k < 4; ++k) {
    m.track()->getKeyBasedValue(acc, k, &v);
    EXPECT_EQ(v, expected[k]) << k;
  }
  NodeHolder n;
  for (bool interpolate : {false, true}) {
    int hint = 0;
    // Between keys the earlier key holds, whether interpolation is asked for or not: at 299 the
    // node is still visible although the next key hides it. Hiding the node before each call makes
    // sure the track is what shows it.
    for (int t : {100, 150, 250, 299}) {
      n.Node->setVisible(false);
      m.track()->applyValue(acc, t, n.Node, nullptr, interpolate);
      EXPECT_TRUE(n.Node->isVisible()) << t;
      if (t == 100) continue;  // from hint 0, 100 ends window 0: key 0 with fraction 1
      n.Node->setVisible(false);
      m.track()->applyValue(acc, t, n.Node, nullptr, hint, interpolate);
      EXPECT_TRUE(n.Node->isVisible()) << t;
    }
    m.track()->applyValue(acc, 300, n.Node, nullptr, interpolate);
    EXPECT_FALSE(n.Node->isVisible());
    n.Node->setVisible(true);
    m.track()->applyValue(acc, 301, n.Node, nullptr, hint, interpolate);
    EXPECT_FALSE(n.Node->isVisible());
  }
  int32_t values[3] = {1, 0, 1};
  // Blending acts as a logical and over the values that have weight, so a weight of 0.5 on the
  // single 0 is enough to hide the node. Adding acts as an or: one visible layer shows it.
  float weights[3] = {1, 0, 1};
  m.track()->getBlendedValue(values, weights, 3, &v);
  EXPECT_EQ(v, 1);  // the 0 has no weight
  weights[1] = 0.5f;
  m.track()->getBlendedValue(values, weights, 3, &v);
  EXPECT_EQ(v, 0);
  m.track()->applyBlendedValue(values, weights, 3, n.Node, nullptr);
  EXPECT_FALSE(n.Node->isVisible());
  int32_t none[2] = {0, 0};
  m.track()->getAddedValue(none, weights, 2, &v);
  EXPECT_EQ(v, 0);
  m.track()->applyAddedValue(values, weights, 3, n.Node, nullptr);
  EXPECT_TRUE(n.Node->isVisible());
  // Reading back writes a single byte, although the track's keys and blends produce a 32-bit
  // integer. The other three bytes keep their 9.
  uint8_t flag[4] = {9, 9, 9, 9};
  m.track()->retrieveValue(n.Node, flag);
  EXPECT_EQ(flag[0], 1);
  EXPECT_EQ(flag[1], 9);
}

TEST(AnimationTracks, WeightRelativeValuesIgnoreTheBaseWhileFloatsSubtractIt) {
  for (int32_t type : {14, 30}) {
    MemoryAnimation m(type);
    AnimationDataBlock block;
    block.addS32({0, 100});
    block.addFloats({2, 6});
    ASSERT_TRUE(m.finish(block));
    float v = 0;
    int hint = 0;
    // At time 100 the key is 6 and the base at time 0 is 2: the weight track returns 6, the float
    // track 6 - 2 = 4.
    m.track()->getValue(m.accessor(), 0, 100, &v, hint, true);
    EXPECT_EQ(v, type == 14 ? 6.0f : 4.0f) << type;
    m.track()->getValue(m.accessor(), 50, &v, hint, true);
    EXPECT_EQ(v, 4.0f);
    float values[2] = {1, 2};
    float weights[2] = {0.5f, 0.25f};
    float target = 0;
    // Unlike the vector tracks, a lone value is still scaled by its weight: 1 x 0.5 = 0.5.
    m.track()->getBlendedValue(values, weights, 1, &v);  // the sum from 0, one value too
    EXPECT_EQ(v, 0.5f);
    m.track()->applyBlendedValue(values, weights, 2, &target, nullptr);
    EXPECT_EQ(target, type == 14 ? 1.0f : 0.0f) << type;  // only the weight track writes it
    m.track()->applyValue(m.accessor(), 100, &target, nullptr, hint, true);
    EXPECT_EQ(target, 6.0f);
  }
}

TEST(AnimationTracks, TextureTransformComponentsMatrixAndBlend) {
  MemoryAnimation m(105);
  m.addChannel(107, 4, 2, 3);
  // Channel 0 drives entry 0 and channel 1 drives entry 2, an angle in degrees; the remaining
  // entries come from this default.
  m.setDefault({0.1f, 0.2f, 0, 2, 3});
  AnimationDataBlock block;
  block.addS32({0, 100});
  block.addFloats({0.5f, 1.5f});
  block.addS32({0, 50, 100});
  block.addFloats({0, 90, 180});
  ASSERT_TRUE(m.finish(block));
  const SAnimationAccessor acc = m.accessor();
  float v[5];
  // The channels have different key times, so one hint cannot serve both. The odd starting value
  // 17 must come through every call unchanged.
  int hint = 17;
  m.track()->getValue(acc, 50, v, hint, true);  // channel 0 between keys, channel 1 on one
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 0.2f);
  EXPECT_EQ(v[2], 90.0f);
  EXPECT_EQ(v[3], 2.0f);
  EXPECT_EQ(v[4], 3.0f);
  EXPECT_EQ(hint, 17);
  m.track()->getValue(acc, 25, v, hint, true);
  EXPECT_EQ(v[2], 45.0f);
  // The base is subtracted per driven entry: 1.5 - 0.5 = 1 and 180 - 0 = 180.
  m.track()->getValue(acc, 0, 100, v, hint, true);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[2], 180.0f);
  float unchanged[5] = {7, 7, 7, 7, 7};
  m.track()->getValue(acc, 50, unchanged, true);  // through the key-based forms: nothing
  EXPECT_EQ(unchanged[0], 7.0f);

  const float quarter[5] = {0, 0, 90, 1, 1};
  const core::CMatrix4<float> mat = CTextureTransformEx::buildMatrix(quarter);
  // The same shortened pi as the engine's is needed here. It is about 3.3e-6 too large, so the
  // cosine of the quarter turn is close to -1.7e-6 and not zero.
  const float r = 90.0f / 180.0f * 3.141596f;
  // Read from the right: move the texture's centre to the origin, turn, move it back. For a
  // quarter turn this leaves a translation of about (1, 0), expected in entries 8 and 9.
  glm::mat4 g = glm::translate(glm::mat4(1), glm::vec3(0.5f, 0.5f, 0)) *
                glm::mat4(glm::vec4(std::cos(r), std::sin(r), 0, 0), glm::vec4(-std::sin(r), std::cos(r), 0, 0),
                          glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1)) *
                glm::translate(glm::mat4(1), glm::vec3(-0.5f, -0.5f, 0));
  // The engine keeps the translation in the third column (texture coordinates are 2D).
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(mat[i], glm::value_ptr(g)[i], 1e-6f) << i;
  EXPECT_NEAR(mat[8], g[3][0], 1e-6f);
  EXPECT_NEAR(mat[9], g[3][1], 1e-6f);
  EXPECT_EQ(mat[10], 1.0f);
  EXPECT_EQ(mat[15], 1.0f);
  EXPECT_NEAR(mat[0], 0.0f, 1e-5f);
  EXPECT_NE(mat[0], 0.0f);  // the approximate angle's cosine
  EXPECT_FALSE(mat.isIdentity());

  // The scale entries come out as 1 + 0.5 + 0.5 = 2, and a single added layer of full weight as 1
  // + 1 = 2.
  float pair[10] = {0, 0, 0, 1, 1, 0, 0, 0, 1, 1};
  float halves[2] = {0.5f, 0.5f};
  float out[5];
  m.track()->getBlendedValue(pair, halves, 2, out);
  EXPECT_EQ(out[3], 2.0f);
  EXPECT_EQ(pair[3], 0.5f);  // multiplied in place
  float one[5] = {0, 0, 0, 1, 1};
  float w = 1;
  m.track()->getAddedValue(one, &w, 1, out);
  EXPECT_EQ(out[4], 2.0f);

  SharedStringHeap heap;
  kestrtest::SMaterialSamples s;
  const uint16_t worldId = s.Renderer->getParameterID("World");
  CMaterialApplicatorInfo world("World", worldId);
  m.track()->applyValue(acc, 50, s.Material.get(), &world, hint, true);
  core::CMatrix4<float> set;
  ASSERT_TRUE(s.Material->getParameter(worldId, 0u, set));
  // These are the five values worked out for time 50 above. Both sides go through the same matrix
  // code, so exact equality holds.
  const float expectedValue[5] = {1.0f, 0.2f, 90.0f, 2.0f, 3.0f};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(set[i], CTextureTransformEx::buildMatrix(expectedValue)[i]) << i;
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
