// Color (the ActionScript 1/2 global, bound weakly to one character) and
// flash.geom.ColorTransform (a free-standing colour transform with eight named components).
//
//   var c = new Color(mc);  c.setRGB(0x00FF00);  c.getRGB()   // 0x00FF00: multipliers only
//   var t = new flash.geom.ColorTransform();  t.rgb = 0xFF0000;  // solid opaque red
//
// Color's getTransform reports "ra"/"rb" as two scales of the multiplier (percent and
// 0-255), and setTransform scales the multipliers of the snapshot taken at construction.
#pragma once

#include <cstdint>

#include "swfcore/as/as_object.h"
#include "swfcore/cxform.h"

namespace swfcore {

class character;

class as_color : public as_object {
 public:
  static constexpr int class_id = AS_COLOR;

  // Binds the target, takes its colour transform as the snapshot and defines the methods.
  as_color(player* owner, character* target);

  bool is(int id) const override { return id == AS_COLOR || id == AS_OBJECT; }
  // The target while it lives; a dead one is cleared.
  character* get_target();

  weak_ptr<character> m_target;
  cxform m_snapshot;
};

// ceil(255·multiplier) as an unsigned 32-bit value (negative and NaN give 0, values past
// the range saturate), cut to 8 bits.
uint32_t multiplier_to_byte(float multiplier);

enum as_color_transform_member {
  CT_RED_MULTIPLIER = 1,
  CT_GREEN_MULTIPLIER,
  CT_BLUE_MULTIPLIER,
  CT_ALPHA_MULTIPLIER,
  CT_RED_OFFSET,
  CT_GREEN_OFFSET,
  CT_BLUE_OFFSET,
  CT_ALPHA_OFFSET,
  CT_RGB,
  CT_OTHER,
};

// The member code of a name, case-insensitively; CT_OTHER for any other name.
as_color_transform_member get_color_transform_member(const bx_stringi& name);

class as_color_transform : public as_object {
 public:
  static constexpr int class_id = AS_COLOR_TRANSFORM;

  // A copy of the source, or the identity for null.
  as_color_transform(player* owner, const cxform* source);

  bool is(int id) const override { return id == AS_COLOR_TRANSFORM || id == AS_OBJECT; }
  using as_object::get_member;
  using as_object::set_member;
  bool set_member(const bx_stringi& name, const as_value& value) override;
  bool get_member(const bx_stringi& name, as_value* result) override;

  cxform m_cxform;
};

// Empties the member-name table (it is filled again on next use).
void clear_color_transform_member_map();

}  // namespace swfcore
