/*
 * Picks a distance within the ring's thickness, places a point at that offset and turns it about
 * Center. Each position takes three draws: size of the deviation, its side and the angle.
 */
#include "scene/particles/CParticleRingEmitter.h"

#include "scene/particles/ParticleDraws.h"

namespace strova {
namespace scene {

CParticleRingEmitter::CParticleRingEmitter(const core::vector3df& center, float radius, float ringThickness,
                                           const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                           uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                           video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                           int32_t maxAngleDegrees)
    : TParticleShapeEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                            lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center),
      Radius(radius),
      RingThickness(ringThickness) {}

core::vector3df CParticleRingEmitter::nextPosition() {
  // Thickness 2 draws below 1000 and so gives a deviation below 1; with Radius 10, d lies between
  // 9 and 11.
  float t = particledraw::drawRemainder((0.5f * RingThickness) * 1000.0f) * 0.001f;
  // The lowest bit of a fresh draw chooses the inner or outer side.
  if (particledraw::draw() & 1u) t = -t;
  const float d = Radius + t;
  core::vector3df q(Center.X + d, Center.Y, Center.Z + d);
  // Drawn in tenths: 1234 becomes 123.4 degrees.
  const float degrees = static_cast<float>(particledraw::drawDegrees(3600)) * 0.1f;
  float c, s;
  particledraw::cosSin(degrees, c, s);
  // Turns only X and Z, so the height stays that of Center.
  particledraw::turnXZ(q, Center, c, s);
  return q;
}

}  // namespace scene
}  // namespace strova
