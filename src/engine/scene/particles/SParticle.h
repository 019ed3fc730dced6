// One particle of the generic particle-system node: a plain record copied by value. The
// emitters fill the first seven fields; the size and spin affectors own the last four,
// which emitters leave at zero.
#pragma once

#include <cstdint>

#include "core/vector3d.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

struct SParticle {
  core::vector3df position;       // world space for global particles, node space otherwise
  core::vector3df velocity;       // units per millisecond
  uint32_t startTime = 0;         // emission time on the virtual timer, ms
  uint32_t endTime = 0;           // alive while endTime >= the update time
  video::SColor color;            // current colour
  video::SColor startColor;       // colour at emission
  core::vector3df startVelocity;  // velocity at emission, turned by the node's rotation
  float size = 0;                 // written by the size affector only
  float sizeVariation = 0;        // percent, drawn by the size affector at emission
  float spinAngle = 0;            // radians, written by the spin affector only
  float spinVariation = 0;        // percent, drawn by the spin affector at emission
};

}  // namespace scene
}  // namespace strova
