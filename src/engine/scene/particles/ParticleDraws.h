// The random draws and turns shared by the generic emitters and affectors. Every draw is
// one call of the engine's global generator (os::Randomizer), so the order of calls fixes
// the values each emitter and affector gets.
#pragma once

#include <cstdint>

#include "core/vector3d.h"

namespace strova {
namespace scene {
namespace particledraw {

// One draw, as the non-negative value the generator gives.
uint32_t draw();
// One draw modulo an unsigned difference (rates, lives); 0 leaves the draw made, gives 0.
uint32_t drawModulo(uint32_t modulus);
// One draw as float, its fmodf by modulus. A modulus of 0 (a box edge, radius, length or
// thickness of 0) would give NaN; the offset is 0 then.
float drawRemainder(float modulus);
// One draw of a whole degree in [0, 360) (or [0, 3600) tenths), as the signed remainder.
int32_t drawDegrees(int32_t modulus);
// A per-particle variation in percent: 0 when variation <= 0, else the draw modulo
// variation x 100 (truncated) divided by 100. A variation below 0.01 truncates to a
// modulus of 0: the draw is still made and gives 0.
float drawVariation(float variation);
// Degrees in [-maxAngle, maxAngle) from one draw, in 32-bit wrapping arithmetic.
int32_t drawAngle(int32_t maxAngle);

// Cosine and sine of degrees (double precision), narrowed to float.
void cosSin(double degrees, float& c, float& s);

// Turns in a plane about a pivot with c and s made by cosSin, as the emitters turn.
void turnXY(core::vector3df& v, const core::vector3df& pivot, float c, float s);
void turnYZ(core::vector3df& v, const core::vector3df& pivot, float c, float s);
void turnXZ(core::vector3df& v, const core::vector3df& pivot, float c, float s);

// Float to unsigned truncating toward zero, saturating (NaN and negatives give 0), as the
// phone's conversion instruction does, so that no setting makes it undefined.
uint32_t truncateToUnsigned(float value);

}  // namespace particledraw
}  // namespace scene
}  // namespace strova
