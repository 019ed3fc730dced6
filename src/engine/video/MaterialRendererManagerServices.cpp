/*
 * Supplies the four functions through which the video driver reaches the material renderer manager
 * without calling its class directly. installMaterialRendererManagerServices stores their
 * addresses in the shared hook table, and they run later, when the driver calls through it.
 */
#include "video/MaterialRendererManagerServices.h"

#include "video/CMaterialRendererManager.h"
#include "video/VideoDriverServiceHooks.h"

namespace strova {
namespace video {
namespace detail {

namespace {

CMaterialRendererManager* createManager(IVideoDriver* driver) { return new CMaterialRendererManager(driver); }

void deleteManager(CMaterialRendererManager* manager) { delete manager; }

// The driver's clean-up order: bakers, then shared instances nobody else holds, then the
// renderers that only the registry still holds.
void removeUnused(CMaterialRendererManager* manager) {
  manager->removeAllBatchBaker();
  manager->clearUnusedInstances();
  manager->getMaterialRenderers().removeAll(false);
}

boost::intrusive_ptr<CMaterial> createInstance(CMaterialRendererManager* manager, unsigned int type) {
  // The hook takes a plain number, so the range is checked before the cast; EMT_COUNT and above
  // give a null pointer.
  if (type >= EMT_COUNT) return boost::intrusive_ptr<CMaterial>();
  return manager->createMaterialInstance(static_cast<E_MATERIAL_TYPE>(type));
}

}  // namespace

void installMaterialRendererManagerServices() {
  SVideoDriverServiceHooks& hooks = videoDriverServiceHooks();
  // Each entry is tested by itself, so one set earlier by other code stays, and a second call
  // changes nothing.
  if (!hooks.createMaterialRendererManager) hooks.createMaterialRendererManager = &createManager;
  if (!hooks.deleteMaterialRendererManager) hooks.deleteMaterialRendererManager = &deleteManager;
  if (!hooks.removeUnusedMaterialRenderers) hooks.removeUnusedMaterialRenderers = &removeUnused;
  if (!hooks.createMaterialInstance) hooks.createMaterialInstance = &createInstance;
}

}  // namespace detail
}  // namespace video
}  // namespace strova
