/*
 * Reads, converts, blends and maps rectangles in place. The struct does not record its unit, so
 * callers must track whether it holds twips or pixels: converting 11000 twips gives 550, and
 * converting again gives 27.5.
 */
#include "swfcore/rect.h"

#include "base/bx_assert.h"
#include "base/bx_log.h"
#include "swfcore/matrix.h"
#include "swfcore/point.h"
#include "swfcore/stream.h"

namespace swfcore {

void rect::read(stream* in) {
  in->align();
  int bits = static_cast<int>(in->read_uint(5));
  // The four reads consume the stream in sequence, so their order must stay that of the record.
  m_x_min = static_cast<float>(in->read_sint(bits));
  m_x_max = static_cast<float>(in->read_sint(bits));
  m_y_min = static_cast<float>(in->read_sint(bits));
  m_y_max = static_cast<float>(in->read_sint(bits));
}

void rect::twips_to_pixels() {
  m_x_min /= 20.0f;
  m_x_max /= 20.0f;
  m_y_min /= 20.0f;
  m_y_max /= 20.0f;
}

void rect::pixels_to_twips() {
  m_x_min *= 20.0f;
  m_x_max *= 20.0f;
  m_y_min *= 20.0f;
  m_y_max *= 20.0f;
}

// t is not clamped. Edges 100 and 300 with t = 0.25 give 150.
void rect::set_lerp(const rect& a, const rect& b, float t) {
  m_x_min = a.m_x_min + t * (b.m_x_min - a.m_x_min);
  m_x_max = a.m_x_max + t * (b.m_x_max - a.m_x_max);
  m_y_min = a.m_y_min + t * (b.m_y_min - a.m_y_min);
  m_y_max = a.m_y_max + t * (b.m_y_max - a.m_y_max);
}

// Copying first lets the matrix work in place and leaves r unchanged.
void rect::enclose_transformed_rect(const matrix& m, const rect& r) {
  *this = r;
  m.transform(this);
}

void rect::print() const {
  log_msg("xmin = %g, ymin = %g, xmax = %g, ymax = %g\n", m_x_min / 20.0, m_y_min / 20.0, m_x_max / 20.0,
          m_y_max / 20.0);
}

point rect::get_corner(int i) const {
  BX_ASSERT(i >= 0 && i <= 3);
  switch (i) {
    case 1:
      return point(m_x_max, m_y_min);
    case 2:
      return point(m_x_max, m_y_max);
    case 3:
      return point(m_x_min, m_y_max);
    // Serves corner 0 as well as an index outside the range.
    default:
      return point(m_x_min, m_y_min);
  }
}

}  // namespace swfcore
