/*
 * Implements two script objects over the same cxform layout, where row c is red, green, blue or
 * alpha, column 0 the multiplier and column 1 the offset. The first reads and writes the transform
 * of a character it holds weakly: its natives ask for the target at each call and do nothing once
 * it is gone. The second owns its transform and maps member names to cells through a table of
 * codes, built on first use and shared by all instances. Names outside the table fall through to
 * as_object.
 */
#include "swfcore/as/classes/as_color.h"

#include <cmath>

#include "base/hash.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/display/character.h"
#include "swfcore/finite_guard.h"

namespace swfcore {

namespace {

// Both name tables are indexed by the cxform row, so their order must stay red, green, blue,
// alpha.
const char* const kPercentNames[4] = {"ra", "ga", "ba", "aa"};
const char* const kByteNames[4] = {"rb", "gb", "bb", "ab"};

character* color_target(const fn_call& fn) {
  as_color* self = cast_to<as_color>(fn.this_ptr);
  return self ? self->get_target() : nullptr;
}

void color_get_rgb(const fn_call& fn) {
  character* target = color_target(fn);
  if (!target) return;
  const cxform& cx = target->get_cxform();
  // Each byte is already cut to 8 bits, so no channel can spill into its neighbour when they are
  // packed.
  const uint32_t rgb = multiplier_to_byte(cx.m_[0][0]) << 16 | multiplier_to_byte(cx.m_[1][0]) << 8 |
                       multiplier_to_byte(cx.m_[2][0]);
  fn.result->set_double(rgb);
}

// Multipliers only: the offsets and the alpha pair stay as they are.
void color_set_rgb(const fn_call& fn) {
  character* target = color_target(fn);
  if (!target || fn.nargs < 1) return;
  // Only the low 24 bits count: 0xFF8000 gives multipliers 1, 128/255 (about 0.502) and 0.
  const int32_t v = int_arg(fn, 0);
  cxform cx = target->get_cxform();
  cx.m_[0][0] = static_cast<float>((v >> 16) & 255) / 255.0f;
  cx.m_[1][0] = static_cast<float>((v >> 8) & 255) / 255.0f;
  cx.m_[2][0] = static_cast<float>(v & 255) / 255.0f;
  target->set_cxform(cx);
}

void color_get_transform(const fn_call& fn) {
  character* target = color_target(fn);
  if (!target) return;
  const cxform& cx = target->get_cxform();
  as_object* out = new (swf::MEMHINT_DEFAULT) as_object(fn.get_player());
  for (int c = 0; c < 4; ++c) {
    // Both members come from the rounded byte, not from the multiplier itself: 0.5 becomes 128, so
    // "ra" reads about 50.2 and "rb" reads 128.
    const uint32_t q = multiplier_to_byte(cx.m_[c][0]);
    out->set_member(bx_stringi(kPercentNames[c]), as_value(static_cast<float>(q) / 255.0f * 100.0f));
    out->set_member(bx_stringi(kByteNames[c]), as_value(static_cast<double>(q)));
  }
  fn.result->set_as_object(out);
}

// From the snapshot: "ra" scales its multiplier in percent, else "rb" sets it in 0-255.
void color_set_transform(const fn_call& fn) {
  as_color* self = cast_to<as_color>(fn.this_ptr);
  character* target = self ? self->get_target() : nullptr;
  as_object* spec = fn.nargs >= 1 ? fn.arg(0).to_object() : nullptr;
  if (!target || !spec) return;
  // Starting from the snapshot and not from the current transform keeps repeated calls from
  // compounding: {ra: 50} twice still gives half the original red. It also means that a channel
  // the argument doesn't name, and every offset, returns to its snapshot value, undoing an earlier
  // setRGB.
  cxform cx = self->m_snapshot;
  for (int c = 0; c < 4; ++c) {
    as_value v;
    float m = self->m_snapshot.m_[c][0];
    // The percent name wins when both are present. With a snapshot multiplier of 0.8, "ra" 50
    // gives 0.4, while "rb" 51 gives 0.2 whatever the snapshot holds.
    if (spec->get_member(bx_stringi(kPercentNames[c]), &v)) {
      m = self->m_snapshot.m_[c][0] * static_cast<float>(v.to_number()) / 100.0f;
    } else if (spec->get_member(bx_stringi(kByteNames[c]), &v)) {
      m = static_cast<float>(v.to_number()) / 255.0f;
    }
    cx.m_[c][0] = infinite_to_fzero(m);
  }
  target->set_cxform(cx);
}

typedef hash<bx_stringi, int, stringi_hash_functor> member_map;
member_map* s_color_transform_member_map = nullptr;

// The returned reference lasts until clear_color_transform_member_map deletes the table, so
// callers look up and let go.
const member_map& color_transform_member_map() {
  if (s_color_transform_member_map) return *s_color_transform_member_map;
  static const char* const kNames[9] = {"redMultiplier", "greenMultiplier", "blueMultiplier",
                                        "alphaMultiplier", "redOffset",       "greenOffset",
                                        "blueOffset",      "alphaOffset",     "rgb"};
  s_color_transform_member_map = new member_map();
  s_color_transform_member_map->set_raw_capacity(16);
  // Code i + 1 must equal the enum value of the same name, from CT_RED_MULTIPLIER = 1 to CT_RGB =
  // 9; reordering either list alone would send names to the wrong cells.
  for (int i = 0; i < 9; ++i) s_color_transform_member_map->add(bx_stringi(kNames[i]), i + 1);
  return *s_color_transform_member_map;
}

// Codes 1-4 are the multipliers, 5-8 the offsets, red to alpha.
float* component(cxform* cx, int code) { return code <= 4 ? &cx->m_[code - 1][0] : &cx->m_[code - 5][1]; }

// Cuts the fraction off, where multiplier_to_byte rounds up: 127.9 gives 127, 300 gives 255, -5
// gives 0. The negated comparison also catches NaN, which must not reach the cast.
uint32_t offset_byte(float offset) {
  if (!(offset > 0)) return 0;
  return offset >= 255 ? 255 : static_cast<uint32_t>(offset);
}

}  // namespace

// Rounds up, then wraps instead of clamping: 0.5 gives 127.5 and so 128, while 2.0 gives 510,
// whose low byte is 254. The upper test comes before the cast because converting a float beyond
// the uint32_t range is undefined.
uint32_t multiplier_to_byte(float multiplier) {
  const float q = std::ceil(255.0f * multiplier);
  if (!(q > 0)) return 0;
  if (q >= 4294967295.0f) return 0xFF;
  return static_cast<uint32_t>(q) & 0xFF;
}

as_color::as_color(player* owner, character* target) : as_object(owner), m_target(target) {
  // The snapshot is taken once, here; later changes to the character don't reach it, and
  // setTransform depends on that.
  if (target) m_snapshot = target->get_cxform();
  builtin_native(this, "getRGB", &color_get_rgb);
  builtin_native(this, "setRGB", &color_set_rgb);
  builtin_native(this, "getTransform", &color_get_transform);
  builtin_native(this, "setTransform", &color_set_transform);
  as_value ctor;
  ctor.set_as_c_function(&as_global_color_ctor);
  set_ctor(ctor);
}

character* as_color::get_target() {
  character* target = m_target.get_ptr();
  if (!target) m_target = nullptr;
  return target;
}

// Exactly one argument, a character; a target path given as text is not resolved.
void as_global_color_ctor(const fn_call& fn) {
  if (fn.nargs != 1) return;
  character* target = cast_to<character>(fn.arg(0).to_object());
  if (!target) return;
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_color(fn.get_player(), target));
}

