// Four-component vector (X, Y, Z, W), used with float and int.
#pragma once

#include "core/strovaMath.h"

namespace strova {
namespace core {

// Each operator works component by component and gives W no special treatment, so code holding
// homogeneous coordinates must handle W itself.
template <typename T>
class vector4d {
 public:
  T X, Y, Z, W;

  vector4d() : X(0), Y(0), Z(0), W(0) {}
  vector4d(T x, T y, T z, T w) : X(x), Y(y), Z(z), W(w) {}
  // Explicit, so a lone number never turns into a vector unnoticed: v + 2 does not compile, while
  // v * 2 picks the scalar overload.
  explicit vector4d(T n) : X(n), Y(n), Z(n), W(n) {}

  vector4d operator-() const { return vector4d(-X, -Y, -Z, -W); }
  vector4d operator+(const vector4d& o) const { return vector4d(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }
  vector4d& operator+=(const vector4d& o) { X += o.X; Y += o.Y; Z += o.Z; W += o.W; return *this; }
  vector4d operator-(const vector4d& o) const { return vector4d(X - o.X, Y - o.Y, Z - o.Z, W - o.W); }
  vector4d& operator-=(const vector4d& o) { X -= o.X; Y -= o.Y; Z -= o.Z; W -= o.W; return *this; }
  // A product per component, not a dot product: (1, 2, 3, 4) * (2, 2, 2, 2) gives (2, 4, 6, 8).
  vector4d operator*(const vector4d& o) const { return vector4d(X * o.X, Y * o.Y, Z * o.Z, W * o.W); }
  vector4d& operator*=(const vector4d& o) { X *= o.X; Y *= o.Y; Z *= o.Z; W *= o.W; return *this; }
  vector4d operator*(T s) const { return vector4d(X * s, Y * s, Z * s, W * s); }
  vector4d& operator*=(T s) { X *= s; Y *= s; Z *= s; W *= s; return *this; }
  // Divisors are not tested. With int, each component of o must be nonzero; with float, a zero
  // gives infinity or NaN.
  vector4d operator/(const vector4d& o) const { return vector4d(X / o.X, Y / o.Y, Z / o.Z, W / o.W); }
  vector4d& operator/=(const vector4d& o) { X /= o.X; Y /= o.Y; Z /= o.Z; W /= o.W; return *this; }
  vector4d operator/(T s) const { return vector4d(X / s, Y / s, Z / s, W / s); }
  vector4d& operator/=(T s) { X /= s; Y /= s; Z /= s; W /= s; return *this; }

  // Exact comparison without tolerance, so float results that differ by rounding count as
  // different.
  bool operator==(const vector4d& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
  bool operator!=(const vector4d& o) const { return !(*this == o); }

  vector4d& set(T x, T y, T z, T w) { X = x; Y = y; Z = z; W = w; return *this; }

  T getLength() const { return squareroot(X * X + Y * Y + Z * Z + W * W); }
  // Leaves out the root, which is enough for comparing lengths: (1, 2, 2, 4) gives 25 here and 5
  // from getLength.
  T getLengthSQ() const { return X * X + Y * Y + Z * Z + W * W; }
  T dotProduct(const vector4d& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }

  // A zero vector stays zero.
  vector4d& normalize() {
    // Holds the squared length until the root is taken below, after the zero test that keeps the
    // division valid. For (1, 2, 2, 4) it is 25, inv is 0.2 and the result is (0.2, 0.4, 0.4,
    // 0.8). With int the casts cut toward zero, so (1, 1, 0, 0) becomes all zeros.
    const double length = X * X + Y * Y + Z * Z + W * W;
    if (length == 0) return *this;
    const double inv = 1.0 / std::sqrt(length);
    X = static_cast<T>(X * inv);
    Y = static_cast<T>(Y * inv);
    Z = static_cast<T>(Z * inv);
    W = static_cast<T>(W * inv);
    return *this;
  }
};

template <typename S, typename T>
inline vector4d<T> operator*(S scalar, const vector4d<T>& v) {
  // The scalar is converted to T before multiplying, so 0.5 * vector4di multiplies by 0.
  return v * static_cast<T>(scalar);
}

typedef vector4d<float> vector4df;
typedef vector4d<int> vector4di;

}  // namespace core
}  // namespace strova
