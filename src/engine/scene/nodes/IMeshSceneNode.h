// A node that draws a mesh. Marking a hierarchy as shadow caster sets or clears the
// node's own shadow-caster flag before passing the call on to the children.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "scene/mesh/IMesh.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

class IMeshSceneNode : public ISceneNode {
 public:
  using ISceneNode::ISceneNode;

  virtual void setMesh(const boost::intrusive_ptr<IMesh>& mesh) = 0;
  virtual boost::intrusive_ptr<IMesh> getMesh() const = 0;

  void setNodeHierarchyAsShadowCaster(bool shadowCaster) override;
};

}  // namespace scene
}  // namespace strova
