// Cameras and lights built from the records of a writer-made scene file: the up axis, the
// field of view turned from horizontal degrees into vertical radians (projection checked
// against glm), the orthographic magnification, the target (own -z axis or a target node)
// at registration, and the light's colour x intensity / 255 by kind.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cfloat>
#include <cmath>
#include <memory>

#include "SceneFileFixture.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CLightSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/CSceneManager.h"
#include "support/AssetNodeRecords.h"
#include "video/null/CNullDriver.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using core::vector3df;
using kestrtest::SAssetNodeRecords;

// Compares the sixteen elements in storage order, which is column by column on both sides. The
// tolerance is absolute, so callers choose it to fit the size of their values.
void expectMatrixNear(const core::CMatrix4<float>& m, const glm::mat4& expected, float tolerance) {
  const float* e = glm::value_ptr(expected);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[i], e[i], tolerance) << "element " << i;
}

class AssetCameraLightTest : public SceneFileTest {
 protected:
  // A file of the records, opened; the handle lives until the test ends.
  CColladaDatabase& open(const SAssetNodeRecords& records) {
    // The counter is static and runs on across tests, so each call writes a file of its own:
    // nodes1.bdae, nodes2.bdae and so on.
    static int serial = 0;
    const std::string name = "nodes" + std::to_string(++serial) + ".bdae";
    data.write(name, kestrtest::assetNodeRecordBytes(records));
    // The new database is built before reset() lets go of the old one. A reference returned by an
    // earlier open() is dead after this, so a test drops the nodes of one round before it opens
    // the next file.
    db.reset(new CColladaDatabase(name.c_str()));
    EXPECT_NE(db->getResFile(), nullptr);
    return *db;
  }
  void TearDown() override {
    // The database is released before the base fixture's teardown runs.
    db.reset();
    SceneFileTest::TearDown();
  }
  std::unique_ptr<CColladaDatabase> db;
};

