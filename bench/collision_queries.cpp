// Floor rays and wall box queries on 20,000-triangle meshes: the floor octree against a
// flat loop over the same sections with the same exact segment test, and the wall
// quadtree against a flat loop with the same box test. Goals: the octree at least 20 times
// and the quadtree at least 10 times faster (ratios 0.05 and 0.10).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "BenchRatio.h"
#include "game/collision/CQuadTreeTriangleSelector.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "support/game/CollisionMeshes.h"

using namespace strova;
using core::aabbox3df;
using core::line3df;
using core::triangle3df;
using core::vector3df;

namespace {

const int QUERIES = 10000;

struct SScene {
  kestrtest::CCollisionMaterials Materials;
  CustomOctTreeTriangleSelector* Floor;
  CQuadTreeTriangleSelector* Walls;
  std::vector<line3df> Rays;
  std::vector<aabbox3df> Boxes;

  SScene() {
    std::mt19937 rng(20000);
    std::uniform_real_distribution<float> bump(-20, 20), at(-4900, 4900);
    // Floor: 100 by 100 cells of 100 units, two triangles each, over smooth hills (a
    // section crossing a division plane stays in its node, so a floor of random bumps
    // would keep most sections in the root).
    kestrtest::SCollisionBuffer floor;
    for (int z = 0; z <= 100; ++z)
      for (int x = 0; x <= 100; ++x) {
        const float px = x * 100.0f - 5000, pz = z * 100.0f - 5000;
        floor.Positions.insert(floor.Positions.end(),
                               {px, 200 * std::sin(px / 1700) * std::cos(pz / 1300) + 0.01f * bump(rng), pz});
      }
    for (int z = 0; z < 100; ++z)
      for (int x = 0; x < 100; ++x) {
        const uint16_t a = static_cast<uint16_t>(z * 101 + x), b = static_cast<uint16_t>(a + 1),
                       c = static_cast<uint16_t>(a + 101), d = static_cast<uint16_t>(c + 1);
        floor.Indices.insert(floor.Indices.end(), {a, b, d, a, d, c});
      }
    // Walls: 10,000 panels of two triangles, 20 units wide, along 100 lines.
    kestrtest::SCollisionBuffer walls;
    for (int line = 0; line < 100; ++line) {
      const float x0 = at(rng), z0 = at(rng);
      const float dx = line % 2 ? 20.0f : 0.0f, dz = line % 2 ? 0.0f : 20.0f;
      for (int i = 0; i < 100; ++i) {
        const float x = x0 + dx * i, z = z0 + dz * i;
        walls.Positions.insert(walls.Positions.end(), {x, 0, z, x + dx, 0, z + dz, x + dx, 150, z + dz, x, 0, z,
                                                       x + dx, 150, z + dz, x, 150, z});
      }
    }
    boost::intrusive_ptr<kestrtest::CTestMesh> floorMesh = Materials.mesh({floor});
    boost::intrusive_ptr<kestrtest::CTestMesh> wallMesh = Materials.mesh({walls});
    Floor = new CustomOctTreeTriangleSelector(floorMesh.get(), nullptr, 2);
    Walls = new CQuadTreeTriangleSelector(wallMesh.get(), nullptr, 4);
    for (int i = 0; i < QUERIES; ++i) {
      const float x = at(rng), z = at(rng);
      Rays.push_back(line3df(x, 500, z, x, -500, z));
      Boxes.push_back(aabbox3df(x - 250, 0, z - 100, x + 250, 130, z + 100));
    }
  }
  ~SScene() {
    Floor->drop();
    Walls->drop();
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void BM_FloorOctreeRays(benchmark::State& state) {
  SScene& s = scene();
  TriangleSection out[100];
  for (auto _ : state) {
    int total = 0;
    for (const line3df& ray : s.Rays) {
      int n = 0;
      s.Floor->getTriangles(out, 100, n, ray, nullptr);
      total += n;
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_FloorFlatRays(benchmark::State& state) {
  SScene& s = scene();
  const auto& all = s.Floor->getSections();
  TriangleSection out[100];
  for (auto _ : state) {
    int total = 0;
    for (const line3df& ray : s.Rays) {
      aabbox3df box(ray.start);
      box.addInternalPoint(ray.end);
      const vector3df dir = vector3df(ray.getVector()).normalize();
      const float lengthSq = ray.getLengthSQ();
      int n = 0;
      vector3df hit;
      for (const TriangleSection& t : all)
        if (n < 100 && t.m_triangle.getIntersectionWithLineSegment(ray, lengthSq, dir, box, hit)) out[n++] = t;
      total += n;
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_WallQuadtreeBoxes(benchmark::State& state) {
  SScene& s = scene();
  triangle3df out[100];
  for (auto _ : state) {
    int total = 0;
    for (const aabbox3df& box : s.Boxes) {
      int n = 0;
      s.Walls->getTrianglesExt(out, 100, n, box, nullptr);
      total += n;
    }
    benchmark::DoNotOptimize(total);
  }
}

void BM_WallFlatBoxes(benchmark::State& state) {
  SScene& s = scene();
  const auto& all = s.Walls->getStoredTriangles();
  triangle3df out[100];
  for (auto _ : state) {
    int total = 0;
    for (const aabbox3df& box : s.Boxes) {
      int n = 0;
      for (const triangle3df& t : all)
        if (n < 100 && !CQuadTreeTriangleSelector::IsTriangleOutsideBox(t, box)) out[n++] = t;
      total += n;
    }
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

BENCHMARK(BM_FloorOctreeRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFlatRays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallQuadtreeBoxes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WallFlatBoxes)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_FloorOctreeRays", "BM_FloorFlatRays", 0.05},
                                          {"BM_WallQuadtreeBoxes", "BM_WallFlatBoxes", 0.10}});
}
