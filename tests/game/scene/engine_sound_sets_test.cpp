// The engine-sound set reader against files written by python3's struct module, and the
// files it refuses: sets past the directory, offsets and counts past the end.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/scene/EngineSoundSets.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "game/sound/Audio.h"
#include "support/EngineSoundSetsWriter.h"
#include "support/SampleSounds.h"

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

// The frequency of the strongest bin of sox's spectrum of the file.
double strongestFrequency(const std::string& wav) {
  double best = -1.0, at = -1.0;
  if (FILE* pipe = popen(("sox '" + wav + "' -n stat -freq 2>&1").c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, pipe)) {
      double f = 0.0, power = 0.0;
      if (std::sscanf(line, "%lf %lf", &f, &power) == 2 && f > 20.0 && power > best) {
        best = power;
        at = f;
      }
    }
    pclose(pipe);
  }
  return at;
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
// directory bytes aside). The shipped file holds them: every set a car can name (0 to 9)
// and the one after it that its opponents use has on and off loops in overlapping bands,
// each loop a file of the data folder whose strongest frequency (sox's spectrum) is the
// firing frequency of its reference RPM, so that a loop pitched by RPM / reference plays
// the firing frequency of RPM.
TEST(EngineSoundSets, TheShippedSetsHoldLoopsRecordedAtTheirReferenceRpm) {
  const std::vector<unsigned char> small = kestrtest::writeEngineSoundSets({{{{256, 1, 2, 3}}, {{257, 4, 5, 6}}}});
  std::vector<unsigned char> python = pythonSets("[[[[256,1,2,3]],[[257,4,5,6]]]]");
  ASSERT_EQ(python.size(), small.size());
  python[6] = python[7] = 0;  // the two bytes not read
  EXPECT_EQ(python, small);
  std::ifstream in(KESTR_BINARY_DIR "/data/EngineSoundSets.bin", std::ios::binary);
  const std::vector<unsigned char> shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, kestrtest::sampleEngineSoundSets());
  const std::vector<kestrtest::SampleEngine> engines = kestrtest::sampleEngines();
  ASSERT_EQ(engines.size(), 11u);
  for (int index = 0; index <= 10; ++index) {
    EngineSoundSet set;
    ASSERT_TRUE(readSet(shipped, index, &set)) << index;
    ASSERT_GE(set.on.size(), 2u) << index;
    ASSERT_GE(set.off.size(), 2u) << index;
    for (const std::vector<EngineSoundEntry>* loops : {&set.on, &set.off}) {
      for (size_t i = 0; i < loops->size(); ++i) {
        const EngineSoundEntry& e = (*loops)[i];
        EXPECT_TRUE(e.startRpm < e.pitchRpm && e.pitchRpm < e.endRpm) << index << " " << e.id;
        if (i > 0) {
          EXPECT_LT(e.startRpm, (*loops)[i - 1].endRpm) << "bands overlap: " << index << " " << e.id;
        }
        const std::string file = std::string(KESTR_BINARY_DIR "/data/Audio/") + Audio::AUDIO_FILENAME[e.id];
        const int cylinders = engines[static_cast<size_t>(index)].cylinders;
        const double firing = cylinders ? e.pitchRpm * cylinders / 120.0 : e.pitchRpm * 8.0 / 60.0;
        // The spectrum's bins are 22050 / 4096 Hz apart.
        EXPECT_NEAR(strongestFrequency(file), firing, 6.0) << file;
      }
    }
    // The player's reduced rows are the same loops at 16 kHz.
    if (index % 2 == 0 && index != 4) {
      EXPECT_NEAR(strongestFrequency(std::string(KESTR_BINARY_DIR "/data/Audio/") + Audio::AUDIO_FILENAME[set.on[0].id + 120]),
                  strongestFrequency(std::string(KESTR_BINARY_DIR "/data/Audio/") + Audio::AUDIO_FILENAME[set.on[0].id]), 6.0)
          << index;
    }
  }
}
