// Two-component vector (X, Y), used with float and int.
#pragma once

#include "core/strovaMath.h"

namespace strova {
namespace core {

// Provides component-wise arithmetic on two plain values, with lengths, distances and normalising
// built on the same sum of squares. Binary operators return new vectors; compound forms, set and
// normalize change the object and return it, so a caller that needs the old value copies it first.
template <typename T>
class vector2d {
 public:
  T X, Y;

  vector2d() : X(0), Y(0) {}
  vector2d(T x, T y) : X(x), Y(y) {}
  // Explicit, so a plain number does not silently become a vector: v + 1 does not compile, while v
  // * 2 scales.
  explicit vector2d(T n) : X(n), Y(n) {}

  vector2d operator-() const { return vector2d(-X, -Y); }
  vector2d operator+(const vector2d& o) const { return vector2d(X + o.X, Y + o.Y); }
  vector2d& operator+=(const vector2d& o) { X += o.X; Y += o.Y; return *this; }
  vector2d operator-(const vector2d& o) const { return vector2d(X - o.X, Y - o.Y); }
  vector2d& operator-=(const vector2d& o) { X -= o.X; Y -= o.Y; return *this; }
  vector2d operator*(const vector2d& o) const { return vector2d(X * o.X, Y * o.Y); }
  vector2d& operator*=(const vector2d& o) { X *= o.X; Y *= o.Y; return *this; }
  vector2d operator*(T s) const { return vector2d(X * s, Y * s); }
  vector2d& operator*=(T s) { X *= s; Y *= s; return *this; }
  vector2d operator/(const vector2d& o) const { return vector2d(X / o.X, Y / o.Y); }
  vector2d& operator/=(const vector2d& o) { X /= o.X; Y /= o.Y; return *this; }
  vector2d operator/(T s) const { return vector2d(X / s, Y / s); }
  // s is a copy, so v /= v.X still divides Y by the old X.
  vector2d& operator/=(T s) { X /= s; Y /= s; return *this; }

  bool operator==(const vector2d& o) const { return X == o.X && Y == o.Y; }
  bool operator!=(const vector2d& o) const { return !(*this == o); }

  vector2d& set(T x, T y) { X = x; Y = y; return *this; }

  // For int the root is truncated: (1, 1) has length 1.
  T getLength() const { return squareroot(X * X + Y * Y); }
  T getLengthSQ() const { return X * X + Y * Y; }
  T dotProduct(const vector2d& o) const { return X * o.X + Y * o.Y; }
  T getDistanceFrom(const vector2d& o) const { return (*this - o).getLength(); }
  // Avoids the root, which is enough for comparing distances; (0, 0) to (3, 4) gives 25.
  T getDistanceFromSQ(const vector2d& o) const { return (*this - o).getLengthSQ(); }

  // A zero vector stays zero.
  vector2d& normalize() {
    // The sum is formed in T and only then widened, so int components must be small enough for
    // their squares to fit.
    const double length = X * X + Y * Y;
    if (length == 0) return *this;
    const double inv = 1.0 / std::sqrt(length);
    X = static_cast<T>(X * inv);
    Y = static_cast<T>(Y * inv);
    return *this;
  }
};

template <typename S, typename T>
inline vector2d<T> operator*(S scalar, const vector2d<T>& v) {
  return v * static_cast<T>(scalar);
}

typedef vector2d<float> vector2df;
typedef vector2d<int> vector2di;

}  // namespace core
}  // namespace strova
