// What asset animators share about channel types: which types may drive the same target
// (the compatibility table), and the particle system parameter each particle channel
// type animates.
//
//   detail::isCompatible(SChannel::POSITION, SChannel::POSITION_X);   // true
//   detail::getParticleParameter(59);   // "SizeScale", following the size-scale flag
#pragma once

#include <bitset>
#include <cstdint>

namespace strova {
namespace collada {
namespace detail {

// Row i, bit j: a track of type i may take a target offered for type j.
typedef std::bitset<110> SCompatibilityRow;

// Fills the 110 rows: every type with itself, and each group of types with each other.
void constructCompatibilityTable(SCompatibilityRow* table);
// The table built once at start-up.
const SCompatibilityRow* getCompatibilityTable();
// False for a type outside 0 to 109.
bool isCompatible(int32_t trackType, int32_t channelType);

// Which scale-over-life flag of the particle system leaves a parameter's track alone.
enum E_PARTICLE_SCALE_FLAG { EPSF_NONE, EPSF_SIZE, EPSF_SPEED, EPSF_SPIN, EPSF_MOTION_RANDOM };

struct SParticleParameter {
  const char* Name;  // null: the type is no particle parameter
  E_PARTICLE_SCALE_FLAG Flag;
};

SParticleParameter getParticleParameter(int32_t type);

}  // namespace detail
}  // namespace collada
}  // namespace strova
