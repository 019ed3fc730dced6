/*
 * Supplies random start points around a centre: a point on the diagonal through the centre is
 * turned about it in three planes, one after another.
 */
#include "scene/particles/CParticleSphereEmitter.h"

#include "scene/particles/ParticleDraws.h"

namespace strova {
namespace scene {

CParticleSphereEmitter::CParticleSphereEmitter(const core::vector3df& center, float radius,
                                               const core::vector3df& direction, uint32_t minParticlesPerSecond,
                                               uint32_t maxParticlesPerSecond, video::SColor minStartColor,
                                               video::SColor maxStartColor, uint32_t lifeTimeMin, uint32_t lifeTimeMax,
                                               int32_t maxAngleDegrees)
    : TParticleShapeEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                            lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center),
      Radius(radius) {}

core::vector3df CParticleSphereEmitter::nextPosition() {
  // The draw works in thousandths and is scaled back: a radius of 2 passes 2000, and a drawn 1500
  // gives d = 1.5.
  const float d = particledraw::drawRemainder(1000.0f * Radius) * 0.001f;
  core::vector3df q = Center + core::vector3df(d, d, d);
  float c, s;
  particledraw::cosSin(particledraw::drawDegrees(360), c, s);
  particledraw::turnXY(q, Center, c, s);
  particledraw::cosSin(particledraw::drawDegrees(360), c, s);
  // Each turn takes a freshly drawn angle and works on the point left by the turn before; the
  // distance from Center stays as d set it.
  particledraw::turnYZ(q, Center, c, s);
  particledraw::cosSin(particledraw::drawDegrees(360), c, s);
  particledraw::turnXZ(q, Center, c, s);
  return q;
}

}  // namespace scene
}  // namespace strova
