// The grid batch node over a recording driver: cell ranges, the lists a build makes, the
// frame's registration paths and the attributes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "core/projectionMatrices.h"
#include "engine/scene/BatchFixture.h"
#include "io/CAttributes.h"
#include "scene/batch/CBatchGridSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"

using namespace strova;
using namespace strova::scene;
using boost::intrusive_ptr;
using kestrtest::SBakedDraw;
using kestrtest::translation;

namespace {

typedef CBatchGridSceneNode::TCellIndex TCellIndex;

class BatchGridNodeTest : public kestrtest::BatchFixture {
 protected:
  void SetUp() override {
    BatchFixture::SetUp();
    smgr = new CSceneManager(driver, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    smgr->drop();
    BatchFixture::TearDown();
  }
  // Quads in the XY plane (Z up): side s at each place, one solid batch.
  intrusive_ptr<CBatchMesh> quads(const std::vector<std::array<float, 3>>& places) {
    intrusive_ptr<CBatchMesh> mesh = new CBatchMesh();
    std::vector<SBakedDraw> draws;
    for (const auto& p : places) draws.push_back({quad(p[0], p[1], p[2], 0xff808080u), core::CMatrix4<float>(), false, 0});
    bakeBatch(*mesh, material("solid"), draws);
    return mesh;
  }
  CBatchGridSceneNode* grid(const intrusive_ptr<CBatchMesh>& mesh, uint32_t w, uint32_t h, int32_t up) {
    CBatchGridSceneNode* node = new CBatchGridSceneNode(core::dimension2d<uint32_t>(w, h), up, -1, mesh);
    node->setSceneManager(smgr);
    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->setup(false, driver);
    return node;
  }
  // A camera above the XY plane looking down (-Z), seeing about x, y in [cx - 2.5, cx + 2.5].
  void cameraAbove(float cx, float cy) {
    CCameraSceneNode* camera = new CCameraSceneNode(-1, core::vector3df(cx, cy, 10), core::vector3df(cx, cy, 0), false);
    camera->setUpVector(core::vector3df(0, 1, 0));
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setProjectionMatrix(core::buildProjectionMatrixPerspectiveFov(0.5f, 1.0f, 1.0f, 20.0f), false);
    smgr->setActiveCamera(camera);
  }
  std::set<uint32_t> visibleIds(const CBatchSceneNode& node) {
    std::set<uint32_t> ids;
    for (uint32_t b = 0; b < node.getMaterialCount(); ++b)
      for (uint32_t k = 0; k < node.getBatchVisibility(b).VisibleCount; ++k)
        EXPECT_TRUE(ids.insert(node.getVisibleSegments(b)[k]->Id).second) << "listed twice";
    return ids;
  }
  CSceneManager* smgr = nullptr;
};

TEST_F(BatchGridNodeTest, RangesBuildsAndTheGroundAxesOfEachUpAxis) {
  // A 10 x 10 field (Z up) of unit quads at every other place, one of side 3.
  intrusive_ptr<CBatchMesh> mesh = quads({{0, 0, 1}, {9, 9, 1}, {2, 4, 3}, {6, 1, 1}});
  CBatchGridSceneNode* node = grid(mesh, 5, 4, 2);
  EXPECT_EQ(0x6E736762u, node->getType());
  EXPECT_EQ(0, node->getFirstGroundAxis());
  EXPECT_EQ(1, node->getSecondGroundAxis());
  EXPECT_FLOAT_EQ(0, node->getOrigin(0));
  EXPECT_FLOAT_EQ(10, node->getExtent(0));
  struct SCase {
    core::aabbox3df Box;
    uint32_t First[2], End[2];
  };
  // Cells are 2 x 2.5 units.
  const SCase cases[] = {
      {core::aabbox3df(0, 0, 0, 1, 1, 0), {0, 0}, {1, 1}},
      {core::aabbox3df(2, 4, -5, 5, 7, 5), {1, 1}, {3, 3}},
      {core::aabbox3df(-50, -50, 0, 50, 50, 0), {0, 0}, {5, 4}},
      {core::aabbox3df(11, 12, 0, 20, 20, 0), {5, 4}, {5, 4}},  // beyond the grid: no cells
      {core::aabbox3df(-9, -9, 0, -1, -1, 0), {0, 0}, {0, 0}},
      {core::aabbox3df(3.9f, 2.5f, 0, 4.1f, 2.5f, 0), {1, 1}, {3, 1}},
  };
  for (const SCase& c : cases) {
    TCellIndex first, end;
    node->getRange(c.Box, first, end);
    EXPECT_EQ(c.First[0], first.X);
    EXPECT_EQ(c.First[1], first.Y);
    EXPECT_EQ(c.End[0], end.X);
    EXPECT_EQ(c.End[1], end.Y);
  }
  // Every segment lies in exactly the cells whose squares its box overlaps.
  for (uint32_t i = 0; i < 5; ++i)
    for (uint32_t j = 0; j < 4; ++j) {
      std::set<uint32_t> listed;
      for (const CBatchMesh::SSegment* s : node->getCell(i, j)) listed.insert(s->Id);
      std::set<uint32_t> expected;
      for (uint32_t id = 0; id < 4; ++id) {
        const core::aabbox3df& b = *mesh->getSegment(id)->Box;
        if (b.MaxEdge.X > 2.0f * i && b.MinEdge.X < 2.0f * (i + 1) && b.MaxEdge.Y > 2.5f * j &&
            b.MinEdge.Y < 2.5f * (j + 1))
          expected.insert(id);
      }
      EXPECT_EQ(expected, listed) << i << "," << j;
    }

  for (int32_t up : {0, 1, 2}) {
    CBatchGridSceneNode* other = grid(quads({{0, 0, 1}}), 2, 2, up);
    const int32_t ground[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    EXPECT_EQ(ground[up][0], other->getFirstGroundAxis());
    EXPECT_EQ(ground[up][1], other->getSecondGroundAxis());
  }
}

TEST_F(BatchGridNodeTest, AFlatGroundAxisIsOneCellWide) {
  // Quads in the XY plane with Y up: the mesh has no extent along Z, a ground axis.
  intrusive_ptr<CBatchMesh> mesh = quads({{0, 0, 1}, {4, 0, 1}, {8, 3, 1}});
  CBatchGridSceneNode* node = grid(mesh, 4, 4, 1);
  EXPECT_EQ(0, node->getExtent(1));
  TCellIndex first, end;
  node->getRange(*mesh->getSegment(1)->Box, first, end);
  EXPECT_EQ(0u, first.Y);
  EXPECT_EQ(1u, end.Y);
  std::set<uint32_t> listed;
  for (uint32_t i = 0; i < 4; ++i) {
    for (const CBatchMesh::SSegment* s : node->getCell(i, 0)) listed.insert(s->Id);
    for (uint32_t j = 1; j < 4; ++j) EXPECT_TRUE(node->getCell(i, j).empty());
  }
  EXPECT_EQ((std::set<uint32_t>{0, 1, 2}), listed);
  // A box off the plane reaches no cell.
  node->getRange(core::aabbox3df(0, 0, 1, 9, 9, 2), first, end);
  EXPECT_EQ(end.Y, first.Y);
}

TEST_F(BatchGridNodeTest, ASegmentInFourCellsIsListedOncePerFrame) {
  // One quad over the corner of four cells, three small ones apart.
  intrusive_ptr<CBatchMesh> mesh = quads({{4.5f, 4.5f, 1}, {0, 0, 1}, {9, 9, 1}, {0, 9, 1}});
  CBatchGridSceneNode* node = grid(mesh, 2, 2, 2);
  int cells = 0;
  for (uint32_t i = 0; i < 2; ++i)
    for (uint32_t j = 0; j < 2; ++j)
      for (const CBatchMesh::SSegment* s : node->getCell(i, j)) cells += s->Id == 0;
  EXPECT_EQ(4, cells);
  for (E_CULLING_TYPE culling : {ECT_OFF, ECT_FRUSTUM_BOX, ECT_FRUSTUM_BOX_3}) {
    SCOPED_TRACE(culling);
    node->setSegmentCulling(culling);
    cameraAbove(5, 5);
    os::Timer::tick();
    smgr->drawAll(static_cast<ISceneNode*>(nullptr));
    EXPECT_EQ(1u, visibleIds(*node).count(0));
  }
  // A camera over one corner sees only what is near it.
  node->setSegmentCulling(ECT_FRUSTUM_BOX);
  cameraAbove(0.5f, 0.5f);
  os::Timer::tick();
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_EQ((std::set<uint32_t>{1}), visibleIds(*node));
}

TEST_F(BatchGridNodeTest, CullingOffRegistersNothingAndNoCameraShowsEverything) {
  intrusive_ptr<CBatchMesh> mesh = quads({{0, 0, 1}, {9, 9, 1}, {4, 4, 1}});
  CBatchGridSceneNode* node = grid(mesh, 4, 4, 2);
  // No active camera: every segment.
  ASSERT_EQ(nullptr, smgr->getActiveCamera());
  os::Timer::tick();
  EXPECT_TRUE(node->onRegisterSceneNode());
  EXPECT_EQ((std::set<uint32_t>{0, 1, 2}), visibleIds(*node));
  EXPECT_TRUE(smgr->isCullingEnabled());
  // Culling disabled in the manager: nothing.
  smgr->setCullingEnabled(false);
  driver->draws.clear();
  os::Timer::tick();
  smgr->drawAll(static_cast<ISceneNode*>(nullptr));
  EXPECT_TRUE(visibleIds(*node).empty());
  EXPECT_TRUE(driver->draws.empty());
  EXPECT_FALSE(smgr->isCullingEnabled());
}

TEST_F(BatchGridNodeTest, WithoutAnUpAxisThereAreNoCellsUntilTheAttributesGiveOne) {
  intrusive_ptr<CBatchMesh> mesh = quads({{0, 0, 1}, {9, 9, 1}});
  CBatchGridSceneNode* node = grid(mesh, 3, 3, 3);
  EXPECT_EQ(3, node->getUpAxis());
  EXPECT_EQ(-1, node->getFirstGroundAxis());
  EXPECT_FALSE(node->hasCells());
  os::Timer::tick();
  EXPECT_TRUE(node->onRegisterSceneNode());
  EXPECT_TRUE(visibleIds(*node).empty());

  io::CAttributes* attributes = new io::CAttributes();
  node->serializeAttributes(attributes, nullptr);
  EXPECT_EQ(3, attributes->getInt("UpAxis"));
  EXPECT_EQ(3, attributes->getInt("GridWidth"));
  EXPECT_EQ(3, attributes->getInt("GridHeight"));
  attributes->setAttribute("UpAxis", 2);
  node->deserializeAttributes(attributes, nullptr);
  ASSERT_TRUE(node->hasCells());
  EXPECT_EQ(0, node->getFirstGroundAxis());
  EXPECT_EQ(1u, node->getCell(0, 0).size());
  EXPECT_EQ(1u, node->getCell(2, 2).size());
  // A new size rebuilds the cells.
  attributes->setAttribute("GridWidth", 1);
  node->deserializeAttributes(attributes, nullptr);
  EXPECT_EQ(1u, node->getGridSize().Width);
  EXPECT_EQ(1u, node->getCell(0, 0).size());
  EXPECT_EQ(1u, node->getCell(0, 2).size());
  // Any other up axis keeps the ground axes.
  attributes->setAttribute("UpAxis", 7);
  node->deserializeAttributes(attributes, nullptr);
  EXPECT_EQ(7, node->getUpAxis());
  EXPECT_EQ(0, node->getFirstGroundAxis());
  EXPECT_EQ(1, node->getSecondGroundAxis());
  attributes->drop();
}

}  // namespace
