// Tracks chosen at load time for a writer-made asset, evaluated through the asset's
// streamed block onto a real scene node, light and material over a series of times,
// against values computed from the keys independently (lerp, glm's slerp).
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/IColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "engine/collada/SceneFileFixture.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/AnimationWriter.h"
#include "support/video/MaterialSamples.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;
using kestrtest::AnimationSpec;

// Key times in milliseconds, shared by the move and turn animations. MoveKeys has three floats and
// TurnKeys four shorts for each time, so a key added here needs an entry in both tables.
const std::vector<int32_t> MoveTimes = {0, 400, 1000};
const std::vector<float> MoveKeys = {0, 0, 0, 4, -2, 8, 10, 10, 10};
// Quaternions in the order x, y, z, w, scaled by 1/32767. In key 1, 23170 / 32767 is about 0.7071,
// which makes it a quarter turn about Y; key 2 is a half turn about X.
const std::vector<int16_t> TurnKeys = {0, 0, 0, 32767, 0, 23170, 0, 23170, 32767, 0, 0, 0};
const std::vector<uint8_t> GlowKeys = {0, 0, 0, 255, 128, 64};
const std::vector<float> ShineKeys = {0.25f, 2.25f};

// Puts the sources of all four animations into one streamed segment. The block's add calls return
// the source indices that the samplers take, and the order of the addAnimation calls gives the
// indices 0 to 3 by which the test fetches them.
std::vector<unsigned char> asset() {
  AnimationDataBlock block;
  const int moveTimes = block.addS32(MoveTimes), move = block.addFloats(MoveKeys);
  const int turn = block.addS16(TurnKeys);
  const int frames = block.addU8({0, 30}), glow = block.addU8(GlowKeys);
  const int shineTimes = block.addS32({0, 1000}), shine = block.addFloats(ShineKeys);
  kestrtest::AnimationAssetWriter w;
  w.addAnimation(AnimationSpec("move", "n1", 1).sampler(4, moveTimes, move));
  w.addAnimation(AnimationSpec("turn", "n1", 5)
                     .sampler(4, moveTimes, turn)
                     .setQuantisation(1, std::vector<float>(4, 1.0f / 32767), std::vector<float>(4, 0.0f)));
  w.addAnimation(AnimationSpec("glow", "l1", 16).sampler(1, frames, glow).values(1, 3));
  AnimationSpec s("shine", "m1", 104);
  s.sampler(4, shineTimes, shine).values(6, 1).setDefault(1, 1, {0});
  // The same name is looked up in the renderer by the test, which reads the value back through
  // that parameter's ID.
  s.Channels[0].Parameter = "Weights";
  w.addAnimation(s);
  w.setDefaultClip("all", 0, 1000);
  w.addSegment(0, 1001, block.build(), true);
  return w.build();
}

class AnimationAssetTest : public SceneFileTest {};

// The key before t and the fraction, from the times as milliseconds.
void around(const std::vector<double>& times, int t, int& k, double& f) {
  // A key exactly at t counts as reached: t 400 gives k 1 and f 0, while t 555 gives k 1 and f 155
  // / 600, about 0.258. On or after the last key there is nothing to blend towards, so f is 0.
  k = 0;
  while (k + 1 < static_cast<int>(times.size()) && times[k + 1] <= t) ++k;
  if (k + 1 >= static_cast<int>(times.size())) {
    f = 0;
    return;
  }
  f = std::min(1.0, std::max(0.0, (t - times[k]) / (times[k + 1] - times[k])));
}

