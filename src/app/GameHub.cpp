// The hub's life: creation with the engine device and the managers, the second start-up
// stage Init, and the teardown, each in its fixed order.
#include <android/log.h>

#include <cstdlib>
#include <cstring>

#include "IDevice.h"
#include "SCreationParameters.h"
#include "collada/file/CResFileManager.h"
#include "createDevice.h"
#include "game/render/CustomResFactory.h"
#include "game/career/ResultManager.h"
#include "game/career/UnlockManager.h"
#include "game/sound/SoundManager.h"
#include "io/IFileSystem.h"
#include "io/SObfuscationScheme.h"
#include "os/Printer.h"
#include "platform/Application.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"

namespace {

const char kTag[] = "Game";

// TextureZipFileNames: the texture archives, in the order they are searched.
const char* const TextureZipFileNames[] = {
    "trackTextures.zip",   "carTextures.zip",   "trafficTextures.zip",
    "objectsTextures.zip", "sceneTextures.zip", "particleTextures.zip",
};

const char kAssetNameMap[] = "file000000.dat";
const char kDefaultGuiFont[] = "font_simple1.bmp";

// The main-menu state toggles the frame-statistics line; a developer (and the launcher's
// --show-fps) can have it on from the start with KESTRV9Q_SHOW_FPS=1.
bool FpsLineOnAtStart() {
  const char* value = std::getenv("KESTRV9Q_SHOW_FPS");
  return value && std::strcmp(value, "1") == 0;
}

void Make(seam::eHubManager manager) { seam::HubManagers().ManageInstance(manager, false); }
void Delete(seam::eHubManager manager) { seam::HubManagers().ManageInstance(manager, true); }

}  // namespace

Game::DeviceParametersHook Game::s_deviceParametersHook = nullptr;

void Game::SetDeviceParametersHook(DeviceParametersHook hook) { s_deviceParametersHook = hook; }

void* Game::operator new(size_t size) noexcept { return CustomAlloc(static_cast<unsigned>(size)); }
void Game::operator delete(void* block) noexcept { CustomFree(block); }

void Game::CreateGame() {
  DestroyGame();
  new Game();  // the constructor stores itself in s_pInstance
}

void Game::DestroyGame() {
  Game* hub = s_pInstance;
  if (!hub) return;
  delete hub;  // the managers' teardown still reaches the hub through s_pInstance
  s_pInstance = nullptr;
}

strova::IEventReceiver* Game::GetApp() { return Application::s_pInstance; }

strova::IDevice* GetGameDevice() { return Game::s_pInstance ? Game::s_pInstance->m_pDevice : nullptr; }

strova::video::IVideoDriver* GetGameDriver() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getVideoDriver() : nullptr;
}

Game::Game() {
  m_pResFactory = new CustomResFactory();
  m_gameTime = 0;
  m_showFPS = FpsLineOnAtStart();

  // Driver type 1 (OpenGL ES 2) whatever the application's type; that type only decides
  // the stencil buffer (and, at Init, the post-effect chain).
  strova::SCreationParameters params;
  params.driverType = strova::video::EDT_OGLES2;
  params.windowSize = strova::core::dimension2d<int>(NATIVE_SCREEN_WIDTH, NATIVE_SCREEN_HEIGHT);
  params.bits = 16;
  params.fullscreen = false;
  params.stencilBuffer = Application::m_DriverType != 0;
  params.extraFlag = false;
  params.eventReceiver = GetApp();
  if (s_deviceParametersHook) s_deviceParametersHook(params);
  m_pDevice = strova::createDeviceEx(params);
  if (!m_pDevice && params.driverType != strova::video::EDT_NULL) {
    // Without an OpenGL ES 2 driver the game still runs, drawing nothing.
    __android_log_print(ANDROID_LOG_ERROR, kTag, "no OpenGL ES 2 driver: the game runs on the null driver");
    params.driverType = strova::video::EDT_NULL;
    m_pDevice = strova::createDeviceEx(params);
  }
  if (m_pDevice) m_pSceneManager = m_pDevice->getSceneManager();

  seam::Strings().CreateStringManager();
  m_pScene = nullptr;
  if (strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst)
    files->setResFactory(m_pResFactory);

  s_pInstance = this;  // from here on the getters work

  Make(seam::HM_SWF);
  Make(seam::HM_FLASH_DB);
  Make(seam::HM_RAYCAST);
  GetStateStack();
  GetAccelerometer();
  GetGyroscope();
  Make(seam::HM_SCRIPT);
  Make(seam::HM_TROPHY);
  Make(seam::HM_NAVLINE);
  Make(seam::HM_TRAFFIC);
  GetSoundManager();
  Make(seam::HM_WEATHER);
  Make(seam::HM_IO);
  Make(seam::HM_PROFILE);

  SetRaceType(eRaceType(0), -1);
}

