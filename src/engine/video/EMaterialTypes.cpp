/*
 * Holds the display names of the built-in material types as a null-ended table that can be indexed
 * by E_MATERIAL_TYPE value or walked to its end.
 */
#include "video/EMaterialTypes.h"

namespace strova {
namespace video {

namespace {
// The explicit size rejects surplus names at compile time, but a missing one would only leave an
// extra null at the end and cut a walk short.
const char* const MaterialTypeNames[EMT_COUNT + 1] = {
    "Unlit Non Textured",
    "Unlit Non Textured Blend",
    "Unlit Non Textured Blend Material Color",
    "Unlit Non Textured No Depth",
    "Unlit Non Textured Blend No Depth",
    "**** TODO ****",
    "Unlit Textured Blend",
    "Unlit Textured Blend No Depth",
    "Unlit Textured Additive Blend No Depth No Culling",
    "Unlit Textured Blend Texture Alpha No Culling",
    "Unlit Textured Blend Texture Alpha No Culling No Depth",
    "Unlit Textured No Depth",
    "Unlit Cube Map No Depth",
    "Unlit Textured Blend Color Filter",
    "Unlit Multi Textured Blend",
    "Unlit Two Texture Lerp No Matrices",
    "Force Commit Texture",
    nullptr};
}  // namespace

const char* const* getStringsInternal(E_MATERIAL_TYPE*) { return MaterialTypeNames; }

}  // namespace video
}  // namespace strova
