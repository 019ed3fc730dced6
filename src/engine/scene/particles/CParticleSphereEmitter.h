// Starts each particle around Center: the point Center + (d, d, d) with a drawn d below
// Radius, turned by whole degrees in XY, YZ and XZ, so within d x sqrt(3) of Center.
#pragma once

#include "scene/particles/IParticleSphereEmitter.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

class CParticleSphereEmitter : public TParticleShapeEmitter<IParticleSphereEmitter> {
 public:
  CParticleSphereEmitter(const core::vector3df& center, float radius, const core::vector3df& direction,
                         uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                         video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                         int32_t maxAngleDegrees);

  void setCenter(const core::vector3df& center) override { Center = center; }
  void setRadius(float radius) override { Radius = radius; }
  const core::vector3df& getCenter() const override { return Center; }
  float getRadius() const override { return Radius; }

 private:
  core::vector3df nextPosition() override;

  core::vector3df Center;
  float Radius;
};

}  // namespace scene
}  // namespace strova
