// The calls that the shell (the application object, the hub, the states) makes into
// neighbours that are built elsewhere: the managers of the career, the scenes and the
// sound, the menu table and registry, the Flash manager and its movies, the loading
// screen, the screen fade, the game's scene manager and resource factory, the engine's
// scene nodes and GUI, the post-effect chain, the multiplayer core and
// network play, and the promotion overlay. Each neighbour is one small interface named
// after the calls made to it; whoever builds the neighbour installs an implementation:
//
//   seam::SetSWFManager(&theFlashManager);   // ...
//   seam::SWF().SWFLoad();                   // the shell's call site
//   seam::ResetAll();                        // tests: back to the neutral defaults
//
// With nothing installed every call is skipped and answers a neutral value (0, false,
// null, an empty text, "NO_LOADED_SCENE"); only the menu table answers from the game's
// own table, and the scene manager's update, root and events and the node calls reach the
// engine device's own scene manager and its nodes. What the engine device, the video driver, the file system, the state stack,
// the input objects and the device settings offer is called directly, never through here. Render thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

namespace strova {
struct SEvent;
namespace scene {
class CSceneManager;
}
}  // namespace strova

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

// The Flash file table aFlashFileData.
class FlashFileData {
 public:
  virtual ~FlashFileData() {}
  // Every row whose render-target width is above 511 gets half that width.
  virtual void HalveWideRenderTargets() {}
  // The SWF file name of a row (9 "loading.swf", 10 "loading2_IPAD.swf"), null when none.
  virtual const char* FileName(int /*row*/) { return nullptr; }
};

// The Flash file manager T_SWFManager.
class SWFManager {
 public:
  virtual ~SWFManager() {}
  virtual void SWFInit() {}
  virtual void SWFUninit() {}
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
  // An ActionScript function with string arguments, on a path of a Flash file's movie.
  virtual void SWFInvokeASCallback(int /*flashFile*/, const char* /*path*/, const char* /*function*/,
                                   const char* const* /*args*/, int /*count*/) {}
};

// The Flash movie wrapper VivozuVE (FlashFX): the loaded movies that GetFxByByFlashFile
// answers, and the resume screen's own movie object, which lives for the whole process.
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

  // The resume screen's movie object, null when the Flash side is missing.
  virtual void* ResumeMovie() { return nullptr; }
  virtual void Load(void* /*movie*/, const char* /*file*/) {}
  virtual void SetViewport(void*, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}
  virtual void Update(void*, int /*ms*/, bool) {}
  virtual void Render(void*) {}
  virtual void InvokeASCallback(void*, const char* /*path*/, const char* /*function*/, const char* const* /*args*/,
                                int /*count*/) {}
  virtual void SetText(void*, const char* /*path*/, const char* /*text*/, bool /*html*/) {}
  virtual void Unload(void*) {}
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
  // The scene's camera, null when it has none.
  virtual Camera* GetCamera(BaseScene*) { return nullptr; }
  // TrackScene::GetPlayerCar: the player's car, null when the scene has none.
  virtual RaceCar* GetPlayerCar(BaseScene*) { return nullptr; }
};

// The game's scene manager CustomSceneManager (the engine device's scene manager). Until
// the game's own takes its place, update, getRootSceneNode and postEventFromUser go to the
// device's manager when there is one (the hub's m_pSceneManager).
class SceneManager {
 public:
  virtual ~SceneManager() {}
  virtual void update(float timeMs, bool timeOnly);
  virtual void ClearRenderList() {}
  // drawAll (root, bool, bool): null root draws the whole scene.
  virtual void drawAll(void* /*root*/, bool, bool) {}
  // The scene manager already ran the post-effect pass itself this frame.
  virtual bool PostEffectPassDone() { return false; }
  virtual void setVisibilityChanged() {}
  virtual void* getRootSceneNode();
  // Offers an engine event to the active camera; skipped without a scene manager.
  virtual void postEventFromUser(const strova::SEvent& event);
  // The corner triangle of the developer overlay in a colour (red in bits 0-7, green
  // 8-15, blue 16-23, alpha 24-31).
  virtual void draw2DTriangle(uint32_t /*colour*/) {}
};

// The engine's scene nodes (strova::scene::ISceneNode), as the garage reflection handles
// them; all but SetPassesFrontFace act on the engine's nodes, skipping null ones.
class SceneNodes {
 public:
  virtual ~SceneNodes() {}
  // Appends every node of the four-character type code under start (start included).
  virtual void getSceneNodesFromType(uint32_t type, std::vector<void*>& out, void* start);
  // Every material pass of a collada mesh node gets this front-face winding; a pass
  // whose winding changes is marked dirty.
  virtual void SetPassesFrontFace(void* /*meshNode*/, int /*winding*/) {}
  virtual void setScale(void* node, float x, float y, float z);
  // The node's absolute transformation and its subtree's follow its relative one.
  virtual void updateAbsolutePosition(void* node);
  // The sign of the node's position's Y coordinate flips.
  virtual void InvertPositionY(void* node);
};

