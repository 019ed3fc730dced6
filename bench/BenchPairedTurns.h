// Benchmark cases for a measured side and its reference whose wall times the machine moves
// from one second to the next (a virtual machine's neighbours, frequency, the host's
// caches): both sides are timed inside every iteration of one case, in turns of a few
// frames, so each turn of the case is set against a turn of its reference a few
// milliseconds apart. A side is entered before its turn (its switch, then one untimed
// frame), so that it is timed running after itself; the side that goes first changes every
// iteration. A frame's preparation, if any, runs off the clock. The iteration time is the
// measured side's; a repetition's ratio is that of the two sums, printed by
// runWithMedianRatios (BenchRatio.h) under the pair's names:
//
//   void BM_Engine(benchmark::State& state) {
//     kestrbench::pairedTurns(state, "BM_Engine", {enterEngine, nullptr, engineFrame},
//                             {nullptr, nullptr, rawFrame});
//   }
//   BENCHMARK(BM_Engine)->UseManualTime()->Iterations(kestrbench::PairedIterations);
//   ...
//   return kestrbench::runWithMedianRatios(argc, argv, {{"BM_Engine", "BM_Raw", 1.2}});
//
// The iteration count is fixed: the library's own runs that guess a count would add
// ratios of their own.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "BenchRatio.h"

namespace kestrbench {

// Frames a side is timed over in one turn, and the iterations of a repetition.
const int PairedTurnFrames = 8;
const int PairedIterations = 30;

struct SPairedSide {
  std::function<void()> Enter;    // sets the side up after the other side ran (may be empty)
  std::function<void()> Prepare;  // makes what one frame uses up, off the clock (may be empty)
  std::function<void()> Frame;    // one timed unit of work
};

// Seconds one frame of the side takes, its preparation left out.
inline double timedFrame(const SPairedSide& side) {
  using Clock = std::chrono::steady_clock;
  if (side.Prepare) side.Prepare();
  const Clock::time_point begin = Clock::now();
  side.Frame();
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Enters the side, then times it over one turn; seconds a frame.
inline double timedTurn(const SPairedSide& side) {
  if (side.Enter) side.Enter();
  timedFrame(side);
  double sum = 0;
  for (int i = 0; i < PairedTurnFrames; ++i) sum += timedFrame(side);
  return sum / PairedTurnFrames;
}

inline void pairedTurns(benchmark::State& state, const std::string& name, const SPairedSide& measured,
                        const SPairedSide& reference) {
  double measuredSum = 0, referenceSum = 0;
  bool measuredFirst = true;
  for (auto _ : state) {
    double measuredTime = 0;
    if (measuredFirst) {
      measuredTime = timedTurn(measured);
      referenceSum += timedTurn(reference);
    } else {
      referenceSum += timedTurn(reference);
      measuredTime = timedTurn(measured);
    }
    measuredFirst = !measuredFirst;
    measuredSum += measuredTime;
    state.SetIterationTime(measuredTime);
  }
  if (state.iterations() == 0 || referenceSum <= 0) return;
  state.counters["reference_ms"] = 1e3 * referenceSum / static_cast<double>(state.iterations());
  state.counters["ratio"] = measuredSum / referenceSum;
  pairedRatios()[name].push_back(measuredSum / referenceSum);
}

}  // namespace kestrbench
