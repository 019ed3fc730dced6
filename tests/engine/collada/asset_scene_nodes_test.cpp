// Cameras, lights, billboards and coronas built by scene construction from a writer-made
// file: cameras get the target node their record names once the tree stands, coronas the
// root's shared material of their last instance material, billboard records billboard
// nodes.
#include <gtest/gtest.h>

#include "AssetNodeFixture.h"
#include "collada/nodes/CBillboardSceneNode.h"
#include "collada/nodes/CCameraSceneNode.h"
#include "collada/nodes/CCoronasSceneNode.h"
#include "collada/nodes/CLightSceneNode.h"
#include "collada/nodes/CRootSceneNode.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::SNodeRecord;

// Gives a node the same string as its first two fields, so the tests can look it up by that id,
// with zero translation, an identity quaternion and unit scale. Instances are assigned afterwards
// because the braces stop before that field.
SNodeRecord plainNode(const char* id, std::vector<kestrtest::SInstanceRecord> instances = {}) {
  SNodeRecord n{id, id, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}, false, 0, 0, {0, 0, 1}, {0, 1, 0}};
  n.Instances = std::move(instances);
  return n;
}

TEST_F(AssetNodeTest, SceneConstructionTargetsCamerasAndGivesCoronasTheirLastInstanceMaterial) {
  kestrtest::SAssetNodeRecords r;
  r.Cameras.push_back({"chase", false, 70, 1.5f, 1, 300, "#pivot"});
  r.Cameras.push_back({"free", false, 70, 1.5f, 1, 300, ""});
  // No node below has the id "nowhere", so this camera covers a target that can't be resolved: the
  // scene must still be built, with a null target.
  r.Cameras.push_back({"lost", false, 70, 1.5f, 1, 300, "#nowhere"});
  r.Lights.push_back({"sun", 3, {255, 255, 255, 255}, 1, {}});
  r.Coronas.push_back({"glow", "Glow", 1, 1, 0, 0, 0, 0, 0});
  r.Materials = {"matA", "matB"};
  r.Nodes.push_back(plainNode("pivot"));
  r.Nodes.push_back(plainNode("rig", {{1, "#chase", {}}, {1, "#free", {}}, {1, "#lost", {}}, {4, "#sun", {}}}));
  // The material list holds indices into r.Materials. The last entry is 0, so the corona must end
  // up with "matA"; taking the first entry, 1, would give "matB" and fail below.
  r.Nodes.push_back(plainNode("lamp", {{11, "#glow", {1, 0}}}));
  SNodeRecord billboard = plainNode("bb");
  // Set before push_back, which stores a copy.
  billboard.Billboard = true;
  r.Nodes.push_back(billboard);
  CColladaDatabase& d = open(r);
  CRootSceneNode* root = d.constructScene(device->getVideoDriver());
  ASSERT_NE(root, nullptr);

  scene::ISceneNode* pivot = root->getSceneNodeFromUID("pivot");
  ASSERT_NE(pivot, nullptr);
  CCameraSceneNode* chase = dynamic_cast<CCameraSceneNode*>(root->getSceneNodeFromUID("chase"));
  CCameraSceneNode* free = dynamic_cast<CCameraSceneNode*>(root->getSceneNodeFromUID("free"));
  CCameraSceneNode* lost = dynamic_cast<CCameraSceneNode*>(root->getSceneNodeFromUID("lost"));
  // A null here means either a missing node or one of another class, and the pointers are
  // dereferenced next.
  ASSERT_TRUE(chase && free && lost);
  EXPECT_EQ(chase->getTargetNode(), pivot);
  EXPECT_EQ(free->getTargetNode(), nullptr);
  EXPECT_EQ(lost->getTargetNode(), nullptr);
  EXPECT_NE(dynamic_cast<CLightSceneNode*>(root->getLight("sun")), nullptr);
  EXPECT_NE(dynamic_cast<CBillboardSceneNode*>(root->getSceneNodeFromUID("bb")), nullptr);

  scene::ISceneNode* lamp = root->getSceneNodeFromUID("lamp");
  ASSERT_NE(lamp, nullptr);
  // One instance must give exactly one child, which also makes front() valid.
  ASSERT_EQ(lamp->getChildCount(), 1u);
  CCoronasSceneNode* glow = dynamic_cast<CCoronasSceneNode*>(lamp->getChildren().front());
  ASSERT_NE(glow, nullptr);
  ASSERT_NE(glow->getCoronaMaterial(), nullptr);
  // Compares pointers, so an equal but separate copy of the material would fail.
  EXPECT_EQ(glow->getCoronaMaterial(), root->getMaterial("matA", nullptr));
  EXPECT_EQ(glow->getRoot(), root);
  // Releases the reference from constructScene. The node pointers above are borrowed from this
  // tree, so the checks come first.
  root->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
