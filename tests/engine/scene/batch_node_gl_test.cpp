// Batching on Mesa, read back with glReadPixels: 300 small mesh nodes of two materials
// drawn with and without dynamic batching, and a batch scene node over the same geometry
// baked by the generic baker. Orthographic camera, integer moves and power-of-two scales:
// every path must give the same bytes.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/projectionMatrices.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "os/Timer.h"
#include "scene/mesh/CAppendMeshBuffer.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/scene/BatchSamples.h"
#include "support/scene/CTestMesh.h"
#include "video/CVertexAttributeMap.h"
#include "video/ERenderStates.h"
#include "video/shader/IBatchBaker.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

// A batch node that counts how often it rebuilds an index list and how many indices it
// copies in all.
class CCountingBatchNode : public scene::CBatchSceneNode {
 public:
  using scene::CBatchSceneNode::CBatchSceneNode;
  uint32_t updateIndices(uint32_t batch, IBuffer& target, const IBuffer& source) override {
    const uint32_t n = scene::CBatchSceneNode::updateIndices(batch, target, source);
    ++updates;
    indices += n;
    return n;
  }
  int updates = 0;
  uint32_t indices = 0;
};

struct SDraw {
  intrusive_ptr<scene::CMeshBuffer> Buffer;
  intrusive_ptr<CMaterial> Material;
  vector3df Position;
  float Scale;
};

class BatchNodeGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::reset();
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, -10), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setProjectionMatrix(core::buildProjectionMatrixOrtho(float(Width), float(Height), 1.0f, 100.0f), true);
    smgr->setActiveCamera(camera);
    shader = program("colour", ColourVertex, ColourFragment);
  }
  void TearDown() override {
    draws.clear();
    if (smgr) smgr->drop();
    smgr = nullptr;
    shader.reset();
    other.reset();
    GLDriverFixture::TearDown();
  }

  // A quad of side 1 centred on the origin, one colour.
  intrusive_ptr<scene::CMeshBuffer> quad(uint32_t colour) {
    kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
    const double c[4] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255),
                         double(colour >> 24)};
    const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (const auto& p : corners) v.add({p[0], p[1], 0, c[0], c[1], c[2], c[3]});
    return kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES);
  }
  static core::CMatrix4<float> placement(const SDraw& d) {
    core::CMatrix4<float> m;
    m[0] = m[5] = m[10] = d.Scale;
    m.setTranslation(d.Position);
    return m;
  }

  // 30 x 10 quads, one pixel apart; the first 150 of material a, the rest of b; every
  // seventh scaled by 2.
  void grid(const intrusive_ptr<CMaterial>& a, const intrusive_ptr<CMaterial>& b) {
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 30; ++i) {
        const int k = 30 * j + i;
        const uint32_t colour = rgba(40 + 7 * i, 30 + 20 * j, k < 150 ? 60 : 220, 255);
        draws.push_back({quad(colour), k < 150 ? a : b, vector3df(-29.5f + 2 * i, -14.5f + 3 * j, 0),
                         k % 7 == 0 ? 2.0f : 1.0f});
      }
  }
  std::vector<scene::CMeshSceneNode*> addMeshNodes() {
    std::vector<scene::CMeshSceneNode*> nodes;
    for (const SDraw& d : draws) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(d.Buffer, d.Material);
      mesh->Box = core::aabbox3d<float>(-0.5f, -0.5f, 0, 0.5f, 0.5f, 0);
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(mesh, -1, d.Position, core::quaternion(), vector3df(d.Scale, d.Scale, 1));
      smgr->getRootSceneNode()->addChild(node);
      node->drop();
      nodes.push_back(node);
    }
    return nodes;
  }

  // Every draw baked by the generic baker of its material's shader, one batch per material
  // in order of first use, one segment per draw.
  intrusive_ptr<scene::CBatchMesh> bakedMesh() {
    intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    std::vector<CMaterial*> order;
    for (const SDraw& d : draws)
      if (std::find(order.begin(), order.end(), d.Material.get()) == order.end()) order.push_back(d.Material.get());
    for (CMaterial* m : order) {
      intrusive_ptr<CMaterial> material(m);
      intrusive_ptr<IBatchBaker> baker = m->Renderer->getTechnique(0).Passes[0].Shader->getBatchBaker();
      baker->getBatchMaterial(material, 0);
      intrusive_ptr<scene::CAppendMeshBuffer> buffer =
          new scene::CAppendMeshBuffer(16 * 4096, 2 * 8192, driver(), EBU_PROCESS, (1u << EVA_COUNT) - 1u);
      baker->configureAppendBuffer(*buffer);
      const uint32_t batch = mesh->addBatch();
      unsigned int vertices = 0, triangles = 0;
      buffer->map();
      for (const SDraw& d : draws) {
        if (d.Material.get() != m) continue;
        const CVertexAttributeMap identity(d.Buffer->getVertexStreams());
        driver()->setTransform(ETS_WORLD, placement(d));
        baker->bake(d.Buffer->getVertexStreams(), d.Buffer->getPrimitiveStream(), m, 0, identity.getEntries(),
                    buffer->getVertexStreams(), buffer->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                    driver(), 0, 4, 0, 2, vertices, triangles, 0xffffffffu);
        mesh->addSegment(4, 6, 0);
        vertices += 4;
        triangles += 2;
      }
      buffer->unmap();
      buffer->VertexBytesUsed = vertices * buffer->VertexStride;
      buffer->getVertexStreams()->setVertexCount(vertices);
      buffer->getPrimitiveStream().IndexCount = 3 * triangles;
      buffer->getPrimitiveStream().VertexEnd = vertices;
      mesh->setBuffer(batch, buffer, material);
    }
    driver()->setTransform(ETS_WORLD, core::CMatrix4<float>());
    return mesh;
  }

  std::vector<uint8_t> frame() {
    calls().clear();
    kestrtest::drawSceneFrame(smgr, driver());
    drawCalls = calls().count("glDrawElements");
    programSwitches = calls().count("glUseProgram");
    return readScreen();
  }

  scene::CSceneManager* smgr = nullptr;
  scene::CCameraSceneNode* camera = nullptr;
  intrusive_ptr<IShader> shader, other;
  std::vector<SDraw> draws;
  unsigned int drawCalls = 0;
  unsigned int programSwitches = 0;  // the runs of one material in the frame's draw order
};

