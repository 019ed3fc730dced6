// The calls that the shell (the application object, the hub, the states) makes into
// neighbours that are built elsewhere: the scenes, the menu table and registry, the Flash
// manager and its movies and the loading screen. Each neighbour is one small interface named
// after the calls made to it; whoever builds the neighbour installs an implementation:
//
//   seam::SetSWFManager(&theFlashManager);   // ...
//   seam::SWF().SWFLoad();                   // the shell's call site
//   seam::ResetAll();                        // tests: back to the neutral defaults
//
// With nothing installed every call is skipped and answers a neutral value (0, false,
// null, an empty text, "NO_LOADED_SCENE"); the first such call to each neighbour is logged
// by name ("SWFManager is not built yet: SWFManager::SWFLoad went nowhere"), later ones
// are not.
// Render thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/vector3d.h"
#include "kestrbase/seam/WaitingNeighbour.h"
#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

namespace seam {

// The menu table aMenuData and the registry's state and page tables (sMenuData), as the
// shell reads them. Unlike the other neighbours these are built: with nothing installed
// the calls answer from the game's own table and registry (menu/MenuData.h); tests
// install rows of their own.
class MenuData {
 public:
  virtual ~MenuData() {}
  // Integer columns: 0 race kind, 1 state row, 2 page row, 4 camera row, 5 Flash
  // configuration row, 6 selectable objects row, 8 lock byte.
  virtual int aMenuData(int menu, int column);
  // Text columns: 3 the scene file name, 7 the parameter string (null when none).
  virtual const char* aMenuDataText(int menu, int column);
  virtual BaseState* aStateInfoData(int row);
  virtual bool aStateInfoPush(int row);
  virtual GP_Base* aGameplayInfoData(int row);
  // sMenuData::MenuDataInit and MenuDataRelease: the states and pages are made and freed.
  virtual void MenuDataInit();
  virtual void MenuDataRelease();
};

// The Flash file manager T_SWFManager (built: the front end's manager, Game::GetSWFMgr).
class SWFManager {
 public:
  virtual ~SWFManager() {}
  virtual void SWFInit();
  virtual void SWFUninit();
  virtual void SWFLoad();
  virtual void SWFUnLoad(bool all);
  virtual bool SWFUpdate(int ms);
  virtual void SWFRender(bool targets);
  virtual void SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer);
  virtual void SWFDispatchKeyEvent(bool pressed, int pad);
  virtual void SWFManageFlashState(bool afterCameraMove, bool all);
  virtual void SWFRelease3DRenderTargets(bool all);
  virtual void On3DLoad();
  virtual void OnTransitionCamAnimEnd();
  // A loaded movie of the Flash file table (8 is the HUD), null when not loaded; the
  // movie calls below take it.
  virtual void* GetFxByByFlashFile(int flashFile);
  // An ActionScript function with string arguments, on a path of a Flash file's movie.
  virtual void SWFInvokeASCallback(int flashFile, const char* path, const char* function, const char* const* args,
                                   int count);
};

// The Flash movie wrapper VivozuVE (FlashFX): the loaded movies that GetFxByByFlashFile
// answers, and the resume screen's own movie object, which lives for the whole process.
// A movie is a ::VivozuVE (menu/flash/VivozuVE.h) and a character its swfcore::character:
// every call goes to the wrapper (menu/flash/VivozuVESeams.cpp); a null movie does
// nothing and answers the neutral value.
class VivozuVE {
 public:
  virtual ~VivozuVE() {}
  virtual void* Find(void* movie, const char* path);
  // The character's matrix translation, in twips.
  virtual void GetTranslation(void* movie, void* character, float* x, float* y);
  virtual void SetPosition(void* movie, void* character, int x, int y);
  virtual void GotoFrame(void* movie, void* character, const char* label, bool play);
  // A controller's position in screen pixels.
  virtual void GetController(void* movie, int controller, int* x, int* y);
  // The movie's root width and height.
  virtual void GetRootSize(void* movie, float* width, float* height);

