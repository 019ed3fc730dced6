// The calls that the shell (the application object, the hub, the states) makes into
// neighbours that are built elsewhere: the managers of the career, the menu
// table and registry, the Flash manager and its movies, the loading screen, the game's
// scene manager, the engine's scene nodes and GUI, the post-effect chain and network play.
// Each neighbour is one small interface named
// after the calls made to it; whoever builds the neighbour installs an implementation:
//
//   seam::SetSWFManager(&theFlashManager);   // ...
//   seam::SWF().SWFLoad();                   // the shell's call site
//   seam::ResetAll();                        // tests: back to the neutral defaults
//
// With nothing installed every call is skipped and answers a neutral value (0, false,
// null, an empty text); the first such call to each neighbour is logged
// by name ("SWFManager is not built yet: SWFManager::SWFLoad went nowhere"), later ones
// are not. The menu table, the strings, the Flash manager, its movies and the loading
// screen answer from the front end's own objects, the post-effect chain from the game's own, and the
// scene manager's
// update and root and the node calls reach the engine device's own scene manager and its
// nodes. What the engine device, the video driver, the file system, the state stack, the
// input objects and the device settings offer is called directly, never through here.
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

namespace strova {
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

// The race counters a race car (RaceCar) keeps for its player, read from the car's own
// fields (0 without a car).
class RaceCarCounters {
 public:
  virtual ~RaceCarCounters() {}
  // Metres drifted in the race.
  virtual float DriftDistance(RaceCar* car);
  virtual int Takedowns(RaceCar* car);
  virtual int Wrecks(RaceCar* car);
  // Cash picked up from the track's cash bonuses.
  virtual float BonusCash(RaceCar* car);
};

// The game's scene manager CustomSceneManager (the engine device's scene manager). Until
// the game's own takes its place, update, drawAll and getRootSceneNode go to the device's
// manager when there is one (the hub's m_pSceneManager); the device delivers events to it
// itself.
class SceneManager {
 public:
  virtual ~SceneManager() {}
  virtual void update(float timeMs, bool timeOnly);
  virtual void ClearRenderList() { KESTR_SEAM_WAITING(); }
  // drawAll (root, keep depth, register all lights): null root draws the whole scene. The
  // device's manager draws the frame from root; the two flags belong to the game's
  // manager and change nothing there.
  virtual void drawAll(void* root, bool keepDepth, bool registerAllLights);
  // The scene manager already ran the post-effect pass itself this frame.
  virtual bool PostEffectPassDone() { KESTR_SEAM_WAITING(); return false; }
  virtual void setVisibilityChanged() { KESTR_SEAM_WAITING(); }
  virtual void* getRootSceneNode();
  // The corner triangle of the developer overlay in a colour (red in bits 0-7, green
  // 8-15, blue 16-23, alpha 24-31).
  virtual void draw2DTriangle(uint32_t /*colour*/) { KESTR_SEAM_WAITING(); }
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
  virtual void SetPassesFrontFace(void* meshNode, int winding);
  virtual void setScale(void* node, float x, float y, float z);
  // The node's absolute transformation and its subtree's follow its relative one.
  virtual void updateAbsolutePosition(void* node);
  // The sign of the node's position's Y coordinate flips.
  virtual void InvertPositionY(void* node);
};

// The engine GUI: the skin's default font, and the font the debug text draws with.
class GuiFont {
 public:
  virtual ~GuiFont() {}
  // Colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
  virtual void draw(const wchar_t*, int, int, int, int, uint32_t, bool /*hcenter*/, bool /*vcenter*/) { KESTR_SEAM_WAITING(); }
  // The GUI environment's font of that file, null when none.
  virtual void* getFont(const char*) { KESTR_SEAM_WAITING(); return nullptr; }
  // Each texture of the font's sprite bank gets minification and magnification filter 1
  // (linear) where it has another value.
  virtual void SetSpriteBankFiltersLinear(void*) { KESTR_SEAM_WAITING(); }
  virtual void setSkinFont(void*) { KESTR_SEAM_WAITING(); }
};

// The post-effect chain PostEffects (built: the game's chain, game/render/PostEffects.h).
class PostEffectChain {
 public:
  virtual ~PostEffectChain() {}
  // A chain over the device's scene manager, null when none.
  virtual PostEffects* Create(strova::scene::CSceneManager*);
  virtual void Delete(PostEffects*);
  virtual void PreDraw(PostEffects*);
  virtual void PostDraw(PostEffects*);
  // An effect is selected (the current effect is not -1).
  virtual bool IsEffectActive(PostEffects*);
  virtual void DesactivateEffect(PostEffects*);
  virtual void Reload(PostEffects*);
};

// The strings and the player profile. The profile's fields below are built: they answer
// from the current profile of ProfileManager (the neutral value while no profile is
// current).
// The strings are built: they answer from the game's StringManager (null and nothing
// done while it does not exist).
class StringManager {
 public:
  virtual ~StringManager() {}
  virtual void CreateStringManager();
  virtual void DestroyStringManager();
  virtual void InitStrings(int language);
  virtual const char* GetString(int id);
  virtual void RefreshPacks(int flags);
  // The string manager's current-language field.
  virtual void SetCurrentLanguage(int language);
};
class Profile {
 public:
  virtual ~Profile() {}
  // ProfileManager::SetCurrentProfile: 0 the initial profile, 1 the main one.
  virtual void SetCurrentProfile(int slot);
  virtual int GetCurrentLanguage();
  virtual void SetCurrentLanguage(int language);
  // The stored position of HUD control i (0 to 9); false without a profile.
  virtual bool GetHudControl(int control, float* x, float* y);
  virtual void SetHudControl(int control, float x, float y);
  virtual void SaveCurrentProfile();
};

// The managers of other subsystems, by the singleton that the hub makes, reads into
// and deletes. ManageInstance stands for Singleton<T>::ManageInstance (or for
// TrackManager::GetInstance and its deletion); Init for the manager's reading of its
// packs at Game::Init (InitCarMng, Init, IUL_Init or InitWeather). Every manager is
// built and answers here; Init of a manager that reads nothing at Game::Init is logged
// as waiting.
enum eHubManager : int {
  HM_SWF,            // T_SWFManager
  HM_FLASH_DB,       // FlashDataBase
  HM_RAYCAST,        // RayCastManager
  HM_SCRIPT,         // ScriptManager
  HM_TROPHY,         // TrophyManager
  HM_NAVLINE,        // NavLineManager
  HM_TRAFFIC,        // TrafficManager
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
  virtual void ManageInstance(eHubManager manager, bool destroy);
  virtual bool Exists(eHubManager manager);
  virtual void Init(eHubManager manager);
};

// Network play (NetworkManager) and the matching provider (CMatching).
class Network {
 public:
  virtual ~Network() {}
  // Built: the game's NetworkManager and the matching provider's choice.
  virtual void Update(int dtMs);
  virtual void TerminateConnection();
  virtual bool GetTerminateFlag();
  virtual void SetTerminateFlag(bool flag);
  // CMatching::s_matchingProvider (2 = Bluetooth).
  virtual int MatchingProvider();

