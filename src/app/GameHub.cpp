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
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TrophyManager.h"
#include "game/career/TuningManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/IOManager.h"
#include "game/profile/ProfileManager.h"
#include "game/race/RaceManager.h"
#include "game/world/CMinimapManager.h"
#include "game/world/CWeatherManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "game/render/PostEffects.h"
#include "game/career/ResultManager.h"
#include "game/career/UnlockManager.h"
#include "game/sound/SoundManager.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "io/IFileSystem.h"
#include "io/SObfuscationScheme.h"
#include "os/Printer.h"
#include "platform/Application.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "platform/state/FlashMovies.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"
#include "video/ITexture.h"
#include "video/texture/CTextureManager.h"
#include "video/driver/IVideoDriver.h"

namespace {

// Builds the hub, brings it through its second stage and takes it down again. CreateGame removes a
// previous hub and runs the constructor, which makes the engine device, publishes s_pInstance and
// only then creates the managers; Init afterwards sets up files, texts, archives and catalogues
// and requests the first menu. The device and driver getters go through s_pInstance, so they give
// null until the constructor has stored it. Teardown runs CleanUp first, then the managers, and
// drops the device near the end, because the post effects and the scene manager pointer depend on
// it.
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
  // Only the exact text "1" switches the line on; an unset variable, "0" or "true" leaves it off.
  return value && std::strcmp(value, "1") == 0;
}

// The GUI font of the start-up becomes the skin's default font, every texture of its
// sprite bank filtered linearly; without the font the skin keeps its own.
void UseDefaultGuiFont() {
  strova::IDevice* device = GetGameDevice();
  strova::gui::IGUIEnvironment* gui = device ? device->getGUIEnvironment() : nullptr;
  // Each link may be missing (no hub, no device, no GUI), and the null is carried down to the
  // single test on the font. Past that test gui is known to be non-null, so the skin can be asked
  // for without another check.
  strova::gui::IGUIFont* font = gui ? gui->getFont(kDefaultGuiFont) : nullptr;
  if (!font) return;
  // The type is tested before the static_cast because only a bitmap font has a sprite bank to
  // reach here. A font of another type skips the filtering but still becomes the skin's default.
  if (font->getType() == strova::gui::EGFT_BITMAP) {
    if (strova::gui::IGUISpriteBank* bank = static_cast<strova::gui::IGUIFontBitmap*>(font)->getSpriteBank()) {
      for (uint32_t i = 0; i < bank->getTextureCount(); ++i) {
        boost::intrusive_ptr<strova::video::ITexture> texture = bank->getTexture(i);
        if (!texture) continue;
        // A filter is set only where it differs, so a texture that is already linear gets no state
        // change.
        if (texture->getMinFilter() != strova::video::ETFT_LINEAR) texture->setMinFilter(strova::video::ETFT_LINEAR);
        if (texture->getMagFilter() != strova::video::ETFT_LINEAR) texture->setMagFilter(strova::video::ETFT_LINEAR);
      }
    }
  }
  if (strova::gui::IGUISkin* skin = gui->getSkin()) skin->setFont(font, strova::gui::EGDF_DEFAULT);
}


}  // namespace

Game::DeviceParametersHook Game::s_deviceParametersHook = nullptr;

// The constructor reads the hook once, so it has to be set before CreateGame; setting it later
// affects the next hub only. Null means the parameters are used as built.
void Game::SetDeviceParametersHook(DeviceParametersHook hook) { s_deviceParametersHook = hook; }

// Being noexcept, this operator may return null, and the new expression then skips the
// constructor: no hub is made and s_pInstance stays null. The block comes from CustomAlloc, so it
// must go back through CustomFree, which the matching operator delete does.
void* Game::operator new(size_t size) noexcept { return CustomAlloc(static_cast<unsigned>(size)); }
void Game::operator delete(void* block) noexcept { CustomFree(block); }

