// The race car's frame steps.
#include "game/car/RaceCar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/car/RaceWorld.h"
#include "game/network/PlayerInfo.h"
#include "game/career/CarManager.h"
#include "game/render/CustomColladaFactory.h"
#include "game/scene/BaseScene.h"
#include "game/render/SceneHelper.h"
#include "platform/Application.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/ISceneNode.h"
#include "game/profile/ProfileManager.h"
#include "platform/hub/Game.h"

namespace {
const int SCRIPTED_EVENT_SHORTCUT = 24;
}  // namespace

// Every node pointer starts null before ConstructSteps runs, because an abort can end the build
// after an early step and the destructor then works on whatever was reached.
RaceCar::RaceCar(int carIndex, TrackScene* scene, int raceIndex, bool fullTextures, eControlType control,
                 bool lowDetail, bool withDecal, int* tuning, int sponsor, PlayerInfo* info, bool* abort)
    : LogicCar(CARTYPE_RACE, carIndex, scene, raceIndex, control, tuning, sponsor),
      m_meshNodes{},
      m_bodyRootNode(nullptr),
      m_headNode(nullptr),
      m_shadowNode(nullptr),
      m_morphMeshes{},
      m_morphTargets{},
      m_driverMorpher(nullptr),
      m_driverTargets{},
      m_colorScheme(0),
      m_lowDetail(lowDetail),
      m_driverVisible(false),
      m_regenerateTexture(false),
      m_playerName{},
      m_specularPowerCache(-1.0f),
      m_contrastCache(-1.0f),
      m_rankCache(-1),
      m_rankChangeTimer(3000),
      m_startSlot(0),
      m_modelShared(false),
      m_currentDecalFrame(-1) {
  std::memset(m_visitedLines, 0, sizeof(m_visitedLines));
  ConstructSteps(carIndex, raceIndex, fullTextures, withDecal, info, abort);
}

void RaceCar::ConstructSteps(int carIndex, int raceIndex, bool fullTextures, bool withDecal, PlayerInfo* info, bool* abort) {
  // Both switches are static, so they hold for whatever reads them during the build. A build that
  // runs to its end turns the hash name one on after the mesh shadow and sets the mipmap one from
  // the screen after the reflection textures.
  AppStatics::m_CheckForMipmap = false;
  AppStatics::m_TextureHashnameUpper = false;
  InitLives();
  // Fifteen characters and the terminator fill the 16 bytes of m_playerName; a longer name is cut.
  if (info) std::snprintf(m_playerName, sizeof(m_playerName), "%.15s", info->m_name);
  GetAI();  // AICar::AIInit
  // Low detail alone is enough for mode 0. Otherwise it takes both missing full textures and a
  // low-resolution platform, so a full-texture car that is not low detail gets mode 1 even there.
  const bool lowMaterials = m_lowDetail || (!fullTextures && DeviceConfig::s_isLowResPlatform);
  GameColladaFactory().m_mode = lowMaterials ? 0 : 1;
  if (Aborted(abort)) return;
  InitCar(carIndex);
  if (Aborted(abort)) return;
  InitBodyTexture(raceIndex);
  if (Aborted(abort)) return;
  InitWheelTexture(raceIndex);
  if (Aborted(abort)) return;
  // Paint, rims and decal all belong to one pass, which stays open until EndCarCustomize.
  BeginCarCustomize();
  BeginCarBodyCustomize();
  if (Aborted(abort)) return;
  // Zeroed first, so a component that ChoosePaint leaves alone reads as 0.
  CarCustomizeColor colour{};
  ChoosePaint(raceIndex, info, colour);
  CarCustomizeBody(&colour);
  EndCarBodyCustomize();
  BeginCarRimsCustomize();
  CarCustomizeRims(128, 128, 128);
  EndCarRimsCustomize();
  if (Aborted(abort)) return;
  if (withDecal) {
    BeginCarDecalCustomize();
    SetCurrentDecalFrame(info ? info->m_decal : Game::GetCarMgr()->GetCarInfo(carIndex, 43));
    CarCustomizeDecalLayer(0, 0, 0, 128, 128, 128, 0, 0, -1);
    EndCarDecalCustomize();
  }
  EndCarCustomize();
  if (Aborted(abort)) return;
  BuildMeshShadow();
  if (Aborted(abort)) return;
  AppStatics::m_TextureHashnameUpper = true;
  InitParticles();
  InitNitroEffects();
  for (int i = 0; i < PARTICLE_SLOTS; ++i) {
    SetParticleVolume(i, 0);
    m_particleVolumes[i] = 0;
  }
  for (int i = 0; i < 2; ++i) SetNitroParticleVolume(i, 0);
  InitTrails();
  if (Aborted(abort)) return;
  InitReflectionTextures();
  if (Aborted(abort)) return;
  AppStatics::m_CheckForMipmap = DeviceConfig::s_isLowResScreen;
  BuildBodyRoot();
  BuildHeadNode();
  ReplacePlayerWindowMaterial();
  if (IsPlayerCar() && Application::m_DriverType == 1) SetSphereMapTechniques();
}

RaceCar::~RaceCar() {
  for (TexturePtr& texture : m_reflectionTextures) texture = nullptr;
  ReleaseEffects();
  // The shared texture is handed over while the car still holds its reference, so this comes
  // before the pointer is cleared. A build stopped before the body texture has nothing to remove.
  if (m_modelShared && m_bodyTexture) SceneHelper::RemoveTexture(m_bodyTexture, false);
  m_bodyTexture = nullptr;
  std::fill(std::begin(m_meshNodes), std::end(m_meshNodes), nullptr);
  DestroyNodes();
  ClearDecalFrames();
  m_decalFile.Clear();
  m_decalImages.Reset();
  m_wheelTexture = nullptr;
}

