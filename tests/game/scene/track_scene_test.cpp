// The track scene's construction and loading steps over a small track in a data folder:
// the texture list and its lines, the texture names tried, the level and collision
// scenes with the navigation lines, the finishing settings, and the teardown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/scene/TrackEffects.h"
#include "game/scene/TrackInfoFields.h"
#include "game/scene/TrackSceneFixture.h"
#include "game/world/NavLineManager.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "support/AssetSceneWriter.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

using namespace tracktest;
using strova::core::vector3df;

namespace {

// Runs TrackScene through its loading stages over small generated files and checks what each stage
// leaves on the scene and in the shared managers. The tests write their files first, because the
// constructor already fills the texture list. After that, LoadTextures is called until it returns
// 1, LoadLevelGeometry builds the level node, LoadLevelCollision needs that node, and the later
// steps build on both. Texture lookups use upper-case keys, with 0xffff meaning not found. Much of
// the checked state is static (switches, device factors, the collision manager, the effects hook),
// so the tests set, reset or scope it with care.
bool hasTexture(const char* key) {
  return Game::s_pInstance->m_pSceneManager->getVideoDriver()->getTextureManager()->getTextureId(key) != 0xffff;
}

const uint8_t kGrey[3] = {128, 128, 128};

}  // namespace

TEST(TrackSceneReadLine, LinesCarriageReturnsAndBufferLimits) {
  struct Case {
    const char* text;
    int size;
    std::vector<std::string> lines;
  } cases[] = {
      {"a.tga\r\nb.tga\r\nlast", 512, {"a.tga", "b.tga", "last"}},
      {"\nx", 512, {"", "x"}},
      {"abcdef\n", 4, {"abc", "def", ""}},  // size - 1 bytes, then the rest of the line
      {"ab\r\r\ncd", 3, {"ab", "", "cd"}},   // the carriage returns are read, not stored
  };
  for (const Case& c : cases) {
    strova::io::IReadFile* file =
        strova::io::createMemoryReadFile(c.text, static_cast<long>(std::strlen(c.text)), "list", false);
    std::vector<std::string> got;
    char buffer[512];
    // The loop runs on file position, so a newline at the very end adds no extra entry. The empty
    // third line of "abcdef\n" has another cause: with size 4 the reads store "abc" and "def",
    // each filling the buffer, and the newline left behind is then read as a line of its own.
    while (file->getPos() < file->getSize()) {
      // Passes the row's size, not the real 512 bytes of the buffer, so that the limit can be
      // exercised.
      TrackScene::ReadLine(file, buffer, c.size);
      got.push_back(buffer);
    }
    file->drop();
    EXPECT_EQ(got, c.lines) << c.text;
  }
  // Starts non-empty so that the check proves ReadLine wrote the terminator. The file is null, so
  // the call must also return without reading.
  char small[4] = "zz";
  TrackScene::ReadLine(nullptr, small, 1);
  EXPECT_STREQ(small, "") << "a size below 2 leaves an empty buffer";
}

TEST(TrackSceneStem, UpToTheLastDot) {
  EXPECT_EQ(TrackScene::Stem("Track/Alps/Alps.track"), "Track/Alps/Alps");
  EXPECT_EQ(TrackScene::Stem("a.b.track"), "a.b");
  EXPECT_EQ(TrackScene::Stem("nodot"), "nodot");
}

TEST_F(TrackSceneTest, TheTextureListTakesTgaLinesAndLoadsOnePerCall) {
  writePack({});
  // The readme.txt line must be dropped. The test writes no sky.tga to the folder, yet that name
  // stays in the list and uses up a call like the others.
  writeLevelZip("road.tga\r\nreadme.txt\r\ngrass.tga\r\nsky.tga");
  folder.write("road.tga", kestrtest::solidTga(kGrey));
  folder.write("grass.tga", kestrtest::solidTga(kGrey));
  TrackScene scene(0);
  EXPECT_EQ(scene.m_textureNames, (std::vector<std::string>{"road.tga", "grass.tga", "sky.tga"}));
  EXPECT_STREQ(BaseScene::m_currentScene, "TRACK_SCENE");
  EXPECT_EQ(BaseScene::m_currentTrack, 0);
  int calls = 0;
  while (scene.LoadTextures() == 0) ++calls;
  // Three names give three calls returning 0; the fourth returns 1 and ends the loop uncounted.
  EXPECT_EQ(calls, 3) << "N calls that load, and one that reports completion";
  // Completion is repeatable: a further call returns 1 again and does not start the list over.
  EXPECT_EQ(scene.LoadTextures(), 1);
  EXPECT_TRUE(hasTexture("ROAD.TGA"));
  EXPECT_TRUE(hasTexture("GRASS.TGA"));
}

