// The per-vertex bakers of the particle render data. They are stateless classes over the
// particle record; their scratch values are static members, one set per record type, so
// bakes of systems with the same record type must run one at a time (the render thread).
//
// Billboard bakers rebuild each copied quad from the particle: corners from the camera's
// axes (or the lock axes, or the velocity), the spin, the size and the pivot; normal,
// texture coordinates and colour per particle. Generic bakers move each copied template
// vertex of a mesh particle by size, world rotation, spin and alignment.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/CMatrix4.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "ps/IParticleContext.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"
#include "video/SColor.h"
#include "video/SVertexStream.h"

namespace strova {
namespace ps {

// v rotated by the 3 x 3 part of m: (v.(m0,m4,m8), v.(m1,m5,m9), v.(m2,m6,m10)).
inline core::vector3df rotateBy3x3(const core::vector3df& v, const core::CMatrix4<float>& m) {
  return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                         v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

// v of unit length, in float (a zero vector stays zero); the bakers call it per particle.
inline core::vector3df normalized(const core::vector3df& v) {
  const float l2 = v.X * v.X + v.Y * v.Y + v.Z * v.Z;
  if (l2 == 0) return v;
  return v * (1.0f / std::sqrt(l2));
}

// The sine and cosine of x in float: within 2 units in the last place of the exact values
// for |x| up to 100 and within 1e-7 of them up to 6000 (coarser beyond). Plain arithmetic
// without branches, so that a loop of them vectorises (the library's sine and cosine are a
// call each); the billboard bakers' spin takes its half-angle terms from it.
// x is brought to [-pi/4, pi/4] by the nearest multiple k of pi/2 (pi/2 in three parts,
// exact products for |k| < 4096), the quadrant k mod 4 swaps and signs the two series.
inline void sinCos(float x, float& s, float& c) {
  const float magic = 12582912.0f;  // 1.5 * 2^23: adding it rounds to an integer in the low bits
  const float shifted = x * 0.636619747f + magic;
  uint32_t quadrant;
  std::memcpy(&quadrant, &shifted, sizeof(quadrant));
  const float k = shifted - magic;
  float r = x - k * 1.5703125f;
  r = r - k * 4.838705062866211e-4f;
  r = r + k * 4.371138828673793e-8f;
  const float z = r * r;
  float sr = -1.9515295891e-4f * z;
  sr = (sr + 8.3321608736e-3f) * z;
  sr = (sr - 1.6666654611e-1f) * z;
  sr = sr * r + r;
  float cr = 2.443315711809948e-5f * z;
  cr = (cr - 1.388731625493765e-3f) * z;
  cr = (cr + 4.166664568298827e-2f) * z;
  cr = cr * z;
  cr = cr - 0.5f * z;
  cr = cr + 1.0f;
  uint32_t sb, cb;
  std::memcpy(&sb, &sr, sizeof(sb));
  std::memcpy(&cb, &cr, sizeof(cb));
  const uint32_t swap = 0u - (quadrant & 1u);
  uint32_t so = (cb & swap) | (sb & ~swap);
  uint32_t co = (sb & swap) | (cb & ~swap);
  so ^= (quadrant & 2u) << 30;         // quadrants 2 and 3: -sin
  co ^= ((quadrant + 1u) & 2u) << 30;  // quadrants 1 and 2: -cos
  std::memcpy(&s, &so, sizeof(s));
  std::memcpy(&c, &co, sizeof(c));
}

// The rotation matrix of quaternion (x, y, z, w), written as the bakers read it.
void makeQuaternionMatrix(float x, float y, float z, float w, core::CMatrix4<float>& out);

// The billboard size of a record: (size, size) for the classic one, (size.x, size.y) else.
inline void billboardExtent(const SParticle& p, float& sx, float& sy) { sx = sy = p.Size; }
inline void billboardExtent(const SNPSParticle& p, float& sx, float& sy) {
  sx = p.Size.X;
  sy = p.Size.Y;
}

struct PSNullShaderParametersBaker {};
struct PSBillboardShaderParametersBaker {
  static inline video::SColor DiffuseColor{255, 255, 255, 255};
};

template <typename P>
struct PSNullColorBaker {};

template <typename P>
struct PSBillboardColorBaker {
  static video::SColor Color;
};
template <typename P>
video::SColor PSBillboardColorBaker<P>::Color(255, 255, 255, 255);

template <typename P>
struct PSGenericNormalBaker {};

template <typename P>
struct PSBillboardNormalBaker {
  static core::vector3df Normal;
};
template <typename P>
core::vector3df PSBillboardNormalBaker<P>::Normal(0, 1, 0);

template <typename P>
struct PSGenericTexCoordsBaker {};

template <typename P>
struct PSBillboardTexCoordsBaker {
  static core::vector2df TexCoords[4];
  // The classic record always shows the whole texture (the static corners stay); the
  // newer one shows its texture rectangle (left, top, right, bottom).
  static void getPerParticleTexCoords(IParticleContext<P>&, const SParticle&) {}
  static void getPerParticleTexCoords(IParticleContext<P>&, const SNPSParticle& p) {
    const float* r = p.TextureRect;
    TexCoords[0] = core::vector2df(r[0], r[1]);
    TexCoords[1] = core::vector2df(r[0], r[3]);
    TexCoords[2] = core::vector2df(r[2], r[3]);
    TexCoords[3] = core::vector2df(r[2], r[1]);
  }
};
// The classic record starts with the whole-texture quad, the newer one with zeros.
template <typename P>
core::vector2df PSBillboardTexCoordsBaker<P>::TexCoords[4] = {
    core::vector2df(0, 0), core::vector2df(0, std::is_same<P, SParticle>::value ? 1.0f : 0.0f),
    core::vector2df(std::is_same<P, SParticle>::value ? 1.0f : 0.0f),
    core::vector2df(std::is_same<P, SParticle>::value ? 1.0f : 0.0f, 0)};

template <typename P>
struct PSBillboardPositionBaker {
  static constexpr bool IsBillboard = true;
  // [0] camera up, [1] toward the viewer, [2] horizontal and [3] vertical half-axis,
  // [4]..[7] the corner offsets of the current particle, [8] scratch.
  static core::vector3df Position[9];
  static core::vector3df Pivot;

  // The quad axes of the whole bake from the view matrix m and the context's locks.
  static void getPerParticleSystemPosition(IParticleContext<P>& ctx, const core::CMatrix4<float>& m) {
    const core::vector3df up(m[1], m[5], m[9]);
    const core::vector3df back(-m[2], -m[6], -m[10]);
    Position[0] = up;
    Position[1] = back;
    const core::vector3df a0 = ctx.LockAxes[0];
    const core::vector3df a1 = ctx.LockAxes[1];
    const core::CMatrix4<float>* w = ctx.getWorldMatrixPtr();
    if (ctx.LocalAxes && w) {
      Position[2] = rotateBy3x3(a0, *w);
      Position[3] = rotateBy3x3(a1, *w);
    } else {
      Position[2] = a0;
      Position[3] = a1;
    }
    if (ctx.LockAxisFlags[0] && ctx.LockAxisFlags[1]) return;
    Position[2] = normalized(up.crossProduct(back)) * 0.5f;
    Position[0] = normalized(up);
    Position[3] = normalized(up) * 0.5f;
    const core::vector3df n = Position[3].crossProduct(Position[2]);
    if (ctx.LockAxisFlags[0]) {
      Position[2] = normalized(a0) * 0.5f;
      Position[3] = normalized(Position[2].crossProduct(n)) * 0.5f;
    }
    if (ctx.LockAxisFlags[1]) {
      Position[3] = normalized(a1) * 0.5f;
      Position[2] = normalized(n.crossProduct(Position[3])) * 0.5f;
    }
  }

  // The four corner offsets of particle p in Position[4..7] and its pivot in Pivot.
  static void getPerParticlePosition(IParticleContext<P>& ctx, const P& p) {
    core::vector3df x = Position[2];
    core::vector3df y = Position[3];
    if (ctx.AlignToVelocity) {
      y = normalized(p.Velocity) * 0.5f;
      x = normalized(Position[1].crossProduct(y)) * -0.5f;
    }
    core::vector3df pivot = pivotOffset(p, x, y);
    const float a = p.SpinAngle;
    if (a != 0) {
      core::vector3df n = normalized(y.crossProduct(x));
      if (p.SpinAxis.X > 0) n = -n;
      float h = 0;
      float c = 0;
      sinCos(a * 0.5f, h, c);
      const core::vector3df q = n * h;
      x = spin(x, q, c);
      y = spin(y, q, c);
      pivot = spin(pivot, q, c);
    }
    Pivot = pivot;
    float sx = 0;
    float sy = 0;
    billboardExtent(p, sx, sy);
    Position[4] = y * sy - x * sx;
    Position[5] = -(x * sx) - y * sy;
    Position[6] = x * sx - y * sy;
    Position[7] = x * sx + y * sy;
  }

 private:
  static core::vector3df spin(const core::vector3df& v, const core::vector3df& q, float c) {
    const core::vector3df t = v.crossProduct(q);
    return v + t * (2 * c) + t.crossProduct(q) * 2.0f;
  }
  static core::vector3df pivotOffset(const SParticle&, const core::vector3df&, const core::vector3df&) {
    return core::vector3df();
  }
  static core::vector3df pivotOffset(const SNPSParticle& p, const core::vector3df& x, const core::vector3df& y) {
    return (x * p.SpinPivot.X + y * p.SpinPivot.Y) * 2.0f;
  }
};
template <typename P>
core::vector3df PSBillboardPositionBaker<P>::Position[9];
template <typename P>
core::vector3df PSBillboardPositionBaker<P>::Pivot;

// Mesh particles: the template vertex is scaled, turned by the world rotation, the spin
// and the alignment, and moved to the particle.
template <typename P>
struct PSGenericPositionBaker {
  static constexpr bool IsBillboard = false;
  static const core::CMatrix4<float>* SceneNodeWorldMat;
  static core::CMatrix4<float> RotMat;
  static core::CMatrix4<float> SpinMat;
  static core::vector3df Position;

  static void getPerParticlePosition(IParticleContext<SParticle>&, const SParticle& p) {
    const core::vector3df d = p.Velocity;
    const core::vector3df axis = normalized(d.crossProduct(core::vector3df(0, 0, 1)));
    setAlignment(axis, normalized(d).Z);
    const float a = p.SpinAngle;
    if (a > 0) {
      core::vector3df s = p.SpinAxis;
      if (s.X > 0) s = -s;
      const float h = std::sin(a * 0.5f);
      makeQuaternionMatrix(s.X * h, s.Y * h, s.Z * h, std::cos(a * 0.5f), SpinMat);
    } else {
      SpinMat.makeIdentity();
    }
  }

  static void getPerParticlePosition(IParticleContext<SNPSParticle>& ctx, const SNPSParticle& p) {
    if (ctx.isAlignUp()) {
      const core::vector3df d = ctx.isKeepAlignUp() ? p.Velocity : p.Direction;
      const core::vector3df* upPtr = ctx.getUpVector();
      const core::vector3df up = upPtr ? *upPtr : core::vector3df(0, 1, 0);
      setAlignment(normalized(d.crossProduct(up)), normalized(d).dotProduct(up));
    } else {
      RotMat.makeIdentity();
    }
    const float a = p.SpinAngle;
    if (a > 0) {
      const float h = -std::sin(a * 0.5f);
      makeQuaternionMatrix(p.SpinAxis.X * h, p.SpinAxis.Y * h, p.SpinAxis.Z * h, std::cos(a * 0.5f), SpinMat);
    } else {
      SpinMat.makeIdentity();
    }
  }

  // Rewrites the copied template position of render vertex `vertex` for particle p.
  static void convertVertexPosition(const P& p, unsigned int vertex, unsigned int /*templateVertex*/,
                                    video::SVertexStream::SMapBuffer<core::vector3df>& positions) {
    core::vector3df v = scaled(p, positions[vertex]);
    if (SceneNodeWorldMat) v = rotateBy3x3(v, *SceneNodeWorldMat);
    v = rotateBy3x3(v, SpinMat);
    v = rotateBy3x3(v, RotMat);
    positions[vertex] = v + p.Position;
  }

 private:
  // RotMat from (-axis sin(t/2), cos(t/2)) with t = acos(cosine): turns the reference
  // direction onto the particle's. The cosine is clamped so rounding cannot give NaN.
  static void setAlignment(const core::vector3df& axis, float cosine) {
    const float t = std::acos(cosine > 1 ? 1.0f : (cosine < -1 ? -1.0f : cosine));
    const float h = -std::sin(t * 0.5f);
    makeQuaternionMatrix(axis.X * h, axis.Y * h, axis.Z * h, std::cos(t * 0.5f), RotMat);
  }
  static core::vector3df scaled(const SParticle& p, const core::vector3df& v) { return v * p.Size; }
  static core::vector3df scaled(const SNPSParticle& p, const core::vector3df& v) {
    return core::vector3df(v.X * p.Size.X, v.Y * p.Size.Y, v.Z * p.Size.Z) - p.SpinPivot;
  }
};
template <typename P>
const core::CMatrix4<float>* PSGenericPositionBaker<P>::SceneNodeWorldMat = nullptr;
template <typename P>
core::CMatrix4<float> PSGenericPositionBaker<P>::RotMat;
template <typename P>
core::CMatrix4<float> PSGenericPositionBaker<P>::SpinMat;
template <typename P>
core::vector3df PSGenericPositionBaker<P>::Position;

}  // namespace ps
}  // namespace strova
