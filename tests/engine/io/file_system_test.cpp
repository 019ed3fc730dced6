/*
 * Exercises the engine's file system against real files in a temporary data folder, from plain
 * opens and name maps to mounted archives, nested zips, writers and directory lists. The tests
 * mostly run one path: put files into `folder`, register a map or an archive on `fs`, then open by
 * name and compare the text that comes back. The name map is reached through static calls on
 * CFileSystem, so it outlives a single file system object and the fixture resets it around each
 * test. Inside a test the order of steps matters, since later checks rely on what earlier ones
 * mapped, mounted or removed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdlib>
#include <string>
#include <vector>

#include "io/CFileList.h"
#include "io/CFileSystem.h"
#include "io/CReadFile.h"
#include "io/CWriteFile.h"
#include "io/SObfuscationScheme.h"
#include "kestrbase/file/DataFolder.h"
#include "support/AssetMapWriter.h"
#include "support/PakWriter.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {

// Allocates the full size first, then cuts the text to the count that read() reported, so a failed
// read gives an empty string. Reading starts at the file's current position; a caller that has
// moved it must seek back to get the whole content.
std::string readText(IReadFile* file) {
  std::string text(static_cast<size_t>(file->getSize()), '\0');
  int got = file->read(&text[0], static_cast<unsigned>(text.size()));
  text.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return text;
}

std::vector<unsigned char> bytesOf(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

// GoogleTest builds a new fixture object for each test, so the members start afresh. What outlives
// the object, namely the static state and the process's current directory, has to be put back by
// hand in SetUp and TearDown.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char cwd[4096];
    // getcwd returns null on failure; "/" then stands in, so that TearDown still has a directory
    // to go to.
    savedCwd = getcwd(cwd, sizeof(cwd)) ? cwd : "/";
    CFileSystem::resetProcessState();
    fs = createFileSystem();
  }
  void TearDown() override {
    // The reference to the file system is given up before the static state is reset. The change of
    // directory comes last and still precedes the destruction of `folder`, which happens after
    // TearDown.
    fs = nullptr;
    CFileSystem::resetProcessState();
    (void)chdir(savedCwd.c_str());
  }
  // Reads a file through the file system; "<null>" when it does not open.
  std::string openText(const char* name) {
    // The caller receives its own reference to an opened file, which is why a single drop()
    // without a grab() ends its use.
    IReadFile* file = fs->createAndOpenFile(name);
    if (!file) return "<null>";
    std::string text = readText(file);
    file->drop();
    return text;
  }
  // Pairs are {stored name, requested name}. The loaded map works the other way round: it is keyed
  // by the requested name and yields the stored one.
  void writeMap(const std::string& name, const std::vector<std::pair<std::string, std::string>>& lines,
                bool lastLineEnd = true) {
    folder.write(name, writeAssetMap(lines, SObfuscationScheme::Key, lastLineEnd));
  }

  // Declared before `fs`, so it is destroyed after it: members go in reverse order.
  TempDataFolder folder;
  std::string savedCwd;
  boost::intrusive_ptr<IFileSystem> fs;
};

}  // namespace

TEST_F(FileSystemTest, StartsAtCountZeroAndOpensDiskFilesFlat) {
  IFileSystem* raw = createFileSystem();
  // A new file system has no references yet, so the fixture's intrusive_ptr becomes its first
  // holder. The raw object here goes from 0 to 1 and back to 0 through grab() and drop().
  EXPECT_EQ(0, raw->getReferenceCount());
  raw->grab();
  raw->drop();
  folder.write("red.tga", std::string("tga bytes"));
  // The folder part of the request does not count on disk: textures/car/red.tga is found as
  // red.tga directly in the data folder.
  EXPECT_EQ("tga bytes", openText("textures/car/red.tga"));
  EXPECT_EQ("<null>", openText("missing.tga"));
  EXPECT_EQ("<null>", openText(""));
  EXPECT_TRUE(fs->existFile("textures/car/red.tga"));
  EXPECT_TRUE(fs->existFile(strova::core::stringc("red.tga")));
  EXPECT_FALSE(fs->existFile("missing.tga"));
}

TEST_F(FileSystemTest, EmptyMapUsesTheNameAsGiven) {
  folder.write("y.bin", std::string("y"));
  CFilePtr file = CFileSystem::open(".\\x\\y.bin", "rb");
  ASSERT_TRUE(file);
  // name() keeps the spelling of the request, backslashes included, although the file that was
  // opened is y.bin in the data folder.
  EXPECT_EQ(".\\x\\y.bin", file->name());
  EXPECT_FALSE(file->isMapped());
}

TEST_F(FileSystemTest, MappedNamesOpenTheStoredFileWithItsFirstBytesRestored) {
  folder.write("a91f.bin", scrambleFirstBytes(bytesOf("CARTEXTURE")));
  // A decoy under the flat name. If the map lookup missed, the request would fall back to this
  // file and read "plain car" instead of "CARTEXTURE".
  folder.write("car.tga", std::string("plain car"));
  writeMap("file000000.dat", {{"a91f.bin", "textures/car.tga"}, {"b000.bin", "x.tga"}});
  ASSERT_TRUE(fs->addObfuscationFileMap("file000000.dat", SObfuscationScheme::Key, ""));
  EXPECT_EQ(2u, CFileSystem::getObfuscationMap().size());
  // The map holds the key textures/car.tga. A leading "./" and backslashes must be evened out
  // before the lookup for the other two spellings to reach it.
  for (const char* request : {"textures/car.tga", "./textures\\car.tga", "textures\\car.tga"}) {
    IReadFile* file = fs->createAndOpenFile(request);
    ASSERT_NE(nullptr, file) << request;
    // The two names differ for a mapped file: the full path reports the stored file, the file name
    // reports the request exactly as it was spelled.
    EXPECT_EQ("a91f.bin", file->getFullPath()) << request;
    EXPECT_EQ(request, file->getFileName());
    EXPECT_EQ("CARTEXTURE", readText(file)) << request;
    file->drop();
  }
  // Without a map entry the name is opened as written (flat in the data folder).
  EXPECT_EQ("plain car", openText("./other\\car.tga"));
}

TEST_F(FileSystemTest, RestoreCoversOnlyTheFirstFourFilePositions) {
  folder.write("s.bin", scrambleFirstBytes(bytesOf("ABCDEFG")));
  folder.write("t.bin", scrambleFirstBytes(bytesOf("AB")));
  writeMap("m.dat", {{"s.bin", "s"}, {"t.bin", "t"}});
  ASSERT_TRUE(fs->addObfuscationFileMap("m.dat", SObfuscationScheme::Key, ""));
  IReadFile* file = fs->createAndOpenFile("s");
  ASSERT_NE(nullptr, file);
  EXPECT_TRUE(static_cast<CReadFile*>(file)->isScrambled());
  std::string oneByOne;
  char c;
  while (file->read(&c, 1) == 1) oneByOne += c;
  // Seven reads of one byte give the same text as one long read, so the restore goes by file
  // position and not by read call.
  EXPECT_EQ("ABCDEFG", oneByOne);
  // Starting at position 2, the read crosses the border: C and D at positions 2 and 3 are
  // restored, while E, F and G at 4 to 6 come through as stored.
  ASSERT_TRUE(file->seek(2));
  char tail[5] = {};
  EXPECT_EQ(5, file->read(tail, 5));
  EXPECT_EQ("CDEFG", std::string(tail, 5));
  IReadFile* copy = file->clone(true);  // keeps the restore
  // The original stands at its end by now; the seek makes the copy read from the start whatever
  // position it took over.
  copy->seek(0);
  EXPECT_EQ("ABCDEFG", readText(copy));
  copy->drop();
  file->drop();
  // A mapped file shorter than four bytes is never restored.
  IReadFile* shortFile = fs->createAndOpenFile("t");
  EXPECT_FALSE(static_cast<CReadFile*>(shortFile)->isScrambled());
  // The two bytes come back just as they lie on disk, still scrambled.
  EXPECT_EQ(scrambleFirstBytes(bytesOf("AB")), bytesOf(readText(shortFile)));
  shortFile->drop();
}

TEST_F(FileSystemTest, MapParsingRules) {
  // No line end before the marker; a repeated requested name keeps the later value;
  // a line without ':' becomes the start of the next stored name; '\r' stays.
  folder.write("m.dat", scrambleAssetMapText(std::string("s1:r1\ns2:r2\nloose\ns3:r3\r\ns4:r1\ns5:last") +
                                                 SObfuscationScheme::Marker,
                                             SObfuscationScheme::Key));
  // The text holds five pairs but four different requested names: r1 is first given s1 and then
  // s4. The prefix "pre/" goes in front of stored names, while the keys stay as written.
  ASSERT_TRUE(fs->addObfuscationFileMap("m.dat", SObfuscationScheme::Key, "pre/"));
  // A reference to the live map, not a copy, so the checks after the second load see its additions
  // through the same variable.
  const CFileSystem::ObfuscationMapType& map = CFileSystem::getObfuscationMap();
  ASSERT_EQ(4u, map.size());
  EXPECT_EQ("pre/s4", map.at("r1"));
  EXPECT_EQ("pre/s2", map.at("r2"));
  EXPECT_EQ("pre/loose\ns3", map.at("r3\r"));
  EXPECT_EQ("pre/s5", map.at("last"));
  // A second map adds to the first.
  writeMap("m2.dat", {{"q", "r2"}, {"n", "new"}}, false);
  ASSERT_TRUE(fs->addObfuscationFileMap("m2.dat", SObfuscationScheme::Key, ""));
  // Of the two new lines, r2 replaces an existing value and `new` adds a key, so the size goes
  // from 4 to 5. The replaced value loses "pre/" because this load was given an empty prefix.
  EXPECT_EQ(5u, map.size());
  EXPECT_EQ("q", map.at("r2"));
  EXPECT_EQ("n", map.at("new"));
}

TEST_F(FileSystemTest, RejectedMapsLeaveTheMapUnchanged) {
  writeMap("good.dat", {{"s", "r"}});
  std::string marker = SObfuscationScheme::Marker;
  folder.write("nomarker.dat", scrambleAssetMapText("s:r\nt:u\n", SObfuscationScheme::Key));
  // The marker without its first character must not pass for a marker, and in the next file one
  // extra byte after a whole marker is enough for refusal: the text has to end with it.
  folder.write("short.dat", scrambleAssetMapText(marker.substr(1), SObfuscationScheme::Key));
  folder.write("after.dat", scrambleAssetMapText("s:r\n" + marker + "x", SObfuscationScheme::Key));
  folder.write("empty.dat", std::string());
  for (const char* name : {"nomarker.dat", "short.dat", "after.dat", "empty.dat", "missing.dat"}) {
    EXPECT_FALSE(fs->addObfuscationFileMap(name, SObfuscationScheme::Key, "")) << name;
  }
  // good.dat itself is valid, as the later load with the right key shows, so these two refusals
  // come from the key alone. A key of 0 is refused, and a key off by one does not bring the marker
  // out.
  EXPECT_FALSE(fs->addObfuscationFileMap("good.dat", 0, ""));
  EXPECT_FALSE(fs->addObfuscationFileMap("good.dat", SObfuscationScheme::Key + 1, ""));  // wrong key
  EXPECT_TRUE(CFileSystem::getObfuscationMap().empty());
  EXPECT_TRUE(fs->addObfuscationFileMap("good.dat", SObfuscationScheme::Key, ""));
  // Only the marker: accepted, nothing added.
  folder.write("only.dat", scrambleAssetMapText(marker, SObfuscationScheme::Key));
  EXPECT_TRUE(fs->addObfuscationFileMap("only.dat", SObfuscationScheme::Key, ""));
  // The one entry is the pair from good.dat; a map with no lines neither adds to it nor clears it.
  EXPECT_EQ(1u, CFileSystem::getObfuscationMap().size());
}

TEST_F(FileSystemTest, WorkingDirectoryPrefixesRelativeNamesAndIsStrippedForTheMap) {
  // path() ends in '/'. Cutting it off tests the join that has to insert a separator; the end of
  // this test covers a directory that already has one.
  std::string wd = folder.path().substr(0, folder.path().size() - 1);  // no trailing '/'
  ASSERT_TRUE(fs->changeWorkingDirectoryTo(wd.c_str()));
  EXPECT_EQ(wd, fs->getWorkingDirectory());
  folder.write("a.bin", std::string("A"));
  // The colon is part of a real file name here. It makes the name count as absolute, so the
  // working directory is not put in front of it.
  folder.write("c:a.bin", std::string("C"));
  CFilePtr file = CFileSystem::open("a.bin", "rb");
  ASSERT_TRUE(file);
  EXPECT_EQ(wd + "/a.bin", std::string(file->name().c_str()));
  // A leading '/' also prevents the prefix, yet the file is still found by its last part in the
  // data folder.
  EXPECT_EQ("/a.bin", std::string(CFileSystem::open("/a.bin", "rb")->name().c_str()));
  EXPECT_EQ("c:a.bin", std::string(CFileSystem::open("c:a.bin", "rb")->name().c_str()));

  folder.write("st.bin", scrambleFirstBytes(bytesOf("MAPPED")));
  writeMap("m.dat", {{"st.bin", "textures/car.tga"}});
  ASSERT_TRUE(fs->addObfuscationFileMap("m.dat", SObfuscationScheme::Key, ""));
  // The working directory is cut from the request before the lookup, which leaves
  // textures/car.tga, the key in the map. The stored name then gets the directory in front again,
  // giving wd + "/st.bin".
  EXPECT_EQ("MAPPED", openText((wd + "/textures/car.tga").c_str()));
  EXPECT_EQ(wd + "/st.bin", std::string(CFileSystem::open("textures/car.tga", "rb")->name().c_str()));

  EXPECT_EQ(wd + "/x/y", std::string(fs->getAbsolutePath("x/y").c_str()));
  EXPECT_EQ(wd + "/", std::string(fs->getAbsolutePath("").c_str()));
  EXPECT_EQ("/abs", fs->getAbsolutePath("/abs"));
  EXPECT_FALSE(fs->changeWorkingDirectoryTo("/no/such/folder"));
  EXPECT_FALSE(fs->changeWorkingDirectoryTo(std::string(1024, 'd').c_str()));  // no room for the zero
  // Both refused changes leave the recorded directory as it was.
  EXPECT_EQ(wd, fs->getWorkingDirectory());
  ASSERT_TRUE(fs->changeWorkingDirectoryTo(folder.path().c_str()));
  // With a directory that ends in '/', the join adds no second one.
  EXPECT_EQ(folder.path() + "x", std::string(fs->getAbsolutePath("x").c_str()));
}

TEST_F(FileSystemTest, PathHelpers) {
  // The split is at the last slash of either kind, and the extension starts at the last dot after
  // it. So a\b.c/d.e.f gives the directory a\b.c and the base d.e.f, or d.e without extension. The
  // dot in dir.old/file belongs to the folder, so nothing is cut from "file". No slash gives ".",
  // a slash at the very start gives an empty directory, and one at the end gives an empty base.
  struct Case { const char* path; const char* dir; const char* base; const char* baseNoExt; } cases[] = {
      {"a/b/c.tga", "a/b", "c.tga", "c"},     {"name", ".", "name", "name"},
      {"/top.bin", "", "top.bin", "top"},     {"dir.old/file", "dir.old", "file", "file"},
      {"a\\b.c/d.e.f", "a\\b.c", "d.e.f", "d.e"}, {"x/", "x", "", ""},
      {"a/b\\c.d", "a/b", "c.d", "c"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.dir, fs->getFileDir(c.path)) << c.path;
    EXPECT_EQ(c.base, fs->getFileBasename(c.path, true)) << c.path;
    EXPECT_EQ(c.baseNoExt, fs->getFileBasename(c.path, false)) << c.path;
  }
  EXPECT_EQ("rel", fs->getAbsolutePath("rel"));  // no working directory
}

TEST_F(FileSystemTest, SearchOrderZipsThenPaksThenFoldersThenDisk) {
  runCommand("mkdir -p '" + folder.path() + "z1' '" + folder.path() + "z2' '" + folder.path() + "dir'");
  folder.write("z1/same.txt", std::string("zip one"));
  folder.write("z2/same.txt", std::string("zip two"));
  // The tool runs inside z1 and z2, so "../" puts both archives directly into the data folder,
  // where they are mounted by plain name.
  ASSERT_FALSE(runZipTool(folder.path() + "z1", "../one.zip", "", {"same.txt"}).empty());
  ASSERT_FALSE(runZipTool(folder.path() + "z2", "../two.zip", "", {"same.txt"}).empty());
  folder.write("three.pak", writePak({{"same.txt", bytesOf("pak")}}));
  folder.write("same.txt", std::string("disk"));
  ASSERT_TRUE(fs->addZipFileArchive("one.zip", true, true, 0));
  ASSERT_TRUE(fs->addZipFileArchive("two.zip", true, true, 1));
  ASSERT_TRUE(fs->addPakFileArchive("three.pak", true, true));
  EXPECT_FALSE(fs->addZipFileArchive("missing.zip", true, true, 0));
  EXPECT_FALSE(fs->addPakFileArchive("missing.pak", true, true));
  // Four sources hold same.txt, each with its own text, so the text tells which one answered.
  // Among zips the one added first wins; each removal below uncovers the next source.
  EXPECT_EQ("zip one", openText("same.txt"));
  // Neither the folder part nor the letter case matters for these mounts.
  EXPECT_EQ("zip one", openText("some/folder/SAME.TXT"));
  EXPECT_TRUE(fs->removeFileArchive("one.zip"));
  EXPECT_FALSE(fs->removeFileArchive("one.zip"));
  EXPECT_EQ("zip two", openText("same.txt"));
  EXPECT_TRUE(fs->removeFileArchive("two.zip"));
  EXPECT_EQ("pak", openText("same.txt"));
  EXPECT_TRUE(fs->removeFileArchive("three.pak"));
  EXPECT_EQ("disk", openText("same.txt"));
  fs->clear();
}

TEST_F(FileSystemTest, FolderArchives) {
  // The second call is refused because "data/" equals the stored name. "data" differs from "data/"
  // when compared, so both later calls pass and are stored as "data/" too. That makes three
  // entries, which is why three removals succeed at the end and the fourth fails.
  EXPECT_TRUE(fs->addFolderFileArchive("data/", true, true));
  EXPECT_FALSE(fs->addFolderFileArchive("data/", true, true));
  EXPECT_TRUE(fs->addFolderFileArchive("data", true, true));
  EXPECT_TRUE(fs->addFolderFileArchive("data", true, true));  // stored as data/, compared as given
  folder.write("f.txt", std::string("flat"));
  IReadFile* file = fs->createAndOpenFile("f.txt");
  ASSERT_NE(nullptr, file);
  EXPECT_EQ("f.txt", file->getFileName());
  // The full path names the folder archive that answered, although f.txt itself was written
  // directly into the data folder.
  EXPECT_EQ("data/f.txt", file->getFullPath());
  file->drop();
  EXPECT_TRUE(fs->existFile("f.txt"));
  EXPECT_TRUE(fs->removeFileArchive("data/"));
  EXPECT_TRUE(fs->removeFileArchive("data/"));
  EXPECT_TRUE(fs->removeFileArchive("data/"));
  EXPECT_FALSE(fs->removeFileArchive("data/"));
}

TEST_F(FileSystemTest, NestedZipsWithoutRegistration) {
  folder.write("c.txt", std::string("deep inside"));
  // The inner zip is made with -9 (compressed) and the outer with -0 (stored), so reading c.txt
  // crosses both kinds of entry.
  ASSERT_FALSE(runZipTool(folder.path(), "b.zip", "-9", {"c.txt"}).empty());
  ASSERT_FALSE(runZipTool(folder.path(), "a.zip", "-0", {"b.zip"}).empty());
  // Without the loose copies, the text can only come from inside a.zip.
  runCommand("rm '" + folder.file("c.txt") + "' '" + folder.file("b.zip") + "'");
  EXPECT_EQ("deep inside", openText("a.zip/b.zip/c.txt"));
  EXPECT_EQ("deep inside", openText("a.zip/B.ZIP/C.TXT"));
  EXPECT_EQ("<null>", openText("a.zip/b.zip/missing.txt"));
  // The path is followed part by part: c.txt is not an entry of a.zip itself, so the order of
  // names matters.
  EXPECT_EQ("<null>", openText("a.zip/c.txt/b.zip"));
  EXPECT_FALSE(fs->existFile("a.zip/b.zip/c.txt"));  // nested zips are not considered
  folder.write("n.zip", std::string("not a zip at all"));
  EXPECT_EQ("<null>", openText("n.zip/b.zip/c.txt"));
  // A registered archive can hold the outer zip.
  ASSERT_FALSE(runZipTool(folder.path(), "holder.zip", "-0", {"a.zip"}).empty());
  runCommand("rm '" + folder.file("a.zip") + "'");
  ASSERT_TRUE(fs->addZipFileArchive("holder.zip", true, true, 0));
  // a.zip is gone from the disk, so the first part of the path is now found in the mounted
  // holder.zip.
  EXPECT_EQ("deep inside", openText("a.zip/b.zip/c.txt"));
}

// Files of a zip held by a mounted archive, opened again and again, stored and deflated,
// one level and two deep; the nested zips go with the archive that holds them.
TEST_F(FileSystemTest, NestedZipsInAMountedArchiveFollowItsMounts) {
  folder.write("c.txt", std::string("deep inside"));
  folder.write("d.txt", std::string("beside it"));
  ASSERT_FALSE(runZipTool(folder.path(), "b.zip", "-9", {"c.txt"}).empty());
  ASSERT_FALSE(runZipTool(folder.path(), "a.zip", "-0", {"b.zip", "d.txt"}).empty());
  // Two parallel chains with the same content: a.zip stored in holder.zip, and z.zip compressed
  // inside holder9.zip. The rounds below read both at one and two levels.
  ASSERT_FALSE(runZipTool(folder.path(), "z.zip", "-9", {"b.zip", "d.txt"}).empty());
  ASSERT_FALSE(runZipTool(folder.path(), "holder.zip", "-0", {"a.zip"}).empty());
  ASSERT_FALSE(runZipTool(folder.path(), "holder9.zip", "-9", {"z.zip"}).empty());
  runCommand("cd '" + folder.path() + "' && rm a.zip z.zip b.zip c.txt d.txt");
  ASSERT_TRUE(fs->addZipFileArchive("holder.zip", true, true, 0));
  ASSERT_TRUE(fs->addZipFileArchive("holder9.zip", true, true, 0));
  // Repeating the opens checks that later rounds answer like the first, and that the misses in
  // between do not disturb the hits.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ("beside it", openText("a.zip/d.txt")) << round;
    EXPECT_EQ("deep inside", openText("a.zip/b.zip/c.txt")) << round;
    EXPECT_EQ("beside it", openText("z.zip/D.TXT")) << round;
    EXPECT_EQ("deep inside", openText("z.zip/b.zip/c.txt")) << round;
    EXPECT_EQ("<null>", openText("a.zip/missing.txt")) << round;
    // d.txt exists but is no zip, so the path cannot go on through it.
    EXPECT_EQ("<null>", openText("a.zip/d.txt/c.txt")) << round;
  }
  // Two entries of one nested zip read side by side, each at its own position.
  IReadFile* first = fs->createAndOpenFile("a.zip/d.txt");
  IReadFile* second = fs->createAndOpenFile("a.zip/d.txt");
  ASSERT_TRUE(first && second);
  char a[4] = {}, b[7] = {};
  EXPECT_EQ(3, first->read(a, 3));
  EXPECT_EQ(6, second->read(b, 6));
  // The text is "beside it". `first` took "bes" and must go on with "ide", even though `second`
  // has read six bytes of the same entry in the meantime.
  EXPECT_EQ(3, first->read(a, 3));
  EXPECT_EQ(std::string("ide"), std::string(a, 3));
  EXPECT_EQ(std::string("beside"), std::string(b, 6));
  first->drop();
  second->drop();
  // Unmounted, the holder's zips are gone; another holder of the same names is read anew.
  ASSERT_TRUE(fs->removeFileArchive("holder.zip"));
  EXPECT_EQ("<null>", openText("a.zip/d.txt"));
  // z.zip belongs to holder9.zip, which is still mounted, so removing holder.zip must not touch
  // it.
  EXPECT_EQ("deep inside", openText("z.zip/b.zip/c.txt"));
  folder.write("d.txt", std::string("another"));
  // The new a.zip has the old name but other content. Anything kept from the former one would show
  // as "beside it", or as a b.zip that this one lacks.
  ASSERT_FALSE(runZipTool(folder.path(), "a.zip", "-0", {"d.txt"}).empty());
  ASSERT_FALSE(runZipTool(folder.path(), "other.zip", "-0", {"a.zip"}).empty());
  runCommand("cd '" + folder.path() + "' && rm a.zip d.txt");
  ASSERT_TRUE(fs->addZipFileArchive("other.zip", true, true, 0));
  EXPECT_EQ("another", openText("a.zip/d.txt"));
  EXPECT_EQ("<null>", openText("a.zip/b.zip/c.txt"));
  fs->clear();
  EXPECT_EQ("<null>", openText("a.zip/d.txt"));
}

TEST_F(FileSystemTest, PoolReleaseByArchiveName) {
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    names.push_back("e" + std::to_string(i) + ".bin");
    folder.write(names.back(), patternBytes(100, i));
  }
  ASSERT_FALSE(runZipTool(folder.path(), "p.zip", "-0", names).empty());
  ASSERT_TRUE(fs->addZipFileArchive("p.zip", true, true, 1));
  IReadFile* open[3];
  for (int i = 0; i < 3; ++i) open[i] = fs->createAndOpenFile(names[i].c_str());
  // One handle of three becomes unused. A release under another archive's name finds 0, under
  // p.zip it finds that 1, and the call without a name then finds 0, since the other two files are
  // still open.
  open[2]->drop();
  EXPECT_EQ(0, fs->releaseUnusedPoolHandles("other.zip"));
  EXPECT_EQ(1, fs->releaseUnusedPoolHandles("p.zip"));
  EXPECT_EQ(0, fs->releaseUnusedPoolHandles());
  open[0]->drop();
  open[1]->drop();
}

TEST_F(FileSystemTest, WriteFilesMemoryFilesAndLists) {
  IWriteFile* out = fs->createAndWriteFile("save/profile.sav", false);
  ASSERT_NE(nullptr, out);
  EXPECT_EQ(3, out->write("abc", 3));
  EXPECT_EQ(3, out->getPos());
  out->flush();
  out->drop();
  // The second argument selects appending: "de" goes after the "abc" written above. The same file
  // is reached without "save/", since writing drops the folder part too.
  out = fs->createAndWriteFile("profile.sav", true);
  out->write("de", 2);
  out->drop();
  EXPECT_EQ("abcde", openText("profile.sav"));
  EXPECT_EQ(nullptr, fs->createAndWriteFile("", false));
  // A name that ends in a slash has no file part left, so it is refused like the empty name.
  EXPECT_EQ(nullptr, fs->createAndWriteFile("no/such/dir/", false));

  EXPECT_EQ(nullptr, fs->createMemoryReadFile(nullptr, 4, "m", false));
  IReadFile* memory = fs->createMemoryReadFile("1234", 4, "m", false);
  EXPECT_EQ("1234", readText(memory));
  memory->drop();

  IAttributes* attributes = fs->createEmptyAttributes(nullptr);
  ASSERT_NE(nullptr, attributes);
  EXPECT_EQ(0u, attributes->getAttributeCount());
  attributes->drop();

  // Built directly and not through the file system, this list has no entries. Index 0 is therefore
  // already out of range and must give null or false.
  IFileList* list = new CFileList();
  EXPECT_EQ(0u, list->getFileCount());
  EXPECT_EQ(nullptr, list->getFileName(0));
  EXPECT_EQ(nullptr, list->getFullFileName(0));
  EXPECT_FALSE(list->isDirectory(0));
  list->drop();
}

TEST_F(FileSystemTest, FileListsListTheWorkingDirectoryDirectoriesFirst) {
  char saved[4096];
  ASSERT_NE(nullptr, getcwd(saved, sizeof(saved)));
  ASSERT_EQ(0, kestrtest::runCommand("mkdir '" + folder.path() + "Beta' '" + folder.path() + "alpha'"));
  folder.write("b.txt", std::string("b"));
  folder.write("A.txt", std::string("a"));
  ASSERT_TRUE(fs->changeWorkingDirectoryTo(folder.path().c_str()));
  IFileList* list = fs->createFileList();
  // The process leaves the directory before the list is examined, so the full names below must not
  // depend on the current directory at the time of the query.
  ASSERT_EQ(0, chdir(saved));
  char real[4096];
  // The temporary path may contain symbolic links, while the names reported are resolved ones;
  // realpath makes the two comparable.
  ASSERT_NE(nullptr, realpath(folder.path().c_str(), real));
  const std::string dir(real);
  struct Entry { const char* name; bool directory; };
  // Letter case is ignored within each group: alpha comes before Beta and A.txt before b.txt,
  // although capitals sort first by byte value. ".." is listed, "." is not.
  const Entry expected[] = {{"..", true}, {"alpha", true}, {"Beta", true}, {"A.txt", false}, {"b.txt", false}};
  ASSERT_EQ(5u, list->getFileCount());
  for (unsigned i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(expected[i].name, list->getFileName(i));
    EXPECT_EQ(expected[i].directory, list->isDirectory(i));
    EXPECT_EQ(dir + "/" + expected[i].name, list->getFullFileName(i));
  }
  EXPECT_EQ(nullptr, list->getFileName(5));
  EXPECT_FALSE(list->isDirectory(5));
  list->drop();

  // A relative change is recorded as the directory it reached, so that names resolved
  // later are not put under the step twice.
  ASSERT_TRUE(fs->changeWorkingDirectoryTo(folder.path().c_str()));
  ASSERT_TRUE(fs->changeWorkingDirectoryTo("alpha"));
  char now[4096];
  // The change moves the process's real directory as well as the recorded one.
  EXPECT_STREQ(getcwd(now, sizeof(now)), (dir + "/alpha").c_str());
  EXPECT_EQ(dir + "/alpha", std::string(fs->getWorkingDirectory()));
  EXPECT_EQ(dir + "/alpha/x", std::string(fs->getAbsolutePath("x").c_str()));
  EXPECT_FALSE(fs->changeWorkingDirectoryTo("no-such"));
  EXPECT_EQ(dir + "/alpha", std::string(fs->getWorkingDirectory()));
  ASSERT_EQ(0, chdir(saved));
}

TEST_F(FileSystemTest, XmlWritersAndReadersThroughTheSearch) {
  IXMLWriter* writer = fs->createXMLWriter("settings/options.xml");
  ASSERT_NE(nullptr, writer);
  writer->writeXMLHeader();
  writer->writeElement(L"option", true, L"name", L"sound", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr);
  // The writer is released before the same file is opened for reading. It was created as
  // settings/options.xml and is found below as options.xml.
  writer->drop();
  IXMLReader* reader = fs->createXMLReader("options.xml");
  ASSERT_NE(nullptr, reader);
  bool found = false;
  while (reader->read()) {
    if (reader->getNodeType() == EXNT_ELEMENT && std::wstring(reader->getNodeName()) == L"option")
      found = std::wstring(reader->getAttributeValueSafe(L"name")) == L"sound";
  }
  EXPECT_TRUE(found);
  reader->drop();
  folder.write("plain.xml", std::string("<a b=\"c\"/>"));
  IXMLReaderUTF8* utf8 = fs->createXMLReaderUTF8("plain.xml");
  ASSERT_NE(nullptr, utf8);
  ASSERT_TRUE(utf8->read());
  EXPECT_STREQ("a", utf8->getNodeName());
  utf8->drop();
  EXPECT_EQ(nullptr, fs->createXMLReader("missing.xml"));
  // The cast picks the overload that takes a file; a bare nullptr would fit the one that takes a
  // name as well.
  EXPECT_EQ(nullptr, fs->createXMLReaderUTF8(static_cast<IReadFile*>(nullptr)));
  EXPECT_EQ(nullptr, fs->createXMLWriter("no/such/"));
}

TEST_F(FileSystemTest, ShippedAssetNameMapIsAccepted) {
  // The sample data folder sits in the build folder, beside tests/ where this program is.
  char exe[4096] = {};
  // readlink does not add a terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  ASSERT_GT(n, 0);
  std::string build(exe, static_cast<size_t>(n));
  // The first cut removes the program's name, the second its folder: /b/tests/prog becomes
  // /b/tests and then /b, which leads to /b/data/.
  build = build.substr(0, build.rfind('/'));
  build = build.substr(0, build.rfind('/'));
  SetDataFolderOverride((build + "/data/").c_str());
  // EXPECT, unlike ASSERT, lets the test run on after a failure, so the override is set back to
  // the temporary folder in either case.
  EXPECT_TRUE(fs->addObfuscationFileMap("file000000.dat", SObfuscationScheme::Key, ""));
  SetDataFolderOverride(folder.path().c_str());
}

TEST_F(FileSystemTest, NamesFromTheMapStayInsideTheDataFolder) {
  folder.write("passwd", scrambleFirstBytes(bytesOf("inside")));
  // Stored names are reduced to their last part, with backslashes counting as separators. The
  // first and third lines therefore both lead to passwd in the data folder, while "sub/.." leaves
  // "..", which is no file to open.
  writeMap("m.dat", {{"../../../etc/passwd", "a"}, {"sub/..", "b"}, {"..\\..\\passwd", "c"}});
  ASSERT_TRUE(fs->addObfuscationFileMap("m.dat", SObfuscationScheme::Key, ""));
  IReadFile* file = fs->createAndOpenFile("a");
  ASSERT_NE(nullptr, file);
  std::string text(6, '\0');
  file->read(&text[0], 6);
  EXPECT_EQ("inside", text);  // the data folder's own passwd
  file->drop();
  EXPECT_EQ(nullptr, fs->createAndOpenFile("b"));
  EXPECT_NE(nullptr, CFileSystem::open("c", "rb"));
}

// zip -fz writes the 64-bit extension's placeholder sizes into every local header: the
// scan stops on the first entry, so there is no archive to add.
TEST_F(FileSystemTest, AnArchiveWhoseScanFailsBeforeAnyEntryIsNotAdded) {
  folder.write("a.bin", std::string(3000, 'a'));
  folder.write("b.txt", std::string("hello"));
  ASSERT_FALSE(runZipTool(folder.path(), "z64.zip", "-fz", {"a.bin", "b.txt"}).empty());
  EXPECT_FALSE(fs->addZipFileArchive("z64.zip", true, true, 1));
  EXPECT_FALSE(fs->removeFileArchive("z64.zip"));  // never listed
  // The same files without the extension are added and read.
  ASSERT_FALSE(runZipTool(folder.path(), "z.zip", "-0", {"a.bin", "b.txt"}).empty());
  EXPECT_TRUE(fs->addZipFileArchive("z.zip", true, true, 1));
  // Removing by name works for a listed archive, so the false result for z64.zip means that it was
  // not in the list.
  EXPECT_TRUE(fs->removeFileArchive("z.zip"));
}
