// Channel-by-channel conversion of packed pixels, the fallback of pixel_format::convert for
// every pair it does not copy, swizzle, turn into luminance or decode itself.
//
// Each pixel is one little-endian integer of its format's packed type (8, 16 or 32 bits);
// each channel is cut out with the format table's mask and shift, narrowed (top bits kept)
// or widened (bits repeated below) to the destination's size and put at its shift; an
// alpha the source lacks becomes opaque. Rows may be flipped; formats of the same pixel
// size also convert in place.
//
// Not here: argument checks. Pitches are resolved (non-zero) and the buffers sized by the
// caller; no allocation, no log line.
#pragma once

#include <cstdint>

#include "video/EPixelFormat.h"

namespace strova {
namespace video {
namespace pixel_format {
namespace detail {

// Widening tables: entry v is the n-bit value v repeated across 16 bits.
struct SPackedConverterBase {
  static const uint16_t OneBitCvtTable[2];
  static const uint16_t TwoBitsCvtTable[4];
  static const uint16_t FourBitsCvtTable[16];
};

// False, nothing written, when either format has no packed type (1- and 4-bit stencils).
bool convertPacked(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch,
                   E_PIXEL_FORMAT destinationFormat, void* destination, uint32_t destinationPitch, uint32_t width,
                   uint32_t height, bool flip);

}  // namespace detail
}  // namespace pixel_format
}  // namespace video
}  // namespace strova
