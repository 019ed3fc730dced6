// The attributes the box and point emitters write and read by name: direction, rates,
// colours, lives and the angle bound, with the reading rules that keep them usable.
#pragma once

#include <cstdint>

#include "scene/particles/ParticleEmission.h"

namespace strova {
namespace io {
class IAttributes;
}
namespace scene {
namespace emitterattributes {

void write(const SParticleEmitterSettings& settings, io::IAttributes* out);
// Reads and corrects the settings (the gathered time stays); the index of
// "MaxAngleDegrees", -1 when it is missing.
int32_t read(SParticleEmitterSettings& settings, io::IAttributes* in);

}  // namespace emitterattributes
}  // namespace scene
}  // namespace strova
