// Benchmark main that prints how each measured case compares with its reference case
// from the same run, as the median over the repetitions of the ratio of their wall times
// per iteration (repetition i of the case against repetition i of the reference), with the
// goal beside it (a case that times its reference itself, in turns, gives its own ratios:
// BenchPairedTurns.h):
//
//   return kestrbench::runWithMedianRatios(argc, argv, {{"BM_Engine", "BM_Raw", 1.2}});
//   -> "BM_Engine / BM_Raw: median 1.05 over 5 repetitions (best 1.01, worst 1.12), goal <= 1.20"
//
// Five repetitions unless the command line asks for another number
// (--benchmark_repetitions=N), run in random turns across the cases unless it says
// otherwise (--benchmark_enable_random_interleaving). Colour codes only when standard
// output is a terminal.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kestrbench {

struct SRatioGoal {
  std::string Measured;   // case name as the benchmark prints it
  std::string Reference;  // its reference case
  double Goal = 0;        // the ratio the case must stay within; 0 for none
};

class CRepetitionReporter : public benchmark::ConsoleReporter {
 public:
  CRepetitionReporter()
      : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
        Times[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
  // Wall time per iteration of each repetition, in order, by case name.
  std::map<std::string, std::vector<double>> Times;
};

inline double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// The ratio of each repetition of measured against the same repetition of reference.
inline std::vector<double> repetitionRatios(const std::vector<double>& measured, const std::vector<double>& reference) {
  std::vector<double> ratios;
  for (size_t i = 0; i < measured.size() && i < reference.size(); ++i)
    if (reference[i] > 0) ratios.push_back(measured[i] / reference[i]);
  return ratios;
}

// Each repetition's ratio of a case over its reference, by the case's name, for cases that
// time both sides themselves (BenchPairedTurns.h).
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

inline int runWithMedianRatios(int argc, char** argv, const std::vector<SRatioGoal>& pairs) {
  std::vector<char*> args(argv, argv + argc);
  bool repetitionsGiven = false, interleavingGiven = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0) repetitionsGiven = true;
    if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0) interleavingGiven = true;
  }
  static char fiveRepetitions[] = "--benchmark_repetitions=5";
  static char interleaved[] = "--benchmark_enable_random_interleaving=true";
  if (!repetitionsGiven) args.push_back(fiveRepetitions);
  // Repetitions of the cases in random turns: a case and its reference see the same load.
  if (!interleavingGiven) args.push_back(interleaved);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  CRepetitionReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const SRatioGoal& pair : pairs) {
    // A case that timed its reference in turns beside it left its own ratios.
    auto paired = pairedRatios().find(pair.Measured);
    if (paired != pairedRatios().end()) {
      if (!paired->second.empty()) printRatio(pair, paired->second);
      continue;
    }
    auto measured = reporter.Times.find(pair.Measured);
    auto reference = reporter.Times.find(pair.Reference);
    if (measured == reporter.Times.end() || reference == reporter.Times.end()) continue;
    const std::vector<double> ratios = repetitionRatios(measured->second, reference->second);
    if (!ratios.empty()) printRatio(pair, ratios);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace kestrbench
