// The skinned mesh of a writer-made skin controller with the null driver (whose shaders
// read no skin streams, so every buffer is skinned on the CPU): the software blend
// against glm's linear blend of the joints' matrices, the world transformation with the
// bind shape matrix, skinning off, the box from the joints, the node, and the skins that
// are not built or that read past their arrays.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <vector>

#include "collada/database/CColladaDatabase.h"
#include "collada/skin/CColladaSoftwareSkinTechnique.h"
#include "collada/skin/CMorphingMesh.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/skin/CSkinnedMesh.h"
#include "collada/skin/CSkinnedMeshSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/SceneRecords.h"
#include "engine/collada/MeshVertexCountCheck.h"
#include "engine/collada/SceneFileFixture.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/AssetSceneWriter.h"
#include "support/EngineLogCapture.h"
#include "support/scene/BatchSamples.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using boost::intrusive_ptr;

// Vertex v of the writer's quads.
glm::vec3 quadVertex(unsigned int v) {
  const float xs[2][2] = {{-2, -0.25f}, {0.25f, 2}};
  const unsigned int g = v / 4, k = v % 4;
  return glm::vec3(xs[g][k & 1], k < 2 ? -1.0f : 1.0f, 0.0f);
}

glm::mat4 toGlm(const core::CMatrix4<float>& m) { return glm::make_mat4(m.pointer()); }

std::vector<glm::vec3> positions(const scene::CMeshBuffer& buffer) {
  std::vector<glm::vec3> out;
  for (const std::array<float, 3>& p : kestrtest::readPositions(buffer)) out.push_back(glm::make_vec3(p.data()));
  return out;
}

class SkinnedMeshTest : public SceneFileTest {
 protected:
  void TearDown() override {
    if (root) root->drop();
    db.reset();
    SceneFileTest::TearDown();
  }
  video::IVideoDriver* driver() const { return device->getVideoDriver(); }
  // The scene of a skin; its skinned mesh (null when none was built).
  CSkinnedMesh* open(const kestrtest::SAssetScene::SSkinning& skin,
                     const kestrtest::SAssetScene::SMorph* morph = nullptr, uint32_t firstVertex1 = 0) {
    kestrtest::SAssetScene scene;
    scene.QuadsFirstVertex1 = firstVertex1;
    if (morph) scene.Morph = *morph;
    scene.Skin = skin;
    scene.Skin.Enabled = true;
    scene.Materials[0] = 1;
    const std::string name = "skin" + std::to_string(++serial) + ".bdae";
    data.write(name, kestrtest::assetSceneBytes(scene));
    data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
    if (root) root->drop();
    db.reset(new CColladaDatabase(name.c_str()));
    root = db->constructScene(driver());
    if (!root) return nullptr;
    scene::ISceneNode* node = root->getSceneNodeFromType(ESNT_COLLADA_SKIN_MESH);
    skinNode = static_cast<CSkinnedMeshSceneNode*>(node);
    return node ? static_cast<CSkinnedMesh*>(skinNode->getColladaMesh().get()) : nullptr;
  }
  scene::ISceneNode* bone(int b) const { return root->getSceneNodeFromName(("bone" + std::to_string(b)).c_str()); }
  // Moves the joints: bone 0 by (1, 2, 3), bone 1 turned a quarter about z and moved up.
  void pose() {
    bone(0)->setPosition(core::vector3df(1, 2, 3));
    bone(1)->setRotation(core::quaternion(0, 0, 0.70710678f, 0.70710678f));
    bone(1)->setPosition(core::vector3df(0, 0.5f, 0));
    root->updateAbsolutePosition(true);
  }
  // Skins buffer i on the CPU as a draw does (into its kept process buffer at
  // registration, else into a scratch one when drawn) and reads the result.
  std::vector<glm::vec3> skinned(CSkinnedMesh& mesh, uint32_t i) {
    mesh.onAnimate(0);
    const bool kept = (mesh.getProcessBufferMask() >> i) & 1u;
    // Registration comes first in a draw: a morph source re-blends its kept buffers then.
    if (!kept) mesh.onPrepareBufferForRendering(EPBS_REGISTRATION, driver(), i);
    EXPECT_EQ(mesh.onPrepareBufferForRendering(kept ? EPBS_REGISTRATION : EPBS_RENDERING, driver(), i) &
                  EPBR_PROCESS_BUFFER,
              uint32_t(EPBR_PROCESS_BUFFER));
    const std::vector<glm::vec3> out = positions(*mesh.getMeshBuffer(i));
    if (!kept) mesh.releaseProcessBuffer(driver(), i);
    return out;
  }
  // glm's linear blend: sum of w times joint matrix times inverse bind times bind shape times p.
  static glm::vec3 blend(const std::vector<glm::mat4>& joints, const glm::mat4& inverseBind, const glm::mat4& bindShape,
                         glm::vec3 p, const uint8_t* idx, const float* w, unsigned int n) {
    glm::vec3 sum(0);
    for (unsigned int k = 0; k < n && w[k] != 0.0f; ++k)
      sum += w[k] * glm::vec3(joints[idx[k]] * inverseBind * bindShape * glm::vec4(p, 1));
    return sum;
  }
  static void expectNear(const std::vector<glm::vec3>& got, const std::vector<glm::vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t v = 0; v < got.size(); ++v)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[v][c], want[v][c], 1e-5f) << "vertex " << v << " component " << c;
  }

  std::unique_ptr<CColladaDatabase> db;
  CRootSceneNode* root = nullptr;
  CSkinnedMeshSceneNode* skinNode = nullptr;
  int serial = 0;
};

