/*
 * Decides when an emitter owes particles and fills their records. An emitter calls due with the
 * elapsed time and, when that returns true, makeParticle once per record with its own start
 * position. The settings carry the gathered time from one call to the next, while the generator's
 * state links the draws, so reordering the steps changes the values of later particles.
 */
#include "scene/particles/ParticleEmission.h"

#include "scene/particles/ParticleDraws.h"

namespace strova {
namespace scene {
namespace particleemission {

namespace {

// One channel of the start colour between the ends, from the drawn d.
unsigned int channel(unsigned int low, unsigned int high, float d) {
  const float m = static_cast<float>(low);
  // A d of 0 gives high and a growing d moves toward low: low 100, high 200 and d 0.25 give 175.
  const float value = m + (1.0f - d) * (static_cast<float>(high) - m);
  if (value < 0) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<unsigned int>(value);
}

video::SColor startColor(const video::SColor& low, const video::SColor& high) {
  // One d from 0 to 0.99 serves all four channels, so the colour stays on the line between both
  // ends.
  float d = static_cast<float>(particledraw::draw() % 100u) / 100.0f;
  if (d < 0) d = 0;
  if (d > 1) d = 1;
  return video::SColor(channel(low.getRed(), high.getRed(), d), channel(low.getGreen(), high.getGreen(), d),
                       channel(low.getBlue(), high.getBlue(), d), channel(low.getAlpha(), high.getAlpha(), d));
}

}  // namespace

bool due(SParticleEmitterSettings& s, uint32_t timeSinceLastCall, uint32_t& amount) {
  s.AccumulatedTime += timeSinceLastCall;
  float rate = static_cast<float>(s.MinParticlesPerSecond);
  if (s.MaxParticlesPerSecond != s.MinParticlesPerSecond)
    rate += static_cast<float>(particledraw::drawModulo(s.MaxParticlesPerSecond - s.MinParticlesPerSecond));
  // A rate of 0 makes the interval infinite, so the test below fails and nothing is emitted.
  const float interval = 1000.0f / rate;
  const float gathered = static_cast<float>(s.AccumulatedTime);
  if (!(gathered > interval)) return false;
  // Rounds to the nearest count: at 50 per second the interval is 20 ms, and 50 ms gathered give 3
  // particles.
  amount = particledraw::truncateToUnsigned(gathered / interval + 0.5f);
  const uint32_t cap = 2u * s.MaxParticlesPerSecond;
  if (amount >= cap) amount = cap;
  s.AccumulatedTime = 0;
  return true;
}

core::vector3df turnedDirection(const core::vector3df& direction, int32_t maxAngle, const core::vector3df& pivot) {
  core::vector3df v = direction;
  // Leaves before the three draws, so a zero angle takes nothing from the generator.
  if (maxAngle == 0) return v;
  float c, s;
  particledraw::cosSin(particledraw::drawAngle(maxAngle), c, s);
  particledraw::turnXY(v, pivot, c, s);
  particledraw::cosSin(particledraw::drawAngle(maxAngle), c, s);
  particledraw::turnYZ(v, pivot, c, s);
  particledraw::cosSin(particledraw::drawAngle(maxAngle), c, s);
  particledraw::turnXZ(v, pivot, c, s);
  return v;
}

void makeParticle(const SParticleEmitterSettings& s, uint32_t now, const core::vector3df& position,
                  const core::vector3df& pivot, SParticle& out) {
  out = SParticle();
  out.position = position;
  out.velocity = turnedDirection(s.Direction, s.MaxAngleDegrees, pivot);
  out.startTime = now;
  // Equal lives make no draw, which shifts the values that the colour gets.
  if (s.MaxLifeTime == s.MinLifeTime)
    out.endTime = now + s.MaxLifeTime;
  else
    out.endTime = now + s.MinLifeTime + particledraw::drawModulo(s.MaxLifeTime - s.MinLifeTime);
  out.color = startColor(s.MinStartColor, s.MaxStartColor);
  out.startColor = out.color;
  out.startVelocity = out.velocity;
}

}  // namespace particleemission
}  // namespace scene
}  // namespace strova