TEST_F(TrackSceneTest, AMissingArchiveGivesAnEmptyList) {
  writePack({});
  TrackScene scene(0);
  EXPECT_TRUE(scene.m_textureNames.empty());
  // With nothing to load, the very first call reports completion, so a loading loop ends at once.
  EXPECT_EQ(scene.LoadTextures(), 1);
}

TEST_F(TrackSceneTest, TextureNamesTriedInOrder) {
  // Each row: the list's name, the switches, the file present, the key it is found under.
  struct Case {
    // Only one file is present per row, so the key found shows which name was reached. The mipmap
    // switch allows the name without its NOMIPMAP_ marker, in either case; low resolution allows a
    // lowRes_ prefix, with or without the marker, and PVRTC2 in place of PVRTC4.
    const char* listed;
    bool checkMipmap, lowRes;
    const char* present;
    const char* key;
  } cases[] = {
      {"roadNOMIPMAP_.tga", false, false, "roadNOMIPMAP_.tga", "ROADNOMIPMAP_.TGA"},
      {"roadNOMIPMAP_.tga", true, false, "road.tga", "ROAD.TGA"},
      {"roadnomipmap_.tga", true, false, "road.tga", "ROAD.TGA"},
      {"roadNOMIPMAP_.tga", true, true, "lowRes_roadNOMIPMAP_.tga", "LOWRES_ROADNOMIPMAP_.TGA"},
      {"roadNOMIPMAP_.tga", true, true, "lowRes_road.tga", "LOWRES_ROAD.TGA"},
      {"road_PVRTC4.tga", false, true, "road_PVRTC2.tga", "ROAD_PVRTC2.TGA"},
      {"road_pvrtc4.tga", false, true, "road_pvrtc2.tga", "ROAD_PVRTC2.TGA"},
      {"road_PVRTC4.tga", false, false, "road_PVRTC4.tga", "ROAD_PVRTC4.TGA"},
  };
  writePack({});
  for (const Case& c : cases) {
    writeLevelZip(c.listed);
    folder.write(c.present, kestrtest::solidTga(kGrey));
    // Both switches are static, so each row sets both and inherits nothing from the row before.
    Application::m_CheckForMipmap = c.checkMipmap;
    DeviceConfig::s_isLowResPlatform = c.lowRes;
    {
      TrackScene scene(0);
      // The list holds a single name, so this one call does the whole load and still returns 0,
      // not 1.
      ASSERT_EQ(scene.LoadTextures(), 0);
      EXPECT_TRUE(hasTexture(c.key)) << c.listed << " " << c.present;
    }
    // A leftover file could satisfy a later row: the first row's roadNOMIPMAP_.tga might be found
    // in the second, which is meant to get as far as road.tga.
    std::remove((folder.path() + "/" + c.present).c_str());
  }
}

TEST_F(TrackSceneTest, TheHashSuffixGoesOnNamesWithThePattern) {
  writePack({});
  writeLevelZip("road.tga\nsky.tga");
  folder.write("road.tga_h", kestrtest::solidTga(kGrey));
  folder.write("sky.tga", kestrtest::solidTga(kGrey));
  // "road" occurs in road.tga, which is therefore looked up as road.tga_h; sky.tga lacks the
  // pattern and keeps its plain name.
  Application::m_TextureHashnamePattern = "road";
  Application::m_TextureHashnameSuffix = "_h";
  TrackScene scene(0);
  while (scene.LoadTextures() == 0) {}
  // Static settings, cleared so that they do not rename textures in later tests.
  Application::m_TextureHashnamePattern = "";
  Application::m_TextureHashnameSuffix = "";
  EXPECT_TRUE(hasTexture("ROAD.TGA_H"));
  EXPECT_TRUE(hasTexture("SKY.TGA"));
}

