#include "video/material/ColladaDatabaseHooks.h"

#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace video {
namespace detail {

SColladaDatabaseHooks& colladaDatabaseHooks() {
  static SColladaDatabaseHooks hooks = {nullptr, nullptr, nullptr, nullptr};
  return hooks;
}

void resetColladaDatabaseHooks() { colladaDatabaseHooks() = SColladaDatabaseHooks{nullptr, nullptr, nullptr, nullptr}; }

collada::CColladaDatabase* openColladaDatabase(const char* fileName, collada::CColladaFactory* factory) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  return hooks.open ? hooks.open(fileName, factory) : nullptr;
}

boost::intrusive_ptr<CMaterialRenderer> constructColladaEffect(collada::CColladaDatabase* database,
                                                               IVideoDriver* driver, const char* effectName,
                                                               scene::ISceneNode* root) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  if (!database || !hooks.constructEffect) return boost::intrusive_ptr<CMaterialRenderer>();
  return hooks.constructEffect(database, driver, effectName, root);
}

void closeColladaDatabase(collada::CColladaDatabase* database) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  if (database && hooks.close) hooks.close(database);
}

const char* colladaEffectFileName(const char* effectName) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  const char* name = hooks.effectFileName && effectName ? hooks.effectFileName(effectName) : nullptr;
  return name ? name : "";
}

}  // namespace detail
}  // namespace video
}  // namespace strova