// Each node is detached while the car's own reference still holds it, and only then dropped. Nodes
// never built are skipped, and the head node is only forgotten, with no reference given back here.
void RaceCar::DestroyNodes() {
  for (strova::scene::ISceneNode** node : {&m_shadowNode, &m_bodyRootNode}) {
    if (!*node) continue;
    (*node)->remove();
    (*node)->drop();
    *node = nullptr;
  }
  m_headNode = nullptr;
}

void RaceCar::SetDamageWeight(int zone, float weight) { UpdateDamageWeight(zone, weight); }

// Only zones 0 and 1 have a stored weight; zone 2 or -1 reads as 0.
float RaceCar::GetDamageWeight(int zone) { return zone >= 0 && zone < 2 ? m_damage[zone] : 0.0f; }

bool RaceCar::HasVisitedNavLine(int line) const {
  return line >= 0 && line < NavLineManager::MAX_NAVLINES && m_visitedLines[line] != 0;
}

void RaceCar::PreUpdateCar(int dt) {
  if (m_controlType == CONTROL_FROZEN || m_controlType == CONTROL_DISPLAY) return;
  if (m_collisionFlags & COLLISION_CRASH_MODE) return;
  if (m_controlType == CONTROL_AI) {
    RunAIDriver(dt);
    return;
  }
  // An AI car has returned by now, so this offset is refreshed here for player and remote cars
  // only.
  m_navLineOffset = Game::GetNavLineMgr()->GetDistanceToNavLine(m_navLineIndex, m_targetNavPoint, m_position);
}

void RaceCar::UpdateCar(int dt) {
  if (m_controlType == CONTROL_FROZEN) return;
  LogicCar::UpdateCar(dt);
  // A display car gets the base frame and nothing else: no clocks, physics or wheels.
  if (m_controlType == CONTROL_DISPLAY) return;
  m_msSinceCollision += dt;
  m_msSinceCarImpact += dt;
  UpdateRaceClocks(dt);
  NavLineManager* lines = Game::GetNavLineMgr();
  if (m_navLineIndex >= 0 && m_navLineIndex < NavLineManager::MAX_NAVLINES) m_visitedLines[m_navLineIndex] = 1;
  const NavLine* line = lines->GetNavLine(m_navLineIndex);
  if (IsPlayerCar() && line && line->m_type == NAVLINE_CUSTOM_SPLINE && !line->m_notAShortcut) {
    PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
    const int track = BaseScene::m_currentTrack;
    // The profile is marked before the event fires, so each shortcut of a track pays once per
    // profile, not on every frame spent on the line.
    if (profile && !profile->IsShortcutTaken(track, line->m_typeIndex)) {
      profile->SetShortcutTaken(track, line->m_typeIndex);
      CurrentRaceWorld().FireScriptedEvent(this, SCRIPTED_EVENT_SHORTCUT, 0.0f, CurrentRaceWorld().EventCash(SCRIPTED_EVENT_SHORTCUT),
                                           CurrentRaceWorld().EventNitro(SCRIPTED_EVENT_SHORTCUT));
    }
  }
  // A crash view has just let the car go: it is put back before it drives on.
  if (m_respawnTimer == -1 && !(m_collisionFlags & COLLISION_CRASH_MODE)) PutWreckBackOnRoad();
  if (m_collisionFlags & COLLISION_CRASH_MODE) {
    UpdateCrashPhysics(dt, IsPlayerCar());
  } else {
    UpdatePhysics(dt, IsPlayerCar());
    // Saved after a driving step only, so a frame spent in crash mode leaves the last saved state
    // as it was.
    SaveState();
  }
  if (IsPlayerCar()) Game::GetTrophyMgr()->SetMaxSpeed(GetCurrentSpeed(false));
  // The wheels read the speed and spins, so they follow the physics step and show this frame's
  // values.
  UpdateWheels();
  UpdateRaceLogic(dt);
}

void RaceCar::UpdateWheels() {
  m_wheelSteerAngle = -m_steeringAngle;
  if (m_crashType != 0 && MenuRaceKind() != 1) {
    // The flag lets the angles be set to 10 once per crash, while the rates are written every
    // frame. Leaving this branch clears the flag, so the next crash sets the angles again.
    if (!(m_displayFlags & DISPLAY_WHEEL_SPIN_FORCED)) {
      m_wheelSpinAngle[0] = m_wheelSpinAngle[1] = 10.0f;
      m_displayFlags |= DISPLAY_WHEEL_SPIN_FORCED;
    }
    m_wheelSpinRate[0] = m_wheelSpinRate[1] = 15.0f;
    return;
  }
  m_displayFlags &= ~static_cast<uint32_t>(DISPLAY_WHEEL_SPIN_FORCED);
  // A radius of 0 or less becomes 1, which keeps the divisions below finite.
  const float radius = m_attributes[102] > 0 ? m_attributes[102] : 1.0f;
  const bool forward = m_speed >= 0;
  const float spins[2] = {m_frontWheelSpin / radius, m_rearWheelSpin / radius};
  // The spin is held at 0 or above before the sign is applied, so a wheel never turns against the
  // car's direction. A spin of 6 with radius 2 gives 3 forward and -3 in reverse; a spin of -6
  // gives 0 both ways.
  for (int i = 0; i < 2; ++i) m_wheelSpinRate[i] = forward ? std::fmax(spins[i], 0.0f) : -std::fmax(spins[i], 0.0f);
}
