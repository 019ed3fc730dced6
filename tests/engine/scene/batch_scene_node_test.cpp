/*
 * Runs CBatchSceneNode under a scene manager and looks at the draws the fixture's driver records.
 * A node is built from three baked batches and set up; registering it fills the visibility of its
 * solid batches, and render() then draws all of those, or the one batch or segment its argument
 * names. The index cache and the saved attributes are checked on such a node as well.
 */
#include <gtest/gtest.h>

#include "engine/scene/BatchFixture.h"
#include "io/CAttributes.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CSceneManager.h"

using namespace strova;
using namespace strova::scene;
using boost::intrusive_ptr;
using kestrtest::SBakedDraw;
using kestrtest::translation;

namespace {

class BatchSceneNodeTest : public kestrtest::BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    smgr = new CSceneManager(driver, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The manager was created with the fixture's driver, so it is dropped before the base class
    // tears down.
    smgr->drop();
    BatchFixture::TearDown();
  }
  // Two solid batches and a blended one, three quads each.
  CBatchSceneNode* threeBatches() {
    intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
    intrusive_ptr<video::CMaterial> solid = material("solid"), glass = material("glass", true);
    for (int b = 0; b < 3; ++b) {
      std::vector<SBakedDraw> draws;
      for (int k = 0; k < 3; ++k) draws.push_back({quad(float(4 * k), float(4 * b), 1, 0xff808080u), strova::core::CMatrix4<float>(), false, 0});
      // The blended batch is baked first but is batch 2 once the node is set up; the tests count
      // on batches 0 and 1 being solid.
      bakeBatch(*mesh, b == 0 ? glass : solid, draws);
    }
    CBatchSceneNode* node = new CBatchSceneNode(-1, mesh, smgr);
    smgr->getRootSceneNode()->addChild(node);
    // The root now holds the node, so callers get a borrowed pointer and must not drop it.
    node->drop();
    node->setup(false, driver);
    return node;
  }
  CSceneManager* smgr = nullptr;
};

TEST_F(BatchSceneNodeTest, WithCullingOnAndNoCameraEverySegmentIsVisible) {
  CBatchSceneNode* node = threeBatches();
  EXPECT_EQ(makeSceneNodeType('b', 'a', 's', 'n'), node->getType());
  EXPECT_EQ(0x6E736162u, node->getType());
  ASSERT_TRUE(smgr->isCullingEnabled());
  ASSERT_EQ(nullptr, smgr->getActiveCamera());
  os::Timer::tick();
  EXPECT_TRUE(node->onRegisterSceneNode());
  EXPECT_EQ(3u, node->getBatchVisibility(0).VisibleCount);
  EXPECT_EQ(3u, node->getBatchVisibility(1).VisibleCount);
  // The blended batch's segments went to the transparent pass.
  EXPECT_EQ(0u, node->getBatchVisibility(2).VisibleCount);
  EXPECT_TRUE(smgr->isCullingEnabled());
}

TEST_F(BatchSceneNodeTest, RenderDataNamesASegmentOfATransparentBatch) {
  CBatchSceneNode* node = threeBatches();
  ASSERT_EQ(2, node->getSolidBatchCount());
  os::Timer::tick();
  node->onRegisterSceneNode();
  driver->draws.clear();
  // The value 0x30002 picks the segment at position 2 of batch 2. With nothing in the upper half,
  // the plain 2 further down means solid batch 1.
  node->render(reinterpret_cast<void*>(uintptr_t(2 | (3 << 16))));
  ASSERT_EQ(1u, driver->draws.size());
  const CBatchMesh::SSegment* s = node->getBatchMesh()->getSegment(2, 2);
  std::vector<unsigned short> expected = kestrtest::readIndices(
      *node->getBatchMesh()->getMeshBuffer(2)->getPrimitiveStream().IndexBuffer, 0, s->FirstIndex, 6);
  EXPECT_EQ(expected, driver->draws[0].indices);
  // Solid batch 1 alone, then all solid batches together.
  driver->draws.clear();
  node->render(reinterpret_cast<void*>(uintptr_t(2)));
  node->render(nullptr);
  // One draw for batch 1 alone, then two for render(nullptr). Three quads of six indices make 18.
  EXPECT_EQ(3u, driver->draws.size());
  EXPECT_EQ(18u, driver->draws[0].indices.size());
}

TEST_F(BatchSceneNodeTest, TheIndexCacheIsFreedAndRebuiltDirty) {
  CBatchSceneNode* node = threeBatches();
  os::Timer::tick();
  node->onRegisterSceneNode();
  node->render(nullptr);
  EXPECT_EQ(0u, node->getBatchVisibility(0).Dirty);
  node->setVisibleIndexCache(false);
  EXPECT_FALSE(node->hasVisibleIndexCache());
  node->setVisibleIndexCache(true);
  // A new cache holds no indices yet, so both solid batches must be rebuilt although nothing in
  // view has changed.
  EXPECT_EQ(1u, node->getBatchVisibility(0).Dirty);
  EXPECT_EQ(1u, node->getBatchVisibility(1).Dirty);

  io::CAttributes attributes(driver);
  node->setSegmentCulling(ECT_BOX);
  node->setRegisterSolidBatchesOnce(false);
  node->serializeAttributes(&attributes, nullptr);
  EXPECT_EQ(2, attributes.getInt("Solid batch count"));
  // The largest single batch counts, not the sum, which would be 36.
  EXPECT_EQ(18, attributes.getInt("Max index count (solid)"));
  CBatchSceneNode* other = new CBatchSceneNode(-1);
  other->deserializeAttributes(&attributes, nullptr);
  EXPECT_EQ(ECT_BOX, other->getSegmentCulling());
  EXPECT_TRUE(other->hasVisibleIndexCache());
  other->drop();
}

}  // namespace
