// The engine-sound set reader against files written by python3's struct module, and the
// files it refuses: sets past the directory, offsets and counts past the end.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/scene/EngineSoundSets.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "support/EngineSoundSetsWriter.h"

namespace {

std::vector<unsigned char> pythonSets(const std::string& json) {
  const std::string command =
      std::string("/usr/bin/python3 ") + KESTR_SOURCE_DIR + "/tests/game/scene/oracles/engine_sound_sets.py '" + json + "'";
  std::string hex;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) hex.append(buffer, n);
    pclose(pipe);
  }
  std::vector<unsigned char> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

bool readSet(const std::vector<unsigned char>& bytes, int index, EngineSoundSet* set) {
  strova::io::IReadFile* file = strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()),
                                                                 "EngineSoundSets.bin", false);
  const bool ok = ReadEngineSoundSet(file, index, set);
  file->drop();
  return ok;
}

void put32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

TEST(EngineSoundSets, ReadsEverySetFieldByFieldAsPythonWroteIt) {
  const std::vector<unsigned char> bytes = pythonSets(
      "[[[[256,1000,2000,3000],[257,2500,4000,6500]],[[260,900,1500,4000]]],"
      "[[[258,-5,7000,8000]],[[261,1,2,3],[262,4,5,6],[263,-7,-8,-9]]]]");
  ASSERT_FALSE(bytes.empty());
  EngineSoundSet set;
  ASSERT_TRUE(readSet(bytes, 0, &set));
  ASSERT_EQ(set.on.size(), 2u);
  ASSERT_EQ(set.off.size(), 1u);
  EXPECT_EQ(set.on[1].id, 257);
  EXPECT_EQ(set.on[1].startRpm, 2500);
  EXPECT_EQ(set.on[1].pitchRpm, 4000);
  EXPECT_EQ(set.on[1].endRpm, 6500);
  EXPECT_EQ(set.off[0].pitchRpm, 1500);
  ASSERT_TRUE(readSet(bytes, 1, &set));
  ASSERT_EQ(set.on.size(), 1u);
  ASSERT_EQ(set.off.size(), 3u);
  EXPECT_EQ(set.on[0].startRpm, -5);
  EXPECT_EQ(set.off[2].id, 263);
  EXPECT_EQ(set.off[2].endRpm, -9);
}

// Each bad file gives false, empty entries and one warning, never a read past the end or
// an allocation the file cannot fill.
TEST(EngineSoundSets, SetsOutsideTheFileGiveNoEngineSound) {
  const std::vector<unsigned char> good = pythonSets("[[[[256,1,2,3]],[[257,4,5,6]]]]");
  ASSERT_EQ(good.size(), 2u + 6u + 8u + 32u);
  struct Case {
    const char* name;
    int index;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"index past the directory", 1, good});
  cases.push_back({"negative index", -1, good});
  std::vector<unsigned char> bigCount = good;
  bigCount[0] = 0xFF;
  bigCount[1] = 0xFF;  // a directory of 65535 sets in a 48-byte file
  cases.push_back({"directory past the end", 3, bigCount});
  std::vector<unsigned char> farOffset = good;
  put32(farOffset, 2, 0x7FFFFFF0u);
  cases.push_back({"offset past the end", 0, farOffset});
  std::vector<unsigned char> hugeOn = good;
  put32(hugeOn, 8, 0x10000000u);
  cases.push_back({"on count past the end", 0, hugeOn});
  std::vector<unsigned char> negativeOff = good;
  put32(negativeOff, 12, 0xFFFFFFFFu);
  cases.push_back({"negative off count", 0, negativeOff});
  std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
  cases.push_back({"last entry cut", 0, truncated});
  cases.push_back({"one byte", 0, {1}});
  cases.push_back({"empty", 0, {}});
  for (const Case& c : cases) {
    kestrhost::LogCapture log;
    EngineSoundSet set;
    set.on.push_back({1, 2, 3, 4});
    EXPECT_FALSE(readSet(c.bytes, c.index, &set)) << c.name;
    EXPECT_TRUE(set.on.empty() && set.off.empty()) << c.name;
    EXPECT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.contains("EngineSoundSets", "no engine sound")) << c.name;
  }
  EngineSoundSet set;
  EXPECT_FALSE(ReadEngineSoundSet(nullptr, 0, &set));
}

// The sample's sets: the test writer's bytes are python's for the same sets (unused
// directory bytes aside), and sets 8 and 9 name the engine loops 256 to 266.
TEST(EngineSoundSets, TheSampleSetsReadBackOverTheEngineLoops) {
  const std::vector<unsigned char> sample = kestrtest::sampleEngineSoundSets();
  const std::vector<unsigned char> small = kestrtest::writeEngineSoundSets({{{{256, 1, 2, 3}}, {{257, 4, 5, 6}}}});
  std::vector<unsigned char> python = pythonSets("[[[[256,1,2,3]],[[257,4,5,6]]]]");
  ASSERT_EQ(python.size(), small.size());
  python[6] = python[7] = 0;  // the two bytes not read
  EXPECT_EQ(python, small);
  for (int index : {8, 9}) {
    EngineSoundSet set;
    ASSERT_TRUE(readSet(sample, index, &set)) << index;
    ASSERT_EQ(set.on.size(), 6u);
    ASSERT_EQ(set.off.size(), 5u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(set.on[i].id, 256 + static_cast<int>(i));
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(set.off[i].id, 262 + static_cast<int>(i));
  }
}
