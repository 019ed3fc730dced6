// The particle render data: the bake of 2000 spinning billboards (quad copies rewritten per
// particle) against a memcpy of the same vertex bytes, and the back-to-front sort of 5000
// records against std::sort of 5000 float keys.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "ps/AlphaSort.h"
#include "ps/PEmitterModel.h"
#include "ps/PForcesModel.h"
#include "ps/PRenderDataBillboardModel.h"
#include "ps/PSManager.h"
#include "ps/SNPSModels.h"
#include "ps/SNPSMotionModels.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/null/CNullDriver.h"

using namespace strova;

namespace {

// The render model goes last in the fixture's model list; the typedef lets the constructor cast
// back to the same type to reach its members.
typedef ps::PBillboardRenderDataModel<ps::SNPSParticle> Render;
// One bit per vertex attribute. The template quad and the output streams are set up with this same
// mask, so change it together with the 36-byte vertex size used below.
const unsigned kMask = (1u << video::EVA_POSITION) | (1u << video::EVA_TEXCOORD0) | (1u << video::EVA_NORMAL) |
                       (1u << video::EVA_COLOR0);
const unsigned kCount = 2000;

struct Fixture {
  Fixture() : driver(new video::CNullDriver(static_cast<IDevice*>(nullptr))) {
    // Four corners of 36 bytes each make the 144 bytes passed to createBuffer two lines down; the
    // two numbers must change together.
    templ.assign(4 * 36, 0);
    boost::intrusive_ptr<video::CVertexStreams> streams = video::CVertexStreams::allocate(kMask);
    streams->setupStreams(driver->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, 144, templ.data(), false), kMask);
    streams->setVertexCount(4);
    // Two triangles share corners 0 and 2. Six 16-bit indices take 12 bytes, which is the index
    // buffer's size below and the per-particle size of the larger one.
    const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    std::memcpy(quadIndices, quad, sizeof(quad));
    video::CPrimitiveStream primitives;
    primitives.IndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_STATIC, 12, quadIndices, false);
    primitives.IndexCount = 6;
    mesh = new scene::CMeshBuffer(streams, primitives, 0);
    system.reset(ps::PSManager::getInstance().createParticleSystem<
                 ps::SNPSParticle, ps::SNPSGenerationModel<ps::SNPSParticle>, ps::SNPSSizeModel<ps::SNPSParticle>,
                 ps::SNPSColorModel<ps::SNPSParticle>, ps::PEmitterModel<ps::SNPSParticle>,
                 ps::SNPSMotionModel<ps::SNPSParticle>, ps::PForcesModel<ps::SNPSParticle>,
                 ps::SNPSSpinModel<ps::SNPSParticle>, ps::SNPSLifeModel<ps::SNPSParticle>, Render>());
    // The system is held through its particle interface, which does not expose the render model's
    // fields, so a cast across to the model is needed.
    Render* render = dynamic_cast<Render*>(system.get());
    render->RenderMesh = mesh.get();
    render->Data.setRenderDataInfo(mesh.get(), driver);
    // These are bytes, not indices: 2000 particles at 12 bytes give 24000.
    indices.assign(kCount * 12, 0);
    render->Data.PrimitiveStream.IndexBuffer =
        driver->createBuffer(video::EBT_INDEX, video::EBU_STATIC, kCount * 12, indices.data(), false);
    // The size comes from the render model itself, read after setRenderDataInfo has been given the
    // mesh, so the output follows the model's own layout.
    out.assign(kCount * render->Data.BytesPerParticle, 0);
    render->Data.RenderStreams->setupStreams(
        driver->createBuffer(video::EBT_VERTEX, video::EBU_STATIC, static_cast<unsigned>(out.size()), out.data(), false),
        kMask);
    render->Data.ViewMatrix.setTranslation(core::vector3df(0, 0, 10));
    // A fixed seed gives the same particles on every run of a build, which keeps results
    // comparable.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1, 1);
    for (unsigned i = 0; i < kCount; ++i) {
      ps::SNPSParticle p = ps::makeNewbornSNPSParticle();
      p.Position = core::vector3df(u(rng), u(rng), u(rng)) * 10.0f;
      // Widths fall between 0.5 and 1.5 at a height of 1. With the varied angle and the off-centre
      // pivot, the particles do not share one quad shape.
      p.Size = core::vector3df(1 + u(rng) * 0.5f, 1, 0);
      p.SpinAngle = u(rng) * 3;
      p.SpinPivot = core::vector3df(0.1f, 0.2f, 0);
      system->getParticles().push_back(p);
    }
    // As long as the output, so the reference copies exactly the number of bytes reserved for 2000
    // particles.
    copySource.assign(out.size(), 1);
  }
  // The system goes first because it was given the mesh and buffers made by the driver, then the
  // mesh, then the driver reference. The vectors are destroyed after this body, so memory handed
  // to createBuffer still exists during these steps.
  ~Fixture() {
    system.reset();
    mesh = nullptr;
    driver->drop();
  }
  video::CNullDriver* driver;
  std::vector<unsigned char> templ, indices, out, copySource;
  uint16_t quadIndices[6];
  boost::intrusive_ptr<scene::CMeshBuffer> mesh;
  std::unique_ptr<ps::IParticleSystem<ps::SNPSParticle>> system;
};

// Built on the first call and shared by both cases. Each case calls it before its loop, so the
// setup is not timed, and a run filtered to the sorts never builds it.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_BakeBillboards(benchmark::State& state) {
  Fixture& f = fixture();
  // Asking for the render data is what triggers the bake. No update is called between iterations,
  // so the particle list is not advanced.
  for (auto _ : state) benchmark::DoNotOptimize(f.system->getRenderData(0));
}

void BM_MemcpyVertexBytes(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::memcpy(f.out.data(), f.copySource.data(), f.out.size());
    benchmark::ClobberMemory();
  }
}

// Records and keys hold the same 5000 distances in the same order, so both sorts face the same
// input. Each case has its own static copy, and the equal seed makes the copies match.
struct SortData {
  SortData() {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 1000);
    for (int i = 0; i < 5000; ++i) {
      ps::SNPSParticle p = ps::makeNewbornSNPSParticle();
      p.CameraDistance = u(rng);
      records.push_back(p);
      keys.push_back(p.CameraDistance);
    }
  }
  std::vector<ps::SNPSParticle> records;
  std::vector<float> keys;
};

void BM_AlphaSortRecords(benchmark::State& state) {
  static SortData d;
  std::vector<ps::SNPSParticle> work;
  for (auto _ : state) {
    state.PauseTiming();
    // The sort works in place, so the shuffled order is restored before each pass with the timer
    // stopped. Without this, passes after the first would measure input that is already sorted.
    work = d.records;
    state.ResumeTiming();
    std::sort(work.begin(), work.end(), ps::AlphaSort());
    benchmark::DoNotOptimize(work.data());
  }
}

void BM_SortFloatKeys(benchmark::State& state) {
  static SortData d;
  std::vector<float> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = d.keys;
    state.ResumeTiming();
    // Descending order, for example 900 before 20, matches the back-to-front order of the record
    // sort.
    std::sort(work.begin(), work.end(), [](float a, float b) { return a > b; });
    benchmark::DoNotOptimize(work.data());
  }
}

BENCHMARK(BM_BakeBillboards)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyVertexBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaSortRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortFloatKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

// The names must match the registered functions. With a goal of 4.0, a copy taking 10 us allows a
// bake of 40 us.
int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_BakeBillboards", "BM_MemcpyVertexBytes", 4.0},
                                          {"BM_AlphaSortRecords", "BM_SortFloatKeys", 3.0}});
}