TEST_F(TrackSceneTest, TheLoadingStepsBuildLevelCollisionAndLines) {
  writePack({{TIF_LOD_PERCENT, 75}, {TIF_WEATHER, 2}}, skyLevelObjects());
  writeLevelZip("road.tga");
  writeCollision();
  {
    TrackScene scene(0);
    while (scene.LoadTextures() == 0) {}
    // Loading textures adds nothing to the scene tree; the level node appears only with the
    // geometry step.
    EXPECT_EQ(rootChildren().size(), 0u);
    scene.LoadLevelGeometry();
    ASSERT_NE(scene.m_sceneNode, nullptr);
    EXPECT_EQ(scene.m_sceneNode->getParent(), root());
    EXPECT_NE(scene.m_sceneNode->getSceneNodeFromName("CENTER_ROUTE"), nullptr);
    // The geometry step alone must not create the collision manager; that belongs to the next
    // call.
    EXPECT_EQ(CCollisionManager::s_pInstance, nullptr);
    scene.LoadLevelCollision();
    ASSERT_NE(CCollisionManager::s_pInstance, nullptr);
    EXPECT_EQ(CCollisionManager::s_pInstance->GetFloorSelectors().size(), 3u);
    EXPECT_TRUE(NavLineManager::PeekInstance()->GetNavLine(0) != nullptr);
    scene.LoadNitroLine();
    EXPECT_EQ(scene.m_nitroLineNode, nullptr) << "no nitro line file";
    // The nitro line node is null here, so this checks that switching the line on copes without
    // one.
    scene.ActivateNitroLine(true);
    EXPECT_EQ(Game::GetSceneObjMgr()->GetSkyTexture(), nullptr);
    scene.LoadLevelObjects();
    EXPECT_STREQ(Game::GetSceneObjMgr()->GetSkyTexture(), "sky_pack.tga") << "the level objects of sub-file 1";
    // Clears any device factor, so that finalizing falls back to the record: 75 percent becomes
    // 0.75.
    DeviceConfig::ResetForTests();
    scene.LoadFinalize();
    EXPECT_FLOAT_EQ(DeviceConfig::s_GameplayFactorLOD, 0.75f) << "no device factor: the track's percentage";
    EXPECT_FALSE(scene.m_lensFlareHidden);
  }
  EXPECT_EQ(SceneObjectManager::PeekInstance(), nullptr) << "the level objects go with the scene";
  // Destroying the scene replaces the track's 0.75, so one track's detail level does not carry
  // over to the next.
  EXPECT_FLOAT_EQ(DeviceConfig::s_GameplayFactorLOD, 0.6f);
  EXPECT_EQ(CCollisionManager::s_pInstance, nullptr);
  EXPECT_STREQ(BaseScene::m_currentScene, "NO_LOADED_SCENE");
}

TEST_F(TrackSceneTest, AMissingLevelOrCollisionFileLeavesTheSceneEmpty) {
  writePack({{TIF_LOD_PERCENT, 75}}, skyLevelObjects());
  writeLevelZip("road.tga", false);  // the zip has no level scene
  writeCollision();
  {
    TrackScene scene(0);
    scene.LoadLevelGeometry();
    EXPECT_EQ(scene.m_sceneNode, nullptr);
    // Without a level node the remaining steps must do nothing rather than fail: no collision
    // manager is made, and the level objects are not read although the pack contains them.
    scene.LoadLevelCollision();
    scene.LoadNitroLine();
    scene.LoadLevelObjects();
    scene.LoadFinalize();
    EXPECT_EQ(CCollisionManager::s_pInstance, nullptr);
    EXPECT_EQ(Game::GetSceneObjMgr()->GetSkyTexture(), nullptr) << "no level objects read";
    EXPECT_FALSE(scene.HasLevel());
  }
  writeLevelZip("road.tga");
  // Now the level is there but its collision file is not. The level node loads, yet the objects
  // are still skipped, so they depend on both steps having succeeded.
  std::remove((folder.path() + "/AlpsCol.bdae").c_str());
  TrackScene scene(0);
  scene.LoadLevelGeometry();
  ASSERT_NE(scene.m_sceneNode, nullptr);
  scene.LoadLevelCollision();
  EXPECT_EQ(CCollisionManager::s_pInstance, nullptr);
  scene.LoadLevelObjects();
  EXPECT_EQ(Game::GetSceneObjMgr()->GetSkyTexture(), nullptr);
}

