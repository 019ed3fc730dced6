// The animation pass that follows the last pass's order as a fetch hint must animate
// exactly as the plain pass: the same animator calls in the same order, the same matrices,
// flags and counters, while the tree changes between passes and during them (nodes
// destroyed, moved, hidden, added) so that the recorded order is stale and names nodes
// that no longer exist.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "SceneTestNodes.h"
#include "scene/CAnimationPassOrder.h"

using namespace scenetest;
using strova::scene::CAnimationPassOrder;
using strova::scene::ISceneNode;

namespace {

// One tree, its nodes by creation index (null once destroyed) and the animators' log.
struct Forest {
  std::vector<TestNode*> nodes;
  std::vector<std::string> log;
  ~Forest() { nodes[0]->drop(); }

  TestNode* add(int parent, const vector3df& position) {
    TestNode* node = new TestNode(static_cast<int>(nodes.size()), position);
    if (parent >= 0) {
      nodes[static_cast<size_t>(parent)]->addChild(node);
      node->drop();
    }
    nodes.push_back(node);
    return node;
  }

  // An animator on node i that logs and moves its node with the time.
  void animate(int i) {
    RecordingAnimator* animator = new RecordingAnimator();
    animator->Action = [this](ISceneNode* node, unsigned timeMs) {
      log.push_back(std::to_string(node->getID()) + "@" + std::to_string(timeMs));
      node->setPosition(vector3df(static_cast<float>(timeMs % 7), 1, static_cast<float>(node->getID())));
    };
    nodes[static_cast<size_t>(i)]->addAnimator(animator);
    animator->drop();
  }

  // Destroys node i and its subtree (the parent holds the only reference).
  void destroy(int i) {
    TestNode* node = nodes[static_cast<size_t>(i)];
    std::vector<TestNode*> gone;
    for (TestNode*& n : nodes)
      for (const ISceneNode* p = n; p; p = p->getParent())
        if (n && p == node) gone.push_back(n);
    node->remove();
    for (TestNode*& n : nodes)
      if (std::find(gone.begin(), gone.end(), n) != gone.end()) n = nullptr;
  }
};

bool inSubtree(const ISceneNode* node, const ISceneNode* root) {
  for (; node; node = node->getParent())
    if (node == root) return true;
  return false;
}

// The changes of one step between passes, drawn once and applied to both trees.
struct Change {
  enum Kind { Hide, Show, Freeze, Move, Reparent, Destroy, Add } kind;
  int node;
  int other;
};

std::vector<Change> drawChanges(std::mt19937& rng, const Forest& forest) {
  std::vector<int> live;
  for (size_t i = 1; i < forest.nodes.size(); ++i)
    if (forest.nodes[i]) live.push_back(static_cast<int>(i));
  auto pick = [&] { return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)]; };
  std::vector<Change> changes;
  for (int k = 0; k < 3; ++k) {
    const Change::Kind kind = static_cast<Change::Kind>(std::uniform_int_distribution<int>(0, 6)(rng));
    const int node = pick();
    int other = pick();
    const TestNode* moved = forest.nodes[static_cast<size_t>(node)];
    if (kind == Change::Reparent && inSubtree(forest.nodes[static_cast<size_t>(other)], moved)) other = 0;
    changes.push_back({kind, node, other});
    if (kind == Change::Destroy) return changes;  // the live list is stale after it
  }
  return changes;
}

void apply(const Change& change, Forest& forest) {
  TestNode* node = forest.nodes[static_cast<size_t>(change.node)];
  switch (change.kind) {
    case Change::Hide: node->setVisible(false); break;
    case Change::Show: node->setVisible(true); break;
    case Change::Freeze:
      node->setFlag(strova::scene::ESNF_ANIMATED, !(node->getFlags() & strova::scene::ESNF_ANIMATED));
      break;
    case Change::Move: node->setPosition(vector3df(1, static_cast<float>(change.other), 2)); break;
    case Change::Reparent: forest.nodes[static_cast<size_t>(change.other)]->addChild(node); break;
    case Change::Destroy: forest.destroy(change.node); break;
    case Change::Add: forest.add(change.node, vector3df(0, 0, static_cast<float>(change.other))); break;
  }
}

