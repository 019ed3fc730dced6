// The batch driver's material-switch callback on Mesa: while installed it hears every
// material a compile replaces (the node's, then the batch material baked with), once
// per switch, and nothing once removed.
#include <utility>
#include <vector>

#include "engine/video/gles2/GLDriverFixture.h"
#include "scene/CSceneManager.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/batch/CBatchSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "support/scene/BatchSamples.h"
#include "support/scene/CTestMesh.h"
#include "video/EVertexAttributes.h"

namespace strova {
namespace video {
namespace test {
namespace {

struct SRecordedSwitches : IMaterialCallback {
  void onSetMaterial(const boost::intrusive_ptr<CMaterial>& first, const boost::intrusive_ptr<CMaterial>& second) override {
    Calls.emplace_back(first, second);
  }
  std::vector<std::pair<boost::intrusive_ptr<CMaterial>, boost::intrusive_ptr<CMaterial>>> Calls;
};

class BatchMaterialCallbackGLTest : public GLDriverFixture {
 protected:
  void SetUp() override {
    GLDriverFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    smgr = new scene::CSceneManager(driver(), nullptr, nullptr, nullptr);
    a = material(program("colour", ColourVertex, ColourFragment));
    b = material(program("colour again", ColourVertex, ColourFragment));
  }
  void TearDown() override {
    if (smgr) smgr->drop();
    a.reset();
    b.reset();
    GLDriverFixture::TearDown();
  }
  // Four quads, two of each material, under one group.
  scene::ISceneNode* group() {
    scene::ISceneNode* root = new scene::CEmptySceneNode(-1);
    smgr->getRootSceneNode()->addChild(root);
    root->drop();
    for (int k = 0; k < 4; ++k) {
      kestrtest::CVertexBytes v({{EVA_POSITION, EVAVT_FLOAT, 3}, {EVA_COLOR0, EVAVT_UBYTE, 4}});
      for (const auto& p : {std::pair<int, int>(0, 0), {1, 0}, {1, 1}, {0, 1}}) v.add({double(p.first + 2 * k), 0, double(p.second), 255, 255, 255, 255});
      boost::intrusive_ptr<kestrtest::CTestMesh> mesh = new kestrtest::CTestMesh();
      mesh->addBuffer(kestrtest::makeMeshBuffer(driver(), v, {0, 1, 2, 0, 2, 3}, EPT_TRIANGLES), k < 2 ? a : b);
      scene::CMeshSceneNode* node = new scene::CMeshSceneNode(mesh, -1, core::vector3df(), core::quaternion(),
                                                              core::vector3df(1, 1, 1));
      node->setAutomaticCulling(scene::ECT_OFF);
      root->addChild(node);
      node->drop();
    }
    return root;
  }
  scene::CSceneManager* smgr = nullptr;
  boost::intrusive_ptr<CMaterial> a, b;
};

TEST_F(BatchMaterialCallbackGLTest, ACompileReportsEachReplacedMaterialWhileInstalled) {
  scene::ISceneNode* root = group();
  SRecordedSwitches switches;
  CBatchDriver* batch = smgr->getBatchDriver();
  ASSERT_NE(batch, nullptr);
  batch->setMaterialCallback(&switches);
  EXPECT_EQ(batch->getMaterialCallback(), &switches);
  scene::CBatchSceneNode* node = smgr->compile(root, nullptr, false, nullptr, nullptr, core::vector3df(0, 0, 0));
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(switches.Calls.size(), 4u) << "one per node's setMaterial";
  // The solid list is drawn in an order that follows where the nodes' buffers and
  // materials happen to live: each material is reported once for each of its two nodes.
  int reportsOfA = 0, reportsOfB = 0;
  for (const auto& call : switches.Calls) {
    reportsOfA += call.first == a;
    reportsOfB += call.first == b;
    EXPECT_TRUE(call.second && call.second != call.first);
  }
  EXPECT_EQ(reportsOfA, 2);
  EXPECT_EQ(reportsOfB, 2);
  node->drop();
  batch->setMaterialCallback(nullptr);
  switches.Calls.clear();
  node = smgr->compile(root, nullptr, false, nullptr, nullptr, core::vector3df(0, 0, 0));
  EXPECT_TRUE(switches.Calls.empty());
  if (node) node->drop();
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova
