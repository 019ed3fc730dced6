// Writer-made skins drawn on Mesa by each of the four skin techniques (GLSL test shaders
// for the three vertex-shader ones, the CPU for the fourth) with joints moved between
// frames of the device's run loop: one influence a vertex gives the same image with all
// four; blended influences give the same image with the matrix, texture and CPU
// techniques, where glm's linear blend puts the quads, and the quaternion technique draws
// the quads where glm's dual-quaternion blend puts them. Also the bone texture's width,
// the fall back of a shader with weights but no joint indices, a technique switch and
// the sub ids of the bone quaternions.
#include <GLES2/gl2.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/dual_quaternion.hpp>

#include <cstring>
#include <string>

#include "collada/database/CColladaDatabase.h"
#include "collada/skin/CColladaHardwareQuatSkinTechnique.h"
#include "collada/skin/CColladaHardwareTextureSkinTechnique.h"
#include "collada/skin/CModularSkinnedMesh.h"
#include "collada/skin/CModularSkinnedMeshSceneNode.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/skin/CSkinnedMesh.h"
#include "collada/skin/CSkinnedMeshSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "engine/scene/SceneGLHelpers.h"
#include "engine/collada/AssetGLFixture.h"
#include "engine/collada/SkinTestShaders.h"
#include "engine/video/gles2/GLDriverFixture.h"
#include "io/IFileSystem.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/AssetSceneWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {
namespace test {
namespace {

using boost::intrusive_ptr;

// Switches a driver capability (the driver reports what the context has).
struct SCapabilities : IVideoDriver {
  static void set(IVideoDriver* driver, uint32_t bit, bool on) {
    uint32_t& caps = driver->*(&SCapabilities::Capabilities);
    caps = on ? (caps | bit) : (caps & ~bit);
  }
};

enum ETechniqueShader { Texture, Matrix, Quaternion, Software, WeightsOnly };
const char* const kShaderFiles[] = {"SkinTexture.vsh", "SkinMatrix.vsh", "SkinQuat.vsh", "DefaultColor.vsh",
                                    "SkinWeightsOnly.vsh"};

class SkinnedMeshGLTest : public AssetGLFixture {
 protected:
  void writeData() override {
    m_data.write("SkinTexture.vsh", kTextureShader);
    m_data.write("SkinMatrix.vsh", kMatrixShader);
    m_data.write("SkinQuat.vsh", kQuatShader);
    m_data.write("SkinWeightsOnly.vsh", kWeightsOnlyShader);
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
  void TearDown() override {
    if (root) root->remove();
    root = nullptr;
    db.reset();
    AssetGLFixture::TearDown();
  }
  // The scene of a skin drawn by a technique's shader, under the manager's root.
  collada::CSkinnedMesh* open(kestrtest::SAssetScene::SSkinning skin, ETechniqueShader shader,
                              const kestrtest::SAssetScene::SMorph* morph = nullptr) {
    if (root) root->remove();
    root = nullptr;
    kestrtest::SAssetScene scene;
    if (morph) scene.Morph = *morph;
    skin.Enabled = true;
    skin.VertexShader = kShaderFiles[shader];
    scene.Skin = skin;
    scene.Materials[0] = 1;
    scene.VertexInputs = false;
    const std::string name = "skin" + std::to_string(++serial) + ".bdae";
    m_data.write(name, kestrtest::assetSceneBytes(scene));
    db.reset(new collada::CColladaDatabase(name.c_str()));
    root = db->constructScene(driver());
    if (!root) return nullptr;
    smgr->getRootSceneNode()->addChild(root);
    root->drop();
    node = static_cast<collada::CSkinnedMeshSceneNode*>(root->getSceneNodeFromType(collada::ESNT_COLLADA_SKIN_MESH));
    return node ? static_cast<collada::CSkinnedMesh*>(node->getColladaMesh().get()) : nullptr;
  }
  // The writer's modular skin (modules "#skin_q" and "#skin_r", the second moved right)
  // drawn by a technique's shader.
  collada::CModularSkinnedMeshSceneNode* openModular(ETechniqueShader shader) {
    if (root) root->remove();
    root = nullptr;
    kestrtest::SAssetScene scene;
    scene.Skin.Enabled = true;
    scene.Skin.VertexShader = kShaderFiles[shader];
    scene.Modular.Enabled = true;
    scene.Materials[0] = 1;
    scene.VertexInputs = false;
    const std::string name = "modular" + std::to_string(++serial) + ".bdae";
    m_data.write(name, kestrtest::assetSceneBytes(scene));
    db.reset(new collada::CColladaDatabase(name.c_str()));
    root = db->constructScene(driver());
    if (!root) return nullptr;
    smgr->getRootSceneNode()->addChild(root);
    root->drop();
    return static_cast<collada::CModularSkinnedMeshSceneNode*>(
        root->getSceneNodeFromType(collada::ESNT_COLLADA_MODULAR_SKIN_MESH));
  }
  scene::ISceneNode* bone(int b) const { return root->getSceneNodeFromName(("bone" + std::to_string(b)).c_str()); }
  // Frame f's pose: bone 0 slides, bone 1 turns about z and rises.
  void pose(int f) {
    bone(0)->setPosition(core::vector3df(-0.3f * f, -0.1f * f, 0));
    const float half = 0.15f * f;
    bone(1)->setRotation(core::quaternion(0, 0, std::sin(half), std::cos(half)));
    bone(1)->setPosition(core::vector3df(0.3f * f, 0.15f * f, 0));
  }
  glm::mat4 viewProjection() const {
    return glm::perspectiveLH_ZO(camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(),
                                 camera->getFarValue()) *
           kestrtest::engineView(glm::vec3(0, 0, -5), glm::vec3(0, 0, 0));
  }
  // Pixels more than 1 apart in a channel.
  static int differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int count = 0;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (!near(pixel(a, Width, x, y), pixel(b, Width, x, y), 1)) ++count;
    return count;
  }
  // Each quad of corners (in world space) is drawn in its colour around its middle.
  void expectQuads(const std::vector<uint8_t>& screen, const std::vector<glm::vec3>& corners) {
    const uint32_t colours[2] = {rgba(255, 255, 255, 255), rgba(0, 255, 0, 255)};
    const glm::mat4 vp = viewProjection();
    for (int q = 0; q < 2; ++q) {
      glm::vec3 middle(0);
      for (int k = 0; k < 4; ++k) middle += 0.25f * corners[4 * q + k];
      for (int k = -1; k < 4; ++k) {
        const glm::vec3 at = k < 0 ? middle : glm::mix(middle, corners[4 * q + k], 0.6f);
        const glm::vec2 p = kestrtest::projectToScreen(vp, at, Width, Height);
        const uint32_t got = pixel(screen, Width, static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_TRUE(near(got, colours[q], 1)) << "quad " << q << " point " << k << " " << std::hex << got;
      }
    }
  }
  static glm::vec3 quadVertex(unsigned int v) {
    const float xs[2][2] = {{-2, -0.25f}, {0.25f, 2}};
    return glm::vec3(xs[v / 4][v % 4 & 1], v % 4 < 2 ? -1.0f : 1.0f, 0.0f);
  }
  std::vector<glm::mat4> jointMatrices(int joints) const {
    std::vector<glm::mat4> out;
    for (int b = 0; b < joints; ++b) out.push_back(glm::make_mat4(bone(b)->getAbsoluteTransformation().pointer()));
    return out;
  }

  scene::CCameraSceneNode* camera = nullptr;
  std::unique_ptr<collada::CColladaDatabase> db;
  collada::CRootSceneNode* root = nullptr;
  collada::CSkinnedMeshSceneNode* node = nullptr;
  int serial = 0;
};

// Vertices of group 0 follow joint 0, group 1 joint 1 (the writer's default); blended:
// every vertex has two or three influences.
kestrtest::SAssetScene::SSkinning blendedSkin() {
  kestrtest::SAssetScene::SSkinning skin;
  skin.MaxInfluences = 3;
  skin.JointCount = skin.JointNodes = 3;
  skin.Indices = {0, 1, 2, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 2, 0, 1, 0, 0, 0, 1, 2, 0, 0, 1, 0, 2, 0, 2, 1, 0, 0};
  skin.Weights = {0.6f, 0.3f, 0.1f, 0, 0.5f, 0.5f, 0, 0, 0.8f, 0.2f, 0, 0, 0.4f, 0.4f, 0.2f, 0,
                  0.7f, 0.3f, 0, 0, 0.5f, 0.25f, 0.25f, 0, 0.9f, 0.05f, 0.05f, 0, 0.5f, 0.5f, 0, 0};
  return skin;
}

TEST_F(SkinnedMeshGLTest, OneInfluenceAVertexDrawsTheSameImageWithEveryTechnique) {
  std::vector<uint8_t> images[3][4];
  for (int t = Texture; t <= Software; ++t) {
    SCOPED_TRACE(t);
    collada::CSkinnedMesh* mesh = open(kestrtest::SAssetScene::SSkinning(), static_cast<ETechniqueShader>(t));
    ASSERT_NE(mesh, nullptr);
    for (uint32_t i = 0; i < 2; ++i)
      EXPECT_EQ(mesh->getSkinBuffer(i).Technique,
                mesh->getTechnique(static_cast<collada::CSkinnedMesh::E_TECHNIQUE_SLOT>(t)));
    for (int f = 0; f < 3; ++f) {
      pose(f);
      images[f][t] = frame();
      // Where glm puts the quads: each vertex by its one joint.
      const std::vector<glm::mat4> joints = jointMatrices(2);
      std::vector<glm::vec3> corners;
      for (unsigned int v = 0; v < 8; ++v) corners.push_back(glm::vec3(joints[v / 4] * glm::vec4(quadVertex(v), 1)));
      expectQuads(images[f][t], corners);
    }
  }
  for (int f = 0; f < 3; ++f)
    for (int t = Texture; t < Software; ++t) EXPECT_EQ(differences(images[f][t], images[f][Software]), 0) << f << t;
}

TEST_F(SkinnedMeshGLTest, BlendedInfluencesFollowGlmsLinearBlendAndItsDualQuaternions) {
  const kestrtest::SAssetScene::SSkinning skin = blendedSkin();
  std::vector<uint8_t> images[4];
  for (int t = Texture; t <= Software; ++t) {
    SCOPED_TRACE(t);
    ASSERT_NE(open(skin, static_cast<ETechniqueShader>(t)), nullptr);
    pose(2);
    bone(2)->setPosition(core::vector3df(0.1f, 0.3f, 0));
    images[t] = frame();
    const std::vector<glm::mat4> joints = jointMatrices(3);
    std::vector<glm::vec3> corners;
    for (unsigned int v = 0; v < 8; ++v) {
      const glm::vec4 p(quadVertex(v), 1);
      if (t != Quaternion) {
        glm::vec3 sum(0);
        for (int k = 0; k < 3 && skin.Weights[4 * v + k] != 0.0f; ++k)
          sum += skin.Weights[4 * v + k] * glm::vec3(joints[skin.Indices[4 * v + k]] * p);
        corners.push_back(sum);
        continue;
      }
      // The engine's rotation quaternion of a joint is the conjugate of glm's.
      glm::dualquat sum(glm::quat(0, 0, 0, 0), glm::quat(0, 0, 0, 0));
      for (int k = 0; k < 3 && skin.Weights[4 * v + k] != 0.0f; ++k) {
        const glm::mat4& m = joints[skin.Indices[4 * v + k]];
        const glm::dualquat dq(glm::conjugate(glm::quat_cast(glm::mat3(m))), glm::vec3(m[3]));
        sum = sum + dq * skin.Weights[4 * v + k];
      }
      sum = glm::normalize(sum);
      const glm::quat turn = glm::conjugate(sum.real);
      const glm::quat t2 = (sum.dual * glm::conjugate(sum.real)) * 2.0f;
      corners.push_back(turn * glm::vec3(p) + glm::vec3(t2.x, t2.y, t2.z));
    }
    expectQuads(images[t], corners);
  }
  EXPECT_EQ(differences(images[Matrix], images[Software]), 0);
  EXPECT_EQ(differences(images[Texture], images[Software]), 0);
}

TEST_F(SkinnedMeshGLTest, ThirteenJointsMakeABoneTextureOf64TexelsOr52WithAnyWidth) {
  for (bool anyWidth : {false, true}) {
    SCOPED_TRACE(anyWidth);
    SCapabilities::set(driver(), IVideoDriver::EVDC_NON_POWER_OF_TWO_TEXTURES, anyWidth);
    kestrtest::SAssetScene::SSkinning skin;
    skin.JointCount = 13;
    driver()->setOption(IVideoDriver::EVDO_MIPMAPS, true);
    collada::CSkinnedMesh* mesh = open(skin, Texture);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->getSkinBuffer(0).Technique, mesh->getTechnique(collada::CSkinnedMesh::ETS_TEXTURE));
    frame();
    const intrusive_ptr<ITexture> texture = mesh->getCache().BoneTexture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getWidth(), anyWidth ? 52u : 64u);
    EXPECT_EQ(texture->getHeight(), 1u);
    EXPECT_EQ(texture->getPixelFormat(), EPF_RGBA32F);
    EXPECT_EQ(texture->getMipmapCount(), 1u);
    EXPECT_EQ(texture->getMinFilter(), ETFT_NEAREST);
    EXPECT_EQ(texture->getMagFilter(), ETFT_NEAREST);
    EXPECT_EQ(std::strncmp(texture->getName().c_str(), "TextureSkin", 11), 0);
    EXPECT_TRUE(driver()->getOptions() & IVideoDriver::EVDO_MIPMAPS);
    const auto* technique =
        static_cast<collada::detail::CColladaHardwareTextureSkinTechnique*>(mesh->getTechnique(collada::CSkinnedMesh::ETS_TEXTURE));
    EXPECT_FLOAT_EQ(technique->getTexelStep(), anyWidth ? 1.0f / 52 : 1.0f / 64);
  }
}

TEST_F(SkinnedMeshGLTest, ABoneTextureWiderThanTheDriverAllowsFallsToTheNextTechnique) {
  kestrtest::SAssetScene::SSkinning skin;
  skin.JointCount = 600;  // 2400 texels, 4096 without any width
  driver()->setMaxTextureSize(core::dimension2d<int>(2048, 2048));
  collada::CSkinnedMesh* mesh = open(skin, Texture);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getSkinBuffer(0).Technique, mesh->getTechnique(collada::CSkinnedMesh::ETS_SOFTWARE));
  EXPECT_EQ(logs.count("wider than the driver"), 1);
  frame();
  EXPECT_EQ(mesh->getCache().BoneTexture, nullptr);
}

