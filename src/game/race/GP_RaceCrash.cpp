// The crash and takedown views.
#include "game/race/GP_RaceCrash.h"

#include "game/camera/Camera.h"
#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/career/CarManager.h"
#include "game/objects/ScriptManager.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceCameraBlend.h"
#include "game/race/RacePageWorld.h"
#include "game/race/RaceStateAccess.h"
#include "game/render/PostEffects.h"
#include "game/scene/TrackScene.h"
#include "game/world/TrafficManager.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"

namespace {

const int MENU_RACING = 28;
const int VFX_CRASH_01 = 177, CRASH_VOICES = 9;
const int VFX_CRASHAI_01 = 159, TAKEDOWN_VOICES = 18;
const int SCRIPT_EVENT_AFTER_CRASH = 21;
const int CRASH_KIND_FRAMED = 4;

uint32_t s_seed = 0;
strova::os::RandomDraws s_draws("crash_voices");
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);

void PlayCrashSounds(RaceCar* car, int firstVoice, int voices) {
  CarManager* cars = Game::GetCarMgr();
  if (cars) RacePageWorld::Current().Play3D(cars->GetCrashCamSFX(car->BaseCar::m_carIndex), car->m_position, false, 1.0f);
  CrashVoiceDraw(firstVoice, voices);
}

// Fully repaired: damage values to the car's damage level (always 0), visuals updated.
void Repair(RaceCar* car) {
  car->ResetCarDamage(0);
  car->UpdateCarDamage();
}

void DeactivatePostEffect() {
  if (PostEffects* chain = Game::s_pInstance ? Game::s_pInstance->m_pPostEffects : nullptr) chain->DesactivateEffect();
}

void ClearControlInput(RaceCar* car) {
  if (CarControl* control = car->GetCarControl()) control->SetInputFlags(0);
}

int RaceIndexOf(RaceCar* car) {
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0; i < world.PlayerCount(); ++i)
    if (world.Player(i) == car) return i;
  return 0;
}

bool g_driverHidden[2] = {false, false};

void HideDriver(RaceCar* car, bool& hidden) {
  // The car's meshes read its driver-visible flag each frame.
  hidden = car && car->m_driverVisible;
  if (hidden) car->m_driverVisible = false;
}

void ShowDriver(RaceCar* car, bool& hidden) {
  if (hidden && car) car->m_driverVisible = true;
  hidden = false;
}

}  // namespace

int CrashSlowMotion(int timeLeft, int span) {
  if (span == 0) return 1;  // an empty span
  if (timeLeft < 0) return 1;
  if (timeLeft > span) return 50;
  return static_cast<int>(static_cast<float>(timeLeft) * 49.0f / static_cast<float>(span) + 1.0f);
}

int CrashVoiceDraw(int firstId, int count) {
  s_seed = s_seed * 1664525u + 1013904223u;
  s_draws.count();
  if (static_cast<float>(s_seed >> 16) / 65535.0f >= 1.0f || count <= 0) return -1;
  s_seed = s_seed * 389569705u + 1196435762u;
  s_draws.count(2);
  const int id = firstId + static_cast<int>((s_seed >> 16) % static_cast<uint32_t>(count));
  RacePageWorld::Current().Play2D(id, false);
  return id;
}

void SetCrashRandomSeed(uint32_t seed) { s_seed = seed; }
uint32_t GetCrashRandomSeed() { return s_seed; }

void SetRespawnPointHere(RaceCar* car) {
  car->m_respawnPosition = car->m_position;
  car->m_respawnLine = car->m_navLineIndex;
  car->m_respawnPoint = car->m_targetNavPoint;
  car->m_respawnLap = car->m_currentLap;
  car->m_respawnTimer = -1;  // put back when the page ends
}

void GP_RaceCrash::ExecuteGPInit() {
  m_timeLeft = CRASHCAM_TOTAL_TIME;
  if (GS_Race* race = CurrentRace()) {
    if (race->m_fade.m_phase == FadeEffect::PHASE_IDLE || race->m_fade.m_phase == FadeEffect::PHASE_WAIT)
      race->m_fade.fade(CRASHCAM_TOTAL_TIME - 500, 500, 1, false);
  }
  RaceCar* car = CurrentRaceWorld().Player(0);
  if (!car) return;
  SetRespawnPointHere(car);
  PlayCrashSounds(car, VFX_CRASH_01, CRASH_VOICES);
  car->InputBlock();
  HideDriver(car, g_driverHidden[0]);
  if (Camera* camera = Game::GetCamera())
    camera->Camera_InitCrashCamHQ(0, m_timeLeft, car->PhysicCar::m_crashType == CRASH_KIND_FRAMED, -1);
  RacePageWorld::Current().SetCrashEffect(true);
}

void GP_RaceCrash::ExecuteGPUpdate(int) {
  m_timeLeft -= Game::GetTrueDT();
  Game::SetSlowMotion(CrashSlowMotion(m_timeLeft, CRASHCAM_TOTAL_TIME));
  if (m_timeLeft < 0) Game::SetCurrentMenu(eMenus(MENU_RACING), false);
  UpdatePostEffects(0);
}

void GP_RaceCrash::ExecuteGamePad(eGamePadActions, int) {
  if (RacePauseMenuMode() != 0) GP_RaceNormal::PauseMenuNavigation();
}

