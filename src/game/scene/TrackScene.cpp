// The track scene's construction (the texture list), the texture preloading and the
// teardown in its fixed order.
#include "game/scene/TrackScene.h"

#include <cstring>

#include "game/car/RaceCar.h"
#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "game/scene/TrackEffects.h"
#include "io/CZipReader.h"
#include "io/IReadFile.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/CTextureManager.h"

using namespace strova;

namespace {

// Counts the closing zero, so a piece of text holds at most 511 characters.
const int kLineBuffer = 512;

// Null whenever the scene manager or its driver is absent, which each caller tests for.
video::CTextureManager* textureManager() {
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
  return driver ? driver->getTextureManager() : nullptr;
}

// Asks the manager to let go of the texture first, while this reference still names it, then gives
// up the reference. Clearing it makes a second call harmless.
void removeTexture(TrackScene::TexturePtr& texture) {
  if (!texture) return;
  if (video::CTextureManager* textures = textureManager()) textures->removeTexture(texture);
  texture = nullptr;
}

// Only the letters a to z change.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Case-sensitive, and only the first match changes. The result tells the caller whether to try the
// other spelling.
bool replaceFirst(std::string& text, const char* from, const char* to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, std::strlen(from), to);
  return true;
}

// The texture the manager finds or loads under the name, keyed by the key's upper case.
bool ask(video::CTextureManager* textures, const std::string& file, std::string& key) {
  // The key is overwritten even when the request fails, so after several tries it holds the last
  // name asked for.
  key = file;
  return textures && textures->getTexture(file.c_str(), upper(key).c_str()) != nullptr;
}

void removeNode(scene::ISceneNode*& node) {
  // The pointer is cleared after the node leaves the graph, so no later step can reach it.
  if (node) node->remove();
  node = nullptr;
}

}  // namespace

TrackScene::TrackScene(int track)
    : BaseScene("TRACK_SCENE"), m_carsNode(nullptr), m_roadBatchNode(nullptr), m_lowResBatchNode(nullptr),
      m_skyBoxNode(nullptr), m_sunPosition(0, 0, 0), m_lensFlareNode(nullptr), m_isCarInShadow(false),
      m_trails{nullptr, nullptr, nullptr}, m_carCount(0), m_loadedCarCount(0), m_textureIndex(0),
      m_lensFlareHidden(false), m_sunDirection(0, 0, 0), m_clutchSoundId(-1), m_floorSoundSlot(-1),
      m_driftSoundId(0), m_driftVolume(0), m_playerSoundRpm(0), m_playerLastRpm(0), m_isRpmDropped(false),
      m_grindTimer(-1), m_voiceRank(0), m_rankGainTimer(0), m_nitroSoundLevel(-1), m_impactSoundId(-1),
      m_isAdrenalineActive(false), m_adrenalineCount(0), m_levelBuilt(false) {
  // Must come before ReadTextureList, which finds the archive through the current track.
  BaseScene::m_currentTrack = track;
  InstallTrackSceneRaceView();
  ReadTextureList();
  scene::CSceneManager* smgr = BaseScene::SceneManager();
  if (video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr) driver->removeUnused();
}

std::string TrackScene::Stem(const char* name) {
  const std::string text = name ? name : "";
  // The last dot counts wherever it stands: "a.b.track" gives "a.b", and "a.b/c" gives "a".
  const size_t dot = text.rfind('.');
  return dot == std::string::npos ? text : text.substr(0, dot);
}

void TrackScene::ReadTextureList() {
  m_textureNames.clear();
  m_textureIndex = 0;
  // A pack named "city.track" leads to the archive "city.bdae". If the list cannot be opened, the
  // names stay empty and the first LoadTextures call reports the end.
  const std::string archive = Stem(TrackManager::GetInstance()->GetTrackFileName(m_currentTrack)) + ".bdae";
  io::CZipReader* zip = new io::CZipReader(archive.c_str(), true, true, 0);
  if (io::IReadFile* list = zip->openFile("dependancies.txt")) {
    char line[kLineBuffer];
    while (list->getPos() < list->getSize()) {
      const long before = list->getPos();
      ReadLine(list, line, kLineBuffer);
      // Only lines with a lower-case ".tga" count as textures; blank lines and other files drop
      // out here.
      if (std::strstr(line, ".tga")) m_textureNames.push_back(line);
      if (list->getPos() == before) break;  // a read that moves nothing ends the list
    }
    list->drop();
  }
  zip->drop();
}

void TrackScene::ReadLine(io::IReadFile* file, char* buffer, int size) {
  if (!buffer || size < 1) return;
  buffer[0] = 0;
  if (size < 2 || !file) return;
  int stored = 0;
  char c = 0;
  // A line that fills the buffer is cut and its rest comes back as the next line. With size 4,
  // "abcdef" is read as "abc" and then "def". Reading byte by byte leaves the file just after the
  // line feed.
  while (stored < size - 1 && file->read(&c, 1) == 1) {
    if (c == '\n') break;
    if (c != '\r') buffer[stored++] = c;
  }
  buffer[stored] = 0;
}

int TrackScene::LoadTextures() {
  // The call that asks for the last texture still returns 0. Three names therefore take four
  // calls, answering 0, 0, 0 and 1. A texture that fails to load is not retried, as the index
  // moves on regardless.
  if (m_textureIndex >= static_cast<int>(m_textureNames.size())) return 1;
  LoadTexture(m_textureIndex);
  ++m_textureIndex;
  return 0;
}