TEST_F(SkinnedMeshGLTest, TheWeightMaskAndTheChoiceFollowTheMaterialsTechnique) {
  kestrtest::SAssetScene::SSkinning skin;
  skin.MaxInfluences = 2;
  collada::CSkinnedMesh* mesh = open(skin, Matrix);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getSkin().getWeightStride(), 12u);
  frame();
  const intrusive_ptr<CMaterial> material = mesh->getMaterial(0);
  core::vector4df mask;
  ASSERT_TRUE(material->getParameter(material->Renderer->getParameterID(EPST_WEIGHT_MASK), 0u, mask));
  EXPECT_EQ(mask.X, 1.0f);
  EXPECT_EQ(mask.Y, 1.0f);
  EXPECT_EQ(mask.Z, 0.0f);
  EXPECT_EQ(mask.W, 0.0f);
  // Weights without joint indices: the CPU draws it.
  ASSERT_NE(open(skin, WeightsOnly), nullptr);
  mesh = static_cast<collada::CSkinnedMesh*>(node->getColladaMesh().get());
  EXPECT_EQ(mesh->getSkinBuffer(0).Technique, mesh->getTechnique(collada::CSkinnedMesh::ETS_SOFTWARE));
}

TEST_F(SkinnedMeshGLTest, ASwitchOfTheMaterialsTechniqueChoosesAndInitialisesAgain) {
  // A second material whose technique draws by the CPU: the buffer's material is swapped
  // for it, then back.
  collada::CSkinnedMesh* mesh = open(kestrtest::SAssetScene::SSkinning(), Matrix);
  ASSERT_NE(mesh, nullptr);
  const intrusive_ptr<CMaterial> matrix = mesh->getMaterial(1);
  const intrusive_ptr<CMaterial> plain = mesh->getMaterial(0)->Renderer == matrix->Renderer
                                             ? root->getMaterial("mat_tex", driver())
                                             : mesh->getMaterial(0);
  ASSERT_NE(plain, nullptr);
  pose(1);
  const std::vector<uint8_t> before = frame();
  mesh->setMaterial(1, plain, nullptr);
  frame();
  EXPECT_EQ(mesh->getSkinBuffer(1).Technique, mesh->getTechnique(collada::CSkinnedMesh::ETS_SOFTWARE));
  EXPECT_EQ(mesh->getSkinBuffer(1).InitialisedFor, mesh->getSkinBuffer(1).ChosenFor);
  mesh->setMaterial(1, matrix, nullptr);
  EXPECT_EQ(differences(frame(), before), 0);
  EXPECT_EQ(mesh->getSkinBuffer(1).Technique, mesh->getTechnique(collada::CSkinnedMesh::ETS_MATRIX));
}

