// A rectangle of a number type: the top-left corner and the size.
#pragma once

template <typename T>
struct BasicRectangle {
  T x = 0;
  T y = 0;
  T width = 0;
  T height = 0;
};
