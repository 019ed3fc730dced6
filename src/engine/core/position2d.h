// Two-component position (X, Y), used with float and int. A type of its own beside
// vector2d, so that interfaces can overload on both.
#pragma once

#include "core/dimension2d.h"
#include "core/vector2d.h"

namespace strova {
namespace core {

// Keeps a point as two plain components, distinct from an offset vector: crossing between the two
// takes the explicit constructor or toVector, so a call overloaded on both types stays
// unambiguous. Binary operators return new values, while the compound forms and set change the
// object and return it for chaining.
template <typename T>
class position2d {
 public:
  T X, Y;

  position2d() : X(0), Y(0) {}
  position2d(T x, T y) : X(x), Y(y) {}
  explicit position2d(const vector2d<T>& v) : X(v.X), Y(v.Y) {}

  vector2d<T> toVector() const { return vector2d<T>(X, Y); }

  bool operator==(const position2d& o) const { return X == o.X && Y == o.Y; }
  bool operator!=(const position2d& o) const { return !(*this == o); }

  position2d operator-() const { return position2d(-X, -Y); }
  position2d operator+(const position2d& o) const { return position2d(X + o.X, Y + o.Y); }
  position2d& operator+=(const position2d& o) { X += o.X; Y += o.Y; return *this; }
  position2d operator-(const position2d& o) const { return position2d(X - o.X, Y - o.Y); }
  position2d& operator-=(const position2d& o) { X -= o.X; Y -= o.Y; return *this; }
  // Moves by a size: (10, 20) plus 30 by 40 gives (40, 60), which is the lower-right corner when
  // the position is the upper-left one.
  position2d operator+(const dimension2d<T>& d) const { return position2d(X + d.Width, Y + d.Height); }
  position2d operator-(const dimension2d<T>& d) const { return position2d(X - d.Width, Y - d.Height); }
  position2d operator*(T s) const { return position2d(X * s, Y * s); }
  // With int components the quotient truncates toward zero, so (-7, 7) / 2 gives (-3, 3); s must
  // not be zero there.
  position2d operator/(T s) const { return position2d(X / s, Y / s); }

  position2d& set(T x, T y) { X = x; Y = y; return *this; }
};

typedef position2d<float> position2df;
typedef position2d<int> position2di;

}  // namespace core
}  // namespace strova
