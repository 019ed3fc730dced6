// The game's batch grid node under the game's scene manager: near-slice culling, the
// left-right-far segment test, the once-registered solid batches in the level list and
// the culling switch around them.
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "engine/scene/BatchFixture.h"
#include "game/render/CustomBatchGridSceneNode.h"
#include "game/render/CustomSceneManager.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CCameraSceneNode.h"

using namespace strova;
using boost::intrusive_ptr;
using kestrtest::SBakedDraw;

namespace {

class CustomBatchGridNodeTest : public kestrtest::BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    savedLod = DeviceConfig::s_GameplayFactorLOD;
    DeviceConfig::s_GameplayFactorLOD = 0.5f;
    CustomSceneManager::RegisterFrame = 0;
    smgr = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    smgr->drop();
    DeviceConfig::s_GameplayFactorLOD = savedLod;
    CustomSceneManager::RegisterFrame = 0;
    BatchFixture::TearDown();
  }
  // Quads of side 1 in the XY plane (Z up), one solid batch.
  intrusive_ptr<scene::CBatchMesh> quads(const std::vector<std::array<float, 2>>& places) {
    intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    std::vector<SBakedDraw> draws;
    for (const auto& p : places) draws.push_back({quad(p[0], p[1], 1, 0xff808080u), core::CMatrix4<float>(), false, 0});
    bakeBatch(*mesh, material("solid"), draws);
    return mesh;
  }
  CustomBatchGridSceneNode* grid(const intrusive_ptr<scene::CBatchMesh>& mesh, uint32_t up) {
    CustomBatchGridSceneNode* node = new CustomBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), up, -1, mesh);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->setup(false, driver);
    node->setRegisterSolidBatchesOnce(true);
    return node;
  }
  // Above the XY plane looking down from height h: near 1, far 20, split 10.5.
  void cameraAbove(float cx, float cy, float h) {
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(cx, cy, h), core::vector3df(cx, cy, 0), false);
    camera->setUpVector(core::vector3df(0, 1, 0));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(0.5f);
    camera->setAspectRatio(1.0f);
    camera->setNearValue(1.0f);
    camera->setFarValue(20.0f);
    camera->updateAbsolutePosition(false);
    smgr->setActiveCamera(camera);
  }
  std::set<uint32_t> visibleIds(const scene::CBatchSceneNode& node) {
    std::set<uint32_t> ids;
    for (uint32_t b = 0; b < node.getMaterialCount(); ++b)
      for (uint32_t k = 0; k < node.getBatchVisibility(b).VisibleCount; ++k)
        ids.insert(node.getVisibleSegments(b)[k]->Id);
    return ids;
  }
  void frame() {
    os::Timer::tick();
    smgr->notifyVisibilityChanged();  // every call registers
    smgr->drawAll(nullptr, false, false);
  }

  float savedLod = 0;
  CustomSceneManager* smgr = nullptr;
};

// A 16 x 16 field of quads over [0, 16) x [0, 16).
std::vector<std::array<float, 2>> field() {
  std::vector<std::array<float, 2>> places;
  for (int i = 0; i < 16; ++i)
    for (int j = 0; j < 16; ++j) places.push_back({float(i), float(j)});
  return places;
}

TEST_F(CustomBatchGridNodeTest, ConstructionCullsByBoxAndSegmentsByLeftRightAndFar) {
  CustomBatchGridSceneNode* node = grid(quads(field()), 2);
  EXPECT_EQ(node->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(node->getSegmentCulling(), scene::ECT_FRUSTUM_BOX_3);
  EXPECT_TRUE(node->hasCells());
  EXPECT_EQ(node->getFirstGroundAxis(), 0);
  EXPECT_EQ(node->getSecondGroundAxis(), 1);
  CustomBatchGridSceneNode* none = grid(quads(field()), 3);
  EXPECT_FALSE(none->hasCells());
  cameraAbove(8, 8, 8);
  frame();
  EXPECT_TRUE(visibleIds(*none).empty());
}

TEST_F(CustomBatchGridNodeTest, TheSolidBatchesGoOnceIntoTheLevelListAndDrawFewerCalls) {
  CustomBatchGridSceneNode* node = grid(quads(field()), 2);
  cameraAbove(8, 8, 8);
  frame();
  const std::set<uint32_t> seen = visibleIds(*node);
  EXPECT_GT(seen.size(), 4u);
  EXPECT_LT(seen.size(), 256u);  // the corners of the field are out of view
  ASSERT_EQ(smgr->m_levelBatchList.size(), 1u);
  EXPECT_EQ(smgr->m_levelBatchList[0].Node, node);
  EXPECT_FALSE(smgr->m_levelBatchList[0].Material);
  EXPECT_EQ(smgr->m_levelBatchList[0].RenderData, nullptr);
  EXPECT_TRUE(smgr->SolidList.empty());
  EXPECT_TRUE(smgr->isCullingEnabled());
  // One draw for the solid batch, not one per visible quad.
  driver->draws.clear();
  smgr->drawAll(nullptr, false, false);  // the kept lists again
  EXPECT_EQ(driver->draws.size(), 1u);
}

TEST_F(CustomBatchGridNodeTest, NothingRegistersWithCullingOffBeyondTheSplitOrWithoutVisibleSolidSegments) {
  CustomBatchGridSceneNode* node = grid(quads(field()), 2);
  cameraAbove(8, 8, 8);
  smgr->setCullingEnabled(false);
  frame();
  EXPECT_TRUE(smgr->m_levelBatchList.empty());
  EXPECT_TRUE(visibleIds(*node).empty());
  smgr->setCullingEnabled(true);
  // From height 15 the ground lies beyond the near slice (it ends at 10.5).
  smgr->getActiveCamera()->setPosition(core::vector3df(8, 8, 15));
  smgr->getActiveCamera()->updateAbsolutePosition(false);
  frame();
  EXPECT_TRUE(smgr->m_levelBatchList.empty());
  // Looking at the ground far beside the field: no visible segment, no entry.
  cameraAbove(100, 100, 8);
  frame();
  EXPECT_TRUE(visibleIds(*node).empty());
  EXPECT_TRUE(smgr->m_levelBatchList.empty());
}

}  // namespace
