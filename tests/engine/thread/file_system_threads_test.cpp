// The file system's archive search from several threads: pooled zip entries opened under
// the file system's lock, read on their own handles, and destroyed on any thread.
#include <gtest/gtest.h>

#include <atomic>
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

// Eight files of 4000 bytes, t0 to t3 stored uncompressed in mt.zip and t4 to t7 deflated in
// mt9.zip, give the tests both kinds of entry. The last argument of addZipFileArchive() is the
// pool size, 1 for the first archive and 0 for the second.
class FileSystemThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    CFileSystem::resetProcessState();
    for (int i = 0; i < 8; ++i) {
      names.push_back("t" + std::to_string(i) + ".bin");
      // The index seeds the pattern, so bytes that come from the wrong entry show up as a
      // mismatch.
      folder.write(names.back(), patternBytes(4000, static_cast<unsigned>(i)));
    }
    ASSERT_FALSE(runZipTool(folder.path(), "mt.zip", "-0", {names[0], names[1], names[2], names[3]}).empty());
    ASSERT_FALSE(runZipTool(folder.path(), "mt9.zip", "-9", {names[4], names[5], names[6], names[7]}).empty());
    fs = createFileSystem();
    ASSERT_TRUE(fs->addZipFileArchive("mt.zip", true, true, 1));
    ASSERT_TRUE(fs->addZipFileArchive("mt9.zip", true, true, 0));
  }
  void TearDown() override {
    // Gives up the fixture's reference first, so the process state is not reset under a file
    // system it still holds.
    fs = nullptr;
    CFileSystem::resetProcessState();
  }
  // Declared first and so destroyed last, after the file system that reads from it.
  TempDataFolder folder;
  std::vector<std::string> names;
  boost::intrusive_ptr<IFileSystem> fs;
};

}  // namespace

TEST_F(FileSystemThreads, WorkersOpenReadAndDropEntriesAtOnce) {
  // Each worker writes only its own element, and the vector is read after the joins, so no lock is
  // needed.
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> workers;
  IFileSystem* shared = fs.get();
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&, t] {
      for (int round = 0; round < 40; ++round) {
        // Workers start one file apart and each goes round all eight: worker 3 opens t3 in round
        // 0, worker 0 gets there in round 3. Over 40 rounds each worker reads each file five
        // times.
        size_t i = static_cast<size_t>((t + round) % 8);
        IReadFile* file = shared->createAndOpenFile(names[i].c_str());
        bool same = file && readAll(file) == patternBytes(4000, static_cast<unsigned>(i));
        if (file) file->drop();
        if (!same) ++mismatches[static_cast<size_t>(t)];
        // In rounds 9, 19, 29 and 39 idle pool handles are released while other workers may be
        // opening or reading entries.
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
      // The worker takes over the reference that the main thread got on opening, so its drop()
      // ends the entry on a different thread.
      IReadFile* f = open[static_cast<size_t>(i)];
      ok[static_cast<size_t>(i)] = readAll(f) == patternBytes(4000, static_cast<unsigned>(i));
      f->drop();
    });
  }
  EXPECT_TRUE(fs->removeFileArchive("mt.zip"));  // while the entries are read and dropped
  for (std::thread& w : workers) w.join();
  EXPECT_EQ(std::vector<int>(4, 1), ok);
}

// One archive holding stored and deflated entries, added as the game adds its texture
// archives (pool size 1): a stored entry read in small pieces on one thread never
// shares a file position with the deflated entries that another thread opens and reads
// meanwhile.
TEST_F(FileSystemThreads, StoredEntryReadsWhileDeflatedEntriesOfTheSameArchiveOpen) {
  folder.write("s.bin", patternBytes(6000, 40));
  folder.write("d.txt", textBytes(30000, 41));
  // The -n .bin option keeps files with that suffix uncompressed, so s.bin is stored and d.txt
  // deflated within one archive.
  ASSERT_FALSE(runZipTool(folder.path(), "mix.zip", "-9 -n .bin", {"s.bin", "d.txt"}).empty());
  ASSERT_TRUE(fs->addZipFileArchive("mix.zip", true, true, 1));
  const std::vector<unsigned char> stored = patternBytes(6000, 40);
  const std::vector<unsigned char> deflated = textBytes(30000, 41);
  IFileSystem* shared = fs.get();
  std::atomic<bool> storedDone(false);
  int storedWrong = 0;
  int deflatedWrong = 0;
  std::thread storedReader([&] {
    for (int round = 0; round < 1500; ++round) {
      IReadFile* file = shared->createAndOpenFile("s.bin");
      std::vector<unsigned char> got;
      // Small pieces stretch each read over many calls: 6000 bytes take 98 full pieces and a last
      // one of 22, which leaves many gaps for the other thread.
      unsigned char piece[61];
      int n;
      while (file && (n = file->read(piece, sizeof(piece))) > 0) got.insert(got.end(), piece, piece + n);
      // A failed open leaves got empty, so it counts as wrong as well.
      if (got != stored) ++storedWrong;
      if (file) file->drop();
    }
    storedDone = true;
  });
  std::thread deflatedReader([&] {
    // Keeps opening the deflated entry until the stored reader is through; the round limit bounds
    // the loop in any case.
    for (int round = 0; round < 100000 && !storedDone; ++round) {
      IReadFile* file = shared->createAndOpenFile("d.txt");
      if (!file || readAll(file) != deflated) ++deflatedWrong;
      if (file) file->drop();
    }
  });
  storedReader.join();
  deflatedReader.join();
  EXPECT_EQ(0, storedWrong);
  EXPECT_EQ(0, deflatedWrong);
}
