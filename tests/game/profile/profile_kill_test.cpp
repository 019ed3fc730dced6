// Saves that are killed at any moment or meet a failing disk: the profile files on storage
// always load, with the last completed save or the one being written, never a mix and
// never the defaults; the backup is never damaged.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>

#include <kestrhost/log_capture.h>

#include "ProfileFixture.h"
#include "game/career/TrackManager.h"
#include "kestrbase/file/AFile.h"

using namespace kestrtest;

namespace {

typedef PlayerProfile P;

// Save number k, spread over several blocks of the file so that a mix shows.
void makeSave(P& p, uint32_t k) {
  p.m_cash = k;
  p.m_winStreak = static_cast<int32_t>(k);
  p.m_trophies = k * 2654435761u;
  p.m_garage[8].carId = static_cast<int32_t>(k);
  p.m_controlSensitivity = static_cast<float>(k);
  Game::GetTrackMgr()->SetTrackState(11, static_cast<int>(k & 0x7FFF));
}

// True when the profile is entirely save k.
bool isSave(const P& p, uint32_t k) {
  return p.m_cash == k && p.m_winStreak == static_cast<int32_t>(k) && p.m_trophies == k * 2654435761u &&
         p.m_garage[8].carId == static_cast<int32_t>(k) && p.m_controlSensitivity == static_cast<float>(k) &&
         p.m_trackStates[11].state == static_cast<int16_t>(k & 0x7FFF);
}

class ProfileKill : public ProfileTest {
 protected:
  P& current() {
    manager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
    P& p = *manager()->GetCurrentProfile();
    p.Init(false);
    return p;
  }
  // The save in a file, or 0 when it does not load as one whole save.
  uint32_t saveIn(const std::string& name) {
    P p;
    p.Init(false);
    if (!readsBack(name, p)) return 0;
    return isSave(p, p.m_cash) ? p.m_cash : 0;
  }
};

[[noreturn]] void saveForever(ProfileManager* manager, int out, uint32_t first) {
  P& p = *manager->GetCurrentProfile();
  for (uint32_t k = first;; ++k) {
    makeSave(p, k);
    manager->SaveCurrentProfile();
    if (::write(out, &k, sizeof(k)) != sizeof(k)) ::_exit(1);
  }
}

}  // namespace

TEST_F(ProfileKill, AKillAtAnyMomentLeavesTheLastOrTheNextSave) {
  P& p = current();
  makeSave(p, 1);
  manager()->SaveCurrentProfile();
  uint32_t base = 1;
  std::mt19937 random(20261228);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      saveForever(manager(), channel[1], base + 1);
    }
    ::close(channel[1]);
    uint32_t last = base;
    uint32_t k = 0;
    // Let it complete a few saves, then kill it somewhere inside the next one.
    const int reports = std::uniform_int_distribution<int>(0, 3)(random);
    for (int i = 0; i < reports && ::read(channel[0], &k, sizeof(k)) == sizeof(k); ++i) last = k;
    volatile unsigned spin = 0;
    const unsigned spins = std::uniform_int_distribution<unsigned>(0, 200000)(random);
    for (unsigned i = 0; i < spins; ++i) spin = spin + 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(channel[0], &k, sizeof(k)) == sizeof(k)) last = k;
    ::close(channel[0]);

    const uint32_t main = saveIn("profile1.sav");
    const uint32_t backup = saveIn("profile1.bak");
    ASSERT_TRUE(main == last || main == last + 1) << "main " << main << " last " << last;
    ASSERT_TRUE(backup == last || backup == last + 1 || backup + 1 == last) << "backup " << backup;
    ASSERT_LE(backup, main) << "the backup follows the main file";
    ProfileManager fresh;
    fresh.m_currentSlot = ProfileManager::PROFILE_MAIN;
    ASSERT_EQ(fresh.LoadProfile(ProfileManager::PROFILE_MAIN), 1);
    ASSERT_TRUE(isSave(*fresh.GetCurrentProfile(), main));
    base = main;
  }
}

