// Drawing into a clip's canvas. Scripts give pixels; the canvas keeps twips.
#include "base/bx_assert.h"
#include "swfcore/as/classes/class_helpers.h"
#include "swfcore/as/classes/swfcore_as_sprite.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/rgba.h"
#include "swfcore/shape/canvas.h"

namespace swfcore {

namespace {

// The canvas of the clip sprite_getptr finds, made on first use; null after the native's
// assertion when there is none.
canvas* canvas_of(const fn_call& fn, const char* native) {
  sprite_instance* clip = sprite_getptr(fn);
  if (!clip) return nullptr;
  canvas* c = clip->get_canvas();
  if (!c) assert_failed("swfcore_as_sprite", native, __LINE__);
  return c;
}

// NaN fails both comparisons and comes back unchanged, so callers that may hold one test for it
// first.
float fclamp(float x, float low, float high) { return x < low ? low : (x > high ? high : x); }

// Red, green and blue from bits 16-23, 8-15 and 0-7 of a colour number.
void set_rgb(rgba* color, int32_t number) {
  // Each cast keeps the low eight bits, so 0x3366CC gives 0x33, 0x66 and 0xCC; bits above 23 are
  // dropped and alpha stays as it was.
  color->m_r = static_cast<uint8_t>(number >> 16);
  color->m_g = static_cast<uint8_t>(number >> 8);
  color->m_b = static_cast<uint8_t>(number);
}

// A pixel is 20 twips: 12.5 becomes 250.
float twips_arg(const fn_call& fn, int i) { return static_cast<float>(number_arg(fn, i)) * 20.0f; }

}  // namespace

void sprite_begin_fill(const fn_call& fn) {
  canvas* c = canvas_of(fn, "sprite_begin_fill");
  if (!c) return;
  // Opaque black stands for whatever the script leaves out.
  rgba color(0, 0, 0, 255);
  if (fn.nargs >= 1) set_rgb(&color, int_arg(fn, 0));
  if (fn.nargs >= 2) {
    int32_t alpha = int_arg(fn, 1);
    // The percentage is limited before it is scaled, so the result fits a byte: 150 counts as 100
    // and gives 255, 50 gives 12750 / 100 = 127.
    alpha = alpha < 0 ? 0 : (alpha > 100 ? 100 : alpha);
    color.m_a = static_cast<uint8_t>(alpha * 255 / 100);
  }
  c->begin_fill(color);
}

void sprite_end_fill(const fn_call& fn) {
  if (canvas* c = canvas_of(fn, "sprite_end_fill")) c->end_fill();
}

void sprite_line_style(const fn_call& fn) {
  canvas* c = canvas_of(fn, "sprite_line_style");
  if (!c) return;
  if (fn.nargs == 0) {
    // Without arguments no style is set: the current line goes back to 0 and a path is added.
    c->m_current_line = 0;
    c->add_path(false);
    return;
  }
  float thickness = static_cast<float>(number_arg(fn, 0));
  // The range keeps the width inside 16 bits, since 255 pixels make 5100 twips. NaN is caught here
  // because fclamp would pass it on to the integer cast; it counts as 255.
  thickness = thickness == thickness ? fclamp(thickness, 0.0f, 255.0f) : 255.0f;
  const uint16_t width = static_cast<uint16_t>(thickness * 20.0f);
  rgba color(0, 0, 0, 255);
  // The trip through float loses nothing for 24-bit colours, which a float holds exactly.
  if (fn.nargs >= 2) set_rgb(&color, to_int32(static_cast<float>(number_arg(fn, 1))));
  if (fn.nargs >= 3) {
    const float alpha = static_cast<float>(number_arg(fn, 2));
    // NaN clamps to nothing in particular: it reads as fully transparent.
    const float clamped = alpha == alpha ? fclamp(alpha, 0.0f, 100.0f) : 0.0f;
    color.m_a = static_cast<uint8_t>(clamped / 100.0f * 255.0f);
  }
  c->set_line_style(width, color);
}

void sprite_move_to(const fn_call& fn) {
  // Too few arguments end the call before canvas_of, so a malformed call makes no canvas.
  if (fn.nargs < 2) return;
  if (canvas* c = canvas_of(fn, "sprite_move_to")) c->move_to(twips_arg(fn, 0), twips_arg(fn, 1));
}

void sprite_line_to(const fn_call& fn) {
  if (fn.nargs < 2) return;
  if (canvas* c = canvas_of(fn, "sprite_line_to")) c->line_to(twips_arg(fn, 0), twips_arg(fn, 1));
}

void sprite_curve_to(const fn_call& fn) {
  if (fn.nargs < 4) return;
  if (canvas* c = canvas_of(fn, "sprite_curve_to"))
    c->curve_to(twips_arg(fn, 0), twips_arg(fn, 1), twips_arg(fn, 2), twips_arg(fn, 3));
}

void sprite_clear(const fn_call& fn) {
  // Goes to the clip itself, so canvas_of and its assertion play no part.
  if (sprite_instance* clip = sprite_getptr(fn)) clip->clear_canvas();
}

}  // namespace swfcore