TEST_F(TrackSceneTest, FinalizeTakesFlareAndDetailFromTheRecord) {
  struct Case {
    // Only 1 hides the flare; 2 behaves like 0. A percentage of 0 is a real value giving a factor
    // of 0.0, not a request for a default.
    int noFlare, lodPercent;
    bool hidden;
    float lod;
  } cases[] = {
      {1, 75, true, 0.75f},
      {0, 50, false, 0.5f},
      {2, 0, false, 0.0f},
  };
  writeLevelZip("road.tga");
  writeCollision();
  for (const Case& c : cases) {
    writePack({{TIF_NO_FLARE, c.noFlare}, {TIF_LOD_PERCENT, c.lodPercent}});
    TrackScene scene(0);
    scene.LoadLevelGeometry();
    scene.LoadLevelCollision();
    DeviceConfig::ResetForTests();
    scene.LoadFinalize();
    EXPECT_EQ(scene.m_lensFlareHidden, c.hidden);
    EXPECT_FLOAT_EQ(DeviceConfig::s_GameplayFactorLOD, c.lod);
  }
  // A device type with its own factor wins over the track's.
  writePack({{TIF_LOD_PERCENT, 75}});
  TrackScene scene(0);
  scene.LoadLevelGeometry();
  scene.LoadLevelCollision();
  DeviceConfig::s_DeviceType = 3;
  scene.LoadFinalize();
  EXPECT_FLOAT_EQ(DeviceConfig::s_GameplayFactorLOD, 0.4f);
}

TEST_F(TrackSceneTest, RankTexturesAreTheSixFiles) {
  writePack({});
  // File names count from 1 to 6, while the scene's array is indexed from 0 to 5.
  for (int i = 1; i <= 6; ++i) folder.write("rank_" + std::to_string(i) + ".tga", kestrtest::solidTga(kGrey));
  TrackScene scene(0);
  scene.LoadRankTextures();
  for (int i = 0; i < 6; ++i) EXPECT_NE(scene.m_rankTextures[i], nullptr) << i;
}

namespace {

// Stands in for the effects layer and logs each call as text, so that a test can compare both
// order and arguments.
struct RecordingFx : TrackEffects {
  std::vector<std::string> calls;
  void* AddTrail(int length, const TrackScene::TexturePtr&, float a, float b, int type, bool flag) override {
    calls.push_back("trail " + std::to_string(length) + " " + std::to_string(int(a)) + " " + std::to_string(int(b)) +
                    " " + std::to_string(type) + (flag ? " on" : " off"));
    // The handle only has to be non-null; RemoveTrail ignores what it is given.
    return &calls;
  }
  void RemoveTrail(void*) override { calls.push_back("remove"); }
  void ActivatePostEffect(int effect) override { calls.push_back("post " + std::to_string(effect)); }
};

}  // namespace

