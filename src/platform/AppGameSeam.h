// The calls the application shell makes into the game hub and the subsystems behind it
// (game states, touch screen, game pads, keyboard, profiles, strings, sound, multiplayer,
// network play, Flash, device settings, the engine device and the video driver).
//
// The shell is built before those: it calls them through this one interface, whose
// methods are named after the calls they stand for. The code that builds the hub installs
// an implementation (SetAppGameSeam); with none installed every call is skipped and every
// query gives the neutral answer written beside it. Tests install a recording double.
//
// Not here: the engine clock (strova::os::Timer, called directly) and the JNI wrappers.
#pragma once

namespace strova {
struct SEvent;
class IEventReceiver;
class IDevice;
}  // namespace strova

class Keyboard;

class IAppGameSeam {
 public:
  virtual ~IAppGameSeam() {}

  // Game hub.
  virtual bool GameExists() { return false; }
  virtual void SetNativeScreenSize(int /*width*/, int /*height*/) {}  // Game::NATIVE_SCREEN_*
  virtual void CreateGame(strova::IEventReceiver* /*receiver*/) {}
  virtual void DestroyGame() {}
  virtual void GameInit() {}
  virtual void GameUpdate(int /*dtMs*/) {}
  virtual void GameRender() {}
  virtual void OnAcceleration(float /*x*/, float /*y*/, float /*z*/) {}
  virtual bool OrientationLocked() { return false; }
  virtual int GetOrientation() { return 0; }
  virtual void OnOrientationChange(int /*orientation*/) {}
  virtual strova::IDevice* GetDevice() { return nullptr; }
  virtual void DeviceRun() {}                                      // IDevice::run
  virtual void SetWindowCaption(const wchar_t* /*caption*/) {}
  virtual void PostEventFromUser(const strova::SEvent& /*event*/) {}  // scene manager, when one exists

  // Engine start-up steps.
  virtual void CpuTaskHandlerInit(int /*workers*/) {}          // task::CCpuTaskHandler::init
  virtual void SetupGameForDevice() {}                          // DeviceConfig
  virtual int GetDeviceType() { return 0; }

  // State stack, states and menus.
  virtual bool DoStateChange() { return false; }          // true when the state changed
  virtual const char* GetCurrentStateName() { return ""; }
  virtual int GetCurrentMenu() { return -1; }
  virtual int GetMenuRaceKind(int /*menu*/) { return 0; }  // aMenuData
  virtual int GetCurrentStateInGameMenuWord() { return 0; }
  virtual bool MenuMainShowsCar() { return false; }
  virtual void RegenerateCarTexture() {}                   // RaceCar::RegenerateTexture
  virtual bool GetRaceStateNetworkFlag() { return false; }
  virtual void PauseToIGM(int /*reason*/) {}                // GS_Race
  virtual bool IsTutorialActive() { return false; }        // GP_RaceStart

  // Touch screen and game pads.
  virtual void AddMouseEvent(int /*kind*/, int /*x*/, int /*y*/, int /*id*/) {}
  virtual void GamePadEvt(int /*pad*/, unsigned /*action*/, bool /*down*/) {}

  // Keyboard.
  virtual Keyboard* CreateKeyboard() { return nullptr; }
  virtual void DeleteKeyboard(Keyboard* /*keyboard*/) {}
  virtual void SetKeyboardText(Keyboard* /*keyboard*/, const char* /*text*/) {}
  virtual void HideKeyboard(Keyboard* /*keyboard*/) {}
  virtual bool IsKeyboardInEditMode(Keyboard* /*keyboard*/) { return false; }
  virtual void SetKeyboardEditMode(Keyboard* /*keyboard*/, bool /*editing*/) {}

  // Profiles and strings.
  virtual void SetCurrentProfile(int /*index*/) {}
  virtual int GetProfileLanguage() { return -1; }
  virtual void SetProfileLanguage(int /*language*/) {}
  virtual void SaveCurrentProfile() {}
  virtual void SetCurrentLanguage(int /*language*/) {}
  virtual void RefreshPacks(int /*reload*/) {}
  virtual const char* GetString(int /*id*/) { return ""; }

  // Promotion overlay.
  virtual void QPXSendGameInfo(int /*language*/) {}
  virtual bool isQPXActive() { return false; }
  virtual bool paintQPX() { return false; }  // true when the overlay has ended
  virtual void releaseQPX() {}

  // Sound manager.
  virtual bool HasSoundManager() { return false; }
  virtual void SoundManagerInit() {}
  virtual bool AllSoundsPaused() { return false; }
  virtual void PauseAllSounds() {}
  virtual void ResumeEngine() {}
  virtual void ResumeAllSounds() {}
  virtual int GetMusicTrack() { return -1; }
  virtual bool GetMusicResumeMarker() { return false; }
  virtual void SetMusicTrack(int /*track*/) {}

  // Multiplayer core and network play.
  virtual bool IsOnlineGame() { return false; }
  virtual void OnlineInitialize() {}
  virtual void OnlineDestroy() {}
  virtual void ReceivePackets() {}
  virtual void SendPackets() {}
  virtual void OnlineUpdate(float /*dtMs*/) {}
  virtual void NetworkManagerUpdate(int /*dtMs*/) {}
  virtual void TerminateConnection() {}
  virtual bool GetTerminateFlag() { return false; }
  virtual void SetTerminateFlag(bool /*on*/) {}
  virtual int GetMatchingProvider() { return 0; }

  // Flash.
  virtual void HalveWideFlashRenderTargets() {}  // aFlashFileData rows wider than 511
  virtual void InvokeASFunction(int /*flashFile*/, const char* /*path*/, const char* /*name*/,
                                const char* const* /*args*/, int /*argc*/) {}
  virtual void SWFRelease3DRenderTargets(int /*all*/) {}
  virtual void On3DLoad() {}
  virtual void PostEffectsReload() {}  // when the game has a post-effect chain

  // The resume screen's own movie.
  virtual void ResumeMovieLoad(int /*flashFileRow*/) {}
  virtual void ResumeMovieSetViewport(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  virtual void ResumeMovieAdvance(int /*ms*/) {}
  virtual void ResumeMovieRender() {}
  virtual void ResumeMovieInvoke(const char* /*path*/, const char* /*name*/,
                                 const char* const* /*args*/, int /*argc*/) {}
  virtual void ResumeMovieSetText(const char* /*name*/, const char* /*text*/) {}
  virtual void ResumeMovieUnload() {}

  // Video driver.
  virtual void DriverSetOption(unsigned /*option*/, bool /*on*/) {}
  virtual void DriverSetClearColor(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
  virtual void DriverClearBuffers(int /*mask*/) {}
  virtual void DriverResetTexturesLoader() {}
  virtual void DriverReinitDriver() {}
  virtual bool DriverReloadTexturesData() { return false; }  // true while textures remain
  virtual void DriverRemoveUnused() {}
  virtual void DriverBeginScene() {}
  virtual void DriverEndScene() {}
  virtual void DriverSwapBuffers(int /*mode*/) {}
  virtual void DriverGetCurrentRenderTargetSize(int* width, int* height) {
    *width = 0;
    *height = 0;
  }
};

// Installs the seam (null removes it); it must outlive its use.
void SetAppGameSeam(IAppGameSeam* seam);
// The installed seam, or one that skips every call.
IAppGameSeam& AppGame();