TEST_F(SkinnedMeshTest, AControllerInstanceBecomesASkinNodeWhoseMeshFindsItsJointsUnderTheRoot) {
  CSkinnedMesh* mesh = open(kestrtest::SAssetScene::SSkinning());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getType(), EMT_SKINNED);
  EXPECT_STREQ(mesh->getName(), "skin_q");
  EXPECT_EQ(mesh->getMeshBufferCount(), 2u);
  EXPECT_EQ(mesh->clone(), nullptr);
  EXPECT_EQ(skinNode->getType(), scene::makeSceneNodeType('d', 'a', 'e', 's'));
  EXPECT_EQ(skinNode->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(skinNode->getRenderingLayer(), 3);
  // Every buffer falls back to the CPU, taking transient process buffers (built for a scene).
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(mesh->getSkinBuffer(i).Technique, mesh->getTechnique(CSkinnedMesh::ETS_SOFTWARE));
    ASSERT_NE(mesh->getMeshBuffer(i), nullptr);
    EXPECT_NE(mesh->getMaterial(i), nullptr);
  }
  test::expectVertexCountsOfTheBuffers(*mesh);
  EXPECT_TRUE(mesh->needOutputBuffer());
  EXPECT_EQ(mesh->getProcessBufferMask(), 0u);
  pose();
  const std::vector<glm::vec3> out = skinned(*mesh, 1);
  ASSERT_EQ(out.size(), 4u);
  const glm::mat4 joint1 = toGlm(bone(1)->getAbsoluteTransformation());
  for (unsigned int v = 0; v < 4; ++v) {
    const glm::vec3 want = glm::vec3(joint1 * glm::vec4(quadVertex(4 + v), 1));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[v][c], want[c], 1e-5f);
  }
  // Skinned vertices are in world space: the node and the driver see the identity.
  EXPECT_TRUE(skinNode->getAbsoluteTransformation().isIdentity());
  EXPECT_EQ(&skinNode->getTransformedBoundingBox(), &mesh->getBoundingBox());
}

