// 1,000 hinted track evaluations per frame (500 positions, 500 rotations over 64 keys
// each, time moving 16 ms a frame) against a plain loop interpolating the same keys
// (lerp, glm's slerp) with the same moving key index. The tracks are held as a scene
// file's animations are: records, samplers and channels in one array each, every track's
// key times and values as sources of one checked data block; the loop reads each track's
// own key times and values where the tracks find them, in the data block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "collada/animation/CColladaAnimationTrack.h"
#include "collada/animation/SColladaAnimationAccessor.h"
#include "collada/database/CColladaDatabase.h"
#include "support/AnimationWriter.h"

using namespace strova::collada;

namespace {

// One lazily built fixture holds 1,000 animations, and both benchmarks read their keys from the
// same block of bytes. Its constructor writes the sources, builds and checks the block, looks up
// each track, and only then records where that track's elements lie. Each benchmark keeps its own
// key index per track, carried from frame to frame and zeroed when time wraps. Even indices are
// position tracks and odd ones rotations, an order the plain loop relies on.
const int Tracks = 500, Keys = 64, FrameMs = 16, KeyMs = 50;

struct Fixture {
  Fixture() {
    std::vector<int32_t> times(Keys);
    for (int k = 0; k < Keys; ++k) times[k] = k * KeyMs;
    kestrtest::AnimationDataBlock block;
    const int count = 2 * Tracks;
    // The arrays get their full size before any address is taken: each animation keeps pointers
    // into samplers and channels, which a later resize could leave dangling.
    samplers.resize(count);
    channels.resize(count);
    animations.resize(count);
    for (int i = 0; i < Tracks; ++i) {
      std::vector<float> p(3 * Keys), q(4 * Keys);
      for (int k = 0; k < 3 * Keys; ++k) p[k] = std::sin(0.1f * (k + i));
      for (int k = 0; k < Keys; ++k) {
        const glm::quat g = glm::angleAxis(0.05f * k + 0.01f * i, glm::normalize(glm::vec3(1, 2, 3)));
        // Stored as x, y, z, w, while glm::quat's constructor takes w first, so the plain loop
        // passes element 4 * k + 3 ahead of the others.
        q[4 * k] = g.x, q[4 * k + 1] = g.y, q[4 * k + 2] = g.z, q[4 * k + 3] = g.w;
      }
      for (int kind = 0; kind < 2; ++kind) {
        // Pair i fills slots 2 * i and 2 * i + 1: pair 3 has its position track at 6 and its
        // rotation track at 7.
        const int j = 2 * i + kind;
        SAnimationSampler& sampler = samplers[j];
        sampler.Interpolation = 1;
        sampler.TimeType = 4;
        sampler.TimeSource = block.addS32(times);
        sampler.ValueSource = block.addFloats(kind ? q : p);
        sampler.ValueType = 6;
        sampler.ComponentCount = 1;
        channels[j].Target = "target";
        channels[j].Type = kind ? SChannel::ROTATION : SChannel::POSITION;
      }
    }
    bytes = block.build();
    // The block is handed a pointer into bytes, which is a member declared before data and so is
    // destroyed after it.
    data.reset(new SAnimationDataBlock(bytes.data(), static_cast<uint32_t>(bytes.size()), nullptr));
    // Once ready turns false it stays false: the && skips the remaining checks and no more element
    // pointers are pushed, so the plain arrays may be shorter than the animations.
    ready = data->checkSources();
    for (int j = 0; j < count; ++j) {
      SAnimation& a = animations[j];
      a.Id = "track";
      a.Samplers = &samplers[j];
      a.Channels = &channels[j];
      a.ChannelCount = 1;
      a.Index = j;
      // The lookup gets the animation itself, so its samplers, channels and index are set first;
      // the layout then comes from the track it returns.
      a.Track = CColladaDatabase::getAnimationTrackEx(&a);
      if (a.Track) a.Layout = static_cast<const CAnimationTrackEx*>(a.Track)->getKeyLayout();
      ready = ready && data->checkAnimation(a);
      if (ready) {
        plainTimes.push_back(data->getElements(samplers[j].TimeSource));
        plainValues.push_back(data->getElements(samplers[j].ValueSource));
      }
    }
  }
  std::vector<SAnimationSampler> samplers;
  std::vector<SChannel> channels;
  std::vector<SAnimation> animations;
  std::vector<unsigned char> bytes;
  std::unique_ptr<SAnimationDataBlock> data;
  bool ready = false;
  // Each track's key times (32-bit) and values (floats) in the data block.
  std::vector<const uint8_t*> plainTimes, plainValues;
};

// Element i of type T, counted in elements and not bytes. The memcpy makes the read valid at any
// alignment; there is no range check, so callers keep i inside the source.
template <typename T>
inline T at(const uint8_t* elements, int i) {
  T v;
  std::memcpy(&v, elements + sizeof(T) * static_cast<size_t>(i), sizeof(T));
  return v;
}

// Built on the first call and never deleted, so whichever benchmark runs first builds it before
// its timed loop starts.
Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_HintedTrackEvaluations(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<int> hints(f.animations.size(), 0);
  float out[4];
  int time = 0;
  // A skip set before the loop makes the loop run zero times, so tracks that failed the check are
  // not evaluated.
  if (!f.ready) state.SkipWithError("the tracks did not pass the data block's check");
  for (auto _ : state) {
    // The cycle is 64 * 50 = 3200 ms, or 200 frames of 16 ms, so time returns to exactly 0 after
    // 3184 and that frame clears the hints.
    time = (time + FrameMs) % (Keys * KeyMs);
    if (time < FrameMs) std::fill(hints.begin(), hints.end(), 0);
    for (size_t i = 0; i < f.animations.size(); ++i) {
      const SAnimation& a = f.animations[i];
      static_cast<const CAnimationTrackEx*>(a.Track)
          ->getValue(SAnimationAccessor(&a, f.data.get()), time, out, hints[i], true);
      benchmark::DoNotOptimize(out);
    }
  }
}

void BM_PlainInterpolationLoop(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ready) state.SkipWithError("the tracks did not pass the data block's check");
  std::vector<int> keys(f.animations.size(), 0);
  float out[4];
  int time = 0;
  for (auto _ : state) {
    time = (time + FrameMs) % (Keys * KeyMs);
    // The search below moves only forward. Without this reset each index would stay at the last
    // key after the first cycle.
    if (time < FrameMs) std::fill(keys.begin(), keys.end(), 0);
    for (int i = 0; i < Tracks; ++i) {
      for (int kind = 0; kind < 2; ++kind) {
        // A reference, so the position found in this frame is where the next frame's search
        // starts.
        int& k = keys[2 * i + kind];
        const uint8_t* times = f.plainTimes[2 * i + kind];
        const uint8_t* values = f.plainValues[2 * i + kind];
        while (k + 1 < Keys && at<int32_t>(times, k + 1) <= time) ++k;
        const int32_t t0 = at<int32_t>(times, k);
        // At time 80 the index is 1, t0 is 50 and t is 30 / 50 = 0.6. From 3150 ms on there is no
        // next key: t is 0 and n equals k, which holds the last value and avoids reading past the
        // source.
        const float t = k + 1 < Keys ? float(time - t0) / float(at<int32_t>(times, k + 1) - t0) : 0;
        const int n = k + 1 < Keys ? k + 1 : k;
        if (kind == 0) {
          for (int c = 0; c < 3; ++c) {
            const float a = at<float>(values, 3 * k + c);
            out[c] = a + t * (at<float>(values, 3 * n + c) - a);
          }
        } else {
          const glm::quat r = glm::slerp(
              glm::quat(at<float>(values, 4 * k + 3), at<float>(values, 4 * k), at<float>(values, 4 * k + 1),
                        at<float>(values, 4 * k + 2)),
              glm::quat(at<float>(values, 4 * n + 3), at<float>(values, 4 * n), at<float>(values, 4 * n + 1),
                        at<float>(values, 4 * n + 2)),
              t);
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
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_HintedTrackEvaluations", "BM_PlainInterpolationLoop", 1.15}});
}