void Game::CreateGame() {
  // At most one hub exists at a time. The old one has to be gone before the new constructor runs,
  // since both use the same singletons and the same s_pInstance.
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

// Null both without a hub and when no device could be created, so callers have to test the result.
strova::IDevice* GetGameDevice() { return Game::s_pInstance ? Game::s_pInstance->m_pDevice : nullptr; }

strova::video::IVideoDriver* GetGameDriver() {
  strova::IDevice* device = GetGameDevice();
  return device ? device->getVideoDriver() : nullptr;
}

// The order matters here: the device first, then the resource factory handed to the collada file
// manager, then s_pInstance, then the managers. A manager's constructor can therefore already use
// the hub's getters. Packs and tables are left to Init.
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
  // The hook runs after all fields are filled, so it can override any of them, the driver type
  // included, and it sees the event receiver already set.
  if (s_deviceParametersHook) s_deviceParametersHook(params);
  m_pDevice = strova::createDeviceEx(params);
  // The second attempt reuses params, so whatever the hook changed stays in force apart from the
  // driver type. If the hook had already chosen the null driver, a failure is not retried. Should
  // both attempts fail, m_pDevice stays null and the code below tests for that.
  if (!m_pDevice && params.driverType != strova::video::EDT_NULL) {
    // Without an OpenGL ES 2 driver the game still runs, drawing nothing.
    __android_log_print(ANDROID_LOG_ERROR, kTag, "no OpenGL ES 2 driver: the game runs on the null driver");
    params.driverType = strova::video::EDT_NULL;
    m_pDevice = strova::createDeviceEx(params);
  }
  // This pointer is borrowed from the device, which is why the destructor clears it together with
  // m_pDevice.
  if (m_pDevice) m_pSceneManager = m_pDevice->getSceneManager();

  StringManager::CreateStringManager();
  m_pScene = nullptr;
  if (strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst)
    files->setResFactory(m_pResFactory);

  s_pInstance = this;  // from here on the getters work

  Singleton<T_SWFManager>::ManageInstance(false);
  Singleton<FlashDataBase>::ManageInstance(false);
  Singleton<RayCastManager>::ManageInstance(false);
  GetStateStack();
  GetAccelerometer();
  GetGyroscope();
  Singleton<ScriptManager>::ManageInstance(false);
  Singleton<TrophyManager>::ManageInstance(false);
  GetNavLineMgr();
  Singleton<TrafficManager>::ManageInstance(false);
  GetSoundManager();
  Singleton<CWeatherManager>::ManageInstance(false);
  Singleton<IOManager>::ManageInstance(false);
  Singleton<ProfileManager>::ManageInstance(false);

  // Row -1 selects the built-in settings, so no event row is read and the event manager is not
  // needed yet. The hub thus starts with race type 0: 3 laps, 5 opponents and 1 life each.
  SetRaceType(eRaceType(0), -1);
}

// Second stage, to be called once the hub exists. The menu table is filled first because
// SetCurrentMenu at the end reads it. Missing parts such as the file system, the driver or the
// strings are skipped, and the result is true in every case.
bool Game::Init() {
  MenuTable::Current().MenuDataInit();

  Application* app = Application::s_pInstance;
  // The application's own data path wins; the default data folder serves only when there is no
  // application object.
  strova::core::stringc path(app ? app->m_dataPath.c_str() : GetDataFolder());
  strova::os::Printer::logf("------ PATH = %s", path.c_str());
  if (app) app->m_dataPath = path;

  strova::io::IFileSystem* files = m_pDevice ? m_pDevice->getFileSystem() : nullptr;
  if (files) {
    // The working directory is set before any archive is added, since the archive names below
    // carry no folder and are meant relative to it.
    files->changeWorkingDirectoryTo(path.c_str());
    files->addObfuscationFileMap(kAssetNameMap, strova::io::SObfuscationScheme::Key, "");
  }
  // Uploads from here on keep no client copy of the pixels.
  if (strova::video::IVideoDriver* driver = GetGameDriver()) {
    // Only the keep-client-data bit is cleared; the manager's other creation flags keep their
    // values.
    if (strova::video::CTextureManager* textures = driver->getTextureManager())
      textures->setCreationFlags(textures->getCreationFlags() & ~strova::video::CTextureManager::ETCF_KEEP_CLIENT_DATA);
  }

  FlashMovies::Current().SWFInit();
  if (StringManager* strings = StringManager::s_pStringManagerInstance) strings->InitStrings(1);

  if (files) {
    // The archives are added in table order, so moving an entry of TextureZipFileNames changes the
    // search order.
    for (const char* archive : TextureZipFileNames) files->addZipFileArchive(archive, true, true, 1);
  }

  // The catalogues and the race world's managers read their packs.
  GetCarMgr()->InitCarMng(nullptr, ".car");
  GetTrafficMgr()->InitCarMng();
  GetEventMgr()->Init();
  GetCareerMgr()->Init();
  GetTrackMgr()->Init();
  GetSponsorMng()->IUL_Init();
  GetTuningManager()->IUL_Init();
  GetDecalsManager()->IUL_Init();
  GetWeatherManager()->InitWeather();

  UseDefaultGuiFont();

  // This test is narrower than the stencil one in the constructor: type 1 gets stencil and post
  // effects, any other non-zero type gets the stencil buffer alone. GameRender accepts a null
  // chain.
  if (Application::m_DriverType == 1 && m_pSceneManager) m_pPostEffects = new PostEffects(m_pSceneManager);

  // The request is not forced, so it can be dropped by the current menu's row in the menu table.
  // It comes last because entering a menu may need everything loaded above.
  SetCurrentMenu(MENU_INIT, false);
  return true;
}

