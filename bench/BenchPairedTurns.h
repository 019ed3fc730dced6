// Benchmark harness for a case and its reference whose wall times the machine moves from
// one second to the next (a virtual machine's neighbours, frequency, the host's caches):
// both sides are timed inside every iteration of one case, in turns of a few frames, so
// each turn of the case is set against a turn of its reference a few milliseconds apart.
// A side is entered before its turn (its switch, then one untimed frame), so that it is
// timed running after itself; the side that goes first changes every iteration. The
// iteration time is the measured side's; a repetition's ratio is that of the two sums.
//
//   void BM_Engine(benchmark::State& state) {
//     kestrbench::pairedTurns(state, "BM_Engine", {enterEngine, engineFrame}, {enterRaw, rawFrame});
//   }
//   BENCHMARK(BM_Engine)->UseManualTime()->Iterations(kestrbench::PairedIterations);
//   ...
//   return kestrbench::runPaired(argc, argv, {{"BM_Engine", "BM_Raw", 1.2}});
//   -> "BM_Engine / BM_Raw: median 1.05 over 5 repetitions (best 1.01, worst 1.12), goal <= 1.20"
//
// The iteration count is fixed: the library's own runs that guess a count would add
// ratios of their own. Five repetitions unless the command line asks for another number.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace kestrbench {

// Frames a side is timed over in one turn, and the iterations of a repetition.
const int PairedTurnFrames = 8;
const int PairedIterations = 30;

struct SPairedSide {
  std::function<void()> Enter;  // sets the side up after the other side ran (may be empty)
  std::function<void()> Frame;  // one timed unit of work
};

// Each repetition's ratio of measured over reference, by the measured case's name.
inline std::map<std::string, std::vector<double>>& pairedRatios() {
  static std::map<std::string, std::vector<double>> ratios;
  return ratios;
}

inline void printRatio(const SRatioGoal& pair, const std::vector<double>& ratios) {
  std::printf("%s / %s: median %.3f over %zu repetitions (best %.3f, worst %.3f)", pair.Measured.c_str(),
              pair.Reference.c_str(), median(ratios), ratios.size(), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  if (pair.Goal > 0) std::printf(", goal <= %.2f", pair.Goal);
  std::printf("\n");
}

// Enters the side, then times it over one turn; seconds a frame.
inline double timedTurn(const SPairedSide& side) {
  using Clock = std::chrono::steady_clock;
  if (side.Enter) side.Enter();
  side.Frame();
  const Clock::time_point begin = Clock::now();
  for (int i = 0; i < PairedTurnFrames; ++i) side.Frame();
  return std::chrono::duration<double>(Clock::now() - begin).count() / PairedTurnFrames;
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

// Runs the cases (five repetitions unless the command line says otherwise) and prints each
// pair's median ratio.
inline int runPaired(int argc, char** argv, const std::vector<SRatioGoal>& pairs) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
  static char fiveRepetitions[] = "--benchmark_repetitions=5";
  if (!repetitionsGiven) args.push_back(fiveRepetitions);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  for (const SRatioGoal& pair : pairs) {
    auto found = pairedRatios().find(pair.Measured);
    if (found != pairedRatios().end() && !found->second.empty()) printRatio(pair, found->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace kestrbench
