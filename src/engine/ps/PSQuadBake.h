// The billboard bake of four-corner quads into the packed render vertex (position, first
// texture coordinates, normal, colour: 36 bytes, in that order), the layout the render
// streams get for the shared billboard quad.
//
// It computes exactly what the per-particle billboard bakers compute, operation for
// operation, so the vertex bytes are the same; it only orders the work for speed. The
// particles go in blocks: one pass takes the sine and cosine of each spin, one pass over
// plain arrays turns the axes and builds the corners (the compiler vectorises it), and one
// pass writes the vertices straight into the render buffer. The per-bake values (the quad
// axes, the spin normal when the axes do not follow the velocity, the normal, the classic
// record's fixed texture coordinates) are taken once.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/vector2d.h"
#include "core/vector3d.h"
#include "ps/PSBakers.h"
#include "ps/SNPSParticle.h"
#include "ps/SParticle.h"

namespace strova {
namespace ps {

// The per-bake inputs of the packed quad bake.
struct SQuadBakeAxes {
  core::vector3df X;       // horizontal half-axis of the bake (the position baker's [2])
  core::vector3df Y;       // vertical half-axis ([3])
  core::vector3df Back;    // toward the viewer ([1])
  core::vector3df Normal;  // written to every vertex
  bool AlignToVelocity = false;
};

namespace quadbake {

const unsigned int kBlock = 64;
const unsigned int kVertexFloats = 9;  // 3 position, 2 texture coordinates, 3 normal, 1 colour word
const unsigned int kQuadFloats = 4 * kVertexFloats;

inline float extentX(const SParticle& p) { return p.Size; }
inline float extentY(const SParticle& p) { return p.Size; }
inline float extentX(const SNPSParticle& p) { return p.Size.X; }
inline float extentY(const SNPSParticle& p) { return p.Size.Y; }

// The scratch of one block, structure of arrays.
struct SBlock {
  float Angle[kBlock], Sin[kBlock], Cos2[kBlock];
  uint32_t Flip[kBlock];    // 1 where the spin axis's x is above 0
  uint32_t Turned[kBlock];  // all ones where the spin angle is not 0
  float PivotXY[2][kBlock], Extent[2][kBlock], Origin[3][kBlock];
  float AxisX[3][kBlock], AxisY[3][kBlock], Pivot[3][kBlock];  // turned by the spin
  float Spin[3][kBlock], Q[3][kBlock];                         // spin normal, quaternion vector part
  float Corner[4][3][kBlock];                                  // vertex positions, corner by component
};

// The particle values of the block as arrays.
template <typename P>
void gather(const P* __restrict particles, unsigned int n, SBlock& __restrict b) {
  for (unsigned int j = 0; j < n; ++j) {
    const P& p = particles[j];
    b.Flip[j] = p.SpinAxis.X > 0;
    if constexpr (std::is_same<P, SNPSParticle>::value) {
      b.PivotXY[0][j] = p.SpinPivot.X, b.PivotXY[1][j] = p.SpinPivot.Y;
    }
    b.Extent[0][j] = extentX(p), b.Extent[1][j] = extentY(p);
    b.Origin[0][j] = p.Position.X, b.Origin[1][j] = p.Position.Y, b.Origin[2][j] = p.Position.Z;
    b.Angle[j] = p.SpinAngle;
  }
}

// The sine and twice the cosine of half of each spin angle (unused where it is 0).
inline void spinTerms(unsigned int n, SBlock& __restrict b) {
  for (unsigned int j = 0; j < n; ++j) {
    const float a = b.Angle[j];
    float sn = 0;
    float cs = 0;
    sinCos(a * 0.5f, sn, cs);
    b.Sin[j] = sn;
    b.Cos2[j] = 2 * cs;
  }
}

// Axes that follow the velocity: Y along it, X across it and the viewer, the spin normal
// from the two.
template <typename P>
void velocityAxes(const P* __restrict particles, unsigned int n, const core::vector3df& back, SBlock& __restrict b) {
  for (unsigned int j = 0; j < n; ++j) {
    const core::vector3df y = normalized(particles[j].Velocity) * 0.5f;
    const core::vector3df x = normalized(back.crossProduct(y)) * -0.5f;
    const core::vector3df s = normalized(y.crossProduct(x));
    b.AxisX[0][j] = x.X, b.AxisX[1][j] = x.Y, b.AxisX[2][j] = x.Z;
    b.AxisY[0][j] = y.X, b.AxisY[1][j] = y.Y, b.AxisY[2][j] = y.Z;
    b.Spin[0][j] = s.X, b.Spin[1][j] = s.Y, b.Spin[2][j] = s.Z;
  }
}

// The bake's own axes and spin normal for every particle.
inline void fixedAxes(unsigned int n, const SQuadBakeAxes& axes, const core::vector3df& spinNormal,
                      SBlock& __restrict b) {
  const core::vector3df x = axes.X, y = axes.Y, s = spinNormal;
  for (unsigned int j = 0; j < n; ++j) {
    b.AxisX[0][j] = x.X, b.AxisX[1][j] = x.Y, b.AxisX[2][j] = x.Z;
    b.AxisY[0][j] = y.X, b.AxisY[1][j] = y.Y, b.AxisY[2][j] = y.Z;
    b.Spin[0][j] = s.X, b.Spin[1][j] = s.Y, b.Spin[2][j] = s.Z;
  }
}

// Float bits, for choosing between values without a branch: the compiler keeps both
// computations and vectorises the choice (a conditional float expression it would move
// into a branch, which it cannot vectorise while float operations may trap).
inline uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof(u));
  return u;
}
inline float floatOf(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof(f));
  return f;
}
// a where mask is all ones, b where it is zero.
inline float choose(uint32_t mask, float a, float b) { return floatOf((bitsOf(a) & mask) | (bitsOf(b) & ~mask)); }
// -f where flip is 1 (the sign bit turned, as negation does), f where it is 0.
inline float negateIf(uint32_t flip, float f) { return floatOf(bitsOf(f) ^ (flip << 31)); }

