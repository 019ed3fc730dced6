// The game hub: the one object through which every part of the game reaches its
// neighbours. It creates and owns the engine device and the game's managers, runs one
// game update and one game render per frame, and offers the statics, the race settings
// and description, the menu requests, the race types, the clocks, date and time
// formatting, orientation, the input forwarding to the state stack, the current scene
// pointer and the getters of the managers.
//
//   Game::CreateGame();                 // the device (the application receives its
//   Game::s_pInstance->Init();          // events) and the managers; then the data
//   Game::s_pInstance->GameUpdate(dt);  // once a frame: input, state stack, music
//   Game::s_pInstance->GameRender();    // once a frame: beginScene ... endScene
//   Game::SetCurrentMenu(MENU_MAIN_FRONT_END, false);  // deferred to the next frame
//   Game::DestroyGame();                // managers, scene, device, in a fixed order
//
// The hub makes the managers of the other subsystems and hands them out (GetCarMgr() ...).
// Render thread only, except the touch queue of the TouchScreen base.
#pragma once

#include <cstddef>

#include "core/SAllocator.h"
#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

class StateStack;
class CustomResFactory;
class SceneObjectManager;
class ScriptManager;
class SoundManager;
class ProfileManager;
class IOManager;
class CarManager;
class EventManager;
class CareerManager;
class SponsorMng;
class TuningManager;
class DecalsManager;
class TrophyManager;
class RaceManager;
class FlashDataBase;
class TrackManager;
class NavLineManager;
class T_SWFManager;
class RayCastManager;
class CWeatherManager;
class TrafficManager;
class Accelerometer;
class Gyroscope;
namespace strova {
class IDevice;
class IEventReceiver;
struct SCreationParameters;
namespace scene {
class CSceneManager;
}
namespace video {
class IVideoDriver;
}
}  // namespace strova

class Game : public TouchScreen, public GamePadManager {
 public:
  // The race description: what the menus fill before a race, the track scene and the
  // level objects write during it, and the race screens read.
  struct RaceInfo {
    // Set by the race type.
    int laps = 0;
    int timeLimit = 0;  // seconds, 0 = none; compared x1000 with the race's elapsed ms
    int takedownObjective = 0;
    int driftObjective = 0;
    int collectorObjective = 0;
    // Checkpoint and gap fields of the race HUD; the race start resets them.
    strova::core::vector<int> m_checkpointTimes;  // seconds
    int m_duelGap = 0;                            // ms
    bool m_duelGapChanged = false;
    int m_checkpointDelta = 0;  // ms
    bool m_checkpointDeltaChanged = false;
    int m_nextCheckpointTime = 0;  // the target race time, ms
    int m_collectorGap = 0;        // items
    strova::core::stringc m_gapAheadText;
    strova::core::stringc m_gapAheadName;
    int m_gapAheadRank = 0;
    strova::core::stringc m_gapBehindText;
    int m_gapBehindRank = 0;
    strova::core::stringc m_gapBehindName;
  };

  // Creation deletes a hub that exists first; the constructor sets s_pInstance.
  static void CreateGame();
  static void DestroyGame();
  Game();
  ~Game() override;
  static void* operator new(size_t size) noexcept;
  static void operator delete(void* block) noexcept;

  // The second stage of start-up: menu registry, data folder, archives, packs, first menu.
  bool Init();
  // dt: the real frame time in ms. The state stack's update result.
  bool GameUpdate(int dt);
  // One frame of drawing between the driver's beginScene and endScene.
  void GameRender();
  bool CleanUp();
  // The application object as the engine's event receiver.
  static strova::IEventReceiver* GetApp();
  // Tests: edits the creation record of the hub's engine device before the device is
  // made (a test that wants the null driver sets driverType to EDT_NULL); null leaves
  // the record as the hub fills it.
  typedef void (*DeviceParametersHook)(strova::SCreationParameters& params);
  static void SetDeviceParametersHook(DeviceParametersHook hook);
  // Tests: makes the scene of a menu's scene file in place of a MenuScene (LoadScene still
  // makes its camera); null makes a MenuScene.
  typedef BaseScene* (*MenuSceneMaker)(const char* file);
  static void SetMenuSceneMaker(MenuSceneMaker maker);

