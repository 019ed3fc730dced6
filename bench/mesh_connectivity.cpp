// Edge lists of 10,000 triangles of a grid (shared edges, vertices repeated at equal
// positions): the connectivity's build against a std::unordered_map build that meets the
// triangles and edges in the same order.
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "BenchRatio.h"
#include "scene/mesh/CMeshConnectivity.h"
#include "support/scene/CTestMesh.h"

using namespace strova;

namespace {

struct Fixture {
  Fixture() {
    // 50 x 100 quads, two triangles each; every quad has its own four vertices, so merging
    // by position joins them into one grid.
    for (int z = 0; z < 100; ++z)
      for (int x = 0; x < 50; ++x) {
        const uint16_t base = static_cast<uint16_t>(positions.size() / 3);
        for (int c = 0; c < 4; ++c) {
          positions.push_back(static_cast<float>(x + (c & 1)));
          positions.push_back(0);
          positions.push_back(static_cast<float>(z + (c >> 1)));
        }
        for (int k : {0, 2, 3, 0, 3, 1}) indices.push_back(static_cast<uint16_t>(base + k));
      }
    buffer = kestrtest::triangleBuffer(positions, indices);
  }
  std::vector<float> positions;
  std::vector<uint16_t> indices;
  boost::intrusive_ptr<scene::CMeshBuffer> buffer;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_ConnectivityEdgeList(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    scene::CMeshConnectivity c(f.buffer);
    c.creatEdgeList(true);
    benchmark::DoNotOptimize(c.getEdges().data());
  }
}

struct SPositionKey {
  float x, y, z;
  bool operator==(const SPositionKey& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct SPositionHash {
  size_t operator()(const SPositionKey& k) const {
    return std::hash<float>()(k.x) ^ (std::hash<float>()(k.y) * 31) ^ (std::hash<float>()(k.z) * 131);
  }
};

// The same lists through std::unordered_map: positions to first index, edge keys to edges.
void BM_UnorderedMapEdgeList(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    std::unordered_map<SPositionKey, uint16_t, SPositionHash> seen;
    std::unordered_map<uint32_t, uint32_t> edgeOf;
    std::vector<scene::CMeshConnectivity::SEdge> edges;
    std::vector<uint16_t> triangles(f.indices.size());
    for (size_t i = 0; i < f.indices.size(); ++i) {
      const uint16_t v = f.indices[i];
      const SPositionKey key{f.positions[3 * v], f.positions[3 * v + 1], f.positions[3 * v + 2]};
      triangles[i] = seen.emplace(key, v).first->second;
    }
    for (uint32_t t = 0; t < triangles.size() / 3; ++t)
      for (int k = 0; k < 3; ++k) {
        const uint16_t a = triangles[3 * t + k], b = triangles[3 * t + (k + 1) % 3];
        const uint16_t lo = a < b ? a : b, hi = a < b ? b : a;
        auto found = edgeOf.emplace((static_cast<uint32_t>(lo) << 16) | hi, static_cast<uint32_t>(edges.size()));
        if (found.second) {
          edges.emplace_back();
          edges.back().Vertex[0] = lo;
          edges.back().Vertex[1] = hi;
        }
        scene::CMeshConnectivity::SEdge& e = edges[found.first->second];
        if (e.FaceCount < 2) e.Face[e.FaceCount++] = t;
      }
    benchmark::DoNotOptimize(edges.data());
  }
}

BENCHMARK(BM_ConnectivityEdgeList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnorderedMapEdgeList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_ConnectivityEdgeList", "BM_UnorderedMapEdgeList", 1.0}});
}
