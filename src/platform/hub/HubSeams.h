// The calls that the shell makes into neighbours that are built elsewhere: the engine's
// video driver and GUI font, the game's scene manager and scenes, the Flash manager and
// the HUD movie, the menu table and registry, the loading screen, the screen fade, the
// sound manager, the Flash data base, the event table, the strings, the profile, the race
// state and the application object. Each neighbour is one small interface named after
// the calls made to it; whoever builds the neighbour installs an implementation:
//
//   seam::SetSWFManager(&theFlashManager);   // ...
//   seam::SWFManager().SWFLoad();            // the shell's call site
//   seam::ResetAll();                        // tests: back to the neutral defaults
//
// With nothing installed every call is skipped and answers a neutral value (0, false,
// null, an empty text, "NO_LOADED_SCENE"). Render thread only.
#pragma once

#include <cstdint>

#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

namespace seam {

// The menu table aMenuData and the registry's state and page tables (sMenuData).
class MenuData {
 public:
  virtual ~MenuData() {}
  // Integer columns: 0 race kind, 1 state row, 2 page row, 4 camera row, 5 Flash
  // configuration row, 8 lock byte.
  virtual int aMenuData(int menu, int column);
  // Text columns: 3 the scene file name, 7 the parameter string.
  virtual const char* aMenuDataText(int menu, int column);
  virtual BaseState* aStateInfoData(int row);
  virtual bool aStateInfoPush(int row);
  virtual GP_Base* aGameplayInfoData(int row);
};

// The Flash file manager T_SWFManager.
class SWFManager {
 public:
  virtual ~SWFManager() {}
  virtual void SWFLoad() {}
  virtual void SWFUnLoad(bool) {}
  virtual bool SWFUpdate(int) { return false; }
  virtual void SWFRender(bool) {}
  virtual void SWFDispatchTouchEvent(eTouchEvents, int, int, int) {}
  virtual void SWFDispatchKeyEvent(bool, int) {}
  virtual void SWFManageFlashState(bool, bool) {}
  virtual void SWFRelease3DRenderTargets(bool) {}
  virtual void On3DLoad() {}
  virtual void OnTransitionCamAnimEnd() {}
  // A loaded movie of the Flash file table (8 is the HUD), null when not loaded.
  virtual void* GetFxByByFlashFile(int) { return nullptr; }
};

// The Flash movie wrapper VivozuVE, for a movie that GetFxByByFlashFile answered.
class VivozuVE {
 public:
  virtual ~VivozuVE() {}
  virtual void* Find(void* /*movie*/, const char* /*path*/) { return nullptr; }
  // The character's matrix translation, in twips.
  virtual void GetTranslation(void*, void*, float* x, float* y) { *x = 0; *y = 0; }
  virtual void SetPosition(void*, void*, int, int) {}
  virtual void GotoFrame(void*, void*, const char*, bool) {}
  // A controller's position in screen pixels.
  virtual void GetController(void*, int, int* x, int* y) { *x = 0; *y = 0; }
  // The movie's root width and height.
  virtual void GetRootSize(void*, float* width, float* height) { *width = 0; *height = 0; }
};

// The loading screen.
class Loading {
 public:
  virtual ~Loading() {}
  virtual void Start(bool /*race*/) {}
  virtual void Stop() {}
  virtual void DisplayFrame() {}
};

// The current scene (BaseScene and MenuScene) and its camera.
class Scene {
 public:
  virtual ~Scene() {}
  // BaseScene::m_currentScene and BaseScene::m_currentTrack.
  virtual const char* CurrentSceneName() { return "NO_LOADED_SCENE"; }
  virtual int CurrentTrack() { return -1; }
  virtual BaseScene* CreateMenuScene(const char*) { return nullptr; }
  virtual bool SceneCreateCamera(BaseScene*) { return false; }
  virtual void DeleteScene(BaseScene*) {}
  virtual bool IsHeld(BaseScene*) { return false; }
  virtual void ScenePreUpdate(BaseScene*, int) {}
  virtual void SceneUpdate(BaseScene*, int) {}
  virtual void SceneUpdateAudio(BaseScene*, int) {}
  virtual void SceneOnMenuReset(BaseScene*, bool) {}
  virtual void SceneOnTouch(BaseScene*, eTouchEvents, int, int, int) {}
  virtual void OnTransitionCamAnimEnd(BaseScene*) {}
  // Camera::Camera_Update of the scene's camera.
  virtual void Camera_Update(BaseScene*, int) {}
};

// The game's scene manager CustomSceneManager.
class SceneManager {
 public:
  virtual ~SceneManager() {}
  virtual void update(float, bool) {}
  virtual void ClearRenderList() {}
};

// The engine's video driver.
class VideoDriver {
 public:
  virtual ~VideoDriver() {}
  virtual void beginScene2D() {}
  virtual void endScene2D() {}
  virtual void removeUnused() {}
  virtual void setClearColor(uint32_t) {}
  virtual void clearBuffers(int) {}
  virtual void setOrientation(int) {}
  // The current render target's size; 0 by 0 without a driver.
  virtual void getCurrentRenderTargetSize(int* width, int* height) { *width = 0; *height = 0; }
};

// The engine GUI skin's default font.
class GuiFont {
 public:
  virtual ~GuiFont() {}
  // Colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
  virtual void draw(const wchar_t*, int, int, int, int, uint32_t, bool /*hcenter*/, bool /*vcenter*/) {}
};

// The screen fade (FadeEffect) that every state owns.
class Fade {
 public:
  virtual ~Fade() {}
  virtual void update(BaseState*, unsigned int) {}
  virtual void render(BaseState*) {}
};

// The sound manager.
class Sound {
 public:
  virtual ~Sound() {}
  virtual bool IsMusicPlaying() { return false; }
  virtual void SetMusicPlaying(bool) {}
  virtual void UnloadAllSounds() {}
};

// The Flash data base.
class FlashDataBase {
 public:
  virtual ~FlashDataBase() {}
  virtual const char* ReadFromDBString(int) { return nullptr; }
};

// The event table, the strings and the player profile.
class EventManager {
 public:
  virtual ~EventManager() {}
  virtual int GetEventParam(int /*row*/, int /*n*/) { return 0; }
};
class StringManager {
 public:
  virtual ~StringManager() {}
  virtual const char* GetString(int) { return nullptr; }
};
class Profile {
 public:
  virtual ~Profile() {}
  virtual int GetCurrentLanguage() { return -1; }
  // The stored position of HUD control i; false without a profile.
  virtual bool GetHudControl(int, float*, float*) { return false; }
  virtual void SetHudControl(int, float, float) {}
  virtual void SaveCurrentProfile() {}
};

// The race state GS_Race and its pages.
class Race {
 public:
  virtual ~Race() {}
  virtual bool IsLoading(BaseState*) { return false; }
  // GP_RaceTrackPreview::EndTrackPreview of the page in row 6.
  virtual void EndTrackPreview(GP_Base*, bool) {}
};

// The engine's file system and the car catalogue's pack list.
class FileSystem {
 public:
  virtual ~FileSystem() {}
  virtual bool changeWorkingDirectoryTo(const char*) { return false; }
};
class CarManager {
 public:
  virtual ~CarManager() {}
  // The catalogue's pack paths ("Car/<folder>/<file>.car"), in catalogue order.
  virtual int GetCarPackCount() { return 0; }
  virtual const char* GetCarPackPath(int) { return nullptr; }
};

// The application object.
class App {
 public:
  virtual ~App() {}
  // Application::m_DriverType.
  virtual int DriverType() { return 0; }
  // The application flag that an automatic start sets when it leaves a race.
  virtual void SetAutoStartFlag() {}
  // Restarts the profiling clock when the profiling switch is on.
  virtual void RestartProfilingClock() {}
};

MenuData& Menus();
SWFManager& SWF();
VivozuVE& Movie();
Loading& LoadingScreen();
Scene& Scenes();
SceneManager& SceneMgr();
VideoDriver& Video();
GuiFont& Font();
Fade& Fades();
Sound& Sounds();
FlashDataBase& FlashDB();
EventManager& Events();
StringManager& Strings();
Profile& Profiles();
Race& Races();
FileSystem& Files();
CarManager& Cars();
App& Application();

void SetMenus(MenuData*);
void SetSWFManager(SWFManager*);
void SetMovie(VivozuVE*);
void SetLoading(Loading*);
void SetScenes(Scene*);
void SetSceneManager(SceneManager*);
void SetVideo(VideoDriver*);
void SetFont(GuiFont*);
void SetFades(Fade*);
void SetSounds(Sound*);
void SetFlashDB(FlashDataBase*);
void SetEvents(EventManager*);
void SetStrings(StringManager*);
void SetProfiles(Profile*);
void SetRaces(Race*);
void SetFiles(FileSystem*);
void SetCars(CarManager*);
void SetApplication(App*);
void ResetAll();

}  // namespace seam