namespace {

// The file layer's faults: from call number failAt on, the chosen call fails.
int g_calls = 0;
int g_failAt = -1;
bool failsNow() { return g_failAt >= 0 && g_calls++ >= g_failAt; }

size_t fullDisk(const void* src, size_t size, size_t count, FILE* stream) {
  if (failsNow()) {
    errno = ENOSPC;
    return 0;
  }
  return std::fwrite(src, size, count, stream);
}
size_t shortWrite(const void* src, size_t size, size_t count, FILE* stream) {
  if (failsNow() && count > 1) return std::fwrite(src, size, count - 1, stream);
  return std::fwrite(src, size, count, stream);
}
int failedFsync(int fd) { return failsNow() ? (errno = EIO, -1) : ::fsync(fd); }
int failedRename(const char* from, const char* to) { return failsNow() ? (errno = EXDEV, -1) : std::rename(from, to); }

}  // namespace

TEST_F(ProfileKill, FaultsOfTheFileLayerKeepThePreviousSaveLoadable) {
  P& p = current();
  // Write calls of one file: version, options, 12 + 42 + 6 + 2 + 7 + 30 + 24 records, and
  // the three closing blocks.
  const int writesPerFile = 2 + 12 + 42 + 6 + 2 + 7 + 30 + 24 + 3;
  struct Fault {
    const char* name;
    SAFileSystemCalls calls;
    int firstFailingCall;
  };
  std::vector<Fault> faults = {
      {"a short write", {shortWrite, nullptr, nullptr, nullptr}, 40},
      {"a failed fsync", {nullptr, nullptr, failedFsync, nullptr}, 0},
      {"a failed rename", {nullptr, nullptr, nullptr, failedRename}, 0},
      {"a failed fsync of the backup", {nullptr, nullptr, failedFsync, nullptr}, 1},
  };
  for (int n = 0; n < 2 * writesPerFile; ++n) faults.push_back({"a full disk", {fullDisk, nullptr, nullptr, nullptr}, n});
  for (const Fault& fault : faults) {
    SCOPED_TRACE(std::string(fault.name) + " from call " + std::to_string(fault.firstFailingCall));
    SetAFileSystemCalls(nullptr);
    makeSave(p, 1);
    manager()->SaveCurrentProfile();
    ASSERT_EQ(saveIn("profile1.sav"), 1u);
    g_calls = 0;
    g_failAt = fault.firstFailingCall;
    SetAFileSystemCalls(&fault.calls);
    makeSave(p, 2);
    manager()->SaveCurrentProfile();
    SetAFileSystemCalls(nullptr);
    g_failAt = -1;
    const uint32_t main = saveIn("profile1.sav");
    const uint32_t backup = saveIn("profile1.bak");
    EXPECT_TRUE(main == 1 || main == 2) << main;
    EXPECT_EQ(backup, 1u) << "the backup is written only after a complete main file, and a failed one keeps its old bytes";
    EXPECT_FALSE(exists("profile1.sav.tmp"));
    EXPECT_FALSE(exists("profile1.bak.tmp"));
    if (fault.calls.write == fullDisk) {
      EXPECT_EQ(main, fault.firstFailingCall < writesPerFile ? 1u : 2u);
    }
  }
}

TEST_F(ProfileKill, ARepairFromTheBackupThatCannotBeWrittenPlaysOnWithTheBackup) {
  // The main file damaged (cut short), the backup holding save 7.
  P& p = current();
  makeSave(p, 7);
  manager()->SaveCurrentProfile();
  std::vector<unsigned char> main = folder.read("profile1.sav");
  main.resize(1000);
  const struct {
    const char* name;
    SAFileSystemCalls calls;
    int firstFailingCall;
  } faults[] = {
      {"a full disk", {fullDisk, nullptr, nullptr, nullptr}, 0},
      {"a short write", {shortWrite, nullptr, nullptr, nullptr}, 40},
      {"a failed fsync", {nullptr, nullptr, failedFsync, nullptr}, 0},
      {"a failed rename", {nullptr, nullptr, nullptr, failedRename}, 0},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    folder.write("profile1.sav", main);
    ProfileManager::ManageInstance(true);
    manager()->SetCurrentProfile(ProfileManager::PROFILE_INIT);
    // Only the rewrite of the main file from the backup meets the fault.
    g_calls = 0;
    g_failAt = fault.firstFailingCall;
    SetAFileSystemCalls(&fault.calls);
    manager()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    SetAFileSystemCalls(nullptr);
    g_failAt = -1;
    ASSERT_EQ(saveIn("profile1.sav"), 0u) << "the rewrite failed";
    EXPECT_EQ(manager()->GetCurrentSlot(), ProfileManager::PROFILE_MAIN);
    EXPECT_TRUE(isSave(*manager()->GetCurrentProfile(), 7)) << "the current profile is the backup's";
    manager()->SaveCurrentProfile();
    EXPECT_EQ(saveIn("profile1.sav"), 7u);
    EXPECT_EQ(saveIn("profile1.bak"), 7u) << "the next save keeps the backup's data";
  }
}

