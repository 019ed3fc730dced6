// The built-in classes against the standard tools on the same work: Array.sort with the
// NUMERIC flag against std::sort of the same doubles (both start from the same shuffled
// values each time), and String.split(',') of a 10,000-field text against a
// std::string::find loop that builds the same bx_strings. Prints each ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "swfcore/as/classes/as_array_methods.h"
#include "swfcore/as/classes/as_string.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/player.h"

using namespace swfcore;

namespace {

// Each pair does the same job on identical generated input, once through the player's native
// method and once with the standard library. The script side builds a player and an environment,
// leaves one argument on the environment's stack, and calls the method directly with a hand-made
// fn_call, so no script lookup is timed.
const int kCount = 10000;

// The fixed seed gives both sort benchmarks the same sequence, although each calls this for
// itself.
std::vector<double> shuffledNumbers() {
  std::mt19937 random(77);
  std::uniform_real_distribution<double> unit(-1e6, 1e6);
  std::vector<double> values(kCount);
  for (double& v : values) v = unit(random);
  return values;
}

void BM_ArraySortNumeric(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  const std::vector<double> values = shuffledNumbers();
  smart_ptr<as_array> a(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
  as_environment env(p.get_ptr());
  // Pushed once, outside the timing; each iteration's fn_call refers to it by a count of 1 and the
  // top index.
  env.push(as_value(16));  // NUMERIC
  as_value this_value(a.get_ptr());
  for (auto _ : state) {
    // Emptying and refilling the array is inside the timed loop, as the copy is in the std::sort
    // benchmark.
    a->m_values.resize(0);
    for (double v : values) a->push(as_value(v));
    as_value result;
    fn_call fn(&result, a.get_ptr(), &this_value, &env, 1, env.get_top_index(), "sort");
    as_array_sort(fn);
    benchmark::DoNotOptimize(a->m_values[0]);
  }
}
BENCHMARK(BM_ArraySortNumeric);

void BM_StdSortDoubles(benchmark::State& state) {
  const std::vector<double> values = shuffledNumbers();
  std::vector<double> sorted;
  for (auto _ : state) {
    // Restores the shuffled order; otherwise every iteration after the first would sort sorted
    // data.
    sorted = values;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(BM_StdSortDoubles);

// The comma goes before each field but the first, so there are exactly kCount fields and no empty
// one. The text starts "field0,field7919", and field 13 is 102947 % 100003 = 2944.
std::string fieldText() {
  std::string text;
  for (int i = 0; i < kCount; ++i) {
    if (i > 0) text += ',';
    text += "field" + std::to_string(i * 7919 % 100003);
  }
  return text;
}

void BM_StringSplit(benchmark::State& state) {
  smart_ptr<player> p(new (swf::MEMHINT_DEFAULT) player(nullptr));
  as_environment env(p.get_ptr());
  env.push(as_value(","));
  const as_value subject(fieldText().c_str());
  for (auto _ : state) {
    as_value result;
    // The string is passed as the this value, with a null object pointer, since it is a plain
    // value and not an object.
    fn_call fn(&result, nullptr, &subject, &env, 1, env.get_top_index(), "split");
    string_split(fn);
    benchmark::DoNotOptimize(result.to_object());
  }
}
BENCHMARK(BM_StringSplit);

void BM_FindLoopSplit(benchmark::State& state) {
  const std::string text = fieldText();
  for (auto _ : state) {
    std::vector<bx_string> pieces;
    size_t start = 0;
    // Each turn takes the text from start up to the next comma. The last field has no comma after
    // it, so it ends at the text's size and is stored before the break.
    for (;;) {
      const size_t comma = text.find(',', start);
      const size_t end = comma == std::string::npos ? text.size() : comma;
      // The substr copy supplies the terminating zero that the C string constructor needs.
      pieces.emplace_back(text.substr(start, end - start).c_str());
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    benchmark::DoNotOptimize(pieces.data());
  }
}
BENCHMARK(BM_FindLoopSplit);

}  // namespace

int main(int argc, char** argv) {
  standard_method_map_init();
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_ArraySortNumeric", "BM_StdSortDoubles", 5.0},
                                          {"BM_StringSplit", "BM_FindLoopSplit", 4.0}});
}
