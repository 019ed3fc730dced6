/*
 * Switches culling off at construction and clones by copying the base state first, then its own
 * box.
 */
#include "scene/nodes/CEmptySceneNode.h"

namespace strova {
namespace scene {

CEmptySceneNode::CEmptySceneNode(int id) : ISceneNode(id) { CullingType = ECT_OFF; }

ISceneNode* CEmptySceneNode::clone() {
  CEmptySceneNode* copy = new CEmptySceneNode(ID);
  copy->cloneMembers(this);
  copy->Box = Box;
  return copy;
}

}  // namespace scene
}  // namespace strova