namespace {

// Files whose opens for reading fail, and files whose reads fail, as a failing card or a
// passing error of the system makes them.
std::set<std::string> g_noOpen;
std::set<std::string> g_noRead;
std::set<FILE*> g_failingStreams;

bool namedIn(const char* path, const std::set<std::string>& names) {
  const char* slash = std::strrchr(path, '/');
  return names.count(slash ? slash + 1 : path) != 0;
}
FILE* failingOpen(const char* path, const char* mode) {
  if (std::strcmp(mode, "rb") == 0 && namedIn(path, g_noOpen)) {
    errno = EIO;
    return nullptr;
  }
  FILE* stream = std::fopen(path, mode);
  if (stream && namedIn(path, g_noRead)) {
    g_failingStreams.insert(stream);
  } else {
    g_failingStreams.erase(stream);
  }
  return stream;
}
size_t failingRead(void* dst, size_t size, size_t count, FILE* stream) {
  if (g_failingStreams.count(stream)) {
    errno = EIO;
    return 0;
  }
  return std::fread(dst, size, count, stream);
}
const SAFileReadCalls kFailingReads = {failingOpen, failingRead};

}  // namespace

// A file that is there but cannot be opened or read is not taken for defaults: the backup
// is tried, and when it holds no progress either, no save writes over the files until the
// player resets the profile.
TEST_F(ProfileKill, AFileTheStartCannotReadKeepsItsProgress) {
  P& p = current();
  makeSave(p, 8);
  manager()->SaveCurrentProfile();
  const std::vector<unsigned char> eight = folder.read("profile1.sav");
  makeSave(p, 7);
  manager()->SaveCurrentProfile();
  const std::vector<unsigned char> seven = folder.read("profile1.sav");
  std::vector<unsigned char> cut = seven;
  cut.resize(1000);
  const std::vector<unsigned char> missing;
  const struct {
    const char* name;
    const std::vector<unsigned char>& main;
    const std::vector<unsigned char>& backup;
    std::set<std::string> noOpen, noRead;
    uint32_t nextStart;  // the save the next start without faults plays with
    bool kept;           // no save may write the files
  } cases[] = {
      {"the main file does not open beside a good backup", eight, seven, {"profile1.sav"}, {}, 7, false},
      {"the main file's reads fail beside a good backup", eight, seven, {}, {"profile1.sav"}, 7, false},
      {"the main file does not open beside a damaged backup", eight, cut, {"profile1.sav"}, {}, 8, true},
      {"a damaged main file beside a backup that does not open", cut, seven, {"profile1.bak"}, {}, 7, true},
      {"a damaged main file beside a backup whose reads fail", cut, seven, {}, {"profile1.bak"}, 7, true},
      {"a missing main file beside a backup that does not open", missing, seven, {"profile1.bak"}, {}, 7, true},
      {"neither file opens", eight, seven, {"profile1.sav", "profile1.bak"}, {}, 8, true},
  };
  const auto start = [this] {
    ProfileManager::ManageInstance(true);
    manager()->SetCurrentProfile(ProfileManager::PROFILE_INIT);
    manager()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(folder.file("profile1.sav").c_str());
    if (!c.main.empty()) folder.write("profile1.sav", c.main);
    folder.write("profile1.bak", c.backup);
    g_noOpen = c.noOpen;
    g_noRead = c.noRead;
    std::unique_ptr<kestrhost::LogCapture> capture(new kestrhost::LogCapture);
    SetAFileReadCalls(&kFailingReads);
    start();
    SetAFileReadCalls(nullptr);
    g_noOpen.clear();
    g_noRead.clear();
    g_failingStreams.clear();
    EXPECT_EQ(manager()->AreSlotFilesKept(ProfileManager::PROFILE_MAIN), c.kept);
    EXPECT_EQ(capture->contains("ProfileManager", "cannot be read"), c.kept) << "a run that is not saved says so";
    capture.reset();
    // A race's end, an option: the save after the start.
    manager()->SaveCurrentProfile();
    if (c.kept) {
      EXPECT_EQ(exists("profile1.sav"), !c.main.empty());
      if (!c.main.empty()) {
        EXPECT_EQ(folder.read("profile1.sav"), c.main) << "the main file is not written over";
      }
      EXPECT_EQ(folder.read("profile1.bak"), c.backup) << "the backup is not written over";
      EXPECT_FALSE(manager()->IsCurrentProfileUnsaved()) << "no save is due while the files are kept";
    } else {
      EXPECT_TRUE(isSave(*manager()->GetCurrentProfile(), 7)) << "the backup's progress is played";
      EXPECT_EQ(saveIn("profile1.sav"), 7u) << "the backup's progress survives in the main file";
      EXPECT_EQ(saveIn("profile1.bak"), 7u) << "and in the backup";
    }
    start();
    EXPECT_TRUE(isSave(*manager()->GetCurrentProfile(), c.nextStart)) << "the next start finds the progress";
  }

  // The player's reset writes over files the start could not read.
  folder.write("profile1.sav", eight);
  folder.write("profile1.bak", seven);
  g_noOpen = {"profile1.sav", "profile1.bak"};
  SetAFileReadCalls(&kFailingReads);
  start();
  SetAFileReadCalls(nullptr);
  g_noOpen.clear();
  ASSERT_TRUE(manager()->AreSlotFilesKept(ProfileManager::PROFILE_MAIN));
  manager()->ResetProfile();
  EXPECT_FALSE(manager()->AreSlotFilesKept(ProfileManager::PROFILE_MAIN));
  for (const char* f : {"profile1.sav", "profile1.bak"}) {
    P read;
    read.Init(false);
    ASSERT_TRUE(readsBack(f, read)) << f;
    EXPECT_EQ(read.m_cash, 0u) << f;
  }
}

