// Starts each particle on a horizontal disc (or its outline) about Center, shifted along
// Normal by a drawn length. The disc's points lie at r x sqrt(2) from the vertical through
// Center: the start point (Cx + r, Cy, Cz + r) is turned by whole degrees.
#pragma once

#include "scene/particles/IParticleCylinderEmitter.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

class CParticleCylinderEmitter : public TParticleShapeEmitter<IParticleCylinderEmitter> {
 public:
  CParticleCylinderEmitter(const core::vector3df& center, float radius, const core::vector3df& normal, float length,
                           bool outlineOnly, const core::vector3df& direction, uint32_t minParticlesPerSecond,
                           uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor,
                           uint32_t lifeTimeMin, uint32_t lifeTimeMax, int32_t maxAngleDegrees);

  void setCenter(const core::vector3df& center) override { Center = center; }
  void setNormal(const core::vector3df& normal) override { Normal = normal; }
  void setRadius(float radius) override { Radius = radius; }
  void setLength(float length) override { Length = length; }
  void setOutlineOnly(bool outlineOnly) override { OutlineOnly = outlineOnly; }
  const core::vector3df& getCenter() const override { return Center; }
  const core::vector3df& getNormal() const override { return Normal; }
  float getRadius() const override { return Radius; }
  float getLength() const override { return Length; }
  bool getOutlineOnly() const override { return OutlineOnly; }

 private:
  core::vector3df nextPosition() override;

  core::vector3df Center;
  core::vector3df Normal;
  float Radius;
  float Length;
  bool OutlineOnly;
};

}  // namespace scene
}  // namespace strova
