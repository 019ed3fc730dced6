// Benchmark main for cases whose figure the machine's load moves: every repetition is a
// run of its own of one case, and the cases take turns, forwards in one round and
// backwards in the next (A B, B A, A B, ...), so that repetition i of a case and
// repetition i of its reference run a moment apart and a load that drifts over the rounds
// reaches both sides alike. Prints the same median ratio lines as runWithMedianRatios:
//
//   return kestrbench::runAlternating(argc, argv, {{"BM_Engine", "BM_Raw", 1.2}});
//
// Five rounds unless the command line asks for another number (--benchmark_repetitions=N);
// a --benchmark_filter given narrows the cases that run (a filter that does not compile runs none).
#pragma once

#include <benchmark/benchmark.h>
#include <regex.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace kestrbench {

// Prints the run's context (machine, caches, load) once, however many runs follow.
class CAlternatingReporter : public CRepetitionReporter {
 public:
  bool ReportContext(const Context& context) override {
    if (ContextShown) return true;
    ContextShown = true;
    return CRepetitionReporter::ReportContext(context);
  }

 private:
  bool ContextShown = false;
};

// The cases of the pairs, each once, in the order the pairs name them.
inline std::vector<std::string> alternatingCases(const std::vector<SRatioGoal>& pairs) {
  std::vector<std::string> cases;
  for (const SRatioGoal& pair : pairs)
    for (const std::string* name : {&pair.Measured, &pair.Reference})
      if (std::find(cases.begin(), cases.end(), *name) == cases.end()) cases.push_back(*name);
  return cases;
}

// The case name as a filter that picks that case alone.
inline std::string exactFilter(const std::string& name) {
  std::string filter = "^";
  for (char c : name) {
    if (std::strchr("\\^$.|?*+()[]{}", c)) filter += '\\';
    filter += c;
  }
  return filter + "$";
}

// Whether the command line's filter (a regular expression; with a leading '-', the cases
// it leaves out) lets the case run.
inline bool filterPicks(const std::string& filter, const std::string& name) {
  if (filter.empty() || filter == "." || filter == "all") return true;
  const bool negative = filter[0] == '-';
  regex_t pattern;
  if (regcomp(&pattern, filter.c_str() + (negative ? 1 : 0), REG_EXTENDED | REG_NOSUB) != 0) return false;
  const bool found = regexec(&pattern, name.c_str(), 0, nullptr, 0) == 0;
  regfree(&pattern);
  return found != negative;
}

inline void printRatio(const SRatioGoal& pair, const std::vector<double>& ratios) {
  std::printf("%s / %s: median %.3f over %zu repetitions (best %.3f, worst %.3f)", pair.Measured.c_str(),
              pair.Reference.c_str(), median(ratios), ratios.size(), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  if (pair.Goal > 0) std::printf(", goal <= %.2f", pair.Goal);
  std::printf("\n");
}

inline int runAlternating(int argc, char** argv, const std::vector<SRatioGoal>& pairs) {
  // The rounds are counted here: each run is one repetition of one case, in fixed turns.
  int rounds = 5;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--benchmark_repetitions=", 24) == 0) {
      rounds = std::max(1, std::atoi(argv[i] + 24));
      continue;
    }
    if (std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0) continue;
    args.push_back(argv[i]);
  }
  static char oneRepetition[] = "--benchmark_repetitions=1";
  args.push_back(oneRepetition);
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

  const std::string given = benchmark::GetBenchmarkFilter();
  std::vector<std::string> cases;
  for (const std::string& name : alternatingCases(pairs))
    if (filterPicks(given, name)) cases.push_back(name);
  CAlternatingReporter reporter;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& name : cases) benchmark::RunSpecifiedBenchmarks(&reporter, exactFilter(name));
    std::reverse(cases.begin(), cases.end());
  }
  for (const SRatioGoal& pair : pairs) {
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
