// Where the video driver reaches the texture manager and the material renderer manager,
// which belong to subsystems built above the driver layer.
//
// The driver creates a manager that it was not given, deletes the ones it created, and
// asks them to drop unused entries and device resources. Each subsystem fills its entries
// when it is linked in; an entry left null means the manager is not part of the program
// and the driver does without it.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
namespace video {

class IVideoDriver;
class CMaterialRendererManager;
class CTextureManager;
class CMaterial;

namespace detail {

struct SVideoDriverServiceHooks {
  // CTextureManager(driver), its deletion, clearDriverSpecificResources, and the removal
  // of unused placeholders and textures (clearPlaceHolders, then removeAll(false)).
  CTextureManager* (*createTextureManager)(IVideoDriver* driver);
  void (*deleteTextureManager)(CTextureManager* manager);
  void (*clearTextureDriverResources)(CTextureManager* manager);
  void (*removeUnusedTextures)(CTextureManager* manager);

  // CMaterialRendererManager(driver), its deletion, and the removal of batch bakers,
  // unused instances and renderers nothing else holds.
  CMaterialRendererManager* (*createMaterialRendererManager)(IVideoDriver* driver);
  void (*deleteMaterialRendererManager)(CMaterialRendererManager* manager);
  void (*removeUnusedMaterialRenderers)(CMaterialRendererManager* manager);
  // createMaterialInstance: a new instance of a built-in renderer (an E_MATERIAL_TYPE value).
  boost::intrusive_ptr<CMaterial> (*createMaterialInstance)(CMaterialRendererManager* manager, unsigned int type);
};

SVideoDriverServiceHooks& videoDriverServiceHooks();
// For tests: every entry back to its default: the texture manager's entries are the
// engine's own (CTextureManager.h), the others null.
void resetVideoDriverServiceHooks();

}  // namespace detail
}  // namespace video
}  // namespace strova
