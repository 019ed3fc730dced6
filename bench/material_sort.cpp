// Ordering draw entries by material: std::sort of 10,000 entries by CMaterial::operator<
// against std::sort of the same entries' 64-bit draw-sort keys. Prints the median ratio
// (material order / key order) over the repetitions.

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "core/SSharedString.h"
#include "support/video/CRecordingVideoDriver.h"
#include "support/video/CTestShaders.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterial.h"

using namespace strova;
using namespace strova::video;

namespace {

// With 500 materials, each is shared by about 20 entries on average, so the sort meets many equal
// elements.
const size_t EntryCount = 10000;
const int RendererCount = 8;
const int MaterialCount = 500;

// The material pointer is not counted; Fixture::materials holds the references that keep it valid.
struct SDrawEntry {
  CMaterial* Material;
  unsigned Node;
};

// Builds renderers, then materials on them, then entries that point to the materials. Fixed
// seeding gives both benchmarks the same data.
struct Fixture {
  Fixture() {
    // Has to run before the first SSharedString is created below.
    core::initSharedStringHeap(true);
    std::mt19937 random(1234);
    // Renderers of one single-pass technique; stage 0 binds a colour, a float and a texture.
    for (int r = 0; r < RendererCount; ++r) {
      std::vector<SShaderParameterDef> uniforms = {
          SShaderParameterDef(core::SSharedString("diffuse", true), EPST_DIFFUSE_COLOR, ESPVT_COLORF, 255, 1, 0),
          SShaderParameterDef(core::SSharedString("shininess", true), EPST_SHININESS, ESPVT_FLOAT, 255, 1, 1),
          SShaderParameterDef(core::SSharedString("map", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 0, 1, 2)};
      boost::intrusive_ptr<IShader> shader(
          new kestrtest::CTableShader(static_cast<unsigned short>(r + 1), "s", &driver, {}, uniforms, {}));
      SRenderPass pass;
      pass.Shader = shader;
      // Odd renderers blend and even ones do not, four of each, so the materials also differ in
      // render state.
      pass.RenderState.BlendEnable = r % 2;
      STechnique technique;
      technique.Name = core::SSharedString("BaseTechnique", true);
      technique.PassCount = 1;
      technique.Passes = &pass;
      detail::material_renderer_manager::STechniqueList list(1, technique);
      // The last numbers follow a packed layout: four colour floats at 0, one float at 16, the
      // texture pointer at 20. That gives the total of 20 + sizeof(void*) passed to allocate, 28
      // with 8-byte pointers.
      const SShaderParameterDef defs[3] = {
          SShaderParameterDef(core::SSharedString("Diffuse", true), EPST_DIFFUSE_COLOR, ESPVT_COLORF, 255, 1, 0),
          SShaderParameterDef(core::SSharedString("Shininess", true), EPST_SHININESS, ESPVT_FLOAT, 255, 1, 16),
          SShaderParameterDef(core::SSharedString("Map", true), EPST_TEXTURE, ESPVT_SAMPLER2D, 255, 1, 20)};
      const SShaderParameterDef* pointers[3] = {&defs[0], &defs[1], &defs[2]};
      const uint16_t bindings[3] = {0, 1, 2};
      renderers.push_back(CMaterialRenderer::allocate(&driver, static_cast<uint16_t>(r), "R", list, 3, pointers,
                                                      20 + sizeof(void*), 3, bindings));
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int m = 0; m < MaterialCount; ++m) {
      boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(renderers[random() % RendererCount], nullptr, 0);
      material->setParameter(0, 0, SColorf(unit(random), unit(random), unit(random), 1.0f));
      // Parameter 1 is the shininess, with just eight possible values, 0 to 7, so many materials
      // tie on it.
      material->setParameter(1, 0, float(random() % 8));
      materials.push_back(material);
    }
    for (size_t i = 0; i < EntryCount; ++i) {
      SDrawEntry entry = {materials[random() % MaterialCount].get(), static_cast<unsigned>(i)};
      entries.push_back(entry);
      // Taken after the parameters are set, and only once, so BM_SortKeys does not include the
      // cost of computing keys. keys[i] belongs to entries[i].
      keys.push_back(entry.Material->getHashCode());
    }
  }
  kestrtest::CRecordingVideoDriver driver;
  std::vector<boost::intrusive_ptr<CMaterialRenderer>> renderers;
  std::vector<boost::intrusive_ptr<CMaterial>> materials;
  std::vector<SDrawEntry> entries;
  std::vector<uint64_t> keys;
};

Fixture& fixture() {
  // Created on first use and never deleted, so no destructor of it runs at exit.
  static Fixture* s_fixture = new Fixture();
  return *s_fixture;
}

void BM_SortEntriesByMaterial(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<SDrawEntry> work;
  for (auto _ : state) {
    // Restoring the unsorted order is kept out of the timing. Without the copy, every pass after
    // the first would sort sorted input.
    state.PauseTiming();
    work = f.entries;
    state.ResumeTiming();
    // Entries of equal materials may end in any order, as std::sort is not stable. Whole entries
    // are moved, 16 bytes each with 8-byte pointers against 8 for a key, so the ratio covers more
    // than the comparison.
    std::sort(work.begin(), work.end(),
              [](const SDrawEntry& a, const SDrawEntry& b) { return *a.Material < *b.Material; });
    benchmark::DoNotOptimize(work.data());
  }
}

// The lower reference: plain integer comparisons on as many elements, with no pointer to follow.
void BM_SortKeys(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<uint64_t> work;
  for (auto _ : state) {
    state.PauseTiming();
    work = f.keys;
    state.ResumeTiming();
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
  }
}

BENCHMARK(BM_SortEntriesByMaterial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

// The goal is a material sort within twice the time of the key sort.
int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SortEntriesByMaterial", "BM_SortKeys", 2.0}});
}
