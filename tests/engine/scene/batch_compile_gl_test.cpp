// Static batch compilation on Mesa, read back with glReadPixels: a track-like subtree of
// hundreds of mesh nodes (two opaque materials and a blended one, some nodes with both
// kinds of buffer) drawn as it is and compiled by each compile form into a batch node.
// Orthographic views at integer positions with integer moves and power-of-two scales
// give the same bytes on both paths; a perspective view agrees within a small tolerance.
#include <GLES2/gl2.h>

#include <cstring>
#include <functional>
#include <vector>

#include "core/projectionMatrices.h"
#include "engine/scene/MaterialMeshNode.h"
#include "engine/scene/SceneTestNodes.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "os/Timer.h"
#include "scene/CBatchDriver.h"
#include "scene/CBatchMesh.h"
#include "scene/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CEmptySceneNode.h"
#include "scene/CMeshSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/scene/BatchSamples.h"
#include "support/scene/CTestMesh.h"
#include "video/ERenderStates.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;
using core::vector3df;

class BatchCompileGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    os::Timer::reset();
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    camera = new scene::CCameraSceneNode(-1, vector3df(0, 0, -10), vector3df(0, 0, 0), false);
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
  void look(const vector3df& from, const vector3df& at) {
    camera->setPosition(from);
    camera->setTarget(at);
  }

  // A quad of side 1 centred on the origin, one colour.
  intrusive_ptr<scene::CMeshBuffer> quad(uint32_t colour, float z = 0) {
    kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
    const double c[4] = {double(colour & 255), double((colour >> 8) & 255), double((colour >> 16) & 255),
                         double(colour >> 24)};
    const double corners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (const auto& p : corners) v.add({p[0], p[1], z, c[0], c[1], c[2], c[3]});
    return kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES);
  }
  // Nodes of one buffer file their entry with its material; nodes of several are plain
  // mesh nodes.
  scene::CMeshSceneNode* meshNode(scene::ISceneNode* parent, const intrusive_ptr<kestrtest::CTestMesh>& mesh,
                                  const vector3df& position, float scale) {
    mesh->Box = core::aabbox3d<float>(-0.5f, -0.5f, -1, 0.5f, 0.5f, 0);
    const vector3df size(scale, scale, 1);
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
  // every seventh scaled by 2; a blended quad nearer the camera over every eleventh;
  // three nodes with an opaque and a blended buffer between two rows. An invisible group
  // and a group under a node that refuses registration lie in view nearer still and must
  // not be drawn. (The solid list orders entries without a material by node address:
  // only the three mixed nodes file such entries.)
  scene::ISceneNode* track() {
    scene::ISceneNode* root = new scene::CEmptySceneNode(7);
    smgr->getRootSceneNode()->addChild(root);
    root->drop();
    auto at = [](int k) { return vector3df(-29.5f + 2 * (k % 30), -14.5f + 3 * (k / 30), 0); };
    for (int k = 0; k < 300; ++k) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(quad(rgba(40 + 7 * (k % 30), 30 + 20 * (k / 30), k < 150 ? 60 : 220, 255)), k < 150 ? a : b);
      meshNode(root, mesh, at(k), k % 7 == 0 ? 2.0f : 1.0f);
    }
    for (int k = 0; k < 300; k += 11) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(quad(rgba(250, 250 - 3 * (k % 30), 20 * (k / 30), 120), -1), glass);
      meshNode(root, mesh, at(k), 1.0f);
    }
    for (int i = 0; i < 3; ++i) {
      intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(quad(rgba(10, 200, 30 + 60 * i, 255)), b);
      mesh->addBuffer(quad(rgba(200, 20, 250, 100), -1), glass);
      meshNode(root, mesh, vector3df(0.5f + 10 * i, -13, 0), 1.0f);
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
      h->addBuffer(quad(rgba(255, 0, 255, 255), -2), a);
      r->addBuffer(quad(rgba(0, 255, 255, 255), -2), b);
      meshNode(hidden, h, vector3df(-28.5f + 4 * i, -13.0f, 0), 2.0f);
      meshNode(refusing, r, vector3df(-26.5f + 4 * i, -10.0f, 0), 2.0f);
    }
    meshDraws = expected;
    return root;
  }

  std::vector<uint8_t> frame() {
    os::Timer::tick();
    calls().clear();
    driver()->beginScene();
    driver()->clearBuffers(3);
    smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    driver()->endScene();
    drawCalls = calls().count("glDrawElements");
    return readScreen();
  }

  struct SView {
    vector3df From, At;
  };
  // The frames of the orthographic views.
  std::vector<std::vector<uint8_t>> orthoFrames() {
    const SView views[] = {{vector3df(0, 0, -10), vector3df(0, 0, 0)},
                           {vector3df(20, 3, -10), vector3df(20, 3, 0)},
                           {vector3df(-17, -6, -10), vector3df(-17, -6, 0)}};
    std::vector<std::vector<uint8_t>> frames;
    for (const SView& v : views) {
      look(v.From, v.At);
      frames.push_back(frame());
    }
    look(vector3df(0, 0, -10), vector3df(0, 0, 0));
    return frames;
  }
  std::vector<uint8_t> perspectiveFrame() {
    camera->setProjectionMatrix(core::buildProjectionMatrixPerspectiveFov(0.9f, float(Width) / Height, 1.0f, 200.0f),
                                false);
    look(vector3df(-4, 6, -30), vector3df(2, -1, 0));
    const std::vector<uint8_t> pixels = frame();
    ortho();
    look(vector3df(0, 0, -10), vector3df(0, 0, 0));
    return pixels;
  }

  scene::CSceneManager* smgr = nullptr;
  scene::CCameraSceneNode* camera = nullptr;
  intrusive_ptr<IShader> shader, other;
  intrusive_ptr<CMaterial> a, b, glass;
  int meshDraws = 0;
  unsigned int drawCalls = 0;
};

TEST_F(BatchCompileGLTest, EachCompileFormDrawsTheSubtreeAsItWasInFewDraws) {
  ASSERT_TRUE(a && b && glass);
  scene::ISceneNode* root = track();
  const std::vector<std::vector<uint8_t>> unbatched = orthoFrames();
  EXPECT_EQ(unsigned(meshDraws), drawCalls);
  EXPECT_GT(drawCalls, 300u);
  const std::vector<uint8_t> unbatchedPerspective = perspectiveFrame();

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
  bool withTarget = false;
  for (const auto& form : forms) {
    SCOPED_TRACE(form.Name);
    root->setVisible(true);
    scene::CBatchSceneNode* given = withTarget ? new scene::CBatchSceneNode(42) : nullptr;
    scene::CBatchSceneNode* node = form.Compile(given);
    ASSERT_TRUE(node);
    if (given) {
      EXPECT_EQ(given, node);
    } else {
      EXPECT_EQ(-1, node->getID());
    }
    withTarget = !withTarget;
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

    smgr->getRootSceneNode()->addChild(node);
    node->drop();
    root->setVisible(false);
    const std::vector<std::vector<uint8_t>> batched = orthoFrames();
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
    EXPECT_LE(drawCalls, batches);
    EXPECT_GE(drawCalls, 1u);

    const std::vector<uint8_t> perspective = perspectiveFrame();
    int off = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (!near(pixel(perspective, Width, x, y), pixel(unbatchedPerspective, Width, x, y), 2)) ++off;
    EXPECT_LE(off, Width * Height / 100) << "pixels off in perspective";
    node->remove();
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
