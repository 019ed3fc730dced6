// The batch node's debugging aid on Mesa, read back with glReadPixels: after a frame the
// boxes of a batch's visible segments are drawn in green with the built-in renderer of
// type 0 from the default effects file. Orthographic camera, one pixel per unit; the quad
// sits half a pixel off the grid so that its box's edges run through pixel centres.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/projectionMatrices.h"
#include "engine/collada/AssetGLFixture.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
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

const uint32_t Green = rgba(0, 255, 0, 255);

class BatchBoxesGLTest : public AssetGLFixture {
 protected:
  void SetUp() override {
    char directory[4096];
    if (getcwd(directory, sizeof(directory))) m_startDirectory = directory;
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::reset();
    driver()->setClearColor(SColor(rgba(0, 0, 0, 255)));
    camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, -10), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setProjectionMatrix(core::buildProjectionMatrixOrtho(float(Width), float(Height), 1.0f, 100.0f), true);
    smgr->setActiveCamera(camera);
    shader = program("colour", ColourVertex, ColourFragment);
  }
  // The fixture leaves its data folder as the working directory; the tests after this one
  // in the program start where it started.
  void TearDown() override {
    shader.reset();
    AssetGLFixture::TearDown();
    if (!m_startDirectory.empty() && chdir(m_startDirectory.c_str()) != 0) ADD_FAILURE() << "working directory";
  }

  // A batch mesh of one batch holding one segment: a square of side `side` centred on
  // `centre`, in one colour, baked into world space by the generic baker of the shader.
  intrusive_ptr<scene::CBatchMesh> squareMesh(const intrusive_ptr<CMaterial>& material, const vector3df& centre,
                                              float side, uint32_t colour) {
    kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
    const double c[4] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255),
                         double(colour >> 24)};
    const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (const auto& p : corners) v.add({p[0], p[1], 0, c[0], c[1], c[2], c[3]});
    intrusive_ptr<scene::CMeshBuffer> quad = kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES);
    intrusive_ptr<scene::CBatchMesh> mesh = new scene::CBatchMesh();
    intrusive_ptr<CMaterial> batchMaterial = material;
    intrusive_ptr<IBatchBaker> baker = material->Renderer->getTechnique(0).Passes[0].Shader->getBatchBaker();
    baker->getBatchMaterial(batchMaterial, 0);
    intrusive_ptr<scene::CAppendMeshBuffer> buffer =
        new scene::CAppendMeshBuffer(16 * 64, 2 * 64, driver(), EBU_PROCESS, (1u << EVA_COUNT) - 1u);
    baker->configureAppendBuffer(*buffer);
    const uint32_t batch = mesh->addBatch();
    core::CMatrix4<float> placement;
    placement[0] = placement[5] = placement[10] = side;
    placement.setTranslation(centre);
    driver()->setTransform(ETS_WORLD, placement);
    const CVertexAttributeMap identity(quad->getVertexStreams());
    unsigned int vertices = 0, triangles = 0;
    buffer->map();
    baker->bake(quad->getVertexStreams(), quad->getPrimitiveStream(), material.get(), 0, identity.getEntries(),
                buffer->getVertexStreams(), buffer->getPrimitiveStream(), nullptr, baker->getVertexAttributeMap(),
                driver(), 0, 4, 0, 2, vertices, triangles, 0xffffffffu);
    buffer->unmap();
    mesh->addSegment(4, 6, 0);
    buffer->VertexBytesUsed = 4 * buffer->VertexStride;
    buffer->getVertexStreams()->setVertexCount(4);
    buffer->getPrimitiveStream().IndexCount = 6;
    buffer->getPrimitiveStream().VertexEnd = 4;
    mesh->setBuffer(batch, buffer, material);
    driver()->setTransform(ETS_WORLD, core::CMatrix4<float>());
    return mesh;
  }

  scene::CCameraSceneNode* camera = nullptr;
  intrusive_ptr<IShader> shader;
  std::string m_startDirectory;
};

TEST_F(BatchBoxesGLTest, TheBoxesOfABatchsVisibleSegmentsAreDrawnInGreenAfterTheFrame) {
  intrusive_ptr<CMaterial> red = material(shader);
  ASSERT_TRUE(red);
  // Side 8 centred on (0.5, 0.5), seen from z = -10 looking along +z (x grows to the left on
  // the screen, y upwards): x from -3.5 to 4.5 is columns 35.5 down to 27.5, y from -3.5 to
  // 4.5 rows 19.5 up to 11.5; the quad covers columns 27..34 and rows 12..19.
  intrusive_ptr<scene::CBatchMesh> mesh = squareMesh(red, vector3df(0.5f, 0.5f, 0), 8, rgba(255, 0, 0, 255));
  scene::CBatchSceneNode* node = new scene::CBatchSceneNode(-1, mesh, smgr);
  smgr->getRootSceneNode()->addChild(node);
  node->drop();
  node->setup(false, driver());
  ASSERT_EQ(1, node->getSolidBatchCount());

  os::Timer::tick();
  driver()->beginScene();
  driver()->clearBuffers(3);
  smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
  const std::vector<uint8_t> plain = readScreen();
  node->renderBatchBBoxes(driver(), 0);
  driver()->endScene();
  const std::vector<uint8_t> boxed = readScreen();

  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(plain, Width, 27, 12));
  EXPECT_EQ(rgba(255, 0, 0, 255), pixel(plain, Width, 34, 19));
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(plain, Width, 35, 15));
  EXPECT_EQ(rgba(0, 0, 0, 255), pixel(plain, Width, 30, 11));
  // The box's edges run through the pixel centres of columns 27 and 35 and rows 11 and 19:
  // an outline of 9 by 9 pixels, over the quad's own left column and bottom row; every
  // other pixel stays as the frame drew it.
  int green = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const bool edge = (x == 27 || x == 35) ? (y >= 11 && y <= 19) : (y == 11 || y == 19) && x >= 27 && x <= 35;
      const uint32_t p = pixel(boxed, Width, x, y);
      if (p == Green) ++green;
      if (edge) {
        EXPECT_EQ(Green, p) << x << "," << y;
      } else {
        EXPECT_EQ(pixel(plain, Width, x, y), p) << x << "," << y;
      }
    }
  EXPECT_EQ(32, green);

  // A batch out of range draws nothing.
  node->renderBatchBBoxes(driver(), 1);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