  // The resume screen's movie object (a swfcore::FlashFX, FlashShellSeams.cpp).
  virtual void* ResumeMovie();
  virtual void Load(void* movie, const char* file);
  virtual void SetViewport(void* movie, int x, int y, int width, int height);
  virtual void Update(void* movie, int ms, bool catchUp);
  virtual void Render(void* movie);
  virtual void InvokeASCallback(void* movie, const char* path, const char* function, const char* const* args,
                                int count);
  virtual void SetText(void* movie, const char* path, const char* text, bool html);
  virtual void Unload(void* movie);
};

// The loading screen (built: the front end's Loading).
class Loading {
 public:
  virtual ~Loading() {}
  virtual void Start(bool race);
  virtual void Stop();
  virtual void DisplayFrame();
  // One frame of a race's loading screen, drawn inside the race state's own frame.
  virtual void DisplayLoadingFrame();
};

// The current scene (BaseScene and MenuScene) and its camera.
class Scene {
 public:
  virtual ~Scene() {}
  // BaseScene::m_currentScene and BaseScene::m_currentTrack.
  virtual const char* CurrentSceneName() { KESTR_SEAM_WAITING(); return "NO_LOADED_SCENE"; }
  virtual int CurrentTrack() { KESTR_SEAM_WAITING(); return -1; }
  virtual BaseScene* CreateMenuScene(const char*) { KESTR_SEAM_WAITING(); return nullptr; }
  virtual bool SceneCreateCamera(BaseScene*) { KESTR_SEAM_WAITING(); return false; }
  virtual void DeleteScene(BaseScene*) { KESTR_SEAM_WAITING(); }
  virtual bool IsHeld(BaseScene*) { KESTR_SEAM_WAITING(); return false; }
  virtual void ScenePreUpdate(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  virtual void SceneUpdate(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  virtual void SceneUpdateAudio(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  virtual void SceneOnMenuReset(BaseScene*, bool) { KESTR_SEAM_WAITING(); }
  virtual void SceneOnTouch(BaseScene*, eTouchEvents, int, int, int) { KESTR_SEAM_WAITING(); }
  virtual void OnTransitionCamAnimEnd(BaseScene*) { KESTR_SEAM_WAITING(); }
  // Camera::Camera_Update of the scene's camera.
  virtual void Camera_Update(BaseScene*, int) { KESTR_SEAM_WAITING(); }
  // The scene's camera, null when it has none.
  virtual Camera* GetCamera(BaseScene*) { KESTR_SEAM_WAITING(); return nullptr; }
  // TrackScene::GetPlayerCar: the player's car, null when the scene has none.
  virtual RaceCar* GetPlayerCar(BaseScene*) { KESTR_SEAM_WAITING(); return nullptr; }
  // Camera::GetCameraNode of a camera: its engine node's absolute position, target and up
  // vector, in world coordinates.
  virtual strova::core::vector3d<float> CameraNodePosition(Camera*) { KESTR_SEAM_WAITING(); return {}; }
  virtual strova::core::vector3d<float> CameraNodeTarget(Camera*) { KESTR_SEAM_WAITING(); return {}; }
  virtual strova::core::vector3d<float> CameraNodeUpVector(Camera*) { KESTR_SEAM_WAITING(); return {}; }
  // The race scene's adrenaline mode: whether it is on, and the number of the current
  // activation.
  virtual bool AdrenalineActive(BaseScene*) { KESTR_SEAM_WAITING(); return false; }
  virtual int AdrenalineActivation(BaseScene*) { KESTR_SEAM_WAITING(); return 0; }
  // The race's opponents (ids 0 to count - 1) and the items all its players collected.
  virtual int OpponentCount(BaseScene*) { KESTR_SEAM_WAITING(); return 0; }
  virtual int TotalCollectedItems(BaseScene*) { KESTR_SEAM_WAITING(); return 0; }
};

MenuData& Menus();
SWFManager& SWF();
VivozuVE& Movie();
Loading& LoadingScreen();
Scene& Scenes();

void SetMenus(MenuData*);
void SetSWFManager(SWFManager*);
void SetMovie(VivozuVE*);
void SetLoading(Loading*);
void SetScenes(Scene*);
void ResetAll();

}  // namespace seam