bool Game::Init() {
  MenuTable::Current().MenuDataInit();

  Application* app = Application::s_pInstance;
  strova::core::stringc path(app ? app->m_dataPath.c_str() : GetDataFolder());
  strova::os::Printer::logf("------ PATH = %s", path.c_str());
  if (app) app->m_dataPath = path;

  strova::io::IFileSystem* files = m_pDevice ? m_pDevice->getFileSystem() : nullptr;
  if (files) {
    files->changeWorkingDirectoryTo(path.c_str());
    files->addObfuscationFileMap(kAssetNameMap, strova::io::SObfuscationScheme::Key, "");
  }
  // Uploads from here on keep no client copy of the pixels.
  if (strova::video::IVideoDriver* driver = GetGameDriver()) {
    if (strova::video::CTextureManager* textures = driver->getTextureManager())
      textures->setCreationFlags(textures->getCreationFlags() & ~strova::video::CTextureManager::ETCF_KEEP_CLIENT_DATA);
  }

  FlashMovies::Current().SWFInit();
  seam::Strings().InitStrings(1);

  if (files) {
    for (const char* archive : TextureZipFileNames) files->addZipFileArchive(archive, true, true, 1);
  }

  seam::Managers& managers = seam::HubManagers();
  managers.Init(seam::HM_CAR);
  managers.Init(seam::HM_TRAFFIC);
  managers.Init(seam::HM_EVENT);
  managers.Init(seam::HM_CAREER);
  managers.Init(seam::HM_TRACK);
  managers.Init(seam::HM_SPONSOR);
  managers.Init(seam::HM_TUNING);
  managers.Init(seam::HM_DECALS);
  managers.Init(seam::HM_WEATHER);

  if (void* font = seam::Font().getFont(kDefaultGuiFont)) {
    seam::Font().SetSpriteBankFiltersLinear(font);
    seam::Font().setSkinFont(font);
  }

  if (Application::m_DriverType == 1) m_pPostEffects = seam::PostFX().Create(m_pSceneManager);

  SetCurrentMenu(MENU_INIT, false);
  return true;
}

bool Game::CleanUp() {
  GetStateStack()->CleanUp();
  MenuTable::Current().MenuDataRelease();
  if (m_pPostEffects && seam::PostFX().IsEffectActive(m_pPostEffects)) seam::PostFX().DesactivateEffect(m_pPostEffects);
  return true;
}

Game::~Game() {
  CleanUp();
  Delete(seam::HM_IO);
  FlashMovies::Current().SWFUninit();
  Delete(seam::HM_SWF);
  if (SoundManager* sound = SoundManager::PeekInstance()) {
    sound->StopAllSounds();
    sound->Shutdown();
  }
  SoundManager::ManageInstance(true);
  Delete(seam::HM_FLASH_DB);
  Delete(seam::HM_RAYCAST);
  Singleton<StateStack>::ManageInstance(true);
  Singleton<Accelerometer>::ManageInstance(true);
  Singleton<Gyroscope>::ManageInstance(true);
  Delete(seam::HM_SCRIPT);
  Delete(seam::HM_TROPHY);
  Delete(seam::HM_SCENE_OBJECTS);
  Delete(seam::HM_NAVLINE);
  Delete(seam::HM_TRAFFIC);
  Delete(seam::HM_PROFILE);
  Delete(seam::HM_CAR);
  Delete(seam::HM_WEATHER);
  Delete(seam::HM_MINIMAP);
  Delete(seam::HM_RACE);
  Delete(seam::HM_SPONSOR);
  Delete(seam::HM_TUNING);
  Delete(seam::HM_DECALS);
  Delete(seam::HM_TRACK);
  if (m_pPostEffects) seam::PostFX().Delete(m_pPostEffects);
  m_pPostEffects = nullptr;
  FreeScene();
  seam::Strings().DestroyStringManager();
  Delete(seam::HM_EVENT);
  Delete(seam::HM_CAREER);
  // The race's result and unlock stores live as long as the hub.
  Singleton<ResultManager>::ManageInstance(true);
  Singleton<UnlockManager>::ManageInstance(true);
  if (m_pDevice) m_pDevice->drop();
  m_pDevice = nullptr;
  m_pSceneManager = nullptr;
  if (strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst)
    if (files->getResFactory() == m_pResFactory) files->setResFactory(nullptr);
  delete m_pResFactory;
  m_pResFactory = nullptr;
  if (s_pInstance == this) s_pInstance = nullptr;
}
