// A node that draws nothing and carries a transformation for its children, set as a
// whole matrix.
#pragma once

#include "core/CMatrix4.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace scene {

class IDummyTransformationSceneNode : public ISceneNode {
 public:
  explicit IDummyTransformationSceneNode(int id) : ISceneNode(id) {}

  // The stored matrix; writing through it changes only the stored copy.
  virtual core::CMatrix4<float>& getRelativeTransformationMatrix() = 0;
  // Stores the matrix and sets the node's position, rotation and scale from it.
  virtual void setRelativeTransformationMatrix(const core::CMatrix4<float>& matrix) = 0;
};

}  // namespace scene
}  // namespace strova
