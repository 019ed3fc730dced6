// The particle record of the newer asset particle system. Like every record of the
// particle library it opens with the particle's position and then its velocity, the two
// fields the forces work on; the newer system's models own the fields that follow.
#pragma once

#include "core/vector3d.h"

namespace strova {
namespace ps {

struct SNPSParticle {
  core::vector3df Position;  // world position (relative to the node in local space)
  core::vector3df Velocity;  // units per second
};

}  // namespace ps
}  // namespace strova
