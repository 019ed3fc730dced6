// A grouping node without geometry: the scene manager's root and every asset node are
// built on it.
#pragma once

#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

class CEmptySceneNode : public ISceneNode {
 public:
  explicit CEmptySceneNode(int id);

  void render(void*) override {}
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return ESNT_EMPTY; }
  // A new empty node with the same id, base state, box and cloneable subtree.
  ISceneNode* clone() override;

 protected:
  core::aabbox3df Box;
};

}  // namespace scene
}  // namespace strova
