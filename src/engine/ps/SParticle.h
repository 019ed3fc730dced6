// The particle record of the classic asset particle system. Every record of the particle
// library opens with the particle's position and then its velocity: the forces read and
// write just these two, identically on every record type. The record holds only floats
// and one colour word, so its layout is the same on every target; the offsets are pinned
// below because the bakers and the render buffers rely on them.
#pragma once

#include <cstddef>

#include "core/vector3d.h"
#include "video/SColor.h"

namespace strova {
namespace ps {

struct SParticle {
  core::vector3df Position;      // world position (local to the system in local space)
  core::vector3df Velocity;      // units per second
  video::SColor Color;           // vertex colour
  float TextureTransform[6];     // 2 x 3 matrix (a, b, tx, c, d, ty)
  float AnimOffset;              // seconds added to the track time
  float AnimLength;              // seconds of track mapped onto the life
  float Age;                     // seconds since birth
  float Life;                    // seconds
  float Size;                    // current edge length
  float TargetSize;              // size after growth
  float SpinTime;                // seconds per full turn; 0 = no spin
  float SpinAngle;               // radians
  core::vector3df SpinAxis;      // unit axis
  float CameraDistance;          // sort key of the render data
};

static_assert(sizeof(SParticle) == 100, "SParticle layout");
static_assert(offsetof(SParticle, Velocity) == 12, "SParticle layout");
static_assert(offsetof(SParticle, Color) == 24, "SParticle layout");
static_assert(offsetof(SParticle, TextureTransform) == 28, "SParticle layout");
static_assert(offsetof(SParticle, AnimOffset) == 52, "SParticle layout");
static_assert(offsetof(SParticle, AnimLength) == 56, "SParticle layout");
static_assert(offsetof(SParticle, Age) == 60, "SParticle layout");
static_assert(offsetof(SParticle, Life) == 64, "SParticle layout");
static_assert(offsetof(SParticle, Size) == 68, "SParticle layout");
static_assert(offsetof(SParticle, TargetSize) == 72, "SParticle layout");
static_assert(offsetof(SParticle, SpinTime) == 76, "SParticle layout");
static_assert(offsetof(SParticle, SpinAngle) == 80, "SParticle layout");
static_assert(offsetof(SParticle, SpinAxis) == 84, "SParticle layout");
static_assert(offsetof(SParticle, CameraDistance) == 96, "SParticle layout");

// A newborn record: zero except opaque white and the identity texture transform.
SParticle makeNewbornSParticle();

}  // namespace ps
}  // namespace strova
