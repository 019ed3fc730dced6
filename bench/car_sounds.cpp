// The engine noise of a race's six cars on a running engine (both update threads and the
// output's thread at work): the latency of one frame's CarSounds::Update of all six, with
// RPM sweeping up and down, throttle changes, gear changes and turbo, as p50, p99 and the
// maximum, against the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "driver/DriverAndroid.h"
#include "engine/WumEngine.h"
#include "files/StreamMemoryBuffer.h"
#include "game/sound/CarSounds.h"

namespace {

const int kCars = 6;

struct Running {
  Running() {
    WumSetAndroidAPILevel(9);  // the output's own thread plays at 44.1 kHz
    engine = wum::WumEngine::GetWumEngine();
    engine->Initialize();
    // Eight half-second loops (11025 samples at 22050 Hz). Below, 0 to 2 serve as on-loops, 3 and
    // 4 as off-loops, 5 as rumble, 6 as clutch and blow-off, and 7 as spool and whistle.
    for (int i = 0; i < 8; ++i) {
      std::vector<int16_t> pcm(11025);
      // A sawtooth from -6000 to 5999 whose step of 31 + i gives each loop its own pitch. With i =
      // 0 it wraps after about 387 samples.
      for (size_t s = 0; s < pcm.size(); ++s) pcm[s] = static_cast<int16_t>((s * (31 + i)) % 12000 - 6000);
      wum::StreamMemoryBufferParams params{reinterpret_cast<unsigned char*>(pcm.data()),
                                           static_cast<int>(pcm.size() * 2), true, false};
      wum::TrackParams track{1, 22050, 16, static_cast<int>(pcm.size())};
      loops.push_back(engine->LoadDataSource(0, &params, 0, &track, 4));
    }
    for (int c = 0; c < kCars; ++c) {
      // The 3 and 2 match the numbers of on-loops and off-loops filled in below; change them
      // together.
      CSInitParameters init(3, 2);
      init.maxRPM = 7000;
      init.minRPM = 800;
      init.initialRPM = 800;
      init.onLoopsGain = 0.7f;
      init.offLoopsGain = 0.5f;
      // Each row is low, reference and high RPM. Neighbouring rows overlap, for example from 2500
      // to 3000, so the sweep passes through speeds where two loops are in range.
      const int on[3][3] = {{800, 1500, 3000}, {2500, 3500, 5000}, {4500, 6000, 7000}};
      for (int i = 0; i < 3; ++i) {
        init.onLoopsData[i] = loops[static_cast<size_t>(i)];
        init.onLoopsLowRPM[i] = on[i][0];
        init.onLoopsRefRPM[i] = on[i][1];
        init.onLoopsHighRPM[i] = on[i][2];
      }
      const int off[2][3] = {{0, 2000, 4000}, {3500, 5000, 7000}};
      for (int i = 0; i < 2; ++i) {
        init.offLoopsData[i] = loops[static_cast<size_t>(3 + i)];
        init.offLoopsLowRPM[i] = off[i][0];
        init.offLoopsRefRPM[i] = off[i][1];
        init.offLoopsHighRPM[i] = off[i][2];
      }
      init.rumbleEnabled = true;
      init.rumbleData = loops[5];
      init.rumbleGain = 0.6f;
      init.rumbleLowRPM = 1000;
      init.rumbleFullGainRPM = 2000;
      init.rumbleHighRPM = 6000;
      init.clutchEnabled = true;
      init.clutchData = loops[6];
      init.clutchGain = 0.8f;
      init.RPMFilterEnabled = true;
      cars.emplace_back(new CarSounds());
      cars.back()->Init(&init);
      TurboSoundSettings turbo(3);
      turbo.spoolData = loops[7];
      turbo.spoolGain = 0.4f;
      turbo.whistleEnabled = true;
      turbo.whistleData = loops[7];
      turbo.whistleGain = 0.3f;
      for (int i = 0; i < 3; ++i) turbo.blowOffData[i] = loops[6];
      turbo.blowOffGain = 0.5f;
      cars.back()->AddTurboSounds(&turbo);
    }
  }
  // The cars go first, then the data handles they were given, then the engine that issued those
  // handles.
  ~Running() {
    cars.clear();
    loops.clear();
    wum::WumEngine::DestroyWumEngine();
  }
  wum::WumEngine* engine;
  std::vector<wum::DataHandle> loops;
  std::vector<std::unique_ptr<CarSounds>> cars;
};

Running& running() {
  static Running r;
  return r;
}

void BM_SixCarsUpdate(benchmark::State& state) {
  Running& r = running();
  std::vector<double> latencies;
  int frame = 0;
  for (auto _ : state) {
    std::vector<CSUpdateParameters> params(kCars);
    for (int c = 0; c < kCars; ++c) {
      // A cycle lasts 240 frames, 4 s at 60 Hz. The cars are 37 frames apart, so in one frame they
      // are at different RPMs and mostly in different gears.
      const int phase = (frame + c * 37) % 240;
      CSUpdateParameters& p = params[static_cast<size_t>(c)];
      p.state = 2;
      // A triangle wave: phase 30 gives 2450 RPM, phase 120 the peak of 7400, and phase 210 gives
      // 2450 again. Throttle is on for the rising half, and the gear steps from 1 to 6 every 40
      // frames.
      p.RPM = 800 + (phase < 120 ? phase : 240 - phase) * 55;
      p.throttle = phase < 120 ? 1 : 0;
      p.gear = 1 + phase / 40;
      p.position[0] = static_cast<float>(c * 10);
      p.position[2] = 20.0f;
    }
    // The clock starts after the parameters are built, so a latency covers just the six Update
    // calls.
    auto t0 = std::chrono::steady_clock::now();
    for (int c = 0; c < kCars; ++c) r.cars[static_cast<size_t>(c)]->Update(&params[static_cast<size_t>(c)]);
    latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++frame;
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    // The indexes stay in range for any non-empty list. With 200 frames they are 100 and 198; with
    // 100 or fewer, p99 is the maximum.
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["max_ms"] = latencies.back();
  }
}

// One frame of a 60 Hz display: what the six cars' update must fit well inside.
void BM_Frame(benchmark::State& state) {
  // Nothing is waited for; the frame length is simply reported as the iteration's time.
  // UseManualTime makes the library use it and adds the "/manual_time" suffix that main's pair
  // must include.
  for (auto _ : state) state.SetIterationTime(1.0 / 60.0);
}

BENCHMARK(BM_SixCarsUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The limit of 0.1 allows the six updates about 1.67 ms of a 16.7 ms frame.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SixCarsUpdate", "BM_Frame/manual_time", 0.1}});
}
