// The gradient of a fill style: sampling its records and rendering its image.
#include <cmath>

#include "base/bx_assert.h"
#include "base/image.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/render.h"

namespace swfcore {

rgba fill_style::sample_gradient(int ratio) const {
  BX_ASSERT(ratio >= 0 && ratio <= 255);
  BX_ASSERT(m_type == LINEAR_GRADIENT || m_type == RADIAL_GRADIENT);
  BX_ASSERT(m_gradients.size() > 0);
  // A gradient read with no records has nothing to sample: it stays the style's colour.
  if (m_gradients.size() == 0) return m_color;
  if (ratio < m_gradients[0].m_ratio) return m_gradients[0].m_color;
  for (int i = 1; i < m_gradients.size(); ++i) {
    const gradient_record& next = m_gradients[i];
    if (next.m_ratio < ratio) continue;
    const gradient_record& previous = m_gradients[i - 1];
    float t = 0.0f;
    if (next.m_ratio != previous.m_ratio)
      t = static_cast<float>(ratio - previous.m_ratio) / static_cast<float>(next.m_ratio - previous.m_ratio);
    rgba result;
    result.set_lerp(previous.m_color, next.m_color, t);
    return result;
  }
  return m_gradients.back().m_color;
}

bitmap_info* fill_style::create_gradient_bitmap() const {
  BX_ASSERT(m_type == LINEAR_GRADIENT || m_type == RADIAL_GRADIENT);
  if (m_type != LINEAR_GRADIENT && m_type != RADIAL_GRADIENT) return nullptr;
  // The colour of every ratio, sampled once. A gradient read without records has nothing
  // to sample: it is painted in the style's own colour, with one assertion line rather
  // than one for each pixel.
  rgba colours[256];
  BX_ASSERT(m_gradients.size() > 0);
  for (int ratio = 0; ratio < 256; ++ratio)
    colours[ratio] = m_gradients.size() > 0 ? sample_gradient(ratio) : m_color;
  image_rgba* image = nullptr;
  if (m_type == LINEAR_GRADIENT) {
    image = create_rgba(256, 1);
    for (int x = 0; x < 256; ++x) {
      const rgba& c = colours[x];
      image->set_pixel(x, 0, c.m_r, c.m_g, c.m_b, c.m_a);
    }
  } else {
    const int size = 64;
    image = create_rgba(size, size);
    const double centre = (size - 1) / 2.0;
    for (int row = 0; row < size; ++row) {
      for (int column = 0; column < size; ++column) {
        const double dy = (row - centre) / centre;
        const double dx = (column - centre) / centre;
        const double radius = std::sqrt(dy * dy + dx * dx);
        int ratio = static_cast<int>(std::floor(static_cast<float>(radius * 255.5)));
        if (ratio > 255) ratio = 255;
        const rgba& c = colours[ratio];
        image->set_pixel(column, row, c.m_r, c.m_g, c.m_b, c.m_a);
      }
    }
  }
  bitmap_info* info = render::create_bitmap_info_rgba(image);
  delete image;
  return info;
}

}  // namespace swfcore
