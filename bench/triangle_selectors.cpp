// Box and segment queries over 50,000 random triangles: the octree selector against the
// flat selector over the same mesh, answering the same queries.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchRatio.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "scene/select/CTriangleSelector.h"
#include "support/scene/CTestMesh.h"

using namespace strova;

namespace {

struct Fixture {
  Fixture() {
    // The fixed seed makes each run build the same triangles and queries, so results from separate
    // runs can be compared.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coordinate(-500, 500), edge(-4, 4);
    std::vector<float> positions;
    for (int i = 0; i < 50000; ++i) {
      // Centres spread over 1000 units in x and z but only 100 in y, which makes a flat slab. Each
      // corner then lies within 4 units of its centre on each axis.
      const float c[3] = {coordinate(rng), coordinate(rng) * 0.1f, coordinate(rng)};
      for (int v = 0; v < 3; ++v)
        for (int k = 0; k < 3; ++k) positions.push_back(c[k] + edge(rng));
    }
    boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
    mesh->addBuffer(kestrtest::triangleBuffer(positions));
    flat = new scene::CTriangleSelector(boost::intrusive_ptr<const scene::IMesh>(mesh), nullptr, false);
    octree = new scene::COctTreeTriangleSelector(mesh.get(), nullptr, 64, false);
    for (int i = 0; i < 64; ++i) {
      const core::vector3df c(coordinate(rng), coordinate(rng) * 0.1f, coordinate(rng));
      // A cube 16 units wide around a point in the slab, so a query covers a small part of the
      // mesh.
      boxes.push_back(core::aabbox3df(c - core::vector3df(8, 8, 8), c + core::vector3df(8, 8, 8)));
      // The doubling applies to the offset only: the end lies 120 below the start and up to 8
      // aside in x and z. Even a start at y = 50 ends at -70, under the lowest possible corner at
      // -54, so each segment leaves the slab.
      segments.push_back(core::line3df(c, c + core::vector3df(edge(rng), -60, edge(rng)) * 2.0f));
    }
    // Room for the whole mesh. This size, the triangle count above and the 50000 passed by the
    // queries must change together.
    out.resize(50000);
  }
  scene::CTriangleSelector* flat;
  scene::COctTreeTriangleSelector* octree;
  std::vector<core::aabbox3df> boxes;
  std::vector<core::line3df> segments;
  std::vector<core::triangle3df> out;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

template <bool UseOctree>
void boxQueries(benchmark::State& state) {
  Fixture& f = fixture();
  // The two selector pointers have different types, so one is cast to the base to give the
  // conditional a common type. Both sides are then called through the same interface.
  const scene::ITriangleSelector* s = UseOctree ? static_cast<scene::ITriangleSelector*>(f.octree) : f.flat;
  for (auto _ : state) {
    // One iteration is the full set of 64 boxes, so the reported time is for 64 queries. Each
    // query reuses the same output array; only the summed return values are kept.
    int total = 0, count = 0;
    for (const core::aabbox3df& box : f.boxes) total += s->getTriangles(f.out.data(), 50000, count, box, nullptr);
    benchmark::DoNotOptimize(total);
  }
}

template <bool UseOctree>
void segmentQueries(benchmark::State& state) {
  Fixture& f = fixture();
  const scene::ITriangleSelector* s = UseOctree ? static_cast<scene::ITriangleSelector*>(f.octree) : f.flat;
  for (auto _ : state) {
    int total = 0, count = 0;
    // Passing a line instead of a box selects another getTriangles overload; the rest mirrors the
    // box queries.
    for (const core::line3df& line : f.segments) total += s->getTriangles(f.out.data(), 50000, count, line, nullptr);
    benchmark::DoNotOptimize(total);
  }
}

// Plain functions give each template instance a simple registered name, which main uses to pair
// them.
void BM_OctTreeBoxQueries(benchmark::State& state) { boxQueries<true>(state); }
void BM_FlatBoxQueries(benchmark::State& state) { boxQueries<false>(state); }
void BM_OctTreeSegmentQueries(benchmark::State& state) { segmentQueries<true>(state); }
void BM_FlatSegmentQueries(benchmark::State& state) { segmentQueries<false>(state); }

BENCHMARK(BM_OctTreeBoxQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatBoxQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OctTreeSegmentQueries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatSegmentQueries)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The octree comes first in each pair, so a ratio below 1 means it is faster: 20 against 400
  // microseconds gives 0.05.
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_OctTreeBoxQueries", "BM_FlatBoxQueries"},
                                          {"BM_OctTreeSegmentQueries", "BM_FlatSegmentQueries"}});
}