void TrackScene::LoadTexture(int index) {
  std::string name = m_textureNames[index];
  const std::string& pattern = Application::m_TextureHashnamePattern.c_str();
  // An empty pattern matches each name, so all of them get the suffix. It goes behind the whole
  // name, after ".tga".
  if (pattern.empty() || name.find(pattern) != std::string::npos) name += Application::m_TextureHashnameSuffix.c_str();
  std::string file = name;
  std::string key = name;
  const bool lowRes = DeviceConfig::s_isLowResPlatform;
  // Low-resolution devices ask for the PVRTC2 variant instead: "road_PVRTC4.tga" becomes
  // "road_PVRTC2.tga". File and key change together, so the texture is registered under the name
  // really loaded.
  if (lowRes && (file.find("PVRTC4") != std::string::npos || file.find("pvrtc4") != std::string::npos)) {
    if (replaceFirst(file, "PVRTC4", "PVRTC2")) {
      replaceFirst(key, "PVRTC4", "PVRTC2");
    } else {
      replaceFirst(file, "pvrtc4", "pvrtc2");
      replaceFirst(key, "pvrtc4", "pvrtc2");
    }
  }
  video::CTextureManager* textures = textureManager();
  if (Application::m_CheckForMipmap) {
    size_t found = file.find("NOMIPMAP");
    // A marker at the very start counts as not found, and the lower-case spelling is tried. Only a
    // cut above 0 is used below, so some text must stand before the marker.
    if (found == std::string::npos || found == 0) found = file.find("nomipmap");
    const long cut = found == std::string::npos ? -1 : static_cast<long>(found);
    std::string plain = file;
    // Nine characters go: the eight of the marker and the one behind it. "road_NOMIPMAP_a.tga" is
    // cut at 5 and becomes "road_a.tga".
    if (cut > 0) plain.erase(static_cast<size_t>(cut), 9);
    // The first name that yields a texture wins. For that example a low-resolution device tries
    // "lowRes_road_NOMIPMAP_a.tga", then "lowRes_road_a.tga", then "road_a.tga", and last the
    // marked name itself. Other devices start at the third.
    if (lowRes && ask(textures, "lowRes_" + file, key)) return;
    if (lowRes && cut > 0 && ask(textures, "lowRes_" + plain, key)) return;
    if (cut > 0 && ask(textures, plain, key)) return;
  }
  if (textures) textures->getTexture(file.c_str(), upper(key).c_str());
}

TrafficCar* TrackScene::GetTrafficCar(int index) {
  // Peeking copes with a manager that does not exist, which here simply means no traffic.
  TrafficManager* traffic = TrafficManager::PeekInstance();
  return traffic ? traffic->GetTrafficCar(index) : nullptr;
}

int TrackScene::GetTrafficCount() {
  TrafficManager* traffic = TrafficManager::PeekInstance();
  return traffic ? traffic->GetTrafficCount() : 0;
}

RaceCar* TrackScene::GetCar(int index) {
  // Any index outside the list gives null, so GetPlayerCar is also null until the first car has
  // been loaded.
  return index >= 0 && index < static_cast<int>(m_raceCars.size()) ? m_raceCars[index] : nullptr;
}

void TrackScene::ActivateNitroLine(bool show) {
  // The node may be absent, and then the call does nothing.
  if (m_nitroLineNode) m_nitroLineNode->setVisible(show);
}

TrackScene::~TrackScene() {
  m_carSounds.clear();
  ClearMaterialTable();
  SceneObjectManager::ManageInstance(true);
  // This setting is static and outlives the scene, so it is put to a fixed value for whatever runs
  // next.
  DeviceConfig::s_GameplayFactorLOD = 0.6f;
  delete CCollisionManager::s_pInstance;
  // The pointer is shared by the whole program; cleared, it cannot lead later code to the deleted
  // manager.
  CCollisionManager::s_pInstance = nullptr;
  if (NavLineManager* lines = NavLineManager::PeekInstance()) lines->Uninit();
  if (TrafficManager* traffic = TrafficManager::PeekInstance()) traffic->Uninit();
  removeNode(m_lowResBatchNode);
  removeNode(m_roadBatchNode);
  removeNode(m_skyBoxNode);
  removeNode(m_lensFlareNode);
  removeTexture(m_lensFlareTexture);
  while (!m_raceCars.empty()) {
    // Each car leaves the list before it is deleted, so GetCar cannot hand out a car whose
    // destructor is running.
    RaceCar* car = m_raceCars.back();
    m_raceCars.pop_back();
    delete car;
  }
  // Cars taken out by RemoveCar are no longer in m_raceCars, so they need a loop of their own and
  // are not deleted twice.
  for (RaceCar* car : m_removedCars) delete car;
  m_removedCars.clear();
  // This list only borrows its cars, as do the two sorted lists cleared below; by now the cars are
  // gone and the pointers must not be used.
  m_allCars.clear();
  for (int i = 0; i < 3; ++i) {
    removeTexture(m_trailTextures[i]);
    // Trails are handed back through Effects, the same interface that offers AddTrail, and a slot
    // that was never filled is skipped.
    if (m_trails[i]) Effects().RemoveTrail(m_trails[i]);
    m_trails[i] = nullptr;
  }
  for (TexturePtr& rank : m_rankTextures) removeTexture(rank);
  // Attached at the end of loading, the graph holds it; before that the scene's reference.
  if (m_carsNode && m_carsNode->getParent()) m_carsNode->remove();
  else if (m_carsNode) m_carsNode->drop();
  m_carsNode = nullptr;
  m_carsByRank.clear();
  m_carsByCollectedItems.clear();
  m_textureNames.clear();
}
