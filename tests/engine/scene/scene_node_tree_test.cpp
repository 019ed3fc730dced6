/*
 * Exercises the scene node base class through small trees of test nodes: parenting, lookups, tree
 * lines, animator lists, cloning and attribute round trips. A new node or animator starts with one
 * reference owned by the test, and adding it to a node takes another, so the tests drop their own
 * once the tree holds it. Dropping the root then releases what is left. Reference counts are
 * checked after the steps that change ownership, which makes the order of add, grab and drop part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SceneTestNodes.h"
#include "io/CAttributes.h"
#include "scene/nodes/CEmptySceneNode.h"

using namespace scenetest;
using strova::io::CAttributes;
using strova::io::SAttributeReadWriteOptions;
using strova::scene::ISceneNode;

namespace {

TEST(SceneNodeTree, AddChildMovesANodeWithoutChangingItsReferences) {
  TestNode* a = new TestNode(1);
  TestNode* b = new TestNode(2);
  TestNode* x = new TestNode(3);
  a->addChild(x);
  // One reference is the test's and one is the parent's. After the drop below only the parent
  // keeps x alive, so the move to b must not let the count reach zero on the way.
  EXPECT_EQ(x->getReferenceCount(), 2);
  x->drop();
  b->addChild(x);
  EXPECT_EQ(x->getReferenceCount(), 1);
  EXPECT_EQ(a->getChildCount(), 0u);
  EXPECT_EQ(b->getChildCount(), 1u);
  EXPECT_EQ(x->getParent(), b);
  EXPECT_NE(x->getFlags() & strova::scene::ESNF_PARENT_CHANGED, 0u);

  // Null and the node itself are both ignored as children, so the count stays at zero.
  a->addChild(nullptr);
  a->addChild(a);
  EXPECT_EQ(a->getChildCount(), 0u);
  EXPECT_FALSE(a->removeChild(x));  // not its child

  // b holds the only reference here. Without this grab, removeChild would destroy x and the checks
  // that follow would read freed memory.
  x->grab();
  EXPECT_TRUE(b->removeChild(x));
  EXPECT_EQ(x->getParent(), nullptr);
  EXPECT_EQ(x->getReferenceCount(), 1);
  x->drop();
  a->drop();
  b->drop();
}

TEST(SceneNodeTree, RemoveAllDropsEveryChildAndKeepsOrder) {
  TestNode* root = new TestNode();
  TestNode* kept = nullptr;
  for (int i = 0; i < 4; ++i) {
    TestNode* child = new TestNode(i);
    root->addChild(child);
    // The child with id 2 keeps the test's reference as well as the root's, so it outlives
    // removeAll and can be inspected.
    if (i == 2)
      kept = child;
    else
      child->drop();
  }
  // Iteration must give ids 0, 1, 2, 3, the order in which the children were added.
  int order = 0;
  for (ISceneNode* child : root->getChildren()) EXPECT_EQ(child->getID(), order++);
  root->removeAll();
  EXPECT_EQ(root->getChildCount(), 0u);
  EXPECT_TRUE(root->getChildren().empty());
  EXPECT_EQ(kept->getReferenceCount(), 1);
  EXPECT_EQ(kept->getParent(), nullptr);
  kept->drop();
  root->drop();
}

TEST(SceneNodeTree, LookupsIgnoreCaseAndVisitTheNodeBeforeItsChildren) {
  TestNode* root = new TestNode(0);
  TestNode* first = new TestNode(1);
  TestNode* second = new TestNode(2);
  TestNode* grandchild = new TestNode(3);
  first->setName("wheel");
  grandchild->setName("wheel");
  second->setName("Body");
  // The root keeps its own type, so a search for this one must pass over it and find exactly three
  // nodes.
  first->Type = second->Type = grandchild->Type = strova::scene::makeSceneNodeType('m', 'e', 's', 'h');
  root->addChild(first);
  root->addChild(second);
  first->addChild(grandchild);
  first->drop();
  second->drop();
  grandchild->drop();

  // Both first and its child are called "wheel". The parent wins because a node is tested before
  // its children.
  EXPECT_EQ(root->getSceneNodeFromName("WHEEL"), first);
  EXPECT_EQ(root->getSceneNodeFromName("body"), second);
  EXPECT_EQ(root->getSceneNodeFromName("none"), nullptr);
  EXPECT_EQ(root->getSceneNodeFromType(strova::scene::ESNT_ANY), root);
  EXPECT_EQ(root->getSceneNodeFromType(first->Type), first);
  strova::core::vector<ISceneNode*> found;
  root->getSceneNodesFromType(first->Type, found);
  // The walk is depth first: grandchild comes before second, although it was added to the tree
  // later.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], first);
  EXPECT_EQ(found[1], grandchild);
  EXPECT_EQ(found[2], second);
  EXPECT_EQ(root->getSceneNodeFromUID(""), root);  // the base's empty unique id
  root->drop();
}

TEST(SceneNodeTree, TreeLinesNameUidScopeAndTypeLowestByteFirst) {
  TestNode* node = new TestNode();
  node->setName("car");
  node->Type = strova::scene::ESNT_EMPTY;
  char line[256];
  // The first argument is the indent, seen as the two leading spaces of the expected line.
  node->formatTreeLine(2, line, sizeof(line));
  EXPECT_STREQ(line, "  uid= name=car scope= type=emty");
  // Eight bytes hold seven characters and the terminator, so the indent of 20 alone overfills the
  // buffer.
  char small[8];
  node->formatTreeLine(20, small, sizeof(small));
  EXPECT_EQ(std::strlen(small), 7u);  // cut to fit
  node->logTree(0, 0);
  node->drop();
}

TEST(SceneNodeTree, AnimatorListsKeepTheirReferenceRules) {
  TestNode* node = new TestNode();
  RecordingAnimator* a = new RecordingAnimator();
  node->addAnimator(a);
  node->addAnimator(a);  // the same animator twice
  node->addAnimator(nullptr);
  // One reference from creation and one for each of the two adds; the null add changes nothing.
  EXPECT_EQ(a->getReferenceCount(), 3);
  EXPECT_EQ(node->getAnimators().size(), 2u);
  // Only one of the two entries goes, and one reference with it: 3 becomes 2.
  node->removeAnimator(a);
  EXPECT_EQ(a->getReferenceCount(), 2);
  node->addBindedAnimator(a);
  node->addBindedAnimator(a);  // ignored: already there
  EXPECT_EQ(node->getBindedAnimators().size(), 1u);
  EXPECT_EQ(a->getReferenceCount(), 3);
  node->drop();  // onDelete unbinds both lists
  EXPECT_EQ(a->getReferenceCount(), 1);
  // Two binds come from addAnimator and the first unbind from removeAnimator. The last two come
  // from deletion, one for each list. addBindedAnimator records no bind of its own.
  const std::vector<std::string> expected = {"bind", "bind", "unbind", "unbind", "unbind"};
  EXPECT_EQ(a->Calls, expected);
  a->drop();
}

TEST(SceneNodeTree, CloneCopiesBaseStateChildrenAndAnimatorsButNotBindedOnes) {
  strova::scene::CEmptySceneNode* source = new strova::scene::CEmptySceneNode(5);
  source->setName("group");
  source->setPosition(vector3df(1, 2, 3));
  source->setRenderingLayer(4);
  source->setAutomaticCulling(strova::scene::ECT_BOX);
  TestNode* cloneable = new TestNode(6);
  TestNode* refusing = new TestNode(7);
  // A child that refuses to be cloned is left out of the copy without making the whole clone fail,
  // so only id 6 appears there.
  refusing->Cloneable = false;
  source->addChild(cloneable);
  source->addChild(refusing);
  cloneable->drop();
  refusing->drop();
  RecordingAnimator* animator = new RecordingAnimator();
  source->addAnimator(animator);
  source->addBindedAnimator(animator);
  animator->drop();

  ISceneNode* copy = source->clone();
  EXPECT_EQ(copy->getType(), strova::scene::ESNT_EMPTY);
  EXPECT_EQ(copy->getID(), 5);
  EXPECT_STREQ(copy->getName(), "group");
  EXPECT_EQ(copy->getPosition(), vector3df(1, 2, 3));
  EXPECT_EQ(copy->getAutomaticCulling(), strova::scene::ECT_BOX);
  EXPECT_EQ(copy->getRenderingLayer(), 0);  // not copied
  ASSERT_EQ(copy->getChildCount(), 1u);
  EXPECT_EQ((*copy->getChildren().begin())->getID(), 6);
  // The copied child belongs to its new parent alone, so dropping the copy frees it too.
  EXPECT_EQ((*copy->getChildren().begin())->getReferenceCount(), 1);
  EXPECT_EQ(copy->getAnimators().size(), 1u);
  EXPECT_TRUE(copy->getBindedAnimators().empty());
  copy->drop();
  source->drop();
}

TEST(SceneNodeAttributes, WriteAndReadBack) {
  struct Case {
    uint32_t flags;
    bool hasOptions;
    bool writesLayer;
  };
  // The layer and camera offset are written for flags 2, but not for flags 3, where the same bit
  // is set along with the lowest one, nor when no options are passed.
  const Case cases[] = {{2, true, true}, {3, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    TestNode* node = new TestNode(9, vector3df(1, 2, 3), quaternion(vector3df(0.5f, 0, 0)), vector3df(2, 2, 2));
    node->setName("n");
    node->setAutomaticCulling(strova::scene::ECT_FRUSTUM_BOX_3);
    node->setIsDebugObject(true);
    node->setCameraOffset(1.5f);
    node->setRenderingLayer(3);
    SAttributeReadWriteOptions options;
    options.Flags = c.flags;
    CAttributes* attributes = new CAttributes();
    node->serializeAttributes(attributes, c.hasOptions ? &options : nullptr);
    EXPECT_EQ(attributes->existsAttribute("Camera Offset"), c.writesLayer) << c.flags;
    EXPECT_STREQ(attributes->getEnum("AutomaticCulling"), "frustum_box_3");
    EXPECT_STREQ(attributes->getAttributeName(0), "Name");

    TestNode* read = new TestNode();
    read->deserializeAttributes(attributes, c.hasOptions ? &options : nullptr);
    EXPECT_STREQ(read->getName(), "n");
    EXPECT_EQ(read->getID(), 9);
    EXPECT_EQ(read->getAutomaticCulling(), strova::scene::ECT_FRUSTUM_BOX_3);
    EXPECT_TRUE(read->isDebugObject());
    // The node has no parent, so its absolute position equals the relative one. No update is
    // called first: reading the attributes must already have refreshed it.
    EXPECT_EQ(read->getAbsolutePosition(), vector3df(1, 2, 3));
    // When the values were not written, the reading node keeps its defaults of zero.
    EXPECT_EQ(read->getRenderingLayer(), c.writesLayer ? 3 : 0);
    EXPECT_EQ(read->getCameraOffset(), c.writesLayer ? 1.5f : 0.0f);
    read->drop();
    attributes->drop();
    node->drop();
  }
}

TEST(SceneNodeAttributes, RotationAsEulerDegreesWhenTypedVector3d) {
  CAttributes* attributes = new CAttributes();
  attributes->addVector3d("Rotation", vector3df(90, 0, 0), false);
  TestNode* node = new TestNode();
  node->deserializeAttributes(attributes, nullptr);
  // A turn of 90 degrees about X has the quaternion (sin 45, 0, 0, cos 45), hence 0.7071 in X and
  // W.
  EXPECT_NEAR(node->getRotation().X, 0.7071f, 1e-4);
  EXPECT_NEAR(node->getRotation().Y, 0.0f, 1e-6);
  EXPECT_NEAR(node->getRotation().Z, 0.0f, 1e-6);
  EXPECT_NEAR(node->getRotation().W, 0.7071f, 1e-4);
  node->deserializeAttributes(nullptr, nullptr);  // ignored
  node->serializeAttributes(nullptr, nullptr);
  node->drop();
  attributes->drop();
}

}  // namespace
