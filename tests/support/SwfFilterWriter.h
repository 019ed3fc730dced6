// Writes FILTERLIST records (the filters of PlaceObject3 and DefineButton2 records) from the
// SWF layouts: a count byte, then per filter an id byte and its body. Colours are written
// red, green, blue, alpha; FIXED values as signed 16.16.
//
//   SwfBitWriter out;  out.u8(2);
//   writeBlurFilter(out, {4.0, 2.0, 1});  writeGlowFilter(out, glow);
#pragma once

#include <cstdint>
#include <vector>

#include "SwfWriter.h"

namespace kestrtest {

struct SwfRgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

void writeFixed(SwfBitWriter& out, double value);

struct SwfBlurFilter {
  double blurX = 0, blurY = 0;
  int passes = 1;  // five bits
};
void writeBlurFilter(SwfBitWriter& out, const SwfBlurFilter& blur);

struct SwfShadowFilter {  // drop shadow (id 0) and glow (id 2; angle and distance absent)
  SwfRgba color;
  double blurX = 0, blurY = 0, angle = 0, distance = 0;
  uint8_t strengthFraction = 0, strengthInteger = 1;
  uint8_t flags = 0;  // inner 0x80, knockout 0x40, composite 0x20, passes 0x1f
};
void writeDropShadowFilter(SwfBitWriter& out, const SwfShadowFilter& shadow);
void writeGlowFilter(SwfBitWriter& out, const SwfShadowFilter& glow);

// Bevel (id 3): shadow and highlight colours, blur x, blur y, angle, distance, strength
// and flags; 27 body bytes.
void writeBevelFilter(SwfBitWriter& out, const SwfRgba& shadow, const SwfRgba& highlight);
// Gradient glow (id 4) or gradient bevel (id 7) with the given number of colours.
void writeGradientFilter(SwfBitWriter& out, int id, int colors);
// Convolution (id 5) with a columns × rows matrix.
void writeConvolutionFilter(SwfBitWriter& out, int columns, int rows);
// Colour matrix (id 6): twenty floats.
void writeColorMatrixFilter(SwfBitWriter& out);

}  // namespace kestrtest