TEST_F(SkinnedMeshTest, ABoneNodeThatGoesLeavesItsJointAtTheIdentityWithOneWarning) {
  CSkinnedMesh* mesh = open(kestrtest::SAssetScene::SSkinning());
  ASSERT_NE(mesh, nullptr);
  pose();
  skinned(*mesh, 1);  // the joints' nodes are found and kept
  kestrtest::EngineLogCapture warnings;
  bone(1)->remove();  // the tree held the only reference: the node is deleted
  ASSERT_EQ(bone(1), nullptr);
  const std::vector<glm::vec3> out = skinned(*mesh, 1);
  ASSERT_EQ(out.size(), 4u);
  for (unsigned int v = 0; v < 4; ++v)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[v][c], quadVertex(4 + v)[c], 1e-5f) << v;
  EXPECT_EQ(warnings.count("no node for joint 1"), 1);
  // The other joint still follows its node.
  const std::vector<glm::vec3> first = skinned(*mesh, 0);
  const glm::mat4 joint0 = toGlm(bone(0)->getAbsoluteTransformation());
  for (unsigned int v = 0; v < 4; ++v)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(first[v][c], glm::vec3(joint0 * glm::vec4(quadVertex(v), 1))[c], 1e-5f);
  EXPECT_EQ(warnings.count("no node for joint"), 1);
}

TEST_F(SkinnedMeshTest, AGroupWhoseFirstVertexIsPastItsLastClaimsNoProcessBuffer) {
  // First vertex 0x90000000, last 7: the wrapped count times the stride asked the driver
  // for gigabytes while drawing. The group draws nothing and nothing is allocated for it.
  kestrtest::EngineLogCapture errors;
  CSkinnedMesh* mesh = open(kestrtest::SAssetScene::SSkinning(), nullptr, 0x90000000u);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(errors.count("vertex range 2415919104 to 7, group not drawn"), 1);
  const boost::intrusive_ptr<scene::CMeshBuffer> source = mesh->getSourceMesh()->getMeshBuffer(1);
  ASSERT_NE(source, nullptr);
  EXPECT_LE(source->PrimitiveStream.VertexStart, source->PrimitiveStream.VertexEnd);
  EXPECT_EQ(source->PrimitiveStream.IndexCount, 0u);
  mesh->onAnimate(0);
  for (E_PREPARE_BUFFER_STEP step : {EPBS_REGISTRATION, EPBS_RENDERING})
    EXPECT_EQ(mesh->onPrepareBufferForRendering(step, driver(), 1) & EPBR_PROCESS_BUFFER, 0u);
  // The other group skins as before.
  EXPECT_EQ(skinned(*mesh, 0).size(), 4u);
}

TEST_F(SkinnedMeshTest, AGroupWhoseLastVertexIsPastThePositionsHeldClaimsNoProcessBuffer) {
  // Vertices 4 to 40 drawn, weights for 64, positions for 8: process buffers are sized by
  // the range (a damaged file asked for gigabytes so). The group is not skinned, nothing is
  // claimed for it, and it is said once.
  kestrtest::EngineLogCapture warnings;
  kestrtest::SAssetScene::SSkinning skin;
  skin.WeightRecords = 64;
  kestrtest::SAssetScene::SMorph noMorph;
  noMorph.BaseLastVertex1 = 40;
  CSkinnedMesh* mesh = open(skin, &noMorph);
  ASSERT_NE(mesh, nullptr) << warnings.all();
  mesh->onAnimate(0);
  for (int frame = 0; frame < 2; ++frame)
    for (E_PREPARE_BUFFER_STEP step : {EPBS_REGISTRATION, EPBS_RENDERING})
      EXPECT_EQ(mesh->onPrepareBufferForRendering(step, driver(), 1), uint32_t(EPBR_SKIP));
  EXPECT_EQ(warnings.count("the vertices 4 to 41 cannot be skinned on the CPU"), 1);
  // The other group skins as before.
  EXPECT_EQ(skinned(*mesh, 0).size(), 4u);
}

