// Spins a node: every 10 ms it turns by its rotation, a unit quaternion; a frame of f
// tens of milliseconds turns by f such steps about the same axis.
#pragma once

#include "core/quaternion.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class CSceneNodeAnimatorRotation : public ISceneNodeAnimator {
 public:
  CSceneNodeAnimatorRotation(unsigned int startTime, const core::quaternion& rotation);

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }

 private:
  core::quaternion Rotation;
  unsigned int StartTime;  // the time of the last pass
};

}  // namespace scene
}  // namespace strova
