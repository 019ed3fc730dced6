// Pixel format description table and the queries that size and address pixel data.
//
//   const SPixelFormatDesc& d = pixel_format::getDesc(EPF_R5G6B5);   // masks, sizes, blocks
//   u32 pitch = pixel_format::computePitch(format, width);            // one row (of blocks)
//   u32 bytes = pixel_format::computeSizeInBytes(format, w, h, levels, uniformPitch);
//
// Every query is a pure function of its arguments and the constant table: nothing is
// allocated or logged. Sizes are unsigned 32-bit and wrap like the arithmetic they come
// from. A format value outside the table reads as EPF_UNKNOWN. Conversions between formats
// are not here.
#pragma once

#include <cstdint>

#include "video/EPixelFormat.h"

namespace strova {
namespace video {
namespace pixel_format {

// Flags of a format's row.
enum E_FLAGS : uint32_t {
  EF_ALPHA = 0x01,
  EF_FLOAT = 0x02,
  EF_LUMINANCE = 0x04,
  EF_COMPRESSED = 0x08,
  EF_DEPTH = 0x10,
  EF_STENCIL = 0x20,
  // Channels are bit fields of the pixel integer rather than whole elements.
  EF_PACKED = 0x40
};

// Component types; also the coding of getPackedType.
enum E_COMPONENT_TYPE : uint8_t {
  ECT_UNSIGNED_INT8 = 0,
  ECT_UNSIGNED_INT16 = 1,
  ECT_UNSIGNED_INT32 = 2,
  ECT_FLOAT16 = 3,
  ECT_FLOAT32 = 4,
  ECT_NONE = 255
};

// Channel order of the four-entry arrays of a row.
enum E_CHANNEL { EC_RED = 0, EC_GREEN = 1, EC_BLUE = 2, EC_ALPHA = 3 };

// An index entry of a channel that is absent or no whole element.
const uint8_t NoChannelIndex = 255;

struct SPixelFormatDesc {
  uint32_t Flags;
  // Masks of the pixel read as one little-endian integer of the pixel's size.
  uint32_t RedMask, GreenMask, BlueMask, AlphaMask;
  uint8_t ComponentType;
  // Bytes per pixel; bytes per block for compressed formats.
  uint8_t Size;
  // Bits per pixel; the average for compressed formats.
  uint8_t BitsPerPixel;
  uint8_t ChannelCount;
  uint8_t ChannelBitSize[4];
  uint8_t ChannelShift[4];
  // Position of each channel as an element of the component type within the pixel.
  uint8_t ChannelIndex[4];
  uint8_t BlockWidth, BlockHeight, BlockDepth;
  // The fewest bytes an image of the format occupies.
  uint8_t MinSize;
};

namespace detail {
// One row per format value, row EPF_UNKNOWN last.
extern const SPixelFormatDesc PFDTable[EPF_COUNT + 1];
}  // namespace detail

inline const SPixelFormatDesc& getDesc(E_PIXEL_FORMAT format) {
  const unsigned value = static_cast<unsigned>(format);
  return detail::PFDTable[value < EPF_COUNT ? value : static_cast<unsigned>(EPF_UNKNOWN)];
}

inline uint32_t getFlags(E_PIXEL_FORMAT format) { return getDesc(format).Flags; }
inline bool hasAlpha(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_ALPHA) != 0; }
inline bool isFloat(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_FLOAT) != 0; }
inline bool isLuminance(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_LUMINANCE) != 0; }
inline bool isCompressed(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_COMPRESSED) != 0; }
inline bool isDepth(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_DEPTH) != 0; }
inline bool isStencil(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_STENCIL) != 0; }
inline bool isPacked(E_PIXEL_FORMAT format) { return (getFlags(format) & EF_PACKED) != 0; }
inline uint8_t getComponentType(E_PIXEL_FORMAT format) { return getDesc(format).ComponentType; }
inline uint8_t getSize(E_PIXEL_FORMAT format) { return getDesc(format).Size; }
inline uint8_t getBitsPerPixel(E_PIXEL_FORMAT format) { return getDesc(format).BitsPerPixel; }
inline uint8_t getChannelCount(E_PIXEL_FORMAT format) { return getDesc(format).ChannelCount; }

// The unsigned integer type (component-type coding) that holds one whole pixel, or 255.
uint8_t getPackedType(E_PIXEL_FORMAT format);

// Fills table[destination element index] with the source element index that feeds it and
// returns table. Entries not named by the destination are left as they were; an index
// that is no element (255) writes nothing.
uint8_t* computeRelativeSwizzleTable(E_PIXEL_FORMAT source, E_PIXEL_FORMAT destination, uint8_t* table);

// The first format, in value order, with exactly these masks; EPF_UNKNOWN when none.
E_PIXEL_FORMAT getFormat(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, uint32_t alphaMask);

// Bytes of one row; for compressed formats of one row of blocks.
uint32_t computePitch(E_PIXEL_FORMAT format, uint32_t width);

// Bytes of one 2D image, at least the format's minimum size.
uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height);
// Depth times the 2D size.
uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth);

// Bytes of one mipmap level. With uniformPitch every level keeps the width of level 0.
uint32_t computeMipmapSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint8_t level,
                                  bool uniformPitch);
uint32_t computeMipmapSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                                  uint8_t level, bool uniformPitch);

// Bytes of a whole chain of levelCount levels, unpadded.
uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint32_t depth,
                            uint8_t levelCount, bool uniformPitch);
uint32_t computeSizeInBytes(E_PIXEL_FORMAT format, uint32_t width, uint32_t height, uint8_t levelCount,
                            bool uniformPitch);

// Reverses the byte order of the components of size bytes from source into destination
// (which may be source). False, destination untouched, for compressed and 8-bit formats
// and when skip is set.
bool swapBytes(E_PIXEL_FORMAT format, const void* source, uint32_t size, bool skip, void* destination);

}  // namespace pixel_format
}  // namespace video
}  // namespace strova
