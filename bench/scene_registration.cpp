// The scene manager's per-frame walk and its culling test, each against a reference in the
// same run: registerSceneNodes over a tree of 10,000 nodes against a flat loop that asks the
// same nodes to register from a vector, and isCulled (the frustum's box first, then one
// corner per plane) against glm's test of all eight corners in clip space. Prints both
// ratios.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

#include "BenchRatio.h"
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
  core::aabbox3df Box;
};

struct Fixture {
  Fixture() {
    smgr = new scene::CSceneManager(&driver, nullptr, nullptr, nullptr);
    camera = new scene::CCameraSceneNode(1, core::vector3df(0, 5, -100), core::vector3df(0, 0, 0), false);
    smgr->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setAspectRatio(1.5f);
    smgr->setActiveCamera(camera);
    camera->onRegisterSceneNode();
    // A road-like tree: groups of twenty nodes under 500 parents spread over the ground.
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
    smgr->setCullingEnabled(false);  // the walk alone; the culling benchmarks measure the rest
    for (scene::ISceneNode* node : nodes) boxes.push_back(node->getTransformedBoundingBox());
    const scene::SViewFrustum* f = camera->getViewFrustum();
    const core::CMatrix4<float>& vp = f->Matrices[scene::SViewFrustum::ETS_VIEW_PROJECTION];
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) viewProjection[c][r] = vp[4 * c + r];
  }
  ~Fixture() { smgr->drop(); }

  kestrtest::CRecordingVideoDriver driver;
  scene::CSceneManager* smgr;
  scene::CCameraSceneNode* camera;
  std::vector<scene::ISceneNode*> nodes;
  std::vector<core::aabbox3df> boxes;
  glm::mat4 viewProjection;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_RegisterSceneNodes(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.smgr->SolidList.clear();
    f.smgr->registerSceneNodes(f.smgr->getRootSceneNode());
    benchmark::DoNotOptimize(f.smgr->SolidList.data());
  }
}

void BM_FlatRegistrationLoop(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    f.smgr->SolidList.clear();
    for (scene::ISceneNode* node : f.nodes)
      if (node->isVisible()) node->onRegisterSceneNode();
    benchmark::DoNotOptimize(f.smgr->SolidList.data());
  }
}

void BM_IsCulled(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    int culled = 0;
    for (const core::aabbox3df& box : f.boxes) culled += f.smgr->isCulled(box, scene::ECT_FRUSTUM_BOX);
    benchmark::DoNotOptimize(culled);
  }
}

// The plain clip-space test: all eight corners beyond one plane.
bool glmCulled(const glm::mat4& vp, const core::aabbox3df& box) {
  int beyond[6] = {0, 0, 0, 0, 0, 0};
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 c =
        vp * glm::vec4(corner & 1 ? box.MaxEdge.X : box.MinEdge.X, corner & 2 ? box.MaxEdge.Y : box.MinEdge.Y,
                       corner & 4 ? box.MaxEdge.Z : box.MinEdge.Z, 1.0f);
    beyond[0] += c.x < -c.w;
    beyond[1] += c.x > c.w;
    beyond[2] += c.y < -c.w;
    beyond[3] += c.y > c.w;
    beyond[4] += c.z < 0;
    beyond[5] += c.z > c.w;
  }
  for (int b : beyond)
    if (b == 8) return true;
  return false;
}

void BM_GlmEightCorners(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    int culled = 0;
    for (const core::aabbox3df& box : f.boxes) culled += glmCulled(f.viewProjection, box);
    benchmark::DoNotOptimize(culled);
  }
}

BENCHMARK(BM_RegisterSceneNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlatRegistrationLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsCulled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlmEightCorners)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(
      argc, argv, {{"BM_RegisterSceneNodes", "BM_FlatRegistrationLoop"}, {"BM_IsCulled", "BM_GlmEightCorners"}});
}
