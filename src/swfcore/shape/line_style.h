// How a shape's strokes are painted, read from one LINESTYLE record or, for DefineShape4
// (tag type 83), one LINESTYLE2 record. Only the width and the colour are drawn; the caps,
// join, scaling flags, miter limit and the fill of a LINESTYLE2 are kept as read.
#pragma once

#include <cstdint>

#include "swfcore/shape/base_styles.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/rgba.h"

namespace swfcore {

class movie_definition_sub;
class stream;

class line_style : public base_line_style {
 public:
  line_style();
  line_style(const line_style& other) = default;
  line_style& operator=(const line_style& other) = default;
  ~line_style() override;

  void read(stream* in, int tag_type, movie_definition_sub* m);
  // The colour, then the width in twips, to the render handler when one is installed.
  void apply(float ratio) const override;

  uint16_t m_width;
  rgba m_color;
  fill_style m_fill_style;
  uint8_t m_start_cap;  // 0 round, 1 none, 2 square
  uint8_t m_join;       // 0 round, 1 bevel, 2 miter
  bool m_has_fill;
  bool m_no_hscale;
  bool m_no_vscale;
  bool m_pixel_hinting;
  bool m_no_close;
  uint8_t m_end_cap;
  uint16_t m_miter_limit;  // 8.8 fixed point as stored
};

}  // namespace swfcore
