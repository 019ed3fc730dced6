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

// Four floats of four particles (or of one record): the particle words are read, and the
// vertex words assembled, by transposing them.
typedef float Float4 __attribute__((vector_size(16)));

inline Float4 load4(const float* f) {
  Float4 v;
  std::memcpy(&v, f, sizeof(v));
  return v;
}
inline Float4 splat4(float f) { return Float4{f, f, f, f}; }

typedef int32_t Int4 __attribute__((vector_size(16)));

// The rows of a, b, c, d taken as columns: r0 = (a0, b0, c0, d0) and so on.
inline void transpose4(Float4 a, Float4 b, Float4 c, Float4 d, Float4& r0, Float4& r1, Float4& r2, Float4& r3) {
  const Float4 ab0 = __builtin_shufflevector(a, b, 0, 4, 1, 5), ab1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  const Float4 cd0 = __builtin_shufflevector(c, d, 0, 4, 1, 5), cd1 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
  r0 = __builtin_shufflevector(ab0, cd0, 0, 1, 4, 5), r1 = __builtin_shufflevector(ab0, cd0, 2, 3, 6, 7);
  r2 = __builtin_shufflevector(ab1, cd1, 0, 1, 4, 5), r3 = __builtin_shufflevector(ab1, cd1, 2, 3, 6, 7);
}
inline void store4(float* f, Float4 v) { std::memcpy(f, &v, sizeof(v)); }

// The scratch of one block, structure of arrays.
struct SBlock {
  float Angle[kBlock], Sin[kBlock], Cos2[kBlock];
  uint32_t Flip[kBlock];    // 1 where the spin axis's x is above 0
  uint32_t Turned[kBlock];  // all ones where the spin angle is not 0
  float PivotXY[2][kBlock], Extent[2][kBlock], Origin[3][kBlock];
  float Rect[4][kBlock];  // the newer record's texture rectangle
  float Colour[kBlock];   // the colour word's bits
  float AxisX[3][kBlock], AxisY[3][kBlock], Pivot[3][kBlock];  // turned by the spin
  float Spin[3][kBlock], Q[3][kBlock];                         // spin normal, quaternion vector part
  float Corner[4][3][kBlock];                                  // vertex positions, corner by component
};

// Four floats of a record from byte offset `at`.
template <typename P>
Float4 recordWords(const P& p, size_t at) {
  Float4 v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&p) + at, sizeof(v));
  return v;
}

