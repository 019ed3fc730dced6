// SaveCurrentProfile (the main file and its backup, each written aside, synced and
// renamed over the old one, then the folder synced) against writing the same bytes as
// crash-safely by hand: each of the two files written aside with fwrite, synced, closed and
// renamed over the old one, then one sync of the folder; saves run in the frame of every
// change. The syncs wait on a
// disk that other programs write to as well, so the two sides take turns of a few saves
// inside every iteration: a turn and the reference's turn beside it meet the same traffic.
// Turns are timed on the wall clock, not in the processor (the syncs' waits are not
// processor time); the reference's time a save is reference_ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchPairedTurns.h"
#include "SCreationParameters.h"
#include "game/profile/ProfileManager.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "support/CareerSample.h"
#include "support/TempDataFolder.h"

namespace {

struct Fixture {
  Fixture() {
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    kestrtest::writeCareerSample(folder.path());
    Game::s_pInstance->Init();
    manager = Game::GetProfileManager();
    manager->SetCurrentProfile(ProfileManager::PROFILE_INIT);
    manager->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    manager->SaveCurrentProfile();
    const std::vector<unsigned char> b = folder.read("profile1.sav");
    bytes.assign(b.begin(), b.end());
  }
  kestrtest::TempDataFolder folder;
  ProfileManager* manager = nullptr;
  std::vector<uint8_t> bytes;
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void saveOnce(Fixture& f, uint32_t& cash) {
  f.manager->GetCurrentProfile()->m_cash = ++cash;
  f.manager->SaveCurrentProfile();
}

void writeBothOnce(Fixture& f) {
  for (const std::string& name : {f.folder.file("raw1.sav"), f.folder.file("raw1.bak")}) {
    const std::string aside = name + ".tmp";
    std::FILE* file = std::fopen(aside.c_str(), "wb");
    std::fwrite(f.bytes.data(), 1, f.bytes.size(), file);
    std::fflush(file);
    ::fsync(fileno(file));
    std::fclose(file);
    std::rename(aside.c_str(), name.c_str());
  }
  const int folder = ::open(f.folder.path().c_str(), O_RDONLY | O_DIRECTORY);
  ::fsync(folder);
  ::close(folder);
}

void BM_SaveCurrentProfile(benchmark::State& state) {
  Fixture& f = fixture();
  uint32_t cash = 0;
  kestrbench::pairedTurns(state, "BM_SaveCurrentProfile", {nullptr, nullptr, [&f, &cash] { saveOnce(f, cash); }},
                          {nullptr, nullptr, [&f] { writeBothOnce(f); }});
}

}  // namespace

BENCHMARK(BM_SaveCurrentProfile)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(kestrbench::PairedIterations);

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SaveCurrentProfile", "BM_CrashSafeWriteTwice", 1.15}});
}
