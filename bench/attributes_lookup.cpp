// Filling an attribute set with n named attributes and finding each by name, and the same
// with n named groups, for n = 1,000 and 16,000, against filling a std::unordered_map of
// the same names with one allocated object each and finding each. Each repetition reports
// the time per item. The lookups go through an index by name: where a scan of the list
// makes the time per item grow 16 times from 1,000 to 16,000, here it grows only as the
// reference's does (memory that no longer fits in the caches). Prints the median ratios
// of the set to the reference at both sizes, and of 16,000 to 1,000 for each.
#include <chrono>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "io/CAttributes.h"

using namespace strova::io;

namespace {

std::vector<std::string> names(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back("attribute" + std::to_string(i * 7919 % count));
  return out;
}

// Times body (over n items) once per iteration and reports the time per item.
template <class Body>
void timePerItem(benchmark::State& state, int n, Body body) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count() / n);
  }
}

void BM_AttributesFillAndFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> keys = names(n);
  timePerItem(state, n, [&] {
    CAttributes* set = new CAttributes();
    for (int i = 0; i < n; ++i) set->setAttribute(keys[size_t(i)].c_str(), i);  // finds, then appends
    int sum = 0;
    for (int i = n; i-- > 0;) sum += set->getInt(keys[size_t(i)].c_str());
    benchmark::DoNotOptimize(sum);
    set->drop();
  });
}

void BM_GroupsFillAndFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> keys = names(n);
  timePerItem(state, n, [&] {
    CAttributes* set = new CAttributes();
    for (int i = 0; i < n; ++i) {
      set->push(keys[size_t(i)].c_str());
      set->pop();
    }
    unsigned sum = 0;
    for (int i = n; i-- > 0;) {
      set->push(keys[size_t(i)].c_str());
      sum += set->getAttributeCount();
      set->pop();
    }
    benchmark::DoNotOptimize(sum);
    set->drop();
  });
}

struct SNamedObject {
  int Value;
  std::string Name;
};

void BM_NameMapFillAndFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> keys = names(n);
  timePerItem(state, n, [&] {
    std::unordered_map<std::string_view, SNamedObject*> map;
    for (int i = 0; i < n; ++i) {
      SNamedObject* object = new SNamedObject{i, keys[size_t(i)]};
      if (!map.emplace(std::string_view(object->Name), object).second) delete object;
    }
    int sum = 0;
    for (int i = n; i-- > 0;) sum += map.find(keys[size_t(i)])->second->Value;
    benchmark::DoNotOptimize(sum);
    for (auto& entry : map) delete entry.second;
  });
}

BENCHMARK(BM_NameMapFillAndFind)->Arg(1000)->Arg(16000)->UseManualTime()->Iterations(40)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AttributesFillAndFind)->Arg(1000)->Arg(16000)->UseManualTime()->Iterations(40)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_GroupsFillAndFind)->Arg(1000)->Arg(16000)->UseManualTime()->Iterations(40)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string attributes = "BM_AttributesFillAndFind/", groups = "BM_GroupsFillAndFind/",
                    reference = "BM_NameMapFillAndFind/", small = "1000/iterations:40/manual_time",
                    large = "16000/iterations:40/manual_time";
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{attributes + small, reference + small, 0},
                                          {attributes + large, reference + large, 0},
                                          {groups + small, reference + small, 0},
                                          {groups + large, reference + large, 0},
                                          {attributes + large, attributes + small, 0},
                                          {groups + large, groups + small, 0},
                                          {reference + large, reference + small, 0}});
}
