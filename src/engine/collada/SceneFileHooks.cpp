// The device's creation of the resource file manager, and the hooks through which the
// materials below the asset layer reach the scene files.
#include "DeviceServiceHooks.h"
#include "collada/CColladaDatabase.h"
#include "collada/CResFileManager.h"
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
  hooks.effectFileName = &effectFileName;
}

}  // namespace collada
}  // namespace strova
