// Where the OpenGL driver reaches the texture manager for what it does with the texture
// registry as a whole: the placeholders drawn for missing textures and the walk over every
// texture that reloads texture data after a lost context.
//
// The texture manager belongs to a subsystem built above the driver layer; it fills these
// entries when it is linked in. An entry left null means there is no texture manager in the
// program: the driver then draws nothing in place of a missing texture and has no textures
// to reload.
//
// The name index is walked by position: entry 0 is the first texture in name order.
#pragma once

#include <cstdint>

#include "video/ETextureTypes.h"

namespace strova {
namespace video {

class CTextureManager;
class ITexture;

namespace detail {

struct STextureManagerServiceHooks {
  // CTextureManager::getPlaceHolder: kind 0 for a missing texture, 1 for one whose upload
  // failed; null when there is none.
  ITexture* (*getPlaceHolder)(CTextureManager* manager, unsigned int kind, E_TEXTURE_TYPE type);

  // The number of textures in the registry.
  unsigned int (*getTextureCount)(CTextureManager* manager);
  // The id of the entry at position in name order; 0xffff past the last entry.
  uint16_t (*getNameIndexEntry)(CTextureManager* manager, unsigned int position);
  // The texture registered under id; null when the id holds none.
  ITexture* (*getTexture)(CTextureManager* manager, uint16_t id);
  // The source file recorded for id: null without a record, "" for a record without one.
  const char* (*getTextureSource)(CTextureManager* manager, uint16_t id);
  // CTextureManager::rmReloadDataTexture for the entry at position.
  void (*reloadDataTexture)(CTextureManager* manager, unsigned int position, const char* name);
};

STextureManagerServiceHooks& textureManagerServiceHooks();
// For tests: every entry back to null.
void resetTextureManagerServiceHooks();

}  // namespace detail
}  // namespace video
}  // namespace strova
