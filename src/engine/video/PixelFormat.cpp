/*
 * Answers questions about pixel formats from one constant table with a row for each format: names,
 * masks, channel order, memory sizes and byte swapping. The size functions build on each other:
 * computePitch gives a row, computeSizeInBytes multiplies it by rows and depth,
 * computeMipmapSizeInBytes first shrinks the extents, and the level-count overloads add up the
 * levels. Row order is the link between the enum and both tables, so a new format needs its enum
 * value, name and description at the same position.
 */
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// Indexed by the enum's value. The extra last slot holds the null that ends the list for code that
// walks it.
const char* const PixelFormatNames[EPF_COUNT + 1] = {
    "L8", "L16", "A8", "A8L8", "L8A8", "R5G6B5", "A4R4G4B4", "R4G4B4A4", "A1R5G5B5", "R5G5B5A1",
    "R8G8B8", "B8G8R8", "A8R8G8B8", "B8G8R8A8", "R8G8B8A8", "A8B8G8R8", "A2B10G10R10",
    "COMPRESSED_RGB_S3TC_DXT1", "COMPRESSED_RGBA_S3TC_DXT1", "COMPRESSED_RGBA_S3TC_DXT3",
    "COMPRESSED_RGBA_S3TC_DXT5", "COMPRESSED_RGB_PVRTC_2BPP", "COMPRESSED_RGBA_PVRTC_2BPP",
    "COMPRESSED_RGB_PVRTC_4BPP", "COMPRESSED_RGBA_PVRTC_4BPP", "RGB16F", "RGBA16F", "RGB32F", "RGBA32F",
    "DEPTH16", "DEPTH24", "DEPTH32", "DEPTH24_STENCIL8", "STENCIL1", "STENCIL4", "STENCIL8",
    "COMPRESSED_ATC_RGB", "COMPRESSED_ATC_RGBA", "COMPRESSED_ATC_RGBI", nullptr};

}  // namespace

const char* const* getStringsInternal(E_PIXEL_FORMAT*) { return PixelFormatNames; }

const char* getPixelFormatName(E_PIXEL_FORMAT format) {
  // As unsigned, a negative value becomes a huge one, so a single comparison rejects both ends.
  // EPF_COUNT is rejected too, since its slot holds the null terminator.
  const unsigned value = static_cast<unsigned>(format);
  return value < EPF_COUNT ? PixelFormatNames[value] : "unknown";
}

