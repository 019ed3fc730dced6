// The drag step: once per frame the dragged instance follows the mouse, either with its
// origin under the mouse (lock centre) or keeping the offset taken at the first step.
#include "swfcore/display/character.h"

#include "base/bx_assert.h"
#include "swfcore/finite_guard.h"
#include "swfcore/point.h"
#include "swfcore/display/scene_node.h"

namespace swfcore {

namespace {

// Limits in the wrong order pass the assertion's log line and give the low one, since that test
// comes last.
float fclamp(float value, float low, float high) {
  BX_ASSERT(low <= high);
  const float v = value < high ? value : high;
  return v > low ? v : low;
}

}  // namespace

void character::do_mouse_drag() {
  drag_state state;
  get_drag_state(&state);
  if (state.m_character != this) return;
  // Set before anything can return early, so the next pass still advances the dragged instance.
  m_need_advance = true;

  character* movie = get_root_movie();
  if (!movie) return;
  smart_ptr<character> hold(movie);
  int mouse_x = 0, mouse_y = 0, buttons = 0;
  movie->get_mouse_state(&mouse_x, &mouse_y, &buttons);
  if (scene_node* node = find_scene_node()) node->get_world_mouse(mouse_x, mouse_y);
  const point mouse(mouse_x * 20.0f, mouse_y * 20.0f);

  matrix m = *m_matrix;
  if (state.m_lock_center) {
    character* parent = get_parent();
    matrix parent_world;
    if (parent) parent_world = parent->get_world_matrix();
    point local;
    // The mouse is in world twips, while the translation it replaces is in the parent's
    // coordinates.
    parent_world.transform_by_inverse(&local, mouse);
    m.m_[0][2] = local.m_x;
    m.m_[1][2] = local.m_y;
  } else {
    if (!state.m_origin_set) {
      state.m_origin_x = mouse.m_x - m.m_[0][2];
      state.m_origin_y = mouse.m_y - m.m_[1][2];
      state.m_origin_set = true;
      // state is a local copy; unless stored, the offset would be retaken at each step and the
      // instance would stay put. Grabbed at x 400 twips with the mouse at pixel 50 (1000), the
      // offset is 600; at pixel 60 the instance moves to 600.
      set_drag_state(state);
    }
    m.m_[0][2] = mouse.m_x - state.m_origin_x;
    m.m_[1][2] = mouse.m_y - state.m_origin_y;
  }
  m.m_[0][2] = infinite_to_fzero(m.m_[0][2]);
  m.m_[1][2] = infinite_to_fzero(m.m_[1][2]);
  if (state.m_bound) {
    // Bounds are in pixels, so a right limit of 100 stops the instance at 2000 twips.
    m.m_[0][2] = infinite_to_fzero(fclamp(m.m_[0][2], 20 * state.m_bound_x0, 20 * state.m_bound_x1));
    m.m_[1][2] = infinite_to_fzero(fclamp(m.m_[1][2], 20 * state.m_bound_y0, 20 * state.m_bound_y1));
  }
  set_matrix(m);
}

}  // namespace swfcore