TEST_F(SkinnedMeshTest, BlendedInfluencesAgreeWithGlmsLinearBlendAndAZeroFirstWeightGivesTheOrigin) {
  kestrtest::SAssetScene::SSkinning skin;
  skin.MaxInfluences = 3;
  // Vertex 0: first weight 0; vertex 1: a zero ends the list before a third weight;
  // others blend two or three joints, weights not summing to one.
  skin.JointCount = skin.JointNodes = 3;
  skin.Indices = {0, 1, 2, 0, 1, 0, 2, 0, 0, 1, 2, 0, 2, 1, 0, 0, 1, 2, 0, 0, 0, 2, 1, 0, 2, 0, 1, 0, 1, 1, 1, 0};
  skin.Weights = {0.0f, 1.0f, 0.5f, 0, 0.7f, 0.0f, 0.3f, 0, 0.25f, 0.25f, 0.5f, 0, 0.6f, 0.6f, 0.0f, 0,
                  0.1f, 0.9f, 0.0f, 0, 0.3f, 0.3f, 0.3f, 0, 0.5f, 0.5f, 0.0f, 0, 1.0f, 1.0f, 1.0f, 0};
  const float bindShape[16] = {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
  const float inverseBind[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1};
  std::memcpy(skin.BindShape, bindShape, sizeof(bindShape));
  std::memcpy(skin.InverseBind, inverseBind, sizeof(inverseBind));
  CSkinnedMesh* mesh = open(skin);
  ASSERT_NE(mesh, nullptr);
  pose();
  bone(2)->setScale(core::vector3df(1, 2, 1));
  bone(2)->setPosition(core::vector3df(-1, 0, 0.5f));
  root->updateAbsolutePosition(true);
  std::vector<glm::mat4> joints;
  for (int b = 0; b < 3; ++b) joints.push_back(toGlm(bone(b)->getAbsoluteTransformation()));
  for (uint32_t i = 0; i < 2; ++i) {
    std::vector<glm::vec3> want;
    for (unsigned int v = 4 * i; v < 4 * i + 4; ++v)
      want.push_back(blend(joints, glm::make_mat4(inverseBind), glm::make_mat4(bindShape), quadVertex(v),
                           &skin.Indices[4 * v], &skin.Weights[4 * v], 3));
    expectNear(skinned(*mesh, i), want);
  }
  EXPECT_EQ(skinned(*mesh, 0)[0], glm::vec3(0));
}

TEST_F(SkinnedMeshTest, WithSkinningOffTheSourceIsDrawnUnderTheNodeTimesTheBindShape) {
  kestrtest::SAssetScene::SSkinning skin;
  const float bindShape[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 2, 1};
  std::memcpy(skin.BindShape, bindShape, sizeof(bindShape));
  CSkinnedMesh* mesh = open(skin);
  ASSERT_NE(mesh, nullptr);
  pose();
  skinNode->setIsSkinningEnabled(false);
  EXPECT_FALSE(mesh->isSkinningEnabled());
  // The proxy takes the source's own positions.
  const intrusive_ptr<scene::CMeshBuffer> source = mesh->getSourceMesh()->getMeshBuffer(0);
  const video::SVertexStream* from = source->VertexStreams->getStream(video::EVA_POSITION);
  const video::SVertexStream* drawn = mesh->getMeshBuffer(0)->VertexStreams->getStream(video::EVA_POSITION);
  EXPECT_EQ(drawn->Buffer, from->Buffer);
  const std::vector<glm::vec3> out = positions(*mesh->getMeshBuffer(0));
  for (unsigned int v = 0; v < 4; ++v) EXPECT_EQ(out[v], quadVertex(v));
  // The node's absolute transformation times the bind shape, for the node and the driver.
  const glm::mat4 node = toGlm(static_cast<scene::ISceneNode*>(skinNode)->scene::ISceneNode::getAbsoluteTransformation());
  const glm::mat4 want = node * glm::make_mat4(bindShape);
  const glm::mat4 got = toGlm(skinNode->getAbsoluteTransformation());
  mesh->setTransform(driver(), skinNode->scene::ISceneNode::getAbsoluteTransformation());
  const glm::mat4 world = toGlm(driver()->getTransform(video::ETS_WORLD));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      EXPECT_NEAR(got[c][r], want[c][r], 1e-6f);
      EXPECT_NEAR(world[c][r], want[c][r], 1e-6f);
    }
  EXPECT_EQ(mesh->onPrepareBufferForRendering(EPBS_REGISTRATION, driver(), 0), uint32_t(EPBR_READY));
  // Back on: positions come from process buffers again and every joint cache is stale.
  skinNode->setIsSkinningEnabled(true);
  EXPECT_EQ(mesh->getCache().Flags & 0xffffu, 0xffffu);
  EXPECT_EQ(mesh->getMeshBuffer(0)->VertexStreams->getStream(video::EVA_POSITION)->Buffer, nullptr);
  EXPECT_TRUE(skinNode->getAbsoluteTransformation().isIdentity());
  const glm::mat4 joint0 = toGlm(bone(0)->getAbsoluteTransformation());
  EXPECT_NEAR(skinned(*mesh, 0)[0].z, (joint0 * glm::vec4(quadVertex(0) + glm::vec3(0, 0, 2), 1)).z, 1e-6f);
}

