// Starts each particle on a horizontal ring about Center: radius plus or minus a drawn
// share of half the thickness, turned by a drawn tenth of a degree. The ring also is the
// pivot of the direction's random turn.
#pragma once

#include "scene/particles/IParticleRingEmitter.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

class CParticleRingEmitter : public TParticleShapeEmitter<IParticleRingEmitter> {
 public:
  CParticleRingEmitter(const core::vector3df& center, float radius, float ringThickness,
                       const core::vector3df& direction, uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                       video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
                       uint32_t lifeTimeMax, int32_t maxAngleDegrees);

  void setCenter(const core::vector3df& center) override { Center = center; }
  void setRadius(float radius) override { Radius = radius; }
  void setRingThickness(float ringThickness) override { RingThickness = ringThickness; }
  const core::vector3df& getCenter() const override { return Center; }
  float getRadius() const override { return Radius; }
  float getRingThickness() const override { return RingThickness; }

 private:
  core::vector3df nextPosition() override;
  core::vector3df directionPivot() const override { return Center; }

  core::vector3df Center;
  float Radius;
  float RingThickness;
};

}  // namespace scene
}  // namespace strova