  // Both forward to the state stack.
  void OnTouch(eTouchEvents event, int x, int y, int controllerId) override;
  void OnGamePadAction(eGamePadActions action, int pad) override;
  void OnFlashEvent(VivozuVEEvent& event);
  void OnSetGameData(const char* name, swfcore::FlashFXData& data);

  // Getters of the shell's managers (created on first use) and of the current state.
  static StateStack* GetStateStack();
  static Accelerometer* GetAccelerometer();
  static Gyroscope* GetGyroscope();
  static BaseState* GetCurrentState();
  static BaseScene* GetScene();
  static void SetScene(BaseScene* scene);  // neither frees nor loads
  // The current scene's camera; null without a scene.
  static Camera* GetCamera();
  // The one sound manager, made on first use (it starts the audio engine); the hub
  // deletes it.
  static SoundManager* GetSoundManager();
  // The career's managers and the profile's, each made on first use (constructor only;
  // Game::Init reads the catalogues); the hub deletes them.
  static ProfileManager* GetProfileManager();
  // Makes a save of the profile that failed again (nothing when the last one landed or
  // there is no profile manager yet): at every page change and when the application
  // pauses or ends.
  static void SaveUnsavedProfile();
  static IOManager* GetIOManager();
  static CarManager* GetCarMgr();
  static EventManager* GetEventMgr();
  static CareerManager* GetCareerMgr();
  static SponsorMng* GetSponsorMng();
  static TuningManager* GetTuningManager();
  static DecalsManager* GetDecalsManager();
  static TrophyManager* GetTrophyMgr();
  static TrackManager* GetTrackMgr();  // TrackManager::GetInstance
  // The race flow's manager, made on first use; the hub deletes it.
  static RaceManager* GetRaceManager();
  // The race world's managers, made on first use; the hub deletes them. The navigation
  // lines test their lanes against the track's collision manager and answer the floor
  // sections' line lookup by name.
  static NavLineManager* GetNavLineMgr();
  static CWeatherManager* GetWeatherManager();
  static TrafficManager* GetTrafficMgr();
  static FlashDataBase* GetFlashDB();  // made on first use
  // The front end's Flash manager (the hub makes it) and touch ray casts (made on first
  // use); the hub deletes both.
  static T_SWFManager* GetSWFMgr();
  static RayCastManager* GetRayCastMgr();
  // The level objects of the current race, made on first use.
  static SceneObjectManager* GetSceneObjMgr();
  // The race's scripted events and cut-scenes, made on first use.
  static ScriptManager* GetScriptMgr();

  // Menus.
  static void SetCurrentMenu(eMenus menu, bool force);
  static void CloseMenu(eMenus menu);
  static bool isGameplay();
  // The current menu's race phase is 2 (racing).
  static bool IsInRaceMode();
  static bool canChangeCamera();
  void EndTrackPreview(bool skipped);

  // Race type.
  void SetRaceType(eRaceType type, int row);
  static void SetNumberOfOpponents(int count);
  void ClearRaceInfo();
  static const char* GetRaceTypeString(int type);

  // Starts the current state's fade at once (no delay); without keepGoing a fade already
  // showing (phases 2 to 4) is left alone.
  static void Fade(int fadeTime, int holdTime, bool keepGoing);

  // Clocks and slow motion.
  int GetTime() const { return m_gameTime; }
  static int GetTrueDT() { return s_nTrueDT; }
  static int GetSlowMotion() { return s_nSlowMotion; }
  static void SetSlowMotion(int divisor) { s_nSlowMotion = divisor; }
  void GetTimeResetClockForProfiling();

  // Cars and input.
  static bool UseHiResCarMeshType(bool hiRes);
  int GetCurrentSingleUserAction(eGamePadActions action);
  void OnOrientationChange(eInterfaceOrient orientation);
  static int FromUIOrientToOrthoOrient(eInterfaceOrient orientation);
  bool OrientationLocked();
  void OnAcceleration(float x, float y, float z);

  // Formatting; out must hold the text.
  static char* FormatPrecisionTimeNotFake(unsigned int ms, char* out);
  static char* FormatDate(int day, int month, int year, char* out);
  static char* FormatDate(int date, char* out);

  // Developer overlay, never called by the game: with a scene and a player car, while
  // the warning code is not negative, the debug material and the corner triangle in the
  // code's colour.
  void HandleMemoryWarning();

