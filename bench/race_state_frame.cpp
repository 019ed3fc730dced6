// The race state's racing frame on the sample track, on the null video driver: the whole
// game on a copy of the shipped sample data folder, driven to the normal racing page with
// the pedal held (the player's car and the sample race's AI cars on the track), then one
// frame of the hub (the race state's update with its page, the scene, the camera, the
// Flash movies, the draw of the scene and of the HUD) against the same frame with the race
// steps skipped: the state's base update alone (fade, scene, engine animation, camera,
// scene audio, Flash movies) and no page, written out as the hub makes its frame. What the
// ratio shows is what the race's own steps cost on top of the frame that carries them: the
// pause checks, the rules, slow motion, scripts, scene objects, the havoc voice, the HUD
// feed, the race end, the pause menu and the page's controls, nitro and camera mode.
// Prints the median ratio (goal: at most 1.1) and the frames made on each page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "support/game/RaceStart.h"
#include "SCreationParameters.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "support/TempDataFolder.h"

namespace {

const int Width = 800, Height = 480, FrameMs = 16;
// Iterations of a repetition, two frames each: five repetitions make 2,000 frames, some
// 32 s of the race, all on the racing page with the pedal held from the start.
const int Iterations = 200, Repetitions = 5;

struct SRace {
  kestrtest::TempDataFolder Folder;
  std::unique_ptr<kestrtest::CRaceStart> Race;
  std::map<int, unsigned> FramesByMenu;  // frames made, by the menu they ended on

  SRace() {
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Race.reset(new kestrtest::CRaceStart(Folder.path(), Width, Height, FrameMs, [] { appRender(); }));
  }
  bool racing() const { return Race && Race->Racing; }

  // The hub's frame: its update (touches, pads, the state and its page) and its draw.
  void frame() {
    FixedStepFrameBegins();
    Game* hub = Game::s_pInstance;
    hub->GameUpdate(FrameMs);
    hub->GameRender();
    count();
  }

  // The same frame with the race steps skipped: the hub's update written out with the
  // state's base update in place of the race state's, and the page set aside for the
  // update and the draw.
  void frameWithoutRaceSteps() {
    FixedStepFrameBegins();
    Game* hub = Game::s_pInstance;
    Game::s_nTrueDT = FrameMs;
    hub->m_gameTime += FrameMs;
    hub->ProcessMouseEvents();
    hub->ProcessGamePads();
    BaseState* state = Game::GetCurrentState();
    GP_Base* page = state->m_pCurrentPage;
    state->m_pCurrentPage = nullptr;
    state->BaseState::StateUpdate(FrameMs);
    if (SoundManager* sound = SoundManager::PeekInstance()) sound->RandomMusicUpdate();
    hub->GameRender();
    state->m_pCurrentPage = page;
    count();
  }

  void count() { ++FramesByMenu[static_cast<int>(Game::GetStateStack()->m_currentMenu)]; }
};

SRace& race() {
  static SRace* r = new SRace();  // kept to the end: the application outlives the cases
  return *r;
}

bool ready(benchmark::State& state) {
  if (!race().racing()) state.SkipWithError("the race did not reach its racing page");
  return race().racing();
}

// Each iteration makes one frame of each kind, in turns (the measured one first in every
// other iteration), and times both: the two kinds see the same moments of the race, which
// moves on under them, and each frame follows one of the other kind as often as its own.
// A repetition's ratio is that of its two sums; the iteration time is the measured frame's.
std::vector<double> g_ratios;

void BM_RaceStateFrame(benchmark::State& state) {
  if (!ready(state)) return;
  SRace& r = race();
  bool first = true;
  double measuredSum = 0, skippedSum = 0;
  for (auto _ : state) {
    double measured = 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool measuredTurn = (turn == 0) == first;
      const auto start = std::chrono::steady_clock::now();
      if (measuredTurn) r.frame();
      else r.frameWithoutRaceSteps();
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (measuredTurn) measured = took;
      else skippedSum += took;
    }
    measuredSum += measured;
    first = !first;
    state.SetIterationTime(measured);
  }
  state.counters["skipped_us"] = benchmark::Counter(1e6 * skippedSum / static_cast<double>(state.iterations()));
  state.counters["ratio"] = measuredSum / skippedSum;
  g_ratios.push_back(measuredSum / skippedSum);
}
BENCHMARK(BM_RaceStateFrame)->UseManualTime()->Iterations(Iterations)->Repetitions(Repetitions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  const SRace& r = race();
  if (!r.racing()) {
    std::filesystem::remove_all(r.Folder.path());
    return 0;
  }
  if (!g_ratios.empty())
    std::printf("race state frame / the same frame with the race steps skipped: median %.3f over %zu repetitions "
                "(best %.3f, worst %.3f), goal <= 1.10\n",
                kestrbench::median(g_ratios), g_ratios.size(), *std::min_element(g_ratios.begin(), g_ratios.end()),
                *std::max_element(g_ratios.begin(), g_ratios.end()));
  std::printf("frames made, by the menu they ended on:");
  for (const auto& entry : r.FramesByMenu) std::printf(" %d: %u", entry.first, entry.second);
  std::printf(" (%d is the racing page)\n", kestrtest::CRaceStart::RacingPage);
  benchmark::Shutdown();
  // The game stays up to the end; its copy of the data folder goes.
  std::filesystem::remove_all(r.Folder.path());
  return 0;
}
