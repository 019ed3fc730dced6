// A writer-made asset scene (nested nodes, one geometry of two groups with two materials,
// one of them textured from the file's image) built by constructScene and drawn frame by
// frame through the device's run loop and the scene manager on Mesa, read back with
// glReadPixels where glm projects the quads. Also the attribute maps of the OpenGL ES 2
// vertex-input list.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CMeshSceneNode.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/SceneRecords.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/AssetSceneWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;

class AssetSceneGLTest : public AssetGLFixture {
 protected:
  void writeData() override {
    m_data.write("scene.bdae", kestrtest::assetSceneBytes());
    const kestrtest::SAssetScene scene;
    m_data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  }
  static glm::mat4 view(const glm::vec3& eye, const glm::vec3& target) { return kestrtest::engineView(eye, target); }
  glm::ivec2 project(const glm::mat4& viewProjection, const glm::vec3& p) const {
    const glm::vec2 at = kestrtest::projectToScreen(viewProjection, p, Width, Height);
    return glm::ivec2(static_cast<int>(at.x), static_cast<int>(at.y));
  }

};

TEST_F(AssetSceneGLTest, TheConstructedSceneDrawsEachFrameWhereGlmProjectsIt) {
  collada::CColladaDatabase db("scene.bdae");
  ASSERT_TRUE(db.getResFile());
  collada::CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  smgr->getRootSceneNode()->addChild(root);
  root->drop();
  scene::ISceneNode* top = root->getSceneNodeFromName("top");
  ASSERT_NE(top, nullptr);
  scene::ISceneNode* meshNode = root->getSceneNodeFromType(collada::ESNT_COLLADA_MESH);
  ASSERT_NE(meshNode, nullptr);
  ASSERT_TRUE(meshNode->getMaterial(0) && meshNode->getMaterial(1));
  // The image's texture was loaded next to the file, and the material's sampler holds it.
  const res::SRuntimeField* image = db.getImage(0).runtime(collada::rec::image::Texture, false);
  ASSERT_TRUE(image && image->Texture);
  const intrusive_ptr<CMaterial> textured = meshNode->getMaterial(0);
  const uint16_t sampler = textured->Renderer->getParameterID("Tex");
  ASSERT_NE(sampler, 0xffff);
  EXPECT_STREQ(textured->Renderer->Name, "fx_tex");
  scene::CCameraSceneNode* camera =
      new scene::CCameraSceneNode(-1, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0), false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);

  const kestrtest::SAssetScene written;
  const uint8_t* t = written.TextureColour;
  const uint32_t Textured = rgba(t[0], t[1], t[2], 255), Green = rgba(0, 255, 0, 255),
                 Clear = rgba(0, 0, 64, 255);
  const glm::vec2 offsets[3] = {{0, 0}, {0, 0.75f}, {0.5f, -0.5f}};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(f);
    // The top node carries the whole subtree; (0.5, 0) is its rest position.
    top->setPosition(core::vector3df(0.5f + offsets[f].x, offsets[f].y, 0));
    const std::vector<uint8_t> screen = frame();
    const glm::mat4 viewProjection =
        glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                              camera->getFarValue()) *
        view(glm::vec3(0, 0, -5), glm::vec3(0, 0, 0));
    const glm::vec3 shift(offsets[f].x, offsets[f].y, 0);
    const glm::ivec2 left = project(viewProjection, glm::vec3(-1.125f, 0, 0) + shift);
    const glm::ivec2 right = project(viewProjection, glm::vec3(1.125f, 0, 0) + shift);
    const glm::ivec2 gap = project(viewProjection, glm::vec3(0, 0, 0) + shift);
    const glm::ivec2 above = project(viewProjection, glm::vec3(-1.125f, 1.6f, 0) + shift);
    EXPECT_TRUE(near(pixel(screen, Width, left.x, left.y), Textured, 1)) << std::hex << pixel(screen, Width, left.x, left.y);
    EXPECT_TRUE(near(pixel(screen, Width, right.x, right.y), Green, 1)) << std::hex << pixel(screen, Width, right.x, right.y);
    EXPECT_TRUE(near(pixel(screen, Width, gap.x, gap.y), Clear, 1)) << std::hex << pixel(screen, Width, gap.x, gap.y);
    if (above.y >= 0 && above.y < Height) {
      EXPECT_TRUE(near(pixel(screen, Width, above.x, above.y), Clear, 1));
    }
  }
  root->remove();
}

