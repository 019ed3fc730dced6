// The file system's archive search from several threads: pooled zip entries opened under
// the file system's lock, read on their own handles, and destroyed on any thread.
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "io/CFileSystem.h"
#include "support/ReadFileBytes.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {

class FileSystemThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    CFileSystem::resetProcessState();
    for (int i = 0; i < 8; ++i) {
      names.push_back("t" + std::to_string(i) + ".bin");
      folder.write(names.back(), patternBytes(4000, static_cast<unsigned>(i)));
    }
    ASSERT_FALSE(runZipTool(folder.path(), "mt.zip", "-0", {names[0], names[1], names[2], names[3]}).empty());
    ASSERT_FALSE(runZipTool(folder.path(), "mt9.zip", "-9", {names[4], names[5], names[6], names[7]}).empty());
    fs = createFileSystem();
    ASSERT_TRUE(fs->addZipFileArchive("mt.zip", true, true, 1));
    ASSERT_TRUE(fs->addZipFileArchive("mt9.zip", true, true, 0));
  }
  void TearDown() override {
    fs = nullptr;
    CFileSystem::resetProcessState();
  }
  TempDataFolder folder;
  std::vector<std::string> names;
  boost::intrusive_ptr<IFileSystem> fs;
};

}  // namespace

TEST_F(FileSystemThreads, WorkersOpenReadAndDropEntriesAtOnce) {
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> workers;
  IFileSystem* shared = fs.get();
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        size_t i = static_cast<size_t>((t + round) % 8);
        IReadFile* file = shared->createAndOpenFile(names[i].c_str());
        bool same = file && readAll(file) == patternBytes(4000, static_cast<unsigned>(i));
        if (file) file->drop();
        if (!same) ++mismatches[static_cast<size_t>(t)];
        if (round % 10 == 9) shared->releaseUnusedPoolHandles();
      }
    });
  }
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(std::vector<int>(4, 0), mismatches);
}

TEST_F(FileSystemThreads, EntriesOutliveTheirArchiveAndDieOnOtherThreads) {
  std::vector<IReadFile*> open;
  for (int i = 0; i < 4; ++i) open.push_back(fs->createAndOpenFile(names[static_cast<size_t>(i)].c_str()));
  for (IReadFile* f : open) ASSERT_NE(nullptr, f);
  std::vector<std::thread> workers;
  std::vector<int> ok(4, 0);
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back([&, i] {
      IReadFile* f = open[static_cast<size_t>(i)];
      ok[static_cast<size_t>(i)] = readAll(f) == patternBytes(4000, static_cast<unsigned>(i));
      f->drop();
    });
  }
  EXPECT_TRUE(fs->removeFileArchive("mt.zip"));  // while the entries are read and dropped
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(std::vector<int>(4, 1), ok);
}
