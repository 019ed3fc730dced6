/*
 * Answers two questions about numeric channel types: which may share a target, and which particle
 * parameter a type stands for. The first is a table of bit rows filled once during static
 * initialisation from a list of type ranges, then only read by isCompatible. The second is a plain
 * mapping that keeps no state.
 */
#include "collada/animation/IColladaSceneNodeAnimatorDetail.h"

namespace strova {
namespace collada {
namespace detail {

namespace {

// Has to equal the width of SCompatibilityRow, since bitset::set and test throw for a position
// outside the row.
const int32_t TypeCount = 110;

// Both ends belong to the group.
struct SGroup {
  int32_t First;
  int32_t Last;
};

// Types that drive the same quantity in different forms (a vector and its components,
// the rotation forms, the texture transform's parts).
const SGroup Groups[] = {{1, 4},   {5, 9},    {10, 13},  {21, 25},
                         {89, 93}, {94, 98}, {99, 103}, {105, 109}};

// Declared ahead of TableInit because objects in one source file are initialised in order. Until
// TableInit has run, the rows are empty and isCompatible answers false even for equal types.
SCompatibilityRow Table[TypeCount];

struct STableInit {
  STableInit() { constructCompatibilityTable(Table); }
} TableInit;

}  // namespace

// The table must have room for TypeCount rows; old contents are cleared first. The relation comes
// out symmetric: rows 1 to 4 each hold bits 1 to 4, while type 14, in no group, holds only its own
// bit.
void constructCompatibilityTable(SCompatibilityRow* table) {
  for (int32_t i = 0; i < TypeCount; ++i) {
    table[i].reset();
    table[i].set(static_cast<size_t>(i));
  }
  for (const SGroup& g : Groups)
    for (int32_t i = g.First; i <= g.Last; ++i)
      for (int32_t j = g.First; j <= g.Last; ++j) table[i].set(static_cast<size_t>(j));
}

const SCompatibilityRow* getCompatibilityTable() { return Table; }

bool isCompatible(int32_t trackType, int32_t channelType) {
  // The range test comes first because it guards both the array index and the bit position.
  if (trackType < 0 || trackType >= TypeCount || channelType < 0 || channelType >= TypeCount) return false;
  return Table[trackType].test(static_cast<size_t>(channelType));
}

// Several types can share one parameter: 29 and 51 to 54 all give "TargetSize". The names are
// passed unchanged to the particle system, so their spelling must match what it looks up.
SParticleParameter getParticleParameter(int32_t t) {
  const auto in = [t](int32_t a, int32_t b) { return t >= a && t <= b; };
  if (t == 28 || t == 47) return {"BirthRate", EPSF_NONE};
  if (t == 29 || in(51, 54)) return {"TargetSize", EPSF_NONE};
  if (t == 30 || in(55, 58)) return {"SizeVariation", EPSF_NONE};
  if (t == 31 || t == 63) return {"Speed", EPSF_NONE};
  if (t == 32 || t == 64) return {"SpeedVariation", EPSF_NONE};
  if (t == 33 || in(66, 69)) return {"Direction", EPSF_NONE};
  if (t == 34 || in(70, 73)) return {"DirectionVariation", EPSF_NONE};
  if (t == 35 || t == 79) return {"SpinTime", EPSF_NONE};
  if (t == 36 || t == 80) return {"SpinVariation", EPSF_NONE};
  if (t == 37 || t == 77) return {"SpinPhase", EPSF_NONE};
  if (t == 38 || t == 78) return {"SpinPhaseVariation", EPSF_NONE};
  switch (t) {
    case 39: return {"SpinAxis", EPSF_NONE};
    case 40: return {"SpinAxisVariation", EPSF_NONE};
    case 41: return {"AnimOffset", EPSF_NONE};
    case 42: return {"AnimOffsetVariation", EPSF_NONE};
    case 43: return {"AnimLength", EPSF_NONE};
    case 44: return {"AnimLengthVariation", EPSF_NONE};
    case 45: return {"AnimScaleMultiplier", EPSF_NONE};
    case 46: return {"AnimScaleMultiplierVariation", EPSF_NONE};
    case 48: return {"BirthRateVariation", EPSF_NONE};
    case 49: return {"Life", EPSF_NONE};
    case 50: return {"LifeVariation", EPSF_NONE};
    case 65: return {"SpeedScale", EPSF_SPEED};
    case 74: return {"RadiusLength", EPSF_NONE};
    case 75: return {"Width", EPSF_NONE};
    case 76: return {"Height", EPSF_NONE};
    case 81: return {"SpinScale", EPSF_SPIN};
    case 86: return {"MotionRandom", EPSF_NONE};
    case 87: return {"MotionRandomVariation", EPSF_NONE};
    case 88: return {"MotionRandomScale", EPSF_MOTION_RANDOM};
    default: break;
  }
  if (in(59, 62)) return {"SizeScale", EPSF_SIZE};
  if (in(82, 85)) return {"SpinPivotPoint", EPSF_NONE};
  // The null name tells findTarget that the type drives no particle parameter.
  return {nullptr, EPSF_NONE};
}

}  // namespace detail
}  // namespace collada
}  // namespace strova
