// Segment culling of a frame's registration: a 16 x 16 grid batch node against a batch node
// over the same ground of 20,000 tiles (Y up, four batches), seen from a camera low over
// one end of it, as a race frame sees a track. Each iteration is one frame's
// onRegisterSceneNode (a new tick, so every segment is culled again). Prints the median
// ratio, then how many segments each marks visible.
#include <cstdio>
#include <vector>

#include "BenchRatio.h"
#include "EngineInit.h"
#include "core/projectionMatrices.h"
#include "os/Timer.h"
#include "scene/batch/CBatchGridSceneNode.h"
#include "scene/batch/CBatchMesh.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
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
    Manager = new scene::CSceneManager(Driver, nullptr, nullptr, nullptr);
    scene::CCameraSceneNode* camera =
        new scene::CCameraSceneNode(-1, core::vector3df(0, 6, -52), core::vector3df(0, 0, -20), false);
    Manager->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setProjectionMatrix(core::buildProjectionMatrixPerspectiveFov(1.0f, 16.0f / 9.0f, 0.5f, 60.0f), false);
    Manager->setActiveCamera(camera);
    camera->updateAbsolutePosition(false);
    camera->onRegisterSceneNode();

    boost::intrusive_ptr<scene::CBatchMesh> mesh = Samples->ground(Columns, Rows, Batches);
    Batch = new scene::CBatchSceneNode(-1, mesh, Manager);
    Batch->setup(false, Driver);
    Grid = new scene::CBatchGridSceneNode(core::dimension2d<uint32_t>(16, 16), 1, -1, mesh);
    Grid->setSceneManager(Manager);
    Grid->setup(false, Driver);
  }

  static uint32_t visible(const scene::CBatchSceneNode& node) {
    uint32_t n = 0;
    for (uint32_t b = 0; b < node.getMaterialCount(); ++b) n += node.getBatchVisibility(b).VisibleCount;
    return n;
  }

  kestrtest::CRecordingVideoDriver* Driver = nullptr;
  kestrtest::CBatchMeshSamples* Samples = nullptr;
  scene::CSceneManager* Manager = nullptr;
  scene::CBatchSceneNode* Batch = nullptr;
  scene::CBatchGridSceneNode* Grid = nullptr;
};

SScene& benchScene() {
  static SScene* s = new SScene();
  return *s;
}

void registration(benchmark::State& state, scene::CBatchSceneNode* node) {
  for (auto _ : state) {
    os::Timer::tick();
    node->onRegisterSceneNode();
    benchmark::ClobberMemory();
  }
}

void BM_BatchNodeRegistration(benchmark::State& state) { registration(state, benchScene().Batch); }
BENCHMARK(BM_BatchNodeRegistration)->Unit(benchmark::kMicrosecond);

void BM_GridNodeRegistration(benchmark::State& state) { registration(state, benchScene().Grid); }
BENCHMARK(BM_GridNodeRegistration)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int result =
      kestrbench::runWithMedianRatios(argc, argv, {{"BM_GridNodeRegistration", "BM_BatchNodeRegistration", 0.5}});
  SScene& s = benchScene();
  os::Timer::tick();
  s.Batch->onRegisterSceneNode();
  const uint32_t batchVisible = SScene::visible(*s.Batch);
  os::Timer::tick();
  s.Grid->onRegisterSceneNode();
  std::printf("segments marked visible: batch node %u, grid node %u, of %d\n", batchVisible,
              SScene::visible(*s.Grid), Columns * Rows);
  return result;
}
