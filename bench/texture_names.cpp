// Adding n textures under one taken name ("t": "t", "tA", "tB", ... as the unique names
// come), for n = 3,000 and 24,000, against adding the same n names given one by one (no
// search for a free name). Each repetition reports the time per texture. The search goes on
// from the suffix where the last one for the same name stopped, so it costs about one
// lookup a texture; the names themselves grow a letter every 26 textures, which both cases
// pay alike. Prints the median ratio of the search to the given names at each n, and of
// the time per texture of the search at 24,000 to that at 3,000 (a search from "A" each
// time would grow 8 times and more; goal 2).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/texture/CTextureManager.h"

using namespace strova;
using namespace strova::video;

namespace {

const core::dimension2d<int> One(1, 1);

std::vector<std::string> suffixedNames(int count) {
  // The names the search gives: A..Z, then B..B A and a letter.
  std::vector<std::string> out;
  out.push_back("t");
  for (int k = 1; k < count; ++k) {
    const int length = (k - 1) / 26 + 1;
    const char last = char('A' + (k - 1) % 26);
    out.push_back("t" + (length == 1 ? std::string(1, last) : std::string(size_t(length - 2), 'B') + "A" + last));
  }
  return out;
}

kestrtest::CRecordingVideoDriver& driver() {
  static kestrtest::CRecordingVideoDriver* s_driver = new kestrtest::CRecordingVideoDriver();
  return *s_driver;
}

template <class Add>
void timePerTexture(benchmark::State& state, int n, Add add) {
  for (auto _ : state) {
    std::unique_ptr<CTextureManager> manager(new CTextureManager(&driver()));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) add(*manager, i);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(elapsed.count() / n);
    if (manager->getTextureCount() != n) state.SkipWithError("a texture was not added");
  }
}

void BM_AddUnderTakenName(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  timePerTexture(state, n, [](CTextureManager& m, int) { m.addTexture(One, "t", EPF_R8G8B8A8, false); });
}

void BM_AddGivenNames(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::string> names = suffixedNames(n);
  timePerTexture(state, n,
                 [&](CTextureManager& m, int i) { m.addTexture(One, names[size_t(i)].c_str(), EPF_R8G8B8A8, false); });
}

BENCHMARK(BM_AddUnderTakenName)->Arg(3000)->Arg(24000)->UseManualTime()->Iterations(8)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AddGivenNames)->Arg(3000)->Arg(24000)->UseManualTime()->Iterations(8)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(
      argc, argv,
      {{"BM_AddUnderTakenName/3000/iterations:8/manual_time", "BM_AddGivenNames/3000/iterations:8/manual_time", 0},
       {"BM_AddUnderTakenName/24000/iterations:8/manual_time", "BM_AddGivenNames/24000/iterations:8/manual_time", 0},
       {"BM_AddUnderTakenName/24000/iterations:8/manual_time", "BM_AddUnderTakenName/3000/iterations:8/manual_time", 2.0}});
}
