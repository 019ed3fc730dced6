// Flies a node on a circle about a centre, in the plane across a unit axis.
#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator {
 public:
  // speed in radians per millisecond.
  CSceneNodeAnimatorFlyCircle(unsigned int startTime, const core::vector3df& center, float radius, float speed,
                              const core::vector3df& direction);

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  // Restarts the circle at time 0; a direction of (nearly) zero becomes (0, 1, 0).
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }

  // The plane's axes from the direction.
  void init();

 private:
  core::vector3df Center;
  core::vector3df Direction;
  core::vector3df VecU;
  core::vector3df VecV;
  float Radius;
  float Speed;
  unsigned int StartTime;
};

}  // namespace scene
}  // namespace strova
