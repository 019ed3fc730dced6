// flash.geom.Transform: bound weakly to one character, it hands out copies of the
// character's matrix and colour transforms (its own and the world ones) as Matrix and
// ColorTransform objects, and writes an assigned Matrix or ColorTransform back.
//
//   var t = mc.transform;          // the clip's one Transform, refreshed on every read
//   var m = t.matrix;  m.translate(200, 0);  t.matrix = m;   // moves the clip by 10 pixels
#pragma once

#include "swfcore/as/as_object.h"

namespace swfcore {

class character;

class as_transform : public as_object {
 public:
  static constexpr int class_id = AS_TRANSFORM;

  // Binds the target and runs init.
  as_transform(player* owner, character* target);

  bool is(int id) const override { return id == AS_TRANSFORM || id == AS_OBJECT; }
  using as_object::get_member;
  using as_object::set_member;
  // "matrix" and "colorTransform" take only an object of their class (and change the
  // target); the two concatenated members are read-only.
  bool set_member(const bx_stringi& name, const as_value& value) override;
  // "concatenatedColorTransform" follows the target's world colour transform on each read.
  bool get_member(const bx_stringi& name, as_value* result) override;

  // Replaces the four members with fresh copies of the target's values.
  void init();
  character* get_target();

  weak_ptr<character> m_target;
};

}  // namespace swfcore
