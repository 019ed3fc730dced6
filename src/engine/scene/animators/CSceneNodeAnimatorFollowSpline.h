// Moves a node along a closed Hermite spline through its points; with speed 1 it takes
// 1000 ms from one point to the next.
#pragma once

#include <vector>

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace strova {
namespace scene {

class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator {
 public:
  CSceneNodeAnimatorFollowSpline(unsigned int startTime, const std::vector<core::vector3df>& points, float speed,
                                 float tightness);

  void animateNode(ISceneNode* node, unsigned int timeMs) override;
  // "Speed", "Tightness", then "Point1", "Point2", ...
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  ISceneNodeAnimator* createClone() override;
  E_SCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }

  const std::vector<core::vector3df>& getPoints() const { return Points; }

 private:
  std::vector<core::vector3df> Points;
  float Speed;
  float Tightness;
  unsigned int StartTime;
};

}  // namespace scene
}  // namespace strova
