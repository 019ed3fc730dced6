/*
 * Finds a start position in three stages: an offset from Center, a turn in the XZ plane and a
 * shift along Normal. The values are read afresh for each particle, so a setter takes effect at
 * the next position.
 */
#include "scene/particles/CParticleCylinderEmitter.h"

#include "scene/particles/ParticleDraws.h"

namespace strova {
namespace scene {

CParticleCylinderEmitter::CParticleCylinderEmitter(const core::vector3df& center, float radius,
                                                   const core::vector3df& normal, float length, bool outlineOnly,
                                                   const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                                   uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                                   video::SColor maxStartColor, uint32_t lifeTimeMin,
                                                   uint32_t lifeTimeMax, int32_t maxAngleDegrees)
    : TParticleShapeEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                            lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center),
      Normal(normal),
      Radius(radius),
      Length(length),
      OutlineOnly(outlineOnly) {}

core::vector3df CParticleCylinderEmitter::nextPosition() {
  // Scaling by 1000 and back gives the remainder a finer grain: Radius 2 draws below 2000 and ends
  // below 2. The outline case makes no draw here, so it uses up one random number less.
  const float r = OutlineOnly ? Radius : particledraw::drawRemainder(1000.0f * Radius) * 0.001f;
  core::vector3df q(Center.X + r, Center.Y, Center.Z + r);
  float c, s;
  particledraw::cosSin(particledraw::drawDegrees(360), c, s);
  particledraw::turnXZ(q, Center, c, s);
  const float l = particledraw::drawRemainder(1000.0f * Length) * 0.001f;
  // Normal is used at its own length: a Normal of length 2 doubles the shift.
  return q + Normal * l;
}

}  // namespace scene
}  // namespace strova