// The game's texture factory CustomResFactory and the collada resource-file manager.
class ResFactory {
 public:
  virtual ~ResFactory() {}
  virtual void Construct() {}
  // The factory becomes the resource-file manager's.
  virtual void InstallInResFileManager() {}
  virtual void Destroy() {}
};

// The engine GUI: the skin's default font, and the font the debug text draws with.
class GuiFont {
 public:
  virtual ~GuiFont() {}
  // Colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
  virtual void draw(const wchar_t*, int, int, int, int, uint32_t, bool /*hcenter*/, bool /*vcenter*/) {}
  // The GUI environment's font of that file, null when none.
  virtual void* getFont(const char*) { return nullptr; }
  // Each texture of the font's sprite bank gets minification and magnification filter 1
  // (linear) where it has another value.
  virtual void SetSpriteBankFiltersLinear(void*) {}
  virtual void setSkinFont(void*) {}
};

// The post-effect chain PostEffects.
class PostEffectChain {
 public:
  virtual ~PostEffectChain() {}
  // A chain over the device's scene manager, null when none.
  virtual PostEffects* Create(strova::scene::CSceneManager*) { return nullptr; }
  virtual void Delete(PostEffects*) {}
  virtual void PreDraw(PostEffects*) {}
  virtual void PostDraw(PostEffects*) {}
  virtual bool IsEffectActive(PostEffects*) { return false; }
  virtual void DesactivateEffect(PostEffects*) {}
  virtual void Reload(PostEffects*) {}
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
  virtual void Init() {}
  virtual void RandomMusicUpdate() {}
  virtual void StopAllSounds() {}
  virtual void Shutdown() {}
  // The all-paused flag.
  virtual bool AllSoundsPaused() { return false; }
  virtual void PauseAllSounds() {}
  virtual void ResumeEngine() {}
  virtual void ResumeAllSounds() {}
  virtual int GetMusicTrack() { return -1; }
  // Set by ResumeAllSounds when the track is 590 to 601.
  virtual bool GetMusicResumeMarker() { return false; }
  virtual void SetMusicTrack(int) {}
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
  virtual void CreateStringManager() {}
  virtual void DestroyStringManager() {}
  virtual void InitStrings(int) {}
  virtual const char* GetString(int) { return nullptr; }
  virtual void RefreshPacks(int) {}
  // The string manager's current-language field.
  virtual void SetCurrentLanguage(int) {}
};
class Profile {
 public:
  virtual ~Profile() {}
  // ProfileManager::SetCurrentProfile: 0 the initial profile, 1 the main one.
  virtual void SetCurrentProfile(int) {}
  virtual int GetCurrentLanguage() { return -1; }
  virtual void SetCurrentLanguage(int) {}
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
  // The race state's network flag, read when the paused application loses the network.
  virtual bool NetworkFlag(BaseState*) { return false; }
  virtual void PauseToIGM(BaseState*, int /*reason*/) {}
  // The in-game-menu word of the current state (the race's in-game menu or control
  // set-up is open when it is not 0); 0 for a state that has none.
  virtual int InGameMenuWord(BaseState*) { return 0; }
  // GP_RaceStart::isTutorialActive of a page.
  virtual bool isTutorialActive(GP_Base*) { return false; }
};

// The main-menu state GS_MenuMain and its cars (RaceCar).
class MenuMain {
 public:
  virtual ~MenuMain() {}
  // The selected car of the main-menu state, null when none.
  virtual RaceCar* SelectedCar(BaseState*) { return nullptr; }
  virtual void RegenerateTexture(RaceCar*) {}
  // The car's scene node.
  virtual void* SceneNode(RaceCar*) { return nullptr; }
};

// The car catalogue's pack list.
class CarManager {
 public:
  virtual ~CarManager() {}
  // The catalogue's pack paths ("Car/<folder>/<file>.car"), in catalogue order.
  virtual int GetCarPackCount() { return 0; }
  virtual const char* GetCarPackPath(int) { return nullptr; }
};

