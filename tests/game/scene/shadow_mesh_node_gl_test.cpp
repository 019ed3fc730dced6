// The projected car shadows on Mesa through the game scene manager: the lifted light, the
// plane under a level car, the light at the car's height, the ground triangle used once,
// pass-13 registration, and two overlapping shadow triangles read back from the screen
// (darkened once with the stencil test, twice by the two-pass drawing without it).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <kestrhost/log_capture.h>

#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "engine/scene/SceneTestNodes.h"
#include "../render/GameSceneGLBase.h"
#include "game/render/CustomSceneManager.h"
#include "game/scene/ShadowMeshSceneNode.h"
#include "game/scene/ShadowMorphingMeshSceneNode.h"
#include "io/IFileSystem.h"
#include "platform/Application.h"
#include "scene/CCameraSceneNode.h"
#include "scene/SceneServiceHooks.h"
#include "scene/mesh/CMesh.h"
#include "scene/mesh/CMeshBuffer.h"
#include "support/DefaultEffectsWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace video {
namespace test {
namespace {

using core::CMatrix4;
using core::vector3df;

// A scene-file mesh over plain buffers, answering a chosen preparation result per buffer.
class PreparedMesh : public collada::IMesh {
 public:
  // A buffer index past the end of the answers counts as ready, so an empty list makes each buffer
  // ready. Apart from the type, the clone and the preparation answer, calls are forwarded to the
  // wrapped mesh, so a material set through either object is seen through both.
  PreparedMesh(const collada::CColladaDatabase& database, boost::intrusive_ptr<scene::CMesh> mesh,
               std::vector<uint32_t> answers)
      : collada::IMesh(database), Mesh(std::move(mesh)), Answers(std::move(answers)) {}
  boost::intrusive_ptr<scene::IMesh> clone() const override { return nullptr; }
  unsigned int getMeshBufferCount() const override { return Mesh->getMeshBufferCount(); }
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override { return Mesh->getMeshBuffer(i); }
  boost::intrusive_ptr<CMaterial> getMaterial(unsigned int i) const override { return Mesh->getMaterial(i); }
  boost::intrusive_ptr<CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override {
    return Mesh->getMaterialVertexAttributeMap(i);
  }
  void setMaterial(unsigned int i, const boost::intrusive_ptr<CMaterial>& m,
                   const boost::intrusive_ptr<CMaterialVertexAttributeMap>& map) override {
    Mesh->setMaterial(i, m, map);
  }
  const core::aabbox3df& getBoundingBox() const override {
    // Counts the requests so that a test can tell whether registration asked for the box. The
    // counter is mutable because the getter is const.
    ++BoxRequests;
    return Mesh->getBoundingBox();
  }
  void setBoundingBox(const core::aabbox3df& box) override { Mesh->setBoundingBox(box); }
  int getType() const override { return collada::EMT_MORPHING; }
  // Only the registration step gets the chosen answer. Other steps report ready, so they cannot
  // hold back a buffer that the test meant to be drawn.
  uint32_t onPrepareBufferForRendering(collada::E_PREPARE_BUFFER_STEP step, IVideoDriver*, uint32_t buffer) override {
    return step == collada::EPBS_REGISTRATION && buffer < Answers.size() ? Answers[buffer] : collada::EPBR_READY;
  }
  boost::intrusive_ptr<scene::CMesh> Mesh;
  std::vector<uint32_t> Answers;
  mutable int BoxRequests = 0;
};

class ShadowNodeGLTest : public GameSceneGLBase {
 protected:
  ShadowNodeGLTest() : GameSceneGLBase(96, 96) {}
  void SetUp() override {
    GameSceneGLBase::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function, so it has to be
    // checked here before the scene manager is used.
    if (IsSkipped() || HasFatalFailure()) return;
    // The car the shadows follow: level, at the origin, boxed.
    m_car = new scenetest::TestNode();
    m_smgr->getRootSceneNode()->addChild(m_car);
    // Gives up the reference from new. The root's reference keeps the node alive, and m_car stays
    // usable as a plain pointer for as long as the node is in the scene.
    m_car->drop();
    m_car->Box = core::aabbox3df(-12, 0, -12, 12, 2, 12);
    m_car->updateAbsolutePosition(false);
  }
  void TearDown() override {
    // Released before the base teardown. As a member it would otherwise live until the fixture
    // object is destroyed, which is after TearDown has run.
    m_colour.reset();
    GameSceneGLBase::TearDown();
  }
  bool writeEffects() override { return kestrtest::writeGameEffects(m_data.path()); }

