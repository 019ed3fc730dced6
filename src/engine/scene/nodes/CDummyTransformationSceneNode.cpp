#include "scene/nodes/CDummyTransformationSceneNode.h"

#include <cmath>

#include "core/quaternion.h"

namespace strova {
namespace scene {

namespace {

float columnLength(const core::CMatrix4<float>& m, unsigned int first) {
  const double x = m[first], y = m[first + 1], z = m[first + 2];
  return static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

}  // namespace

CDummyTransformationSceneNode::CDummyTransformationSceneNode(int id)
    : IDummyTransformationSceneNode(id), Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)) {
  CullingType = ECT_OFF;
}

void CDummyTransformationSceneNode::setRelativeTransformationMatrix(const core::CMatrix4<float>& matrix) {
  RelativeTransformationMatrix = matrix;
  const core::vector3df scale(columnLength(matrix, 0), columnLength(matrix, 4), columnLength(matrix, 8));
  // The rotation comes from the unscaled axes: taken from a scaled matrix it would be
  // another rotation, and the node's transformation would no longer be the matrix.
  core::CMatrix4<float> rotation(matrix);
  const float lengths[3] = {scale.X, scale.Y, scale.Z};
  for (unsigned int axis = 0; axis < 3; ++axis)
    if (lengths[axis] != 0.0f)
      for (unsigned int k = 0; k < 3; ++k) rotation[axis * 4 + k] /= lengths[axis];
  setPosition(core::vector3df(matrix[12], matrix[13], matrix[14]));
  setRotation(core::quaternion(rotation));
  setScale(scale);
}

ISceneNode* CDummyTransformationSceneNode::clone() {
  CDummyTransformationSceneNode* copy = new CDummyTransformationSceneNode(ID);
  copy->cloneMembers(this);
  copy->RelativeTransformationMatrix = RelativeTransformationMatrix;
  copy->Box = Box;
  return copy;
}

}  // namespace scene
}  // namespace strova
