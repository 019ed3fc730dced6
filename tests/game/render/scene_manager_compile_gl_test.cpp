// The game scene manager's batch compilation on Mesa: the batch node's materials are the
// compiled nodes' own again (the same objects, the same hash codes) with the
// application's driver type 0 and stay the engine's batch copies with type 1; the
// compiled frame equals the loose one byte for byte. The restore walk by node type, and
// the four-colour full-screen quad with its transforms put back.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>

#include "SceneGLFixture.h"
#include "game/render/MaterialCallback.h"
#include "platform/Application.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace video {
namespace test {
namespace {

// Draws small scenes through the game's scene manager and checks what its compile, restore walk
// and full-screen quad leave behind. The compile tests build a loose group, set the driver type,
// compile, and then compare the batch's materials with the red and blue ones by pointer. For type
// 0 the loose frame is read first, and the group is hidden before the batch is drawn in its place.
// The restore test fills a material map by hand and runs the walk without drawing, while the quad
// test sets known transforms and reads them back afterwards.
class SceneManagerCompileGLTest : public SceneGLFixture {
 protected:
  void TearDown() override {
    // The driver type is static, so a test that sets 1 would otherwise change the compiles of
    // later tests.
    Application::m_DriverType = 0;
    // Members are destroyed only after TearDown has run, so the materials are let go here, before
    // the base fixture takes down what they were made with.
    red.reset();
    blue.reset();
    SceneGLFixture::TearDown();
  }
  // Six squares of two materials under one group, in front of the camera.
  scene::ISceneNode* group() {
    scene::ISceneNode* parent = add(new scene::CEmptySceneNode(-1));
    red = colourMaterial(true);
    blue = colourMaterial(true);
    for (int i = 0; i < 6; ++i) {
      // Even squares are red and odd ones blue, so neighbours differ in material and each material
      // has three squares.
      const boost::intrusive_ptr<CMaterial>& m = i % 2 ? blue : red;
      // Each square has its own place and depth: number 4 sits at (-50 + 80, 5 x 1, 104) = (30, 5,
      // 104).
      scene::CMeshSceneNode* node =
          new scene::CMeshSceneNode(square(8, 0, i % 2 ? rgba(0, 0, 255, 255) : rgba(255, 0, 0, 255), m), -1,
                                    core::vector3df(-50.0f + 20.0f * i, 5.0f * (i % 3), 100.0f + i), core::quaternion(),
                                    core::vector3df(1, 1, 1));
      // Without culling the loose frame holds the squares whatever their bounds, which keeps it
      // comparable with the batch's.
      node->setAutomaticCulling(scene::ECT_OFF);
      parent->addChild(node);
      // The parent keeps the node alive from here on; only the creating reference is given up.
      node->drop();
    }
    // The positions were given to the constructors, so the absolute transforms are worked out
    // before drawing or compiling uses them.
    parent->updateAbsolutePosition(true);
    return parent;
  }
  // Empty until group() runs; kept so the tests can compare a batch's materials with them by
  // pointer.
  boost::intrusive_ptr<CMaterial> red, blue;
};

TEST_F(SceneManagerCompileGLTest, CompiledBatchesGetTheNodesMaterialsBackWithDriverTypeZero) {
  camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
  scene::ISceneNode* loose = group();
  // Taken while the group is still visible and before compiling, as the reference for the last
  // check.
  const std::vector<uint8_t> looseFrame = frame();
  Application::m_DriverType = 0;
  scene::CBatchSceneNode* batch = m_smgr->compile(loose, nullptr, false, nullptr, nullptr, core::vector3df(0, 0, 0));
  ASSERT_NE(batch, nullptr);
  ASSERT_GE(batch->getMaterialCount(), 1u);
  EXPECT_EQ(m_smgr->getBatchDriver()->getMaterialCallback(), nullptr) << "for one compile only";
  for (unsigned int i = 0; i < batch->getMaterialCount(); ++i) {
    const boost::intrusive_ptr<CMaterial> m = batch->getMaterial(i);
    EXPECT_TRUE(m == red || m == blue) << "batch " << i;
    // A null material fails the check above without crashing the test on the hash code.
    if (m) {
      EXPECT_EQ(m->getHashCode(), (m == red ? red : blue)->getHashCode());
    }
  }
  // With both visible the loose squares would be drawn as well, and the frame would not test the
  // batch alone.
  loose->setVisible(false);
  add(batch);
  m_smgr->notifyVisibilityChanged();
  EXPECT_EQ(frame(), looseFrame);
}

TEST_F(SceneManagerCompileGLTest, DriverTypeOneKeepsTheEnginesBatchMaterials) {
  camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
  scene::ISceneNode* loose = group();
  // Set before compile, since that call decides which materials the batch ends up with.
  Application::m_DriverType = 1;
  scene::CBatchSceneNode* batch = m_smgr->compile(loose, nullptr, false, nullptr, nullptr, core::vector3df(0, 0, 0));
  ASSERT_NE(batch, nullptr);
  ASSERT_GE(batch->getMaterialCount(), 1u);
  for (unsigned int i = 0; i < batch->getMaterialCount(); ++i) {
    const boost::intrusive_ptr<CMaterial> m = batch->getMaterial(i);
    EXPECT_TRUE(m && m != red && m != blue) << "batch " << i;
  }
  // This batch never joins the scene, so the test gives up the reference that compile returned.
  batch->drop();
}

// A mesh node reporting another node type.
class TypedMeshNode : public scene::CMeshSceneNode {
 public:
  TypedMeshNode(const boost::intrusive_ptr<scene::IMesh>& mesh, uint32_t type)
      : CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)), Type(type) {}
  // Only the reported type differs. The node still has a material, so one left alone by the walk
  // was passed over for its type and not for want of a material.
  uint32_t getType() const override { return Type; }
  uint32_t Type;
};

