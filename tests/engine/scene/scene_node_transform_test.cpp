/*
 * Checks node transforms against an independent calculation with GLM, and checks through static
 * counters that no more is recomputed than needed. Random trees supply the general case, and small
 * hand-made ones pin the order of work within a pass, the flags that skip a node and the splitting
 * of a matrix into its parts. A change marks a node, and onAnimate on the root then brings the
 * matrices and boxes below it up to date. The counters are shared by all nodes, so they are reset
 * just before the step being measured.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "SceneTestNodes.h"

using namespace scenetest;
using strova::scene::ISceneNode;

namespace {

class NodeTransformTest : public ::testing::Test {
 protected:
  // The counters are static and would otherwise still hold the work of earlier tests.
  void SetUp() override { ISceneNode::resetXFormDebugCounters(); }
};

quaternion randomRotation(std::mt19937& rng) {
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f);
  return quaternion(vector3df(angle(rng), angle(rng), angle(rng)));
}

// Both vectors share one index, which is also the node's ID. The destructor drops the root, and
// the other nodes go with it, so the tree needs at least one node. It is handed around by
// reference because a copy would drop the root a second time.
struct RandomTree {
  std::vector<TestNode*> nodes;  // nodes[0] is the root; the root holds the others
  std::vector<int> parents;
  ~RandomTree() { nodes[0]->drop(); }
};

// Fills an empty tree. The order in which the random arguments of one call are evaluated is up to
// the compiler, so a seed need not give the same tree everywhere; the tests compare with values
// read back from the nodes and don't depend on it.
void buildRandomTree(std::mt19937& rng, int count, RandomTree& tree) {
  std::uniform_real_distribution<float> coordinate(-10, 10);
  std::uniform_real_distribution<float> scale(0.5f, 2.0f);
  for (int i = 0; i < count; ++i) {
    TestNode* node = new TestNode(i, vector3df(coordinate(rng), coordinate(rng), coordinate(rng)), randomRotation(rng),
                                  vector3df(scale(rng), scale(rng), scale(rng)));
    // The ranges keep every minimum below its maximum. A draw of 5 gives a lower X of -0.5 under
    // the fixed upper 1, and a draw of -10 gives an upper Y of 1 over the fixed lower -1.
    node->Box = aabbox3df(coordinate(rng) * 0.1f - 1, -1, -2, 1, coordinate(rng) * 0.1f + 2, 3);
    // A parent is picked among the nodes already made, so there can be no cycle and a parent's
    // index is lower than its child's. Node 0 gets -1 and keeps its first reference, which the
    // tree's destructor drops.
    const int parent = i == 0 ? -1 : std::uniform_int_distribution<int>(0, i - 1)(rng);
    if (parent >= 0) {
      tree.nodes[static_cast<size_t>(parent)]->addChild(node);
      node->drop();
    }
    tree.nodes.push_back(node);
    tree.parents.push_back(parent);
  }
}

// Climbs to the root by recursion and multiplies on the way back, with the parent on the left: for
// a chain 0, 2, 5 the result is R0 * R2 * R5. It reads the parents vector, not the engine's links
// or cached matrices, so it doesn't share their errors.
glm::mat4 glmAbsolute(const RandomTree& tree, int index) {
  const TestNode* n = tree.nodes[static_cast<size_t>(index)];
  const glm::mat4 relative = glmRelative(n->getPosition(), n->getRotation(), n->getScale());
  const int parent = tree.parents[static_cast<size_t>(index)];
  return parent < 0 ? relative : glmAbsolute(tree, parent) * relative;
}

TEST_F(NodeTransformTest, RandomTreesMatchGlmProductsAndEightCornerBoxes) {
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    RandomTree tree;
    buildRandomTree(rng, 30, tree);
    // One pass from the root updates every node, after which the matrices and boxes can be
    // compared.
    tree.nodes[0]->onAnimate(0);
    for (size_t i = 0; i < tree.nodes.size(); ++i) {
      const TestNode* n = tree.nodes[i];
      EXPECT_LT(
          maxDifference(n->getRelativeTransformation(), glmRelative(n->getPosition(), n->getRotation(), n->getScale())),
          1e-5f);
      const glm::mat4 absolute = glmAbsolute(tree, static_cast<int>(i));
      // Rounding errors grow with the distance from the origin, so the tolerance does too, but it
      // never falls below the base value. Translations that add up to 50 allow 50 * 1e-4 = 5e-3.
      const float magnitude =
          std::max(1.0f, std::fabs(absolute[3][0]) + std::fabs(absolute[3][1]) + std::fabs(absolute[3][2]));
      EXPECT_LT(maxDifference(n->getAbsoluteTransformation(), absolute), 1e-4f * magnitude) << "node " << i;
      // Starts from the node's own matrix, so a failure here points to the box calculation and not
      // to the matrix checked above.
      const aabbox3df expected = glmEightCornerBox(toGlm(n->getAbsoluteTransformation()), n->Box);
      const aabbox3df& box = n->getTransformedBoundingBox();
      EXPECT_NEAR(box.MinEdge.X, expected.MinEdge.X, 1e-3f * magnitude);
      EXPECT_NEAR(box.MinEdge.Y, expected.MinEdge.Y, 1e-3f * magnitude);
      EXPECT_NEAR(box.MinEdge.Z, expected.MinEdge.Z, 1e-3f * magnitude);
      EXPECT_NEAR(box.MaxEdge.X, expected.MaxEdge.X, 1e-3f * magnitude);
      EXPECT_NEAR(box.MaxEdge.Y, expected.MaxEdge.Y, 1e-3f * magnitude);
      EXPECT_NEAR(box.MaxEdge.Z, expected.MaxEdge.Z, 1e-3f * magnitude);
    }
  }
}

TEST_F(NodeTransformTest, APositionChangeRebuildsOnlyTheTranslationAndAStillTreeRecomputesNothing) {
  std::mt19937 rng(11);
  RandomTree tree;
  buildRandomTree(rng, 40, tree);
  tree.nodes[0]->onAnimate(0);
  tree.nodes[0]->onAnimate(16);  // settles: every bit cleared

  ISceneNode::resetXFormDebugCounters();
  tree.nodes[0]->onAnimate(32);
  EXPECT_EQ(ISceneNode::AbsoluteUpdate, 0);
  EXPECT_EQ(ISceneNode::RelativeUpdate, 0);
  // An idle pass still visits and animates all 40 nodes; what it saves is the matrix work.
  EXPECT_EQ(ISceneNode::AnimatedCount, 40);
  EXPECT_EQ(ISceneNode::NodeCount, 40);

  // The last node made can't be anyone's parent, because parents are picked from earlier indices.
  // That is why moving it costs exactly one absolute update.
  TestNode* leaf = tree.nodes.back();
  const CMatrix4<float> before = leaf->getRelativeTransformation();
  leaf->setPosition(vector3df(4, 5, 6));
  ISceneNode::resetXFormDebugCounters();
  tree.nodes[0]->onAnimate(48);
  EXPECT_EQ(ISceneNode::RelativeTranslationUpdate, 1);
  EXPECT_EQ(ISceneNode::RelativeRotationUpdate, 0);
  EXPECT_EQ(ISceneNode::RelativeUpdate, 1);
  EXPECT_EQ(ISceneNode::AbsoluteUpdate, 1);  // the leaf alone
  const CMatrix4<float>& after = leaf->getRelativeTransformation();
  // Elements 0 to 11 hold rotation and scale. They are compared exactly, because a position change
  // must leave them untouched, not rebuild them to nearly the same values.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(after[i], before[i]) << i;
  EXPECT_EQ(after.getTranslation(), vector3df(4, 5, 6));

  leaf->setScale(vector3df(2, 2, 2));
  ISceneNode::resetXFormDebugCounters();
  // Called for its effect: the getter rebuilds a stale matrix on demand. Scale shares its elements
  // with the rotation, so it counts as a rotation update, and the translation is left alone.
  leaf->getRelativeTransformation();
  EXPECT_EQ(ISceneNode::RelativeRotationUpdate, 1);
  EXPECT_EQ(ISceneNode::RelativeTranslationUpdate, 0);
}

TEST_F(NodeTransformTest, ANewNodeHasItsTranslationAndOneAbsoluteUpdate) {
  TestNode* node = new TestNode(1, vector3df(1, 2, 3));
  const CMatrix4<float>& m = node->getAbsoluteTransformation();
  EXPECT_EQ(m[12], 1.0f);
  EXPECT_EQ(m[13], 2.0f);
  EXPECT_EQ(m[14], 3.0f);
  // Counts construction and the getter together, so a constructor that already computed the matrix
  // would push this to 2.
  EXPECT_EQ(ISceneNode::AbsoluteUpdate, 1);
  EXPECT_EQ(node->getFlags() & ISceneNode::AbsoluteUpdateMask, 0u);
  node->drop();
}

TEST_F(NodeTransformTest, AParentMovedByItsAnimatorMovesItsChildrenInTheSamePass) {
  TestNode* parent = new TestNode();
  TestNode* child = new TestNode(2, vector3df(1, 0, 0));
  parent->addChild(child);
  child->drop();
  // Settles both nodes first, so the move below comes from the animator and not from the initial
  // update.
  parent->onAnimate(0);
  RecordingAnimator* mover = new RecordingAnimator();
  mover->Action = [](ISceneNode* node, unsigned) { node->setPosition(vector3df(0, 10, 0)); };
  parent->addAnimator(mover);
  mover->drop();
  parent->onAnimate(16);
  // The animator has to run before the parent's matrix is rebuilt, and the children have to come
  // after that: (0, 10, 0) + (1, 0, 0) = (1, 10, 0). In another order the child would lag one pass
  // behind.
  EXPECT_EQ(child->getAbsolutePosition(), vector3df(1, 10, 0));
  EXPECT_EQ(parent->getFlags() & strova::scene::ESNF_ABSOLUTE_CHANGED, 0u);  // cleared after the children
  parent->drop();
}

TEST_F(NodeTransformTest, AnimationAndTimeGuards) {
  // A node animates if it is flagged as animated and is either visible or not limited to visible
  // nodes. The time update is stricter: the last row shows an invisible node that animates but
  // gets no time.
  struct Case {
    const char* name;
    bool visible;
    bool animated;
    bool onlyVisible;
    bool animates;
    bool timeUpdates;
  };
  const Case cases[] = {
      {"visible and animated", true, true, true, true, true},
      {"frozen", true, false, true, false, false},
      {"invisible, animated only when visible", false, true, true, false, false},
      {"invisible, animated anyway", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    TestNode* root = new TestNode();
    TestNode* child = new TestNode(1, vector3df(0, 0, 0));
    root->addChild(child);
    child->drop();
    RecordingAnimator* own = new RecordingAnimator();
    RecordingAnimator* childAnimator = new RecordingAnimator();
    root->addAnimator(own);
    child->addAnimator(childAnimator);
    root->setVisible(c.visible);
    root->setFlag(strova::scene::ESNF_ANIMATED, c.animated);
    root->setFlag(strova::scene::ESNF_ANIMATE_ONLY_VISIBLE, c.onlyVisible);
    // The child sits at its parent's origin, so it reaches (5, 0, 0) only if the pass gets as far
    // as the child.
    root->setPosition(vector3df(5, 0, 0));
    root->onAnimate(7);
    root->onUpdateTime(9);
    const bool animated = std::find(own->Calls.begin(), own->Calls.end(), "animate 7") != own->Calls.end();
    const bool timed = std::find(own->Calls.begin(), own->Calls.end(), "time 9") != own->Calls.end();
    EXPECT_EQ(animated, c.animates) << c.name;
    EXPECT_EQ(timed, c.timeUpdates) << c.name;
    // The subtree follows the node: a skipped node leaves its child idle and stale.
    const bool childAnimated =
        std::find(childAnimator->Calls.begin(), childAnimator->Calls.end(), "animate 7") != childAnimator->Calls.end();
    EXPECT_EQ(childAnimated, c.animates) << c.name;
    EXPECT_EQ(child->getAbsolutePosition() == vector3df(5, 0, 0), c.animates) << c.name;
    // Held until now because the recorded calls are read above; the nodes' own references end with
    // the root.
    own->drop();
    childAnimator->drop();
    root->drop();
  }
}

TEST_F(NodeTransformTest, SetRelativeAndAbsoluteTransformationDecompose) {
  const quaternion rotation(vector3df(0.3f, -0.7f, 1.1f));
  const glm::mat4 g = glmRelative(vector3df(1, 2, 3), rotation, vector3df(2, 3, 4));
  // Starts without any values, which is fine because the loop fills all 16 elements. Both
  // libraries keep the translation in elements 12 to 14, so column c, row r goes to 4 * c + r.
  CMatrix4<float> m(CMatrix4<float>::EM4CONST_NOTHING);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) m[4 * c + r] = g[c][r];

  TestNode* node = new TestNode();
  node->setRelativeTransformation(m);
  EXPECT_EQ(node->getPosition(), vector3df(1, 2, 3));
  EXPECT_NEAR(node->getScale().X, 2, 1e-5);
  EXPECT_NEAR(node->getScale().Y, 3, 1e-5);
  EXPECT_NEAR(node->getScale().Z, 4, 1e-5);
  EXPECT_EQ(node->getFlags() & 0xE, 0u);
  EXPECT_NE(node->getFlags() & strova::scene::ESNF_RELATIVE_CHANGED, 0u);

  TestNode* parent = new TestNode(0, vector3df(10, 0, 0));
  parent->addChild(node);
  node->drop();
  // Brings the parent's matrix up to date before it is read for the product below.
  parent->updateAbsolutePosition(true);
  CMatrix4<float> world = parent->getAbsoluteTransformation().mult(m);
  // The world matrix has its translation at (11, 2, 3). The node must take its parent's (10, 0, 0)
  // out again to arrive at a local position of (1, 2, 3).
  node->setAbsoluteTransformation(world);
  EXPECT_NEAR(node->getPosition().X, 1, 1e-4);
  EXPECT_NEAR(node->getScale().Z, 4, 1e-4);
  const quaternion back = node->getRotation();
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1,
  // and its absolute value is compared.
  EXPECT_NEAR(std::fabs(back.dotProduct(rotation)), 1.0f, 1e-4);
  parent->drop();
}

}  // namespace
