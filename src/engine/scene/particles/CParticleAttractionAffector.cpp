/*
 * Shifts particle positions directly and leaves their velocities alone. LastTime carries the clock
 * from one call to the next, so a single instance should follow a single timeline.
 */
#include "scene/particles/CParticleAttractionAffector.h"

#include <cmath>

namespace strova {
namespace scene {

CParticleAttractionAffector::CParticleAttractionAffector(const core::vector3df& point, float speed, bool attract,
                                                         bool affectX, bool affectY, bool affectZ)
    : Point(point), Speed(speed), AffectX(affectX), AffectY(affectY), AffectZ(affectZ), Attract(attract), LastTime(0) {}

void CParticleAttractionAffector::affect(uint32_t now, SParticle* particles, uint32_t count) {
  // Zero marks a clock that has not started.
  if (LastTime == 0) {
    LastTime = now;
    return;
  }
  // Subtracting as unsigned before the conversion keeps the interval right when the millisecond
  // counter wraps.
  const float dt = static_cast<float>(now - LastTime) / 1000.0f;
  // Advanced before the Enabled test, so enabling again causes no jump over the paused time.
  LastTime = now;
  if (!Enabled || count == 0) return;
  const float step = Speed * dt;
  for (uint32_t i = 0; i < count; ++i) {
    core::vector3df& position = particles[i].position;
    core::vector3df d = Point - position;
    const float lengthSQ = d.getLengthSQ();
    // A particle exactly on Point keeps a zero vector and does not move.
    if (lengthSQ != 0) d *= 1.0f / static_cast<float>(std::sqrt(static_cast<double>(lengthSQ)));
    // Speed 20 over 50 ms gives a step of 1 unit.
    d *= step;
    if (!Attract) d = -d;
    if (AffectX) position.X += d.X;
    if (AffectY) position.Y += d.Y;
    if (AffectZ) position.Z += d.Z;
  }
}

}  // namespace scene
}  // namespace strova