namespace pixel_format {
namespace detail {

namespace {
// Short aliases that keep the rows below readable as columns. N marks a channel with no element
// index of its own, either because the format lacks it or because it shares a packed word.
const uint8_t N = NoChannelIndex;
const uint32_t A = EF_ALPHA, F = EF_FLOAT, L = EF_LUMINANCE, C = EF_COMPRESSED, D = EF_DEPTH,
               S = EF_STENCIL, P = EF_PACKED;
}  // namespace

// flags; masks R, G, B, A; component type; bytes; bits; channels; channel bits; shifts;
// element indexes; block width, height, depth; minimum bytes.
const SPixelFormatDesc PFDTable[EPF_COUNT + 1] = {
    {L, 0xFF, 0xFF, 0xFF, 0, 0, 1, 8, 1, {8, 8, 8, 0}, {0, 0, 0, 0}, {0, 0, 0, N}, 1, 1, 1, 0},
    {L, 0xFFFF, 0xFFFF, 0xFFFF, 0, 1, 2, 16, 1, {16, 16, 16, 0}, {0, 0, 0, 0}, {0, 0, 0, N}, 1, 1, 1, 0},
    {A, 0, 0, 0, 0xFF, 0, 1, 8, 1, {0, 0, 0, 8}, {0, 0, 0, 0}, {N, N, N, 0}, 1, 1, 1, 0},
    {A | L, 0xFF00, 0xFF00, 0xFF00, 0xFF, 0, 2, 16, 2, {8, 0, 0, 8}, {8, 0, 0, 0}, {1, 1, 1, 0}, 1, 1, 1, 0},
    {A | L, 0xFF, 0xFF, 0xFF, 0xFF00, 0, 2, 16, 2, {8, 0, 0, 8}, {0, 0, 0, 8}, {0, 0, 0, 1}, 1, 1, 1, 0},
    {P, 0xF800, 0x7E0, 0x1F, 0, 1, 2, 16, 3, {5, 6, 5, 0}, {11, 5, 0, 0}, {N, N, N, N}, 1, 1, 1, 0},
    {A | P, 0xF00, 0xF0, 0xF, 0xF000, 1, 2, 16, 4, {4, 4, 4, 4}, {8, 4, 0, 12}, {N, N, N, N}, 1, 1, 1, 0},
    {A | P, 0xF000, 0xF00, 0xF0, 0xF, 1, 2, 16, 4, {4, 4, 4, 4}, {12, 8, 4, 0}, {N, N, N, N}, 1, 1, 1, 0},
    {A | P, 0x7C00, 0x3E0, 0x1F, 0x8000, 1, 2, 16, 4, {5, 5, 5, 1}, {10, 5, 0, 15}, {N, N, N, N}, 1, 1, 1, 0},
    {A | P, 0xF800, 0x7C0, 0x3E, 0x1, 1, 2, 16, 4, {5, 5, 5, 1}, {11, 6, 1, 0}, {N, N, N, N}, 1, 1, 1, 0},
    {0, 0xFF, 0xFF00, 0xFF0000, 0, 0, 3, 24, 3, {8, 8, 8, 0}, {0, 8, 16, 0}, {0, 1, 2, N}, 1, 1, 1, 0},
    {0, 0xFF0000, 0xFF00, 0xFF, 0, 0, 3, 24, 3, {8, 8, 8, 0}, {16, 8, 0, 0}, {2, 1, 0, N}, 1, 1, 1, 0},
    {A, 0xFF00, 0xFF0000, 0xFF000000, 0xFF, 0, 4, 32, 4, {8, 8, 8, 8}, {8, 16, 24, 0}, {1, 2, 3, 0}, 1, 1, 1, 0},
    {A, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0, 4, 32, 4, {8, 8, 8, 8}, {16, 8, 0, 24}, {2, 1, 0, 3}, 1, 1, 1, 0},
    {A, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0, 4, 32, 4, {8, 8, 8, 8}, {0, 8, 16, 24}, {0, 1, 2, 3}, 1, 1, 1, 0},
    {A, 0xFF000000, 0xFF0000, 0xFF00, 0xFF, 0, 4, 32, 4, {8, 8, 8, 8}, {24, 16, 8, 0}, {3, 2, 1, 0}, 1, 1, 1, 0},
    {A | P, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, 2, 4, 32, 4, {10, 10, 10, 2}, {0, 10, 20, 30}, {N, N, N, N},
     1, 1, 1, 0},
    {C, 0, 0, 0, 0, 0, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {A | C, 0, 0, 0, 0, 0, 8, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {A | C, 0, 0, 0, 0, 0, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {A | C, 0, 0, 0, 0, 0, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {C, 0, 0, 0, 0, 0, 8, 2, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 8, 4, 1, 32},
    {A | C, 0, 0, 0, 0, 0, 8, 2, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 8, 4, 1, 32},
    {C, 0, 0, 0, 0, 0, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 32},
    {A | C, 0, 0, 0, 0, 0, 8, 4, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 32},
    {F, 0, 0, 0, 0, 3, 6, 48, 3, {16, 16, 16, 0}, {0, 0, 0, 0}, {0, 1, 2, N}, 1, 1, 1, 0},
    {A | F, 0, 0, 0, 0, 3, 8, 64, 4, {16, 16, 16, 16}, {0, 0, 0, 0}, {0, 1, 2, 3}, 1, 1, 1, 0},
    {F, 0, 0, 0, 0, 4, 12, 96, 3, {32, 32, 32, 0}, {0, 0, 0, 0}, {0, 1, 2, N}, 1, 1, 1, 0},
    {A | F, 0, 0, 0, 0, 4, 16, 128, 4, {32, 32, 32, 32}, {0, 0, 0, 0}, {0, 1, 2, 3}, 1, 1, 1, 0},
    {D, 0xFFFF, 0, 0, 0, 1, 2, 16, 1, {16, 0, 0, 0}, {0, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0},
    {D | P, 0xFFFFFF00, 0, 0, 0, 2, 4, 32, 1, {24, 0, 0, 0}, {8, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0},
    {D, 0xFFFFFFFF, 0, 0, 0, 2, 4, 32, 1, {32, 0, 0, 0}, {0, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0},
    {D | S | P, 0xFFFFFF00, 0xFF, 0, 0, 2, 4, 32, 2, {24, 8, 0, 0}, {8, 0, 0, 0}, {N, N, N, N}, 1, 1, 1, 0},
    {S | P, 0x1, 0, 0, 0, 255, 1, 1, 1, {1, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 1, 1, 1, 0},
    {S | P, 0xF, 0, 0, 0, 255, 1, 4, 1, {4, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 1, 1, 1, 0},
    {S, 0xFF, 0, 0, 0, 0, 1, 8, 1, {8, 0, 0, 0}, {0, 0, 0, 0}, {0, N, N, N}, 1, 1, 1, 0},
    {C, 0, 0, 0, 0, 0, 8, 4, 3, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {A | C, 0, 0, 0, 0, 0, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {A | C, 0, 0, 0, 0, 0, 16, 8, 4, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 4, 4, 1, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, {N, N, N, N}, 0, 0, 0, 0},
};

}  // namespace detail

// Finds the integer type that holds a whole texel in one word. Packed and single-channel formats
// already have it as their component type: R5G6B5 gives the 16-bit type. Separate 8-bit channels
// are joined, so A8L8 gives 16 bits and R8G8B8A8 gives 32. ECT_NONE means that no such word
// exists, as for RGBA16F.
uint8_t getPackedType(E_PIXEL_FORMAT format) {
  const SPixelFormatDesc& d = getDesc(format);
  if ((d.Flags & EF_PACKED) || d.ChannelCount == 1) return d.ComponentType;
  if (d.ComponentType == ECT_UNSIGNED_INT8) return d.ChannelCount <= 2 ? ECT_UNSIGNED_INT16 : ECT_UNSIGNED_INT32;
  if (d.ComponentType == ECT_UNSIGNED_INT16 && d.ChannelCount == 2) return ECT_UNSIGNED_INT32;
  return ECT_NONE;
}

namespace {
void setSwizzle(uint8_t* table, uint8_t destinationIndex, uint8_t sourceIndex) {
  // A channel that the destination lacks has no slot to fill. The source index is stored
  // unchecked, so NoChannelIndex can land in the table when the source lacks the channel.
  if (destinationIndex < 4) table[destinationIndex] = sourceIndex;
}
}  // namespace

// Fills table so that entry i names the source element that goes to destination element i. From
// A8R8G8B8 (indexes 1, 2, 3, 0) to R8G8B8A8 (0, 1, 2, 3) it becomes 1, 2, 3, 0. The caller
// supplies room for four entries and presets them, because entries without a match are not
// written: R8G8B8 to R8G8B8A8 leaves entry 3 as it was.
uint8_t* computeRelativeSwizzleTable(E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination, uint8_t* table) {
  const SPixelFormatDesc& s = getDesc(source);
  const SPixelFormatDesc& d = getDesc(destination);
  setSwizzle(table, d.ChannelIndex[EC_RED], s.ChannelIndex[EC_RED]);
  // In a luminance format red, green and blue share one element. Without this test the later
  // channels would overwrite red's entry: R8G8B8 to L8 would end with 2, the blue element, instead
  // of 0.
  if (!(d.Flags & EF_LUMINANCE)) {
    setSwizzle(table, d.ChannelIndex[EC_GREEN], s.ChannelIndex[EC_GREEN]);
    setSwizzle(table, d.ChannelIndex[EC_BLUE], s.ChannelIndex[EC_BLUE]);
  }
  if ((s.Flags & EF_ALPHA) && (d.Flags & EF_ALPHA)) setSwizzle(table, d.ChannelIndex[EC_ALPHA], s.ChannelIndex[EC_ALPHA]);
  return table;
}

// Searches the rows in order and returns the first whose four masks all match, so row order
// decides between formats with equal masks. Masks 0xF800, 0x7E0, 0x1F and 0 give R5G6B5.
E_PIXEL_FORMAT getFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask) {
  for (unsigned i = 0; i <= EPF_UNKNOWN; ++i) {
    const SPixelFormatDesc& d = detail::PFDTable[i];
    if (d.RedMask == redMask && d.GreenMask == greenMask && d.BlueMask == blueMask && d.AlphaMask == alphaMask)
      return static_cast<E_PIXEL_FORMAT>(i);
  }
  return EPF_UNKNOWN;
}

uint32_t computePitch(E_PIXEL_FORMAT format, uint32_t width) {
  const SPixelFormatDesc& d = getDesc(format);
  // Multiplying before the shift keeps formats below 8 bits per pixel from losing their bits:
  // R8G8B8 at width 5 gives 120 bits, so 15 bytes. The product must fit in 32 bits.
  if (d.BlockWidth <= 1) return (width * d.BitsPerPixel) >> 3;
  // A partly covered block is stored whole, so the division rounds up and must come before the
  // multiplication. COMPRESSED_RGB_PVRTC_2BPP at width 10 gives (7 + 10) / 8 = 2 blocks, so 16
  // bytes.
  return (d.BlockWidth - 1u + width) / d.BlockWidth * d.Size;
}

uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height) {
  const SPixelFormatDesc& d = getDesc(format);
  // Block formats are counted in rows of blocks: COMPRESSED_RGB_S3TC_DXT1 at 10 x 10 has 3 block
  // rows of 24 bytes, 72 in all.
  const uint32_t rows = d.BlockHeight <= 1 ? height : (d.BlockHeight - 1u + height) / d.BlockHeight;
  const uint32_t size = rows * computePitch(format, width);
  // The PVRTC rows set a minimum of 32 bytes: a 4 x 4 image at 4 bits per pixel computes to 8 and
  // is raised to 32.
  return size < d.MinSize ? d.MinSize : size;
}

uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth) {
  // The minimum size applies to each slice before the multiplication, so two such 4 x 4 PVRTC
  // slices take 64 bytes.
  return depth * computeSizeInBytes(format, width, height);
}

namespace {
// max(1, size >> level), where a shift past the width of the word gives 0.
uint32_t levelExtent(uint32_t size, uint8_t level) {
  // Shifting a 32-bit value by 32 or more is undefined in C++, hence the test. Size 256 at level 3
  // gives 32, while size 5 at level 3 shifts to 0 and is raised to 1.
  const uint32_t shifted = level < 32 ? size >> level : 0;
  return shifted ? shifted : 1;
}
}  // namespace

uint32_t computeMipmapSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint8_t level,
                                  bool uniformPitch) {
  // With a uniform pitch each level keeps the row length of the top level and only the height
  // shrinks. Level 2 of a 64 x 64 R8G8B8A8 texture takes 64 * 4 * 16 = 4096 bytes instead of 16 *
  // 4 * 16 = 1024.
  const uint32_t w = uniformPitch ? width : levelExtent(width, level);
  return computeSizeInBytes(format, w, levelExtent(height, level));
}

uint32_t computeMipmapSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                                  uint8_t level, bool uniformPitch) {
  const uint32_t w = uniformPitch ? width : levelExtent(width, level);
  return computeSizeInBytes(format, w, levelExtent(height, level), levelExtent(depth, level));
}

uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                            uint8_t levelCount, bool uniformPitch) {
  uint32_t total = 0;
  // The counter is a signed int so that it can pass below 0 and end the loop; a level count of 0
  // gives a total of 0. R8G8B8A8 at 4 x 4 x 1 with 3 levels adds 4, 16 and 64 to 84.
  for (int level = levelCount - 1; level >= 0; --level)
    total += computeMipmapSizeInBytes(format, width, height, depth, static_cast<uint8_t>(level), uniformPitch);
  return total;
}

uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint8_t levelCount,
                            bool uniformPitch) {
  // A depth of 1 stays 1 at each level, so the volume sum equals that of a flat texture.
  return computeSizeInBytes(format, width, height, 1u, levelCount, uniformPitch);
}

// Reverses the byte order inside each 16-bit or 32-bit component. False means that destination was
// not written, so a caller with two separate blocks still has to use or copy the source.
bool swapBytes(E_PIXEL_FORMAT format, const void* source, uint32_t size, bool skip, void* destination) {
  const SPixelFormatDesc& d = getDesc(format);
  if ((d.Flags & EF_COMPRESSED) || skip || d.ComponentType == ECT_UNSIGNED_INT8) return false;
  const uint8_t* from = static_cast<const uint8_t*>(source);
  uint8_t* to = static_cast<uint8_t*>(destination);
  const uint32_t words = size / 4;
  // Bytes are read into locals before they are written, so source and destination may
  // be the same block.
  if (d.ComponentType == ECT_UNSIGNED_INT16 || d.ComponentType == ECT_FLOAT16) {
    for (uint32_t i = 0; i < words; ++i) {
      const uint8_t* w = from + i * 4;
      const uint8_t b0 = w[0], b1 = w[1], b2 = w[2], b3 = w[3];
      uint8_t* o = to + i * 4;
      o[0] = b1; o[1] = b0; o[2] = b3; o[3] = b2;
    }
    // An odd number of 16-bit components leaves one after the last full word: with size 6, one
    // word is swapped above and bytes 4 and 5 here.
    if (size - words * 4 == 2) {
      const uint8_t b0 = from[words * 4], b1 = from[words * 4 + 1];
      to[words * 4] = b1;
      to[words * 4 + 1] = b0;
    }
    return true;
  }
  // The remaining types are swapped as 32-bit words, so bytes 11 22 33 44 become 44 33 22 11.
  // Bytes past the last full word are not written.
  for (uint32_t i = 0; i < words; ++i) {
    const uint8_t* w = from + i * 4;
    const uint8_t b0 = w[0], b1 = w[1], b2 = w[2], b3 = w[3];
    uint8_t* o = to + i * 4;
    o[0] = b3; o[1] = b2; o[2] = b1; o[3] = b0;
  }
  return true;
}

}  // namespace pixel_format
}  // namespace video
}  // namespace strova
