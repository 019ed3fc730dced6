// 1,000 hinted track evaluations per frame (500 positions, 500 rotations over 64 keys
// each, time moving 16 ms a frame) against a plain loop interpolating the same keys
// (lerp, glm's slerp) with the same moving key index.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "engine/collada/AnimationTestSupport.h"

using namespace strova::collada;

namespace {

const int Tracks = 500, Keys = 64, FrameMs = 16, KeyMs = 50;

struct Fixture {
  Fixture() {
    std::vector<int32_t> times(Keys);
    for (int k = 0; k < Keys; ++k) times[k] = k * KeyMs;
    for (int i = 0; i < Tracks; ++i) {
      std::vector<float> p(3 * Keys), q(4 * Keys);
      for (int k = 0; k < 3 * Keys; ++k) p[k] = std::sin(0.1f * (k + i));
      for (int k = 0; k < Keys; ++k) {
        const glm::quat g = glm::angleAxis(0.05f * k + 0.01f * i, glm::normalize(glm::vec3(1, 2, 3)));
        q[4 * k] = g.x, q[4 * k + 1] = g.y, q[4 * k + 2] = g.z, q[4 * k + 3] = g.w;
      }
      positions.push_back(p);
      rotations.push_back(q);
      for (int kind = 0; kind < 2; ++kind) {
        kestrtest::AnimationDataBlock block;
        block.addS32(times);
        block.addFloats(kind ? q : p);
        animations.emplace_back(new test::MemoryAnimation(kind ? 5 : 1));
        animations.back()->finish(block);
      }
    }
    keyTimes = times;
  }
  std::vector<std::unique_ptr<test::MemoryAnimation>> animations;
  std::vector<std::vector<float>> positions, rotations;
  std::vector<int32_t> keyTimes;
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_HintedTrackEvaluations(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<int> hints(f.animations.size(), 0);
  float out[4];
  int time = 0;
  for (auto _ : state) {
    time = (time + FrameMs) % (Keys * KeyMs);
    if (time < FrameMs) std::fill(hints.begin(), hints.end(), 0);
    for (size_t i = 0; i < f.animations.size(); ++i) {
      const test::MemoryAnimation& m = *f.animations[i];
      m.track()->getValue(m.accessor(), time, out, hints[i], true);
      benchmark::DoNotOptimize(out);
    }
  }
}

void BM_PlainInterpolationLoop(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<int> keys(f.animations.size(), 0);
  float out[4];
  int time = 0;
  for (auto _ : state) {
    time = (time + FrameMs) % (Keys * KeyMs);
    if (time < FrameMs) std::fill(keys.begin(), keys.end(), 0);
    for (int i = 0; i < Tracks; ++i) {
      for (int kind = 0; kind < 2; ++kind) {
        int& k = keys[2 * i + kind];
        while (k + 1 < Keys && f.keyTimes[k + 1] <= time) ++k;
        const float t = k + 1 < Keys ? float(time - f.keyTimes[k]) / float(f.keyTimes[k + 1] - f.keyTimes[k]) : 0;
        const int n = k + 1 < Keys ? k + 1 : k;
        if (kind == 0) {
          const float* p = f.positions[i].data();
          for (int c = 0; c < 3; ++c) out[c] = p[3 * k + c] + t * (p[3 * n + c] - p[3 * k + c]);
        } else {
          const float* q = f.rotations[i].data();
          const glm::quat r = glm::slerp(glm::quat(q[4 * k + 3], q[4 * k], q[4 * k + 1], q[4 * k + 2]),
                                         glm::quat(q[4 * n + 3], q[4 * n], q[4 * n + 1], q[4 * n + 2]), t);
          out[0] = r.x, out[1] = r.y, out[2] = r.z, out[3] = r.w;
        }
        benchmark::DoNotOptimize(out);
      }
    }
  }
}

BENCHMARK(BM_HintedTrackEvaluations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainInterpolationLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_HintedTrackEvaluations", "BM_PlainInterpolationLoop", 1.5}});
}
