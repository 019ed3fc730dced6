// The flash package the menu and HUD movies reach as the global "flash": flash.geom with
// the Point, Matrix, Transform and ColorTransform constructors, flash.Events with the mouse
// event names. Point and Matrix keep their values as floats; their methods are built-in
// members of each instance, and an argument counts as a Point or Matrix only when it is one.
//
//   var m = new flash.geom.Matrix(1, 2);          // m00 = 1, m01 = 2 (b is y's coefficient in x')
//   m.transformPoint(new flash.geom.Point(1, 1))  // (3, 1)
//   m.a                                           // undefined: the six values are not members
#pragma once

#include "swfcore/as/as_object.h"
#include "swfcore/matrix.h"
#include "swfcore/point.h"

namespace swfcore {

class as_point : public as_object {
 public:
  static constexpr int class_id = AS_POINT;

  // Defines "add", "subtract" and "normalize".
  as_point(player* owner, float x, float y);

  bool is(int id) const override { return id == AS_POINT || id == AS_OBJECT; }
  using as_object::get_member;
  using as_object::set_member;
  // "x" and "y" read and write the floats; "length" is computed on every read.
  bool set_member(const bx_stringi& name, const as_value& value) override;
  bool get_member(const bx_stringi& name, as_value* result) override;

  point m_point;
};

class as_matrix : public as_object {
 public:
  static constexpr int class_id = AS_MATRIX;

  // A copy of the source, or the identity for null; defines the seven methods.
  as_matrix(player* owner, const matrix* source);

  bool is(int id) const override { return id == AS_MATRIX || id == AS_OBJECT; }

  matrix m_matrix;
};

// P·M, M applied first; every non-finite element becomes 0.
matrix matrix_product(const matrix& p, const matrix& m);
// The translation by (dx, dy) as identity plus (1·dx + 0·dy, 0·dx + 1·dy), each component
// 0 when not finite: one non-finite argument zeroes both.
matrix translation_matrix(float dx, float dy);
// The storage order of new flash.geom.Matrix(a, b, c, d, tx, ty): m00, m01, m10, m11, m02, m12.
void set_matrix_element(matrix* m, int argument, float value);

void as_global_point_ctor(const fn_call& fn);
void as_global_matrix_ctor(const fn_call& fn);
void as_global_transform_ctor(const fn_call& fn);
void as_global_color_transform_ctor(const fn_call& fn);

as_object* geom_init(player* p);
as_object* event_init(player* p);
as_object* mouse_event_init(player* p);

}  // namespace swfcore
