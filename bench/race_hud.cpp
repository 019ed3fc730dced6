// The race HUD feed on a frame where nothing changed, against the same number of Flash
// data base reads: the feed only compares, so nothing reaches the movie.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "BenchRatio.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceStateWorld.h"
#include "menu/FlashDataBase.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

namespace {

// Movies and characters are tokens; the feed's ActionScript calls are counted.
class QuietWorld : public RaceStateWorld {
 public:
  long calls = 0;
  ::VivozuVE* Movie(int file) override { return reinterpret_cast<::VivozuVE*>(static_cast<intptr_t>(file * 64)); }
  swfcore::character* Find(::VivozuVE*, const char*) override {
    return reinterpret_cast<swfcore::character*>(static_cast<intptr_t>(++next * 16));
  }
  bool IsVisible(swfcore::character*) override { return false; }
  void SetVisible(swfcore::character*, bool) override {}
  bool Invoke(int, const char*, const char*, swfcore::as_value*, int) override {
    ++calls;
    return true;
  }
  void SetText(::VivozuVE*, swfcore::character*, const char*, bool) override {}
  void GotoFrame(::VivozuVE*, swfcore::character*, int) override {}
  void GotoLabel(::VivozuVE*, swfcore::character*, const char*) override {}
  void PlayAnim(::VivozuVE*, swfcore::character*, const char*) override {}
  void SetAlpha(swfcore::character*, float) override {}
  void SetScale(swfcore::character*, float) override {}
  bool IsEnabled(swfcore::character*) override { return false; }
  void SetMovieActive(int, bool) override {}
  RaceCar* Player(int) override { return nullptr; }
  int PlayerCount() override { return 0; }
  int ActivePlayersCount() override { return 0; }
  void HudCameraValue(float* v, float* lo, float* hi) override { *v = *lo = 0, *hi = 1; }
  const char* InGameMessage(int) override { return ""; }
  void ClearInGameMessages() override {}
  int next = 0;
};

QuietWorld s_world;
GS_Race* s_race = nullptr;


void SetUpRace() {
  if (s_race) return;
  RaceStateWorld::Install(&s_world);
  Game::GetStateStack()->m_currentMenu = eMenus(28);
  s_race = new GS_Race();
  s_race->m_isLoading = false;
  for (int i = 0; i < HUD_COUNT; ++i) s_race->m_hudHandles[i] = s_world.Find(nullptr, aHUD_HANDLES[i]);
  s_race->m_hudMovie = s_world.Movie(8);
  Game::GetFlashDB()->FlashDBResetHud();
  for (int i = 0; i < 3; ++i) s_race->RaceUpdateHud(16);  // every value sent once
}

void BM_HudFeedUnchanged(benchmark::State& state) {
  SetUpRace();
  long before = s_world.calls;
  for (auto _ : state) s_race->RaceUpdateHud(16);
  if (s_world.calls != before) state.SkipWithError("an unchanged frame reached the movie");
}
BENCHMARK(BM_HudFeedUnchanged);

void BM_FlashDataBaseReads(benchmark::State& state) {
  SetUpRace();
  FlashDataBase* db = Game::GetFlashDB();
  // The reads one unchanged racing frame of a lap race makes: the two numbers of the
  // controller's functions (value and type), the three message lines, the network
  // notice, the race type's frame and the four counter numbers.
  for (auto _ : state) {
    for (int label : {12, 17}) {
      benchmark::DoNotOptimize(db->ReadFromDBDouble(label));
      benchmark::DoNotOptimize(db->Value(label).is_number());
    }
    for (int label : {23, 24, 25, 11}) benchmark::DoNotOptimize(db->ReadFromDBString(label));
    benchmark::DoNotOptimize(db->ReadFromDBDouble(10));
    for (int label : {18, 32, 19, 33}) benchmark::DoNotOptimize(db->Value(label).is_number());
  }
}
BENCHMARK(BM_FlashDataBaseReads);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_HudFeedUnchanged", "BM_FlashDataBaseReads", 2.0}});
}
