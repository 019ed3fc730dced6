// The audio zip reader: both signatures, name options, stored entries only, the flag-3
// descriptor after the extra field, and damaged archives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <zlib.h>

#include "files/CZipReader.h"
#include "files/FileSystemInterface.h"
#include "support/AudioZipWriter.h"
#include "support/TempDataFolder.h"

using namespace wum;
using kestrtest::AudioZipEntry;
using kestrtest::TempDataFolder;

namespace {

std::vector<unsigned char> bytesOf(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// Each test runs inside its own temporary folder, so archives can be named without a path.
class WumZipReader : public ::testing::Test {
 protected:
  void SetUp() override {
    // With a null buffer getcwd allocates the result itself, so it has to be freed once copied.
    char* cwd = getcwd(nullptr, 0);
    m_cwd = cwd;
    std::free(cwd);
    ASSERT_EQ(chdir(m_folder.path().c_str()), 0);
  }
  void TearDown() override {
    // The shared instance keeps the archive it was given, so it is destroyed before the next test
    // sets another. The old working directory is restored while the temporary folder still exists,
    // since its removal comes later with the members.
    FileSystemInterface::DestroyInstance();
    ASSERT_EQ(chdir(m_cwd.c_str()), 0);
  }
  // The bytes of an entry as the file system serves them.
  std::string served(const char* archive, const char* name, bool ignoreCase, bool ignorePaths) {
    FileSystemInterface* fs = FileSystemInterface::GetInstance();
    if (fs->SetArchive(archive, ignoreCase, ignorePaths, true) != 0) return "<no archive>";
    FileInterface* f = fs->OpenFile(name, WUM_FILE_RB);
    // An archive entry is a limited file, confined to its own bytes. Anything not limited did not
    // come out of the archive and counts as not found, but it still has to be closed.
    if (!f || !f->IsLimited()) {
      if (f) fs->CloseFile(f);
      return "<none>";
    }
    std::string out;
    char buffer[4096];
    int n;
    while ((n = f->Read(buffer, 1, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    fs->CloseFile(f);
    return out;
  }
  TempDataFolder m_folder;
  std::string m_cwd;
};

}  // namespace

TEST_F(WumZipReader, NameLookupTable) {
  // The two names differ only in letter case, and the contents tell which entry was found.
  m_folder.write("s.zip", kestrtest::writeAudioZip({{"Sounds/Engine.WAV", bytesOf("engine"), 0},
                                                    {"sounds/engine.wav", bytesOf("lower"), 0}}));
  // Ignoring paths drops the folders from the stored names and from the request, with a backslash
  // counting as a separator too. If case still matters, the two entries keep separate keys, so
  // "Engine.WAV" and "engine.wav" each find their own.
  struct Case {
    bool ignoreCase, ignorePaths;
    const char* name;
    const char* expected;
  } cases[] = {
      {true, true, "engine.wav", "lower"},  // both entries fold to one key: the later wins
      {true, true, "other/ENGINE.wav", "lower"},
      {true, true, "x\\engine.wav", "lower"},
      {false, false, "sounds/engine.wav", "lower"},
      {false, false, "Sounds/Engine.WAV", "engine"},
      {false, false, "engine.wav", "<none>"},
      {false, true, "Engine.WAV", "engine"},
      {false, true, "engine.wav", "lower"},
      {true, false, "SOUNDS/ENGINE.WAV", "lower"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(served("s.zip", c.name, c.ignoreCase, c.ignorePaths), c.expected) << c.name << c.ignoreCase << c.ignorePaths;
}

TEST_F(WumZipReader, SecondSignatureAndDescriptorLayout) {
  AudioZipEntry a{"a.wav", bytesOf("first entry"), 0};
  a.extra = {1, 2, 3, 4, 5};
  AudioZipEntry b{"b.wav", bytesOf("described"), 0, true};
  b.extra = {9, 9};
  std::vector<unsigned char> zip = kestrtest::writeAudioZip({a, b, {"c.wav", bytesOf("third"), 0}}, 0x05044C51u);
  // The signature is stored with its low byte first, so 0x05044C51 starts with 0x51 and ends with
  // 0x05. This confirms that the archive really carries the second signature before the reader is
  // tried on it.
  ASSERT_EQ(zip[0], 0x51);
  ASSERT_EQ(zip[3], 0x05);
  m_folder.write("alt.zip", zip);
  EXPECT_EQ(served("alt.zip", "a.wav", false, false), "first entry");
  EXPECT_EQ(served("alt.zip", "b.wav", false, false), "described");
  EXPECT_EQ(served("alt.zip", "c.wav", false, false), "third");

  CZipReader reader("alt.zip", false, false);
  EXPECT_EQ(reader.getFileCount(), 3);
  int offset = -1, size = -1;
  ASSERT_TRUE(reader.getFileInfo("b.wav", offset, size));
  // b's data lies after its 30-byte header, name, extra field and 12-byte descriptor.
  int bStart = 30 + 5 + 5 + 11;
  EXPECT_EQ(offset, bStart + 30 + 5 + 2 + 12);
  EXPECT_EQ(size, 9);
}

TEST_F(WumZipReader, DeflatedEntriesAreIndexedButNeverServed) {
  std::vector<unsigned char> text(500, 'a');
  uLongf bound = compressBound(text.size());
  std::vector<unsigned char> packed(bound);
  compress2(packed.data(), &bound, text.data(), text.size(), 9);
  // compress2 replaces `bound` with the size it really wrote, so the buffer is cut to that before
  // it goes into the archive.
  packed.resize(bound);
  m_folder.write("d.zip", kestrtest::writeAudioZip({{"d.wav", packed, 8}, {"s.wav", bytesOf("stored"), 0}}));
  CZipReader reader("d.zip", true, true);
  EXPECT_EQ(reader.getFileCount(), 2);
  // The start values show that a refused lookup leaves both outputs alone. The entry still counts
  // in getFileCount, so a count of 2 does not mean that two files can be opened.
  int offset = 123, size = 456;
  EXPECT_FALSE(reader.getFileInfo("d.wav", offset, size));
  EXPECT_EQ(offset, 123);
  EXPECT_EQ(size, 456);
  EXPECT_EQ(served("d.zip", "s.wav", true, true), "stored");
}

TEST_F(WumZipReader, DamagedArchivesEndTheIndex) {
  // A name of 1500 bytes keeps its first 1023; the rest is skipped and the scan goes on.
  std::string longName(1500, 'n');
  std::string kept(1023, 'n');
  // An entry whose data would run past the archive ends the scan there.
  AudioZipEntry tooLong{"late.wav", bytesOf("xx"), 0};
  // A claimed size of 1048576 bytes reaches far past the end of this small archive. The scan finds
  // the next header by skipping the data, so "after.wav" is lost as well, although its own record
  // is intact; the two entries before it stay usable.
  tooLong.compressedSizeOverride = 1 << 20;
  m_folder.write("bad.zip", kestrtest::writeAudioZip({{longName, bytesOf("long"), 0}, {"ok.wav", bytesOf("ok"), 0},
                                                      tooLong, {"after.wav", bytesOf("never"), 0}}));
  CZipReader reader("bad.zip", false, false);
  EXPECT_EQ(reader.getFileCount(), 2);
  int offset, size;
  EXPECT_TRUE(reader.getFileInfo(kept.c_str(), offset, size));
  EXPECT_TRUE(reader.getFileInfo("ok.wav", offset, size));
  EXPECT_FALSE(reader.getFileInfo("late.wav", offset, size));
  EXPECT_FALSE(reader.getFileInfo("after.wav", offset, size));

  std::vector<unsigned char> cut = kestrtest::writeAudioZip({{"a.wav", bytesOf("abc"), 0}});
  // Twenty bytes are less than one 30-byte entry header, so the index stays empty.
  cut.resize(20);
  m_folder.write("cut.zip", cut);
  CZipReader cutReader("cut.zip", false, false);
  EXPECT_EQ(cutReader.getFileCount(), 0);
}

TEST_F(WumZipReader, ZipToolStoredEntriesServeByteForByte) {
  // At 70000 bytes the entry needs many reads of the 4096-byte buffer in served(), so a wrong
  // position between reads would show up in the comparison.
  std::vector<unsigned char> payload(70000);
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<unsigned char>((i * 7919) >> 3);
  m_folder.write("Music/Theme.WAV", std::vector<unsigned char>());  // make the folder through write
  ASSERT_EQ(system(("mkdir -p " + m_folder.file("in/Music")).c_str()), 0);
  m_folder.write("in/Music/Theme.WAV", payload);
  m_folder.write("in/small.txt", std::string("small"));
  ASSERT_EQ(system(("cd " + m_folder.file("in") + " && zip -q -0 -X ../tool.zip Music/Theme.WAV small.txt && zip -q -9 -X ../tool.zip packed.txt 2>/dev/null; true").c_str()), 0);
  m_folder.write("in/packed.txt", std::string(4000, 'z'));
  // This adds a deflated entry to the archive that already holds stored ones; 4000 equal
  // characters shrink, so zip does not fall back to storing them. The reader has to refuse this
  // entry and still serve its neighbours.
  ASSERT_EQ(system(("cd " + m_folder.file("in") + " && zip -q -9 -X ../tool.zip packed.txt").c_str()), 0);
  std::string expected(payload.begin(), payload.end());
  EXPECT_EQ(served("tool.zip", "theme.wav", true, true), expected);
  EXPECT_EQ(served("tool.zip", "Music/Theme.WAV", false, false), expected);
  EXPECT_EQ(served("tool.zip", "small.txt", false, false), "small");
  EXPECT_EQ(served("tool.zip", "packed.txt", false, false), "<none>");
}

TEST(WumZipReaderNames, DeletePathFromFilename) {
  struct Case {
    const char* in;
    // Both kinds of slash separate folders. A slash at the very start is not treated as a path, so
    // "/root.wav" stays whole, and a name that ends in a slash becomes empty.
    const char* out;
  } cases[] = {{"a/b/c.wav", "c.wav"}, {"a\\b.wav", "b.wav"}, {"plain.wav", "plain.wav"}, {"/root.wav", "/root.wav"},
               {"x/", ""}};
  for (const Case& c : cases) {
    WString s(c.in);
    CZipReader::deletePathFromFilename(s);
    EXPECT_EQ(std::string(s.c_str()), c.out) << c.in;
  }
}
