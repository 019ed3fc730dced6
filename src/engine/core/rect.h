// Rectangle given by its upper-left and lower-right corners (left, top, right, bottom);
// engine rectangles have their origin at the top left.
#pragma once

#include "core/dimension2d.h"
#include "core/position2d.h"

namespace strova {
namespace core {

template <typename T>
class rect {
 public:
  position2d<T> UpperLeftCorner;
  position2d<T> LowerRightCorner;

  rect() {}
  rect(T left, T top, T right, T bottom) : UpperLeftCorner(left, top), LowerRightCorner(right, bottom) {}
  rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
      : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight) {}
  rect(const position2d<T>& position, const dimension2d<T>& size)
      : UpperLeftCorner(position), LowerRightCorner(position.X + size.Width, position.Y + size.Height) {}

  bool operator==(const rect& o) const {
    return UpperLeftCorner == o.UpperLeftCorner && LowerRightCorner == o.LowerRightCorner;
  }
  bool operator!=(const rect& o) const { return !(*this == o); }

  // Moves the rectangle.
  rect operator+(const position2d<T>& p) const { return rect(UpperLeftCorner + p, LowerRightCorner + p); }
  rect& operator+=(const position2d<T>& p) { UpperLeftCorner += p; LowerRightCorner += p; return *this; }
  rect operator-(const position2d<T>& p) const { return rect(UpperLeftCorner - p, LowerRightCorner - p); }
  rect& operator-=(const position2d<T>& p) { UpperLeftCorner -= p; LowerRightCorner -= p; return *this; }

  T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
  T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }
  dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }
  T getArea() const { return getWidth() * getHeight(); }

  // True when the lower-right corner is not above or left of the upper-left one.
  bool isValid() const { return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y; }

  // Swaps coordinates so that the upper-left corner is the upper-left one.
  void repair() {
    if (LowerRightCorner.X < UpperLeftCorner.X) {
      const T t = LowerRightCorner.X;
      LowerRightCorner.X = UpperLeftCorner.X;
      UpperLeftCorner.X = t;
    }
    if (LowerRightCorner.Y < UpperLeftCorner.Y) {
      const T t = LowerRightCorner.Y;
      LowerRightCorner.Y = UpperLeftCorner.Y;
      UpperLeftCorner.Y = t;
    }
  }
};

typedef rect<float> rectf;
typedef rect<int> recti;

}  // namespace core
}  // namespace strova