TEST_F(TrackSceneTest, TheNameRulesSortTheLevelIntoItsGrids) {
  struct Case {
    std::vector<std::string> names;
    // Says which grids must exist. In the second row a_road_low goes to the road grid, so the
    // low-resolution one stays null even though the name ends in "_low".
    bool road, general, low;
  } cases[] = {
      {{"loop_road", "field", "hills_low", "sun_sun", "marker_node", "sky_skybox"}, true, true, true},
      {{"a_road_low", "b_road"}, true, false, false},  // "_road" is tested first
      {{"field", "x_sun_node"}, false, true, false},   // a "_sun" that also says "_node" is the sun
  };
  writeCollision();
  for (const Case& c : cases) {
    writePack({});
    writeLevelZipWith("", levelOfNames(c.names));
    RecordingFx fx;
    TrackScene::SetEffects(&fx);
    {
      TrackScene scene(0);
      scene.LoadLevelGeometry();
      scene.LoadLevelCollision();
      ASSERT_TRUE(scene.HasLevel());
      scene.CreateLevelGeometry();
      // Building the grids uses up the loaded level: its node is gone, and none of the listed
      // names, sorted into a grid or not, can be found under the root afterwards.
      EXPECT_EQ(scene.m_sceneNode, nullptr);
      EXPECT_EQ(scene.m_roadBatchNode != nullptr, c.road) << c.names[0];
      EXPECT_EQ(scene.m_batchGridNode != nullptr, c.general) << c.names[0];
      EXPECT_EQ(scene.m_lowResBatchNode != nullptr, c.low) << c.names[0];
      for (const std::string& name : c.names) EXPECT_EQ(root()->getSceneNodeFromName(name.c_str()), nullptr) << name;
      // The light is made in every row, including the second, which names no sun node.
      EXPECT_NE(scene.m_sunLight, nullptr);
      EXPECT_EQ(scene.m_sunLight->getParent(), root());
      EXPECT_EQ(fx.calls.back(), "post 0");
    }
    // Done after the inner block has destroyed the scene and before fx goes out of scope, so the
    // static hook never outlives the object it points to.
    TrackScene::SetEffects(nullptr);
  }
}

TEST_F(TrackSceneTest, SunPositionColoursAndTrails) {
  writeCollision();
  // Colours are packed as 0xRRGGBB: 0x102030 splits into red 0x10, green 0x20 and blue 0x30, and
  // alpha comes out as 255.
  writePack({{TIF_AMBIENT_COLOR, 0x102030}, {TIF_DIFFUSE_COLOR, 0xFF8000}, {TIF_FOG_COLOR, 0x0000FF}});
  writeLevelZipWith("", levelOfNames({"field"}));
  RecordingFx fx;
  TrackScene::SetEffects(&fx);
  TrackScene scene(0);
  scene.LoadLevelGeometry();
  scene.LoadLevelCollision();
  scene.CreateLevelGeometry();
  EXPECT_EQ(scene.GetSunPosition(), vector3df(80000.0f, 5000.0f, 80000.0f)) << "no sun node";
  EXPECT_EQ(scene.m_sunDirection, vector3df(80000.0f, 5000.0f, 80000.0f)) << "no direction in the record";
  EXPECT_EQ(scene.m_ambientColor, strova::video::SColor(0x10, 0x20, 0x30, 255));
  EXPECT_EQ(scene.m_diffuseColor, strova::video::SColor(255, 128, 0, 255));
  EXPECT_EQ(scene.m_fogColor, strova::video::SColor(0, 0, 255, 255));
  EXPECT_EQ(scene.m_specularColor, strova::video::SColor(164, 117, 77, 255));
  scene.LoadRoadEffects();
  ASSERT_NE(scene.m_carsNode, nullptr);
  // Fields are length, the two floats cut to integers, type and flag. "post 0" comes first because
  // CreateLevelGeometry ran before the road effects.
  EXPECT_EQ(fx.calls, (std::vector<std::string>{"post 0", "trail 24 48 24 0 off", "trail 6 60 32 1 on"}));
  // Only two trails were added, so the third slot stays null.
  EXPECT_EQ(scene.m_trails[2], nullptr);
}

TEST_F(TrackSceneTest, TheSecondTrackHasItsFixedSun) {
  // Index and stem choose which track's files the fixture writes, so they are set before any write
  // and match the 1 given to the scene.
  index = 1;
  stem = "Bahamas";
  writeCollision();
  writePack({});
  writeLevelZipWith("", levelOfNames({"field", "a_sun"}));
  TrackScene scene(1);
  scene.LoadLevelGeometry();
  scene.LoadLevelCollision();
  scene.CreateLevelGeometry();
  // The level does contain a_sun, but this track's position is a constant that takes precedence
  // over the node.
  EXPECT_EQ(scene.GetSunPosition(), vector3df(-50406.0f, 84342.203125f, 291619.0f));
}