// The spin quaternion's vector part q = (+-n) sin(a/2), and which particles turn.
inline void spinQuaternions(unsigned int n, SBlock& __restrict b) {
  for (unsigned int j = 0; j < n; ++j) {
    const uint32_t flip = b.Flip[j];
    const float s = b.Sin[j];
    b.Q[0][j] = negateIf(flip, b.Spin[0][j]) * s;
    b.Q[1][j] = negateIf(flip, b.Spin[1][j]) * s;
    b.Q[2][j] = negateIf(flip, b.Spin[2][j]) * s;
    b.Turned[j] = 0u - static_cast<uint32_t>(b.Angle[j] != 0);
  }
}

// The newer record's pivot offset 2 (px X + py Y) from the unturned axes; the classic
// record has none.
template <typename P>
void pivots(unsigned int n, SBlock& __restrict b) {
  for (unsigned int j = 0; j < n; ++j) {
    if constexpr (std::is_same<P, SNPSParticle>::value) {
      const float sx = b.PivotXY[0][j], sy = b.PivotXY[1][j];
      b.Pivot[0][j] = (b.AxisX[0][j] * sx + b.AxisY[0][j] * sy) * 2.0f;
      b.Pivot[1][j] = (b.AxisX[1][j] * sx + b.AxisY[1][j] * sy) * 2.0f;
      b.Pivot[2][j] = (b.AxisX[2][j] * sx + b.AxisY[2][j] * sy) * 2.0f;
    } else {
      b.Pivot[0][j] = b.Pivot[1][j] = b.Pivot[2][j] = 0;
    }
  }
}

// Axis X (0), axis Y (1) or the pivot (2) turned by the spin quaternion (q, c) where the
// particle turns: v + 2c t + 2 (t x q) with t = v x q.
template <int Which>
void spin(unsigned int n, SBlock& __restrict b) {
  float(&v)[3][kBlock] = Which == 0 ? b.AxisX : Which == 1 ? b.AxisY : b.Pivot;
  for (unsigned int j = 0; j < n; ++j) {
    const float vx = v[0][j], vy = v[1][j], vz = v[2][j];
    const float qx = b.Q[0][j], qy = b.Q[1][j], qz = b.Q[2][j], c2 = b.Cos2[j];
    const float tx = vy * qz - vz * qy, ty = vz * qx - vx * qz, tz = vx * qy - vy * qx;
    const float ux = ty * qz - tz * qy, uy = tz * qx - tx * qz, uz = tx * qy - ty * qx;
    const uint32_t turned = b.Turned[j];
    v[0][j] = choose(turned, vx + tx * c2 + ux * 2.0f, vx);
    v[1][j] = choose(turned, vy + ty * c2 + uy * 2.0f, vy);
    v[2][j] = choose(turned, vz + tz * c2 + uz * 2.0f, vz);
  }
}

