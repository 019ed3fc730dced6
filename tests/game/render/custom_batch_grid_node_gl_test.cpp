// The game's batch grid node on Mesa under the game's scene manager: a 16 x 16 ground of
// tiles baked into one solid batch and drawn by the grid gives the same image as the same
// tiles drawn one node each, in far fewer draw calls, from one level-batch entry.
#include <GLES2/gl2.h>

#include <climits>
#include <vector>

#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "game/render/CustomBatchGridSceneNode.h"
#include "game/render/CustomSceneManager.h"
#include "os/Timer.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CCameraSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/nodes/CDummyTransformationSceneNode.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/scene/BatchSamples.h"
#include "video/CVertexAttributeMap.h"
#include "video/shader/IBatchBaker.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

const int Tiles = 16;  // per side

// One tile drawn on its own in the solid pass.
class TileNode : public scene::ISceneNode {
 public:
  // Tile vertices already hold world coordinates, so the nodes keep their default transform and
  // the loose tiles land exactly where the baked ones do.
  TileNode(CustomSceneManager* manager, intrusive_ptr<CMaterial> material, intrusive_ptr<scene::CMeshBuffer> buffer)
      : ISceneNode(-1), Manager(manager), Material(std::move(material)), Buffer(std::move(buffer)) {}
  bool onRegisterSceneNode() override {
    Manager->registerNodeForRendering(this, Material, nullptr, scene::ERP_SOLID);
    return true;
  }
  void render(void*) override {
    IVideoDriver* driver = Manager->getVideoDriver();
    driver->setTransform(ETS_WORLD, getAbsoluteTransformation());
    driver->setMaterial(Material, 0, nullptr);
    driver->draw(Buffer->getVertexStreams(), Buffer->getPrimitiveStream(), nullptr, nullptr);
  }
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  // Never joined with its neighbours by the driver's automatic batching: one draw each.
  int getRenderVertexCount(void*) const override { return INT_MAX; }
  CustomSceneManager* Manager;
  intrusive_ptr<CMaterial> Material;
  intrusive_ptr<scene::CMeshBuffer> Buffer;
  // Covers the whole ground, which spans -8 to 7.9, and not just this tile, so a test against the
  // box gives the same answer for every tile.
  core::aabbox3df Box{-Tiles, -1, -Tiles, Tiles, 1, Tiles};
};

// Holds what both ways of drawing share: manager, camera and one material. With the same program
// and state on each side, any difference in the images comes from the batching.
class CustomBatchGridGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    // A skipped or failed base set-up leaves no driver to build on; smgr then stays null, which
    // TearDown checks.
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::reset();
    m_savedLod = DeviceConfig::s_GameplayFactorLOD;
    // Pinned so that the level-of-detail factor left by an earlier test cannot change what is
    // drawn.
    DeviceConfig::s_GameplayFactorLOD = 0.5f;
    CustomSceneManager::RegisterFrame = 0;
    smgr = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    camera = new scene::CCameraSceneNode(-1, vector3df(0, 10, -20), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(1.0f);
    camera->setAspectRatio(float(Width) / float(Height));
    camera->setNearValue(1.0f);
    camera->setFarValue(120.0f);
    camera->updateAbsolutePosition(false);
    smgr->setActiveCamera(camera);
    tileMaterial = material(program("colour", ColourVertex, ColourFragment));
  }
  void TearDown() override {
    // The manager and the material go before the base class tears down the driver they were made
    // with.
    if (smgr) smgr->drop();
    smgr = nullptr;
    tileMaterial.reset();
    DeviceConfig::s_GameplayFactorLOD = m_savedLod;
    CustomSceneManager::RegisterFrame = 0;
    GLDriverFixture::TearDown();
  }

  // A ground tile of side 0.9 at (x, 0, z) in its own colour.
  intrusive_ptr<scene::CMeshBuffer> tile(int i, int j) {
    kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
    const double x = i - Tiles / 2, z = j - Tiles / 2;
    // Offsets in x and z, ordered so that both triangles have their normal along +y, towards a
    // camera above the ground; the reverse order would be culled as back faces.
    const double corners[4][2] = {{0, 0}, {0, 0.9}, {0.9, 0.9}, {0.9, 0}};
    // Tile (3, 5) starts at x -5, z -3 with colour 76, 100, 90. The largest channel is 40 + 12 *
    // 15 = 220, so a byte holds it and each tile keeps a distinct colour.
    for (const auto& p : corners) v.add({x + p[0], 0, z + p[1], 40.0 + 12 * i, 40.0 + 12 * j, 90, 255});
    return kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES);
  }
  // Every tile baked by the material's baker into one batch, one segment per tile.
  intrusive_ptr<scene::CBatchMesh> bakedGround() {
    intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    CMaterial* m = tileMaterial.get();
    intrusive_ptr<IBatchBaker> baker = m->Renderer->getTechnique(0).Passes[0].Shader->getBatchBaker();
    baker->getBatchMaterial(tileMaterial, 0);
    // The ground needs 16 * 16 * 4 = 1024 vertices and 1536 indices, well within this capacity.
    // The last argument sets one bit for every vertex attribute.
    intrusive_ptr<scene::CAppendMeshBuffer> buffer =
        new scene::CAppendMeshBuffer(16 * 4096, 2 * 8192, driver(), EBU_PROCESS, (1u << EVA_COUNT) - 1u);
    // The baker sets up the buffer before it is mapped and filled; VertexStride, used for the byte
    // count below, is read after this.
    baker->configureAppendBuffer(*buffer);
    const uint32_t batch = mesh->addBatch();
    unsigned int vertices = 0, triangles = 0;
    buffer->map();
    for (int i = 0; i < Tiles; ++i)
      for (int j = 0; j < Tiles; ++j) {
        intrusive_ptr<scene::CMeshBuffer> t = tile(i, j);
        const CVertexAttributeMap identity(t->getVertexStreams());
        // Takes the tile's 4 vertices and 2 triangles and appends them at the running totals: the
        // second tile goes in at vertex 4, triangle 2. The totals are advanced by hand afterwards.
        baker->bake(t->getVertexStreams(), t->getPrimitiveStream(), m, 0, identity.getEntries(),
                    buffer->getVertexStreams(), buffer->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                    driver(), 0, 4, 0, 2, vertices, triangles, 0xffffffffu);
        // Segments carry only sizes here, so they must be added in the order the tiles are baked.
        mesh->addSegment(4, 6, 0);
        vertices += 4;
        triangles += 2;
      }
    buffer->unmap();
    // The fill counts are set by hand to the baked totals: 1024 vertices and 3 * 512 = 1536
    // indices, not the buffer's full capacity.
    buffer->VertexBytesUsed = vertices * buffer->VertexStride;
    buffer->getVertexStreams()->setVertexCount(vertices);
    buffer->getPrimitiveStream().IndexCount = 3 * triangles;
    buffer->getPrimitiveStream().VertexEnd = vertices;
    mesh->setBuffer(batch, buffer, tileMaterial);
    return mesh;
  }
  std::vector<uint8_t> frame() {
    // Emptied first so that the count below covers this frame alone.
    calls().clear();
    smgr->notifyVisibilityChanged();  // this call registers
    os::Timer::tick();
    driver()->beginScene();
    driver()->clearBuffers(3);
    smgr->drawAll(nullptr, false, false);
    driver()->endScene();
    // Counts indexed draws only, which is enough because the tiles and the baked batch are both
    // indexed. The next frame overwrites it, so a caller comparing two frames must copy it.
    drawCalls = calls().count("glDrawElements");
    return readScreen();
  }

  CustomSceneManager* smgr = nullptr;
  scene::CCameraSceneNode* camera = nullptr;
  intrusive_ptr<CMaterial> tileMaterial;
  unsigned int drawCalls = 0;
  float m_savedLod = 0.0f;
};

