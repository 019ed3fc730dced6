// The dummy transformation node: no geometry, a fixed unit box, never culled.
#pragma once

#include "scene/nodes/IDummyTransformationSceneNode.h"

namespace strova {
namespace scene {

class CDummyTransformationSceneNode : public IDummyTransformationSceneNode {
 public:
  explicit CDummyTransformationSceneNode(int id);

  core::CMatrix4<float>& getRelativeTransformationMatrix() override { return RelativeTransformationMatrix; }
  void setRelativeTransformationMatrix(const core::CMatrix4<float>& matrix) override;
  void render(void*) override {}
  const core::aabbox3df& getBoundingBox() const override { return Box; }
  uint32_t getType() const override { return ESNT_DUMMY_TRANSFORMATION; }
  // A new dummy node with the same id, base state, matrix and box.
  ISceneNode* clone() override;

 private:
  core::CMatrix4<float> RelativeTransformationMatrix;
  core::aabbox3df Box;
};

}  // namespace scene
}  // namespace strova
