/*
 * Draws a character through its definition and answers mouse queries by mapping the point back
 * into the definition's own space; without a definition nothing is hit.
 */
#include "swfcore/display/generic_character.h"

#include "base/bx_assert.h"
#include "swfcore/point.h"

namespace swfcore {

generic_character::generic_character(player* owner, character_def* def, character* parent, int id)
    : character(owner, parent, id, KIND_GENERIC), m_def(def) {
  BX_ASSERT(def);
  m_need_advance = false;
}

generic_character::~generic_character() { m_def = nullptr; }

void generic_character::display() {
  if (m_def) m_def->display(this);
  if (m_custom && m_custom->m_display_callback) do_display_callback();
}

character* generic_character::get_topmost_mouse_entity(float x, float y) {
  BX_ASSERT(m_visible);
  if (!m_def) return nullptr;
  matrix inverse;
  // The inverse undoes this character's placement: with a matrix that only shifts x by 100, a
  // parent x of 150 is tested at 50.
  inverse.set_inverse(*m_matrix);
  point local;
  inverse.transform(&local, point(x, y));
  return m_def->point_test_local(local.m_x, local.m_y) ? this : nullptr;
}

bool generic_character::hit_test(float x, float y) { return get_topmost_mouse_entity(x, y) != nullptr; }

}  // namespace swfcore
