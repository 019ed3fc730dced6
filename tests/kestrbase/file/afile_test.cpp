/*
 * Checks the C-style file calls over two sources of bytes: real files in a temporary data folder,
 * and named resources served from memory. The folder tests go through Fopen, which reduces a
 * request to its last component. The resource tests build a handle by hand and let FCacheInfo fill
 * it in. They share a table of bytes, a table of announced lengths and a fetch counter, reset
 * before each test. A test fills the tables before it opens a name, because the handle's size is
 * settled at that point.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kestrbase/file/AFile.h"
#include "kestrbase/file/DataFolder.h"
#include "kestrbase/file/PackageResources.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "support/TempDataFolder.h"

using kestrtest::TempDataFolder;

TEST(DataFolder, DefaultEnvironmentAndOverride) {
  const char* saved = std::getenv("KESTRV9Q_DATA_DIR");
  // Copied, because the pointer from getenv need not survive the setenv and unsetenv calls below.
  std::string keep = saved ? saved : "";
  unsetenv("KESTRV9Q_DATA_DIR");
  EXPECT_STREQ("/sdcard/kestrune/games/KestrV9Q/", GetDataFolder());
  setenv("KESTRV9Q_DATA_DIR", "/tmp/elsewhere", 1);  // read at use, separator added
  EXPECT_STREQ("/tmp/elsewhere/", GetDataFolder());
  SetDataFolderOverride("/tmp/over/");
  EXPECT_STREQ("/tmp/over/", GetDataFolder());
  // Null lifts the override, and the environment's folder shows through again: override first,
  // then environment, then the default.
  SetDataFolderOverride(nullptr);
  EXPECT_STREQ("/tmp/elsewhere/", GetDataFolder());
  if (saved) setenv("KESTRV9Q_DATA_DIR", keep.c_str(), 1); else unsetenv("KESTRV9Q_DATA_DIR");
}

TEST(GetFileName, LastComponentAfterEitherSeparator) {
  struct Case { const char* path; const char* name; } cases[] = {
      {"textures/car/red.tga", "red.tga"}, {"a\\b\\c.bin", "c.bin"}, {"plain", "plain"},
      {"", ""}, {"dir/", ""}, {"a\\b/c", "c"}, {"a/b\\c", "c"}};
  for (const Case& c : cases) {
    // The junk makes the empty results count: for "dir/" the function has to write a terminator,
    // not leave the buffer alone.
    char out[64] = "junk";
    GetFileName(out, c.path);
    EXPECT_STREQ(c.name, out) << c.path;
  }
}

TEST(AssetFile, RequestsLandFlatInTheDataFolder) {
  TempDataFolder folder;
  folder.write("red.tga", std::string("RED!"));
  folder.write("c.bin", std::string("cee"));
  for (const char* request : {"textures/car/red.tga", "red.tga", "/abs/path/red.tga"}) {
    AFILE* f = Fopen(request, "rb");
    ASSERT_NE(nullptr, f) << request;
    EXPECT_EQ(folder.file("red.tga"), f->path);
    EXPECT_STREQ("rb", f->mode);
    char buf[4];
    EXPECT_EQ(4, Fread(buf, 1, 4, f));
    EXPECT_EQ(0, std::memcmp(buf, "RED!", 4));
    // The four bytes were read exactly, which in stdio does not yet raise the end flag; this extra
    // read does.
    EXPECT_EQ(0, Fread(buf, 1, 1, f));
    EXPECT_EQ(1, Feof(f));
    EXPECT_EQ(0, Fclose(f));
  }
  AFILE* f = Fopen("a\\b\\c.bin", "rb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(0, Fseek(f, 0, SEEK_END));
  EXPECT_EQ(3, Ftell(f));
  Fclose(f);
}

TEST(AssetFile, MissingEmptyAndEscapingNamesOpenNothing) {
  TempDataFolder folder;
  EXPECT_EQ(nullptr, Fopen("missing.bin", "rb"));  // and leaks nothing under LeakSanitizer
  EXPECT_EQ(nullptr, Fopen("dir/", "rb"));
  EXPECT_EQ(nullptr, Fopen("", "rb"));
  // The last component here is "..", a directory and not a file to read.
  EXPECT_EQ(nullptr, Fopen("a/..", "rb"));
  EXPECT_EQ(nullptr, Fopen(".", "rb"));
}

TEST(AssetFile, NamesThatDoNotFitThePathFail) {
  TempDataFolder folder;
  // What the folder's prefix and the terminating zero leave for a name. Were the path 256 bytes
  // and the folder 30 characters, room would be 225 and a name of 226 one too many.
  size_t room = AFILE_PATH_SIZE - 1 - folder.path().size();
  // Capped at 200 because this file is really created, and common file systems limit one name to
  // 255 bytes.
  std::string fits(room > 200 ? 200 : room, 'n');
  std::string tooLong(room + 1, 'x');
  EXPECT_EQ(nullptr, Fopen(("dir/" + tooLong).c_str(), "wb"));
  AFILE* f = Fopen(fits.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  Fclose(f);
}

TEST(AssetFile, WriteFlushAppend) {
  TempDataFolder folder;
  AFILE* f = Fopen("save/profile.sav", "wb");
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(2u, Fwrite("ab", 1, 2, f));
  EXPECT_EQ(0, Fflush(f));
  Fclose(f);
  // The bare name reaches the file written as save/profile.sav, since both requests land flat in
  // the folder.
  f = Fopen("profile.sav", "ab");
  // One item of two bytes: the result counts items, not bytes.
  EXPECT_EQ(1u, Fwrite("cd", 2, 1, f));
  Fclose(f);
  std::vector<unsigned char> bytes = folder.read("profile.sav");
  EXPECT_EQ(std::string("abcd"), std::string(bytes.begin(), bytes.end()));
}

// A package-resource source that serves names from a table and counts what it hands out.
namespace {

std::map<std::string, std::vector<unsigned char>> s_resources;
std::map<std::string, int> s_announced;  // length answers that differ from the bytes
int s_fetches = 0;

// An announced length wins over the real one, so a test can make the source promise more than it
// delivers; an unknown name has length 0.
int doubleLength(const char* name) {
  auto a = s_announced.find(name);
  if (a != s_announced.end()) return a->second;
  auto it = s_resources.find(name);
  return it == s_resources.end() ? 0 : static_cast<int>(it->second.size());
}

unsigned char* doubleFull(const char* name, int* outLength) {
  auto it = s_resources.find(name);
  if (it == s_resources.end()) return nullptr;
  ++s_fetches;
  // The block passes to the receiver, as no pointer to it is kept here. The extra byte keeps the
  // request above zero for an empty resource, where malloc could return null.
  unsigned char* block = static_cast<unsigned char*>(std::malloc(it->second.size() + 1));
  std::memcpy(block, it->second.data(), it->second.size());
  *outLength = static_cast<int>(it->second.size());
  return block;
}

const SPackageResourceSource s_double = {doubleLength, doubleFull};

class ResourceMode : public ::testing::Test {
 protected:
  void SetUp() override {
    s_resources.clear();
    s_announced.clear();
    s_fetches = 0;
    SetPackageResourceSource(&s_double);
  }
  void TearDown() override {
    // Closes each handle that open() gave out, so a test must not close one itself.
    for (AFILE* f : handles) Fclose(f);
    SetPackageResourceSource(nullptr);
  }
  // Bypasses Fopen: the zeroed handle has no stream, and FCacheInfo looks the name up in the
  // installed source. The name must fit in f->path, as strcpy does not check.
  AFILE* open(const char* name) {
    AFILE* f = static_cast<AFILE*>(CustomAlloc(sizeof(AFILE)));
    std::memset(f, 0, sizeof(AFILE));
    std::strcpy(f->path, name);
    FCacheInfo(f);
    handles.push_back(f);
    return f;
  }
  // Byte i is i * 31 + seed, cut to 8 bits: seed 4 gives 4, 35, 66. Seeds 1 to 255 apart differ at
  // every offset, so data from the wrong chunk is noticed.
  static std::vector<unsigned char> pattern(size_t n, int seed) {
    std::vector<unsigned char> v;
    v.reserve(n);
    for (size_t i = 0; i < n; ++i) v.push_back(static_cast<unsigned char>(i * 31 + seed));
    return v;
  }
  std::vector<AFILE*> handles;
};

}  // namespace

TEST_F(ResourceMode, SingleResourceReadsAllOrNothing) {
  s_resources["level.bin"] = pattern(100, 1);
  AFILE* f = open("level.bin");
  EXPECT_EQ(nullptr, f->stream);
  EXPECT_EQ(0, f->chunkCount);
  EXPECT_EQ(100, f->size);
  unsigned char buf[100];
  EXPECT_EQ(0, Fseek(f, 90, SEEK_SET));
  EXPECT_EQ(0, Fread(buf, 1, 11, f));  // past the end: nothing, position kept
  EXPECT_EQ(90, Ftell(f));
  EXPECT_EQ(10, Fread(buf, 1, 10, f));
  EXPECT_EQ(0, std::memcmp(buf, s_resources["level.bin"].data() + 90, 10));
  EXPECT_EQ(0u, Fwrite(buf, 1, 1, f));
  EXPECT_EQ(0, Fflush(f));
}

TEST_F(ResourceMode, SeekRules) {
  s_resources["r"] = pattern(50, 2);
  AFILE* f = open("r");
  EXPECT_EQ(1, Fseek(f, 0, SEEK_END));  // at the end: not inside
  EXPECT_EQ(50, Ftell(f));
  EXPECT_EQ(1, Feof(f));
  // An offset from the end counts backwards, unlike fseek: 50 - 10 = 40.
  EXPECT_EQ(0, Fseek(f, 10, SEEK_END));
  EXPECT_EQ(40, Ftell(f));
  EXPECT_EQ(0, Fseek(f, -5, SEEK_CUR));
  EXPECT_EQ(35, Ftell(f));
  EXPECT_EQ(0, Fseek(f, 99, 7));  // unknown origin keeps the position
  EXPECT_EQ(35, Ftell(f));
  EXPECT_EQ(1, Fseek(f, -36, SEEK_CUR));  // before the start: refused, position kept
  EXPECT_EQ(35, Ftell(f));
  EXPECT_EQ(1, Fseek(f, LONG_MIN, SEEK_SET));
  // Adding this to position 35 would overflow a long; the seek has to be refused with the position
  // intact.
  EXPECT_EQ(1, Fseek(f, LONG_MAX, SEEK_CUR));
  EXPECT_EQ(35, Ftell(f));
  EXPECT_EQ(0, Feof(f));
}

TEST_F(ResourceMode, ReadCountsThatWouldWrapAreRefused) {
  s_resources["r"] = pattern(64, 3);
  AFILE* f = open("r");
  unsigned char buf[64];
  Fseek(f, 32, SEEK_SET);
  EXPECT_EQ(0, Fread(buf, 0x10000, 0x10000, f));  // 2^32 bytes: wraps to 0 in 32 bits
  EXPECT_EQ(0, Fread(buf, 0x40000000, 4, f));
  EXPECT_EQ(0, Fread(buf, -1, 16, f));
  EXPECT_EQ(32, Ftell(f));
  // Exactly the 32 bytes after position 32 remain, so this also shows that the refused reads moved
  // nothing.
  EXPECT_EQ(32, Fread(buf, 1, 32, f));
}

TEST_F(ResourceMode, ChunkedResourceReadsAcrossChunks) {
  s_resources["movie000"] = pattern(AFILE_CHUNK_SIZE, 4);
  s_resources["movie001"] = pattern(AFILE_CHUNK_SIZE, 5);
  s_resources["movie002"] = pattern(1000, 6);
  AFILE* f = open("movie");
  EXPECT_EQ(2 * AFILE_CHUNK_SIZE + 1000, f->size);
  EXPECT_EQ(4, f->chunkCount);  // one above the chunks found
  EXPECT_EQ(-1, f->chunkIndex);
  EXPECT_EQ(nullptr, f->data);
  unsigned char buf[10];
  // Six bytes before the boundary, so the read of ten takes 6 from movie000 and 4 from movie001.
  ASSERT_EQ(0, Fseek(f, AFILE_CHUNK_SIZE - 6, SEEK_SET));
  EXPECT_EQ(10, Fread(buf, 1, 10, f));
  EXPECT_EQ(0, std::memcmp(buf, s_resources["movie000"].data() + AFILE_CHUNK_SIZE - 6, 6));
  EXPECT_EQ(0, std::memcmp(buf + 6, s_resources["movie001"].data(), 4));
  EXPECT_EQ(1, f->chunkIndex);
  // One fetch for each chunk touched: opening fetched no bytes, and movie002 was not needed.
  EXPECT_EQ(2, s_fetches);
  Fseek(f, 0, SEEK_END);
  EXPECT_EQ(1, Feof(f));
}

TEST_F(ResourceMode, ChunkNamesFollowTheDigitRule) {
  // Twelve chunks take the suffix from 009 to 010 and 011; only the last is short, which ends the
  // sequence.
  for (int i = 0; i < 12; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "big%03d", i);
    s_resources[name] = pattern(i < 11 ? AFILE_CHUNK_SIZE : 10, i);
  }
  AFILE* f = open("big");
  EXPECT_EQ(11 * AFILE_CHUNK_SIZE + 10, f->size);
  unsigned char buf[10];
  Fseek(f, 11 * AFILE_CHUNK_SIZE, SEEK_SET);
  EXPECT_EQ(10, Fread(buf, 1, 10, f));
  EXPECT_EQ(0, std::memcmp(buf, s_resources["big011"].data(), 10));
}

TEST_F(ResourceMode, MissingOrShortChunksEndTheReadWithoutOverreading) {
  s_resources["m000"] = pattern(AFILE_CHUNK_SIZE, 1);
  s_resources["m001"] = pattern(500, 2);
  s_announced["m001"] = 1000;  // announces more than it hands over
  AFILE* f = open("m");
  unsigned char buf[800];
  Fseek(f, AFILE_CHUNK_SIZE, SEEK_SET);
  // 800 fits the announced 1000 but not the 500 bytes delivered, so nothing is read. The next read
  // gets its 500 from the same position.
  EXPECT_EQ(0, Fread(buf, 1, 800, f));
  EXPECT_EQ(500, Fread(buf, 1, 500, f));

  s_resources["single"] = pattern(10, 3);
  s_announced["single"] = 20;
  AFILE* g = open("single");
  // A single resource that delivers 10 of its announced 20 bytes is not kept at all.
  EXPECT_EQ(nullptr, g->data);
  EXPECT_EQ(0, Fread(buf, 1, 5, g));

  // An unknown name still gives a handle, empty and at its end from the start.
  AFILE* none = open("nothing");
  EXPECT_EQ(0, none->size);
  EXPECT_EQ(0, Fread(buf, 1, 1, none));
  EXPECT_EQ(1, Feof(none));
}
