// One update of a full generic particle node (16250 records, a tenth of them dying and as
// many emitted each update, no affectors) against the same work done by hand in the same
// run: the appended records, the move with the box, and std::stable_partition of the array
// for the removal. The node's single compaction pass should stay within 1.5 x of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "BenchRatio.h"
#include "scene/particles/CParticleSystemSceneNode.h"

using namespace strova;
using namespace strova::scene;

namespace {

const uint32_t Step = 16;     // ms per update
const uint32_t Batch = 1625;  // born and dying per update: a tenth of the limit

// Hands out one batch per call, living ten updates from now.
class BatchEmitter : public IParticleEmitter {
 public:
  int32_t emitt(uint32_t now, uint32_t, SParticle*& out) override {
    for (uint32_t i = 0; i < Batch; ++i) {
      SParticle& p = Records[i];
      p.startTime = now;
      p.endTime = now + 10 * Step - 1;
      p.velocity.set(0.001f * float(i % 7), 0.002f, -0.001f * float(i % 5));
      p.startVelocity = p.velocity;
    }
    out = Records.data();
    return int32_t(Batch);
  }
  void setDirection(const core::vector3df&) override {}
  void setMinParticlesPerSecond(uint32_t) override {}
  void setMaxParticlesPerSecond(uint32_t) override {}
  void setMinStartColor(const video::SColor&) override {}
  void setMaxStartColor(const video::SColor&) override {}
  const core::vector3df& getDirection() const override { return Direction; }
  uint32_t getMinParticlesPerSecond() const override { return 1; }
  uint32_t getMaxParticlesPerSecond() const override { return 1; }
  const video::SColor& getMinStartColor() const override { return Colour; }
  const video::SColor& getMaxStartColor() const override { return Colour; }

  std::vector<SParticle> Records = std::vector<SParticle>(Batch);
  core::vector3df Direction;
  video::SColor Colour;
};

void BM_NodeUpdate(benchmark::State& state) {
  CParticleSystemSceneNode* node =
      new CParticleSystemSceneNode(true, -1, core::vector3df(), core::vector3df(), core::vector3df(1, 1, 1));
  node->setParticlesAreGlobal(false);
  BatchEmitter* emitter = new BatchEmitter();
  node->setEmitter(emitter);
  emitter->drop();
  uint32_t now = 1000;
  for (int i = 0; i < 12; ++i) node->doParticleSystem(now += Step);  // filled, in steady state
  for (auto _ : state) {
    node->doParticleSystem(now += Step);
    benchmark::DoNotOptimize(node->getBoundingBox());
  }
  state.counters["particles"] = double(node->getNumberOfParticles());
  node->drop();
}

void BM_StablePartition(benchmark::State& state) {
  BatchEmitter emitter;
  std::vector<SParticle> particles;
  particles.reserve(16250);
  uint32_t now = 1000;
  auto update = [&]() {
    now += Step;
    SParticle* out = nullptr;
    const int32_t n = emitter.emitt(now, Step, out);
    const size_t total = std::min<size_t>(16250, particles.size() + size_t(n));
    particles.insert(particles.end(), out, out + (total - particles.size()));
    core::aabbox3df box(core::vector3df(0, 0, 0));
    const float dt = float(Step);
    for (SParticle& p : particles)
      if (p.endTime >= now) {
        p.position += p.velocity * dt;
        box.addInternalPoint(p.position);
      }
    auto alive = std::stable_partition(particles.begin(), particles.end(),
                                       [now](const SParticle& p) { return p.endTime >= now; });
    particles.erase(alive, particles.end());
    return box;
  };
  for (int i = 0; i < 12; ++i) update();
  for (auto _ : state) benchmark::DoNotOptimize(update());
  state.counters["particles"] = double(particles.size());
}

BENCHMARK(BM_NodeUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StablePartition)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_NodeUpdate", "BM_StablePartition", 1.5}});
}
