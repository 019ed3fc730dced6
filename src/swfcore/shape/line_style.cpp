/*
 * Reads a stroke style from the tag stream and passes its colour and width to the render handler
 * at drawing time.
 */
#include "swfcore/shape/line_style.h"

#include "swfcore/render_handler.h"
#include "swfcore/stream.h"

namespace swfcore {

line_style::line_style()
    : m_width(0),
      m_start_cap(0),
      m_join(0),
      m_has_fill(false),
      m_no_hscale(false),
      m_no_vscale(false),
      m_pixel_hinting(false),
      m_no_close(false),
      m_end_cap(0),
      m_miter_limit(0) {}

line_style::~line_style() {}

void line_style::read(stream* in, int tag_type, movie_definition_sub* m) {
  m_width = in->read_u16();
  if (tag_type != 83) {
    m_color.read(in, tag_type);
    return;
  }
  // The fields from here to the end cap fill exactly 16 bits, so their order and widths, reserved
  // bits included, must stay as they are.
  m_start_cap = static_cast<uint8_t>(in->read_uint(2));
  m_join = static_cast<uint8_t>(in->read_uint(2));
  m_has_fill = in->read_bool();
  m_no_hscale = in->read_bool();
  m_no_vscale = in->read_bool();
  m_pixel_hinting = in->read_bool();
  in->read_uint(5);  // reserved
  m_no_close = in->read_bool();
  m_end_cap = static_cast<uint8_t>(in->read_uint(2));
  // The limit is present in the data only for a miter join; reading it for another join would take
  // two bytes of the colour or fill that follows.
  if (m_join == 2) m_miter_limit = in->read_u16();
  if (m_has_fill)
    m_fill_style.read(in, tag_type, m);  // the colour stays as it was
  else
    m_color.read_rgba(in);
}

void line_style::apply(float) const {
  render_handler* handler = s_render_handler;
  if (!handler) return;
  handler->line_style_color(m_color);
  handler->line_style_width(static_cast<float>(m_width));
}

}  // namespace swfcore