void GP_RaceCrash::ExecuteGPClose() {
  Game::SetSlowMotion(1);
  RaceCar* car = CurrentRaceWorld().Player(0);
  if (car) {
    Repair(car);
    car->InputAllow();
    car->m_gear = 2;
    car->ResetPhysicValues();
    car->m_localVelocity = strova::core::vector3df(0.0f, 0.0f, 20.833334f);  // 75 km/h forward
    car->m_afterCrash = true;  // no big hits for a while
  }
  if (Camera* camera = Game::GetCamera()) camera->ResetCam();
  if (car) {
    car->SetCrashMode(false);
    ShowDriver(car, g_driverHidden[0]);
  }
  if (TrafficManager* traffic = Game::GetTrafficMgr()) traffic->ResetTraffic();
  DeactivatePostEffect();
  RacePageWorld::Current().SetCrashEffect(false);
  if (car) {
    Game::GetScriptMgr()->FireScriptedEvent(car, SCRIPT_EVENT_AFTER_CRASH, 0.0f);
    ClearControlInput(car);
  }
  if (Game::s_pInstance) Game::s_pInstance->ResetGamePad();
}

// A taken-down opponent put back on its way as the takedown page ends: repaired, its
// input allowed, standing, spared big hits for a while, out of crash mode.
static void ReleaseWreck(RaceCar* car) {
  Repair(car);
  car->InputAllow();
  car->m_localVelocity = strova::core::vector3df();
  car->m_afterCrash = true;
  car->SetCrashMode(false);
}

// The opponents still wrecked as the takedown page ends that it did not watch (a second
// takedown in the same moment replaced the first as the page's car, and no crash time
// runs for a taken-down car): each one is released as the watched one is, so that no
// taken-down car stays down for the rest of the race.
static void ReleaseUnwatchedWrecks(const RaceCar* watched) {
  BaseScene* scene = Game::GetScene();
  if (!scene) return;
  for (int i = 0; i < scene->GetCarCount(); ++i) {
    RaceCar* car = scene->GetCar(i);
    if (!car || car == watched || car->IsPlayerCar()) continue;
    if (!(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) || car->m_crashTimer > 0) continue;
    ReleaseWreck(car);
  }
}

void GP_RaceCrashAI::ExecuteGPInit() {
  m_timeLeft = TAKEDOWNCAM_TOTAL_TIME;
  RaceCar* player = CurrentRaceWorld().Player(0);
  // The car the player's takedown focused on; its own crash has no victim.
  m_victim = player && player->m_crashFocusCar != player ? player->m_crashFocusCar : nullptr;
  // Without a recorded victim there is nothing to watch: the first update returns.
  if (!player || !m_victim) return;
  m_victim->InputBlock();
  m_savedNitroLevel = player->GetNitroLevel(false);
  SetRespawnPointHere(m_victim);
  HideDriver(m_victim, g_driverHidden[1]);
  PlayCrashSounds(m_victim, VFX_CRASHAI_01, TAKEDOWN_VOICES);
  m_savedControlType = player->m_controlType;
  player->SetCarControlType(CONTROL_AI);
  player->m_takedownView = true;
  m_savedGauge = player->m_nitroTank;
  if (Camera* camera = Game::GetCamera()) camera->Camera_InitCrashCamHQ(RaceIndexOf(m_victim), m_timeLeft, false, 0);
  RacePageWorld::Current().SetTakeDownEffect(true);
}

void GP_RaceCrashAI::ExecuteGPUpdate(int) {
  if (!m_victim) {
    Game::SetCurrentMenu(eMenus(MENU_RACING), false);
    return;
  }
  m_timeLeft -= Game::GetTrueDT();
  m_victim->m_localVelocity *= 0.5f;
  Game::SetSlowMotion(CrashSlowMotion(m_timeLeft, CRASHCAM_TOTAL_TIME));
  if (m_timeLeft <= 0) Game::SetCurrentMenu(eMenus(MENU_RACING), false);
}

void GP_RaceCrashAI::ExecuteGPClose() {
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (!player || !m_victim) {
    Game::SetSlowMotion(1);
    ReleaseUnwatchedWrecks(nullptr);
    m_victim = nullptr;
    return;
  }
  player->m_takedownView = false;
  Camera* camera = Game::GetCamera();
  if (camera) {
    camera->m_carIndex = 0;
    camera->m_followTraffic = false;
    camera->ResetCam();
  }
  Game::SetSlowMotion(1);
  player->m_crashFocusCar = nullptr;
  player->SetCarControlType(static_cast<eControlType>(m_savedControlType));
  Repair(player);
  ReleaseWreck(m_victim);
  ShowDriver(m_victim, g_driverHidden[1]);
  ReleaseUnwatchedWrecks(m_victim);
  if (TrafficManager* traffic = Game::GetTrafficMgr()) traffic->ResetTraffic();
  player->m_nitroTank = m_savedGauge < 0 ? 0 : (m_savedGauge > 96 ? 96 : m_savedGauge);
  player->SetNitroLevel(static_cast<eNitroLevel>(m_savedNitroLevel));
  DeactivatePostEffect();
  RacePageWorld::Current().SetTakeDownEffect(false);
  m_victim = nullptr;
  ClearControlInput(player);
  if (TrackScene* scene = dynamic_cast<TrackScene*>(Game::GetScene())) scene->UpdateLifeStatus();
  BlendFromCameraNode(camera, player, 1000);
}
