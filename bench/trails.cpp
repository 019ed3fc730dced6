// The trails' frame: six emitters of 24 segments on two trails (four skid marks, two
// nitro streaks) moving on, each frame an update that lays a cross-section per emitter
// and a render that gathers their quads, against writing the same vertex and index bytes
// with memcpy. No driver draws: the draw is the driver's, not the trails'. Prints the
// median ratio.
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "EngineInit.h"
#include "game/render/Trail.h"
#include "game/render/TrailManager.h"
#include "game/render/TrailSceneNode.h"
#include "video/ITexture.h"

namespace {

const int Segments = 24;

struct STrails {
  STrails() {
    strova::init();
    skid = manager.AddTrail(Segments, nullptr, 48, 24, TRAIL_TYPE_SKID, false);
    nitro = manager.AddTrail(Segments, nullptr, 60, 32, TRAIL_TYPE_NITRO, true);
    skid->m_fadeTail = nitro->m_fadeTail = nitro->m_softHead = true;
    for (int i = 0; i < 6; ++i) {
      TrailSceneNode* e = i < 4 ? new TrailSceneNode() : new TrailSceneNode(0.25f, i == 5);
      e->m_color = strova::video::SColor(40, 40, 40, 200);
      (i < 4 ? skid : nitro)->AddTrailSceneNode(e);
      emitters.push_back(e);
    }
  }
  // Every emitter one step further along its line.
  void move() {
    z += 40.0f;
    for (size_t i = 0; i < emitters.size(); ++i) {
      emitters[i]->setPosition(strova::core::vector3df(30.0f * float(i), 0, z));
      emitters[i]->updateAbsolutePosition(false);
    }
  }
  TrailManager manager;
  Trail* skid = nullptr;
  Trail* nitro = nullptr;
  std::vector<TrailSceneNode*> emitters;
  float z = 0;
};

STrails& trails() {
  static STrails* t = new STrails();
  return *t;
}

void BM_TrailsUpdateAndRender(benchmark::State& state) {
  STrails& t = trails();
  for (auto _ : state) {
    t.move();
    t.manager.Update();
    t.manager.Render(TRAIL_TYPE_SKID);
    t.manager.Render(TRAIL_TYPE_NITRO);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TrailsUpdateAndRender)->Unit(benchmark::kNanosecond);

// The same bytes: a cross-section (two 36-byte vertices) per emitter and every emitter's
// full index list gathered.
void BM_MemcpySameBytes(benchmark::State& state) {
  STrails& t = trails();
  std::vector<STrailVertex> pairs(2 * 6), ring(2 * 6 * (Segments + 1));
  std::vector<uint16_t> lists(6 * 6 * Segments), gathered(lists.size());
  size_t slot = 0;
  for (auto _ : state) {
    t.move();  // the same node work as the trails' side
    slot = (slot + 2) % (2 * (Segments + 1));
    for (int e = 0; e < 6; ++e)
      std::memcpy(&ring[size_t(e) * 2 * (Segments + 1) + slot], &pairs[size_t(e) * 2], 2 * sizeof(STrailVertex));
    std::memcpy(gathered.data(), lists.data(), lists.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(ring.data());
    benchmark::DoNotOptimize(gathered.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_TrailsUpdateAndRender", "BM_MemcpySameBytes", 4.0}});
}
