// The software mixer: 32 playing voices (mono with 3D gains and resampling, stereo direct)
// mixed into 1010-frame blocks, as the OpenSL ES output asks for them, against copying the
// same block (memcpy) and against the 22.9 ms that the block lasts. Prints each ratio.
#include <benchmark/benchmark.h>
#include <kestrhost/opensles_control.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "driver/DriverAndroid.h"

namespace {

const int kVoices = 32;
const int kFrames = 1010;

// Sets manual mode and the API level before it constructs the driver, then starts the voices. The
// benchmark itself calls FillBuffer for each block.
struct Mixer {
  Mixer() {
    kestrhost::SetSLManualMode(true);
    WumSetAndroidAPILevel(9);
    driver.reset(new wum::DriverAndroid());
    // 88,200 steps give four seconds of mono at 22,050 Hz but two seconds of stereo at 44,100 Hz.
    // The right channel is the left one negated.
    for (int i = 0; i < 44100 * 2; ++i) {
      double s = 9000.0 * std::sin(i * 0.05);
      mono.push_back(static_cast<int16_t>(s));
      stereo.push_back(static_cast<int16_t>(s));
      stereo.push_back(static_cast<int16_t>(-s));
    }
    float listener[3] = {0, 0, 0};
    driver->Set3DParameter(3, listener);
    for (int v = 0; v < kVoices; ++v) {
      bool isMono = v % 2 == 0;
      wum::TrackParams params{isMono ? 1 : 2, isMono ? 22050 : 44100, 16, 0};
      wum::DriverSourceInterface* source = driver->CreateDriverSource(&params, nullptr, 0);
      if (isMono) {
        int relative = 0;
        // Spreads the voices over x from -3 to 3 and z from -2 to -6, so none sits on the listener
        // at the origin. Voice 12 gets x = 5 - 3 = 2, z = -2 - 2 = -4 and pitch 1.12.
        float pos[3] = {static_cast<float>(v % 7) - 3.0f, 0.0f, -2.0f - v % 5};
        float vel[3] = {0.5f, 0.0f, 1.0f};
        source->Set3DParameter(0, &relative);
        source->Set3DParameter(8, pos);
        source->Set3DParameter(9, vel);
        source->SetPitch(1.0f + 0.01f * v);
      }
      source->SetGain(0.8f);
      source->Play();
      sources.push_back(source);
      monoVoice.push_back(isMono);
    }
  }
  // The body runs before the members are destroyed, so the driver still exists when its sources
  // are handed back.
  ~Mixer() {
    for (wum::DriverSourceInterface* s : sources) driver->DestroyDriverSource(s);
  }
  // Tops up each voice until it asks for no more, so that the next block has data from all 32.
  // UploadData takes bytes, hence size times 2.
  void feed() {
    for (size_t v = 0; v < sources.size(); ++v)
      while (sources[v]->NeedData()) {
        const std::vector<int16_t>& pcm = monoVoice[v] ? mono : stereo;
        sources[v]->UploadData(const_cast<int16_t*>(pcm.data()), static_cast<int>(pcm.size() * 2));
      }
  }
  std::unique_ptr<wum::DriverAndroid> driver;
  std::vector<wum::DriverSourceInterface*> sources;
  std::vector<bool> monoVoice;
  std::vector<int16_t> mono, stereo;
  short out[kFrames * 2];
};

Mixer& mixer() {
  static Mixer m;
  return m;
}

void BM_Mix32Voices(benchmark::State& state) {
  Mixer& m = mixer();
  for (auto _ : state) {
    // Feeding is inside the timed loop, so the uploads count towards the mixer's time.
    m.feed();
    m.driver->FillBuffer(m.out, kFrames);
    benchmark::DoNotOptimize(m.out);
  }
}

void BM_MemcpyBlock(benchmark::State& state) {
  std::vector<short> from(kFrames * 2, 7), to(kFrames * 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(short));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// The time one block lasts at 44.1 kHz: the budget of the output's callback.
void BM_BlockDuration(benchmark::State& state) {
  // Does no work: it reports 1010 / 44100 s as the time of each iteration.
  for (auto _ : state) state.SetIterationTime(static_cast<double>(kFrames) / 44100.0);
}

BENCHMARK(BM_Mix32Voices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlockDuration)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The library appends /manual_time to the name of a case registered with UseManualTime, and the
  // lookup needs that full name.
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_Mix32Voices", "BM_MemcpyBlock"},
                                          {"BM_Mix32Voices", "BM_BlockDuration/manual_time", 0.1}});
}
