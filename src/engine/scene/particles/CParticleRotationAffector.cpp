#include "scene/particles/CParticleRotationAffector.h"

#include "scene/particles/ParticleDraws.h"

namespace strova {
namespace scene {

namespace {

// z' = c z + s y, y' = c y - s z about the pivot.
void aboutX(core::vector3df& v, const core::vector3df& p, float c, float s) {
  const float y = v.Y - p.Y, z = v.Z - p.Z;
  v.Z = c * z + s * y + p.Z;
  v.Y = c * y - s * z + p.Y;
}

// z' = c z + s x, x' = c x - s z about the pivot.
void aboutY(core::vector3df& v, const core::vector3df& p, float c, float s) {
  const float x = v.X - p.X, z = v.Z - p.Z;
  v.Z = c * z + s * x + p.Z;
  v.X = c * x - s * z + p.X;
}

// y' = c y + s x, x' = c x - s y about the pivot.
void aboutZ(core::vector3df& v, const core::vector3df& p, float c, float s) {
  const float x = v.X - p.X, y = v.Y - p.Y;
  v.Y = c * y + s * x + p.Y;
  v.X = c * x - s * y + p.X;
}

typedef void (*Turn)(core::vector3df&, const core::vector3df&, float, float);

void turnAll(SParticle* particles, uint32_t count, const core::vector3df& pivot, float degrees, Turn turn) {
  float c, s;
  particledraw::cosSin(degrees, c, s);
  for (uint32_t i = 0; i < count; ++i) turn(particles[i].position, pivot, c, s);
}

}  // namespace

CParticleRotationAffector::CParticleRotationAffector(const core::vector3df& speed, const core::vector3df& pivotPoint)
    : PivotPoint(pivotPoint), Speed(speed), LastTime(0) {}

void CParticleRotationAffector::affect(uint32_t now, SParticle* particles, uint32_t count) {
  if (LastTime == 0) {
    LastTime = now;
    return;
  }
  const float dt = static_cast<float>(now - LastTime) / 1000.0f;
  LastTime = now;
  if (!Enabled || count == 0) return;
  // Axis by axis over the whole array: each turn works on the previous one's result.
  if (Speed.X != 0) turnAll(particles, count, PivotPoint, dt * Speed.X, &aboutX);
  if (Speed.Y != 0) turnAll(particles, count, PivotPoint, dt * Speed.Y, &aboutY);
  if (Speed.Z != 0) turnAll(particles, count, PivotPoint, dt * Speed.Z, &aboutZ);
}

}  // namespace scene
}  // namespace strova