  // The camera 100 above the origin looking straight down, 40 units across.
  void camera() {
    scene::CCameraSceneNode* camera = new scene::CCameraSceneNode(-1, vector3df(0, 100, 0), vector3df(0, 0, 0), false);
    m_smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    // The view runs along -y, so an up vector along y would be parallel to it and leave the
    // orientation undefined. With z as up, the ground's x and z axes span the screen.
    camera->setUpVector(vector3df(0, 0, 1));
    // Half the width over the distance: atan(20 / 100) is about 11.3 degrees, so the full angle is
    // about 22.6 degrees and the plane y = 0 fills the screen from -20 to 20.
    camera->setFOV(2.0f * std::atan(20.0f / 100.0f));
    camera->setAspectRatio(1.0f);
    camera->setNearValue(1.0f);
    camera->setFarValue(500.0f);
    camera->updateAbsolutePosition(false);
    m_smgr->setActiveCamera(camera);
  }
  // Buffers of one triangle each at height 1: A (-10,-10) (10,-10) (-10,10) and B, the
  // same turned half round and moved by -5: they overlap where -10 <= x + z <= 0.
  boost::intrusive_ptr<scene::CMesh> twoTriangles() {
    // Created once per test and shared by each mesh built here, so tests can compare a mesh's
    // material with m_colour to see whether it was replaced.
    if (!m_colour) m_colour = material(program("colour", ColourVertex, ColourFragment));
    boost::intrusive_ptr<scene::CMesh> mesh = new scene::CMesh();
    // Pairs are x and z. Negating A's corners and subtracting 5 gives B, for example (-10, -10) to
    // (10, 10) to (5, 5). Each triangle covers 200 square units and the overlap 125, so the union
    // is 275. A half turn keeps the winding, so both face the same way.
    const float corners[2][3][2] = {{{-10, -10}, {-10, 10}, {10, -10}}, {{5, 5}, {5, -15}, {-15, 5}}};
    for (const auto& t : corners) {
      std::vector<STestVertex> v;
      for (const auto& c : t) v.push_back(STestVertex{c[0], 1, c[1], 255, 0, 0, 255, 0, 0});
      CPrimitiveStream primitives;
      primitives.IndexCount = 3;
      primitives.VertexEnd = 3;
      // No index buffer: the three vertices are taken in order, and IndexCount gives their number.
      primitives.IndexType = EIT_NONE;
      primitives.PrimitiveType = EPT_TRIANGLES;
      mesh->addMeshBuffer(new scene::CMeshBuffer(streams(v), primitives, 0), m_colour, nullptr);
    }
    // Has to follow the loop, since the box is computed from the buffers already added.
    mesh->recalculateBoundingBox();
    return mesh;
  }
  // Screen pixels by red level: untouched (255), darkened once (about 128), twice (64).
  struct SLevels {
    // The four counts add up to the whole screen, 96 * 96 = 9216 pixels. Other collects the
    // blended levels between the expected ones.
    int Clear = 0, Once = 0, Twice = 0, Other = 0;
  };
  // Draws one whole frame through the scene manager and sorts its pixels. Registration happens
  // inside drawAll, so tests that look at the manager's lists call this first.
  SLevels frame() {
    // White makes the red level a count of darkenings: each one halves it, from 255 to about 128
    // and then to 64.
    driver()->setClearColor(SColor(255, 255, 255, 255));
    driver()->beginScene();
    driver()->clearBuffers(7);  // colour, depth and the stencil at 127
    m_smgr->drawAll(nullptr, false, false);
    driver()->endScene();
    const std::vector<uint8_t> screen = readScreen();
    SLevels levels;
    for (int y = 0; y < m_screenHeight; ++y) {
      for (int x = 0; x < m_screenWidth; ++x) {
        // Red is in the lowest byte of the pixel value. The tolerance of 2 below absorbs rounding
        // in the blending.
        const int red = static_cast<int>(pixel(screen, m_screenWidth, x, y) & 0xff);
        if (red >= 254) ++levels.Clear;
        else if (std::abs(red - 128) <= 2) ++levels.Once;
        else if (std::abs(red - 64) <= 2) ++levels.Twice;
        else ++levels.Other;
      }
    }
    return levels;
  }

