/*
 * Forwards each Collada database operation to a function pointer in one process-wide table, so the
 * materials code needs no link to the loader. A wrapper checks its own entry and, in several
 * cases, the object it is given, then passes the arguments on unchanged; a failed check yields
 * null, an empty pointer or an empty text. Callers can therefore chain open, construct and close
 * without testing the database pointer between the steps.
 */
#include "video/material/ColladaDatabaseHooks.h"

#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace video {
namespace detail {

SColladaDatabaseHooks& colladaDatabaseHooks() {
  // Built on the first call with every entry null, so code that runs during static initialisation
  // can already fill it.
  static SColladaDatabaseHooks hooks = SColladaDatabaseHooks();
  return hooks;
}

// Overwrites the entries in place, so references to the table stay valid.
void resetColladaDatabaseHooks() { colladaDatabaseHooks() = SColladaDatabaseHooks(); }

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

collada::CColladaDatabase* openColladaDatabase(io::IReadFile* file, collada::CColladaFactory* factory) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  return hooks.openFile && file ? hooks.openFile(file, factory) : nullptr;
}

boost::intrusive_ptr<CMaterial> constructColladaMaterial(collada::CColladaDatabase* database, IVideoDriver* driver,
                                                         int index, scene::ISceneNode* root) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  if (!database || !hooks.constructMaterial) return boost::intrusive_ptr<CMaterial>();
  return hooks.constructMaterial(database, driver, index, root);
}

void closeColladaDatabase(collada::CColladaDatabase* database) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  if (database && hooks.close) hooks.close(database);
}

const char* colladaEffectFileName(const char* effectName) {
  SColladaDatabaseHooks& hooks = colladaDatabaseHooks();
  // A hook that finds nothing may return null; callers still get a text they can read.
  const char* name = hooks.effectFileName && effectName ? hooks.effectFileName(effectName) : nullptr;
  return name ? name : "";
}

}  // namespace detail
}  // namespace video
}  // namespace strova
