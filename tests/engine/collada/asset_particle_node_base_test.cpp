// The base of the asset particle nodes over a writer-made asset's root: registration with
// the root (found by id in any case, forgotten when the node goes, and a node that outlives
// its root safe to end), culling, no clone,
// materials released once each, last first, and no material past the last.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "engine/collada/SceneFileFixture.h"
#include "support/AssetSceneWriter.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {
namespace test {
namespace {

class CBaseOnlyNode : public IParticleSystemSceneNode {
 public:
  CBaseOnlyNode(const CColladaDatabase& db, CRootSceneNode* root, const char* id)
      : IParticleSystemSceneNode(db, res::vector(), root) {
    Id.assign(id, std::strlen(id));
  }
  bool onRegisterSceneNode() override { return true; }
  void onAnimate(unsigned int) override {}
  void render(void*) override {}
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  const core::aabbox3df& getTransformedBoundingBox() const override { return Box; }
  const char* getUID() const override { return Id.c_str(); }
  uint32_t getType() const override { return 0; }
  void initParticleSystem(video::IVideoDriver*, bool) override {}
  uint32_t getParticleCount() const override { return 0; }
  void* getParticleSystemParameter(const char*) override { return nullptr; }
  int getParticleSystemParameterWidth(const char*) override { return 0; }
  void clearParticles() override {}
  void setParticleMesh(boost::intrusive_ptr<scene::CMeshBuffer> mesh) override { ParticleMesh = mesh; }
  void init() override {}
  void attach(scene::ISceneNode*) override {}
  bool hasMesh() const { return ParticleMesh != nullptr; }
  core::aabbox3df Box;
};

class AssetParticleNodeBase : public SceneFileTest {
 protected:
  void SetUp() override {
    SceneFileTest::SetUp();
    if (HasFatalFailure()) return;
    data.write("base.bdae", kestrtest::assetSceneBytes(kestrtest::SAssetScene()));
    db.reset(new CColladaDatabase("base.bdae"));
    root = db->constructScene(device->getVideoDriver());
    ASSERT_NE(root, nullptr);
  }
  void TearDown() override {
    if (root) root->drop();
    db.reset();
    SceneFileTest::TearDown();
  }
  std::unique_ptr<CColladaDatabase> db;
  CRootSceneNode* root = nullptr;
};

TEST_F(AssetParticleNodeBase, RegistersWithTheRootAndLeavesItWhenDestroyed) {
  CBaseOnlyNode* node = new CBaseOnlyNode(*db, root, "Smoke_Emitter");
  EXPECT_EQ(root->getParticleSystem("smoke_emitter"), node);
  EXPECT_EQ(node->getAutomaticCulling(), scene::ECT_FRUSTUM_BOX);
  EXPECT_EQ(node->clone(), nullptr);
  EXPECT_EQ(node->getMaterialCount(), 0u);
  EXPECT_EQ(node->getMaterial(0), nullptr);
  EXPECT_FALSE(node->hasMesh());
  node->drop();
  EXPECT_EQ(root->getParticleSystem("smoke_emitter"), nullptr);
}

// The root goes first while something else still holds the node (a child of the root's
// tree and a node held elsewhere): the root lets its list go, so the node's later end
// reports to nothing.
TEST_F(AssetParticleNodeBase, ANodeThatOutlivesItsRootLeavesNothingBehind) {
  CBaseOnlyNode* child = new CBaseOnlyNode(*db, root, "child");
  root->addChild(child);  // the tree's reference and this test's
  CBaseOnlyNode* held = new CBaseOnlyNode(*db, root, "held");
  root->drop();
  root = nullptr;
  EXPECT_EQ(child->getParent(), nullptr);
  child->drop();
  held->drop();
}

TEST_F(AssetParticleNodeBase, ReleasesEachMaterialOnceLastFirst) {
  CBaseOnlyNode* node = new CBaseOnlyNode(*db, root, "a");
  boost::intrusive_ptr<video::CMaterial> first = root->getMaterialCount() ? root->getMaterial(0) : nullptr;
  ASSERT_NE(first, nullptr);
  const int before = first->getReferenceCount();
  node->getMaterials().push_back(first);
  node->getMaterials().push_back(first);
  EXPECT_EQ(node->getMaterialCount(), 2u);
  EXPECT_EQ(node->getMaterial(1), first);
  EXPECT_EQ(first->getReferenceCount(), before + 2);
  node->drop();
  EXPECT_EQ(first->getReferenceCount(), before);
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
