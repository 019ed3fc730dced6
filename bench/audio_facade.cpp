// Facade calls on a running engine (both update threads and the output's thread at work):
// the latency of each call of a game frame's worth (create, play, set gain, status, kill),
// with p50, p99 and the maximum as counters, against the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>
#include <kestrhost/opensles_control.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchRatio.h"
#include "driver/DriverAndroid.h"
#include "engine/WumEngine.h"
#include "files/StreamMemoryBuffer.h"

namespace {

struct Running {
  Running() {
    WumSetAndroidAPILevel(9);  // the output's own thread plays at 44.1 kHz
    engine = wum::WumEngine::GetWumEngine();
    engine->Initialize();
    std::vector<int16_t> pcm(22050);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 37) % 16000 - 8000);
    wum::StreamMemoryBufferParams params{reinterpret_cast<unsigned char*>(pcm.data()), static_cast<int>(pcm.size() * 2),
                                         true, false};
    wum::TrackParams track{1, 22050, 16, static_cast<int>(pcm.size())};
    data = engine->LoadDataSource(0, &params, 0, &track, 2);
  }
  ~Running() {
    data = wum::DataHandle();
    wum::WumEngine::DestroyWumEngine();
  }
  wum::WumEngine* engine;
  wum::DataHandle data;
};

Running& running() {
  static Running r;
  return r;
}

void BM_FacadeCalls(benchmark::State& state) {
  Running& r = running();
  std::vector<double> latencies;
  auto timed = [&](auto call) {
    auto t0 = std::chrono::steady_clock::now();
    call();
    latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  };
  for (auto _ : state) {
    wum::EmitterHandle e;
    timed([&] { e = r.engine->CreateEmitter(r.data, 0, nullptr); });
    timed([&] { r.engine->Play(e, false, 0.05f); });
    timed([&] { r.engine->SetGain(e, 0.5f, 0.1f); });
    timed([&] { benchmark::DoNotOptimize(r.engine->GetStatus(e)); });
    timed([&] { r.engine->Set3DEmitterPosition(e, 1.0f, 0.0f, -3.0f); });
    timed([&] { r.engine->KillEmitter(e); });
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_ms"] = latencies.back();
  }
}

// One frame of a 60 Hz display: what the game's calls must fit well inside.
void BM_Frame(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}

BENCHMARK(BM_FacadeCalls)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_FacadeCalls", "BM_Frame/manual_time", 0.1}});
}