TEST_F(AssetCameraLightTest, TheUpAxisCodeOfTheFileGivesTheCameraItsUpVector) {
  // Codes 0, 1 and 2 stand for x, y and z. Other codes, here 3 and the largest 32-bit value, fall
  // back to y.
  const struct {
    uint32_t Code;
    vector3df Up;
  } cases[] = {{0, {1, 0, 0}}, {1, {0, 1, 0}}, {2, {0, 0, 1}}, {3, {0, 1, 0}}, {0xffffffffu, {0, 1, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    SAssetNodeRecords r;
    r.UpAxis = c.Code;
    // The fields are the name, the orthographic flag, the horizontal angle in degrees or the
    // magnification, the aspect, the near and far distances and the target.
    r.Cameras.push_back({"cam", false, 60, 1.5f, 1, 100, ""});
    CColladaDatabase& d = open(r);
    CCameraSceneNode* camera =
        dynamic_cast<CCameraSceneNode*>(CColladaDatabase::DefaultFactory.createCameraNode(d, d.getCamera(0)));
    // A null camera would be dereferenced by the next line, so the test has to stop here.
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getUpVector(), c.Up);
    camera->drop();
  }
}

// The vertical angle is 2 * atan(tan(horizontal / 2) / aspect). The two records use an aspect
// above 1 and one below 1, so the angle shrinks in the first and grows in the second.
TEST_F(AssetCameraLightTest, APerspectiveRecordTurnsItsHorizontalDegreesIntoTheVerticalAngleGlmProjectsWith) {
  SAssetNodeRecords r;
  r.Cameras.push_back({"wide", false, 90, 2, 0.5f, 800, ""});
  r.Cameras.push_back({"narrow", false, 30, 0.75f, 2, 50, ""});
  CColladaDatabase& d = open(r);
  CCameraSceneNode* wide = new CCameraSceneNode(d, d.getCamera(0));
  // Half of 90 degrees has the tangent 1; divided by the aspect 2 that is 0.5, and twice its arc
  // tangent is the vertical angle.
  EXPECT_NEAR(wide->getFOV(), 2 * std::atan(0.5), 1e-6);  // 0.9273 radians
  EXPECT_FALSE(wide->isOrthogonal());
  // The record's aspect only converts the angle; the camera keeps its own.
  EXPECT_FLOAT_EQ(wide->getAspectRatio(), 4.0f / 3.0f);
  EXPECT_FLOAT_EQ(wide->getNearValue(), 0.5f);
  EXPECT_FLOAT_EQ(wide->getFarValue(), 800);
  // The projection is left-handed with depth from 0 to 1, and it uses the camera's own 4:3 aspect,
  // not the record's 2.
  expectMatrixNear(wide->getProjectionMatrix(),
                   glm::perspectiveLH_ZO(float(2 * std::atan(0.5)), 4.0f / 3.0f, 0.5f, 800.0f), 1e-5f);
  CCameraSceneNode* narrow = new CCameraSceneNode(d, d.getCamera(1));
  // tan(15 degrees) is about 0.268; divided by 0.75 it is about 0.357, which gives about 0.686
  // radians, or 39.3 degrees.
  const float fovy = 2 * std::atan(std::tan(glm::radians(30.0f) / 2) / 0.75f);
  EXPECT_NEAR(narrow->getFOV(), fovy, 1e-6);
  expectMatrixNear(narrow->getProjectionMatrix(), glm::perspectiveLH_ZO(fovy, 4.0f / 3.0f, 2.0f, 50.0f), 1e-5f);
  EXPECT_STREQ(narrow->getUID(), "narrow");
  // The pointers are equal, so the camera refers to the database's record and not to a copy.
  EXPECT_EQ(narrow->getCameraRecord(), d.getCamera(1));
  EXPECT_EQ(narrow->getType(), scene::makeSceneNodeType('d', 'a', 'e', 'c'));
  EXPECT_EQ(narrow->getTargetNode(), nullptr);
  // These cameras never joined a tree, so the test still holds the creation references and has to
  // drop them.
  wide->drop();
  narrow->drop();
}

TEST_F(AssetCameraLightTest, AnOrthographicRecordSetsTheFlagAspectAndMagnificationOverAspect) {
  SAssetNodeRecords r;
  // With the flag set, the third number is no angle: 10 divided by the aspect 2 gives the
  // magnification 5.
  r.Cameras.push_back({"map", true, 10, 2, 1, 100, ""});
  CColladaDatabase& d = open(r);
  CCameraSceneNode* camera = new CCameraSceneNode(d, d.getCamera(0));
  EXPECT_TRUE(camera->isOrthogonal());
  // Unlike a perspective camera, an orthographic one takes over the record's aspect.
  EXPECT_FLOAT_EQ(camera->getAspectRatio(), 2);
  // MAG 5: half-height 5, half-width 5 x 2.
  expectMatrixNear(camera->getProjectionMatrix(), glm::orthoLH_ZO(-10.0f, 10.0f, -5.0f, 5.0f, 1.0f, 100.0f), 1e-6f);
  camera->drop();
}

// Adds a scene manager over a null driver, so that cameras can be registered without a window or a
// graphics device.
class AssetCameraSceneTest : public AssetCameraLightTest {
 protected:
  void SetUp() override {
    AssetCameraLightTest::SetUp();
    driver = new video::CNullDriver(static_cast<IDevice*>(nullptr));
    driver->onResize(core::dimension2d<int>(200, 100));
    smgr = new scene::CSceneManager(driver, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The scene manager goes first and takes the nodes with it, then the driver, and only then
    // does the base fixture close the database from which the nodes were built.
    smgr->drop();
    driver->drop();
    AssetCameraLightTest::TearDown();
  }
  video::CNullDriver* driver = nullptr;
  scene::CSceneManager* smgr = nullptr;
};

TEST_F(AssetCameraSceneTest, WithoutATargetNodeTheCameraLooksDownItsOwnMinusZAxisAndFollowsTheNode) {
  SAssetNodeRecords r;
  r.Cameras.push_back({"cam", false, 90, 1, 1, 100, ""});
  CColladaDatabase& d = open(r);
  CCameraSceneNode* camera = new CCameraSceneNode(d, d.getCamera(0));
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  smgr->setActiveCamera(camera);
  // The poses are the origin, a move alone, the same move with a quarter turn about y, and a
  // general turn about all three axes.
  const struct {
    vector3df Position;
    vector3df Euler;
  } poses[] = {{{0, 0, 0}, {0, 0, 0}},
               {{5, -2, 7}, {0, 0, 0}},
               {{5, -2, 7}, {0, 1.5707964f, 0}},
               {{1, 2, 3}, {0.3f, -0.7f, 0.2f}}};
  // One camera goes through all the poses, so a target computed once and then kept would fail from
  // the second round on.
  for (const auto& pose : poses) {
    camera->setPosition(pose.Position);
    camera->setRotation(core::quaternion(pose.Euler));
    // Registration derives the target from the absolute transformation, so that has to be up to
    // date first.
    camera->updateAbsolutePosition(false);
    EXPECT_TRUE(camera->onRegisterSceneNode());
    const glm::mat4 world = glm::make_mat4(camera->getAbsoluteTransformation().pointer());
    // A point 100 units down the camera's own -z axis. For the second pose, at (5, -2, 7) without
    // rotation, it is (5, -2, -93).
    const glm::vec4 ahead = world * glm::vec4(0, 0, -100, 1);
    EXPECT_NEAR(camera->getTarget().X, ahead.x, 1e-4);
    EXPECT_NEAR(camera->getTarget().Y, ahead.y, 1e-4);
    EXPECT_NEAR(camera->getTarget().Z, ahead.z, 1e-4);
    // The camera has no scale, so the distance to the target stays exactly the 100 units of the
    // local point.
    EXPECT_NEAR((camera->getTarget() - pose.Position).getLength(), 100, 1e-3);
  }
}

TEST_F(AssetCameraSceneTest, ATargetNodeIsLookedAtAndItsDirectionGoesUnmarkedIntoTheRotation) {
  SAssetNodeRecords r;
  r.Cameras.push_back({"cam", false, 90, 1, 1, 100, "#car"});
  CColladaDatabase& d = open(r);
  CCameraSceneNode* camera = new CCameraSceneNode(d, d.getCamera(0));
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  scene::ISceneNode* car = new scene::CEmptySceneNode(-1);
  smgr->getRootSceneNode()->addChild(car);
  car->drop();
  car->setPosition(vector3df(3, 1, 10));
  // The camera takes the target's absolute position, so the car needs an up-to-date one before the
  // camera registers.
  car->updateAbsolutePosition(false);
  // Counted after the car has joined the tree, so that the later differences come only from the
  // camera.
  const int before = car->getReferenceCount();
  camera->setTargetNode(car);
  EXPECT_EQ(car->getReferenceCount(), before + 1);
  EXPECT_EQ(camera->getTargetNode(), car);

  camera->setPosition(vector3df(1, 1, 2));
  camera->updateAbsolutePosition(false);
  // Taken as a copy, not a reference, because it is compared with the matrix after the
  // registration.
  const core::CMatrix4<float> relative = camera->getRelativeTransformation();
  EXPECT_TRUE(camera->onRegisterSceneNode());
  EXPECT_EQ(camera->getTarget(), vector3df(3, 1, 10));
  // The place of the target minus that of the camera: (3, 1, 10) - (1, 1, 2) = (2, 0, 8).
  const core::quaternion expected(vector3df(2, 0, 8));
  EXPECT_EQ(camera->getRotation(), expected);
  // With the mark left down, nothing asks for the relative matrix to be rebuilt, which the element
  // by element comparison below confirms.
  EXPECT_EQ(camera->getFlags() & scene::ESNF_ROTATION_CHANGED, 0u);
  // The matrix still has the rotation it had.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(camera->getRelativeTransformation()[i], relative[i]);
  // The view looks at the target: it lies on the view's +z axis.
  core::vector3df inView;
  camera->getViewMatrix().transformVect(inView, vector3df(3, 1, 10));
  EXPECT_NEAR(inView.X, 0, 1e-4);
  EXPECT_NEAR(inView.Y, 0, 1e-4);
  EXPECT_GT(inView.Z, 0);

  camera->setTargetNode(nullptr);
  EXPECT_EQ(car->getReferenceCount(), before);
  camera->setTargetNode(car);
  // The tree holds the only reference to the camera, so removing it destroys it. The car stays
  // alive in the tree, and its count can still be read.
  camera->remove();  // the camera's destruction lets go of the target
  EXPECT_EQ(car->getReferenceCount(), before);
}

// A camera holding a reference to itself or to a node above it would close a ring of references
// that is never freed, so setTargetNode refuses such nodes.
TEST_F(AssetCameraSceneTest, TheCameraItselfOrANodeAboveItIsNoTarget) {
  SAssetNodeRecords r;
  r.Cameras.push_back({"cam", false, 90, 1, 1, 100, "#cam"});
  CColladaDatabase& d = open(r);
  scene::ISceneNode* parent = new scene::CEmptySceneNode(-1);
  smgr->getRootSceneNode()->addChild(parent);
  parent->drop();
  CCameraSceneNode* camera = new CCameraSceneNode(d, d.getCamera(0));
  parent->addChild(camera);
  camera->drop();
  const int parentRefs = parent->getReferenceCount(), cameraRefs = camera->getReferenceCount();
  // The cast gives the list a single element type; a camera pointer next to node pointers would
  // not deduce one.
  for (scene::ISceneNode* target : {static_cast<scene::ISceneNode*>(camera), parent, smgr->getRootSceneNode()}) {
    camera->setTargetNode(target);
    EXPECT_EQ(camera->getTargetNode(), nullptr);
  }
  // Unchanged counts show that a refused target isn't held, not even by a reference taken before
  // the refusal.
  EXPECT_EQ(parent->getReferenceCount(), parentRefs);
  EXPECT_EQ(camera->getReferenceCount(), cameraRefs);
  parent->remove();  // nothing holds the pair any more: both go (the leak check sees it)
}

TEST_F(AssetCameraLightTest, LightKindsGiveTheirTypeAndColoursTimesIntensityOver255) {
  // All five values differ, so a parameter read into the wrong field can't pass unnoticed.
  const float A = 0.5f, B = 0.25f, C = 0.125f, Cone = 0.7f, Falloff = 3;
  // One light record with the values its node must show. Parameters says whether the record gets
  // the parameter block at all.
  struct SCase {
    uint32_t Kind;
    uint8_t Color[4];
    float Intensity;
    bool Parameters;
    uint16_t Type;
    video::SColorf Ambient, Diffuse, Specular;
    vector3df Attenuation;
    float Outer, Fall;
  };
  // Fields that a kind leaves alone are compared with a freshly constructed light, so the table
  // has no default values written into it.
  const video::CLight defaults;
  const video::SColorf none(0, 0, 0, 0), k255(1, 128 / 255.f, 0, 1);
  // Worked out, this is (0.1, 0.2, 0.4, 0.5); for red, 51 * 0.5 / 255 = 0.1. The intensity scales
  // alpha too.
  const video::SColorf half(51 * 0.5f / 255, 102 * 0.5f / 255, 204 * 0.5f / 255, 0.5f);
  const vector3df att(A, B, C), noAtt = defaults.Attenuation;
  // Only the spot light takes the cone and falloff values. The point light takes the attenuation
  // alone, and the directional light ignores the block although it is present.
  const SCase cases[] = {
      // Ambient: only an ambient colour.
      {0, {51, 102, 204, 255}, 0.5f, true, video::ELT_AMBIENT, half, none, none, noAtt, defaults.OuterConeAngle,
       defaults.Falloff},
      {1, {255, 128, 0, 255}, 1, true, video::ELT_POINT, defaults.AmbientColor, k255, k255, att,
       defaults.OuterConeAngle, defaults.Falloff},
      // A point light without parameter block reads zeros.
      {1, {255, 128, 0, 255}, 1, false, video::ELT_POINT, defaults.AmbientColor, k255, k255, vector3df(0, 0, 0),
       defaults.OuterConeAngle, defaults.Falloff},
      {2, {51, 102, 204, 255}, 0.5f, true, video::ELT_SPOT, defaults.AmbientColor, half, half, att, Cone, Falloff},
      {3, {255, 128, 0, 255}, 1, true, video::ELT_DIRECTIONAL, defaults.AmbientColor, k255, k255, noAtt,
       defaults.OuterConeAngle, defaults.Falloff},
      // Unknown kinds: the default light with the specular colour only.
      {4, {255, 128, 0, 255}, 1, true, defaults.Type, defaults.AmbientColor, defaults.DiffuseColor, k255, noAtt,
       defaults.OuterConeAngle, defaults.Falloff},
      {5, {51, 102, 204, 255}, 0.5f, true, defaults.Type, defaults.AmbientColor, defaults.DiffuseColor, half, noAtt,
       defaults.OuterConeAngle, defaults.Falloff},
      {6, {255, 128, 0, 255}, 1, false, defaults.Type, defaults.AmbientColor, defaults.DiffuseColor, k255, noAtt,
       defaults.OuterConeAngle, defaults.Falloff},
      {7, {51, 102, 204, 255}, 0.5f, true, defaults.Type, defaults.AmbientColor, defaults.DiffuseColor, half, noAtt,
       defaults.OuterConeAngle, defaults.Falloff},
      {8, {255, 128, 0, 255}, 1, true, defaults.Type, defaults.AmbientColor, defaults.DiffuseColor, k255, noAtt,
       defaults.OuterConeAngle, defaults.Falloff},
  };
  auto expectColour = [](const video::SColorf& a, const video::SColorf& b) {
    EXPECT_NEAR(a.r, b.r, 1e-6);
    EXPECT_NEAR(a.g, b.g, 1e-6);
    EXPECT_NEAR(a.b, b.b, 1e-6);
    EXPECT_NEAR(a.a, b.a, 1e-6);
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    SAssetNodeRecords r;
    kestrtest::SLightRecord light{"lamp", c.Kind, {c.Color[0], c.Color[1], c.Color[2], c.Color[3]}, c.Intensity, {}};
    // Without this line the parameter list stays empty, which is the case of the second point
    // light.
    if (c.Parameters) light.Parameters = {A, B, C, Cone, Falloff};
    r.Lights.push_back(light);
    CColladaDatabase& d = open(r);
    CLightSceneNode* node =
        dynamic_cast<CLightSceneNode*>(CColladaDatabase::DefaultFactory.createLight(d, d.getLight(0)));
    ASSERT_NE(node, nullptr);
    const video::CLight& l = *node->getLight();
    EXPECT_EQ(l.Type, c.Type);
    expectColour(l.AmbientColor, c.Ambient);
    expectColour(l.DiffuseColor, c.Diffuse);
    expectColour(l.SpecularColor, c.Specular);
    EXPECT_EQ(l.Attenuation, c.Attenuation);
    EXPECT_FLOAT_EQ(l.OuterConeAngle, c.Outer);
    EXPECT_FLOAT_EQ(l.Falloff, c.Fall);
    // Never culled: the radius stays the largest float.
    EXPECT_EQ(l.Radius, FLT_MAX);
    EXPECT_EQ(node->getAutomaticCulling(), scene::ECT_OFF);
    EXPECT_EQ(node->getType(), scene::ESNT_LIGHT);
    EXPECT_STREQ(node->getUID(), "lamp");
    EXPECT_EQ(node->getLightID(), d.getLight(0));
    // Dropped in each round, before the next open() replaces the database.
    node->drop();
  }
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
