// The profile files from outside bytes: the input's first part becomes "profile1.sav" and
// the rest "profile1.bak" (a two-byte length of the first part leads), over the sample
// catalogues, in a data folder held in memory. The main profile is made current (with its
// repair from the backup), saved, and loaded again by a fresh manager: the profile read back
// is the one saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "SCreationParameters.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "kestrbase/file/AFile.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "MemoryDataFolder.h"
#include "support/CareerSample.h"

namespace {

// Storage syncs change nothing a fuzz input can reach; they are skipped for speed.
int noSync(int) { return 0; }
const SAFileSystemCalls kCalls = {nullptr, nullptr, noSync, nullptr};

// The engine's file system moves the process into the data folder; the fuzzer's corpus and
// artifact paths may be relative to where it started.
std::string& StartFolder() {
  static std::string folder;
  return folder;
}

void BackToStart() {
  if (!StartFolder().empty() && ::chdir(StartFolder().c_str()) != 0) std::abort();
}

// The game is set up once, over the sample catalogues in a data folder held in memory.
kestrfuzz::MemoryDataFolder& Folder() {
  static kestrfuzz::MemoryDataFolder folder;
  static const bool ready = [] {
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) StartFolder() = cwd;
    std::free(cwd);
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    if (!kestrtest::writeCareerSample(folder.path()) || !Game::s_pInstance->Init()) std::abort();
    SetAFileSystemCalls(&kCalls);
    BackToStart();
    return true;
  }();
  (void)ready;
  return folder;
}

std::vector<uint8_t> Encoded(const PlayerProfile& p) {
  ProfileBytesSink sink;
  WriteProfileFile(p, sink);
  return sink.m_bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kestrfuzz::MemoryDataFolder& folder = Folder();
  size_t mainSize = size >= 2 ? (data[0] | (data[1] << 8)) : 0;
  const uint8_t* rest = data + (size >= 2 ? 2 : size);
  const size_t restSize = size >= 2 ? size - 2 : 0;
  if (mainSize > restSize) mainSize = restSize;
  if (!folder.write("profile1.sav", rest, mainSize) || !folder.write("profile1.bak", rest + mainSize, restSize - mainSize))
    std::abort();
  std::remove(folder.file("profileInit.sav").c_str());

  ProfileManager::ManageInstance(true);
  ProfileManager* manager = Game::GetProfileManager();
  manager->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
  manager->SaveCurrentProfile();
  const std::vector<uint8_t> saved = Encoded(*manager->GetCurrentProfile());

  ProfileManager fresh;
  fresh.m_currentSlot = ProfileManager::PROFILE_MAIN;
  if (fresh.LoadProfile(ProfileManager::PROFILE_MAIN) != 1) std::abort();
  if (Encoded(*fresh.GetCurrentProfile()) != saved) std::abort();
  BackToStart();
  return 0;
}
