// The countdown page: the revving grid, the countdown display and the race clocks' start.
#include "game/race/GP_RaceCountDown.h"

#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/car/RaceWorld.h"
#include "game/career/CarManager.h"
#include "game/career/TrophyManager.h"
#include "game/objects/BaseSceneObject.h"
#include "game/objects/SceneObjectManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GP_RaceStart.h"
#include "game/race/GS_Race.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateAccess.h"
#include "game/world/TrafficManager.h"
#include "menu/flash/T_SWFManager.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/ICameraSceneNode.h"

namespace {

const int CUTSCENE_COUNTDOWN = 2;
const int SCENE_OBJ_ANIMATED = 17;
const int MENU_RACING = 28;
// Compared with the sum of the dt values handed to the page's updates, not with a clock reading.
const int NETWORK_WAIT_MS = 40000;
const int CAR_INFO_ENGINE_KIND = 8;
const int CAR_INFO_COUNTDOWN_CAMERA_COLUMN = 13;
const int RACE_TYPE_ELIMINATION = 1;

bool NetworkGame() { return GetOnline()->IsOnlineGame(); }

// A missing car or car manager reads as 0, which CountdownRevSound treats as an unshifted engine
// kind and the camera lookup as column 0.
int PlayerCarInfo(RaceCar* player, int field) {
  CarManager* cars = Game::GetCarMgr();
  return player && cars ? cars->GetCarInfo(player->BaseCar::m_carIndex, field) : 0;
}

// Every car's clock runs from the game clock with nothing accumulated.
void StartCarClocks() {
  // Read once before the loop, so that all cars start from the same instant however long the loop
  // takes.
  const int now = Game::s_pInstance ? Game::s_pInstance->GetTime() : 0;
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    RaceCar* car = world.Player(i);
    if (!car) continue;
    // Start and resume time must be equal while both accumulated times are zero; a value left from
    // an earlier run would count into this race.
    car->m_chrono.m_startTime = car->m_chrono.m_resumeTime = now;
    car->m_chrono.m_clockTime = car->m_chrono.m_raceTime = 0;
    car->m_chrono.m_running = 1;
  }
}

}  // namespace

int CountdownRevSound(int opponents, int engineKind) {
  // The count picks the base and the engine kind shifts it by a whole group of three: one opponent
  // with kind 6 gives 18 + 3 = 21, four opponents with kind 4 give 19 + 6 = 25. A negative count
  // is treated like no opponents.
  int id = opponents <= 0 ? 17 : (opponents == 1 ? 18 : 19);
  if (engineKind == 6) id += 3;
  if (engineKind == 4) id += 6;
  return id;
}

GP_RaceCountDown::GP_RaceCountDown() : m_revSound(17), m_networkWait(0) {}

void GP_RaceCountDown::ExecuteGPOn3DLoad() {
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (!player) return;
  strova::core::vector3df position;
  strova::core::quaternion rotation;
  // The placement has to be known before the activation below, which takes it, and the scene is
  // activated before its camera is launched.
  CutScenePlacement(player, false, position, rotation);
  SceneObjectManager* objects = Game::GetSceneObjMgr();
  objects->ExtraBDAEActivate(CUTSCENE_COUNTDOWN, position, rotation);
  objects->ExtraBDAELaunchCutSceneCam(CUTSCENE_COUNTDOWN);
}

void GP_RaceCountDown::ExecuteGPInit() {
  m_networkWait = 0;
  if (TrafficManager* traffic = Game::GetTrafficMgr()) {
    // Traffic stays off past this page's end; the normal racing page's init turns it on again, and
    // only outside network games.
    traffic->m_isEnabled = false;
    traffic->ResetTraffic();
  }
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    if (RaceCar* car = world.Player(i)) {
      // Paired with InputAllow in ExecuteGPClose. Player slots can be empty, hence the test.
      car->InputBlock();
      car->SetActive(true);
    }
  }
  if (Camera* camera = Game::GetCamera()) camera->ResetCam();
  RaceCar* player = world.Player(0);
  // The id is kept in the page because each update moves the same sound along with the car.
  m_revSound = CountdownRevSound(Game::m_numberOfOpponents, PlayerCarInfo(player, CAR_INFO_ENGINE_KIND));
  RacePageWorld::Current().Play3D(m_revSound, player ? player->m_position : strova::core::vector3df(), false, 1.0f);
  RacePageWorld::Current().OnRaceStart();
  if (TrophyManager* trophies = Game::GetTrophyMgr()) trophies->Clear();
  // The page does not count by itself: it learns of the end through the race state's
  // m_countdownGo, polled in ExecuteGPUpdate.
  StartRaceCountdown(5, 1000);
}

