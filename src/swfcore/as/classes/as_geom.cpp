/*
 * Implements points and matrices for scripts and builds the flash object tree that exposes their
 * constructors. Each native casts its this and its object arguments first and returns with the
 * result untouched if one has the wrong type or is absent. Some natives change their object in
 * place (normalize and most matrix operations), others return a new one (add, subtract, clone,
 * transformPoint). The in-place matrix operations, apart from invert, go through premultiply,
 * which fixes the order of composition in one place.
 */
#include "swfcore/as/classes/as_geom.h"

#include <cmath>

#include "swfcore/as/as_environment.h"
#include "swfcore/as/classes/as_event.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/as/player.h"
#include "swfcore/finite_guard.h"

namespace swfcore {

namespace {

float float_arg(const fn_call& fn, int i) { return static_cast<float>(fn.arg(i).to_number()); }

as_point* point_arg(const fn_call& fn, int i) { return cast_to<as_point>(fn.arg(i).to_object()); }

// Neither operand changes; the sum goes into a new point, as subtract does with the difference.
void point_add(const fn_call& fn) {
  as_point* self = cast_to<as_point>(fn.this_ptr);
  as_point* other = fn.nargs >= 1 ? point_arg(fn, 0) : nullptr;
  if (!self || !other) return;
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_point(
      fn.get_player(), self->m_point.m_x + other->m_point.m_x, self->m_point.m_y + other->m_point.m_y));
}

void point_subtract(const fn_call& fn) {
  as_point* self = cast_to<as_point>(fn.this_ptr);
  as_point* other = fn.nargs >= 1 ? point_arg(fn, 0) : nullptr;
  if (!self || !other) return;
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_point(
      fn.get_player(), self->m_point.m_x - other->m_point.m_x, self->m_point.m_y - other->m_point.m_y));
}

// No guard against a zero length: (0, 0) normalised to a non-zero length becomes NaN.
void point_normalize(const fn_call& fn) {
  as_point* self = cast_to<as_point>(fn.this_ptr);
  if (!self || fn.nargs < 1) return;
  const float length = float_arg(fn, 0);
  // A requested length of 0 returns early, so the point keeps its coordinates.
  if (length == 0.0f) return;
  point& p = self->m_point;
  // Point (3, 4) with length 10 has a current length of 5, so k is 2 and the point becomes (6, 8).
  // A negative length also turns it to the opposite direction.
  const float k = length / std::sqrt(p.m_x * p.m_x + p.m_y * p.m_y);
  p.m_x *= k;
  p.m_y *= k;
}

// M <- t·M: the new transformation applies after the existing one.
void premultiply(as_matrix* self, const matrix& t) { self->m_matrix = matrix_product(t, self->m_matrix); }

// Order matters to callers: after scale(2, 2), translate(10, 0) takes x = 1 to 2 and then to 12;
// the reverse order takes it to 11 and then to 22.
void matrix_translate(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  if (!self || fn.nargs < 2) return;
  premultiply(self, translation_matrix(float_arg(fn, 0), float_arg(fn, 1)));
}

void matrix_rotate(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  if (!self || fn.nargs < 1) return;
  // A fresh matrix carries only the rotation; as it is applied last, it also turns a translation
  // already in self around the origin.
  matrix r;
  r.set_scale_rotation(1, 1, float_arg(fn, 0));
  premultiply(self, r);
}

// Scales an existing translation too: after translate(10, 0), scale(2, 2) leaves a translation of
// 20.
void matrix_scale(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  if (!self || fn.nargs < 2) return;
  matrix s;
  s.set_scale_rotation(float_arg(fn, 0), float_arg(fn, 1), 0);
  premultiply(self, s);
}

// The argument's transformation applies after this one and the argument is not changed. Passing
// the matrix itself works, because matrix_product finishes in a local copy before m_matrix is
// assigned.
void matrix_concat(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  as_matrix* other = fn.nargs >= 1 ? cast_to<as_matrix>(fn.arg(0).to_object()) : nullptr;
  if (!self || !other) return;
  premultiply(self, other->m_matrix);
}

void matrix_clone(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  if (!self) return;
  // The constructor copies the elements, so the two matrices are independent afterwards; members a
  // script added to the original are not carried over.
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_matrix(fn.get_player(), &self->m_matrix));
}

void matrix_invert(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  if (!self) return;
  // A copy is needed because set_inverse writes to the matrix it would otherwise still be reading.
  const matrix source = self->m_matrix;
  self->m_matrix.set_inverse(source);
}

// No replacement of non-finite results here.
void matrix_transform_point(const fn_call& fn) {
  as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
  as_point* p = fn.nargs >= 1 ? point_arg(fn, 0) : nullptr;
  if (!self || !p) return;
  point out;
  self->m_matrix.transform(&out, p->m_point);
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_point(fn.get_player(), out.m_x, out.m_y));
}

}  // namespace

// The operands are not commutative: m acts on a point first, then p. Working in a copy leaves both
// inputs as they were.
matrix matrix_product(const matrix& p, const matrix& m) {
  matrix r = p;
  r.concatenate(m);
  return r;
}

