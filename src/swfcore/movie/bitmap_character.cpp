/*
 * Draws a bitmap as one textured quad and answers bounds and hit queries from a rectangle computed
 * once, in the constructor.
 */
#include "swfcore/movie/bitmap_character.h"

#include "base/bx_assert.h"
#include "swfcore/display/character.h"
#include "swfcore/render_handler.h"
#include "swfcore/rgba.h"

namespace swfcore {

bitmap_character::bitmap_character(player* owner, bitmap_info* bi) : bitmap_character_def(owner), m_bitmap_info(bi) {
  BX_ASSERT(bi);
  // Twenty twips make a pixel: a 100 × 50 bitmap gets 0..2000 by 0..1000.
  if (bi) m_bound = rect(0, bi->get_width() * 20.0f, 0, bi->get_height() * 20.0f);
}

bitmap_character::~bitmap_character() { m_bitmap_info = nullptr; }

void bitmap_character::display(character* instance) {
  if (!instance) return;
  const rgba color = instance->get_world_cxform().transform(rgba(255, 255, 255, 255));
  const matrix m = instance->get_world_matrix();
  // The wrapper is tested too, because the constructor accepts a null one after its assertion.
  if (s_render_handler && m_bitmap_info) s_render_handler->draw_bitmap(m, m_bitmap_info.get_ptr(), m_bound, rect(0, 1, 0, 1), color);
}

bool bitmap_character::point_test_local(float x, float y) {
  return m_bound.m_x_min <= x && x <= m_bound.m_x_max && m_bound.m_y_min <= y && y <= m_bound.m_y_max;
}

void bitmap_character::get_bound(rect* bound) {
  if (bound) *bound = m_bound;
}

}  // namespace swfcore