as_color_transform_member get_color_transform_member(const bx_stringi& name) {
  int code = CT_OTHER;
  if (!color_transform_member_map().get(name, &code)) return CT_OTHER;
  return static_cast<as_color_transform_member>(code);
}

// The pointer must be nulled along with the delete, since a null is what makes the next lookup
// build the table again.
void clear_color_transform_member_map() {
  delete s_color_transform_member_map;
  s_color_transform_member_map = nullptr;
}

as_color_transform::as_color_transform(player* owner, const cxform* source) : as_object(owner) {
  if (source) m_cxform = *source;
}

bool as_color_transform::set_member(const bx_stringi& name, const as_value& value) {
  const as_color_transform_member code = get_color_transform_member(name);
  if (code == CT_OTHER) return as_object::set_member(name, value);
  // Has to be handled before component, which knows codes 1 to 8 only; 9 would index a fifth row.
  if (code == CT_RGB) {
    const int32_t v = to_int32(value.to_number());
    // With all multipliers at 0 the source colour no longer counts and the offsets alone decide
    // the result, so each pixel takes the given colour at full alpha.
    for (int c = 0; c < 4; ++c) m_cxform.m_[c][0] = 0;
    m_cxform.m_[0][1] = static_cast<float>((v >> 16) & 255);
    m_cxform.m_[1][1] = static_cast<float>((v >> 8) & 255);
    m_cxform.m_[2][1] = static_cast<float>(v & 255);
    m_cxform.m_[3][1] = 255;
    return true;
  }
  *component(&m_cxform, code) = infinite_to_fzero(static_cast<float>(value.to_number()));
  return true;
}

// "rgb" reads the three colour offsets packed as 0xRRGGBB, each clamped to 0-255.
bool as_color_transform::get_member(const bx_stringi& name, as_value* result) {
  const as_color_transform_member code = get_color_transform_member(name);
  if (code == CT_OTHER) return as_object::get_member(name, result);
  // A null result asks only whether the member exists; a known name answers true without computing
  // a value.
  if (!result) return true;
  if (code == CT_RGB) {
    const uint32_t rgb =
        offset_byte(m_cxform.m_[0][1]) << 16 | offset_byte(m_cxform.m_[1][1]) << 8 | offset_byte(m_cxform.m_[2][1]);
    result->set_double(rgb);
  } else {
    result->set_double(*component(&m_cxform, code));
  }
  return true;
}

// No argument or more than eight: the identity, no argument read.
void as_global_color_transform_ctor(const fn_call& fn) {
  as_color_transform* t = new (swf::MEMHINT_DEFAULT) as_color_transform(fn.get_player(), nullptr);
  // Argument i goes to code i + 1, so three arguments set the red, green and blue multipliers and
  // leave the alpha multiplier and all offsets at the identity.
  if (fn.nargs >= 1 && fn.nargs <= 8) {
    for (int i = 0; i < fn.nargs; ++i)
      *component(&t->m_cxform, i + 1) = infinite_to_fzero(static_cast<float>(fn.arg(i).to_number()));
  }
  fn.result->set_as_object(t);
}

}  // namespace swfcore
