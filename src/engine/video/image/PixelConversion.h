// Conversion of pixel rectangles between formats: the one road by which images, loaders,
// writers and textures change a pixel format.
//
//   pixel_format::convert(EPF_B8G8R8A8, src, 0, EPF_R8G8B8A8, dst, 0, w, h, flip);  // 0: natural pitch
//   pixel_format::unpackPalettized(indexes, pitch, 4, EPF_R5G5B5A1, palette, dst, 0, w, h, true);
//
// In the order convert decides: identical formats are copied (or flipped) row by row;
// compressed destinations are refused; PVRTC sources are decoded (DXT and ATC refused);
// luminance destinations get a weighted sum of red, green and blue; whole-element formats
// of one component type are swizzled; three-byte RGB sources and everything else go
// channel by channel (video/image/PackedPixelConversion.h). Source and destination may be one
// buffer when both pitches and both natural pitches agree.
//
// Every refusal logs at level 3 and returns false with the destination untouched. Not here:
// float conversions other than dropping alpha, DXT and ATC decoding, compressing.
#pragma once

#include <cstdint>

#include "video/EPixelFormat.h"

namespace strova {
namespace video {
namespace pixel_format {

bool convert(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch, E_PIXEL_FORMAT destinationFormat,
             void* destination, uint32_t destinationPitch, uint32_t width, uint32_t height, bool flip);

// Writes for every index of bitsPerIndex bits (1, 2, 4 or 8; rows start at the top bits of
// their first byte) the palette entry it selects, in the palette format. The palette must
// hold 2^bitsPerIndex entries.
bool unpackPalettized(const void* source, uint32_t sourcePitch, uint8_t bitsPerIndex, E_PIXEL_FORMAT paletteFormat,
                      const void* palette, void* destination, uint32_t destinationPitch, uint32_t width,
                      uint32_t height, bool flip);

}  // namespace pixel_format
}  // namespace video
}  // namespace strova
