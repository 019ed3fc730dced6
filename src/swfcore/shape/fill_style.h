// How the inside of a shape's outline is painted: a solid colour, a linear or radial
// gradient, or a bitmap, read from one FILLSTYLE record. Gradients are painted as bitmaps:
// the style renders its gradient once into a small RGBA image (256 × 1 for a linear one,
// 64 × 64 for a radial one) and maps shape coordinates into it with m_gradient_matrix.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "base/ref_counted.h"
#include "swfcore/shape/base_styles.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/bitmap_info.h"
#include "swfcore/matrix.h"
#include "swfcore/rgba.h"

namespace swfcore {

class movie_definition_sub;
class stream;

// One control point of a gradient: a position 0..255 along it and its colour.
struct gradient_record {
  uint8_t m_ratio;
  rgba m_color;

  gradient_record() : m_ratio(0) {}
  // Ratio UI8, then the colour (RGB below tag type 23, RGBA from 23 on).
  void read(stream* in, int tag_type);
};

class fill_style : public base_fill_style {
 public:
  // The FillStyleType byte.
  enum type_code {
    SOLID = 0x00,
    LINEAR_GRADIENT = 0x10,
    RADIAL_GRADIENT = 0x12,
    FOCAL_RADIAL_GRADIENT = 0x13,  // read and skipped: paints nothing
    REPEATING_BITMAP = 0x40,
    CLIPPED_BITMAP = 0x41,
    NON_SMOOTHED_REPEATING_BITMAP = 0x42,
    NON_SMOOTHED_CLIPPED_BITMAP = 0x43,
  };

  fill_style();
  fill_style(const fill_style& other) = default;
  fill_style& operator=(const fill_style& other) = default;
  ~fill_style() override;

  // One FILLSTYLE record of a shape tag of the given type. A gradient gets its image now
  // (or an empty bitmap when the movie does not create bitmaps), registered with m.
  void read(stream* in, int tag_type, movie_definition_sub* m);
  // A gradient's shape-to-image matrix: the inverse of the file matrix, then the gradient
  // square (-16384 .. 16384 both ways) onto the image: 0..256 across the linear one, 0..64
  // both ways on the radial one.
  static matrix gradient_matrix_of(int type, const matrix& file_matrix);
  // Solid: the colour; gradient: its image, clamped; bitmap: the bitmap, repeating only
  // for 0x42. Nothing without a render handler or without an image.
  void apply(int fill_side, float ratio) const override;
  // The gradient image wrapped by the render front end (reference count 0); null for a
  // style that is not a linear or radial gradient.
  bitmap_info* create_gradient_bitmap() const;
  // The gradient's colour at a ratio 0..255.
  rgba sample_gradient(int ratio) const;
  // This style becomes the interpolation of a and b at t (0..1); the gradient image is
  // dropped and made again at the next apply.
  void set_lerp(const fill_style& a, const fill_style& b, float t);

  int m_type;
  rgba m_color;
  matrix m_gradient_matrix;
  array<gradient_record> m_gradients;
  mutable smart_ptr<bitmap_info> m_gradient_bitmap_info;
  smart_ptr<bitmap_character_def> m_bitmap_character;
  matrix m_bitmap_matrix;
};

}  // namespace swfcore
