#include "video/TextureManagerServiceHooks.h"

#include "video/CTextureManager.h"

namespace strova {
namespace video {
namespace detail {

namespace {

ITexture* managerPlaceHolder(CTextureManager* manager, unsigned int kind, E_TEXTURE_TYPE type) {
  return manager->getPlaceHolder(kind == 0 ? CTextureManager::EPH_NOT_FOUND : CTextureManager::EPH_BIND_FAILED,
                                 type);
}

// The texture manager is part of the engine: its placeholders are there from the start.
STextureManagerServiceHooks defaultHooks() {
  STextureManagerServiceHooks hooks = {};
  hooks.getPlaceHolder = &managerPlaceHolder;
  return hooks;
}

}  // namespace

STextureManagerServiceHooks& textureManagerServiceHooks() {
  static STextureManagerServiceHooks hooks = defaultHooks();
  return hooks;
}

void resetTextureManagerServiceHooks() { textureManagerServiceHooks() = defaultHooks(); }

}  // namespace detail
}  // namespace video
}  // namespace strova