TEST_F(BatchNodeGLTest, DynamicBatchingAndTheBatchNodeDrawTheMeshNodesByteForByte) {
  // The second material draws the same through a program of its own: the solid list
  // sorts the two apart, so each forms one run.
  other = program("colour again", ColourVertex, ColourFragment);
  intrusive_ptr<CMaterial> a = material(shader), b = material(other);
  ASSERT_TRUE(a && b);
  grid(a, b);
  std::vector<scene::CMeshSceneNode*> nodes = addMeshNodes();

  const std::vector<uint8_t> unbatched = frame();
  EXPECT_EQ(300u, drawCalls);
  const unsigned int runs = programSwitches;
  EXPECT_GE(runs, 2u);
  driver()->setOption(IVideoDriver::EVDO_BATCHING, true);
  const std::vector<uint8_t> batched = frame();
  EXPECT_EQ(runs, drawCalls);  // one per material run
  EXPECT_EQ(unbatched, batched);
  driver()->setOption(IVideoDriver::EVDO_BATCHING, false);

  // The batch node over the same geometry: one draw per solid batch.
  for (scene::CMeshSceneNode* n : nodes) n->setVisible(false);
  intrusive_ptr<scene::CBatchMesh> mesh = bakedMesh();
  CCountingBatchNode* node = new CCountingBatchNode(-1, mesh, smgr);
  smgr->getRootSceneNode()->addChild(node);
  node->drop();
  node->setup(false, driver());
  EXPECT_EQ(2, node->getSolidBatchCount());
  EXPECT_EQ(unbatched, frame());
  EXPECT_EQ(2u, drawCalls);
  EXPECT_EQ(2, node->updates);
  EXPECT_EQ(1800u, node->indices);

  // An unchanged view draws from the cache.
  EXPECT_EQ(unbatched, frame());
  EXPECT_EQ(2, node->updates);

  // Hiding one segment rebuilds its batch only; the quad is gone.
  mesh->getSegment(200)->Visible = 0;
  const std::vector<uint8_t> hidden = frame();
  EXPECT_EQ(3, node->updates);
  EXPECT_EQ(1800u + 894u, node->indices);
  EXPECT_NE(unbatched, hidden);
  nodes[200]->setVisible(true);
  for (scene::CMeshSceneNode* n : nodes) n->setVisible(n == nodes[200] ? false : true);
  node->setVisible(false);
  EXPECT_EQ(hidden, frame());
}

