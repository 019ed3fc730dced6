/*
 * Saves the emitter settings under fixed names and loads them back, correcting unusable values on
 * the way in. Both functions must use the same names, or a saved setting is lost on reading.
 * Nothing is corrected on writing, so a round trip can change values.
 */
#include "scene/particles/EmitterAttributes.h"

#include "io/IAttributes.h"

namespace strova {
namespace scene {
namespace emitterattributes {

void write(const SParticleEmitterSettings& s, io::IAttributes* out) {
  out->addVector3d("Direction", s.Direction, false);
  out->addInt("MinParticlesPerSecond", static_cast<int>(s.MinParticlesPerSecond), false);
  out->addInt("MaxParticlesPerSecond", static_cast<int>(s.MaxParticlesPerSecond), false);
  out->addColor("MinStartColor", s.MinStartColor, false);
  out->addColor("MaxStartColor", s.MaxStartColor, false);
  out->addInt("MinLifeTime", static_cast<int>(s.MinLifeTime), false);
  out->addInt("MaxLifeTime", static_cast<int>(s.MaxLifeTime), false);
  out->addInt("MaxAngleDegrees", s.MaxAngleDegrees, false);
}

// The order matters: the maximum rate is limited to 1 to 200 before the minimum is lowered to it.
// A pair of 300 and 500 thus becomes 200 and 200.
int32_t read(SParticleEmitterSettings& s, io::IAttributes* in) {
  s.Direction = in->getVector3d("Direction");
  if (s.Direction.getLengthSQ() == 0) s.Direction.set(0, 0.01f, 0);
  s.MinParticlesPerSecond = static_cast<uint32_t>(in->getInt("MinParticlesPerSecond"));
  s.MaxParticlesPerSecond = static_cast<uint32_t>(in->getInt("MaxParticlesPerSecond"));
  if (s.MinParticlesPerSecond == 0) s.MinParticlesPerSecond = 1;
  if (s.MaxParticlesPerSecond == 0) s.MaxParticlesPerSecond = 1;
  if (s.MaxParticlesPerSecond > 199) s.MaxParticlesPerSecond = 200;
  if (s.MaxParticlesPerSecond < s.MinParticlesPerSecond) s.MinParticlesPerSecond = s.MaxParticlesPerSecond;
  s.MinStartColor = in->getColor("MinStartColor");
  s.MaxStartColor = in->getColor("MaxStartColor");
  s.MinLifeTime = static_cast<uint32_t>(in->getInt("MinLifeTime"));
  s.MaxLifeTime = static_cast<uint32_t>(in->getInt("MaxLifeTime"));
  s.MaxAngleDegrees = in->getInt("MaxAngleDegrees");
  // Unlike the rates, crossed lives raise the maximum: 4000 and 2000 become 4000 and 4000.
  if (s.MaxLifeTime < s.MinLifeTime) s.MaxLifeTime = s.MinLifeTime;
  return in->findAttribute("MaxAngleDegrees");
}

}  // namespace emitterattributes
}  // namespace scene
}  // namespace strova