namespace {

// From call number failAt on, `failing` calls of the chosen kind fail; then they succeed.
int g_failing = 0;
bool failsOnce() { return g_failAt >= 0 && g_calls++ >= g_failAt && g_failing-- > 0; }
size_t fullDiskOnce(const void* src, size_t size, size_t count, FILE* stream) {
  if (failsOnce()) {
    errno = ENOSPC;
    return 0;
  }
  return std::fwrite(src, size, count, stream);
}
int failedFsyncOnce(int fd) { return failsOnce() ? (errno = EIO, -1) : ::fsync(fd); }
int failedRenameOnce(const char* from, const char* to) { return failsOnce() ? (errno = EXDEV, -1) : std::rename(from, to); }

}  // namespace

// A save that fails once stays due and is made again, both whole files, at the next
// chance; a save that lands leaves nothing due.
TEST_F(ProfileKill, ASaveThatFailsOnceLandsWhenItIsMadeAgain) {
  P& p = current();
  const struct {
    const char* name;
    SAFileSystemCalls calls;
    int firstFailingCall;
    uint32_t mainAfterFault, backupAfterFault;
  } faults[] = {
      {"a full disk in the main file", {fullDiskOnce, nullptr, nullptr, nullptr}, 0, 1, 1},
      {"a full disk in the backup", {fullDiskOnce, nullptr, nullptr, nullptr}, 130, 2, 1},
      {"a failed sync of the main file", {nullptr, nullptr, failedFsyncOnce, nullptr}, 0, 1, 1},
      {"a failed rename of the backup", {nullptr, nullptr, nullptr, failedRenameOnce}, 1, 2, 1},
      // Both renamed, but not yet lasting.
      {"a failed sync of the folder", {nullptr, nullptr, failedFsyncOnce, nullptr}, 2, 2, 2},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    makeSave(p, 1);
    manager()->SaveCurrentProfile();
    ASSERT_FALSE(manager()->IsCurrentProfileUnsaved());
    g_calls = 0;
    g_failing = 1;
    g_failAt = fault.firstFailingCall;
    SetAFileSystemCalls(&fault.calls);
    makeSave(p, 2);
    manager()->SaveCurrentProfile();
    EXPECT_TRUE(manager()->IsCurrentProfileUnsaved());
    EXPECT_EQ(saveIn("profile1.sav"), fault.mainAfterFault);
    EXPECT_EQ(saveIn("profile1.bak"), fault.backupAfterFault);
    // The storage works again (the fault happened once): the retry lands.
    manager()->SaveUnsavedProfile();
    SetAFileSystemCalls(nullptr);
    g_failAt = -1;
    EXPECT_FALSE(manager()->IsCurrentProfileUnsaved());
    EXPECT_EQ(saveIn("profile1.sav"), 2u);
    EXPECT_EQ(saveIn("profile1.bak"), 2u);
  }
}
