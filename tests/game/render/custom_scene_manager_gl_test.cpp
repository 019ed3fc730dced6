// The game's scene manager drawing on Mesa through the OpenGL ES 2 driver, read back from
// the screen: the far list under the far slice, the depth cleared, the near lists over it;
// the fade quad over every pixel; the small triangle in the top right corner; one scene
// file built twice, whose meshes share its instance materials.
#include <cstdint>
#include <string>
#include <vector>

#include "collada/file/CResFileManager.h"
#include "GameSceneGLBase.h"
#include "game/render/CustomSceneManager.h"
#include "io/IFileSystem.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CCameraSceneNode.h"
#include "scene/SceneServiceHooks.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "support/AssetSceneWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace video {
namespace test {
namespace {

// A square of one colour facing the camera, registered in one pass of the game's manager.
class QuadNode : public scene::ISceneNode {
 public:
  QuadNode(CustomSceneManager* manager, boost::intrusive_ptr<CMaterial> material,
           boost::intrusive_ptr<CVertexStreams> streams, int pass)
      : ISceneNode(-1), Manager(manager), Material(std::move(material)), Streams(std::move(streams)), Pass(pass) {}
  bool onRegisterSceneNode() override {
    Manager->registerNodeForRendering(this, Material, nullptr, static_cast<scene::E_SCENE_NODE_RENDER_PASS>(Pass));
    return true;
  }
  void render(void*) override {
    IVideoDriver* driver = Manager->getVideoDriver();
    driver->setTransform(ETS_WORLD, getAbsoluteTransformation());
    driver->setMaterial(Material, 0, nullptr);
    driver->draw(Streams, Primitives, nullptr, nullptr);
    ++Renders;
  }
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  CustomSceneManager* Manager;
  boost::intrusive_ptr<CMaterial> Material;
  boost::intrusive_ptr<CVertexStreams> Streams;
  CPrimitiveStream Primitives;
  int Pass;
  core::aabbox3df Box{-3000, -3000, -1, 3000, 3000, 1};
  int Renders = 0;
};

class CustomSceneManagerGLTest : public GameSceneGLBase {
 protected:
  static constexpr int W = 480, H = 320;
  CustomSceneManagerGLTest() : GameSceneGLBase(W, H) {}
  void TearDown() override {
    m_colourMaterial.reset();
    GameSceneGLBase::TearDown();
  }

  // The camera at the origin looking down +z; near 1, far 5000.
  void camera() {
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1000), false);
    m_smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(1.2f);
    camera->setAspectRatio(float(W) / H);
    camera->setNearValue(1.0f);
    camera->setFarValue(5000.0f);
    camera->updateAbsolutePosition(false);
    m_smgr->setActiveCamera(camera);
  }
  // A square of half size `half` at depth z, drawn in one colour.
  QuadNode* square(float z, float left, float right, float half, uint32_t colour, int pass) {
    const uint32_t colours[4] = {colour, colour, colour, colour};
    std::vector<STestVertex> vertices = quad(left, half, right, -half, colours);
    if (!m_colourMaterial) m_colourMaterial = material(program("colour", ColourVertex, ColourFragment));
    QuadNode* node = new QuadNode(m_smgr, m_colourMaterial, streams(vertices), pass);
    node->Primitives = strip(4);
    node->setPosition(core::vector3df(0, 0, z));
    m_smgr->getRootSceneNode()->addChild(node);
    node->drop();
    node->updateAbsolutePosition(false);
    return node;
  }
  std::vector<uint8_t> frame(bool keepDepth) {
    driver()->beginScene();
    driver()->clearBuffers(3);
    m_smgr->drawAll(nullptr, keepDepth, false);
    driver()->endScene();
    return readScreen();
  }

  boost::intrusive_ptr<CMaterial> m_colourMaterial;
};

constexpr uint32_t Red = 0xFF0000FFu;    // RGBA bytes in memory order
constexpr uint32_t Green = 0xFF00FF00u;

