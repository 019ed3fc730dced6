// 4x4 matrix with an identity flag.
//
// Element (row r, column c) is M[4c + r]; a point (x, y, z) maps to
// (M0 x + M4 y + M8 z + M12, M1 x + M5 y + M9 z + M13, M2 x + M6 y + M10 z + M14), so the
// translation is M12, M13, M14 and in a product a * b the matrix b acts first.
//
// The flag says the matrix is known to be the identity: while it is set the elements
// are the identity and operations take shortcuts; while it is clear nothing is known.
// Every operation that writes elements without knowing the result clears it, and so
// does every non-constant element access.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/vector3d.h"

namespace strova {
namespace core {

// Whether two 4x4 float matrices hold the same 64 bytes, compared as 64-bit words in
// registers (cheaper than a call to memcmp), the translation first: it is what differs
// between most draws.
inline bool sameMatrixBits(const void* a, const void* b) {
  uint64_t x[8], y[8];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  if (x[6] != y[6] || x[7] != y[7]) return false;
  for (int i = 0; i < 6; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

template <typename T>
class CMatrix4;

namespace detail {

template <typename T>
class CMatrix4Base {
 public:
  // Constant access; leaves the flag alone.
  const T& operator[](unsigned int index) const { return M[index]; }
  const T& operator()(int row, int column) const { return M[4 * column + row]; }
  const T* pointer() const { return M; }

  // Writable access: the flag is cleared, the caller may write anything.
  T& operator[](unsigned int index) {
    DefinitelyIdentityMatrix = false;
    return M[index];
  }
  T& operator()(int row, int column) {
    DefinitelyIdentityMatrix = false;
    return M[4 * column + row];
  }
  T* pointer() {
    DefinitelyIdentityMatrix = false;
    return M;
  }

  bool getDefinitelyIdentityMatrix() const { return DefinitelyIdentityMatrix; }
  // Only set the flag when the elements are the identity.
  void setDefinitelyIdentityMatrix(bool isIdentity) { DefinitelyIdentityMatrix = isIdentity; }

  // Full 4x4 product a * b, element 4j + i = sum over n of a[4n + i] * b[4j + n]. No
  // identity shortcut; neither a nor b may be this matrix. Clears the flag.
  void setbyproduct_nocheck(const CMatrix4Base& a, const CMatrix4Base& b) {
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i)
        M[4 * j + i] = a.M[i] * b.M[4 * j] + a.M[4 + i] * b.M[4 * j + 1] + a.M[8 + i] * b.M[4 * j + 2] +
                       a.M[12 + i] * b.M[4 * j + 3];
    DefinitelyIdentityMatrix = false;
  }

  // Full product this * other; a flagged operand makes the result a copy of the other.
  CMatrix4<T> mult(const CMatrix4Base& other) const;

  // Affine product this * other (bottom rows taken as 0, 0, 0, 1): the result's
  // M3 = M7 = M11 = 0 and M15 = 1, flag clear, unless a flagged operand makes it a
  // copy of the other one. out must not be this matrix or other. Returns out.
  CMatrix4<T>& mult34(const CMatrix4Base& other, CMatrix4<T>& out) const;

 protected:
  CMatrix4Base() : DefinitelyIdentityMatrix(false) {}
  constexpr CMatrix4Base(T m0, T m1, T m2, T m3, T m4, T m5, T m6, T m7, T m8, T m9, T m10, T m11, T m12, T m13,
                         T m14, T m15, bool isIdentity)
      : M{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15}, DefinitelyIdentityMatrix(isIdentity) {}

  T M[16];
  bool DefinitelyIdentityMatrix;
};

}  // namespace detail

template <typename T>
class CMatrix4 : public detail::CMatrix4Base<T> {
  typedef detail::CMatrix4Base<T> Base;
  using Base::DefinitelyIdentityMatrix;
  using Base::M;

 public:
  enum eConstructor {
    EM4CONST_NOTHING,   // elements left as they are, flag clear
    EM4CONST_COPY,      // elements and flag of another matrix
    EM4CONST_IDENTITY,  // the identity, flag set
  };

  explicit CMatrix4(eConstructor constructor = EM4CONST_IDENTITY) {
    if (constructor == EM4CONST_IDENTITY) makeIdentity();
  }
  CMatrix4(const CMatrix4& other, eConstructor constructor) {
    if (constructor == EM4CONST_COPY)
      *this = other;
    else if (constructor == EM4CONST_IDENTITY)
      makeIdentity();
  }
  CMatrix4(const CMatrix4&) = default;
  CMatrix4& operator=(const CMatrix4&) = default;

  // Sixteen elements in storage order; the flag is clear.
  constexpr CMatrix4(T m0, T m1, T m2, T m3, T m4, T m5, T m6, T m7, T m8, T m9, T m10, T m11, T m12, T m13, T m14,
                     T m15, bool isIdentity = false)
      : Base(m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, isIdentity) {}

  bool operator==(const CMatrix4& o) const {
    if (DefinitelyIdentityMatrix && o.DefinitelyIdentityMatrix) return true;
    for (int i = 0; i < 16; ++i)
      if (M[i] != o.M[i]) return false;
    return true;
  }
  bool operator!=(const CMatrix4& o) const { return !(*this == o); }

  CMatrix4 operator*(const CMatrix4& o) const { return this->mult(o); }
  CMatrix4& operator*=(const CMatrix4& o) { return *this = this->mult(o); }

  CMatrix4& makeIdentity() {
    for (int i = 0; i < 16; ++i) M[i] = 0;
    M[0] = M[5] = M[10] = M[15] = 1;
    DefinitelyIdentityMatrix = true;
    return *this;
  }

  // True when flagged or when the elements are exactly the identity.
  bool isIdentity() const {
    if (DefinitelyIdentityMatrix) return true;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        if (M[4 * c + r] != (r == c ? T(1) : T(0))) return false;
    return true;
  }

  void setTranslation(const vector3d<T>& t) {
    M[12] = t.X;
    M[13] = t.Y;
    M[14] = t.Z;
    DefinitelyIdentityMatrix = false;
  }
  vector3d<T> getTranslation() const { return vector3d<T>(M[12], M[13], M[14]); }

  // Maps a point (translation included) in place, or from in to out.
  void transformVect(vector3d<T>& v) const {
    const vector3d<T> in = v;
    transformVect(v, in);
  }
  void transformVect(vector3d<T>& out, const vector3d<T>& in) const {
    out.X = M[0] * in.X + M[4] * in.Y + M[8] * in.Z + M[12];
    out.Y = M[1] * in.X + M[5] * in.Y + M[9] * in.Z + M[13];
    out.Z = M[2] * in.X + M[6] * in.Y + M[10] * in.Z + M[14];
  }
  // Maps a direction: the 3x3 part only.
  void rotateVect(vector3d<T>& v) const {
    const vector3d<T> in = v;
    v.X = M[0] * in.X + M[4] * in.Y + M[8] * in.Z;
    v.Y = M[1] * in.X + M[5] * in.Y + M[9] * in.Z;
    v.Z = M[2] * in.X + M[6] * in.Y + M[10] * in.Z;
  }

  // The target's element 4i + j becomes this matrix's element 4j + i; flag copied.
  void getTransposed(CMatrix4& target) const {
    T source[16];  // the target may be this matrix
    for (int i = 0; i < 16; ++i) source[i] = M[i];
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) target.M[4 * i + j] = source[4 * j + i];
    target.DefinitelyIdentityMatrix = DefinitelyIdentityMatrix;
  }
  CMatrix4 getTransposed() const {
    CMatrix4 t(EM4CONST_NOTHING);
    getTransposed(t);
    return t;
  }

  // A flagged matrix is copied with its flag. Otherwise false, with the target left
  // as it was, when the absolute determinant is at most 1e-6; else the adjugate over
  // the determinant goes into the target and its flag is cleared.
  bool getInverse(CMatrix4& target) const;

  // Inverts in place; unchanged when getInverse fails.
  bool makeInverse() {
    CMatrix4 inverse(EM4CONST_NOTHING);
    if (!getInverse(inverse)) return false;
    *this = inverse;
    return true;
  }
};

template <typename T>
CMatrix4<T> detail::CMatrix4Base<T>::mult(const CMatrix4Base& other) const {
  CMatrix4<T> result(CMatrix4<T>::EM4CONST_NOTHING);
  if (DefinitelyIdentityMatrix) {
    static_cast<CMatrix4Base&>(result) = other;
  } else if (other.DefinitelyIdentityMatrix) {
    static_cast<CMatrix4Base&>(result) = *this;
  } else {
    result.setbyproduct_nocheck(*this, other);
  }
  return result;
}

template <typename T>
CMatrix4<T>& detail::CMatrix4Base<T>::mult34(const CMatrix4Base& other, CMatrix4<T>& out) const {
  CMatrix4Base& o = out;
  if (DefinitelyIdentityMatrix) {
    o = other;
    return out;
  }
  if (other.DefinitelyIdentityMatrix) {
    o = *this;
    return out;
  }
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i)
      o.M[4 * j + i] = M[i] * other.M[4 * j] + M[4 + i] * other.M[4 * j + 1] + M[8 + i] * other.M[4 * j + 2];
  o.M[12] += M[12];
  o.M[13] += M[13];
  o.M[14] += M[14];
  o.M[3] = o.M[7] = o.M[11] = 0;
  o.M[15] = 1;
  o.DefinitelyIdentityMatrix = false;
  return out;
}

template <typename T>
bool CMatrix4<T>::getInverse(CMatrix4& target) const {
  if (DefinitelyIdentityMatrix) {
    target = *this;
    return true;
  }
  // Laplace expansion over 2x2 sub-determinants of the first two and the last two
  // columns. The formulas hold for the transpose too, so the storage order does not
  // matter: a[i][j] below is M[4i + j].
  const T* a = M;
  const T s0 = a[0] * a[5] - a[4] * a[1];
  const T s1 = a[0] * a[6] - a[4] * a[2];
  const T s2 = a[0] * a[7] - a[4] * a[3];
  const T s3 = a[1] * a[6] - a[5] * a[2];
  const T s4 = a[1] * a[7] - a[5] * a[3];
  const T s5 = a[2] * a[7] - a[6] * a[3];
  const T c5 = a[10] * a[15] - a[14] * a[11];
  const T c4 = a[9] * a[15] - a[13] * a[11];
  const T c3 = a[9] * a[14] - a[13] * a[10];
  const T c2 = a[8] * a[15] - a[12] * a[11];
  const T c1 = a[8] * a[14] - a[12] * a[10];
  const T c0 = a[8] * a[13] - a[12] * a[9];

  const T det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  if (std::fabs(det) <= static_cast<T>(0.000001)) return false;
  const T inv = static_cast<T>(1) / det;

  // Into a scratch copy first: the target may be this matrix.
  T b[16];
  b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
  b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
  b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
  b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
  b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
  b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
  b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
  b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
  b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
  b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
  b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
  b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
  b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
  b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
  b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
  b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
  for (int i = 0; i < 16; ++i) target.M[i] = b[i];
  target.DefinitelyIdentityMatrix = false;
  return true;
}

typedef CMatrix4<float> matrix4;

// The process-wide identity matrix, flag set; constant-initialised, so it is ready
// before any other object of the program is constructed.
extern const CMatrix4<float> IdentityMatrix;

}  // namespace core
}  // namespace strova