// The states are closed before the menu table is released, as they belong to the menus that table
// describes. An active post effect is switched off, but the chain object itself lives until the
// destructor deletes it.
bool Game::CleanUp() {
  GetStateStack()->CleanUp();
  MenuTable::Current().MenuDataRelease();
  if (m_pPostEffects && m_pPostEffects->GetCurrentEffect() != PostEffects::EPE_NONE) m_pPostEffects->DesactivateEffect();
  return true;
}

// ManageInstance(true) is the destroying counterpart of the ManageInstance(false) calls that
// create the managers. A manager added to the hub needs its line here, placed before anything it
// still uses is destroyed.
Game::~Game() {
  CleanUp();
  Singleton<IOManager>::ManageInstance(true);
  FlashMovies::Current().SWFUninit();
  Singleton<T_SWFManager>::ManageInstance(true);
  // Sounds are stopped and the manager shut down before its instance is destroyed. PeekInstance
  // may give null, in which case there is nothing to stop.
  if (SoundManager* sound = SoundManager::PeekInstance()) {
    sound->StopAllSounds();
    sound->Shutdown();
  }
  SoundManager::ManageInstance(true);
  Singleton<FlashDataBase>::ManageInstance(true);
  Singleton<RayCastManager>::ManageInstance(true);
  Singleton<StateStack>::ManageInstance(true);
  Singleton<Accelerometer>::ManageInstance(true);
  Singleton<Gyroscope>::ManageInstance(true);
  Singleton<ScriptManager>::ManageInstance(true);
  Singleton<TrophyManager>::ManageInstance(true);
  Singleton<SceneObjectManager>::ManageInstance(true);
  Singleton<NavLineManager>::ManageInstance(true);
  Singleton<TrafficManager>::ManageInstance(true);
  Singleton<ProfileManager>::ManageInstance(true);
  Singleton<CarManager>::ManageInstance(true);
  Singleton<CWeatherManager>::ManageInstance(true);
  Singleton<CMinimapManager>::ManageInstance(true);
  Singleton<RaceManager>::ManageInstance(true);
  Singleton<SponsorMng>::ManageInstance(true);
  Singleton<TuningManager>::ManageInstance(true);
  Singleton<DecalsManager>::ManageInstance(true);
  TrackManager::DestroyInstance();
  // The chain was built on the device's scene manager, so it must be deleted before the device is
  // dropped below.
  delete m_pPostEffects;
  m_pPostEffects = nullptr;
  FreeScene();
  StringManager::DestroyStringManager();
  Singleton<EventManager>::ManageInstance(true);
  Singleton<CareerManager>::ManageInstance(true);
  // The race's result and unlock stores live as long as the hub.
  Singleton<ResultManager>::ManageInstance(true);
  Singleton<UnlockManager>::ManageInstance(true);
  // The device is released by drop() and not by delete, because engine objects are reference
  // counted.
  if (m_pDevice) m_pDevice->drop();
  m_pDevice = nullptr;
  m_pSceneManager = nullptr;
  // The file manager is looked up afresh, since the device has been dropped in between. Its
  // factory is cleared only if it is still this hub's, so a factory installed by someone else
  // stays, and no pointer to the one deleted next is left behind.
  if (strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst)
    if (files->getResFactory() == m_pResFactory) files->setResFactory(nullptr);
  delete m_pResFactory;
  m_pResFactory = nullptr;
  // The managers above could still reach the hub through s_pInstance; it is cleared as the last
  // step, and only if it points to this object.
  if (s_pInstance == this) s_pInstance = nullptr;
}
