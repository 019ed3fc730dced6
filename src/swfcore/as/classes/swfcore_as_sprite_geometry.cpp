// Bounds, hit tests, point conversion and dragging. Scripts give and get pixels; the
// display keeps twips (the drag rectangle alone goes to the stage in pixels).
#include "base/bx_log.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/classes/swfcore_as_sprite.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/matrix.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"

namespace swfcore {

namespace {

// A number other than NaN in twips, else 0.
float point_arg(const fn_call& fn, int i) {
  const as_value& v = fn.arg(i);
  // Strings and other types are not converted here: a hit test given "10" uses 0.
  const double n = v.is_number() ? v.to_number() : 0.0;
  return n == n ? static_cast<float>(n) * 20.0f : 0.0f;
}

// Maps the object's "x" and "y" through the clip's world matrix or its inverse, in place.
void transform_point(const fn_call& fn, bool to_global) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip || fn.nargs != 1) return;
  as_object* object = fn.arg(0).to_object();
  if (!object) return;
  // Both start at 0, which stands if the lookup leaves them untouched.
  as_value x(0.0), y(0.0);
  object->get_member(bx_stringi("x"), &x);
  object->get_member(bx_stringi("y"), &y);
  matrix m = clip->get_world_matrix();
  // The world matrix takes the clip's own space to the global one, so the way back needs its
  // inverse.
  if (!to_global) m.set_inverse(clip->get_world_matrix());
  point p;
  m.transform(&p, point(static_cast<float>(x.to_number()) * 20.0f, static_cast<float>(y.to_number()) * 20.0f));
  // The answer goes back into the script's own object, in pixels again; fn.result is not touched.
  object->set_member(bx_stringi("x"), as_value(static_cast<double>(p.m_x / 20.0f)));
  object->set_member(bx_stringi("y"), as_value(static_cast<double>(p.m_y / 20.0f)));
}

}  // namespace

void sprite_get_bounds(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  rect r;
  clip->get_bound(&r);
  character* target = clip;
  if (fn.nargs == 1) {
    character* other = cast_to<character>(fn.arg(0).to_object());
    // An argument that is no character leaves the clip itself as the target.
    if (other) target = other;
  }
  // The bound is taken as lying in the parent's space, so the parent's matrix, not the clip's,
  // brings it to global space; a clip without a parent skips the step. The target's inverse then
  // brings it into the target's space. For a clip moved 10 pixels right whose shape starts at its
  // own x of 0, a bound starting at 200 twips comes back to 0 when the clip is its own target.
  if (character* parent = clip->get_parent()) parent->get_world_matrix().transform(&r);
  matrix inverse;
  inverse.set_inverse(target->get_world_matrix());
  inverse.transform(&r);
  as_object* bounds = new (swf::MEMHINT_DEFAULT) as_object(fn.get_player());
  bounds->set_member(bx_stringi("xMin"), as_value(static_cast<double>(r.m_x_min / 20.0f)));
  bounds->set_member(bx_stringi("yMin"), as_value(static_cast<double>(r.m_y_min / 20.0f)));
  bounds->set_member(bx_stringi("xMax"), as_value(static_cast<double>(r.m_x_max / 20.0f)));
  bounds->set_member(bx_stringi("yMax"), as_value(static_cast<double>(r.m_y_max / 20.0f)));
  fn.result->set_as_object(bounds);
}

void sprite_hit_test(const fn_call& fn) {
  // Set first, so that each early return below answers false.
  fn.result->set_bool(false);
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return;
  if (fn.nargs == 0) {
    log_error("hitTest() wrong parameters\n");
    return;
  }
  if (fn.nargs == 1) {
    // A call without an environment cannot look a target up and ends in the same error as a failed
    // lookup.
    character* other = fn.env ? cast_to<character>(fn.env->find_target(fn.arg(0))) : nullptr;
    if (!other) {
      log_error("hitTest: can't find target\n");
      return;
    }
    fn.result->set_bool(clip->hit_test(other));
    return;
  }
  // The shape flag counts only in a call of exactly three arguments; otherwise it is false.
  const bool shape_flag = fn.nargs == 3 && fn.arg(2).to_bool();
  fn.result->set_bool(clip->hit_test(point_arg(fn, 0), point_arg(fn, 1), shape_flag));
}

void sprite_local_global(const fn_call& fn) { transform_point(fn, true); }
void sprite_global_local(const fn_call& fn) { transform_point(fn, false); }

void sprite_start_drag(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  root* r = clip ? clip->get_root() : nullptr;
  if (!r) return;
  const bool lock_center = fn.nargs >= 1 && fn.arg(0).to_bool();
  const bool constrained = fn.nargs >= 2;
  // Sides the script leaves out keep these wide limits: startDrag(false, 10, 20) gives x from 10
  // and y from 20, both up to 199980. The values stay in pixels, unlike those of the other natives
  // here.
  rect bounds(-199980.0f, 199980.0f, -199980.0f, 199980.0f);
  if (constrained) {
    bounds.m_x_min = static_cast<float>(number_arg(fn, 1));
    if (fn.nargs >= 3) bounds.m_y_min = static_cast<float>(number_arg(fn, 2));
    if (fn.nargs >= 4) bounds.m_x_max = static_cast<float>(number_arg(fn, 3));
    if (fn.nargs >= 5) bounds.m_y_max = static_cast<float>(number_arg(fn, 4));
  }
  r->start_drag(clip, lock_center, constrained, bounds);
}

void sprite_stop_drag(const fn_call& fn) {
  sprite_instance* clip = sprite_getptr(fn);
  root* r = clip ? clip->get_root() : nullptr;
  if (!r) return;
  character::drag_state drag;
  r->get_drag_state(&drag);
  // The drag state belongs to the root, so a clip may end only its own drag; one running on
  // another clip goes on.
  if (drag.m_character == clip) r->stop_drag();
}

}  // namespace swfcore
