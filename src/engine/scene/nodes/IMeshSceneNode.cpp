/*
 * Sets or clears the node's own shadow-caster flag, then lets the base class carry the call on.
 */
#include "scene/nodes/IMeshSceneNode.h"

namespace strova {
namespace scene {

void IMeshSceneNode::setNodeHierarchyAsShadowCaster(bool shadowCaster) {
  if (shadowCaster)
    Flags |= ESNF_SHADOW_CASTER;
  else
    Flags &= ~ESNF_SHADOW_CASTER;
  ISceneNode::setNodeHierarchyAsShadowCaster(shadowCaster);
}

}  // namespace scene
}  // namespace strova