  // What the multiplayer menu and result pages ask of network play (NetworkManager,
  // CMatching, CMatchingVexnet, OrbixAcademy, CNetPlayerManager). Providers: 0 none,
  // 1 local network, 2 Bluetooth, 3 online lobby.
  virtual void UpdateSlot(int /*slot*/);
  // InitConnection with a provider and the lobby callback to call once connected (may be null).
  virtual void InitConnection(int /*provider*/, const char* /*callback*/);
  virtual void SetMainCharacterXP(int /*xp*/);
  virtual void ClearGameStarting();  // CMatchingVexnet::s_IsGameStarting
  virtual bool HostedLastRace();
  // Keeps the hosted-the-last-race flag for the next lobby.
  virtual void CopyHostedLastRace();
  virtual void SetSearchingLastHost(bool);
  virtual void ClearReady();
  virtual void UpdatePlayerParam();
  virtual void SearchRoomLastHost();
  virtual void ClearAcademyState();
  virtual void InitAcademy();   // OrbixAcademy::initAcademy of the provider
  virtual void ResetPlayers();  // CNetPlayerManager::ResetPlayers
  virtual int GetAcademyTrack();
  virtual void SetAcademyTrack(int);
  virtual int PlayerCount();
  virtual int FinisherCount();  // of the race result table
  virtual bool AcademyFlag();
  virtual void ClearRoomSearchFlags();
  virtual void ClearRoomLocked();
  virtual void OpenRoom(bool);
  virtual void ClearAIInfo();
  virtual void LeaveRoom();
  virtual void SetMatchingProvider(int);
  virtual void TerminateMatching();
  virtual void SetIsOnlineGame(bool);  // COnline::SetIsOnlineGame

