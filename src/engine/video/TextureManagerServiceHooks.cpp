#include "video/TextureManagerServiceHooks.h"

namespace strova {
namespace video {
namespace detail {

STextureManagerServiceHooks& textureManagerServiceHooks() {
  static STextureManagerServiceHooks hooks = {};
  return hooks;
}

void resetTextureManagerServiceHooks() { textureManagerServiceHooks() = STextureManagerServiceHooks(); }

}  // namespace detail
}  // namespace video
}  // namespace strova