TEST_F(CustomBatchGridGLTest, TheGridDrawsTheUnbatchedImageInOneLevelBatchCall) {
  // A common parent lets one setVisible call switch all 256 tiles.
  scene::ISceneNode* loose = new scene::CDummyTransformationSceneNode(-1);
  smgr->getRootSceneNode()->addChild(loose);
  loose->drop();
  for (int i = 0; i < Tiles; ++i)
    for (int j = 0; j < Tiles; ++j) {
      TileNode* node = new TileNode(smgr, tileMaterial, tile(i, j));
      loose->addChild(node);
      node->drop();
    }
  CustomBatchGridSceneNode* grid =
      new CustomBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), 1, -1, bakedGround());
  smgr->getRootSceneNode()->addChild(grid);
  grid->drop();
  grid->setup(false, driver());
  grid->setRegisterSolidBatchesOnce(true);
  ASSERT_TRUE(grid->hasCells());

  // From the front, low across a corner, and from above. The last target is slightly off centre
  // because a vertical look would be parallel to a y-up vector and leave the view's sideways axis
  // undefined.
  const vector3df views[][2] = {{{0, 10, -20}, {0, 0, 0}}, {{-6, 4, -6}, {3, 0, 3}}, {{0, 25, 0}, {0.1f, 0, 0.2f}}};
  for (const auto& view : views) {
    SCOPED_TRACE(testing::Message() << view[0].X << "," << view[0].Y << "," << view[0].Z);
    camera->setPosition(view[0]);
    camera->setTarget(view[1]);
    camera->updateAbsolutePosition(false);
    grid->setVisible(false);
    loose->setVisible(true);
    const std::vector<uint8_t> unbatched = frame();
    const unsigned int looseDraws = drawCalls;
    // Shows that the reference image really came from many separate draws; two empty frames would
    // also compare equal.
    EXPECT_GT(looseDraws, 16u);
    loose->setVisible(false);
    grid->setVisible(true);
    // The grid is reused for every view, so the segments found visible from the previous camera
    // position are dropped first.
    grid->clearVisibleSegments();
    const std::vector<uint8_t> gridded = frame();
    // Byte for byte, with no tolerance.
    EXPECT_EQ(unbatched, gridded);
    EXPECT_EQ(1u, drawCalls);
    // Fatal on failure, since the next line indexes the first entry. The list is still filled
    // after drawAll returns.
    ASSERT_EQ(1u, smgr->m_levelBatchList.size());
    EXPECT_EQ(grid, smgr->m_levelBatchList[0].Node);
    EXPECT_TRUE(smgr->SolidList.empty());
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
