// The pixel formats of images, textures and render buffers.
//
// For formats whose channels are whole bytes the name lists the channels in memory order
// (EPF_A8R8G8B8: byte 0 alpha); for packed formats it lists the bit fields from the most
// significant bit down (EPF_R5G6B5: red in bits 15-11). EPF_UNKNOWN means no format.
// The table describing each format and the size queries live in video/PixelFormat.h.
#pragma once

namespace strova {
namespace video {

enum E_PIXEL_FORMAT {
  EPF_L8 = 0,
  EPF_L16,
  EPF_A8,
  EPF_A8L8,
  EPF_L8A8,
  EPF_R5G6B5,
  EPF_A4R4G4B4,
  EPF_R4G4B4A4,
  EPF_A1R5G5B5,
  EPF_R5G5B5A1,
  EPF_R8G8B8,
  EPF_B8G8R8,
  EPF_A8R8G8B8,
  EPF_B8G8R8A8,
  EPF_R8G8B8A8,
  EPF_A8B8G8R8,
  EPF_A2B10G10R10,
  EPF_COMPRESSED_RGB_S3TC_DXT1,
  EPF_COMPRESSED_RGBA_S3TC_DXT1,
  EPF_COMPRESSED_RGBA_S3TC_DXT3,
  EPF_COMPRESSED_RGBA_S3TC_DXT5,
  EPF_COMPRESSED_RGB_PVRTC_2BPP,
  EPF_COMPRESSED_RGBA_PVRTC_2BPP,
  EPF_COMPRESSED_RGB_PVRTC_4BPP,
  EPF_COMPRESSED_RGBA_PVRTC_4BPP,
  EPF_RGB16F,
  EPF_RGBA16F,
  EPF_RGB32F,
  EPF_RGBA32F,
  EPF_DEPTH16,
  EPF_DEPTH24,
  EPF_DEPTH32,
  EPF_DEPTH24_STENCIL8,
  EPF_STENCIL1,
  EPF_STENCIL4,
  EPF_STENCIL8,
  EPF_COMPRESSED_ATC_RGB,
  EPF_COMPRESSED_ATC_RGBA,
  EPF_COMPRESSED_ATC_RGBI,
  EPF_UNKNOWN,
  EPF_COUNT = EPF_UNKNOWN
};

// The 39 format names in value order, then a null entry.
const char* const* getStringsInternal(E_PIXEL_FORMAT*);

// The name of a format for messages: "unknown" for EPF_UNKNOWN and any other value.
const char* getPixelFormatName(E_PIXEL_FORMAT format);

}  // namespace video
}  // namespace strova
