// The sample track's binary scene files, built into scenes by the engine's asset loading
// on the null driver: the collision store over the collision scene, and the level scene's
// navigation-line spline nodes and low-detail mesh.
#include <gtest/gtest.h>
#include <unistd.h>

#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/file/ResFile.h"
#include "createDevice.h"
#include "DeviceServiceHooks.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "game/world/NavLineTestLines.h"
#include "io/IFileSystem.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "support/TempDataFolder.h"
#include "support/game/SampleTrackScene.h"
#include "video/CVertexStreams.h"

using namespace strova;
using core::line3df;
using core::vector3df;

namespace {

// Builds the sample track from binary scene bytes on a null-driver device and checks the collision
// store and spline nodes that come out. SetUp makes a temporary folder the working directory and
// writes both scenes there, so build can open them by bare file name; it returns the root of a new
// scene, or null when the file gives no resource. The navigation line is registered before a test
// builds its store, because floor sections carry the slot of the line their node names. TearDown
// clears the lines, drops the device and restores the directory.
struct SampleTrackSceneTest : ::testing::Test {
  kestrtest::TempDataFolder data;
  kestrtest::SampleTrackGeometry track;
  std::string savedDirectory;
  IDevice* device = nullptr;

  void SetUp() override {
    char cwd[4096];
    // The directory is process-wide state, so it is noted before the device moves it; if it cannot
    // be read, TearDown goes back to the root instead.
    savedDirectory = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    strova::detail::resetDeviceServiceHooks();
    res::File::resetStatics();
    device = createDevice(video::EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str()));
    data.write("sampleCol.bdae", kestrtest::sampleCollisionSceneBytes(track));
    data.write("sample_lines.bdae", kestrtest::sampleLevelSceneBytes(track));
    // The track's shortcut line in slot 9.
    navtest::addLine(*NavLineManager::ManageInstance(false), 9, NAVLINE_CUSTOM_SPLINE,
                     {vector3df(0, 0, 0), vector3df(100, 0, 0)})->m_name = "short_customspline";
  }
  void TearDown() override {
    NavLineManager::ManageInstance(true);
    // TearDown also runs after a failed assertion in SetUp, so the device may still be null here.
    if (device) device->drop();
    if (chdir(savedDirectory.c_str()) != 0) ADD_FAILURE() << "working directory";
  }
  scene::ISceneNode* build(const char* file) {
    collada::CColladaDatabase db(file);
    if (!db.getResFile()) return nullptr;
    return db.constructScene(device->getVideoDriver());
  }
};

}  // namespace

TEST_F(SampleTrackSceneTest, CollisionSceneBuildsTheStore) {
  scene::ISceneNode* root = build("sampleCol.bdae");
  ASSERT_NE(root, nullptr);
  scene::ISceneNode* level = build("sample_lines.bdae");
  ASSERT_NE(level, nullptr);
  CCollisionManager* manager = new CCollisionManager(root, level);
  ASSERT_EQ(manager->GetFloorSelectors().size(), 3u);
  ASSERT_EQ(manager->GetWallSelectors().size(), 2u);
  EXPECT_STREQ(manager->GetFloorSelectors()[1].m_name, "CollisionFloor_shortcut_a");
  EXPECT_TRUE(manager->GetFloorSelectors()[1].m_enabled);
  // Floor groups from the materials the file names, the shortcut's navigation line from
  // its node's user property.
  int groups[15] = {};
  for (const TriangleSection& s : manager->GetFloorSelectors()[0].m_selector->getSections()) ++groups[s.m_groupId];
  EXPECT_GT(groups[0], 0);
  EXPECT_GT(groups[2], 0);
  EXPECT_GT(groups[5], 0);
  // An exact count, unlike the three above: two triangles of the main floor carry group 14, the
  // last index the array has.
  EXPECT_EQ(groups[14], 2);
  for (const TriangleSection& s : manager->GetFloorSelectors()[1].m_selector->getSections())
    EXPECT_EQ(s.m_navLineIndex, 9);
  // Halfway from point 14 to point 15, on the quad that starts at point 14.
  const vector3df at = (track.centre()[14] + track.centre()[15]) * 0.5f;
  // The ray starts 40 above the road and TestFloorRay writes the floor height back into p, so p.Y
  // has to come down to within 0.5 of at.Y.
  vector3df p = at + vector3df(0, 40, 0);
  TriangleSection section = {};
  ASSERT_TRUE(manager->TestFloorRay(p, 500, 500, true, &section, true));
  EXPECT_EQ(section.m_groupId, 5u);
  EXPECT_NEAR(p.Y, at.Y, 0.5);
  // Colours come from the file's Color0 bytes (indexed: the sum / 3 / 256); the ice
  // stretch's blue 255 is shaded by 12 at this point.
  EXPECT_FLOAT_EQ(section.m_color.Z, 243.0f / 256.0f);
  CCollisionResult result;
  const vector3df c = track.centre()[3] + vector3df(0, 50, 0);
  vector3df d = track.centre()[4] - c;
  // c is raised by 50, so d slopes down; with Y left in, normalize would shorten X and Z and the
  // sideways rays would not reach the full 3000.
  d.Y = 0;
  d.normalize();
  EXPECT_TRUE(manager->TestWallRay(line3df(c, c + vector3df(d.Z, 0, -d.X) * 3000), result, false));
  EXPECT_TRUE(manager->TestWallRay(line3df(c, c - vector3df(d.Z, 0, -d.X) * 3000), result, false));
  EXPECT_TRUE(manager->TestLODRay(vector3df(0, 50, 0), vector3df(40000, 50, 0)));
  delete manager;
  level->drop();
}

TEST_F(SampleTrackSceneTest, LevelSceneHoldsTheSplineNodes) {
  scene::ISceneNode* level = build("sample_lines.bdae");
  ASSERT_NE(level, nullptr);
  for (const kestrtest::SSplineLine& line : kestrtest::sampleNavigationLines(track)) {
    scene::ISceneNode* node = level->getSceneNodeFromName(line.Name.c_str());
    ASSERT_NE(node, nullptr) << line.Name;
    // The search starts at the line's own node, which ties the mesh to this line, and the type it
    // asks for is what the unchecked cast below relies on.
    scene::ISceneNode* mesh = node->getSceneNodeFromType(collada::ESNT_COLLADA_MESH);
    ASSERT_NE(mesh, nullptr) << line.Name;
    boost::intrusive_ptr<scene::IMesh> m = static_cast<scene::IMeshSceneNode*>(mesh)->getMesh();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->getMeshBufferCount(), 1u) << line.Name;
    EXPECT_EQ(m->getMeshBuffer(0)->getVertexStreams()->getVertexCount(), line.Points.size()) << line.Name;
  }
  EXPECT_NE(level->getSceneNodeFromName("LOD_low"), nullptr);
  level->drop();
}
