// The device's creation of the resource file manager, and the hooks through which the
// materials below the asset layer reach the scene files.
#include "DeviceServiceHooks.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace collada {

namespace {

CColladaDatabase* openDatabase(const char* fileName, CColladaFactory* factory) {
  CColladaDatabase* database = new CColladaDatabase(fileName, factory);
  if (!database->getResFile()) {
    delete database;
    return nullptr;
  }
  return database;
}

void closeDatabase(CColladaDatabase* database) { delete database; }

boost::intrusive_ptr<video::CMaterialRenderer> constructEffect(CColladaDatabase* database,
                                                               video::IVideoDriver* driver, const char* effectName,
                                                               scene::ISceneNode*) {
  // No asset root node reaches the materials below the asset layer: the manager's own
  // requests (built-ins, technique maps) come without one.
  // A file without the effect builds nothing (no pink stand-in for a built-in).
  const res::Record effect = database->getEffect(effectName);
  if (!effect) return nullptr;
  return database->constructEffect(driver, effect, nullptr);
}

const char* effectFileName(const char* effectName) {
  CResFileManager* manager = CResFileManager::Inst;
  if (!manager) return nullptr;
  for (const CResFileManager::FileMap::value_type& entry : manager->getFiles()) {
    CColladaDatabase database(entry.second, &CColladaDatabase::DefaultFactory);
    if (database.getEffect(effectName)) return entry.second->getName().c_str();
  }
  return nullptr;
}

}  // namespace

CResFileManager* createResFileManager(IDevice* device) {
  installSceneFileHooks();
  return new CResFileManager(device);
}

void dropResFileManager(CResFileManager* manager) {
  if (manager) manager->drop();
}

void installSceneFileHooks() {
  video::detail::SColladaDatabaseHooks& hooks = video::detail::colladaDatabaseHooks();
  hooks.open = &openDatabase;
  hooks.close = &closeDatabase;
  hooks.constructEffect = &constructEffect;
  hooks.effectFileName = &effectFileName;
}

}  // namespace collada
}  // namespace strova
