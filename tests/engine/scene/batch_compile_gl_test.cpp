// Static batch compilation on Mesa, read back with glReadPixels: a track-like subtree of
// hundreds of mesh nodes on the ground (Y up; two opaque materials and a blended one, some
// nodes with both kinds of buffer, every third quad read from a geometry stream file)
// drawn as it is and compiled by each compile form into a batch node and into a 16 x 16
// grid node. Orthographic views from above at integer positions with integer moves and
// power-of-two scales give the same bytes on both paths; a perspective view agrees within
// a small tolerance.
#include <GLES2/gl2.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/projectionMatrices.h"
#include "io/CReadFile.h"
#include "engine/scene/MaterialMeshNode.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "os/Timer.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/batch/CBatchGridSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/MeshBufferFile.h"
#include "support/scene/BatchSamples.h"
#include "support/scene/CountingIntersector.h"
#include "support/TempDataFolder.h"
#include "support/scene/CTestMesh.h"
#include "support/video/GeometryStreamWriter.h"
#include "video/ERenderStates.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

using kestrtest::SCountingIntersector;

class BatchCompileGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::reset();
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    camera = new scene::CCameraSceneNode(-1, vector3df(0, 10, 0), vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    ortho();
    smgr->setActiveCamera(camera);
    shader = program("colour", ColourVertex, ColourFragment);
    other = program("colour again", ColourVertex, ColourFragment);
    a = material(shader);
    b = material(other);
    detail::renderpass::SRenderState blend;
    blend.BlendEnable = 1;
    blend.BlendFactorSrc = EBF_SRC_ALPHA;
    blend.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
    blend.DepthMask = 0;
    glass = material(shader, blend);
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    smgr = nullptr;
    a.reset();
    b.reset();
    glass.reset();
    shader.reset();
    other.reset();
    GLDriverFixture::TearDown();
  }

  void ortho() {
    camera->setProjectionMatrix(core::buildProjectionMatrixOrtho(float(Width), float(Height), 1.0f, 100.0f), true);
  }
  // Orthographic views look straight down, +Z up on the screen.
  void look(const vector3df& from, const vector3df& at, const vector3df& up = vector3df(0, 0, 1)) {
    camera->setPosition(from);
    camera->setTarget(at);
    camera->setUpVector(up);
    // The frame's culling and view then start from this position, not the last frame's.
    camera->updateAbsolutePosition(false);
  }

  // A quad of side 1 on the ground centred on the origin at a height, one colour.
  intrusive_ptr<scene::CMeshBuffer> quad(uint32_t colour, float y = 0) {
    kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
    const double c[4] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255),
                         double(colour >> 24)};
    const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (const auto& p : corners) v.add({p[0], y, p[1], c[0], c[1], c[2], c[3]});
    return kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES);
  }
  // The same quad written as a geometry stream file and read back by the engine's loader.
  intrusive_ptr<scene::CMeshBuffer> fileQuad(uint32_t colour, float y = 0) {
    kestrtest::SGeometryVertices v;
    v.vertexCount = 4;
    v.attributes.push_back({EVA_POSITION, EVAVT_FLOAT, 3, {-0.5, y, -0.5, 0.5, y, -0.5, 0.5, y, 0.5, -0.5, y, 0.5}});
    std::vector<double> c;
    for (int i = 0; i < 4; ++i)
      for (int shift = 0; shift < 32; shift += 8) c.push_back(double((colour >> shift) & 255));
    v.attributes.push_back({EVA_COLOR0, EVAVT_UBYTE, 4, c});
    kestrtest::SGeometryPrimitives p;
    p.indices = {0, 1, 2, 0, 2, 3};
    p.primitiveCount = 2;
    p.vertexEnd = 4;
    const std::string name = "quad" + std::to_string(fileCount++) + ".mb";
    files.write(name, kestrtest::writeGeometryRecord(0, v, p, false));
    io::IReadFile* file = io::createReadFile(files.file(name).c_str());
    if (!file) return nullptr;
    intrusive_ptr<scene::CMeshBuffer> buffer = io::loadMB(file, false, driver());
    file->drop();
    return buffer;
  }
  // Nodes of one buffer file their entry with its material; nodes of several are plain
  // mesh nodes.
  scene::CMeshSceneNode* meshNode(scene::ISceneNode* parent, const intrusive_ptr<kestrtest::CTestMesh>& mesh,
                                  const vector3df& position, float scale) {
    mesh->Box = core::aabbox3d<float>(-0.5f, 0, -0.5f, 0.5f, 1, 0.5f);
    const vector3df size(scale, 1, scale);
    scene::CMeshSceneNode* node =
        mesh->getMeshBufferCount() == 1
            ? new kestrtest::CMaterialMeshNode(mesh, -1, position, core::quaternion(), size)
            : new scene::CMeshSceneNode(mesh, -1, position, core::quaternion(), size);
    // Drawn whole (OpenGL clips them); the batch node culls its segments.
    node->setAutomaticCulling(scene::ECT_OFF);
    parent->addChild(node);
    node->drop();
    ++meshDraws;
    meshDraws += mesh->getMeshBufferCount() - 1;
    return node;
  }

  // 30 x 10 quads under one track node: the first 150 of material a, the rest of b,
  // every seventh scaled by 2, every third read from a file; a blended quad above every
  // eleventh;
  // three nodes with an opaque and a blended buffer between two rows. An invisible group
  // and a group under a node that refuses registration lie in view nearer still and must
  // not be drawn. (The solid list orders entries without a material by node address:
  // only the three mixed nodes file such entries.)
  scene::ISceneNode* track() {
    scene::ISceneNode* root = new scene::CEmptySceneNode(7);
    smgr->getRootSceneNode()->addChild(root);
    root->drop();
    auto at = [](int k) { return vector3df(-29.5f + 2 * (k % 30), 0, -14.5f + 3 * (k / 30)); };
    for (int k = 0; k < 300; ++k) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      const uint32_t colour = rgba(40 + 7 * (k % 30), 30 + 20 * (k / 30), k < 150 ? 60 : 220, 255);
      intrusive_ptr<scene::CMeshBuffer> buffer = k % 3 == 1 ? fileQuad(colour) : quad(colour);
      EXPECT_TRUE(buffer);
      if (!buffer) continue;
      mesh->addBuffer(buffer, k < 150 ? a : b);
      meshNode(root, mesh, at(k), k % 7 == 0 ? 2.0f : 1.0f);
    }
    for (int k = 0; k < 300; k += 11) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(k % 2 ? fileQuad(rgba(250, 250 - 3 * (k % 30), 20 * (k / 30), 120), 1)
                            : quad(rgba(250, 250 - 3 * (k % 30), 20 * (k / 30), 120), 1),
                      glass);
      meshNode(root, mesh, at(k), 1.0f);
    }
    for (int i = 0; i < 3; ++i) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(quad(rgba(10, 200, 30 + 60 * i, 255)), b);
      mesh->addBuffer(quad(rgba(200, 20, 250, 100), 1), glass);
      meshNode(root, mesh, vector3df(0.5f + 10 * i, 0, -13), 1.0f);
    }
    const int expected = meshDraws;
    scene::ISceneNode* hidden = new scene::CEmptySceneNode(-1);
    root->addChild(hidden);
    hidden->drop();
    hidden->setVisible(false);
    scenetest::TestNode* refusing = new scenetest::TestNode();
    refusing->OnRegister = [](scenetest::TestNode*) { return false; };
    root->addChild(refusing);
    refusing->drop();
    for (int i = 0; i < 4; ++i) {
      intrusive_ptr<kestrtest::CTestMesh> h = new kestrtest::CTestMesh(), r = new kestrtest::CTestMesh();
      h->addBuffer(i % 2 ? fileQuad(rgba(255, 0, 255, 255), 2) : quad(rgba(255, 0, 255, 255), 2), a);
      r->addBuffer(i % 2 ? quad(rgba(0, 255, 255, 255), 2) : fileQuad(rgba(0, 255, 255, 255), 2), b);
      meshNode(hidden, h, vector3df(-28.5f + 4 * i, 0, -13.0f), 2.0f);
      meshNode(refusing, r, vector3df(-26.5f + 4 * i, 0, -10.0f), 2.0f);
    }
    meshDraws = expected;
    return root;
  }

  struct SView {
    vector3df From, At;
  };
  typedef std::vector<std::vector<uint8_t>> TFrames;
  // The frames of the orthographic views from above.
  TFrames orthoFrames() {
    const SView views[] = {{vector3df(0, 10, 0), vector3df(0, 0, 0)},
                           {vector3df(20, 10, 3), vector3df(20, 0, 3)},
                           {vector3df(-17, 10, -6), vector3df(-17, 0, -6)}};
    TFrames frames;
    for (const SView& v : views) {
      look(v.From, v.At);
      frames.push_back(frame());
    }
    look(vector3df(0, 10, 0), vector3df(0, 0, 0));
    return frames;
  }
  // The frames of perspective views along and across the track.
  TFrames perspectiveFrames() {
    camera->setProjectionMatrix(core::buildProjectionMatrixPerspectiveFov(0.9f, float(Width) / Height, 1.0f, 200.0f),
                                false);
    const SView views[] = {{vector3df(-4, 8, -30), vector3df(2, 0, 0)}, {vector3df(25, 5, 10), vector3df(0, 0, -5)}};
    TFrames frames;
    for (const SView& v : views) {
      look(v.From, v.At, vector3df(0, 1, 0));
      frames.push_back(frame());
    }
    ortho();
    look(vector3df(0, 10, 0), vector3df(0, 0, 0));
    return frames;
  }

  std::vector<uint8_t> frame() {
    calls().clear();
    kestrtest::drawSceneFrame(smgr, driver());
    drawCalls = calls().count("glDrawElements");
    drawsPerFrame.push_back(drawCalls);
    if (grid) countGridTests();
    return readScreen();
  }
  // The culling of the frame just drawn again with a counting intersector: the grid tests
  // only the segments of the cells the planes cut.
  void countGridTests() {
    os::Timer::tick();
    grid->clearVisibleSegments();
    scene::CBatchGridSceneNode::TCellIndex first, end;
    const scene::SViewFrustum& frustum = *camera->getViewFrustum();
    grid->getRange(frustum.BoundingBox, first, end);
    SCountingIntersector::tests() = 0;
    grid->addVisibleCells<SCountingIntersector>(frustum, first, end);
    gridTests.push_back(SCountingIntersector::tests());
  }

  // A compiled node in place of the subtree: the orthographic frames the same bytes, the
  // perspective frames within a small tolerance, few draws per frame.
  void expectSameImages(scene::CBatchSceneNode* node, const TFrames& unbatched, const TFrames& unbatchedPerspective) {
    const unsigned int batches = node->getBatchMesh()->getMeshBufferCount();
    drawsPerFrame.clear();
    const TFrames batched = orthoFrames();
    for (size_t v = 0; v < batched.size(); ++v) {
      int differing = 0, first = -1;
      for (int p = 0; p < Width * Height; ++p)
        if (pixel(batched[v], Width, p % Width, p / Width) != pixel(unbatched[v], Width, p % Width, p / Width)) {
          if (first < 0) first = p;
          ++differing;
        }
      EXPECT_EQ(0, differing) << "view " << v << ", first at " << first % Width << "," << first / Width << ": "
                              << std::hex << pixel(batched[v], Width, first % Width, first / Width) << " for "
                              << pixel(unbatched[v], Width, first % Width, first / Width) << std::dec;
    }
    const TFrames perspective = perspectiveFrames();
    for (size_t v = 0; v < perspective.size(); ++v) {
      int off = 0;
      for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
          if (!near(pixel(perspective[v], Width, x, y), pixel(unbatchedPerspective[v], Width, x, y), 2)) ++off;
      EXPECT_LE(off, Width * Height / 100) << "pixels off in perspective view " << v;
    }
    // Hundreds of draws fall to about one per batch: blended segments are drawn back to
    // front, a draw per run of one batch, so the mixed nodes' blended batches and the
    // glass batch interleave.
    for (unsigned int draws : drawsPerFrame) {
      EXPECT_LE(draws, 2 * batches);
      EXPECT_GE(draws, 1u);
    }
  }

  scene::CSceneManager* smgr = nullptr;
  scene::CCameraSceneNode* camera = nullptr;
  intrusive_ptr<IShader> shader, other;
  intrusive_ptr<CMaterial> a, b, glass;
  kestrtest::TempDataFolder files;
  int fileCount = 0;
  int meshDraws = 0;
  unsigned int drawCalls = 0;
  std::vector<unsigned int> drawsPerFrame;
  scene::CBatchGridSceneNode* grid = nullptr;
  std::vector<int> gridTests;
};

