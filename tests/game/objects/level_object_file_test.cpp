// The level object reader and the manager's distribution of records, against files built
// by python3's struct and by the test writer.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/LevelObjectWriter.h"
#include "support/TempDataFolder.h"
#include "game/objects/CameraScript.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/ObjectsFixture.h"
#include "game/sound/Audio.h"
#include "io/CMemoryWriteFile.h"

using kestrtest::LevelObjectWriter;
using objtest::ObjectsTest;

namespace {

std::vector<uint8_t> pythonLevelFile() {
  const kestrtest::TempDataFolder folder;  // tests calling this run side by side under CTest
  const std::string path = folder.file("level_objects_oracle.bin");
  const std::string command =
      std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/game/objects/oracle/level_objects.py " + path;
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(ObjectsTest, ReadsPythonBuiltFileRecordByRecord) {
  const std::vector<uint8_t> bytes = pythonLevelFile();
  ASSERT_FALSE(bytes.empty());
  load(bytes);
  EXPECT_STREQ(manager->GetSkyTexture(), "sky.tga");
  EXPECT_STREQ(manager->GetAmbiantSound(), "amb_city");
  EXPECT_TRUE(manager->IsOppositeSideDriving());
  const TrackObject* level = manager->GetObj(0)->SceneObjGetObject(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetInt(0), 12);
  EXPECT_EQ(level->m_attributes[0]->m_id, 7);
  EXPECT_FLOAT_EQ(level->GetFloat(3), 2.5f);

  // The type-30 record is read through and dropped: the nitro after it reads whole.
  BaseSceneObject* nitro = manager->GetObj(1);
  ASSERT_EQ(nitro->SceneObjGetCount(), 1);
  EXPECT_STREQ(nitro->SceneObjGetName(0), "nitro");
  EXPECT_STREQ(nitro->SceneObjGetAttributeString(0, 0), "Bonus\\nit");
  EXPECT_EQ(nitro->SceneObjGetAttributeInt(0, 1), 3000);
  EXPECT_EQ(nitro->SceneObjGetPosition(0), strova::core::vector3df(10.5f, -2, 300));
  EXPECT_EQ(nitro->SceneObjGetScale(0), strova::core::vector3df(2, 2, 2));
  EXPECT_EQ(nitro->SceneObjGetRotation(0), strova::core::vector3df(0, 90, 0));
  for (int t = 2; t < SCENE_OBJECT_TYPE_COUNT; ++t) EXPECT_EQ(manager->GetObj(t)->SceneObjGetCount(), 0) << t;

  const glm::quat expected(glm::vec3(0.0f, glm::radians(90.0f), 0.0f));
  const strova::core::quaternion q = nitro->SceneObjGetRotationQuat(0);
  EXPECT_NEAR(q.X, expected.x, 1e-7);
  EXPECT_NEAR(q.Y, expected.y, 1e-7);
  EXPECT_NEAR(q.Z, expected.z, 1e-7);
  EXPECT_NEAR(q.W, expected.w, 1e-7);
  EXPECT_NEAR(q.Y, 0.7071068f, 1e-7);
}

TEST_F(ObjectsTest, OrientationMatchesGlmForMixedAngles) {
  const float angles[][3] = {{30, 45, 60}, {-90, 10, 200}, {0, 0, 0}, {180, 0, 0}};
  for (const auto& a : angles) {
    const strova::core::quaternion q = EulerDegreesToQuaternion({a[0], a[1], a[2]});
    const glm::quat e(glm::vec3(glm::radians(a[0]), glm::radians(a[1]), glm::radians(a[2])));
    EXPECT_NEAR(q.X, e.x, 2e-7) << a[0] << " " << a[1] << " " << a[2];
    EXPECT_NEAR(q.Y, e.y, 2e-7);
    EXPECT_NEAR(q.Z, e.z, 2e-7);
    EXPECT_NEAR(q.W, e.w, 2e-7);
  }
}

TEST_F(ObjectsTest, NoRecordsLeavesEveryHandlerEmpty) {
  load(LevelObjectWriter().bytes());
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t) {
    EXPECT_EQ(manager->GetObj(t)->SceneObjGetCount(), 0);
    EXPECT_EQ(manager->GetObj(t)->m_type, t);
  }
  EXPECT_EQ(manager->GetSkyTexture(), nullptr);
  EXPECT_EQ(manager->GetAmbiantSound(), nullptr);
  EXPECT_FALSE(manager->IsOppositeSideDriving());
  EXPECT_EQ(manager->GetObj(24), nullptr);
  EXPECT_EQ(manager->GetObj(-1), nullptr);
}

TEST_F(ObjectsTest, OnlyTheFirstLevelRecordCounts) {
  LevelObjectWriter level;
  level.record(0, "first", {0, 0, 0}).integer(0, 0).text(1, "sky_a.tga").text(2, "amb_a").integer(3, 0).boolean(4, false);
  level.record(0, "second", {0, 0, 0}).integer(0, 0).text(1, "sky_b.tga").text(2, "amb_b").integer(3, 0).boolean(4, true);
  load(level.bytes());
  EXPECT_EQ(manager->GetObj(0)->SceneObjGetCount(), 1);
  EXPECT_STREQ(manager->GetSkyTexture(), "sky_a.tga");
  EXPECT_STREQ(manager->GetAmbiantSound(), "amb_a");
  EXPECT_FALSE(manager->IsOppositeSideDriving());
}

TEST_F(ObjectsTest, CashBonusesAreDroppedInAMultiplayerRace) {
  LevelObjectWriter level;
  level.record(5, "cash", {0, 0, 0}).integer(0, 100);
  level.record(4, "power", {0, 0, 0});
  world.multiplayer = true;
  load(level.bytes());
  EXPECT_EQ(manager->GetObj(5)->SceneObjGetCount(), 0);
  EXPECT_EQ(manager->GetObj(4)->SceneObjGetCount(), 1);
}

TEST_F(ObjectsTest, TextWithAZeroByteKeepsTheCharactersBeforeIt) {
  LevelObjectWriter level;
  level.record(11, std::string("pr\0op", 5), {0, 0, 0}).text(0, std::string("ab\0cd", 5)).integer(1, 77);
  load(level.bytes());
  BaseSceneObject* props = manager->GetObj(11);
  EXPECT_STREQ(props->SceneObjGetName(0), "pr");
  EXPECT_STREQ(props->SceneObjGetAttributeString(0, 0), "ab");
  EXPECT_EQ(props->SceneObjGetAttributeInt(0, 1), 77);
}

// A file cut inside a record zero-fills what is missing; records the count promises
// beyond the file's end are not made.
TEST_F(ObjectsTest, ShortFileZeroFillsTheCutRecordAndStops) {
  LevelObjectWriter level;
  level.record(11, "whole", {1, 2, 3}).integer(0, 5);
  level.record(12, "cut", {4, 5, 6}).integer(0, 9);
  level.setCount(1000);
  std::vector<uint8_t> bytes = level.bytes();
  bytes.resize(bytes.size() - 30);  // inside the second record's rotation
  load(bytes);
  ASSERT_EQ(manager->GetObj(11)->SceneObjGetCount(), 1);
  EXPECT_EQ(manager->GetObj(11)->SceneObjGetAttributeInt(0, 0), 5);
  BaseSceneObject* breakables = manager->GetObj(12);
  ASSERT_EQ(breakables->SceneObjGetCount(), 1);
  EXPECT_STREQ(breakables->SceneObjGetName(0), "cut");
  EXPECT_EQ(breakables->SceneObjGetPosition(0), strova::core::vector3df(4, 5, 6));
  EXPECT_EQ(breakables->SceneObjGetScale(0), strova::core::vector3df(0, 0, 0));
  EXPECT_EQ(breakables->SceneObjGetObject(0)->m_attributes.size(), 0u);
  // Nothing more was made from the thousand promised records.
  EXPECT_EQ(manager->GetObj(0)->SceneObjGetCount(), 0);
}

TEST_F(ObjectsTest, NegativeCountReadsNothing) {
  LevelObjectWriter level;
  level.record(11, "prop", {0, 0, 0});
  level.setCount(-3);
  load(level.bytes());
  EXPECT_EQ(manager->GetObj(11)->SceneObjGetCount(), 0);
}

// A kind without a layout stops the read: the records before it stay, the broken one and
// everything after it are not made.
TEST_F(ObjectsTest, AttributeKindWithoutLayoutEndsTheRead) {
  LevelObjectWriter level;
  level.record(11, "kept", {0, 0, 0}).integer(0, 1);
  level.record(11, "broken", {0, 0, 0}).integer(0, 2).raw(7, 0, {1, 2, 3, 4});
  level.record(11, "after", {0, 0, 0}).integer(0, 3);
  load(level.bytes());
  BaseSceneObject* props = manager->GetObj(11);
  ASSERT_EQ(props->SceneObjGetCount(), 1);
  EXPECT_STREQ(props->SceneObjGetName(0), "kept");
}

// Getters take positions from the types' tables: out of range or another kind answers
// 0, false or null instead of reading past the list or misreading a value.
TEST_F(ObjectsTest, GettersAnswerNothingForWrongPositionOrKind) {
  LevelObjectWriter level;
  level.record(11, "prop", {0, 0, 0}).text(0, "model.bdae").integer(1, 42).boolean(2, true).real(3, 1.5f);
  load(level.bytes());
  BaseSceneObject* props = manager->GetObj(11);
  struct Case {
    int position;
    int asInt;
    bool asBool;
    bool hasString;
  } cases[] = {{0, 0, false, true}, {1, 42, false, false}, {2, 0, true, false},
               {3, 0, false, false}, {4, 0, false, false}, {-1, 0, false, false}, {200, 0, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(props->SceneObjGetAttributeInt(0, c.position), c.asInt) << c.position;
    EXPECT_EQ(props->SceneObjGetAttributeBool(0, c.position), c.asBool) << c.position;
    EXPECT_EQ(props->SceneObjGetAttributeString(0, c.position) != nullptr, c.hasString) << c.position;
  }
  EXPECT_FLOAT_EQ(props->SceneObjGetAttributeFloat(0, 3), 1.5f);
  EXPECT_EQ(props->SceneObjGetAttributeString(5, 0), nullptr);
  EXPECT_EQ(manager->GetObj(12)->SceneObjGetAttributeString(0, 0), nullptr);
}

// Each attribute writes back the bytes it was read from.
TEST_F(ObjectsTest, AttributesWriteTheBytesTheyRead) {
  LevelObjectWriter level;
  level.record(11, "p", {0, 0, 0}).integer(3, -7).real(4, 0.25f).text(5, "hello").boolean(6, true);
  const std::vector<uint8_t> bytes = level.bytes();
  load(bytes);
  strova::io::CMemoryWriteFile out(64);
  for (Attribute* a : manager->GetObj(11)->SceneObjGetObject(0)->m_attributes) {
    const uint8_t kind = a->kind();
    out.write(&kind, 1);
    a->write(&out);
  }
  const size_t attributesStart = 4 + 1 + 1 + 1 + 36 + 1;
  const std::vector<uint8_t> expected(bytes.begin() + attributesStart, bytes.end());
  EXPECT_EQ(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getBufferSize()), expected);
}

// The shipped data folder's level objects: python3 walks the records from the format alone
// (types in order), then the manager places them and reads the level's settings. The race
// reads them from the sample track's pack ("Alps.track", sub-file 1), which carries the
// same bytes: without them its track preview has no fly-over and ends at once.
TEST_F(ObjectsTest, TheShippedSampleLevelObjectsReadInPython3AndInTheManager) {
  const std::string path = KESTR_BINARY_DIR "/data/sample_objects.bin";
  const kestrtest::TempDataFolder folder;
  const std::string script = folder.file("sample_objects_types.py");
  const std::string out = folder.file("sample_objects_types.txt");
  std::ofstream(script) << "import struct, sys\n"
                           "b = open(sys.argv[1], 'rb').read()\n"
                           "n = struct.unpack_from('<h', b, 2)[0]\n"
                           "p, types = 4, []\n"
                           "for _ in range(n):\n"
                           "    types.append(b[p]); p += 1\n"
                           "    p += 1 + b[p] + 36\n"
                           "    count = b[p]; p += 1\n"
                           "    for _ in range(count):\n"
                           "        kind = b[p]; p += 2\n"
                           "        p += 1 + b[p] if kind == 2 else (1 if kind == 3 else 4)\n"
                           "assert p == len(b), (p, len(b))\n"
                           "open(sys.argv[2], 'w').write(' '.join(map(str, types)))\n";
  ASSERT_EQ(std::system(("python3 " + script + " " + path + " " + out).c_str()), 0);
  std::ifstream in(out);
  const std::string types((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(types, "0 1 1 5 4 12 11 14 21 23 18 19 8 8 8 10 10 10 10 20 20 20 16");
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> objects((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The pack: a 16-bit entry count, each entry a 32-bit offset from the directory's end and
  // two unread bytes, then the sub-files back to back.
  std::ifstream packFile(KESTR_BINARY_DIR "/data/Alps.track", std::ios::binary);
  const std::vector<uint8_t> pack((std::istreambuf_iterator<char>(packFile)), std::istreambuf_iterator<char>());
  auto le = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | (at + i < pack.size() ? pack[at + i] : 0);
    return v;
  };
  const uint32_t entries = le(0, 2);
  ASSERT_GE(entries, 2u);
  const size_t base = 2 + 6 * entries;
  const size_t from = base + le(2 + 6, 4), to = entries > 2 ? base + le(2 + 12, 4) : pack.size();
  ASSERT_LE(from, to);
  ASSERT_LE(to, pack.size());
  EXPECT_EQ(std::vector<uint8_t>(pack.begin() + from, pack.begin() + to), objects) << "the track pack's level objects";
  load(objects);
  EXPECT_STREQ(manager->GetSkyTexture(), "sky.tga");
  EXPECT_STREQ(manager->GetAmbiantSound(), "AMB_COUNTRYSIDE");
  // Every sound the records name is a row of the sound table (by its id name, as the sound
  // manager looks it up) whose file the data folder holds, the crate's variants too.
  const struct {
    int type, record, attribute, variants;
  } sounds[] = {{1, 0, 8, 0}, {1, 1, 8, 0}, {4, 0, 8, 0},  {5, 0, 8, 0},  {8, 0, 8, 0}, {8, 2, 8, 0},
                {10, 0, 9, 0}, {10, 3, 9, 0}, {11, 0, 7, 0}, {12, 0, 5, 2}, {21, 0, 1, 0}};
  std::vector<const char*> names = {manager->GetAmbiantSound()};
  std::vector<int> variants = {0};
  for (const auto& s : sounds) {
    names.push_back(manager->GetObj(s.type)->SceneObjGetAttributeString(static_cast<unsigned>(s.record), s.attribute));
    variants.push_back(s.variants);
  }
  EXPECT_EQ(manager->GetObj(12)->SceneObjGetAttributeInt(0, 6), 2);
  for (size_t n = 0; n < names.size(); ++n) {
    ASSERT_NE(names[n], nullptr);
    int id = -1;
    for (int row = 0; row < Audio::AUDIO_COUNT && id < 0; ++row)
      if (std::string(Audio::AUDIO_ID_NAME[row]) == names[n]) id = row;
    ASSERT_GE(id, 0) << names[n];
    for (int v = 0; v <= std::max(0, variants[n] - 1); ++v) {
      const std::string audio = std::string(KESTR_BINARY_DIR "/data/Audio/") + Audio::AUDIO_FILENAME[id + v];
      EXPECT_TRUE(std::ifstream(audio).good()) << names[n] << ": " << audio;
      const std::string name = names[n];
      EXPECT_EQ(std::string(Audio::AUDIO_ID_NAME[id + v]).compare(0, name.size() - 1, name, 0, name.size() - 1), 0)
          << "a variant of " << name;
    }
  }
  EXPECT_FALSE(manager->IsOppositeSideDriving());
  const int counts[][2] = {{1, 2}, {4, 1},  {5, 1},  {8, 3},  {10, 4}, {11, 1}, {12, 1},
                           {14, 1}, {16, 1}, {18, 1}, {19, 1}, {20, 3}, {21, 1}, {23, 1}};
  for (const auto& c : counts) EXPECT_EQ(manager->GetObj(c[0])->SceneObjGetCount(), c[1]) << "type " << c[0];
  EXPECT_EQ(manager->GetObj(1)->SceneObjGetAttributeInt(1, 2), 3000) << "the second nitro's respawn";
  EXPECT_STREQ(manager->GetObj(12)->SceneObjGetAttributeString(0, 1), "Objects\\Crate.bdae");
  // The track preview's three shots: look-at, a blend to preset 4 from preset 1, the
  // scene file's preview camera.
  const CameraScript* shots = static_cast<const CameraScript*>(manager->GetObj(20));
  const int kinds[3] = {0, 1, 2}, presets[3] = {1, 4, 3}, starts[3] = {1, -1, -1};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(shots->GetCameraScript(i), nullptr);
    EXPECT_EQ(shots->GetCameraScript(i)->m_id, i + 1);
    EXPECT_EQ(shots->GetCameraScript(i)->m_kind, kinds[i]);
    EXPECT_EQ(shots->GetCameraScript(i)->m_preset, presets[i]);
    EXPECT_EQ(shots->GetCameraScript(i)->m_startPreset, starts[i]);
  }
  EXPECT_FLOAT_EQ(shots->GetCameraScript(1)->m_blendRatio, 0.5f);
  EXPECT_STREQ(shots->GetCameraScript(2)->m_name.c_str(), "trackpreview");
  const Checkpoint* checkpoints = static_cast<const Checkpoint*>(manager->GetObj(8));
  for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(checkpoints->Order(i), static_cast<int>(i) + 1);
  for (unsigned i = 0; i < 4; ++i) EXPECT_STREQ(manager->GetObj(10)->SceneObjGetAttributeString(i, 10), "CENTER_ROUTE");
  EXPECT_STREQ(manager->GetObj(16)->SceneObjGetAttributeString(0, 0), "traffic_a");
}
