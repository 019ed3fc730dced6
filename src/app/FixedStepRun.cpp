#include "app/FixedStepRun.h"

#include <atomic>
#include <cstdlib>

#include "base/bx_random.h"
#include "base/bx_timer.h"
#include "menu/state/GS_MenuMain.h"
#include "os/RandomSources.h"
#include "os/Timer.h"
#include "platform/AppCallbacks.h"
#include "platform/hub/GameHeader.h"
#include "system/WumStep.h"

namespace {

std::atomic<bool> s_on{false};
std::atomic<int64_t> s_elapsedMs{0};
std::atomic<int> s_stepMs{16};

int64_t NowMs() { return FixedStepEpochSeconds * 1000 + s_elapsedMs.load(); }

void FrameTimeval(struct timeval* now) {
  const int64_t ms = NowMs();
  now->tv_sec = static_cast<time_t>(ms / 1000);
  now->tv_usec = static_cast<suseconds_t>((ms % 1000) * 1000);
}

uint64_t FrameMicros() { return static_cast<uint64_t>(NowMs()) * 1000u; }

void FrameWall(int64_t* seconds, int64_t* microseconds) {
  const int64_t ms = NowMs();
  *seconds = ms / 1000;
  *microseconds = (ms % 1000) * 1000;
}

int64_t FrameSeconds() { return NowMs() / 1000; }

void InstallClocks() {
  strova::os::Timer::setWallClock(&FrameTimeval);
  SetGameHeaderWallClock(&FrameTimeval);
  SetOSWallClock(&FrameTimeval);
  SetFrontEndWallClock(&FrameMicros);
  swfcore::bx_timer::set_clocks(&FrameWall, &FrameSeconds);
}

}  // namespace

void StartFixedStepRun(uint32_t seed, int frameMs) {
  s_stepMs.store(frameMs < 1 ? 1 : frameMs);
  s_elapsedMs.store(0);
  s_on.store(true);
  InstallClocks();
  strova::os::restartRandomSources(seed);
  // The generators that start from fixed seeds take the run's seed too, so that the seed
  // is the run's only input besides the script.
  srand48(static_cast<long>(seed));
  swfcore::bx_random::seed_random(seed);
  // The audio engine's threads step with the frames, so that a sound ends on the same frame
  // in every run (the game decides things from whether a sound still plays).
  wum::SetSteppedAudio(true);
}

void FixedStepFrameBegins() {
  if (!s_on.load()) return;
  s_elapsedMs.fetch_add(s_stepMs.load());
  wum::StepAudio(s_stepMs.load() / 1000.0);
}

bool IsFixedStepRun() { return s_on.load(); }

int64_t FixedStepElapsedMs() { return s_on.load() ? s_elapsedMs.load() : 0; }

void StopFixedStepRun() {
  s_on.store(false);
  s_elapsedMs.store(0);
  wum::SetSteppedAudio(false);
  strova::os::Timer::setWallClock(nullptr);
  SetGameHeaderWallClock(nullptr);
  SetOSWallClock(nullptr);
  SetFrontEndWallClock(nullptr);
  swfcore::bx_timer::set_clocks(nullptr, nullptr);
}