TEST_F(SkinnedMeshTest, TheBoxIsMadeFromTheJointsInWorldSpace) {
  for (bool boxes : {false, true}) {
    SCOPED_TRACE(boxes);
    kestrtest::SAssetScene::SSkinning skin;
    skin.JointBoxes = boxes;
    CSkinnedMesh* mesh = open(skin);
    ASSERT_NE(mesh, nullptr);
    pose();
    mesh->onAnimate(0);
    const core::aabbox3d<float>& box = mesh->getBoundingBox();
    const core::vector3df a = bone(0)->getAbsolutePosition(), b = bone(1)->getAbsolutePosition();
    // Joint 1 is turned a quarter: its box corners swap x and y.
    const float r = boxes ? 0.5f : 0.0f;
    EXPECT_NEAR(box.MinEdge.X, std::min(a.X, b.X) - r, 1e-6f);
    EXPECT_NEAR(box.MaxEdge.Y, std::max(a.Y, b.Y) + r, 1e-6f);
    EXPECT_NEAR(box.MaxEdge.Z, std::max(a.Z, b.Z) + r, 1e-6f);
    EXPECT_EQ(mesh->getCache().Flags & SSkinCache::ES_BOUNDING_BOX, 0u);
  }
}

TEST_F(SkinnedMeshTest, SkinsThatCannotBeReadAreNotBuiltOrSkipWhatTheyCannotRead) {
  const struct {
    const char* Name;
    uint32_t JointCount, JointNodes, WeightRecords;
    const char* Source;
    uint8_t MaxInfluences;
    bool Built;
    const char* Log;
  } cases[] = {
      {"weights short of the vertices", 2, 2, 7, "#quads", 1, false, "weight records for 8 vertices"},
      {"a source naming nothing", 2, 2, 8, "", 1, false, "names no source"},
      {"a source naming no mesh", 2, 2, 8, "#nothing", 1, false, "names no mesh"},
      {"joint 1 past the joint count", 1, 1, 8, "#quads", 1, true, "influences of joints past"},
      {"a joint without a node", 2, 1, 8, "#quads", 1, true, "scope id \"b1\""},
      {"six influences", 2, 2, 8, "#quads", 6, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    logs.clear();
    kestrtest::SAssetScene::SSkinning skin;
    skin.JointCount = c.JointCount;
    skin.JointNodes = c.JointNodes;
    skin.WeightRecords = c.WeightRecords;
    skin.Source = c.Source;
    skin.MaxInfluences = c.MaxInfluences;
    CSkinnedMesh* mesh = open(skin);
    if (c.Log) {
      EXPECT_EQ(logs.count(c.Log), 1) << logs.all();
    }
    if (!c.Built) {
      EXPECT_EQ(mesh, nullptr);
      continue;
    }
    ASSERT_NE(mesh, nullptr);
    EXPECT_LE(mesh->getSkin().getMaxInfluences(), 4u);
    if (bone(0)) bone(0)->setPosition(core::vector3df(0, 0, 1));
    root->updateAbsolutePosition(true);
    // Group 1's vertices name joint 1: skipped without a joint, the identity without a node.
    const std::vector<glm::vec3> out = skinned(*mesh, 1);
    ASSERT_EQ(out.size(), 4u);
    for (unsigned int v = 0; v < 4; ++v)
      EXPECT_EQ(out[v], c.JointCount == 1 ? glm::vec3(0) : quadVertex(4 + v));
    EXPECT_EQ(skinned(*mesh, 0)[0], quadVertex(0) + glm::vec3(0, 0, 1));
    // Logged once, not per frame.
    skinned(*mesh, 1);
    if (c.Log) {
      EXPECT_EQ(logs.count(c.Log), 1);
    }
  }
}

TEST_F(SkinnedMeshTest, TheWeightBufferIsSharedByTheMeshesOfASkinAndKeepsAtMostFourInfluences) {
  kestrtest::SAssetScene::SSkinning skin;
  skin.MaxInfluences = 6;
  CSkinnedMesh* mesh = open(skin);
  ASSERT_NE(mesh, nullptr);
  const intrusive_ptr<video::IBuffer> weights = mesh->getSkin().getWeightBuffer();
  ASSERT_NE(weights, nullptr);
  EXPECT_EQ(weights->getSize(), 8u * 20u);
  const video::SVertexStream* w = mesh->getMeshBuffer(0)->VertexStreams->getStream(video::EVA_SKIN_WEIGHTS);
  EXPECT_EQ(w->ComponentCount, 4u);
  EXPECT_EQ(w->Stride, 20u);
  EXPECT_EQ(w->Offset, 4u);
  const video::SVertexStream* idx = mesh->getMeshBuffer(0)->VertexStreams->getStream(video::EVA_SKIN_INDICES);
  EXPECT_EQ(idx->Buffer, weights);
  EXPECT_EQ(idx->ComponentCount, 4u);
  EXPECT_EQ(mesh->getSkinBuffer(0).SkinIndexSlot,
            idx - mesh->getMeshBuffer(0)->VertexStreams->getStreams());
  // A second mesh of the same record reuses it.
  intrusive_ptr<IMesh> second = db->constructController(driver(), "skin_q", root);
  ASSERT_NE(second, nullptr);
  second->init(driver(), true);
  EXPECT_EQ(static_cast<CSkinnedMesh*>(second.get())->getSkin().getWeightBuffer(), weights);
  EXPECT_EQ(second->getMeshBuffer(1)->VertexStreams->getStream(video::EVA_SKIN_INDICES)->Buffer, weights);
}

TEST_F(SkinnedMeshTest, InstanceMaterialsPastTheSourcesBuffersFindNoBuffer) {
  // "card" has one buffer; the instance lists two materials.
  kestrtest::SAssetScene scene;
  scene.Staging = true;
  scene.Skin.Enabled = true;
  scene.Skin.Source = "#card";
  data.write("card.bdae", kestrtest::assetSceneBytes(scene));
  data.write("tex.tga", kestrtest::solidTga(scene.TextureColour));
  db.reset(new CColladaDatabase("card.bdae"));
  root = db->constructScene(driver());
  ASSERT_NE(root, nullptr);
  scene::ISceneNode* node = root->getSceneNodeFromType(ESNT_COLLADA_SKIN_MESH);
  ASSERT_NE(node, nullptr);
  const intrusive_ptr<IMesh> mesh = static_cast<CSkinnedMeshSceneNode*>(node)->getColladaMesh();
  ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
  EXPECT_NE(mesh->getMaterial(0), nullptr);
  EXPECT_EQ(mesh->getMaterial(1), nullptr);
  EXPECT_EQ(mesh->getMeshBuffer(1), nullptr);
}

TEST_F(SkinnedMeshTest, KeptProcessBuffersSkinAtRegistrationAndMakeTheVerticesWorldSpace) {
  CSkinnedMesh* mesh = open(kestrtest::SAssetScene::SSkinning());
  ASSERT_NE(mesh, nullptr);
  mesh->init(driver(), false);
  EXPECT_EQ(mesh->getProcessBufferMask(), 3u);
  skinNode->setIsSkinningEnabled(false);
  // Bit 0: still world space, and the proxy keeps its process buffer.
  EXPECT_TRUE(skinNode->getAbsoluteTransformation().isIdentity());
  EXPECT_NE(mesh->getMeshBuffer(0)->VertexStreams->getStream(video::EVA_POSITION)->Buffer, nullptr);
  skinNode->setIsSkinningEnabled(true);
  pose();
  const std::vector<glm::vec3> out = skinned(*mesh, 0);
  const glm::mat4 joint0 = toGlm(bone(0)->getAbsoluteTransformation());
  ASSERT_EQ(out.size(), 4u);
  EXPECT_NEAR(out[3].x, (joint0 * glm::vec4(quadVertex(3), 1)).x, 1e-6f);
}

// The skin's source is the morph controller: the CPU skins the morph's blend of the
// quads ("quads" plus "quads_a", twice them, and "quads_b", moved up by 0.5), and again
// after a weight change and the re-morph mask.
TEST_F(SkinnedMeshTest, ASkinOverAMorphBlendsTheMorphedPositions) {
  kestrtest::SAssetScene::SSkinning skin;
  skin.Source = "#morph_q";
  skin.MaxInfluences = 2;
  skin.Indices = {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0};
  skin.Weights = {0.75f, 0.25f, 0, 0, 0.5f, 0.5f, 0, 0, 1, 0, 0, 0, 0.3f, 0.7f, 0, 0,
                  1, 0, 0, 0, 0.6f, 0.4f, 0, 0, 1, 0, 0, 0, 0.2f, 0.8f, 0, 0};
  const float bindShape[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0.5f, 1};
  std::memcpy(skin.BindShape, bindShape, sizeof(bindShape));
  kestrtest::SAssetScene::SMorph morph;
  morph.Enabled = true;
  CSkinnedMesh* mesh = open(skin, &morph);
  ASSERT_NE(mesh, nullptr);
  ASSERT_NE(mesh->getSourceMesh(), nullptr);
  ASSERT_EQ(mesh->getSourceMesh()->getType(), EMT_MORPHING);
  CMorphingMesh& source = static_cast<CMorphingMesh&>(*mesh->getSourceMesh());
  ASSERT_EQ(source.getTargets().size(), 3u);
  pose();
  std::vector<glm::mat4> joints;
  for (int b = 0; b < 2; ++b) joints.push_back(toGlm(bone(b)->getAbsoluteTransformation()));
  const float weightSets[2][2] = {{0.25f, 0.5f}, {0.5f, 0.125f}};
  for (const auto& w : weightSets) {
    SCOPED_TRACE(testing::Message() << w[0] << " " << w[1]);
    source.getTargets()[1].Weight = w[0];
    source.getTargets()[2].Weight = w[1];
    source.setRemorphMask(~0u);
    const float base = 1.0f - w[0] - w[1];
    for (uint32_t i = 0; i < 2; ++i) {
      std::vector<glm::vec3> want;
      for (unsigned int v = 4 * i; v < 4 * i + 4; ++v) {
        const glm::vec3 p = quadVertex(v);
        const glm::vec3 morphed = base * p + w[0] * 2.0f * p + w[1] * (p + glm::vec3(0, 0.5f, 0));
        want.push_back(blend(joints, glm::mat4(1), glm::make_mat4(bindShape), morphed, &skin.Indices[4 * v],
                             &skin.Weights[4 * v], 2));
      }
      expectNear(skinned(*mesh, i), want);
    }
  }
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
