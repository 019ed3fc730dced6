// Saves that are killed at any moment or meet a failing disk: the profile files on storage
// always load, with the last completed save or the one being written, never a mix and
// never the defaults; the backup is never damaged.
#include <gtest/gtest.h>

#include <errno.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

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