TEST_F(AssetSceneGLTest, TheOpenGLVertexInputListGivesPerPassMapsStoredWithTheInstanceMaterial) {
  collada::CColladaDatabase db("scene.bdae");
  collada::CRootSceneNode* root = db.constructScene(driver());
  ASSERT_NE(root, nullptr);
  collada::CMeshSceneNode* node =
      static_cast<collada::CMeshSceneNode*>(root->getSceneNodeFromType(collada::ESNT_COLLADA_MESH));
  ASSERT_NE(node, nullptr);
  const intrusive_ptr<collada::IMesh> mesh = node->getColladaMesh();
  const intrusive_ptr<CMaterialVertexAttributeMap> built = mesh->getMaterialVertexAttributeMap(0);
  ASSERT_TRUE(built);
  // The entry names technique "Default" pass 0: position, texcoord0, colour0 to their streams.
  const intrusive_ptr<CVertexAttributeMap>& pass = built->get(0, 0);
  ASSERT_TRUE(pass);
  EXPECT_NE((*pass)[EVA_POSITION], 255);
  EXPECT_NE((*pass)[EVA_TEXCOORD0], 255);
  EXPECT_NE((*pass)[EVA_COLOR0], 255);
  // Stored with the instance material: asked again it comes back, forced it is new and
  // the stored one stays.
  const res::Record im = db.getNode("inner").list(collada::rec::node::Instances, 8)[0].ref(4).list(0x0c, 60)[0];
  ASSERT_TRUE(im);
  collada::CColladaFactory& factory = collada::CColladaDatabase::DefaultFactory;
  EXPECT_EQ(factory.createMaterialVertexAttributeMap(db, im, mesh, mesh->getMaterial(0), 0, false), built);
  const intrusive_ptr<CMaterialVertexAttributeMap> forced =
      factory.createMaterialVertexAttributeMap(db, im, mesh, mesh->getMaterial(0), 0, true);
  ASSERT_TRUE(forced);
  EXPECT_NE(forced, built);
  EXPECT_EQ(factory.createMaterialVertexAttributeMap(db, im, mesh, mesh->getMaterial(0), 0, false), built);
  root->drop();
}

TEST_F(AssetSceneGLTest, AVertexInputCountPastItsBytesSkipsThePass) {
  // 0x80000001 pairs: twice that wraps to 2 bytes in 32 bits (0x80000003 to 6), which the
  // region holds; the pass is skipped with its log line instead of walking 2^31 pairs.
  for (uint32_t count : {0x80000001u, 0x80000003u}) {
    SCOPED_TRACE(count);
    kestrtest::SAssetScene scene;
    scene.VertexInputCount = count;
    const std::string name = "inputs" + std::to_string(count) + ".bdae";
    m_data.write(name, kestrtest::assetSceneBytes(scene));
    kestrtest::EngineLogCapture logs;
    collada::CColladaDatabase db(name.c_str());
    collada::CRootSceneNode* root = db.constructScene(driver());
    ASSERT_NE(root, nullptr);
    auto* node = static_cast<collada::CMeshSceneNode*>(root->getSceneNodeFromType(collada::ESNT_COLLADA_MESH));
    ASSERT_NE(node, nullptr);
    node->getColladaMesh()->getMaterialVertexAttributeMap(0);
    EXPECT_GE(logs.count("attributes leave their region"), 1);
    root->drop();
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
