/*
 * Keeps the display names of the texture enumerations as null-ended tables in enumerator order,
 * picked by overload through an unread pointer argument, and offers a bounds-checked lookup for
 * messages about texture types.
 */
#include "video/ETextureTypes.h"

namespace strova {
namespace video {

namespace {

const char* const TextureTypeNames[] = {"2D", "3D", "Cube Map", "Rectangle", nullptr};
const char* const TextureLayoutNames[] = {"Linear", "Linear Uniform Pitch", "Tiled 32", "Swizzled", nullptr};
const char* const CubeMapFaceNames[] = {"Position X", "Negative X", "Position Y",
                                        "Negative Y", "Position Z", "Negative Z", nullptr};
// As in OpenGL, the first word is the filter within a level and the last the choice between
// levels; the first two entries use no mipmaps.
const char* const FilterTypeNames[] = {"Nearest", "Linear", "Nearest Mipmap Nearest", "Linear Mipmap Nearest",
                                       "Nearest Mipmap Linear", "Linear Mipmap Linear", nullptr};
const char* const ClampNames[] = {"Repeat", "Clamp", "Clamp to Edge", "Clamp to Border", "Mirror", nullptr};

}  // namespace

const char* const* getStringsInternal(E_TEXTURE_TYPE*) { return TextureTypeNames; }
const char* const* getStringsInternal(E_TEXTURE_LAYOUT*) { return TextureLayoutNames; }
const char* const* getStringsInternal(E_TEXTURE_CUBE_MAP_FACE*) { return CubeMapFaceNames; }
const char* const* getStringsInternal(E_TEXTURE_FILTER_TYPE*) { return FilterTypeNames; }
const char* const* getStringsInternal(E_TEXTURE_CLAMP*) { return ClampNames; }

const char* getTextureTypeName(E_TEXTURE_TYPE type) {
  // As unsigned, a negative value becomes huge, so one comparison rejects it together with
  // ETT_COUNT and ETT_UNKNOWN.
  const unsigned value = static_cast<unsigned>(type);
  return value < ETT_COUNT ? TextureTypeNames[value] : "unknown";
}

}  // namespace video
}  // namespace strova