TEST_F(CustomSceneManagerGLTest, TheNearListIsDrawnOverTheFarListAfterTheDepthClear) {
  DeviceConfig::s_GameplayFactorLOD = 0.6f;  // split S = 1 + 4999 * 0.4 = 2000.6
  camera();
  // Far square just past the split: its depth in the far slice is well under one. The near
  // square just before the split sits at the back of the near slice, deeper than the far
  // square's depth, so only the depth clear between the slices lets it show.
  QuadNode* farNode = square(2100, -4000, 4000, 3000, Red, EGRP_FAR);
  // The engine's look-at has world -x on the right of the screen: the near square covers
  // the left half.
  QuadNode* nearNode = square(1990, 0, 4000, 3000, Green, scene::ERP_SOLID);
  std::vector<uint8_t> screen = frame(false);
  EXPECT_EQ(1, farNode->Renders);
  EXPECT_EQ(1, nearNode->Renders);
  EXPECT_TRUE(near(pixel(screen, W, W / 4, H / 2), Green, 2)) << std::hex << pixel(screen, W, W / 4, H / 2);
  EXPECT_TRUE(near(pixel(screen, W, 3 * W / 4, H / 2), Red, 2)) << std::hex << pixel(screen, W, 3 * W / 4, H / 2);

  // Keeping the depth, the near square fails the test against the far one.
  screen = frame(true);
  EXPECT_TRUE(near(pixel(screen, W, W / 4, H / 2), Red, 2)) << std::hex << pixel(screen, W, W / 4, H / 2);
}

TEST_F(CustomSceneManagerGLTest, TheFadeQuadCoversEveryPixelWithItsColour) {
  driver()->beginScene();
  driver()->clearBuffers(3);
  m_smgr->drawFullScreenQuad(SColor(40, 200, 90, 255));
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  int other = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (!near(pixel(screen, W, x, y), rgba(40, 200, 90, 255), 1)) ++other;
  EXPECT_EQ(0, other);
}

TEST_F(CustomSceneManagerGLTest, TheCornerTriangleFillsTheTopRightCorner) {
  driver()->beginScene();
  driver()->clearBuffers(3);
  m_smgr->draw2DTriangle(SColor(255, 255, 255, 255));
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  // The triangle (220,160)-(240,160)-(240,140) in a 480 x 320 half-extent frame: its right
  // angle at the screen's top right corner, 20 pixels on each side.
  auto lit = [&](int x, int y) { return (pixel(screen, W, x, y) & 0xFFFFFFu) != 0; };
  EXPECT_TRUE(lit(W - 2, 1));
  EXPECT_TRUE(lit(W - 15, 3));
  EXPECT_TRUE(lit(W - 3, 15));
  EXPECT_FALSE(lit(W - 18, 18)) << "beyond the hypotenuse";
  int count = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) count += lit(x, y);
  EXPECT_NEAR(200, count, 25) << "half of a 20 x 20 square";
}

// The vertex attribute map of each buffer of the scene's first mesh.
std::vector<const CMaterialVertexAttributeMap*> meshMaps(scene::ISceneNode* node) {
  std::vector<const CMaterialVertexAttributeMap*> maps;
  scene::ISceneNode* inner = node->getSceneNodeFromType(collada::ESNT_COLLADA_MESH);
  if (!inner) return maps;
  const boost::intrusive_ptr<scene::IMesh> mesh = static_cast<collada::CMeshSceneNode*>(inner)->getMesh();
  for (unsigned int i = 0; mesh && i < mesh->getMeshBufferCount(); ++i)
    maps.push_back(mesh->getMaterialVertexAttributeMap(i).get());
  return maps;
}

TEST_F(CustomSceneManagerGLTest, MeshesSharingAnInstanceMaterialGetAMapEach) {
  m_data.write("shared.bdae", kestrtest::assetSceneBytes(kestrtest::SAssetScene()));
  ASSERT_TRUE(kestrtest::writeGameEffects(m_data.path()));
  // The same file built twice: two meshes of their own over one database's instance
  // materials, which keep the first map built.
  scene::ISceneNode* first = m_smgr->SceneMng_Construct(nullptr, "shared.bdae", false);
  scene::ISceneNode* second = m_smgr->SceneMng_Construct(nullptr, "shared.bdae", false);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::vector<const CMaterialVertexAttributeMap*> a = meshMaps(first), b = meshMaps(second);
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    ASSERT_NE(a[i], nullptr);
    ASSERT_NE(b[i], nullptr);
    EXPECT_NE(a[i], b[i]) << "buffer " << i << ": the second mesh reads its own streams";
  }
  m_smgr->SceneMng_Deconstruct(second, nullptr);
  m_smgr->SceneMng_Deconstruct(first, nullptr);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
