// The streaming manager's lookups and block drops on one thread while another releases
// the asset's cache entries: every change of the cache and of the segments' use counts
// happens under the manager's one mutex (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <thread>

#include "collada/animation/CColladaAnimationStreamingManager.h"
#include "engine/collada/SceneFileFixture.h"
#include "support/AnimationWriter.h"

namespace strova {
namespace collada {
namespace test {
namespace {

std::vector<unsigned char> positionBlock(int32_t start, int32_t end) {
  kestrtest::AnimationDataBlock block;
  block.addS32({start, end - 1});
  block.addFloats({0, 0, 0, 1, 1, 1});
  return block.build();
}

TEST_F(SceneFileTest, StreamingLookupsRaceReleasesOfTheCache) {
  kestrtest::AnimationAssetWriter w;
  w.addAnimation(kestrtest::AnimationSpec("walk", "node", 1).sampler(4, 0, 1));
  w.setDefaultClip("all", 0, 2999);
  for (int s = 0; s < 3; ++s) w.addSegment(1000 * s, 1000 * (s + 1), positionBlock(1000 * s, 1000 * (s + 1)), true);
  data.write("race.bdae", w.build());
  CColladaDatabase db("race.bdae");
  CAnimationStreamingManager* streaming = CAnimationStreamingManager::Instance;
  ASSERT_NE(streaming, nullptr);
  streaming->setMaximumCacheSize(150);  // room for two of the three segments
  const CColladaDatabase releasing(db);
  const CColladaDatabase playing(db);
  std::thread releaser([&] {
    for (int i = 0; i < 300; ++i) streaming->release(releasing);
  });
  {
    boost::intrusive_ptr<CAnimationBlock> current;
    for (int i = 0; i < 300; ++i) {
      streaming->getAnimationBlock(SAnimationBlockSearchKey(playing, nullptr, (i * 97) % 3000), current);
      ASSERT_NE(current, nullptr);
      EXPECT_NE(current->getData(), nullptr);
      if (i % 7 == 0) current.reset();
    }
  }
  releaser.join();
  streaming->release(db);
  EXPECT_EQ(streaming->getBlockCount(), 0);
  EXPECT_EQ(streaming->getCacheUsage(), 0);
  streaming->setMaximumCacheSize(0);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
