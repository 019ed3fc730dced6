// The game's scene manager against the engine's in the same run: a registering drawAll
// frame over a tree of 10,000 nodes (the game's iterative walk culled against the near
// slice, filing, sorting and drawing) against the engine manager's drawAll of the same
// tree, and the game's culling test against the engine's. Prints both ratios (goal <= 1.0).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchRatio.h"
#include "game/render/CustomSceneManager.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/video/CRecordingVideoDriver.h"

using namespace strova;

namespace {

const int NodeCount = 10000;

// A mesh-like node: one solid entry per registration.
class SolidNode : public scene::ISceneNode {
 public:
  explicit SolidNode(const core::vector3df& position) : ISceneNode(-1, position) {
    setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
  }
  void render(void*) override {}
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  bool onRegisterSceneNode() override {
    SceneManager->registerNodeForRendering(this, nullptr, nullptr, scene::ERP_SOLID);
    return true;
  }
  core::aabbox3df Box{-1, -1, -1, 1, 1, 1};
};

// The same road-like tree under either manager: groups of twenty nodes under 500 parents.
template <class TManager>
struct Fixture {
  explicit Fixture(TManager* manager) : smgr(manager) {
    camera = new scene::CCameraSceneNode(1, core::vector3df(0, 5, -100), core::vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setAspectRatio(1.5f);
    camera->setFarValue(3000.0f);
    smgr->setActiveCamera(camera);
    camera->onRegisterSceneNode();
    std::mt19937 random(17);
    std::uniform_real_distribution<float> spread(-400, 400);
    for (int g = 0; g < NodeCount / 20; ++g) {
      SolidNode* group = new SolidNode(core::vector3df(spread(random), 0, spread(random)));
      smgr->getRootSceneNode()->addChild(group);
      group->drop();
      nodes.push_back(group);
      for (int i = 1; i < 20; ++i) {
        SolidNode* node = new SolidNode(core::vector3df(spread(random) * 0.02f, 0, spread(random) * 0.02f));
        group->addChild(node);
        node->drop();
        nodes.push_back(node);
      }
    }
    smgr->getRootSceneNode()->onAnimate(0);
  }
  ~Fixture() { smgr->drop(); }

  TManager* smgr;
  scene::CCameraSceneNode* camera;
  std::vector<scene::ISceneNode*> nodes;
};

kestrtest::CRecordingVideoDriver& benchDriver() {
  static kestrtest::CRecordingVideoDriver driver;
  return driver;
}

void BM_GameDrawAllRegistering(benchmark::State& state) {
  Fixture<CustomSceneManager> f(new CustomSceneManager(&benchDriver(), nullptr, nullptr, nullptr, nullptr));
  for (auto _ : state) {
    f.smgr->notifyVisibilityChanged();  // every frame registers
    f.smgr->drawAll(nullptr, false, false);
    benchmark::DoNotOptimize(f.smgr->SolidList.data());
  }
}
BENCHMARK(BM_GameDrawAllRegistering);

void BM_EngineDrawAll(benchmark::State& state) {
  Fixture<scene::CSceneManager> f(new scene::CSceneManager(&benchDriver(), nullptr, nullptr, nullptr));
  for (auto _ : state) {
    f.smgr->drawAll(static_cast<scene::ISceneNode*>(nullptr));
    benchmark::DoNotOptimize(f.smgr->SolidList.data());
  }
}
BENCHMARK(BM_EngineDrawAll);

void BM_GameIsCulledCustom(benchmark::State& state) {
  Fixture<CustomSceneManager> f(new CustomSceneManager(&benchDriver(), nullptr, nullptr, nullptr, nullptr));
  f.smgr->drawAll(nullptr, false, false);  // the slices
  for (auto _ : state) {
    int culled = 0;
    for (scene::ISceneNode* node : f.nodes) culled += f.smgr->isCulledCustom(node, CULL_NEAR);
    benchmark::DoNotOptimize(culled);
  }
}
BENCHMARK(BM_GameIsCulledCustom);

void BM_EngineIsCulled(benchmark::State& state) {
  Fixture<scene::CSceneManager> f(new scene::CSceneManager(&benchDriver(), nullptr, nullptr, nullptr));
  for (auto _ : state) {
    int culled = 0;
    for (scene::ISceneNode* node : f.nodes) culled += f.smgr->isCulled(node);
    benchmark::DoNotOptimize(culled);
  }
}
BENCHMARK(BM_EngineIsCulled);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_GameDrawAllRegistering", "BM_EngineDrawAll", 1.0},
                                          {"BM_GameIsCulledCustom", "BM_EngineIsCulled", 1.0}});
}
