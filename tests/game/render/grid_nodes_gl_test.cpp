// The road and far batch grids and the road effect node in the game scene manager on
// Mesa: the grids' registration cases (outside the slice, culling switched off, each
// segment culling mode, solid batches once or one by one), the road grid in passes 9 and
// 10 drawing the same pixels as the engine's grid in its own passes, far scenery behind
// the level however near it is, the road effect's passes and its depth test skipped only while it draws, and the coloured
// node's tint.
#include <functional>

#include "SceneGLFixture.h"
#include "game/render/FirstPassStates.h"
#include "game/render/LowResBatchGridSceneNode.h"
#include "game/render/RoadBatchGridSceneNode.h"
#include "game/render/ColoredSceneNode.h"
#include "game/render/RoadEffectSceneNode.h"
#include "scene/batch/CBatchGridSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "video/ERenderStates.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
namespace test {
namespace {

typedef core::vector3df V;

class GridNodesGLTest : public SceneGLFixture {
 protected:
  void SetUp() override {
    SceneGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    grey = colourMaterial(true);
    white = colourMaterial(true);
    detail::renderpass::SRenderState blend;
    blend.BlendEnable = 1;
    blend.BlendFactorSrc = EBF_SRC_ALPHA;
    blend.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;
    blend.DepthMask = 0;
    glass = colourMaterial(true, blend);
  }
  void TearDown() override {
    grey.reset();
    white.reset();
    glass.reset();
    SceneGLFixture::TearDown();
  }
  // A flat quad on the ground (y = 0) centred at (x, z), both windings.
  boost::intrusive_ptr<scene::CMesh> tile(float x, float z, float h, uint32_t colour,
                                          const boost::intrusive_ptr<CMaterial>& m) {
    std::vector<STestVertex> v;
    quad3D(v, V(x - h, 0, z - h), V(x - h, 0, z + h), V(x + h, 0, z + h), V(x + h, 0, z - h), colour);
    quad3D(v, V(x - h, 0, z - h), V(x + h, 0, z - h), V(x + h, 0, z + h), V(x - h, 0, z + h), colour);
    boost::intrusive_ptr<scene::CMesh> mesh = new scene::CMesh();
    mesh->addMeshBuffer(triangles(v), m, nullptr);
    mesh->recalculateBoundingBox();
    return mesh;
  }
  scene::ISceneNode* mesh(scene::ISceneNode* parent, const boost::intrusive_ptr<scene::IMesh>& m) {
    scene::CMeshSceneNode* node = new scene::CMeshSceneNode(m, -1, V(0, 0, 0), core::quaternion(), V(1, 1, 1));
    node->setAutomaticCulling(scene::ECT_OFF);
    parent->addChild(node);
    node->drop();
    node->updateAbsolutePosition(false);
    return node;
  }
  // A road of 4 x 12 tiles ahead of the camera: grey and white solid ones, and a row of
  // half-transparent ones.
  scene::ISceneNode* road() {
    scene::ISceneNode* group = add(new scene::CEmptySceneNode(-1));
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 12; ++j) {
        const bool see = j == 5;
        const uint32_t colour = see ? rgba(255, 200, 0, 128) : (i + j) % 2 ? rgba(90, 90, 90, 255) : rgba(230, 230, 230, 255);
        mesh(group, tile(-60.0f + 40.0f * i, 40.0f * j, 20, colour, see ? glass : (i + j) % 2 ? grey : white));
      }
    group->updateAbsolutePosition(true);
    return group;
  }
  template <typename TGrid>
  TGrid* compileInto(scene::ISceneNode* group, TGrid* grid) {
    group->setVisible(true);
    scene::CBatchSceneNode* node = m_smgr->compile(group, grid, false, nullptr, nullptr, V(0, 0, 0));
    EXPECT_EQ(node, grid);
    group->setVisible(false);
    add(grid);
    m_smgr->notifyVisibilityChanged();
    return grid;
  }
  void lookDownTheRoad() { camera(V(0, 60, -80), V(0, 0, 300)); }
  // One registering drawAll.
  void registerFrame() {
    CustomSceneManager::RegisterFrame = 0;
    m_smgr->notifyVisibilityChanged();
    os::Timer::tick();
    driver()->beginScene();
    m_smgr->drawAll(nullptr, false, false);
    driver()->endScene();
  }
  boost::intrusive_ptr<CMaterial> grey, white, glass;
};

TEST_F(GridNodesGLTest, TheRoadGridDrawsWhatTheEnginesGridDraws) {
  lookDownTheRoad();
  scene::ISceneNode* group = road();
  scene::CBatchGridSceneNode* engine = compileInto(
      group, new scene::CBatchGridSceneNode(core::dimension2d<uint32_t>(16, 16), 1, -1, new scene::CBatchMesh()));
  const std::vector<uint8_t> engineFrame = frame();
  EXPECT_FALSE(m_smgr->SolidList.empty());
  engine->remove();
  RoadBatchGridSceneNode* grid = compileInto(
      group, new RoadBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), 1, -1, new scene::CBatchMesh()));
  const std::vector<uint8_t> roadFrame = frame();
  EXPECT_TRUE(m_smgr->SolidList.empty());
  EXPECT_EQ(m_smgr->m_levelBatchList.size(), 1u) << "solid batches once, in pass 9";
  EXPECT_FALSE(m_smgr->m_shadowList.empty()) << "transparent segments in pass 10";
  EXPECT_EQ(grid->getSegmentCulling(), scene::ECT_FRUSTUM_BOX_3);
  EXPECT_EQ(grid->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(roadFrame, engineFrame);
  int lit = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) lit += (pixel(roadFrame, W, x, y) & 0xFFFFFFu) != 0;
  EXPECT_GT(lit, W * H / 4) << "the road fills the lower screen";
}