  // Scenes and files.
  void FreeScene();
  bool LoadScene();
  static void FileSystemResetWorkingDirectory();
  // The pack paths of one kind (".car", ".traffic", ".track") under a data sub-folder.
  static strova::core::vector<strova::core::stringc> GetResourceFileList(const char* folder, char* extension);

  static Game* s_pInstance;
  static int s_nTrueDT;      // last real frame time, ms
  static int s_nSlowMotion;  // slow-motion divisor, 1 = normal
  static int NATIVE_SCREEN_WIDTH;
  static int NATIVE_SCREEN_HEIGHT;
  static int m_numberOfOpponents;
  static int m_defaultCarID;
  static int m_defaultTrackID;
  // Global render switches.
  static bool EnableMirroredCar;
  static bool EnableTrails;
  static bool EnableRaceSWF;
  static bool EnableAnimateNotVisible;
  static bool EnableTransparentRoadNodes;
  static bool EnableSolidRoadNodes;

  RaceInfo m_raceInfo;
  int m_gameTime = 0;  // ms, the sum of all real frame times
  BaseScene* m_pScene = nullptr;
  strova::IDevice* m_pDevice = nullptr;  // one reference held; null when it could not be made
  strova::scene::CSceneManager* m_pSceneManager = nullptr;  // the device's
  eInterfaceOrient m_interfaceOrient = eInterfaceOrient(0);
  int m_selectedTrack = -1;
  // The catalogue index of the car of each race slot (slot 0 the player's car); -1 lets
  // the track scene draw an opponent. Slots past the table read as -1.
  static const int MAX_RACE_SLOTS = 8;
  int m_raceCarIndex[MAX_RACE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
  // Race settings; pairs are (cars of control type 1, the other cars).
  bool m_raceFromEvent = false;  // the race is a career event
  int m_currentCupID = -1;       // the career cup of the race, -1 none
  int m_currentEventID = -1;     // the career event of the race, -1 none
  eRaceType m_raceType = eRaceType(0);
  int m_lives[2] = {1, 1};
  int m_laps = 3;
  int m_secondCount[2] = {1, 5};
  // Race results and live race values that the race state and the track's objects write.
  bool m_raceWon = false;              // the result of the last race-end check
  int m_liveStarCount = 0;             // takedown and drift career events: stars held now
  bool m_bonusReached[4] = {};         // career events: each bonus objective reached so far
  int m_eliminationTimeLeft = 0;       // elimination: ms to the next elimination
  int m_selectedCarIndex = -1;         // catalogue index of the player's car, -1 none
  int m_currentTrackIndex = 0;         // catalogue index of the race's track
  bool m_forceThrottle = false;        // the car control treats throttle as held
  bool m_nitroHeld = false;            // the racing page: the player holds the nitro control
  // The gyroscope switch: tilt comes from the gyroscope, for the car control's steering and
  // the race camera's roll. Nothing on this platform feeds the gyroscope, and nothing sets it.
  bool m_useGyroscope = false;
  // The gyroscope turns the first-person look camera; as unfed and unset as the switch above.
  bool m_useGyroscopeForLook = false;
  // Held by a race car while the collada database builds its scene: a low-detail car.
  bool m_lowDetailLoading = false;
  PostEffects* m_pPostEffects = nullptr;  // only with driver type 1
  // The game's texture factory: the resource-file manager's from the device's making to
  // the hub's end.
  CustomResFactory* m_pResFactory = nullptr;
  bool m_orientationLocked = false;
  bool m_showFPS = false;
  int m_warningCode = -1;
  bool m_debugOverlay = false;
  int m_deviceType = -1;
  bool m_trackPreviewShown = false;
  // The next load of the information menu's movie opens its confirmation page (the main
  // menu sets it; the Flash manager clears it).
  bool m_pendingConfirmation = false;

 private:
  static DeviceParametersHook s_deviceParametersHook;
};

// The hub's engine device, and its video driver; null without a hub or device.
strova::IDevice* GetGameDevice();
strova::video::IVideoDriver* GetGameDriver();

// Tests: destroys the hub and puts the hub's statics back to their load-time values.
void GameResetForTests();

// Automatic start of a network race (host 1 hosts the room); nothing in the game calls it.
void autoStartGame(int host, const char* roomName);