  // The race's network play (NetworkManager).
  virtual bool IsMultiplayer();
  // The pending connection-lost flag, turned into a pause by the first update after loading.
  virtual bool PendingConnectionLost();
  virtual void SetPendingConnectionLost(bool);
  virtual void ResumeGame();
  virtual bool IsAcademyRace();
  virtual void SetAcademyRace(bool);
  virtual void ClearSyncWatchdog();
  virtual int GetPlayerCount();
  // The room adds AI cars, and the number of AI entries the manager holds.
  virtual bool RoomAddsAI();
  virtual int AICount();
  // Every AI car of the networked race drives in the multiplayer mode.
  virtual bool MultiplayerAIMode();
  virtual bool AllPlayersLoaded();
  // The room's track id; the manager registers its car-state data stream with it.
  virtual int RoomTrackId();
  virtual void UnregisterCarStream();
  virtual void ReceiveCompleteRace(int /*raceTime*/, int /*memberId*/, bool);
  // CMessage::CreateMessage of "MsgTotalTime" (member id, race time), sent with
  // CMessaging::SendMsg.
  virtual void SendTotalTime(int /*memberId*/, int /*raceTime*/);
  // CMessage::CreateMessage of a game message the cars send, with its two values as the
  // cars give them: "MsgSetLap" (car id, lap), "MsgTotalTime" (finisher, race time) and
  // "MsgSetNitroLevel" (race index, level), sent with CMessaging::SendMsg; another name
  // sends nothing.
  virtual void SendCarMessage(const char* name, int first, int second);
  // This peer hosts the race's AI cars (the manager's host flag).
  virtual bool HostsAICars();
  // CMatching::GetMemberId of the local player.
  virtual int GetMemberId();
  // The current matching provider is active.
  virtual bool MatchingProviderActive();
  // What the race pages ask besides: CSyncPointManager::TestSyncPoint (id, member mask),
  // always true outside network games; sending "MsgSkipTrackPreview"; giving the local
  // player's lobby record its ten tuning levels and sending "MsgCarControl" with the local
  // member id, the nine words of the control settings and those levels;
  // NetworkManager::InitRaceResult.
  virtual bool TestSyncPoint(int, int);
  virtual void SendSkipTrackPreview();
  virtual void SendCarControl(const uint32_t* /*words9*/, const int* /*tuning10*/);
  virtual void InitRaceResult();
  // The win page's results: the academy score upload and the academy-result flag; the
  // online lobby's leaderboard entry (board, kind, score, flags) and its sending; the
  // stored experience (negative: none), the main character's new experience, the
  // player's published parameters, the lobby's local ready flag and the local player's
  // entry in the player list (its name, "" when not listed, and its experience).
  virtual void UploadAcademyScore(int /*raceTime*/);
  virtual void SetAcademyResult(bool);
  virtual void AddScoreEntry(int /*board*/, int /*kind*/, int /*score*/, const std::vector<int>& /*flags*/) {
    KESTR_SEAM_WAITING();
  }
  virtual void SendHighScore() { KESTR_SEAM_WAITING(); }
  virtual int StoredXP();
  virtual void SetLocalReady(bool);
  virtual const char* LocalPlayerName();
  virtual void SetLocalPlayerXP(int);
  // The finishing table's local player's 1-based position by race time (entries with
  // a time of 0 or less keep their places), 0 when not listed.
  virtual int LocalFinishPosition();
};

MenuData& Menus();
SWFManager& SWF();
VivozuVE& Movie();
Loading& LoadingScreen();
SceneManager& SceneMgr();
SceneNodes& Nodes();
GuiFont& Font();
PostEffectChain& PostFX();
StringManager& Strings();
Profile& Profiles();
RaceCarCounters& Counters();
Managers& HubManagers();
Network& Networks();

void SetMenus(MenuData*);
void SetSWFManager(SWFManager*);
void SetMovie(VivozuVE*);
void SetLoading(Loading*);
void SetSceneManager(SceneManager*);
void SetNodes(SceneNodes*);
void SetFont(GuiFont*);
void SetPostEffects(PostEffectChain*);
void SetStrings(StringManager*);
void SetProfiles(Profile*);
void SetCounters(RaceCarCounters*);
void SetManagers(Managers*);
void SetNetwork(Network*);
// Puts network play's halves of the track scene's and the level objects' seams in place
// (done at load; tests that reset those seams call it again).
void InstallNetworkPlay();
void ResetAll();

}  // namespace seam
