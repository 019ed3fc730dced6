// The track scene's loading steps after the textures: the level and collision scenes
// with the navigation lines, the nitro line, the level objects, the finishing settings and
// the rank textures.
#include <cstdio>

#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/render/CustomColladaFactory.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackInfoFields.h"
#include "game/scene/TrackScene.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "collada/nodes/CRootSceneNode.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

namespace {

scene::CSceneManager* sceneManager() { return BaseScene::SceneManager(); }
video::IVideoDriver* driver() {
  scene::CSceneManager* smgr = sceneManager();
  return smgr ? smgr->getVideoDriver() : nullptr;
}

// The application's collada factory (a process-wide one while no application exists).
CustomColladaFactory* gameColladaFactory() { return &GameColladaFactory(); }

// Returns a node whose reference belongs to the caller, or null if there is no driver or the file
// cannot be opened. The database lives only for this call.
scene::ISceneNode* buildScene(const std::string& file, collada::CColladaFactory* factory) {
  video::IVideoDriver* video = driver();
  if (!video) return nullptr;
  collada::CColladaDatabase database(file.c_str(), factory);
  if (!database.getResFile()) return nullptr;
  return database.constructScene(video);
}

void logMissing(const char* what, const std::string& file) {
  os::Printer::log(what, file.c_str(), ELOG_WARNING);
}

int info(int field) { return TrackManager::GetInstance()->GetTrackInfo(BaseScene::m_currentTrack, field); }

}  // namespace

// GetPackFile hands over a reference, so the name is copied into a string before the pack is
// dropped. An empty result means that the track has no pack, and callers must check for it before
// they build file names.
std::string TrackScene::PackStem() const {
  io::IReadFile* pack = TrackManager::GetInstance()->GetPackFile(m_currentTrack, 1);
  if (!pack) return std::string();
  const std::string stem = Stem(pack->getFileName().c_str());
  pack->drop();
  return stem;
}

void TrackScene::LoadLevelGeometry() {
  const std::string stem = PackStem();
  const std::string file = stem + ".bdae";
  collada::CResFileManager* resFiles = collada::CResFileManager::Inst;
  const bool autoUnload = resFiles && resFiles->getAutoUnload();
  // Auto-unload is off only while the level is built. The earlier setting is put back right after
  // the build, before the failure check, so a failed load does not leave it changed.
  if (resFiles) resFiles->setAutoUnload(false);
  scene::ISceneNode* level = stem.empty() ? nullptr : buildScene(file, gameColladaFactory());
  if (resFiles) resFiles->setAutoUnload(autoUnload);
  scene::CSceneManager* smgr = sceneManager();
  if (!level || !smgr) {
    logMissing("The track's level scene cannot be built; the track stays empty:", file);
    // The node may have been built while the scene manager is missing; its reference has to be
    // given up here, since no parent will take it.
    if (level) level->drop();
    return;
  }
  m_sceneNode = level;
  smgr->getRootSceneNode()->addChild(level);
  // Gives up the reference from buildScene once the root has the node as a child. From here
  // m_sceneNode is a plain pointer that is valid only as long as the scene graph keeps the node.
  level->drop();
  SceneHelper::SetNodeFogLightingEnabled(m_sceneNode, true, false);
}

// Needs the node from LoadLevelGeometry. It is the one loading step that sets m_levelBuilt, on
// which the nitro line, the level objects and the finishing step depend; if it fails, they all
// return without doing anything.
void TrackScene::LoadLevelCollision() {
  if (!m_sceneNode) return;
  const std::string file = PackStem() + "Col.bdae";
  scene::ISceneNode* collision = buildScene(file, nullptr);
  scene::CSceneManager* smgr = sceneManager();
  if (!collision || !smgr) {
    logMissing("The track's collision scene cannot be built; the track stays empty:", file);
    if (collision) collision->drop();
    return;
  }
  NavLineManager* lines = Game::GetNavLineMgr();
  // The navigation lines are set up in two halves around the new collision manager: the first half
  // takes the level node, the second runs once s_pInstance points to the new manager. The order of
  // these calls must stay.
  lines->NavLineInitPreCollInit(m_sceneNode);
  delete CCollisionManager::s_pInstance;
  // The manager keeps the collision scene's one reference.
  CCollisionManager::s_pInstance = new CCollisionManager(collision, smgr->getRootSceneNode());
  lines->NavLineInitPostCollInit();
  m_levelBuilt = true;
}

void TrackScene::LoadNitroLine() {
  if (!m_levelBuilt) return;
  const std::string stem = PackStem();
  if (stem.empty()) return;
  // A missing nitro line is not logged and leaves the pointer null, so users must check it. The
  // node is not added to the scene graph here and keeps the reference that buildScene returned.
  m_nitroLineNode = buildScene(stem + "NitroLine.bdae", nullptr);
  if (m_nitroLineNode) m_nitroLineNode->setVisible(false);
}

void TrackScene::LoadLevelObjects() {
  if (!m_levelBuilt) return;
  io::IReadFile* pack = TrackManager::GetInstance()->GetPackFile(m_currentTrack, 1);
  if (!pack) return;
  // The pack is opened anew and dropped straight after the call, as the loader is given no
  // reference to keep.
  SceneObjectManager::ManageInstance(false)->LoadLevel(pack);
  pack->drop();
}

// Has to run after the nodes it passes on have been created, since the material effects are given
// the pointers as they are at this moment.
void TrackScene::LoadFinalize() {
  if (!m_levelBuilt) return;
  const int weather = info(TIF_WEATHER);
  // Field value 0 selects weather type 1 and value 1 selects type 2; with other values the weather
  // manager is left as it was.
  if (weather == 0) Game::GetWeatherManager()->SetWeatherType(1, 15, 500, 90, 3);
  if (weather == 1) Game::GetWeatherManager()->SetWeatherType(2, 15, 500, 90, 3);
  // Stored even when there is no flare node, so the track's choice is still known later.
  m_lensFlareHidden = info(TIF_NO_FLARE) == 1;
  if (m_lensFlareNode) m_lensFlareNode->setVisible(!m_lensFlareHidden);
  m_materialEffects.Init(m_sceneNode, m_extraNode, m_roadBatchNode, m_lowResBatchNode, m_batchGridNode);
  const float device = DeviceConfig::GetDeviceFactorLOD();
  // A device factor of -1 means that the device sets none, and the track's percentage is used
  // instead: 75 becomes 0.75.
  DeviceConfig::s_GameplayFactorLOD = device != -1.0f ? device : info(TIF_LOD_PERCENT) / 100.0f;
}

void TrackScene::LoadRankTextures() {
  video::IVideoDriver* video = driver();
  video::CTextureManager* textures = video ? video->getTextureManager() : nullptr;
  if (!textures) return;
  for (int i = 1; i <= 6; ++i) {
    char name[32];
    std::snprintf(name, sizeof(name), "rank_%d.tga", i);
    // File numbers start at 1 and the array at 0, so rank_1.tga lands in slot 0 and rank_6.tga in
    // slot 5. Without a texture manager the array is left untouched.
    m_rankTextures[i - 1] = textures->getTexture(name, name);
  }
}
