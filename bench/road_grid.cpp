// A frame's registration of the road: the game's 16 x 16 road grid (near slice, passes 9
// and 10) against the engine's grid node over the same batch mesh of 20,000 tiles (Y up,
// four batches), both in the game scene manager, from a camera low over one end of the
// ground. Each iteration empties the render lists and registers the node once with a new
// tick. Prints the median ratio, then how many segments each marks visible.
#include <cstdio>
#include <vector>

#include "BenchRatio.h"
#include "EngineInit.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/RoadBatchGridSceneNode.h"
#include "os/Timer.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CCameraSceneNode.h"
#include "scene/batch/CBatchGridSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "support/scene/BatchMeshSamples.h"
#include "support/video/CRecordingVideoDriver.h"

using namespace strova;

namespace {

const int Columns = 200, Rows = 100;  // 20,000 tiles
const int Batches = 4;

struct SScene {
  SScene() {
    strova::init();
    Driver = new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_DRAWING);
    Samples = new kestrtest::CBatchMeshSamples(Driver);
    Manager = new CustomSceneManager(Driver, nullptr, nullptr, nullptr, nullptr);
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(0, 6, -52), core::vector3df(0, 0, -20), false);
    Manager->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(1.0f);
    camera->setAspectRatio(16.0f / 9.0f);
    camera->setNearValue(0.5f);
    camera->setFarValue(60.0f);
    Manager->setActiveCamera(camera);
    camera->updateAbsolutePosition(false);

    boost::intrusive_ptr<scene::CBatchMesh> mesh = Samples->ground(Columns, Rows, Batches);
    Engine = new scene::CBatchGridSceneNode(core::dimension2d<uint32_t>(16, 16), 1, -1, mesh);
    Engine->setSceneManager(Manager);
    Engine->setSegmentCulling(scene::ECT_FRUSTUM_BOX_3);
    Engine->setup(false, Driver);
    Road = new RoadBatchGridSceneNode(core::dimension2d<unsigned>(16, 16), 1, -1, mesh);
    Road->setSceneManager(Manager);
    Road->setup(false, Driver);
    // One frame builds the camera's frustum and the manager's two slices; with a level of
    // detail factor of 0 the near slice is the camera's whole view, as the engine grid's.
    DeviceConfig::s_GameplayFactorLOD = 0.0f;
    Manager->drawAll(nullptr, false, false);
  }

  static uint32_t visible(const scene::CBatchSceneNode& node) {
    uint32_t n = 0;
    for (uint32_t b = 0; b < node.getMaterialCount(); ++b) n += node.getBatchVisibility(b).VisibleCount;
    return n;
  }

  kestrtest::CRecordingVideoDriver* Driver = nullptr;
  kestrtest::CBatchMeshSamples* Samples = nullptr;
  CustomSceneManager* Manager = nullptr;
  scene::CBatchGridSceneNode* Engine = nullptr;
  RoadBatchGridSceneNode* Road = nullptr;
};

SScene& benchScene() {
  static SScene* s = new SScene();
  return *s;
}

void registration(benchmark::State& state, scene::CBatchSceneNode* node) {
  CustomSceneManager& manager = *benchScene().Manager;
  for (auto _ : state) {
    os::Timer::tick();
    manager.ClearRenderList();
    node->onRegisterSceneNode();
    benchmark::ClobberMemory();
  }
}

void BM_EngineGridRegistration(benchmark::State& state) { registration(state, benchScene().Engine); }
BENCHMARK(BM_EngineGridRegistration)->Unit(benchmark::kMicrosecond);

void BM_RoadGridRegistration(benchmark::State& state) { registration(state, benchScene().Road); }
BENCHMARK(BM_RoadGridRegistration)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int result =
      kestrbench::runWithMedianRatios(argc, argv, {{"BM_RoadGridRegistration", "BM_EngineGridRegistration", 1.2}});
  SScene& s = benchScene();
  os::Timer::tick();
  s.Engine->onRegisterSceneNode();
  const uint32_t engineVisible = SScene::visible(*s.Engine);
  os::Timer::tick();
  s.Road->onRegisterSceneNode();
  std::printf("segments marked visible: engine grid %u, road grid %u, of %d\n", engineVisible,
              SScene::visible(*s.Road), Columns * Rows);
  return result;
}