  boost::intrusive_ptr<CMaterial> m_colour;
  // Not owned here; the scene root holds the reference.
  scenetest::TestNode* m_car = nullptr;
};

// The shadow node over the two triangles, under the scene root.
template <class Node>
Node* addShadow(CustomSceneManager* smgr, Node* node) {
  // The root takes its own reference before drop gives up the one from new. In the other order the
  // count would reach zero and the node would be destroyed before it was added.
  smgr->getRootSceneNode()->addChild(node);
  node->drop();
  return node;
}

TEST_F(ShadowNodeGLTest, TheLightIsLiftedByItsVariantsFactor) {
  boost::intrusive_ptr<scene::CMesh> mesh = twoTriangles();
  ShadowMeshSceneNode plain(driver(), mesh, m_car, vector3df(80000, 5000, 80000), -1, vector3df(0, 0, 0),
                            core::quaternion(), vector3df(1, 1, 1));
  // The height is built from the horizontal parts: 3 * (80000 + 80000) = 480000. The 5000 passed
  // in does not enter the result.
  EXPECT_EQ(vector3df(80000, 480000, 80000), plain.m_light);
  collada::CColladaDatabase database("CustomEffects.bdae");
  boost::intrusive_ptr<collada::IMesh> morphing = new PreparedMesh(database, mesh, {});
  ShadowMorphingMeshSceneNode damaged(driver(), morphing, m_car, vector3df(80000, 5000, 80000), res::Record(), -1,
                                      vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1));
  // The morphing variant uses 4.8 in place of 3, giving 768000 for the same light.
  EXPECT_FLOAT_EQ(4.8f * 160000.0f, damaged.m_light.Y);
  EXPECT_EQ(ShadowMeshSceneNode::Type, plain.getType());
  EXPECT_EQ(0x77646873u, damaged.getType());  // "shdw", s in the lowest byte
  EXPECT_TRUE(plain.m_shadowMaterial);
  // One slot for each mesh buffer, to hold the material that the shadow material displaces.
  EXPECT_EQ(2u, plain.m_savedMaterials.size());
  // The node reports the car's box, so culling by it would test the car and not the ground where
  // the shadow falls.
  EXPECT_EQ(scene::ECT_OFF, plain.getAutomaticCulling());
  // The boxes are the car's.
  EXPECT_EQ(m_car->Box, plain.getBoundingBox());
  // Compares addresses: the node must hand out the car's own box object, which then follows the
  // car, and not a copy.
  EXPECT_EQ(&m_car->getTransformedBoundingBox(), &damaged.getTransformedBoundingBox());
}

// Transforms a point and divides by w.
vector3df project(const CMatrix4<float>& m, const vector3df& p) {
  float out[4];
  // The matrix is stored by columns, with the translation in elements 12 to 14. Projection from a
  // point light makes w differ from 1, so the heights are meaningful only after the division.
  for (int r = 0; r < 4; ++r) out[r] = m[r] * p.X + m[4 + r] * p.Y + m[8 + r] * p.Z + m[12 + r];
  return vector3df(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}

TEST_F(ShadowNodeGLTest, ALevelCarAtRestGetsTheHorizontalPlaneAtItsHeight) {
  ShadowMeshSceneNode shadow(driver(), twoTriangles(), m_car, vector3df(2000, 0, 1000), -1, vector3df(0, 0, 0),
                             core::quaternion(), vector3df(1, 1, 1));
  CMatrix4<float> car;
  car.setTranslation(vector3df(5, 2, 7));
  const CMatrix4<float> s = shadow.shadowTransformFor(car, vector3df(5, 2, 7), 0.0f);
  // The points have different heights, so a transform that only shifted them could not bring all
  // three to 2.
  for (const vector3df& p : {vector3df(0, 1, 0), vector3df(-10, 0.5f, 10), vector3df(10, 3, -4)})
    EXPECT_NEAR(2.0f, project(s, p).Y, 1e-3f);
  // A car lifted by dh above its contacts: the plane is dh higher, moved along the ray.
  const CMatrix4<float> lifted = shadow.shadowTransformFor(car, vector3df(5, 2, 7), 0.5f);
  EXPECT_NEAR(2.5f, project(lifted, vector3df(1, 1, 1)).Y, 1e-3f);
  // Without a player car the target's own place: the origin plane.
  const CMatrix4<float> own = shadow.shadowTransform();
  // This overload reads the target node, which stands at the origin, so the plane drops from 2 to
  // 0.
  EXPECT_NEAR(0.0f, project(own, vector3df(3, 1, 3)).Y, 1e-3f);
}

TEST_F(ShadowNodeGLTest, ALightAtTheCarsHeightKeepsTheGroundPoint) {
  // x = -z: the lifted light has height 0, the car's own.
  ShadowMeshSceneNode shadow(driver(), twoTriangles(), m_car, vector3df(300, 50, -300), -1, vector3df(0, 0, 0),
                             core::quaternion(), vector3df(1, 1, 1));
  EXPECT_EQ(0.0f, shadow.m_light.Y);
  EXPECT_EQ(1.0f, ProjectedShadow::heightCorrection(0.0f, 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(1.25f, ProjectedShadow::heightCorrection(10.0f, 8.0f, 0.5f));
  const CMatrix4<float> s = shadow.shadowTransformFor(CMatrix4<float>(), vector3df(0, 0, 0), 0.5f);
  // A division by the zero height difference would show up as an infinity or a NaN in some
  // element, so all 16 are checked.
  for (int k = 0; k < 16; ++k) EXPECT_TRUE(std::isfinite(s[k])) << k;
}

TEST_F(ShadowNodeGLTest, APendingGroundTriangleIsUsedByOneUpdate) {
  ShadowMeshSceneNode shadow(driver(), twoTriangles(), m_car, vector3df(100, 0, 100), -1, vector3df(0, 0, 0),
                             core::quaternion(), vector3df(1, 1, 1));
  // A triangle at height 3 (either winding gives the same plane).
  shadow.SetGroundTriangle(core::triangle3df(vector3df(0, 3, 0), vector3df(1, 3, 0), vector3df(0, 3, 1)));
  EXPECT_TRUE(shadow.m_groundTrianglePending);
  // This call has a side effect: it uses up the pending triangle. The same call two lines below
  // therefore falls back to the car's plane at height 0.
  EXPECT_NEAR(3.0f, project(shadow.shadowTransform(), vector3df(2, 10, 2)).Y, 1e-3f);
  EXPECT_FALSE(shadow.m_groundTrianglePending);
  EXPECT_NEAR(0.0f, project(shadow.shadowTransform(), vector3df(2, 10, 2)).Y, 1e-3f);
}

TEST_F(ShadowNodeGLTest, RegistrationFilesEveryBufferInPass13) {
  camera();
  boost::intrusive_ptr<scene::CMesh> mesh = twoTriangles();
  addShadow(m_smgr, new ShadowMeshSceneNode(driver(), mesh, m_car, vector3df(1000, 0, 1000), -1, vector3df(0, 0, 0),
                                            core::quaternion(), vector3df(1, 1, 1)));
  // The overlay list is filled while the frame is drawn and can still be read afterwards.
  frame();
  ASSERT_EQ(2u, m_smgr->m_blendedOverlayList.size());
  std::vector<uintptr_t> data;
  for (const auto& e : m_smgr->m_blendedOverlayList) data.push_back(reinterpret_cast<uintptr_t>(e.RenderData));
  std::sort(data.begin(), data.end());
  // RenderData carries a number in a pointer: the buffer's index plus one, so buffers 0 and 1
  // appear as 1 and 2. The values are sorted because their order in the list is not part of the
  // check.
  EXPECT_EQ((std::vector<uintptr_t>{1, 2}), data);
}

TEST_F(ShadowNodeGLTest, TheMorphingVariantRegistersByItsPreparationResults) {
  camera();
  boost::intrusive_ptr<scene::CMesh> four = twoTriangles();
  const boost::intrusive_ptr<scene::CMesh> extra = twoTriangles();
  // The added buffers repeat the same two triangles, so the box computed earlier still fits all
  // four.
  for (unsigned i = 0; i < 2; ++i) four->addMeshBuffer(extra->getMeshBuffer(i), m_colour, nullptr);
  collada::CColladaDatabase database("CustomEffects.bdae");
  // The plain pointer is kept to read BoxRequests; the counted pointer below owns the mesh.
  PreparedMesh* mesh = new PreparedMesh(database, four, {collada::EPBR_PROCESS_BUFFER, collada::EPBR_COMPUTE_BOX,
                                                         collada::EPBR_READY, collada::EPBR_SKIP});
  boost::intrusive_ptr<collada::IMesh> held = mesh;
  addShadow(m_smgr, new ShadowMorphingMeshSceneNode(driver(), held, m_car, vector3df(1000, 0, 1000), res::Record(),
                                                    -1, vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1)));
  // Taken after the node is built, so requests made by its constructor do not count.
  const int boxes = mesh->BoxRequests;
  frame();
  std::vector<uintptr_t> data;
  for (const auto& e : m_smgr->m_blendedOverlayList) data.push_back(reinterpret_cast<uintptr_t>(e.RenderData));
  std::sort(data.begin(), data.end());
  // Buffers 0 and 2, processed and ready, are registered as 1 and 3. Buffer 1, which only wants a
  // box, and buffer 3, which is skipped, are left out.
  EXPECT_EQ((std::vector<uintptr_t>{1, 3}), data);
  EXPECT_GT(mesh->BoxRequests, boxes);  // result 5 asks the mesh for its box
}

TEST_F(ShadowNodeGLTest, OverlappingTrianglesDarkenOnceWithTheStencilAndTwiceWithoutIt) {
  camera();
  boost::intrusive_ptr<scene::CMesh> mesh = twoTriangles();
  ShadowMeshSceneNode* node = addShadow(
      m_smgr, new ShadowMeshSceneNode(driver(), mesh, m_car, vector3df(1000, 0, 1000), -1, vector3df(0, 0, 0),
                                      core::quaternion(), vector3df(1, 1, 1)));
  // Selects the stencil path; 0 below selects the two passes. The value is static and outlives a
  // frame, so the tests that count levels set it before drawing.
  Application::m_DriverType = 1;
  calls().clear();
  const SLevels stencil = frame();
  EXPECT_EQ(0, stencil.Twice);
  // The union of 275 square units comes to roughly 1580 pixels, leaving more than 7000 clear, so
  // both limits have ample room.
  EXPECT_GT(stencil.Once, 500);
  EXPECT_GT(stencil.Clear, 500);
  EXPECT_LT(stencil.Other, stencil.Once / 10);  // edge pixels only
  // The ordinary variant puts the mesh's own materials back.
  EXPECT_EQ(m_colour, mesh->getMaterial(0));
  EXPECT_EQ(m_colour, mesh->getMaterial(1));

  // Without a stencil: alpha only with technique 0, then the colour with technique 1; the
  // overlap is darkened by both triangles.
  Application::m_DriverType = 0;
  const SLevels twoPasses = frame();
  // The overlap of 125 square units is about 720 pixels.
  EXPECT_GT(twoPasses.Twice, 100);
  // Both paths must cover the same ground and differ only in how dark the overlap gets. The 8
  // pixels allow for edges that fall into another level.
  EXPECT_NEAR(stencil.Once + stencil.Other, twoPasses.Once + twoPasses.Twice + twoPasses.Other, 8);
  // The technique of the second pass stays set on the material after drawing.
  EXPECT_EQ(1, node->m_shadowMaterial->Technique);
  EXPECT_EQ(m_colour, mesh->getMaterial(0));
}

TEST_F(ShadowNodeGLTest, TheMorphingVariantKeepsTheShadowMaterial) {
  camera();
  boost::intrusive_ptr<scene::CMesh> mesh = twoTriangles();
  collada::CColladaDatabase database("CustomEffects.bdae");
  boost::intrusive_ptr<collada::IMesh> morphing = new PreparedMesh(database, mesh, {});
  ShadowMorphingMeshSceneNode* node = addShadow(
      m_smgr, new ShadowMorphingMeshSceneNode(driver(), morphing, m_car, vector3df(1000, 0, 1000), res::Record(), -1,
                                              vector3df(0, 0, 0), core::quaternion(), vector3df(1, 1, 1)));
  Application::m_DriverType = 1;
  const SLevels levels = frame();
  EXPECT_EQ(0, levels.Twice);
  EXPECT_GT(levels.Once, 500);
  // The node sets materials through the wrapper, which forwards them, so the change is visible on
  // the inner mesh. The original is kept in m_savedMaterials.
  EXPECT_EQ(node->m_shadowMaterial, mesh->getMaterial(0));
  EXPECT_EQ(node->m_shadowMaterial, mesh->getMaterial(1));
  EXPECT_EQ(m_colour, node->m_savedMaterials[0]);
}

// A "CustomEffects.bdae" without the shadow's effect.
class ShadowWithoutEffectGLTest : public ShadowNodeGLTest {
 protected:
  // The file is present but holds only the road effects, so the lookup fails on the effect's name
  // and not on a missing file.
  bool writeEffects() override {
    kestrtest::CustomEffectsWriter roads;
    kestrtest::addRoadSpecularEffects(roads);
    return roads.write(m_data.path(), "CustomEffects.bdae");
  }
};

TEST_F(ShadowWithoutEffectGLTest, AMissingShadowEffectDrawsNothing) {
  camera();
  // Must exist before the node is built, because the missing effect is reported during
  // construction, before a frame is drawn.
  kestrhost::LogCapture log;
  boost::intrusive_ptr<scene::CMesh> mesh = twoTriangles();
  ShadowMeshSceneNode* node = addShadow(
      m_smgr, new ShadowMeshSceneNode(driver(), mesh, m_car, vector3df(1000, 0, 1000), -1, vector3df(0, 0, 0),
                                      core::quaternion(), vector3df(1, 1, 1)));
  EXPECT_TRUE(log.contains("ProjectedShadow", "no effect \"Car Projected Shadow\""));
  EXPECT_FALSE(node->m_shadowMaterial);
  Application::m_DriverType = 1;
  const SLevels levels = frame();
  // All 9216 pixels stay white: without a shadow material the node must not fall back to drawing
  // the mesh in its own red.
  EXPECT_EQ(m_screenWidth * m_screenHeight, levels.Clear);
  EXPECT_EQ(m_colour, mesh->getMaterial(0));
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