TEST_F(BatchNodeGLTest, WithPartOutOfViewBothAgreeAndFewerIndicesAreDrawn) {
  intrusive_ptr<CMaterial> a = material(shader);
  grid(a, a);
  std::vector<scene::CMeshSceneNode*> nodes = addMeshNodes();
  // The mesh nodes keep their own culling: the ones out of view are culled, those in view
  // are drawn whole (OpenGL clips them); the batch node culls its segments.
  for (scene::CMeshSceneNode* n : nodes) ASSERT_NE(n->getAutomaticCulling(), scene::ECT_OFF);
  camera->setPosition(vector3df(20, 0, -10));
  camera->setTarget(vector3df(20, 0, 0));
  const std::vector<uint8_t> meshes = frame();
  for (scene::CMeshSceneNode* n : nodes) n->setVisible(false);
  intrusive_ptr<scene::CBatchMesh> mesh = bakedMesh();
  CCountingBatchNode* node = new CCountingBatchNode(-1, mesh, smgr);
  smgr->getRootSceneNode()->addChild(node);
  node->drop();
  node->setup(false, driver());
  const std::vector<uint8_t> batched = frame();
  for (size_t p = 0; p < meshes.size(); p += 4)
    if (std::memcmp(&meshes[p], &batched[p], 4) != 0)
      ADD_FAILURE() << "pixel " << (p / 4) % Width << "," << (p / 4) / Width;
  EXPECT_EQ(1u, drawCalls);
  EXPECT_LT(node->indices, 1800u);
  EXPECT_GT(node->indices, 0u);
}

TEST_F(BatchNodeGLTest, TransparentSegmentsDrawSortedInOneDrawPerRun) {
  detail::renderpass::SRenderState blend;
  blend.BlendEnable = 1;
  blend.BlendFactorSrc = EBF_SRC_ALPHA;
  blend.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
  blend.DepthMask = 0;
  intrusive_ptr<CMaterial> glass = material(shader, blend);
  ASSERT_TRUE(glass);
  // Overlapping squares at different depths, filed near first.
  for (int k = 0; k < 6; ++k)
    draws.push_back({quad(rgba(250 - 40 * k, 40 * k, 128, 128)), glass, vector3df(-6.0f + 2 * k, 0, 1.0f + k), 8.0f});
  std::vector<scene::CMeshSceneNode*> nodes = addMeshNodes();
  const std::vector<uint8_t> meshes = frame();
  EXPECT_EQ(6u, drawCalls);
  for (scene::CMeshSceneNode* n : nodes) n->setVisible(false);
  intrusive_ptr<scene::CBatchMesh> mesh = bakedMesh();
  scene::CBatchSceneNode* node = new scene::CBatchSceneNode(-1, mesh, smgr);
  smgr->getRootSceneNode()->addChild(node);
  node->drop();
  node->setup(false, driver());
  EXPECT_EQ(0, node->getSolidBatchCount());
  EXPECT_EQ(meshes, frame());
  EXPECT_EQ(1u, drawCalls);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
