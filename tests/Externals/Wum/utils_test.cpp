// Loading files as data sources: the extension table, the loading flags and the read to memory.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "WumTestSupport.h"
#include "engine/WumUtils.h"
#include "files/FileSystemInterface.h"
#include "support/TempDataFolder.h"
#include "support/WavWriter.h"

namespace {

using wum::WumUtils;

// Letter case does not matter, and -1 stands for no decoder. A dot in a folder name does not count
// as an extension, so "a.b/c" gives -1, as do an empty extension and a null path.
TEST(WumUtilsNames, DecoderTypeByExtension) {
  const std::vector<std::pair<const char*, int>> cases = {
      {"music.OGG", 2}, {"music.ogg", 2}, {"a.WAV", 1}, {"b.mpc", 3}, {"c.wmn", 4},
      {"music.mp3", -1}, {"nodot", -1},  {"a.b/c", -1}, {"x.", -1}};
  for (auto c : cases) EXPECT_EQ(WumUtils::DecoderTypeFromPath(c.first), c.second) << c.first;
  EXPECT_EQ(WumUtils::DecoderTypeFromPath(nullptr), -1);
}

class WumUtilsTest : public wumtest::EngineTest {
 protected:
  // A mono 22050 Hz WAV file of exactly `bytes` bytes (44 of them the header).
  std::string wavOfSize(const std::string& name, int bytes) {
    kestrtest::WavLayout layout;
    // Each mono 16-bit sample takes two bytes, so 200000 bytes leave (200000 - 44) / 2 = 99978
    // samples. `bytes` has to be even, or the division drops one and the file comes out a byte
    // short.
    layout.data.push_back(kestrtest::pcm16Bytes(kestrtest::toneSamples((bytes - 44) / 2, 1, 440.0, 22050, 8000.0)));
    std::vector<uint8_t> wav = kestrtest::writeWav(layout);
    folder.write(name, std::vector<unsigned char>(wav.begin(), wav.end()));
    return folder.file(name);
  }
  kestrtest::TempDataFolder folder;
};

TEST_F(WumUtilsTest, ReadToMemoryInPiecesOfAtMost65536) {
  std::string path = wavOfSize("big.wav", 200000);
  ASSERT_EQ(kestrtest::readWholeFile(path).size(), 200000u);
  wum::DataHandle h = WumUtils::LoadDataSourceFromFileToRAM(path.c_str(), 1, 2);
  ASSERT_TRUE(engine->IsReady(h));
  const wum::WVector<int>& pieces = WumUtils::LastReadPieces();
  // Three full pieces cover 196608 bytes, and the last takes the remaining 3392.
  EXPECT_EQ(std::vector<int>(pieces.begin(), pieces.end()), (std::vector<int>{65536, 65536, 65536, 3392}));
  EXPECT_NEAR(engine->GetDuration(h), 99978.0f / 22050.0f, 1e-4f);
  folder.write("empty.wav", std::vector<unsigned char>());
  // An empty file and a missing one both end in an invalid handle, so callers have one failure to
  // check for.
  EXPECT_TRUE(WumUtils::LoadDataSourceFromFileToRAM(folder.file("empty.wav").c_str(), 1, 0).IsInvalid());
  EXPECT_TRUE(WumUtils::LoadDataSourceFromFileToRAM(folder.file("missing.wav").c_str(), 1, 0).IsInvalid());
}

// A file that grew after it was measured: the measured end lies 1000 bytes before the real one.
int (*g_realTell)(void*) = nullptr;
// Only positions beyond 100000 are shortened, so the start of the file is still reported correctly
// while the end at 200000 reads as 199000. The real function sits in a global because the table
// takes a plain function pointer, which can carry no state.
int shortTell(void* handle) {
  int t = g_realTell(handle);
  return t > 100000 ? t - 1000 : t;
}

TEST_F(WumUtilsTest, AFileLongerThanMeasuredStaysInsideTheBuffer) {
  std::string path = wavOfSize("grown.wav", 200000);
  wum::FileSystemInterface::GetInstance();  // the back end's function table is filled
  // The pointer can be saved only once the instance has filled the table. It is put back straight
  // after the load, so that later file work, in other tests too, sees true positions.
  g_realTell = wum::m_IOFunc.tell;
  wum::m_IOFunc.tell = shortTell;
  wumtest::ConsoleCapture console;
  wum::DataHandle h = WumUtils::LoadDataSourceFromFileToRAM(path.c_str(), 1, 0);
  wum::m_IOFunc.tell = g_realTell;
  // Pieces limited to the room left: 199000 bytes in all, the rest noticed and reported.
  const wum::WVector<int>& pieces = WumUtils::LastReadPieces();
  EXPECT_EQ(std::vector<int>(pieces.begin(), pieces.end()), (std::vector<int>{65536, 65536, 65536, 2392}));
  EXPECT_TRUE(console.contains("Assertion failed (LoadDataSourceFromFileToRAM:"));
  EXPECT_TRUE(console.contains("Read more data from file then size"));
  EXPECT_TRUE(engine->IsValid(h));
}

TEST_F(WumUtilsTest, LoadingFlags) {
  std::string path = wavOfSize("s.wav", 4444);
  struct Case {
    unsigned flags;
    bool toRam;       // went through the read to memory on this thread
    bool readyAtOnce;
  };
  // Bit 1 asks for the read to memory and wins over bit 2 when both are set, as in 3. Bit 0x10000
  // moves the loading off the calling thread, so the source is valid at once but ready only after
  // pass().
  for (Case c : {Case{0, false, true}, Case{1, true, true}, Case{3, true, true}, Case{2, false, true},
                 Case{0x10001, false, false}, Case{0x10002, false, false}}) {
    // The piece list is shared by all loads and outlives each one. Without this failing load, a
    // streamed case would still see the pieces of the case before it.
    wum::WumUtils::LoadDataSourceFromFileToRAM(nullptr, 1, 0);  // clears the pieces
    wum::DataHandle h = WumUtils::LoadDataSourceFromFileEx(path.c_str(), 1, static_cast<wum::WumSourceLoadingFlags>(c.flags), 0);
    ASSERT_TRUE(engine->IsValid(h)) << c.flags;
    EXPECT_EQ(!WumUtils::LastReadPieces().empty(), c.toRam) << c.flags;
    EXPECT_EQ(engine->IsReady(h), c.readyAtOnce) << c.flags;
    pass();
    EXPECT_TRUE(engine->IsReady(h)) << c.flags;
    // The file of 4444 bytes holds (4444 - 44) / 2 = 2200 samples.
    EXPECT_NEAR(engine->GetDuration(h), 2200.0f / 22050.0f, 1e-5f) << c.flags;
    wum::DebugInfo info;
    engine->GetDebugInfo(info);
    EXPECT_EQ(info.unused, -1);
  }
  EXPECT_TRUE(WumUtils::LoadDataSourceFromFileAutoDetectDecoder(folder.file("x.mp3").c_str(), 0).IsInvalid());
  wum::DataHandle detected =
      WumUtils::LoadDataSourceFromFileAutoDetectDecoderEx(path.c_str(), 0, wum::WUM_SOURCE_LOADING_STREAMED, nullptr);
  EXPECT_TRUE(engine->IsReady(detected));
}

}  // namespace
