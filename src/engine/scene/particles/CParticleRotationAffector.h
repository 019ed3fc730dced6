// Turns particles about PivotPoint by Speed (degrees per second about X, then Y, then Z)
// times the seconds since the previous call. The first call only starts the clock; the
// clock runs on while disabled.
#pragma once

#include "scene/particles/IParticleRotationAffector.h"

namespace strova {
namespace scene {

class CParticleRotationAffector : public IParticleRotationAffector {
 public:
  CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint);

  void affect(uint32_t now, SParticle* particles, uint32_t count) override;
  void setPivotPoint(const core::vector3df& point) override { PivotPoint = point; }
  void setSpeed(const core::vector3df& speed) override { Speed = speed; }
  const core::vector3df& getPivotPoint() const override { return PivotPoint; }
  const core::vector3df& getSpeed() const override { return Speed; }

 private:
  core::vector3df PivotPoint;
  core::vector3df Speed;
  uint32_t LastTime;
};

}  // namespace scene
}  // namespace strova
