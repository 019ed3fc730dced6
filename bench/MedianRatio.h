// Benchmark main that runs every case at least five times and prints, for each measured
// case, the median of its wall time per iteration over the median of its reference
// case's, with the goal beside it:
//   "<case> / <reference>: median 0.245 over 5 runs (goal <= 0.30)"
// Colour codes only when the output is a terminal.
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

struct SMedianRatio {
  std::string measured;
  std::string reference;
  double goal;  // the ratio to stay at or below; 0 for none
};

class MedianRecordingReporter : public benchmark::ConsoleReporter {
 public:
  MedianRecordingReporter()
      : benchmark::ConsoleReporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                         : benchmark::ConsoleReporter::OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        samples[run.run_name.str()].push_back(run.GetAdjustedRealTime());
      }
    }
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, std::vector<double>> samples;
};

inline double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline int runWithMedianRatios(int argc, char** argv, const std::vector<SMedianRatio>& ratios) {
  // Five repetitions unless the command line asks for others; aggregates are not needed.
  std::vector<char*> args(argv, argv + argc);
  bool hasRepetitions = false;
  for (int i = 1; i < argc; ++i) hasRepetitions = hasRepetitions || std::strstr(argv[i], "--benchmark_repetitions");
  static char repetitions[] = "--benchmark_repetitions=5";
  static char noAggregates[] = "--benchmark_report_aggregates_only=false";
  if (!hasRepetitions) {
    args.push_back(repetitions);
    args.push_back(noAggregates);
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  MedianRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const SMedianRatio& ratio : ratios) {
    auto measured = reporter.samples.find(ratio.measured);
    auto reference = reporter.samples.find(ratio.reference);
    if (measured == reporter.samples.end() || reference == reporter.samples.end()) continue;
    double referenceTime = medianOf(reference->second);
    if (referenceTime <= 0) continue;
    char goal[32] = "no goal";
    if (ratio.goal > 0) std::snprintf(goal, sizeof goal, "goal <= %.2f", ratio.goal);
    std::printf("%s / %s: median %.3f over %zu runs (%s)\n", ratio.measured.c_str(), ratio.reference.c_str(),
                medianOf(measured->second) / referenceTime,
                std::min(measured->second.size(), reference->second.size()), goal);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace kestrbench
