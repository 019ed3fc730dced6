/*
 * Turns values of the engine's global generator into offsets, angles and percentages, beside the
 * plane turns and the saturating conversion that emission needs. The helpers that guard against a
 * zero modulus draw first and test it afterwards, so a zero setting still moves the generator on
 * by one. The exception is a variation that is not positive, which returns before the draw.
 */
#include "scene/particles/ParticleDraws.h"

#include <cmath>

#include "core/fast_atof.h"
#include "os/Randomizer.h"

namespace strova {
namespace scene {
namespace particledraw {

namespace {
const double DegreesToRadians = 0.017453292519943295;
}

uint32_t draw() { return static_cast<uint32_t>(os::Randomizer::rand()); }

uint32_t drawModulo(uint32_t modulus) {
  const uint32_t r = draw();
  return modulus == 0 ? 0 : r % modulus;
}

float drawRemainder(float modulus) {
  const float r = static_cast<float>(os::Randomizer::rand());
  return modulus == 0 ? 0.0f : std::fmod(r, modulus);
}

int32_t drawDegrees(int32_t modulus) { return os::Randomizer::rand() % modulus; }

float drawVariation(float variation) {
  // The negated test also sends NaN out here, before the draw.
  if (!(variation > 0)) return 0;
  const int32_t r = os::Randomizer::rand();
  const int32_t modulus = core::truncateToInt(variation * 100.0f);
  if (modulus == 0) return 0;
  // A variation of 2.5 gives a modulus of 250; a draw of 1234 leaves 234 and returns 2.34.
  return static_cast<float>(r % modulus) / 100.0f;
}

int32_t drawAngle(int32_t maxAngle) {
  const int32_t r = os::Randomizer::rand();
  // 2 x A and the difference wrap as 32-bit values do; A = -2^31 doubles to 0.
  const int32_t modulus = static_cast<int32_t>(static_cast<uint32_t>(maxAngle) * 2u);
  // With maxAngle 30 the modulus is 60, so a draw of 100 leaves 40 and returns 10.
  const int32_t remainder = modulus == 0 ? 0 : r % modulus;
  return static_cast<int32_t>(static_cast<uint32_t>(remainder) - static_cast<uint32_t>(maxAngle));
}

void cosSin(double degrees, float& c, float& s) {
  const double radians = degrees * DegreesToRadians;
  c = static_cast<float>(std::cos(radians));
  s = static_cast<float>(std::sin(radians));
}

void turnXY(core::vector3df& v, const core::vector3df& p, float c, float s) {
  // Both offsets are read before v changes, because the second result needs the old X.
  const float x = v.X - p.X, y = v.Y - p.Y;
  v.X = c * x - s * y + p.X;
  v.Y = s * x + c * y + p.Y;
}

void turnYZ(core::vector3df& v, const core::vector3df& p, float c, float s) {
  const float y = v.Y - p.Y, z = v.Z - p.Z;
  v.Y = c * y - s * z + p.Y;
  v.Z = s * y + c * z + p.Z;
}

void turnXZ(core::vector3df& v, const core::vector3df& p, float c, float s) {
  const float x = v.X - p.X, z = v.Z - p.Z;
  v.X = c * x - s * z + p.X;
  v.Z = s * x + c * z + p.Z;
}

uint32_t truncateToUnsigned(float value) {
  if (!(value > 0)) return 0;
  // 2^32 is the first float that no longer fits, and casting it would be undefined.
  if (value >= 4294967296.0f) return UINT32_MAX;
  return static_cast<uint32_t>(value);
}

}  // namespace particledraw
}  // namespace scene
}  // namespace strova