TEST_F(SceneManagerCompileGLTest, TheRestoreWalkChangesOnlyMeshDrawingNodeTypes) {
  const boost::intrusive_ptr<CMaterial> compiled = colourMaterial(true), original = colourMaterial(true),
                                        later = colourMaterial(true);
  MaterialCallback switches;
  // The second argument is the key and the first the value: the map leads from a compiled material
  // back to the original.
  switches.onSetMaterial(original, compiled);
  switches.onSetMaterial(later, compiled);  // the same key again: the first stays
  ASSERT_EQ(switches.m_materials.size(), 1u);
  EXPECT_EQ(switches.m_materials.begin()->second, original);
  const struct {
    uint32_t type;
    bool restored;
  } cases[] = {
      {scene::makeSceneNodeType('m', 'e', 's', 'h'), true}, {scene::makeSceneNodeType('b', 'a', 's', 'n'), true},
      {scene::makeSceneNodeType('b', 'g', 's', 'n'), true}, {scene::makeSceneNodeType('d', 'a', 'e', 'm'), true},
      {scene::makeSceneNodeType('d', 'a', 'e', 's'), true}, {scene::ESNT_CAMERA, false},
      {scene::ESNT_LIGHT, false},                           {scene::ESNT_SKY_BOX, false},
  };
  // The walk starts at a node that is not a mesh, so it must go on to the children to restore
  // anything.
  scene::CEmptySceneNode* root = new scene::CEmptySceneNode(-1);
  std::vector<TypedMeshNode*> nodes;
  scene::ISceneNode* parent = root;
  for (const auto& c : cases) {
    nodes.push_back(new TypedMeshNode(square(1, 0, 0, compiled), c.type));
    parent->addChild(nodes.back());  // each under the one before: depth first reaches all
    nodes.back()->drop();
    parent = nodes.back();
  }
  RecursiveRestoreNodeMtl2(root, switches.m_materials);
  for (size_t i = 0; i < nodes.size(); ++i)
    EXPECT_EQ(nodes[i]->getMaterial(0), cases[i].restored ? original : compiled) << std::hex << cases[i].type;
  // Frees the whole chain, and the pointers in nodes with it, so the checks come first.
  root->drop();
}

TEST_F(SceneManagerCompileGLTest, TheFourColourQuadFillsTheScreenAndPutsTheTransformsBack) {
  // None of the three is the identity, so a quad that merely reset the transforms would be
  // noticed.
  const glm::mat4 world = glm::translate(glm::mat4(1), glm::vec3(3, -2, 7)) * glm::rotate(glm::mat4(1), 0.7f, glm::vec3(0, 1, 0));
  const glm::mat4 view = glm::lookAtLH(glm::vec3(1, 2, 3), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_ZO(1.1f, 1.5f, 2.0f, 900.0f);
  const glm::mat4* matrices[3] = {&world, &view, &projection};
  const E_TRANSFORMATION_STATE states[3] = {ETS_WORLD, ETS_VIEW, ETS_PROJECTION};
  driver()->beginScene();
  driver()->clearBuffers(3);
  for (int k = 0; k < 3; ++k) {
    core::CMatrix4<float> m;
    // The 16 floats are copied raw in both directions, so the comparison later does not depend on
    // how either library names rows and columns.
    std::memcpy(&m[0], glm::value_ptr(*matrices[k]), sizeof(float) * 16);
    driver()->setTransform(states[k], m);
  }
  // The quad takes only colours, so the material it draws with is set beforehand.
  driver()->setMaterial(colourMaterial(), 0, nullptr);
  const SColor corners[4] = {SColor(255, 0, 0, 255), SColor(0, 255, 0, 255), SColor(0, 0, 255, 255),
                             SColor(255, 255, 255, 255)};
  m_smgr->drawFullScreenQuad(corners);
  for (int k = 0; k < 3; ++k) {
    glm::mat4 back;
    std::memcpy(glm::value_ptr(back), &driver()->getTransform(states[k])[0], sizeof(float) * 16);
    // Exact equality is right here: a saved matrix put back is a copy, not a new calculation.
    EXPECT_EQ(back, *matrices[k]) << "transform " << k;
  }
  driver()->endScene();
  const std::vector<uint8_t> screen = readScreen();
  // Vertex k at (-1,-1), (-1,1), (1,-1), (1,1): bottom left, top left, bottom right, top right.
  EXPECT_TRUE(near(pixel(screen, W, 0, H - 1), rgba(255, 0, 0, 255), 6)) << std::hex << pixel(screen, W, 0, H - 1);
  // Row 0 of the read-back image is the top of the screen. A pixel's centre lies half a pixel
  // inside the corner, so a little of the other colours is blended in, hence the tolerance of 6.
  EXPECT_TRUE(near(pixel(screen, W, 0, 0), rgba(0, 255, 0, 255), 6));
  EXPECT_TRUE(near(pixel(screen, W, W - 1, H - 1), rgba(0, 0, 255, 255), 6));
  EXPECT_TRUE(near(pixel(screen, W, W - 1, 0), rgba(255, 255, 255, 255), 6));
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
