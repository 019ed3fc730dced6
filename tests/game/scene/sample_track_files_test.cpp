// The sample track the data folder ships: its archive read by unzip, its pack read by a
// python3 reader of the directory and record, and every loading step of the track scene
// over it on the null driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/scene/TrackSceneFixture.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/DeviceConfig.h"
#include "support/DefaultEffectsWriter.h"
#include "support/game/SampleLevelObjects.h"
#include "support/game/TrackSamples.h"

using namespace tracktest;

namespace {

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof(buffer), pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

class SampleTrackFilesTest : public TrackSceneTest {
 protected:
  void SetUp() override {
    TrackSceneTest::SetUp();
    ASSERT_TRUE(kestrtest::writeSampleTrack(folder.path(), stem, 1));
    ASSERT_TRUE(kestrtest::writeDefaultEffects(folder.path()));
    TrackManager::GetInstance()->Init();
  }
};

}  // namespace

TEST_F(SampleTrackFilesTest, UnzipListsTheLevelAndItsTextureList) {
  const std::string listing = commandOutput("unzip -Z1 '" + folder.file(stem + ".bdae") + "'");
  EXPECT_EQ(listing, "little_endian_not_quantized.bdae\ndependancies.txt\n");
  const std::string list = commandOutput("unzip -p '" + folder.file(stem + ".bdae") + "' dependancies.txt");
  EXPECT_EQ(list, kestrtest::sampleTextureList());
  EXPECT_NE(list.find(".anim\r\n"), std::string::npos) << "one line that is no texture";
}

// The zip keeps its entries' times to two seconds: written again more than two seconds
// later, the level archive is the same bytes.
TEST_F(SampleTrackFilesTest, TheLevelArchiveIsTheSameBytesWhenWrittenAgain) {
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  kestrtest::TempDataFolder again;
  ASSERT_TRUE(kestrtest::writeSampleTrack(again.path(), stem, 1));
  EXPECT_EQ(folder.read(stem + ".bdae"), again.read(stem + ".bdae"));
}

TEST_F(SampleTrackFilesTest, PythonReadsThePackDirectoryAndTheRecord) {
  // u16 count, then per entry a u32 offset from the directory's end and 2 unread bytes;
  // sub-file 0: one skipped byte and 37 little-endian integers.
  const std::string script =
      "import struct,sys\n"
      "d=open(sys.argv[1],'rb').read()\n"
      "n=struct.unpack_from('<H',d,0)[0]\n"
      "base=2+6*n\n"
      "offs=[struct.unpack_from('<I',d,2+6*i)[0] for i in range(n)]\n"
      "info=struct.unpack_from('<37i',d,base+offs[0]+1)\n"
      "objs=struct.unpack_from('<hh',d,base+offs[1])\n"
      "print(n,offs[1]-offs[0],len(d)-base-offs[1],' '.join(map(str,info)),objs[1])\n";
  folder.write("pack.py", script);
  std::istringstream out(commandOutput("python3 '" + folder.file("pack.py") + "' '" + folder.file(stem + ".track") + "'"));
  int count = 0, infoSize = 0, objectsSize = 0;
  out >> count >> infoSize >> objectsSize;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(infoSize, 1 + 37 * 4);
  EXPECT_GT(objectsSize, 0);
  std::vector<int32_t> info(37);
  for (int32_t& v : info) out >> v;
  int objects = -1;
  out >> objects;
  EXPECT_EQ(info, kestrtest::sampleTrackInfo(1));
  // Sub-file 1: the sample track's level objects, 23 records (the fly-over's shots among them).
  EXPECT_EQ(static_cast<size_t>(objectsSize), kestrtest::sampleLevelObjectBytes(kestrtest::SampleTrackGeometry()).size());
  EXPECT_EQ(objects, 23) << "the sample level objects' records";
  for (int field = 0; field < 37; ++field) EXPECT_EQ(TrackManager::GetInstance()->GetTrackInfo(0, field), info[field]) << field;
}

// A time attack outside a career event races against the three checkpoint times of the
// track's record: the last is the finish's target, the first the first checkpoint's.
TEST_F(SampleTrackFilesTest, AFreeTimeAttackStartsWithTheTracksCheckpointTimes) {
  Game* game = Game::s_pInstance;
  game->m_raceType = static_cast<eRaceType>(2);
  game->m_raceFromEvent = false;
  TrackScene scene(0);
  scene.OnRaceStart();
  const std::vector<int32_t> info = kestrtest::sampleTrackInfo(1);
  const std::vector<int> expected(info.begin() + kestrtest::STF_CHECKPOINT_FIRST,
                                  info.begin() + kestrtest::STF_CHECKPOINT_FIRST + 3);
  const Game::RaceInfo& race = game->m_raceInfo;
  EXPECT_EQ(std::vector<int>(race.m_checkpointTimes.begin(), race.m_checkpointTimes.end()), expected);
  EXPECT_GT(expected.back(), 0);
  EXPECT_EQ(race.m_nextCheckpointTime, expected.front() * 1000);
}

TEST_F(SampleTrackFilesTest, EveryLoadingStepDoesItsWork) {
  {
    TrackScene scene(0);
    EXPECT_EQ(scene.m_textureNames, (std::vector<std::string>{"road.tga", "grass.tga", "rank_1.tga"}));
    int calls = 1;
    while (scene.LoadTextures() == 0) ++calls;
    EXPECT_EQ(calls, 4) << "N + 1 calls";
    scene.LoadLevelGeometry();
    ASSERT_NE(scene.m_sceneNode, nullptr);
    scene.LoadLevelCollision();
    ASSERT_TRUE(scene.HasLevel());
    ASSERT_NE(CCollisionManager::s_pInstance, nullptr);
    EXPECT_FALSE(CCollisionManager::s_pInstance->GetFloorSelectors().empty());
    NavLineManager* lines = NavLineManager::PeekInstance();
    ASSERT_NE(lines, nullptr);
    EXPECT_NE(lines->GetNavLine(0), nullptr) << "CENTER_ROUTE";
    scene.LoadNitroLine();
    EXPECT_NE(scene.m_nitroLineNode, nullptr);
    scene.CreateLevelGeometry();
    EXPECT_NE(scene.m_roadBatchNode, nullptr) << "loop_road";
    EXPECT_NE(scene.m_batchGridNode, nullptr) << "field";
    EXPECT_NE(scene.m_lowResBatchNode, nullptr) << "hills_low and LOD_low";
    EXPECT_NE(scene.m_extraNode, nullptr);
    EXPECT_EQ(root()->getSceneNodeFromName("sun_light"), nullptr) << "lights removed";
    EXPECT_EQ(root()->getSceneNodeFromName("marker_node"), nullptr) << "a _node is not drawn in the level";
    scene.LoadRoadEffects();
    EXPECT_NE(scene.m_carsNode, nullptr);
    scene.LoadLevelObjects();
    EXPECT_STREQ(Game::GetSceneObjMgr()->GetSkyTexture(), "sky.tga") << "the sample's level objects";
    scene.LoadFinalize();
    EXPECT_FLOAT_EQ(DeviceConfig::s_GameplayFactorLOD, 0.75f);
    scene.LoadRankTextures();
    for (int i = 0; i < 6; ++i) EXPECT_NE(scene.m_rankTextures[i], nullptr) << i;
  }
  EXPECT_FLOAT_EQ(DeviceConfig::s_GameplayFactorLOD, 0.6f);
  EXPECT_EQ(CCollisionManager::s_pInstance, nullptr);
}
