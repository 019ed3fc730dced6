// The particle record of the classic asset particle system. Every record of the particle
// library opens with the particle's position and then its velocity: the forces read and
// write just these two, identically on every record type. The models of the classic
// system own the fields that follow.
#pragma once

#include "core/vector3d.h"

namespace strova {
namespace ps {

struct SParticle {
  core::vector3df Position;  // world position (local to the system in local space)
  core::vector3df Velocity;  // units per second
};

}  // namespace ps
}  // namespace strova
