#include "collada/skin/CSkinJoints.h"

#include <algorithm>

#include "collada/skin/SSkin.h"
#include "os/Printer.h"
#include "scene/ISceneNode.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace collada {
namespace detail {

// Sits in the binded-animator list of each joint node: a node that goes away lets it go.
class CSkinJoints::CWatch : public scene::ISceneNodeAnimator {
 public:
  explicit CWatch(CSkinJoints* joints) : Joints(joints) {}
  void animateNode(scene::ISceneNode*, unsigned int) override {}
  scene::ISceneNodeAnimator* createClone() override { return nullptr; }
  void onUnbind(scene::ISceneNode* node) override {
    if (Joints) Joints->forget(node);
  }
  CSkinJoints* Joints;  // null once the joints are gone
};

CSkinJoints::CSkinJoints() : Skin(nullptr), Watch(new CWatch(this)), MissingReported(false) {}

CSkinJoints::~CSkinJoints() {
  unwatchAll();
  Watch->Joints = nullptr;
  Watch->drop();
}

void CSkinJoints::unwatchAll() {
  // A node may be listed for several joints; removing the watch twice finds nothing.
  core::vector<scene::ISceneNode*> nodes;
  nodes.swap(Nodes);
  Watch->Joints = nullptr;
  for (scene::ISceneNode* node : nodes)
    if (node) node->removeBindedAnimator(Watch);
  Watch->Joints = this;
}

void CSkinJoints::reset(const SSkin* skin, uint32_t count) {
  unwatchAll();
  Skin = skin;
  Nodes.assign(count, nullptr);
}

void CSkinJoints::set(uint32_t joint, scene::ISceneNode* node) {
  if (joint >= Nodes.size()) return;
  Nodes[joint] = node;
  if (node) node->addBindedAnimator(Watch);
}

const core::CMatrix4<float>* CSkinJoints::transformation(uint32_t joint) const {
  const scene::ISceneNode* node = joint < Nodes.size() ? Nodes[joint] : nullptr;
  return node ? &node->getAbsoluteTransformation() : nullptr;
}

void CSkinJoints::reportMissing(uint32_t joint) {
  if (MissingReported) return;
  // The joint then stays where its bind pose puts it.
  MissingReported = true;
  os::Printer::logf(ELOG_WARNING, "skin of \"%s\": no node for joint %u (scope id \"%s\"), the identity is used",
                    Skin ? Skin->getSource() : "", joint, Skin ? Skin->getJointScopeId(joint) : "");
}

void CSkinJoints::forget(scene::ISceneNode* node) {
  for (uint32_t j = 0; j < Nodes.size(); ++j)
    if (Nodes[j] == node) {
      Nodes[j] = nullptr;
      reportMissing(j);
    }
}

}  // namespace detail
}  // namespace collada
}  // namespace strova