TEST_F(GridNodesGLTest, RegistrationCases) {
  lookDownTheRoad();
  RoadBatchGridSceneNode* grid = compileInto(
      road(), new RoadBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), 1, -1, new scene::CBatchMesh()));
  const uint32_t solid = uint32_t(grid->getSolidBatchCount());
  ASSERT_GE(solid, 2u);
  auto visible = [&] {
    uint32_t n = 0;
    for (uint32_t b = 0; b < grid->getBatchMesh()->getMeshBufferCount(); ++b) n += grid->getBatchVisibility(b).VisibleCount;
    return n;
  };
  struct Case {
    const char* name;
    std::function<void()> before;
    size_t level;   // entries in pass 9
    bool segments;  // transparent segments in pass 10
  };
  const Case cases[] = {
      {"frustum_box_3 (the road's own)", [] {}, 1, true},
      {"culling off", [&] { grid->setSegmentCulling(scene::ECT_OFF); }, 1, true},
      {"box", [&] { grid->setSegmentCulling(scene::ECT_BOX); }, 1, true},
      {"frustum_box", [&] { grid->setSegmentCulling(scene::ECT_FRUSTUM_BOX); }, 1, true},
      {"frustum_sphere", [&] { grid->setSegmentCulling(scene::ECT_FRUSTUM_SPHERE); }, 1, true},
      {"batch by batch", [&] { grid->setRegisterSolidBatchesOnce(false); }, solid, true},
      {"outside the slice", [&] { camera(V(0, 60, -80), V(0, 60, -500)); }, 0, false},
      {"registration flag clear", [&] { m_smgr->setCullingEnabled(false); }, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lookDownTheRoad();
    grid->setSegmentCulling(scene::ECT_FRUSTUM_BOX_3);
    grid->setRegisterSolidBatchesOnce(true);
    m_smgr->setCullingEnabled(true);
    registerFrame();  // a frame that sees the road first
    ASSERT_GT(visible(), 0u);
    c.before();
    const bool switchedOff = !m_smgr->isCullingEnabled();
    registerFrame();
    EXPECT_EQ(m_smgr->m_levelBatchList.size(), c.level);
    EXPECT_EQ(!m_smgr->m_shadowList.empty(), c.segments);
    EXPECT_EQ(m_smgr->isCullingEnabled(), !switchedOff) << "the flag is set again";
    if (c.level == 0) {
      // The manager's walk culls the node with the same slice; asked itself, it registers
      // nothing and forgets the last frame's segments.
      grid->onRegisterSceneNode();
      EXPECT_EQ(visible(), 0u) << "the last frame's segments are cleared";
      EXPECT_TRUE(m_smgr->m_levelBatchList.empty());
    }
    if (c.level == solid) {
      for (size_t i = 0; i < m_smgr->m_levelBatchList.size(); ++i)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(m_smgr->m_levelBatchList[i].RenderData), i + 1);
    }
    for (const auto& e : m_smgr->m_shadowList) EXPECT_GE(reinterpret_cast<uintptr_t>(e.RenderData) >> 16, 1u);
  }
  m_smgr->setCullingEnabled(true);
}

