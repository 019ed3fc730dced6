// Benchmark main that also prints how each measured case compares with its reference
// case from the same run: "<case> / <reference>: <ratio>" of the wall time per
// iteration (below 1 means faster than the reference).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrbench {

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    benchmark::ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

// pairs: (measured case name, reference case name), names as the benchmarks print them.
inline int runWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const auto& pair : pairs) {
    auto measured = reporter.times.find(pair.first);
    auto reference = reporter.times.find(pair.second);
    if (measured == reporter.times.end() || reference == reporter.times.end() || reference->second <= 0) continue;
    std::printf("%s / %s: %.3f\n", pair.first.c_str(), pair.second.c_str(), measured->second / reference->second);
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace kestrbench
