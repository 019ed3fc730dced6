// The engine's built-in material renderer types. The literal of each type is also the name
// of its effect in "./DefaultEffects.bdae", from which the renderer manager builds it.
#pragma once

namespace strova {
namespace video {

enum E_MATERIAL_TYPE {
  EMT_UNLIT_NON_TEXTURED = 0,
  EMT_UNLIT_NON_TEXTURED_BLEND,
  EMT_UNLIT_NON_TEXTURED_BLEND_MATERIAL_COLOR,
  EMT_UNLIT_NON_TEXTURED_NO_DEPTH,
  EMT_UNLIT_NON_TEXTURED_BLEND_NO_DEPTH,
  EMT_TODO,  // a placeholder that names no effect; never built
  EMT_UNLIT_TEXTURED_BLEND,
  EMT_UNLIT_TEXTURED_BLEND_NO_DEPTH,
  EMT_UNLIT_TEXTURED_ADDITIVE_BLEND_NO_DEPTH_NO_CULLING,
  EMT_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING,
  EMT_UNLIT_TEXTURED_BLEND_TEXTURE_ALPHA_NO_CULLING_NO_DEPTH,
  EMT_UNLIT_TEXTURED_NO_DEPTH,
  EMT_UNLIT_CUBE_MAP_NO_DEPTH,
  EMT_UNLIT_TEXTURED_BLEND_COLOR_FILTER,
  EMT_UNLIT_MULTI_TEXTURED_BLEND,
  EMT_UNLIT_TWO_TEXTURE_LERP_NO_MATRICES,
  EMT_FORCE_COMMIT_TEXTURE,
  EMT_COUNT  // also the material type of a renderer that is no built-in
};

// The 17 literals, then a null entry.
const char* const* getStringsInternal(E_MATERIAL_TYPE*);

}  // namespace video
}  // namespace strova
