// The one routine that puts glyphs on screen, for static texts and text fields alike, and
// the preloading of glyph images into the caches.
//
//   display_glyph_records(nullptr, field, records, movie, nullptr, 0, 0, 0);   // plainly
//   rgba shadow(0, 0, 0, 128);  matrix shift;  ...
//   display_glyph_records(&shift, field, records, movie, &shadow, 0, 4, 4);     // a blurred copy
//
// Each glyph is an empty box (no outline, no image), an outline shape of its font, an
// inline picture standing on the baseline, or a quad cut from a glyph cache texture;
// underlined records draw a line under every glyph. The pen is not reset between records.
#pragma once

#include <cstdint>

#include "base/array.h"
#include "swfcore/text/text_character_def.h"

namespace swfcore {

class character;
class movie_definition_sub;
class player_context;
struct filter;
struct matrix;
struct rgba;

struct display_glyph_records_data {
  // The box of a glyph the font cannot show, in font units, y down.
  static const float s_empty_char_box[10];
};

// Draws the records for the instance; records change only by storing resolved fonts.
// glow, blur_x and blur_y are filter sizes in pixels (0: none), honoured for device fonts.
void display_glyph_records(const matrix* extra, character* instance, array<text_glyph_record>& records,
                           movie_definition_sub* m, const rgba* color_override, uint8_t glow, uint8_t blur_x,
                           uint8_t blur_y);

// Puts the glyph images of the codes in the font at that size into the glyph caches, padded
// for the filter (glow, drop shadow or blur; null or another kind: plain). Returns count,
// or 0 when count is 0 or less.
int preload_glyph_codes(player_context* context, const uint16_t* codes, int count, font* f, int size,
                        const filter* flt);

}  // namespace swfcore