// The managers of other subsystems, by the singleton that the hub makes, reads into
// and deletes. ManageInstance stands for Singleton<T>::ManageInstance (or for
// TrackManager::GetInstance and its deletion); Init for the manager's reading of its
// packs at Game::Init (InitCarMng, Init, IUL_Init or InitWeather).
enum eHubManager : int {
  HM_SWF,            // T_SWFManager
  HM_FLASH_DB,       // FlashDataBase
  HM_RAYCAST,        // RayCastManager
  HM_SCRIPT,         // ScriptManager
  HM_TROPHY,         // TrophyManager
  HM_NAVLINE,        // NavLineManager
  HM_TRAFFIC,        // TrafficManager
  HM_SOUND,          // SoundManager
  HM_WEATHER,        // CWeatherManager
  HM_IO,             // IOManager
  HM_PROFILE,        // ProfileManager
  HM_SCENE_OBJECTS,  // SceneObjectManager
  HM_CAR,            // CarManager
  HM_MINIMAP,        // CMinimapManager
  HM_RACE,           // RaceManager
  HM_SPONSOR,        // SponsorMng
  HM_TUNING,         // TuningManager
  HM_DECALS,         // DecalsManager
  HM_TRACK,          // TrackManager
  HM_EVENT,          // EventManager
  HM_CAREER,         // CareerManager
  HM_COUNT
};
const char* HubManagerName(eHubManager manager);

class Managers {
 public:
  virtual ~Managers() {}
  virtual void ManageInstance(eHubManager, bool /*destroy*/) {}
  virtual bool Exists(eHubManager) { return false; }
  virtual void Init(eHubManager) {}
};

// The multiplayer core (GetOnline, COnline, COnlineImpl).
class Online {
 public:
  virtual ~Online() {}
  // The online-game flag: the current game is networked.
  virtual bool IsOnlineGame() { return false; }
  virtual void Initialize() {}
  virtual void Destroy() {}
  virtual void ReceivePackets() {}
  virtual void SendPackets() {}
  virtual void Update(float /*dtMs*/) {}
};

// Network play (NetworkManager) and the matching provider (CMatching).
class Network {
 public:
  virtual ~Network() {}
  virtual void Update(int /*dtMs*/) {}
  virtual void TerminateConnection() {}
  virtual bool GetTerminateFlag() { return false; }
  virtual void SetTerminateFlag(bool) {}
  // CMatching::s_matchingProvider (2 = Bluetooth).
  virtual int MatchingProvider() { return 0; }
};

// The in-game promotion overlay (QPX).
class Promotion {
 public:
  virtual ~Promotion() {}
  virtual void QPXSendGameInfo(int /*language*/) {}
  virtual bool isQPXActive() { return false; }
  // True when the overlay has ended.
  virtual bool paintQPX() { return false; }
  virtual void releaseQPX() {}
};

// The application object's parts that belong to other subsystems.
class App {
 public:
  virtual ~App() {}
  // The application flag that an automatic start sets when it leaves a race.
  virtual void SetAutoStartFlag() {}
  // Restarts the profiling clock when the profiling switch is on.
  virtual void RestartProfilingClock() {}
};

MenuData& Menus();
FlashFileData& FlashFiles();
SWFManager& SWF();
VivozuVE& Movie();
Loading& LoadingScreen();
Scene& Scenes();
SceneManager& SceneMgr();
SceneNodes& Nodes();
ResFactory& ResFactories();
GuiFont& Font();
PostEffectChain& PostFX();
Fade& Fades();
Sound& Sounds();
FlashDataBase& FlashDB();
EventManager& Events();
StringManager& Strings();
Profile& Profiles();
Race& Races();
MenuMain& MainMenu();
CarManager& Cars();
Managers& HubManagers();
Online& Onlines();
Network& Networks();
Promotion& Promotions();
App& Application();

void SetMenus(MenuData*);
void SetFlashFiles(FlashFileData*);
void SetSWFManager(SWFManager*);
void SetMovie(VivozuVE*);
void SetLoading(Loading*);
void SetScenes(Scene*);
void SetSceneManager(SceneManager*);
void SetNodes(SceneNodes*);
void SetResFactory(ResFactory*);
void SetFont(GuiFont*);
void SetPostEffects(PostEffectChain*);
void SetFades(Fade*);
void SetSounds(Sound*);
void SetFlashDB(FlashDataBase*);
void SetEvents(EventManager*);
void SetStrings(StringManager*);
void SetProfiles(Profile*);
void SetRaces(Race*);
void SetMainMenu(MenuMain*);
void SetCars(CarManager*);
void SetManagers(Managers*);
void SetOnline(Online*);
void SetNetwork(Network*);
void SetPromotion(Promotion*);
void SetApplication(App*);
void ResetAll();

}  // namespace seam
