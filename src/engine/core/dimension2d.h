// Two-component size (Width, Height), used with float and int.
#pragma once

namespace strova {
namespace core {

// A plain pair of width and height whose arithmetic works on both parts at once. The setter and
// the compound operators change the object and return it, so calls can be chained, while the other
// operators return a new value.
template <typename T>
class dimension2d {
 public:
  T Width, Height;

  dimension2d() : Width(0), Height(0) {}
  dimension2d(T width, T height) : Width(width), Height(height) {}

  // Exact comparison, also for float.
  bool operator==(const dimension2d& o) const { return Width == o.Width && Height == o.Height; }
  bool operator!=(const dimension2d& o) const { return !(*this == o); }

  dimension2d& set(T width, T height) { Width = width; Height = height; return *this; }

  dimension2d operator+(const dimension2d& o) const { return dimension2d(Width + o.Width, Height + o.Height); }
  dimension2d operator-(const dimension2d& o) const { return dimension2d(Width - o.Width, Height - o.Height); }
  dimension2d operator*(T s) const { return dimension2d(Width * s, Height * s); }
  dimension2d& operator*=(T s) { Width *= s; Height *= s; return *this; }
  // With int the quotient truncates, 5 / 2 giving 2, and s must not be 0.
  dimension2d operator/(T s) const { return dimension2d(Width / s, Height / s); }
  dimension2d& operator/=(T s) { Width /= s; Height /= s; return *this; }

  // Computed in T: an int area must stay within 2147483647, which 46341 by 46341 exceeds.
  T getArea() const { return Width * Height; }
};

typedef dimension2d<float> dimension2df;
typedef dimension2d<int> dimension2di;

}  // namespace core
}  // namespace strova
