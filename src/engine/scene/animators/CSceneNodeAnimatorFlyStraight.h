// Flies a node on a straight line from a start to an end point in a given time, once
// (then it stays at the end) or again and again.
#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator {
 public:
  CSceneNodeAnimatorFlyStraight(const core::vector3df& start, const core::vector3df& end, unsigned int timeForWay,
                                bool loop, unsigned int startTime);

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

  // The direction, way length and speed from the end points and the time.
  void recalculateImidiateValues();

 private:
  core::vector3df Start;
  core::vector3df End;
  core::vector3df Vector;
  float WayLength = 0;
  float TimeFactor = 0;
  unsigned int StartTime;
  unsigned int TimeForWay;
  bool Loop;
};

}  // namespace scene
}  // namespace strova