TEST_F(GridNodesGLTest, FarSceneryLiesBehindTheLevelEvenWhereItIsNearer) {
  DeviceConfig::s_GameplayFactorLOD = 0.5f;  // split 2500.5: far slice 660.5 to 5000
  camera(V(0, 0, 0), V(0, 0, 100));
  // A wide red wall 1000 ahead as far scenery, a small green square 2000 ahead in the level.
  scene::ISceneNode* wall = add(new scene::CEmptySceneNode(-1));
  mesh(wall, square(3000, 1000, rgba(255, 0, 0, 255), grey));
  wall->updateAbsolutePosition(true);
  LowResBatchGridSceneNode* far = compileInto(
      wall, new LowResBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), 1, -1, new scene::CBatchMesh()));
  scene::CMeshSceneNode* level = add(new scene::CMeshSceneNode(square(400, 2000, rgba(0, 255, 0, 255), white), -1,
                                                               V(0, 0, 0), core::quaternion(), V(1, 1, 1)));
  level->setAutomaticCulling(scene::ECT_OFF);
  const std::vector<uint8_t> screen = frame();
  EXPECT_EQ(m_smgr->m_farList.size(), 1u);
  EXPECT_TRUE(m_smgr->m_levelBatchList.empty());
  EXPECT_EQ(far->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(pixel(screen, W, W / 2, H / 2), rgba(0, 255, 0, 255)) << "the level over the nearer far scenery";
  EXPECT_EQ(pixel(screen, W, 3, 3), rgba(255, 0, 0, 255)) << "the far scenery around it";
  // With the depth kept the nearer wall hides the level.
  std::vector<uint8_t> kept = frame(true);
  EXPECT_EQ(pixel(kept, W, W / 2, H / 2), rgba(255, 0, 0, 255));
}

TEST_F(GridNodesGLTest, TheRoadEffectRegistersByBlendKind) {
  camera(V(0, 0, 0), V(0, 0, 100));
  boost::intrusive_ptr<scene::CMesh> both = square(5, 50, rgba(255, 255, 255, 255), grey);
  both->addMeshBuffer(square(5, 50, rgba(255, 255, 255, 255), glass)->getMeshBuffer(0), glass, nullptr);
  const struct {
    const char* name;
    boost::intrusive_ptr<scene::IMesh> mesh;
    size_t solid, blended;
  } cases[] = {
      {"solid only", square(5, 50, rgba(255, 255, 255, 255), grey), 1, 0},
      {"blended only", square(5, 50, rgba(255, 255, 255, 255), glass), 0, 1},
      {"both", both, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RoadEffectSceneNode* node = add(new RoadEffectSceneNode(c.mesh, -1, V(0, 0, 0), core::quaternion(), V(1, 1, 1)));
    registerFrame();
    EXPECT_EQ(m_smgr->m_roadOverlayList.size(), c.solid);
    EXPECT_EQ(m_smgr->m_blendedOverlayList.size(), c.blended);
    node->remove();
  }
}

// Behind a level wall that is drawn first: the road effect shows through it, as it skips
// the depth test while it draws; a plain node drawn later in a material of the same
// renderer is still hidden by the wall, as the renderer tests depth again for everyone
// else (every car's shadow plane shares one renderer, and the cars draw after the road).
TEST_F(GridNodesGLTest, TheRoadEffectSkipsTheDepthTestOnlyWhileItDraws) {
  camera(V(0, 0, 0), V(0, 0, 100));
  scene::ISceneNode* level = add(new scene::CEmptySceneNode(-1));
  mesh(level, square(200, 30, rgba(255, 0, 0, 255), white));
  level->updateAbsolutePosition(true);
  compileInto(level, new RoadBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), 1, -1, new scene::CBatchMesh()));
  const boost::intrusive_ptr<CMaterial> shared = CMaterial::allocate(grey->Renderer, "shared", 0);
  RoadEffectSceneNode* effect =
      add(new RoadEffectSceneNode(square(8, 50, rgba(0, 255, 0, 255), grey), -1, V(-15, 0, 0), core::quaternion(),
                                  V(1, 1, 1)));
  scene::CMeshSceneNode* plain = add(new scene::CMeshSceneNode(square(8, 50, rgba(0, 0, 255, 255), shared), -1,
                                                               V(15, 0, 0), core::quaternion(), V(1, 1, 1)));
  plain->setAutomaticCulling(scene::ECT_OFF);
  EXPECT_TRUE(GetFirstPassState(shared.get(), EFPS_DEPTH_TEST)) << "built, the road effect leaves the renderer as it was";
  const std::vector<uint8_t> screen = frame();
  EXPECT_EQ(m_smgr->m_roadOverlayList.size(), 1u);
  int green = 0, blue = 0, red = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t p = pixel(screen, W, x, y);
      green += near(p, rgba(0, 255, 0, 255), 2);
      blue += near(p, rgba(0, 0, 255, 255), 2);
      red += near(p, rgba(255, 0, 0, 255), 2);
    }
  EXPECT_GT(green, 100) << "the road effect over the nearer wall";
  EXPECT_EQ(blue, 0) << "the plain node of the same renderer behind the wall";
  EXPECT_GT(red, W * H / 2) << "the wall";
  EXPECT_TRUE(GetFirstPassState(grey.get(), EFPS_DEPTH_TEST)) << "after the draw";
  effect->remove();
  EXPECT_TRUE(GetFirstPassState(grey.get(), EFPS_DEPTH_TEST)) << "after the road effect is gone";
}