// The four corner positions of each particle: position + pivot + the corner offsets
// (+Y -X), (-X -Y), (+X -Y), (+X +Y) of the size-scaled axes.
inline void corners(unsigned int n, SBlock& __restrict b) {
  for (unsigned int j = 0; j < n; ++j) {
    const float sx = b.Extent[0][j], sy = b.Extent[1][j];
    const float ax = b.AxisX[0][j] * sx, ay = b.AxisX[1][j] * sx, az = b.AxisX[2][j] * sx;
    const float bx = b.AxisY[0][j] * sy, by = b.AxisY[1][j] * sy, bz = b.AxisY[2][j] * sy;
    const float ox = b.Origin[0][j] + b.Pivot[0][j], oy = b.Origin[1][j] + b.Pivot[1][j],
                oz = b.Origin[2][j] + b.Pivot[2][j];
    b.Corner[0][0][j] = ox + (bx - ax), b.Corner[0][1][j] = oy + (by - ay), b.Corner[0][2][j] = oz + (bz - az);
    b.Corner[1][0][j] = ox + (-ax - bx), b.Corner[1][1][j] = oy + (-ay - by), b.Corner[1][2][j] = oz + (-az - bz);
    b.Corner[2][0][j] = ox + (ax - bx), b.Corner[2][1][j] = oy + (ay - by), b.Corner[2][2][j] = oz + (az - bz);
    b.Corner[3][0][j] = ox + (ax + bx), b.Corner[3][1][j] = oy + (ay + by), b.Corner[3][2][j] = oz + (az + bz);
  }
}

// The texture coordinates of corners 0 to 3: the newer record's rectangle (left, top,
// right, bottom), the classic record's fixed quad.
inline void quadTexCoords(const SNPSParticle& p, const core::vector2df*, float uv[8]) {
  const float* r = p.TextureRect;
  uv[0] = r[0], uv[1] = r[1], uv[2] = r[0], uv[3] = r[3], uv[4] = r[2], uv[5] = r[3], uv[6] = r[2], uv[7] = r[1];
}
inline void quadTexCoords(const SParticle&, const core::vector2df* fixed, float uv[8]) {
  for (unsigned int k = 0; k < 4; ++k) uv[2 * k] = fixed[k].X, uv[2 * k + 1] = fixed[k].Y;
}

// The vertices of the block, written into out (kQuadFloats floats per particle).
template <typename P>
void writeQuads(const P* __restrict particles, unsigned int n, const SBlock& __restrict b,
                const core::vector3df& normal, const core::vector2df* fixedUV, float* __restrict out) {
  const float nx = normal.X, ny = normal.Y, nz = normal.Z;
  for (unsigned int j = 0; j < n; ++j) {
    float uv[8];
    quadTexCoords(particles[j], fixedUV, uv);
    float colour;
    std::memcpy(&colour, &particles[j].Color, sizeof(colour));
    float* v = out + static_cast<size_t>(j) * kQuadFloats;
    for (unsigned int k = 0; k < 4; ++k) {
      float* w = v + k * kVertexFloats;
      w[0] = b.Corner[k][0][j], w[1] = b.Corner[k][1][j], w[2] = b.Corner[k][2][j];
      w[3] = uv[2 * k], w[4] = uv[2 * k + 1];
      w[5] = nx, w[6] = ny, w[7] = nz;
      w[8] = colour;
    }
  }
}

template <typename P, bool Aligned>
void bakeBlocks(const P* particles, unsigned int count, const SQuadBakeAxes& axes, const core::vector2df* fixedUV,
                float* out) {
  // The spin normal of the fixed axes, the same for every particle.
  const core::vector3df spinNormal = normalized(axes.Y.crossProduct(axes.X));
  SBlock b;
  for (unsigned int first = 0; first < count; first += kBlock) {
    const unsigned int n = count - first < kBlock ? count - first : kBlock;
    const P* block = particles + first;
    gather(block, n, b);
    spinTerms(n, b);
    if (Aligned)
      velocityAxes(block, n, axes.Back, b);
    else
      fixedAxes(n, axes, spinNormal, b);
    spinQuaternions(n, b);
    pivots<P>(n, b);
    spin<0>(n, b);
    spin<1>(n, b);
    spin<2>(n, b);
    corners(n, b);
    writeQuads(block, n, b, axes.Normal, fixedUV, out + static_cast<size_t>(first) * kQuadFloats);
  }
}

}  // namespace quadbake

// Bakes `count` particles as quads into out (144 bytes each, 4-byte aligned; the colour
// word is stored as its bytes). fixedUV: the four corner texture coordinates of the
// classic record (the newer one takes its rectangle).
template <typename P>
void bakePackedQuads(const P* particles, unsigned int count, const SQuadBakeAxes& axes,
                     const core::vector2df* fixedUV, float* out) {
  if (axes.AlignToVelocity)
    quadbake::bakeBlocks<P, true>(particles, count, axes, fixedUV, out);
  else
    quadbake::bakeBlocks<P, false>(particles, count, axes, fixedUV, out);
}

}  // namespace ps
}  // namespace strova
