// One 60 Hz step of the particle systems against a memcpy of the same particle records in
// the same run: a newer system holding 2000 particles (every model, a box emitter, a
// gravity), and 48 classic systems of 50 particles each. Each case also reports its share
// of a 33 ms frame ("of_33ms").
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "ps/IParticleSystem.h"
#include "ps/PClassicMotionModels.h"
#include "ps/PEmitterModel.h"
#include "ps/PForceProxy.h"
#include "ps/PForcesModel.h"
#include "ps/PGravity.h"
#include "ps/PSManager.h"
#include "ps/SNPSMotionModels.h"
#include "ps/SNPSModels.h"
#include "video/CVertexStreams.h"

using namespace strova;
using namespace strova::ps;

namespace {

// Render data that draws nothing: the benchmark measures the models.
template <typename P>
class NoRender : public virtual IParticleContext<P> {
 public:
  // Null data and a needed size of zero leave nothing to bake or draw, while the overrides still
  // complete the interface so the system can be instantiated.
  PRenderData* getRenderData(int) override { return nullptr; }
  boost::intrusive_ptr<video::CVertexStreams> getRenderVertexStreams() override { return nullptr; }
  uint32_t getRenderBufferSizeNeeded() const override { return 0; }
  void setRenderBuffer(void*, uint32_t) override {}
  void initPRenderDataModel() override {}
  void initPRenderData(P*, P*) override {}
  void applyPRenderData(P*, P*) override {}
};

typedef SNPSParticle N;
typedef SParticle C;

core::CMatrix4<float> g_down;
// The block keeps a pointer to g_down, and the force proxies keep pointing at the block. Both are
// globals so that they outlive the systems built inside the cases.
SGravityBlock g_gravity = {&g_down, 0.006f, 0, 0};

// Settings shared by both kinds of system. The birth rate times the one-second life should exceed
// max, so that the cap and not the rate sets the count: 2400 against 2000 for the newer system, 60
// against 50 for a classic one.
template <typename P>
void common(IParticleSystem<P>& s, float rate, int32_t max) {
  s.setParameter("BirthRate", rate);
  // The template keyword is required because s has a dependent type; without it the compiler would
  // read the angle bracket as a less-than sign.
  s.template setParameter<int32_t>("MaxParticles", max);
  s.setParameter("Life", 1.0f);
  s.setParameter("LifeVariation", 0.2f);
  s.setParameter("Width", 3.0f);
  s.setParameter("Height", 2.0f);
  s.setParameter("RadiusLength", 1.0f);
  s.setParameter("Speed", 4.0f);
  s.setParameter("SpeedVariation", 0.5f);
  s.setParameter("Direction", core::vector3df(0, 1, 0));
  s.setParameter("SpinTime", 90.0f);
  s.addPForce(new PForceProxy<P, PGravity>(&g_gravity));
  // Comes last, after the parameters and the force are in place. The factories therefore set their
  // own parameters before they call common().
  s.init();
}

// Builds the newer system with NoRender in the place of a render model, so update cost comes from
// the other models.
std::unique_ptr<IParticleSystem<N>> newerSystem() {
  std::unique_ptr<IParticleSystem<N>> s(
      PSManager::getInstance()
          .createParticleSystem<N, SNPSGenerationModel<N>, SNPSSizeModel<N>, SNPSColorModel<N>, PEmitterModel<N>,
                                SNPSMotionModel<N>, PForcesModel<N>, SNPSSpinModel<N>, SNPSLifeModel<N>, NoRender<N>>());
  s->setParameter("DirectionVariation", core::vector3df(0.2f, 0.1f, 0.2f));
  s->setParameter("TargetSize", core::vector3df(1, 1, 0));
  s->setParameter("SizeScale", core::vector3df(1, 1, 1));
  s->setParameter("SpeedScale", 1.0f);
  s->setParameter("SpinScale", 1.0f);
  s->setParameter("MotionRandom", 0.5f);
  s->setParameter("MotionRandomScale", 1.0f);
  s->setParameter<int32_t>("TextureSubDiviseH", 4);
  s->setParameter<int32_t>("TextureSubDiviseV", 2);
  common(*s, 2400.0f, 2000);
  return s;
}

// One classic system. Its growth and fade times, 0.2 and 0.3, are set here because only this kind
// uses them in the benchmark.
std::unique_ptr<IParticleSystem<C>> classicSystem() {
  std::unique_ptr<IParticleSystem<C>> s(
      PSManager::getInstance()
          .createParticleSystem<C, PGenerationModel<C>, PSizeModel<C>, PColorModel<C>, PEmitterModel<C>,
                                PMotionModel<C>, PForcesModel<C>, PSpinModel<C>, PLifeModel<C>, NoRender<C>>());
  s->setParameter("SizeGrowthTime", 0.2f);
  s->setParameter("SizeFadeTime", 0.3f);
  common(*s, 60.0f, 50);
  return s;
}

const float kStep = 1.0f / 60;

// Two seconds of steps: the systems hold their steady counts.
template <typename S>
float warm(S& systems) {
  // update() takes the running time, not a step length. The last time is returned so that the
  // measured loop carries on from it; starting again from zero would move the clock backwards.
  float t = 0;
  // 120 steps of 1/60 s make two seconds, about two lifetimes, so deaths and births are both under
  // way before timing starts.
  for (int k = 0; k < 120; ++k) {
    t += kStep;
    for (auto& s : systems) s->update(t);
  }
  return t;
}

void share(benchmark::State& state) {
  // The rate flag gives 0.033 times iterations divided by seconds, and the invert flag turns that
  // into seconds per iteration over 0.033. An iteration of 330 us thus reports 0.01, or one per
  // cent of the frame.
  state.counters["of_33ms"] = benchmark::Counter(0.033, benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}

void BM_NewerUpdate2000(benchmark::State& state) {
  std::vector<std::unique_ptr<IParticleSystem<N>>> systems;
  // A vector of one, because warm() loops over a container of systems.
  systems.push_back(newerSystem());
  float t = warm(systems);
  for (auto _ : state) {
    t += kStep;
    systems[0]->update(t);
    benchmark::DoNotOptimize(systems[0]->Particles.data());
  }
  // The count after the last step shows whether the system really held close to the 2000 records
  // that the reference copies.
  state.counters["particles"] = double(systems[0]->Particles.size());
  share(state);
}

void BM_NewerMemcpy2000(benchmark::State& state) {
  // The copy is sized by the cap, not by a live system, so it stays at 2000 records even if the
  // measured system holds fewer.
  std::vector<N> from(2000, makeNewbornSNPSParticle()), to(2000);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(N));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  share(state);
}

// One iteration steps all 48 systems to the same time, so the reported time and frame share cover
// the whole group, not a single system.
void BM_ClassicUpdate48x50(benchmark::State& state) {
  std::vector<std::unique_ptr<IParticleSystem<C>>> systems;
  for (int i = 0; i < 48; ++i) systems.push_back(classicSystem());
  float t = warm(systems);
  for (auto _ : state) {
    t += kStep;
    for (auto& s : systems) {
      s->update(t);
      benchmark::DoNotOptimize(s->Particles.data());
    }
  }
  size_t count = 0;
  // Summed over the systems; with 50 as the cap for each, a full group gives 2400.
  for (auto& s : systems) count += s->Particles.size();
  state.counters["particles"] = double(count);
  share(state);
}

void BM_ClassicMemcpy48x50(benchmark::State& state) {
  // 48 separate arrays of 50 records, not one block of 2400, so the reference also hops between
  // allocations as the updates do.
  std::vector<std::vector<C>> from(48, std::vector<C>(50, makeNewbornSParticle())), to(48, std::vector<C>(50));
  for (auto _ : state) {
    for (int i = 0; i < 48; ++i) std::memcpy(to[i].data(), from[i].data(), 50 * sizeof(C));
    benchmark::DoNotOptimize(to.data());
    // The line above exposes only the outer array's address; this barrier makes the compiler treat
    // the writes to the inner arrays as observed, so the copies are kept.
    benchmark::ClobberMemory();
  }
  share(state);
}

BENCHMARK(BM_NewerUpdate2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewerMemcpy2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicUpdate48x50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClassicMemcpy48x50)->Unit(benchmark::kMicrosecond);

}  // namespace

// Both pairs have a goal of 20: if copying the records takes 5 us, the update may take 100 us.
int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_NewerUpdate2000", "BM_NewerMemcpy2000", 20},
                                                      {"BM_ClassicUpdate48x50", "BM_ClassicMemcpy48x50", 20}});
}
