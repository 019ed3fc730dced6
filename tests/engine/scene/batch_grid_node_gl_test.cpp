// The grid batch node on Mesa, read back with glReadPixels: a ground of 1,600 tiles (Y up)
// in two materials, baked once, drawn by a batch node and by a 16 x 16 grid node over the
// same mesh from several perspective cameras. The images must be the same bytes, and the
// grid must test fewer segments than the batch node's one test per segment.
#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "core/projectionMatrices.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "os/Timer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchGridSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/CSceneManager.h"
#include "support/scene/BatchSamples.h"
#include "support/scene/CountingIntersector.h"
#include "video/CVertexAttributeMap.h"
#include "video/shader/IBatchBaker.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

using kestrtest::SCountingIntersector;

const int Tiles = 40;  // per side

class BatchGridNodeGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::reset();
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    camera = new scene::CCameraSceneNode(-1, vector3df(0, 10, -25), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setProjectionMatrix(
        core::buildProjectionMatrixPerspectiveFov(1.0f, float(Width) / float(Height), 1.0f, 60.0f), false);
    smgr->setActiveCamera(camera);
    shader = program("colour", ColourVertex, ColourFragment);
    other = program("colour again", ColourVertex, ColourFragment);
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    shader.reset();
    other.reset();
    GLDriverFixture::TearDown();
  }

  // A ground tile of side 0.9 at (x, 0, z), one colour.
  intrusive_ptr<scene::CMeshBuffer> tile(float x, float z, uint32_t colour) {
    kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
    const double c[4] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255), 255};
    const double corners[4][2] = {{0, 0}, {0, 0.9}, {0.9, 0.9}, {0.9, 0}};
    for (const auto& p : corners) v.add({x + p[0], 0, z + p[1], c[0], c[1], c[2], c[3]});
    return kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES);
  }

  // Every tile baked by the generic baker, one batch per material (the two halves of the
  // ground), one segment per tile.
  intrusive_ptr<scene::CBatchMesh> bakedGround() {
    intrusive_ptr<CMaterial> materials[2] = {material(shader), material(other)};
    intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    for (int half = 0; half < 2; ++half) {
      CMaterial* m = materials[half].get();
      intrusive_ptr<IBatchBaker> baker = m->Renderer->getTechnique(0).Passes[0].Shader->getBatchBaker();
      baker->getBatchMaterial(materials[half], 0);
      intrusive_ptr<scene::CAppendMeshBuffer> buffer =
          new scene::CAppendMeshBuffer(16 * 4096, 2 * 8192, driver(), EBU_PROCESS, (1u << EVA_COUNT) - 1u);
      baker->configureAppendBuffer(*buffer);
      const uint32_t batch = mesh->addBatch();
      unsigned int vertices = 0, triangles = 0;
      buffer->map();
      for (int i = half * Tiles / 2; i < (half + 1) * Tiles / 2; ++i)
        for (int j = 0; j < Tiles; ++j) {
          intrusive_ptr<scene::CMeshBuffer> t =
              tile(float(i - Tiles / 2), float(j - Tiles / 2), rgba(30 + 5 * i, 40 + 5 * j, half ? 200 : 60, 255));
          const CVertexAttributeMap identity(t->getVertexStreams());
          baker->bake(t->getVertexStreams(), t->getPrimitiveStream(), m, 0, identity.getEntries(),
                      buffer->getVertexStreams(), buffer->getPrimitiveStream(), nullptr,
                      baker->getVertexAttributeMap(), driver(), 0, 4, 0, 2, vertices, triangles, 0xffffffffu);
          mesh->addSegment(4, 6, 0);
          vertices += 4;
          triangles += 2;
        }
      buffer->unmap();
      buffer->VertexBytesUsed = vertices * buffer->VertexStride;
      buffer->getVertexStreams()->setVertexCount(vertices);
      buffer->getPrimitiveStream().IndexCount = 3 * triangles;
      buffer->getPrimitiveStream().VertexEnd = vertices;
      mesh->setBuffer(batch, buffer, materials[half]);
    }
    return mesh;
  }

  std::vector<uint8_t> frame() {
    calls().clear();
    kestrtest::drawSceneFrame(smgr, driver());
    drawCalls = calls().count("glDrawElements");
    return readScreen();
  }

  scene::CSceneManager* smgr = nullptr;
  scene::CCameraSceneNode* camera = nullptr;
  intrusive_ptr<IShader> shader, other;
  unsigned int drawCalls = 0;
};

