// The classic colour model samples a colour track of a loaded asset at the particle's
// track time in milliseconds (offset + age for mapping type 0; offset + age x length /
// life x multiplier for type 1), through the asset's streamed animation block.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "collada/database/CColladaDatabase.h"
#include "engine/collada/SceneFileFixture.h"
#include "engine/ps/RecordingModels.h"
#include "ps/PClassicMotionModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForcesModel.h"
#include "support/AnimationWriter.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;
using kestrtest::AnimationSpec;
using ps::SParticle;

// One colour track: opaque black at 0 ms to (200, 100, 50) at 1000 ms.
std::vector<unsigned char> colourAsset() {
  AnimationDataBlock block;
  const int frames = block.addU8({0, 30}), keys = block.addU8({0, 0, 0, 200, 100, 50});
  const int times = block.addS32({0, 1000}), places = block.addFloats({1, 2, 3, 4, 5, 6});
  kestrtest::AnimationAssetWriter w;
  w.addAnimation(AnimationSpec("tint", "l1", 16).sampler(1, frames, keys).values(1, 3));
  w.addAnimation(AnimationSpec("move", "n1", 1).sampler(4, times, places));
  w.setDefaultClip("all", 0, 1000);
  w.addSegment(0, 1001, block.build(), true);
  return w.build();
}

class ParticleClassicTrackTest : public SceneFileTest {};

std::unique_ptr<ps::IParticleSystem<SParticle>> classic() {
  return std::unique_ptr<ps::IParticleSystem<SParticle>>(
      ps::PSManager::getInstance()
          .createParticleSystem<SParticle, ps::PGenerationModel<SParticle>, ps::PSizeModel<SParticle>,
                                ps::PColorModel<SParticle>, ps::PEmitterModel<SParticle>, ps::PMotionModel<SParticle>,
                                ps::PForcesModel<SParticle>, ps::PSpinModel<SParticle>, ps::PLifeModel<SParticle>,
                                ps::testing::RecRender<SParticle>>());
}

TEST_F(ParticleClassicTrackTest, ColourFollowsTheTrackAtTheParticlesTime) {
  data.write("tint.bdae", colourAsset());
  CColladaDatabase db("tint.bdae");
  const SAnimation* tint = db.getAnimationEx(0);
  ASSERT_NE(tint, nullptr);
  ASSERT_NE(tint->Track, nullptr);
  boost::intrusive_ptr<CAnimationBlock> block;
  ASSERT_NE(CAnimationStreamingManager::Instance->getAnimationBlock(SAnimationBlockSearchKey(db, nullptr, 0), block),
            nullptr);
  for (int mapping = 0; mapping < 2; ++mapping) {
    std::unique_ptr<ps::IParticleSystem<SParticle>> s = classic();
    *static_cast<const SAnimation**>(s->getParameter("DiffuseColorTrack")) = tint;
    *static_cast<const void**>(s->getParameter("AnimationDatabase")) = block->getData();
    s->setParameter("BirthRate", 100.0f);
    s->setParameter("Life", 4.0f);
    s->setParameter("AnimOffset", 0.25f);
    s->setParameter("AnimLength", 2.0f);
    s->setParameter("AnimScaleMultiplier", 1.0f);
    s->setParameter<int32_t>("AnimKeyMappingType", mapping);
    s->init();
    s->update(0.0625f);
    s->update(0.5f);
    ASSERT_EQ(s->Particles.size(), 1u);
    // Age 0.5 s: type 0 samples 0.75 s; type 1 samples 0.25 + 0.5 x 2 / 4 = 0.5 s.
    const double share = mapping == 0 ? 0.75 : 0.5;
    const video::SColor c = s->Particles[0].Color;
    EXPECT_NEAR(c.getRed(), 200 * share, 1.5) << mapping;
    EXPECT_NEAR(c.getGreen(), 100 * share, 1.5) << mapping;
    EXPECT_NEAR(c.getBlue(), 50 * share, 1.5) << mapping;
  }
  // A position track (three floats) bound as the colour track would write past the colour
  // word into the texture transform: it is not sampled.
  const SAnimation* move = db.getAnimationEx(1);
  ASSERT_NE(move, nullptr);
  ASSERT_NE(move->Track, nullptr);
  std::unique_ptr<ps::IParticleSystem<SParticle>> s = classic();
  *static_cast<const SAnimation**>(s->getParameter("DiffuseColorTrack")) = move;
  *static_cast<const void**>(s->getParameter("AnimationDatabase")) = block->getData();
  s->setParameter("BirthRate", 100.0f);
  s->setParameter("Life", 4.0f);
  s->init();
  s->update(0.5f);
  ASSERT_EQ(s->Particles.size(), 1u);
  EXPECT_EQ(s->Particles[0].Color, video::SColor(255, 255, 255, 255));
  const float identity[6] = {1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s->Particles[0].TextureTransform[i], identity[i]) << i;
  ps::testing::calls().clear();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