void build(Forest& forest) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> coordinate(-10, 10);
  for (int i = 0; i < 60; ++i) {
    const int parent = i == 0 ? -1 : std::uniform_int_distribution<int>(0, i - 1)(rng);
    forest.add(parent, vector3df(coordinate(rng), coordinate(rng), coordinate(rng)));
  }
  for (int i : {0, 3, 17, 29, 44}) forest.animate(i);
  // During each pass node 8's animator moves node 50 under node 2 (or back) and destroys
  // node 8's last child, which the pass then never reaches.
  RecordingAnimator* shuffler = new RecordingAnimator();
  shuffler->Action = [&forest](ISceneNode* node, unsigned timeMs) {
    TestNode* moved = forest.nodes[50];
    TestNode* target = forest.nodes[(timeMs / 16) % 2 ? 2 : 40];
    if (moved && target && !inSubtree(target, moved)) target->addChild(moved);
    if (!node->getChildren().empty()) {
      ISceneNode* last = node->getChildren().back();
      forest.destroy(last->getID());
    }
  };
  forest.nodes[8]->addAnimator(shuffler);
  shuffler->drop();
}

struct PassCounts {
  int animated, passed, absolute;
};

PassCounts runPass(Forest& forest, unsigned timeMs, CAnimationPassOrder* order) {
  ISceneNode::resetXFormDebugCounters();
  if (order) {
    CAnimationPassOrder::Scope scope(*order);
    forest.nodes[0]->onAnimate(timeMs);
  } else {
    forest.nodes[0]->onAnimate(timeMs);
  }
  return {ISceneNode::AnimatedCount, ISceneNode::NodeCount, ISceneNode::AbsoluteUpdate};
}

TEST(AnimationPassOrderTest, APassFollowingAStaleOrderAnimatesExactlyAsThePlainPass) {
  Forest plain, ordered;
  build(plain);
  build(ordered);
  CAnimationPassOrder order;
  std::mt19937 rng(9);
  for (unsigned frame = 0; frame < 40; ++frame) {
    const std::vector<Change> changes = drawChanges(rng, plain);
    for (const Change& change : changes) {
      apply(change, plain);
      apply(change, ordered);
    }
    const PassCounts a = runPass(plain, 16 * frame, nullptr);
    const PassCounts b = runPass(ordered, 16 * frame, &order);
    ASSERT_EQ(a.animated, b.animated) << "frame " << frame;
    ASSERT_EQ(a.passed, b.passed) << "frame " << frame;
    ASSERT_EQ(a.absolute, b.absolute) << "frame " << frame;
    ASSERT_EQ(plain.log, ordered.log) << "frame " << frame;
    ASSERT_EQ(plain.nodes.size(), ordered.nodes.size());
    for (size_t i = 0; i < plain.nodes.size(); ++i) {
      const TestNode* p = plain.nodes[i];
      const TestNode* o = ordered.nodes[i];
      ASSERT_EQ(p == nullptr, o == nullptr) << "node " << i;
      if (!p) continue;
      ASSERT_EQ(p->getParent() ? p->getParent()->getID() : -1, o->getParent() ? o->getParent()->getID() : -1);
      EXPECT_EQ(p->getFlags(), o->getFlags()) << "node " << i << " frame " << frame;
      for (int k = 0; k < 16; ++k)
        ASSERT_EQ(p->getAbsoluteTransformation()[k], o->getAbsoluteTransformation()[k]) << "node " << i;
    }
  }
}

TEST(AnimationPassOrderTest, ScopesNestAndTheOuterOrderComesBack) {
  EXPECT_EQ(CAnimationPassOrder::current(), nullptr);
  CAnimationPassOrder outer, inner;
  {
    CAnimationPassOrder::Scope a(outer);
    EXPECT_EQ(CAnimationPassOrder::current(), &outer);
    {
      CAnimationPassOrder::Scope b(inner);
      EXPECT_EQ(CAnimationPassOrder::current(), &inner);
    }
    EXPECT_EQ(CAnimationPassOrder::current(), &outer);
  }
  EXPECT_EQ(CAnimationPassOrder::current(), nullptr);
}

}  // namespace