matrix translation_matrix(float dx, float dy) {
  matrix t;
  // The zero terms have an effect: an infinite dy makes 0 * dy NaN, so the x element reaches the
  // guard as non-finite as well.
  t.m_[0][2] = infinite_to_fzero(1.0f * dx + 0.0f * dy);
  t.m_[1][2] = infinite_to_fzero(0.0f * dx + 1.0f * dy);
  return t;
}

// The two tables give row and column per argument: 0 to 3 fill the 2x2 part row by row, 4 and 5
// the translation column, so argument 4 lands in [0][2], the cell translation_matrix uses for dx.
// Other indexes are ignored.
void set_matrix_element(matrix* m, int argument, float value) {
  static const int kRow[6] = {0, 0, 1, 1, 0, 1};
  static const int kColumn[6] = {0, 1, 0, 1, 2, 2};
  if (argument < 0 || argument >= 6) return;
  m->m_[kRow[argument]][kColumn[argument]] = infinite_to_fzero(value);
}

as_point::as_point(player* owner, float x, float y) : as_object(owner), m_point(x, y) {
  builtin_native(this, "add", &point_add);
  builtin_native(this, "subtract", &point_subtract);
  builtin_native(this, "normalize", &point_normalize);
}

// The coordinates live in m_point and never become ordinary members. "length" has no branch here,
// so assigning it goes to as_object while reads still compute it.
bool as_point::set_member(const bx_stringi& name, const as_value& value) {
  if (name == "x") {
    m_point.m_x = static_cast<float>(value.to_number());
    return true;
  }
  if (name == "y") {
    m_point.m_y = static_cast<float>(value.to_number());
    return true;
  }
  return as_object::set_member(name, value);
}

// "length" is worked out from the coordinates at each read, so it follows any change to them. A
// null result only tests that the name exists.
bool as_point::get_member(const bx_stringi& name, as_value* result) {
  float value = 0;
  if (name == "x") {
    value = m_point.m_x;
  } else if (name == "y") {
    value = m_point.m_y;
  } else if (name == "length") {
    value = m_point.get_length();
  } else {
    return as_object::get_member(name, result);
  }
  if (result) result->set_double(value);
  return true;
}

as_matrix::as_matrix(player* owner, const matrix* source) : as_object(owner) {
  if (source) m_matrix = *source;
  builtin_native(this, "translate", &matrix_translate);
  builtin_native(this, "rotate", &matrix_rotate);
  builtin_native(this, "scale", &matrix_scale);
  builtin_native(this, "concat", &matrix_concat);
  builtin_native(this, "clone", &matrix_clone);
  builtin_native(this, "invert", &matrix_invert);
  builtin_native(this, "transformPoint", &matrix_transform_point);
}

// Exactly two arguments give (x, y); any other count gives (0, 0).
void as_global_point_ctor(const fn_call& fn) {
  float x = 0, y = 0;
  if (fn.nargs == 2) {
    x = float_arg(fn, 0);
    y = float_arg(fn, 1);
  }
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_point(fn.get_player(), x, y));
}

void as_global_matrix_ctor(const fn_call& fn) {
  as_matrix* m = new (swf::MEMHINT_DEFAULT) as_matrix(fn.get_player(), nullptr);
  // Arguments past the sixth are ignored and absent ones keep their default: four arguments set
  // the 2x2 part and leave the translation alone.
  for (int i = 0; i < fn.nargs && i < 6; ++i) set_matrix_element(&m->m_matrix, i, float_arg(fn, i));
  fn.result->set_as_object(m);
}

as_object* geom_init(player* p) {
  as_object* geom = new (swf::MEMHINT_DEFAULT) as_object(p);
  builtin_native(geom, "Point", &as_global_point_ctor);
  builtin_native(geom, "Matrix", &as_global_matrix_ctor);
  builtin_native(geom, "Transform", &as_global_transform_ctor);
  builtin_native(geom, "ColorTransform", &as_global_color_transform_ctor);
  return geom;
}

// The tree is built from the inside out: each init function returns a finished object that its
// caller hangs under a name, which gives scripts paths such as flash.geom.Point and
// flash.Events.MouseEvent.CLICK.
as_object* flash_init(player* p) {
  as_object* flash = new (swf::MEMHINT_DEFAULT) as_object(p);
  flash->builtin_member(bx_stringi("geom"), as_value(geom_init(p)));
  flash->builtin_member(bx_stringi("Events"), as_value(event_init(p)));
  return flash;
}

as_object* event_init(player* p) {
  as_object* events = new (swf::MEMHINT_DEFAULT) as_event(p);
  events->builtin_member(bx_stringi("MouseEvent"), as_value(mouse_event_init(p)));
  return events;
}

as_object* mouse_event_init(player* p) {
  as_object* mouse = new (swf::MEMHINT_DEFAULT) as_mouse_event(p);
  // Without a player there is no pool of constant strings to ask, so the same text is stored as a
  // plain value and reads alike.
  if (p) {
    mouse->builtin_member(bx_stringi("CLICK"), as_value(p->get_const_string(bx_string("click"))));
  } else {
    mouse->builtin_member(bx_stringi("CLICK"), as_value("click"));
  }
  return mouse;
}

}  // namespace swfcore
