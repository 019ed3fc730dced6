// The sample movie "text_sample.swf" (320 x 240 pixels, version 8, one frame): a static
// text in an outline font taken from DejaVu Sans; a bordered input field "entryField"
// bound to the variable "entry"; an HTML field "htmlField" whose runs name the device
// font "Bitstream Vera Sans" with their own colours and sizes and show the exported bitmap
// "dot" through an "img" tag; a field "glowText" placed with a glow filter and a field
// "shadowText" with a drop shadow. Its frame script sets the texts and formats, fills the
// bound variable and gives the input field the focus.
//
//   std::vector<unsigned char> swf = kestrtest::writeTextSampleSwf(kDejaVuSans);
#pragma once

#include <vector>

namespace kestrtest {

// Where the sample's fields stand on the stage, in pixels (top-left, size).
struct TextSampleBox {
  const char* name;
  int x, y, w, h;
};
extern const TextSampleBox kTextSampleBoxes[4];  // entryField, htmlField, glowText, shadowText
// The static text's baseline start and glyph height in pixels.
constexpr int kTextSampleStaticX = 10, kTextSampleStaticY = 28, kTextSampleStaticSize = 20;
// The filters: glow blur 3 × 3 (strength 1) and the drop shadow's distance 6 at angle 0
// with blur 2 × 2.
constexpr int kTextSampleGlowBlur = 3, kTextSampleShadowBlur = 2, kTextSampleShadowDistance = 6;

// The SWF file, the static text's outlines read from the TrueType file; empty when the
// frame script does not compile or the file has no outlines.
std::vector<unsigned char> writeTextSampleSwf(const char* outlineFontFile);

}  // namespace kestrtest