void GP_RaceCountDown::ExecuteGPUpdate(int dt) {
  if (NetworkGame()) {
    m_networkWait += dt;
    if (m_networkWait > NETWORK_WAIT_MS) {
      // Starting over keeps the loss from being reported on every following update. With steps of
      // 33 ms, 1212 updates sum to 39996 and the 1213th, at 40029, reports it.
      m_networkWait = 0;
      RaceNetwork::Current().SetPendingConnectionLost(true);
    }
  }
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (player) RacePageWorld::Current().Update3DPos(m_revSound, player->m_position, -1);
  GS_Race* race = CurrentRace();
  if (!race || !race->m_countdownGo) return;
  // Taking the flag down makes the start happen once; left up, a further update would restart
  // every car's clock.
  race->m_countdownGo = false;
  StartCarClocks();
  if (Game::s_pInstance && static_cast<int>(Game::s_pInstance->m_raceType) == RACE_TYPE_ELIMINATION)
    RacePageWorld::Current().StartSceneChronometer();
  if (NetworkGame()) RaceNetwork::Current().InitRaceResult();
  Game::SetCurrentMenu(eMenus(MENU_RACING), false);
  if (BaseSceneObject* animated = Game::GetSceneObjMgr()->GetObj(SCENE_OBJ_ANIMATED))
    animated->SceneObjSetAnimBhv(0, eAnimatedObjectBHV(2));
}

void GP_RaceCountDown::ExecuteGamePad(eGamePadActions, int) {
  if (RacePauseMenuMode() != 0) GP_RaceNormal::PauseMenuNavigation();
}

void GP_RaceCountDown::ExecuteOnCamAnimEnd() {
  Camera* camera = Game::GetCamera();
  if (!camera) return;
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  int mode = profile ? profile->GetCameraUsed() : 0;
  // The mode indexes a table of three rows, so a profile value outside 0 to 2 falls back to the
  // first row.
  if (mode < 0 || mode > 2) mode = 0;
  RaceCar* player = CurrentRaceWorld().Player(0);
  const int column = PlayerCarInfo(player, CAR_INFO_COUNTDOWN_CAMERA_COLUMN) == 1 ? 1 : 0;
  // Mode 1 with column 1 gives preset 32, with column 0 preset 3. The third column is not
  // reachable from here.
  const int preset = GP_RaceNormal::aGameplayCamPosData[mode][column];
  camera->SetCamPosConfigIndex(preset);
  const SCamPosData& row = aCamPosData[preset];
  Camera::BlendStart start;
  start.fov = row.fov;
  start.roll = row.roll;
  // Only the position comes from the cut-scene camera, turned into an offset in the car's own
  // axes; field of view, roll and target are taken from the chosen preset's row. Without a camera
  // node or a player car the position keeps its default.
  if (camera->m_node && player) start.position = player->GetWorldToLocalVec(camera->m_node->getAbsolutePosition() - player->m_position);
  start.target = row.target;
  camera->m_blendStart = start;
  camera->m_blendDuration = 1000;
  camera->m_blendTime = 0;
  camera->m_blendRunning = true;
  camera->Camera_SetUp(7, false, nullptr, nullptr, nullptr, nullptr, nullptr, false);
}

void GP_RaceCountDown::ExecuteGPClose() {
  if (Camera* camera = Game::GetCamera()) camera->ResetCam();
  if (T_SWFManager* swf = Game::GetSWFMgr()) swf->ClearTouch();
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i) {
    if (RaceCar* car = world.Player(i)) {
      // Lifts the block set in ExecuteGPInit, for every car and not just the player's.
      car->InputAllow();
      car->SetNavLineIndex(0, true);
    }
  }
  if (TrophyManager* trophies = Game::GetTrophyMgr()) trophies->Clear();
  Game::GetSceneObjMgr()->ExtraBDAEDeactivate(CUTSCENE_COUNTDOWN);
}
