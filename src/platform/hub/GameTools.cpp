// The hub's input forwarding to the state stack and the current menu scene.
#include <cstdlib>
#include <cstring>

#include <android/log.h>

#include "IDevice.h"
#include "io/IFileSystem.h"
#include "game/career/BaseCarManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/scene/MenuScene.h"
#include "game/scene/TrackScene.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/driver/IVideoDriver.h"

namespace {

// A line for every touch floods the user's log: it is written only when the launcher asks
// for verbose logging (--verbose, KESTRV9Q_VERBOSE=1).
bool VerboseLog() {
  const char* flag = std::getenv("KESTRV9Q_VERBOSE");
  return flag && std::strcmp(flag, "1") == 0;
}

}  // namespace

void Game::OnTouch(eTouchEvents event, int x, int y, int controllerId) {
  if (VerboseLog())
    __android_log_print(ANDROID_LOG_VERBOSE, "Touch", "%d (%d, %d) controller %d", static_cast<int>(event), x, y,
                        controllerId);
  GetStateStack()->HandleTouch(event, x, y, controllerId);
}

void Game::OnGamePadAction(eGamePadActions action, int pad) { GetStateStack()->HandleGamePadAction(action, pad); }

void Game::OnFlashEvent(VivozuVEEvent& event) { GetStateStack()->HandleFlashEvent(event); }

void Game::OnSetGameData(const char* name, swfcore::FlashFXData& data) {
  GetStateStack()->HandleSetGameData(name, data);
}

namespace {

// The developer overlays' material: a fresh instance of built-in type 3 whose colour
// parameter (shader parameter type 6) is white, or (1, 0, 0, 0.8) when it is four floats.
// The caller keeps it while it draws: the driver lets go of a material that is deleted.
boost::intrusive_ptr<strova::video::CMaterial> SetDebugMaterial(strova::video::IVideoDriver* driver) {
  using namespace strova::video;
  CMaterialRendererManager* manager = driver->getMaterialRendererManager();
  boost::intrusive_ptr<CMaterial> material =
      manager ? manager->createMaterialInstance(EMT_UNLIT_NON_TEXTURED_NO_DEPTH) : nullptr;
  if (!material) return nullptr;
  static uint16_t s_colourId = 0xffff;  // looked up on first use
  if (s_colourId == 0xffff) s_colourId = material->Renderer->getParameterID(EPST_DIFFUSE_COLOR, 0);
  if (const SShaderParameterDef* colour = material->getParameterDef(s_colourId)) {
    if (colour->ValueType == ESPVT_FLOAT4) {
      material->setParameterCvt(s_colourId, 0, strova::core::vector4d<float>(1, 0, 0, 0.8f));
    } else {
      material->setParameterCvt(s_colourId, 0, SColor(255, 255, 255, 255));
    }
  }
  driver->setMaterial(material, material->getTechnique(), nullptr);
  return material;
}

}  // namespace

void Game::HandleMemoryWarning() {
  TrackScene* track = dynamic_cast<TrackScene*>(m_pScene);
  if (!track || !track->GetPlayerCar()) return;
  if (m_warningCode < 0) return;  // nothing raises it: the triangle is never drawn
  strova::video::IVideoDriver* driver = GetGameDriver();
  if (!driver) return;
  const boost::intrusive_ptr<strova::video::CMaterial> material = SetDebugMaterial(driver);
  // Alpha, red, green, blue: green, a blue-green and blue.
  static const strova::video::SColor kColours[3] = {
      strova::video::SColor(0, 255, 0, 255),
      strova::video::SColor(0, 130, 200, 255),
      strova::video::SColor(0, 0, 255, 255),
  };
  if (CustomSceneManager* manager = GetCustomSceneManager()) manager->draw2DTriangle(kColours[m_warningCode % 3]);
}

namespace {
Game::MenuSceneMaker s_menuSceneMaker = nullptr;
}  // namespace

void Game::SetMenuSceneMaker(MenuSceneMaker maker) { s_menuSceneMaker = maker; }

void Game::FreeScene() {
  if (!m_pScene) return;
  BaseScene* scene = m_pScene;
  m_pScene = nullptr;
  delete scene;
}

bool Game::LoadScene() {
  FreeScene();
  if (CustomSceneManager* manager = GetCustomSceneManager()) manager->ClearRenderList();
  const char* file = MenuTable::Current().aMenuDataText(GetStateStack()->m_currentMenu, 3);
  // The race state builds its track scene itself.
  if (!file || std::strcmp(file, "TRACK_SCENE") == 0) return false;
  m_pScene = s_menuSceneMaker ? s_menuSceneMaker(file) : new MenuScene(file);
  if (!m_pScene) return false;
  m_pScene->SceneCreateCamera();
  return m_pScene->GetCamera() != nullptr;
}

namespace {

strova::io::IFileSystem* FileSystem() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getFileSystem() : nullptr;
}

bool ChangeWorkingDirectory(const char* folder) {
  strova::io::IFileSystem* files = FileSystem();
  return files && files->changeWorkingDirectoryTo(folder);
}

}  // namespace

void Game::FileSystemResetWorkingDirectory() { ChangeWorkingDirectory(GetDataFolder()); }

namespace {

const char* const kTrafficPacks[] = {
    "TrafficCar/Forklift/Forklift.traffic",
    "TrafficCar/Hatch/hatch.traffic",
    "TrafficCar/SUV/suv.traffic",
    "TrafficCar/Taxi/taxi.traffic",
    "TrafficCar/TrafficBarracuda/TrafficBarracuda.traffic",
    "TrafficCar/TrafficCorola/TrafficCorola.traffic",
    "TrafficCar/TrafficPlymouth/TrafficPlymouth.traffic",
    "TrafficCar/TrafficTruck/TrafficTruck.traffic",
    "TrafficCar/Van/van.traffic",
};

const char* const kTrackPacks[] = {
    "Track/Alps/Alps.track",       "Track/Bahamas/Bahamas.track",       "Track/CapeTown/CapeTown.track",
    "Track/Havana/Havana.track",   "Track/Iceland/Iceland.track",       "Track/LA/LA.track",
    "Track/Monaco/Monaco.track",   "Track/Moscow/Moscow.track",         "Track/NewOrleans/NewOrleans.track",
    "Track/NewYork/NewYork.track", "Track/Shanghai/Shanghai.track",     "Track/Tokyo/Tokyo.track",
};

}  // namespace

strova::core::vector<strova::core::stringc> Game::GetResourceFileList(const char* folder, char* extension) {
  strova::core::vector<strova::core::stringc> list;
  strova::core::stringc path(GetDataFolder());
  if (folder) {
    path += folder;
    path += "/";
  }
  // A failed change leaves the list empty and the working directory as it was.
  if (!ChangeWorkingDirectory(path.c_str())) return list;
  const char* kind = extension ? extension : "";
  if (std::strcmp(kind, ".car") == 0) {
    // The catalogue's packs in catalogue order: "Car/<the file name without its
    // extension>/<the file name>".
    for (const char* name : CarFileNames) {
      const strova::core::stringc file = name;
      list.push_back("Car/" + file.substr(0, file.rfind('.')) + "/" + file);
    }
  } else if (std::strcmp(kind, ".traffic") == 0) {
    for (const char* pack : kTrafficPacks) list.push_back(pack);
  } else if (std::strcmp(kind, ".track") == 0) {
    for (const char* pack : kTrackPacks) list.push_back(pack);
  }
  ChangeWorkingDirectory(GetDataFolder());
  return list;
}
