/*
 * Computes each velocity from the particle's start velocity, Gravity and age. The present velocity
 * is overwritten, not added to, so changes made to it by an earlier affector are lost.
 */
#include "scene/particles/CParticleGravityAffector.h"

#include "scene/particles/SPositionalReader.h"

namespace strova {
namespace scene {

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, uint32_t timeForceLost)
    : TimeForceLost(static_cast<float>(timeForceLost)), Gravity(gravity) {}

void CParticleGravityAffector::affect(uint32_t now, SParticle* particles, uint32_t count) {
  if (!Enabled) return;
  for (uint32_t i = 0; i < count; ++i) {
    SParticle& p = particles[i];
    // Handled apart because the division below needs a nonzero time.
    if (TimeForceLost == 0) {
      p.velocity = p.startVelocity;
      continue;
    }
    float d = static_cast<float>(now - p.startTime) / TimeForceLost;
    // Past TimeForceLost the factor stays at 0, so the velocity rests at the start velocity and
    // does not overshoot.
    if (d > 1) d = 1;
    if (d < 0) d = 0;
    const float f = 1.0f - d;
    // With TimeForceLost 1000 and age 250, f is 0.75; a start Y of 4 and gravity Y of -4 give -2.
    p.velocity = p.startVelocity + (Gravity - p.startVelocity) * f;
  }
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addVector3d("Gravity", Gravity, false);
  out->addFloat("TimeForceLost", TimeForceLost, false);
}

int32_t CParticleGravityAffector::deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                                        io::SAttributeReadWriteOptions*) {
  // Reads in the order of writing; a value whose name is not accepted keeps its member unchanged.
  SPositionalReader reader(in, startIndex);
  if (reader.at("Gravity")) Gravity = in->getVector3d(reader.take());
  if (reader.at("TimeForceLost")) TimeForceLost = in->getFloat(reader.take());
  return reader.index();
}

}  // namespace scene
}  // namespace strova
