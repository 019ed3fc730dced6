// Three-component vector (X, Y, Z), used with float and int.
#pragma once

#include "core/strovaMath.h"

namespace strova {
namespace core {

// Carries the three-component arithmetic that the planes, triangles, quaternions and camera
// matrices here are computed with. Sums, products and comparisons work per component; lengths and
// distances come from the squared sum, and crossProduct supplies perpendiculars. Compound
// operators, set and normalize modify the object and return it, the rest leave it untouched.
template <typename T>
class vector3d {
 public:
  T X, Y, Z;

  // The constexpr constructors let constant vectors be built at compile time.
  constexpr vector3d() : X(0), Y(0), Z(0) {}
  constexpr vector3d(T x, T y, T z) : X(x), Y(y), Z(z) {}
  constexpr explicit vector3d(T n) : X(n), Y(n), Z(n) {}

  vector3d operator-() const { return vector3d(-X, -Y, -Z); }
  vector3d operator+(const vector3d& o) const { return vector3d(X + o.X, Y + o.Y, Z + o.Z); }
  vector3d& operator+=(const vector3d& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
  vector3d operator-(const vector3d& o) const { return vector3d(X - o.X, Y - o.Y, Z - o.Z); }
  vector3d& operator-=(const vector3d& o) { X -= o.X; Y -= o.Y; Z -= o.Z; return *this; }
  vector3d operator*(const vector3d& o) const { return vector3d(X * o.X, Y * o.Y, Z * o.Z); }
  vector3d& operator*=(const vector3d& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }
  vector3d operator*(T s) const { return vector3d(X * s, Y * s, Z * s); }
  vector3d& operator*=(T s) { X *= s; Y *= s; Z *= s; return *this; }
  vector3d operator/(const vector3d& o) const { return vector3d(X / o.X, Y / o.Y, Z / o.Z); }
  vector3d& operator/=(const vector3d& o) { X /= o.X; Y /= o.Y; Z /= o.Z; return *this; }
  vector3d operator/(T s) const { return vector3d(X / s, Y / s, Z / s); }
  // Taking s by value keeps v /= v.X correct: X changes first, yet Y and Z still divide by its old
  // value.
  vector3d& operator/=(T s) { X /= s; Y /= s; Z /= s; return *this; }

  // Exact comparison without tolerance; a component that is NaN makes a vector unequal even to
  // itself.
  bool operator==(const vector3d& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
  bool operator!=(const vector3d& o) const { return !(*this == o); }

  vector3d& set(T x, T y, T z) { X = x; Y = y; Z = z; return *this; }

  T getLength() const { return squareroot(X * X + Y * Y + Z * Z); }
  // Cheaper than getLength and sufficient for zero tests and for comparing distances.
  T getLengthSQ() const { return X * X + Y * Y + Z * Z; }
  T dotProduct(const vector3d& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
  T getDistanceFrom(const vector3d& o) const { return (*this - o).getLength(); }
  T getDistanceFromSQ(const vector3d& o) const { return (*this - o).getLengthSQ(); }

  // Perpendicular to both operands, and zero when they are parallel. X cross Y gives Z, (0, 0, 1);
  // swapping the operands flips the sign, so their order decides which way a normal or camera axis
  // points.
  vector3d crossProduct(const vector3d& p) const {
    return vector3d(Y * p.Z - Z * p.Y, Z * p.X - X * p.Z, X * p.Y - Y * p.X);
  }

  // A zero vector stays zero.
  vector3d& normalize() {
    // As the squares are added in T before widening, float components too small to square give 0
    // and the vector is left as it is.
    const double length = X * X + Y * Y + Z * Z;
    if (length == 0) return *this;
    // One double-precision reciprocal serves all three components: (2, 3, 6) has squared length 49
    // and becomes about (0.286, 0.429, 0.857).
    const double inv = 1.0 / std::sqrt(length);
    X = static_cast<T>(X * inv);
    Y = static_cast<T>(Y * inv);
    Z = static_cast<T>(Z * inv);
    return *this;
  }
};

// Allows the scalar on the left; it is cast to T before multiplying, so a fraction is lost for int
// vectors.
template <typename S, typename T>
inline vector3d<T> operator*(S scalar, const vector3d<T>& v) {
  return v * static_cast<T>(scalar);
}

typedef vector3d<float> vector3df;
typedef vector3d<int> vector3di;

}  // namespace core
}  // namespace strova