TEST_F(BatchGridNodeGLTest, TheGridDrawsTheBatchNodesImageWithFewerSegmentTests) {
  intrusive_ptr<scene::CBatchMesh> mesh = bakedGround();
  scene::CBatchSceneNode* batch = new scene::CBatchSceneNode(-1, mesh, smgr);
  smgr->getRootSceneNode()->addChild(batch);
  batch->drop();
  batch->setup(false, driver());
  scene::CBatchGridSceneNode* grid =
      new scene::CBatchGridSceneNode(core::dimension2d<uint32_t>(16, 16), 1, -1, mesh);
  grid->setSceneManager(smgr);
  smgr->getRootSceneNode()->addChild(grid);
  grid->drop();
  // The compile path's setup over the same mesh (sorted already: nothing moves).
  grid->setup(false, driver());
  ASSERT_TRUE(grid->hasCells());
  EXPECT_FLOAT_EQ(-20.0f, grid->getOrigin(0));
  EXPECT_FLOAT_EQ(39.9f, grid->getExtent(1));

  struct SView {
    vector3df Position, Target;
  };
  const SView views[] = {{{0, 10, -25}, {0, 0, 0}},     {{10, 3, 0}, {15, 0, 15}},  {{-18, 5, -18}, {0, 0, 0}},
                         {{0, 30, 0}, {0.1f, 0, 0.2f}}, {{5, 1, 10}, {-10, 0, -5}}, {{0, 5, 0}, {0, 10, 1}}};
  int drawn = 0;
  for (const SView& v : views) {
    SCOPED_TRACE(testing::Message() << v.Position.X << "," << v.Position.Y << "," << v.Position.Z);
    camera->setPosition(v.Position);
    camera->setTarget(v.Target);
    camera->updateAbsolutePosition(false);
    // A node culled as a whole is not asked to register: no lists left from the last view.
    batch->clearVisibleSegments();
    grid->clearVisibleSegments();
    grid->setVisible(false);
    batch->setVisible(true);
    const std::vector<uint8_t> batched = frame();
    const unsigned int batchDraws = drawCalls;
    uint32_t batchVisible = 0;
    for (uint32_t b = 0; b < 2; ++b) batchVisible += batch->getBatchVisibility(b).VisibleCount;
    batch->setVisible(false);
    grid->setVisible(true);
    const std::vector<uint8_t> gridded = frame();
    EXPECT_EQ(batched, gridded);
    EXPECT_EQ(batchDraws, drawCalls);
    uint32_t gridVisible = 0;
    for (uint32_t b = 0; b < 2; ++b) gridVisible += grid->getBatchVisibility(b).VisibleCount;
    // The grid marks at least what the batch node draws (its cells are classified by
    // the far, left and right planes only).
    EXPECT_GE(gridVisible, batchVisible);
    if (batchVisible) ++drawn;

    // The same frame's culling with a counting intersector: the batch node tests all
    // 1,600 segments, the grid only those of the cells the planes cut.
    os::Timer::tick();
    grid->clearVisibleSegments();
    scene::CBatchGridSceneNode::TCellIndex first, end;
    const scene::SViewFrustum& frustum = *camera->getViewFrustum();
    grid->getRange(frustum.BoundingBox, first, end);
    SCountingIntersector::tests() = 0;
    grid->addVisibleCells<SCountingIntersector>(frustum, first, end);
    EXPECT_LT(SCountingIntersector::tests(), Tiles * Tiles / 2);
    uint32_t counted = 0;
    for (uint32_t b = 0; b < 2; ++b) counted += grid->getBatchVisibility(b).VisibleCount;
    EXPECT_EQ(gridVisible, counted);
  }
  // Most views see some of the ground; the last looks up at nothing.
  EXPECT_GE(drawn, 4);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