// The particle values of the block as arrays; the newer record four at a time, by
// transposing four words at a time of four records.
template <typename P>
void gather(const P* __restrict particles, unsigned int n, SBlock& __restrict b) {
  unsigned int j = 0;
  if constexpr (std::is_same<P, SNPSParticle>::value) {
    for (; j + 4 <= n; j += 4) {
      const P* p = particles + j;
      Float4 r0, r1, r2, r3;
      transpose4(recordWords(p[0], 0), recordWords(p[1], 0), recordWords(p[2], 0), recordWords(p[3], 0), r0, r1, r2,
                 r3);
      store4(&b.Origin[0][j], r0), store4(&b.Origin[1][j], r1), store4(&b.Origin[2][j], r2);
      const size_t rect = offsetof(SNPSParticle, TextureRect);
      transpose4(recordWords(p[0], rect), recordWords(p[1], rect), recordWords(p[2], rect), recordWords(p[3], rect), r0,
                 r1, r2, r3);
      store4(&b.Rect[0][j], r0), store4(&b.Rect[1][j], r1), store4(&b.Rect[2][j], r2), store4(&b.Rect[3][j], r3);
      const size_t size = offsetof(SNPSParticle, Size);
      transpose4(recordWords(p[0], size), recordWords(p[1], size), recordWords(p[2], size), recordWords(p[3], size), r0,
                 r1, r2, r3);
      store4(&b.Extent[0][j], r0), store4(&b.Extent[1][j], r1);
      const size_t spin = offsetof(SNPSParticle, SpinRate);  // rate, angle, axis x, axis y
      transpose4(recordWords(p[0], spin), recordWords(p[1], spin), recordWords(p[2], spin), recordWords(p[3], spin), r0,
                 r1, r2, r3);
      store4(&b.Angle[j], r1);
      const Int4 flip = (r2 > Float4{0, 0, 0, 0}) & Int4{1, 1, 1, 1};
      std::memcpy(&b.Flip[j], &flip, sizeof(flip));
      const size_t pivot = offsetof(SNPSParticle, SpinPivot);
      transpose4(recordWords(p[0], pivot), recordWords(p[1], pivot), recordWords(p[2], pivot),
                 recordWords(p[3], pivot), r0, r1, r2, r3);
      store4(&b.PivotXY[0][j], r0), store4(&b.PivotXY[1][j], r1);
      for (unsigned int i = 0; i < 4; ++i) std::memcpy(&b.Colour[j + i], &p[i].Color, sizeof(float));
    }
  }
  for (; j < n; ++j) {
    const P& p = particles[j];
    b.Flip[j] = p.SpinAxis.X > 0;
    if constexpr (std::is_same<P, SNPSParticle>::value) {
      b.PivotXY[0][j] = p.SpinPivot.X, b.PivotXY[1][j] = p.SpinPivot.Y;
    }
    b.Extent[0][j] = extentX(p), b.Extent[1][j] = extentY(p);
    b.Origin[0][j] = p.Position.X, b.Origin[1][j] = p.Position.Y, b.Origin[2][j] = p.Position.Z;
    b.Angle[j] = p.SpinAngle;
    if constexpr (std::is_same<P, SNPSParticle>::value) {
      b.Rect[0][j] = p.TextureRect[0], b.Rect[1][j] = p.TextureRect[1];
      b.Rect[2][j] = p.TextureRect[2], b.Rect[3][j] = p.TextureRect[3];
    }
    std::memcpy(&b.Colour[j], &p.Color, sizeof(float));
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

// The spin quaternion's vector part q = (+-n) sin(a/2); n is the bake's own spin normal
// when Fixed is set, else the particle's.
template <bool Fixed>
void spinQuaternions(unsigned int n, const core::vector3df& spinNormal, SBlock& __restrict b) {
  const core::vector3df fixed = spinNormal;
  for (unsigned int j = 0; j < n; ++j) {
    const uint32_t flip = b.Flip[j];
    const float s = b.Sin[j];
    b.Q[0][j] = negateIf(flip, Fixed ? fixed.X : b.Spin[0][j]) * s;
    b.Q[1][j] = negateIf(flip, Fixed ? fixed.Y : b.Spin[1][j]) * s;
    b.Q[2][j] = negateIf(flip, Fixed ? fixed.Z : b.Spin[2][j]) * s;
  }
}

// Marks the particles that turn (spin angle not 0) and counts them.
inline unsigned int markTurned(unsigned int n, SBlock& __restrict b) {
  unsigned int turning = 0;
  for (unsigned int j = 0; j < n; ++j) {
    const uint32_t turned = 0u - static_cast<uint32_t>(b.Angle[j] != 0);
    b.Turned[j] = turned;
    turning += turned & 1u;
  }
  return turning;
}

// The newer record's pivot offset 2 (px X + py Y) from the unturned axes; the classic
// record has none.
template <typename P, bool Fixed>
void pivots(unsigned int n, const SQuadBakeAxes& axes, SBlock& __restrict b) {
  const core::vector3df x = axes.X, y = axes.Y;
  for (unsigned int j = 0; j < n; ++j) {
    if constexpr (std::is_same<P, SNPSParticle>::value) {
      const float sx = b.PivotXY[0][j], sy = b.PivotXY[1][j];
      const float xx = Fixed ? x.X : b.AxisX[0][j], xy = Fixed ? x.Y : b.AxisX[1][j], xz = Fixed ? x.Z : b.AxisX[2][j];
      const float yx = Fixed ? y.X : b.AxisY[0][j], yy = Fixed ? y.Y : b.AxisY[1][j], yz = Fixed ? y.Z : b.AxisY[2][j];
      b.Pivot[0][j] = (xx * sx + yx * sy) * 2.0f;
      b.Pivot[1][j] = (xy * sx + yy * sy) * 2.0f;
      b.Pivot[2][j] = (xz * sx + yz * sy) * 2.0f;
    } else {
      b.Pivot[0][j] = b.Pivot[1][j] = b.Pivot[2][j] = 0;
    }
  }
}

// Axis X (0), axis Y (1) or the pivot (2) turned by the spin quaternion (q, c) where the
// particle turns: v + 2c t + 2 (t x q) with t = v x q. Every particle turns when All is set;
// with From set the value to turn is `from` (the bake's own axis) for every particle.
template <int Which, bool All, bool From>
void spin(unsigned int n, const core::vector3df& from, SBlock& __restrict b) {
  float(&v)[3][kBlock] = Which == 0 ? b.AxisX : Which == 1 ? b.AxisY : b.Pivot;
  const core::vector3df f = from;
  for (unsigned int j = 0; j < n; ++j) {
    const float vx = From ? f.X : v[0][j], vy = From ? f.Y : v[1][j], vz = From ? f.Z : v[2][j];
    const float qx = b.Q[0][j], qy = b.Q[1][j], qz = b.Q[2][j], c2 = b.Cos2[j];
    const float tx = vy * qz - vz * qy, ty = vz * qx - vx * qz, tz = vx * qy - vy * qx;
    const float ux = ty * qz - tz * qy, uy = tz * qx - tx * qz, uz = tx * qy - ty * qx;
    const uint32_t turned = All ? ~0u : b.Turned[j];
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

// Stores the transpose of rows a, b, c, d (lane i: particle i) as four floats at word w of
// the quads of particles 0 to 3 from out.
inline void storeTransposed(Float4 a, Float4 b, Float4 c, Float4 d, float* out, unsigned int w) {
  Float4 q0, q1, q2, q3;
  transpose4(a, b, c, d, q0, q1, q2, q3);
  store4(out + w, q0);
  store4(out + kQuadFloats + w, q1);
  store4(out + 2 * kQuadFloats + w, q2);
  store4(out + 3 * kQuadFloats + w, q3);
}

// The texture coordinate u (even c) or v (odd c) of corner c / 2: the newer record's
// rectangle (left, top), (left, bottom), (right, bottom), (right, top), the classic
// record's fixed quad. For particle j, and as a row for particles j to j + 3.
const unsigned int kRectOfTexCoord[8] = {0, 1, 0, 3, 2, 3, 2, 1};
template <typename P>
float texCoord(const SBlock& b, const core::vector2df* fixedUV, unsigned int c, unsigned int j) {
  if constexpr (std::is_same<P, SNPSParticle>::value) return b.Rect[kRectOfTexCoord[c]][j];
  return c % 2 ? fixedUV[c / 2].Y : fixedUV[c / 2].X;
}
template <typename P>
Float4 texCoord4(const SBlock& b, const core::vector2df* fixedUV, unsigned int c, unsigned int j) {
  if constexpr (std::is_same<P, SNPSParticle>::value) return load4(&b.Rect[kRectOfTexCoord[c]][j]);
  return splat4(c % 2 ? fixedUV[c / 2].Y : fixedUV[c / 2].X);
}

// The vertices of the block, written into out (kQuadFloats floats per particle): each
// vertex is position, texture coordinates, normal and colour; four particles at a time,
// the words of four vertices being nine transposes of four particle rows.
template <typename P>
void writeQuads(unsigned int n, const SBlock& __restrict b, const core::vector3df& normal,
                const core::vector2df* fixedUV, float* __restrict out) {
  const float nx = normal.X, ny = normal.Y, nz = normal.Z;
  const Float4 x = splat4(nx), y = splat4(ny), z = splat4(nz);
  unsigned int j = 0;
  for (; j + 4 <= n; j += 4) {
    float* o = out + static_cast<size_t>(j) * kQuadFloats;
    const Float4 colour = load4(&b.Colour[j]);
    Float4 u[8];
    for (unsigned int c = 0; c < 8; ++c) u[c] = texCoord4<P>(b, fixedUV, c, j);
    storeTransposed(load4(&b.Corner[0][0][j]), load4(&b.Corner[0][1][j]), load4(&b.Corner[0][2][j]), u[0], o, 0);
    storeTransposed(u[1], x, y, z, o, 4);
    storeTransposed(colour, load4(&b.Corner[1][0][j]), load4(&b.Corner[1][1][j]), load4(&b.Corner[1][2][j]), o, 8);
    storeTransposed(u[2], u[3], x, y, o, 12);
    storeTransposed(z, colour, load4(&b.Corner[2][0][j]), load4(&b.Corner[2][1][j]), o, 16);
    storeTransposed(load4(&b.Corner[2][2][j]), u[4], u[5], x, o, 20);
    storeTransposed(y, z, colour, load4(&b.Corner[3][0][j]), o, 24);
    storeTransposed(load4(&b.Corner[3][1][j]), load4(&b.Corner[3][2][j]), u[6], u[7], o, 28);
    storeTransposed(x, y, z, colour, o, 32);
  }
  for (; j < n; ++j) {
    float* v = out + static_cast<size_t>(j) * kQuadFloats;
    for (unsigned int k = 0; k < 4; ++k) {
      float* w = v + k * kVertexFloats;
      w[0] = b.Corner[k][0][j], w[1] = b.Corner[k][1][j], w[2] = b.Corner[k][2][j];
      w[3] = texCoord<P>(b, fixedUV, 2 * k, j), w[4] = texCoord<P>(b, fixedUV, 2 * k + 1, j);
      w[5] = nx, w[6] = ny, w[7] = nz;
      w[8] = b.Colour[j];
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
    // Blocks where no particle turns, or all do, skip the spin or the choice per particle.
    const unsigned int turning = markTurned(n, b);
    // The bake's own axes are read as constants; the spin writes the turned axes of
    // every particle, and a block without a turn gets the axes as they are.
    const bool fixed = !Aligned;
    if (Aligned) velocityAxes(block, n, axes.Back, b);
    if (fixed && turning == 0) fixedAxes(n, axes, spinNormal, b);
    pivots<P, fixed>(n, axes, b);
    if (turning > 0) {
      spinTerms(n, b);
      spinQuaternions<fixed>(n, spinNormal, b);
      if (turning == n) {
        spin<0, true, fixed>(n, axes.X, b);
        spin<1, true, fixed>(n, axes.Y, b);
        spin<2, true, false>(n, axes.X, b);
      } else {
        spin<0, false, fixed>(n, axes.X, b);
        spin<1, false, fixed>(n, axes.Y, b);
        spin<2, false, false>(n, axes.X, b);
      }
    }
    corners(n, b);
    writeQuads<P>(n, b, axes.Normal, fixedUV, out + static_cast<size_t>(first) * kQuadFloats);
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
