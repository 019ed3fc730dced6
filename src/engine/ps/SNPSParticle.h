// The particle record of the newer asset particle system. Like every record of the
// particle library it opens with the particle's position and then its velocity, the two
// fields the forces work on. The record holds only floats and one colour word, so its
// layout is the same on every target; the offsets are pinned below because the bakers
// and the render buffers rely on them.
#pragma once

#include <cstddef>

#include "core/aabbox3d.h"
#include "core/vector3d.h"
#include "video/SColor.h"

namespace strova {
namespace ps {

struct SNPSParticle {
  core::vector3df Position;            // world position (relative to the node in local space)
  core::vector3df Velocity;            // units per second
  core::vector3df Direction;           // unit direction of emission (alignment direction)
  video::SColor Color;                 // vertex colour
  float TextureTransform[2][3];        // rows (a, b, tu) and (c, d, tv)
  float TextureRect[4];                // uMin, vMin, uMax, vMax
  float AnimOffset;                    // seconds added to the track time
  float AnimLength;                    // seconds, drawn at birth
  float Age;                           // seconds since birth
  float Life;                          // seconds
  core::vector3df Size;                // current size
  core::vector3df BaseSize;            // size drawn at birth, before scaling
  float SpinRate;                      // degrees per second
  float SpinAngle;                     // radians
  core::vector3df SpinAxis;            // unit axis
  float SpinAngleOffset;               // radians
  float BaseSpinRate;                  // degrees per second
  core::vector3df SpinPivot;           // pivot point, scaled like the size
  float MotionRandomAmplitude;         // jitter amplitude
  float CameraDistance;                // sort key of the render data

  // Grows box by the particle's corners: (x +- sx, y +- sy, z - sz) with the signs
  // (+,+), (-,-), (+,-), (-,+), then the same four at z + sz when sz is not 0.
  void updateBBox(core::aabbox3df& box) const;
};

static_assert(sizeof(SNPSParticle) == 168, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, Velocity) == 12, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, Direction) == 24, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, Color) == 36, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, TextureTransform) == 40, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, TextureRect) == 64, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, AnimOffset) == 80, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, AnimLength) == 84, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, Age) == 88, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, Life) == 92, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, Size) == 96, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, BaseSize) == 108, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, SpinRate) == 120, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, SpinAngle) == 124, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, SpinAxis) == 128, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, SpinAngleOffset) == 140, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, BaseSpinRate) == 144, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, SpinPivot) == 148, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, MotionRandomAmplitude) == 160, "SNPSParticle layout");
static_assert(offsetof(SNPSParticle, CameraDistance) == 164, "SNPSParticle layout");

// A newborn record: zero except opaque white, the identity texture transform and the whole
// texture as its rectangle.
SNPSParticle makeNewbornSNPSParticle();

}  // namespace ps
}  // namespace strova