TEST_F(SkinnedMeshGLTest, BoneQuaternionsOfOtherSubIdsReceiveNothing) {
  std::string shader = kQuatShader;
  for (const char* from : {"bonequat0", "bonequat1"}) {
    const std::string to = std::string(from) == "bonequat0" ? "bonequat2" : "bonequat3";
    for (size_t at = shader.find(from); at != std::string::npos; at = shader.find(from)) shader.replace(at, 9, to);
  }
  m_data.write("SkinQuatOther.vsh", shader);
  kestrtest::SAssetScene::SSkinning skin;
  // Sub ids 2 and 3 differ, so the technique is taken, but neither is 0 or 1.
  kestrtest::SAssetScene scene;
  skin.Enabled = true;
  skin.VertexShader = "SkinQuatOther.vsh";
  scene.Skin = skin;
  scene.Materials[0] = 1;
  scene.VertexInputs = false;
  m_data.write("other.bdae", kestrtest::assetSceneBytes(scene));
  db.reset(new collada::CColladaDatabase("other.bdae"));
  root = db->constructScene(driver());
  ASSERT_NE(root, nullptr);
  smgr->getRootSceneNode()->addChild(root);
  root->drop();
  node = static_cast<collada::CSkinnedMeshSceneNode*>(root->getSceneNodeFromType(collada::ESNT_COLLADA_SKIN_MESH));
  ASSERT_NE(node, nullptr);
  collada::CSkinnedMesh* mesh = static_cast<collada::CSkinnedMesh*>(node->getColladaMesh().get());
  ASSERT_EQ(mesh->getSkinBuffer(0).Technique, mesh->getTechnique(collada::CSkinnedMesh::ETS_QUATERNION));
  frame();
  const intrusive_ptr<CMaterial> material = mesh->getMaterial(0);
  const auto* technique =
      static_cast<collada::detail::CColladaHardwareQuatSkinTechnique*>(mesh->getTechnique(collada::CSkinnedMesh::ETS_QUATERNION));
  ASSERT_EQ(technique->getHardwareData().size(), 1u);
  const collada::detail::SHardwareQuatData& data = technique->getHardwareData().begin()->second;
  EXPECT_EQ(data.Real, 0xffff);
  EXPECT_EQ(data.Dual, 0xffff);
  // Nothing was written: the parameters keep their zero defaults.
  core::vector4df value(7.0f);
  const uint16_t first = material->Renderer->getParameterID(EPST_BONE_QUATERNIONS);
  ASSERT_NE(first, 0xffff);
  ASSERT_TRUE(material->getParameter(first, 0u, value));
  EXPECT_EQ(value.W, 0.0f);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova

namespace strova {
namespace video {
namespace test {
namespace {

// Two CPU-skinned modules with equal materials are drawn by one call from the merged
// buffer and give the image of the two modules drawn one at a time; modules drawn by a
// vertex-shader technique keep their own proxies, one call each, and draw the same.
TEST_F(SkinnedMeshGLTest, CpuSkinnedModulesDrawInOneCallWithTheImageOfSeparateDraws) {
  collada::CModularSkinnedMeshSceneNode* modular = openModular(Software);
  ASSERT_NE(modular, nullptr);
  auto* mesh = static_cast<collada::CModularSkinnedMesh*>(modular->getColladaMesh().get());
  ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
  ASSERT_TRUE(mesh->getModularBuffer(0).Merged);
  pose(1);
  const std::vector<uint8_t> merged = frame();
  EXPECT_EQ(driver()->getFrameStatistics().DrawCalls, 1u);
  // Where glm puts them: the left quad by joint 0, the right module's copy of it moved by
  // its bind shape before joint 0 takes it.
  const glm::mat4 joint0 = jointMatrices(1)[0];
  std::vector<glm::vec3> corners;
  for (unsigned int v = 0; v < 8; ++v)
    corners.push_back(glm::vec3(joint0 * glm::vec4(quadVertex(v % 4) + glm::vec3(v < 4 ? 0 : 2.25f, 0, 0), 1)));
  const uint32_t white = rgba(255, 255, 255, 255);
  const glm::mat4 vp = viewProjection();
  for (unsigned int q = 0; q < 2; ++q) {
    glm::vec3 middle(0);
    for (int k = 0; k < 4; ++k) middle += 0.25f * corners[4 * q + k];
    const glm::vec2 p = kestrtest::projectToScreen(vp, middle, Width, Height);
    EXPECT_TRUE(near(pixel(merged, Width, static_cast<int>(p.x), static_cast<int>(p.y)), white, 1)) << q;
  }
  // Each module alone, then the two images laid over each other.
  modular->setCategoryModule("right", "not used (-1)");
  const std::vector<uint8_t> left = frame();
  modular->setCategoryModule(0, -1);
  modular->setCategoryModule(1, 0);
  const std::vector<uint8_t> right = frame();
  EXPECT_EQ(driver()->getFrameStatistics().DrawCalls, 1u);
  std::vector<uint8_t> separate = left;
  const uint32_t clear = rgba(0, 0, 64, 255);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (near(pixel(left, Width, x, y), clear, 1))
        std::memcpy(&separate[4 * (y * Width + x)], &right[4 * (y * Width + x)], 4);
  EXPECT_NE(differences(left, right), 0);
  EXPECT_EQ(differences(merged, separate), 0);

  // In hardware every module draws its own proxy.
  modular = openModular(Matrix);
  ASSERT_NE(modular, nullptr);
  mesh = static_cast<collada::CModularSkinnedMesh*>(modular->getColladaMesh().get());
  ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
  for (unsigned int i = 0; i < 2; ++i) {
    EXPECT_FALSE(mesh->getModularBuffer(i).Merged);
    EXPECT_EQ(mesh->getMeshBuffer(i), mesh->getModule(i).Mesh->getMeshBuffer(0));
  }
  EXPECT_FALSE(mesh->needOutputBuffer());
  pose(1);
  const std::vector<uint8_t> hardware = frame();
  EXPECT_EQ(driver()->getFrameStatistics().DrawCalls, 2u);
  EXPECT_EQ(differences(hardware, merged), 0);
}

// A skin over the morph controller, drawn by the CPU and by the matrix shader: the quads
// lie where glm's linear blend puts the morph's blend of them ("quads", "quads_a" twice
// them, "quads_b" moved up by 0.5), also after a weight change and the re-morph mask.
TEST_F(SkinnedMeshGLTest, ASkinOverAMorphDrawsTheMorphedQuadsSkinned) {
  kestrtest::SAssetScene::SSkinning skin = blendedSkin();
  skin.Source = "#morph_q";
  kestrtest::SAssetScene::SMorph morph;
  morph.Enabled = true;
  std::vector<uint8_t> images[2][4];
  for (int t : {Software, Matrix}) {
    SCOPED_TRACE(t);
    collada::CSkinnedMesh* mesh = open(skin, static_cast<ETechniqueShader>(t), &morph);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->getSourceMesh(), nullptr);
    ASSERT_EQ(mesh->getSourceMesh()->getType(), collada::EMT_MORPHING);
    for (uint32_t i = 0; i < 2; ++i)
      EXPECT_EQ(mesh->getSkinBuffer(i).Technique,
                mesh->getTechnique(static_cast<collada::CSkinnedMesh::E_TECHNIQUE_SLOT>(t)));
    collada::CMorphingMesh& source = static_cast<collada::CMorphingMesh&>(*mesh->getSourceMesh());
    const float weightSets[2][2] = {{0.125f, 0.5f}, {0.0f, 0.25f}};
    for (int f = 0; f < 2; ++f) {
      SCOPED_TRACE(f);
      const float* w = weightSets[f];
      source.getTargets()[1].Weight = w[0];
      source.getTargets()[2].Weight = w[1];
      source.setRemorphMask(~0u);
      pose(f + 1);
      bone(2)->setPosition(core::vector3df(0.1f, 0.3f * f, 0));
      images[t == Matrix][f] = frame();
      const std::vector<glm::mat4> joints = jointMatrices(3);
      const float base = 1.0f - w[0] - w[1];
      std::vector<glm::vec3> corners;
      for (unsigned int v = 0; v < 8; ++v) {
        const glm::vec3 q = quadVertex(v);
        const glm::vec4 p(base * q + w[0] * 2.0f * q + w[1] * (q + glm::vec3(0, 0.5f, 0)), 1);
        glm::vec3 sum(0);
        for (int k = 0; k < 3 && skin.Weights[4 * v + k] != 0.0f; ++k)
          sum += skin.Weights[4 * v + k] * glm::vec3(joints[skin.Indices[4 * v + k]] * p);
        corners.push_back(sum);
      }
      expectQuads(images[t == Matrix][f], corners);
    }
  }
  for (int f = 0; f < 2; ++f) EXPECT_EQ(differences(images[1][f], images[0][f]), 0) << f;
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