TEST_F(BatchCompileGLTest, EachCompileFormDrawsTheSubtreeAsItWasInFewDraws) {
  ASSERT_TRUE(a && b && glass);
  scene::ISceneNode* root = track();
  ASSERT_FALSE(HasFailure());
  const TFrames unbatched = orthoFrames();
  EXPECT_EQ(unsigned(meshDraws), drawCalls);
  EXPECT_GT(drawCalls, 300u);
  const TFrames unbatchedPerspective = perspectiveFrames();
  EXPECT_EQ(unsigned(meshDraws), drawCalls);

  typedef std::function<scene::CBatchSceneNode*(scene::CBatchSceneNode*)> TCompile;
  const core::vector<scene::ISceneNode*> roots(1, root);
  const struct {
    const char* Name;
    TCompile Compile;
  } forms[] = {
      {"roots, cell size",
       [&](scene::CBatchSceneNode* t) { return smgr->compile(roots, t, false, nullptr, nullptr, vector3df(8, 8, 8)); }},
      {"roots, cluster size",
       [&](scene::CBatchSceneNode* t) { return smgr->compile(roots, t, false, nullptr, nullptr, 32u); }},
      {"root, cell size",
       [&](scene::CBatchSceneNode* t) { return smgr->compile(root, t, false, nullptr, nullptr, vector3df(0, 0, 0)); }},
      {"root, cluster size",
       [&](scene::CBatchSceneNode* t) { return smgr->compile(root, t, false, nullptr, nullptr, 0u); }},
  };
  // Each form into a batch node (made by the compile, or given) and into a given grid node.
  bool withTarget = false;
  for (const auto& form : forms) {
    for (const bool intoGrid : {false, true}) {
      SCOPED_TRACE(testing::Message() << form.Name << (intoGrid ? ", grid" : withTarget ? ", given" : ""));
      root->setVisible(true);
      scene::CBatchGridSceneNode* gridTarget =
          intoGrid ? new scene::CBatchGridSceneNode(core::dimension2d<uint32_t>(16, 16), 1, 43, new scene::CBatchMesh())
                   : nullptr;
      scene::CBatchSceneNode* given = gridTarget ? gridTarget : withTarget ? new scene::CBatchSceneNode(42) : nullptr;
      scene::CBatchSceneNode* node = form.Compile(given);
      ASSERT_TRUE(node);
      if (given) {
        EXPECT_EQ(given, node);
      } else {
        EXPECT_EQ(-1, node->getID());
      }
      if (!intoGrid) withTarget = !withTarget;
      EXPECT_EQ(driver(), smgr->getVideoDriver());
      EXPECT_FALSE(smgr->isCompileRegistration());
      EXPECT_EQ(0u, smgr->getBatchDriver()->getAppendBufferCount());
      const scene::CBatchMesh& mesh = *node->getBatchMesh();
      // Cluster forms cut quads into pieces; the others record one segment per draw.
      EXPECT_GE(mesh.getSegmentCount(), unsigned(meshDraws));
      const unsigned int batches = mesh.getMeshBufferCount();
      EXPECT_GE(batches, 3u);
      // a, b and glass, and the runs of the mixed nodes.
      EXPECT_LE(batches, 9u);
      if (gridTarget) {
        // Y up: the cells span the track's box on X and Z.
        ASSERT_TRUE(gridTarget->hasCells());
        EXPECT_EQ(0, gridTarget->getFirstGroundAxis());
        EXPECT_EQ(2, gridTarget->getSecondGroundAxis());
        EXPECT_FLOAT_EQ(node->getBoundingBox().MinEdge.X, gridTarget->getOrigin(0));
        EXPECT_FLOAT_EQ(node->getBoundingBox().getExtent().Z, gridTarget->getExtent(1));
        grid = gridTarget;
        gridTests.clear();
      }

      smgr->getRootSceneNode()->addChild(node);
      node->drop();
      root->setVisible(false);
      expectSameImages(node, unbatched, unbatchedPerspective);
      if (gridTarget) {
        // Fewer segment tests every frame than the batch node's one per segment.
        EXPECT_EQ(5u, gridTests.size());
        for (int tests : gridTests) EXPECT_LT(tests, int(mesh.getSegmentCount()));
        grid = nullptr;
      }
      node->remove();
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