// A coloured node draws its mesh in its own colour through material 0's "Diffuse Color",
// and gives the material back white: a plain node over the same mesh, drawn after it,
// shows the mesh's own white, and so does the coloured node once given white again.
TEST_F(GridNodesGLTest, AColouredNodeTintsItsMeshOnlyWhileItDraws) {
  camera(V(0, 0, 0), V(0, 0, 100));
  static const char* const TintFragment =
      "precision mediump float;\n"
      "uniform vec4 diffusecolor;\n"
      "varying vec4 vColor;\n"
      "void main() { gl_FragColor = vColor * diffusecolor; }\n";
  const boost::intrusive_ptr<CMaterial> tint =
      material(program("tint", ColourVertex, TintFragment), detail::renderpass::SRenderState(),
               [](SShaderParameterDef& p) {
                 if (p.Name.get() && std::string(p.Name.get()) == "diffusecolor") p.Type = EPST_DIFFUSE_COLOR;
               });
  ASSERT_NE(tint->Renderer->getParameterID(EPST_DIFFUSE_COLOR, 0), 0xffff);
  const boost::intrusive_ptr<scene::CMesh> mesh = square(5, 50, rgba(255, 255, 255, 255), tint);
  ColoredSceneNode* coloured = add(new ColoredSceneNode(mesh, -1, V(0, 0, 0), core::quaternion(), V(1, 1, 1)));
  scene::CMeshSceneNode* plain = add(new scene::CMeshSceneNode(mesh, -1, V(0, 0, 0), core::quaternion(), V(1, 1, 1)));
  EXPECT_EQ(coloured->m_red + coloured->m_green + coloured->m_blue + coloured->m_alpha, 4 * 255) << "white at first";
  const struct {
    const char* name;
    bool colouredShown, plainShown;
    int r, g, b;
    uint32_t expected;
  } cases[] = {
      {"tinted", true, false, 255, 64, 0, rgba(255, 64, 0, 255)},
      {"the shared material back to white", false, true, 255, 64, 0, rgba(255, 255, 255, 255)},
      {"tinted again", true, false, 0, 128, 255, rgba(0, 128, 255, 255)},
      {"given white", true, false, 255, 255, 255, rgba(255, 255, 255, 255)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    coloured->setVisible(c.colouredShown);
    plain->setVisible(c.plainShown);
    coloured->setDiffuseColor(c.r, c.g, c.b, 255);
    const std::vector<uint8_t> screen = frame();
    EXPECT_TRUE(near(pixel(screen, W, W / 2, H / 2), c.expected, 2)) << std::hex << pixel(screen, W, W / 2, H / 2);
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
