// Texture enumerations and the description from which a driver creates a texture.
#pragma once

#include <cstdint>

#include "video/EBufferTypes.h"
#include "video/EPixelFormat.h"

namespace strova {
namespace video {

enum E_TEXTURE_TYPE {
  ETT_2D = 0,
  ETT_3D,
  ETT_CUBE_MAP,
  ETT_RECTANGLE,
  ETT_COUNT,
  // No type; messages print "unknown".
  ETT_UNKNOWN = 255
};

enum E_TEXTURE_LAYOUT {
  ETL_LINEAR = 0,
  // Every mipmap level keeps the row pitch of level 0.
  ETL_LINEAR_UNIFORM_PITCH,
  ETL_TILED_32,
  ETL_SWIZZLED,
  ETL_COUNT
};

enum E_TEXTURE_CUBE_MAP_FACE {
  ETCMF_POSITIVE_X = 0,
  ETCMF_NEGATIVE_X,
  ETCMF_POSITIVE_Y,
  ETCMF_NEGATIVE_Y,
  ETCMF_POSITIVE_Z,
  ETCMF_NEGATIVE_Z,
  ETCMF_COUNT
};

enum E_TEXTURE_FILTER_TYPE {
  ETFT_NEAREST = 0,
  ETFT_LINEAR,
  ETFT_NEAREST_MIPMAP_NEAREST,
  ETFT_LINEAR_MIPMAP_NEAREST,
  ETFT_NEAREST_MIPMAP_LINEAR,
  ETFT_LINEAR_MIPMAP_LINEAR,
  ETFT_COUNT
};

enum E_TEXTURE_CLAMP {
  ETC_REPEAT = 0,
  ETC_CLAMP,
  ETC_CLAMP_TO_EDGE,
  ETC_CLAMP_TO_BORDER,
  ETC_MIRROR,
  ETC_COUNT
};

// Name tables in value order, each ended by a null entry.
const char* const* getStringsInternal(E_TEXTURE_TYPE*);
const char* const* getStringsInternal(E_TEXTURE_LAYOUT*);
const char* const* getStringsInternal(E_TEXTURE_CUBE_MAP_FACE*);
const char* const* getStringsInternal(E_TEXTURE_FILTER_TYPE*);
const char* const* getStringsInternal(E_TEXTURE_CLAMP*);

// The name of a texture type for messages: "unknown" for ETT_UNKNOWN and other values.
const char* getTextureTypeName(E_TEXTURE_TYPE type);

// What a driver is asked to create.
struct STextureDesc {
  E_TEXTURE_TYPE Type;
  E_PIXEL_FORMAT PixelFormat;
  E_TEXTURE_LAYOUT Layout;
  E_BUFFER_USAGE Usage;
  uint32_t Width;
  uint32_t Height;
  // Slices; meaningful for ETT_3D only, 1 elsewhere.
  uint32_t Depth;
  bool HasMipmaps;
  bool IsRenderTarget;
  // The texture manager also keeps the texture in its list of listed textures.
  bool IsListed;

  STextureDesc()
      : Type(ETT_2D),
        PixelFormat(EPF_UNKNOWN),
        Layout(ETL_LINEAR),
        Usage(EBU_STATIC),
        Width(1),
        Height(1),
        Depth(1),
        HasMipmaps(false),
        IsRenderTarget(false),
        IsListed(false) {}
};

}  // namespace video
}  // namespace strova