TEST_F(AnimationAssetTest, TracksOfALoadedAssetDriveNodesLightsAndMaterials) {
  data.write("anim.bdae", asset());
  CColladaDatabase db("anim.bdae");
  ASSERT_NE(db.getAnimationLibrary(), nullptr);
  const SAnimation* move = db.getAnimationEx(0);
  const SAnimation* turn = db.getAnimationEx(1);
  const SAnimation* glow = db.getAnimationEx(2);
  const SAnimation* shine = db.getAnimationEx(3);
  for (const SAnimation* a : {move, turn, glow, shine}) ASSERT_NE(a->Track, nullptr) << a->Id;
  // Post-load keeps each track in the animation's track field too.
  EXPECT_EQ(db.getAnimation(1).runtime(0x14, false)->Plain, turn->Track);

  boost::intrusive_ptr<CAnimationBlock> block;
  // The null clip selects the asset's default clip. The pointer holds the block through the whole
  // loop, because the accessors read their keys from its data.
  ASSERT_NE(CAnimationStreamingManager::Instance->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 0), block),
            nullptr);
  scene::CEmptySceneNode* node = new scene::CEmptySceneNode(1);
  boost::intrusive_ptr<video::CLight> light = video::CLight::allocate();
  kestrtest::SMaterialSamples samples;
  const uint16_t weightsId = samples.Renderer->getParameterID("Weights");
  animation_track::CMaterialApplicatorInfo weights("Weights", weightsId);
  // Each track gets its own hint, since a call takes the last key index from it and writes the new
  // one back.
  int hints[4] = {0, 0, 0, 0};
  const std::vector<double> ms(MoveTimes.begin(), MoveTimes.end());
  for (int t : {0, 100, 250, 400, 555, 700, 999, 1000}) {
    SAnimationAccessor(move, block->getData()).applyValue(t, node, hints[0], true);
    SAnimationAccessor(turn, block->getData()).applyValue(t, node, hints[1], true);
    SAnimationAccessor(glow, block->getData()).applyValue(t, light.get(), hints[2], true);
    SAnimationAccessor(shine, block->getData()).applyValue(t, samples.Material.get(), &weights, hints[3], true);

    int k;
    double f;
    around(ms, t, k, f);
    // At t 1000 k is already the last key, so n stays at k instead of reading past the tables; f
    // is 0 there.
    const int n = k + 1 < 3 ? k + 1 : k;
    for (int c = 0; c < 3; ++c) {
      // For t 250, f is 0.625 and the expected position is (2.5, -1.25, 5).
      const double want = (1 - f) * MoveKeys[3 * k + c] + f * MoveKeys[3 * n + c];
      EXPECT_NEAR((&node->getPosition().X)[c], want, 1e-4) << t;
    }
    glm::quat q[3];
    // The glm constructor takes w first, so the fourth short of each key leads.
    for (int i = 0; i < 3; ++i)
      q[i] = glm::quat(TurnKeys[4 * i + 3] / 32767.0f, TurnKeys[4 * i] / 32767.0f, TurnKeys[4 * i + 1] / 32767.0f,
                       TurnKeys[4 * i + 2] / 32767.0f);
    const glm::quat want = glm::slerp(q[k], q[n], static_cast<float>(f));
    const core::quaternion& got = node->getRotation();
    // A quaternion and its negative are the same rotation. The sign of the dot product brings both
    // onto the same side before the components are compared.
    const float sign = got.W * want.w + got.X * want.x + got.Y * want.y + got.Z * want.z < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(got.X, sign * want.x, 1e-4) << t;
    EXPECT_NEAR(got.Y, sign * want.y, 1e-4) << t;
    EXPECT_NEAR(got.Z, sign * want.z, 1e-4) << t;
    EXPECT_NEAR(got.W, sign * want.w, 1e-4) << t;

    // Frame 30 is 999 ms for the fraction (30 x 33.33333206, truncated).
    const float g = std::min(1.0f, static_cast<float>(t) / 999.0f);
    for (int c = 0; c < 3; ++c) {
      // The blend is cut down to a whole byte, not rounded: red at t 100 is 25.53 and becomes 25.
      const int byte = static_cast<int>((1 - g) * GlowKeys[c] + g * GlowKeys[3 + c]);
      EXPECT_NEAR((&light->DiffuseColor.r)[c] * 255.0f, static_cast<float>(byte), 1e-3) << t;
    }
    float value = 0;
    ASSERT_TRUE(samples.Material->getParameterCvt(weightsId, 0u, value));
    // The keys rise by 2 over 1000 ms, so t 250 expects 0.75.
    EXPECT_NEAR(value, 0.25 + (t / 1000.0) * 2.0, 1e-5) << t;
  }
  node->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
