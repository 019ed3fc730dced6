/*
 * Serialises SWF filter records, each as an id byte followed by its body, into a bit writer that
 * the caller owns. Blur, shadow and glow take their values from the caller, while the bevel,
 * gradient, convolution and matrix writers fill in fixed sample values. The caller writes the
 * list's count byte first.
 */
#include "SwfFilterWriter.h"

#include <cmath>
#include <cstring>

namespace kestrtest {

namespace {

void writeColor(SwfBitWriter& out, const SwfRgba& c) {
  out.u8(c.r);
  out.u8(c.g);
  out.u8(c.b);
  out.u8(c.a);
}

void writeFloat(SwfBitWriter& out, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  out.u32(bits);
}

}  // namespace

// Rounds to the nearest 1/65536 and keeps two's complement for negatives: 0.5 becomes 0x00008000
// and -1.5 becomes 0xFFFE8000.
void writeFixed(SwfBitWriter& out, double value) {
  out.u32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536.0))));
}

void writeBlurFilter(SwfBitWriter& out, const SwfBlurFilter& blur) {
  out.u8(1);
  writeFixed(out, blur.blurX);
  writeFixed(out, blur.blurY);
  // The pass count sits in the upper five bits, so 3 passes give 0x18; the low three bits stay
  // zero.
  out.u8(static_cast<uint8_t>((blur.passes & 0x1f) << 3));
}

void writeDropShadowFilter(SwfBitWriter& out, const SwfShadowFilter& shadow) {
  out.u8(0);
  writeColor(out, shadow.color);
  writeFixed(out, shadow.blurX);
  writeFixed(out, shadow.blurY);
  writeFixed(out, shadow.angle);
  writeFixed(out, shadow.distance);
  out.u8(shadow.strengthFraction);
  out.u8(shadow.strengthInteger);
  out.u8(shadow.flags);
}

void writeGlowFilter(SwfBitWriter& out, const SwfShadowFilter& glow) {
  out.u8(2);
  writeColor(out, glow.color);
  writeFixed(out, glow.blurX);
  writeFixed(out, glow.blurY);
  out.u8(glow.strengthFraction);
  out.u8(glow.strengthInteger);
  out.u8(glow.flags);
}

void writeBevelFilter(SwfBitWriter& out, const SwfRgba& shadow, const SwfRgba& highlight) {
  out.u8(3);
  writeColor(out, shadow);
  writeColor(out, highlight);
  for (double v : {4.0, 4.0, 0.785, 4.0}) writeFixed(out, v);
  out.u8(0);
  out.u8(1);
  out.u8(0x81);
}

void writeGradientFilter(SwfBitWriter& out, int id, int colors) {
  out.u8(static_cast<uint8_t>(id));
  out.u8(static_cast<uint8_t>(colors));
  for (int i = 0; i < colors; ++i) writeColor(out, SwfRgba{200, 100, 50, 255});
  // Spreads the ratios evenly from 0 to 255: three colours get 0, 127 and 255. A single colour
  // divides by 1 instead of 0 and gets ratio 0.
  for (int i = 0; i < colors; ++i) out.u8(static_cast<uint8_t>(i * 255 / (colors > 1 ? colors - 1 : 1)));
  for (double v : {4.0, 4.0, 0.785, 4.0}) writeFixed(out, v);
  out.u8(0);
  out.u8(1);
  out.u8(0x81);
}

void writeConvolutionFilter(SwfBitWriter& out, int columns, int rows) {
  out.u8(5);
  out.u8(static_cast<uint8_t>(columns));
  out.u8(static_cast<uint8_t>(rows));
  writeFloat(out, 1.0f);  // divisor
  writeFloat(out, 0.0f);  // bias
  // Only the middle cell is 1, index 4 of a 3 × 3 matrix, so with divisor 1 and bias 0 the kernel
  // keeps the image as it is.
  for (int i = 0; i < columns * rows; ++i) writeFloat(out, i == columns * rows / 2 ? 1.0f : 0.0f);
  writeColor(out, SwfRgba{});
  out.u8(0x02);
}

void writeColorMatrixFilter(SwfBitWriter& out) {
  out.u8(6);
  // Indices 0, 6, 12 and 18 are the diagonal of a matrix of 4 rows by 5 columns, which makes it
  // the identity.
  for (int i = 0; i < 20; ++i) writeFloat(out, i % 6 == 0 ? 1.0f : 0.0f);
}

}  // namespace kestrtest
