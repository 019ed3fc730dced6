// The device's creation of the resource file manager, and the hooks through which the
// materials below the asset layer reach the scene files.
#include "DeviceServiceHooks.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/animation/CColladaSceneNodeAnimator.h"
#include "collada/file/CResFileManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/ParticleNodeSupport.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/MeshServiceHooks.h"
#include "video/material/CMaterial.h"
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

CColladaDatabase* openDatabaseFile(io::IReadFile* file, CColladaFactory* factory) {
  CColladaDatabase* database = new CColladaDatabase(file, factory);
  if (!database->getResFile()) {
    delete database;
    return nullptr;
  }
  return database;
}

boost::intrusive_ptr<video::CMaterial> constructMaterial(CColladaDatabase* database, video::IVideoDriver* driver,
                                                         int index, scene::ISceneNode* root) {
  if (!database->getMaterial(index)) return nullptr;
  return database->constructMaterial(driver, index, dynamic_cast<CRootSceneNode*>(root));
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

// The mesh cache's road for ".bdae" names: the scene of the open file, built with the
// default factory for the scene manager's driver.
scene::ISceneNode* constructSceneFromFile(scene::CSceneManager* manager, io::IReadFile* file,
                                          scene::ISceneNodeAnimator** animator) {
  if (animator) *animator = nullptr;
  CResFile* loaded = CResFileManager::Inst && file ? CResFileManager::Inst->load(file, false, nullptr, false) : nullptr;
  if (!loaded) return nullptr;
  const CColladaDatabase database(loaded, &CColladaDatabase::DefaultFactory);
  CRootSceneNode* root = database.constructScene(manager ? manager->getVideoDriver() : nullptr);
  // The file's clip animator, for the loader to add to the root.
  if (root && animator) *animator = database.constructAnimator();
  return root;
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
  hooks.openFile = &openDatabaseFile;
  hooks.constructMaterial = &constructMaterial;
  scene::detail::meshServiceHooks().constructSceneFromFile = &constructSceneFromFile;
  installParticleNodeHooks();
}

}  // namespace collada
}  // namespace strova
