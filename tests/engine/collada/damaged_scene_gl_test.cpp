// Writer-made scene files damaged word by word, built and drawn on Mesa: the readers that
// only the OpenGL ES 2 driver reaches (the vertex-input lists of instance materials, the
// programmable profiles' binds, the hardware skin techniques' proxies and the bone
// texture) meet every 32-bit word of the file replaced by values a damaged file holds. Each
// damaged file is loaded, built with its animator, drawn, played and drawn again; the run
// under AddressSanitizer and UndefinedBehaviorSanitizer is the check.
#include <cstring>
#include <string>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/collada/SkinTestShaders.h"
#include "io/CMemoryReadFile.h"
#include "scene/CCameraSceneNode.h"
#include "support/AssetSceneWriter.h"

namespace strova {
namespace video {
namespace test {
namespace {

class DamagedSceneGLTest : public AssetGLFixture {
 protected:
  void writeData() override {
    m_data.write("SkinTexture.vsh", kTextureShader);
    m_data.write("SkinMatrix.vsh", kMatrixShader);
    m_data.write("Lit.vsh", kLitShader);
    const kestrtest::SAssetScene scene;
    m_data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  }
  void SetUp() override {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera = new scene::CCameraSceneNode(-1, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    smgr->setActiveCamera(camera);
  }
  // Builds, draws and plays one file from memory; false when it did not even load.
  bool play(std::vector<unsigned char> bytes) {
    io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "damaged.bdae", false);
    bool built = false;
    {
      collada::CColladaDatabase db(file, true, nullptr);
      if (scene::ISceneNode* root = db.constructScene(driver(), true)) {
        built = true;
        smgr->getRootSceneNode()->addChild(root);
        root->drop();
        kestrtest::drawSceneFrame(smgr, driver());
        for (unsigned int t : {0u, 400u, 2600u}) root->onAnimate(t);
        kestrtest::drawSceneFrame(smgr, driver());
        root->remove();
      }
    }
    file->drop();
    m_files->unloadAll();
    return built;
  }
  // Every word of the file replaced by each damaged value in turn.
  void damageEveryWord(const std::vector<unsigned char>& bytes) {
    ASSERT_TRUE(play(bytes)) << "the undamaged file builds";
    const uint32_t values[] = {0xffffffffu, 0x80000001u};
    int built = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
      for (uint32_t value : values) {
        std::vector<unsigned char> damaged = bytes;
        std::memcpy(&damaged[at], &value, 4);
        built += play(damaged) ? 1 : 0;
      }
    EXPECT_GT(built, 0);
  }

  // The staged scene's lit effect: a light colour uniform.
  static const char* const kLitShader;
  scene::CCameraSceneNode* camera = nullptr;
};

const char* const DamagedSceneGLTest::kLitShader =
    "attribute highp vec3 position;\n"
    "attribute lowp vec4 color;\n"
    "uniform highp mat4 modelviewprojection;\n"
    "uniform lowp vec4 lightcolor;\n"
    "varying lowp vec4 vColor;\n"
    "void main(void) {\n"
    "  vColor = color * lightcolor;\n"
    "  gl_Position = modelviewprojection * vec4(position, 1.0);\n"
    "}\n";

TEST_F(DamagedSceneGLTest, AStagedSceneWithVertexInputsAndAMorph) {
  kestrtest::SAssetScene scene;
  scene.Staging = true;
  scene.Morph.Enabled = true;
  damageEveryWord(kestrtest::assetSceneBytes(scene));
}

TEST_F(DamagedSceneGLTest, SkinsOfTheMatrixAndTheBoneTextureTechniques) {
  for (const char* shader : {"SkinMatrix.vsh", "SkinTexture.vsh"}) {
    SCOPED_TRACE(shader);
    kestrtest::SAssetScene scene;
    scene.Skin.Enabled = true;
    scene.Skin.VertexShader = shader;
    scene.Skin.JointBoxes = true;
    scene.Materials[0] = 1;
    damageEveryWord(kestrtest::assetSceneBytes(scene));
  }
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
