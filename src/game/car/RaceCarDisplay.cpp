// The race car's display state kept by its race logic: lights, level of detail, spark
// volumes and the nitro level and boost shown, and the nitro level setter with its
// takedown window and visual state.
#include <cmath>
#include <cstring>

#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/car/RaceWorld.h"
#include "net/core/COnline.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"

namespace {
const uint32_t DISPLAY_BRAKE_LIGHT = 0x2;
const uint32_t DISPLAY_REVERSE_LIGHT = 0x4;
const uint32_t FEATURE_NITRO_NO_INTRO = 0x02;
// How long after a nitro level is set an AI car goes on showing its visual level and boost.
const int NITRO_DISPLAY_MS = 4000;
// The four spark volumes take slots 8 to 11 of m_particleVolumes, in the order front positive,
// front negative, back positive, back negative.
const int SPARK_FIRST = 8;
const int LANDING_SPARK_MS = 200;
}  // namespace

void RaceCar::UpdateLights() {
  if (m_inputFlags & INPUT_REVERSE)
    m_displayFlags |= DISPLAY_REVERSE_LIGHT;
  else
    m_displayFlags &= ~DISPLAY_REVERSE_LIGHT;
  if (m_inputFlags & INPUT_BRAKE)
    m_displayFlags |= DISPLAY_BRAKE_LIGHT;
  else
    m_displayFlags &= ~DISPLAY_BRAKE_LIGHT;
}

int RaceCar::CalculateLOD(float squaredDistance) const {
  const int type = DeviceConfig::s_DeviceType;
  if (type < 0 || type >= DeviceConfig::DEVICE_TYPE_COUNT) return LOD_FULL;
  const float* row = DeviceConfig::aLODTable[type];
  // The distance is squared, so the table's limits are too, and they must fall from row[0] to
  // row[2] for each test to matter. With limits of 10000, 2500 and 400, a car 60 units away has
  // 3600 and gets LOD_BOX.
  if (squaredDistance > row[0]) return LOD_NONE;
  if (squaredDistance > row[1]) return LOD_BOX;
  if (squaredDistance > row[2]) return LOD_LOW;
  return LOD_FULL;
}

void RaceCar::UpdateLOD() {
  // Without a track scene the level changes only in the main menu; any other state keeps the last
  // value.
  if (!m_scene) {
    BaseState* state = Game::GetCurrentState();
    const char* name = state ? state->GetName() : nullptr;
    if (name && std::strcmp(name, "GS_MenuMain") == 0) m_lod = DeviceConfig::s_MenuCarLOD;
    return;
  }
  if (!CurrentRaceWorld().HasCamera()) return;
  RaceCar* player = CurrentRaceWorld().Player(0);
  // Player cars ignore distance. A car in crash mode whose last collision was with player 0 also
  // stays at full detail, however far away it is.
  if (IsPlayerCar())
    m_lod = DeviceConfig::s_GameplayCarLOD;
  else if ((m_collisionFlags & COLLISION_CRASH_MODE) && player && m_lastCollidedCar == player)
    m_lod = LOD_FULL;
  else
    m_lod = CalculateLOD(m_position.getDistanceFromSQ(CurrentRaceWorld().CameraPosition()));
}

void RaceCar::SetCarSparkParticle(float value, int slot) {
  if (slot < SPARK_FIRST || slot > SPARK_FIRST + 3) return;
  m_particleVolumes[slot] = value < 0 ? 0 : value > 100 ? 100 : value;
}

void RaceCar::UpdateCarSparks(int dt) {
  if (RaceKind() != 2) return;
  // Volumes start from zero in each update, so a spark lasts only while its contact or landing
  // timer sets it again.
  for (int i = 0; i < 4; ++i) m_particleVolumes[SPARK_FIRST + i] = 0;
  RotateSparkNodes(dt);
  const float top = static_cast<float>(m_topSpeed);
  // Strength is speed as a percentage of top speed: 150 of 300 gives 50. A top speed of zero would
  // divide by zero, so it gives 0, as does any crash type but 0.
  const float v = m_crashType == 0 && top > 0 ? std::fabs(GetCurrentSpeed(false)) / top * 100.0f : 0.0f;
  const uint32_t f = m_collisionFlags;
  // A corner counts as hit by its own flag, or when the end and the side that meet there are both
  // touched.
  const bool hit[4] = {
      (f & COLLISION_CORNER_FRONT_POS) || ((f & COLLISION_EDGE_FRONT) && (f & COLLISION_EDGE_POS)),
      (f & COLLISION_CORNER_FRONT_NEG) || ((f & COLLISION_EDGE_FRONT) && (f & COLLISION_EDGE_NEG)),
      (f & COLLISION_CORNER_BACK_POS) || ((f & COLLISION_EDGE_BACK) && (f & COLLISION_EDGE_POS)),
      (f & COLLISION_CORNER_BACK_NEG) || ((f & COLLISION_EDGE_BACK) && (f & COLLISION_EDGE_NEG)),
  };
  for (int i = 0; i < 4; ++i)
    if (hit[i]) SetCarSparkParticle(v, SPARK_FIRST + i);
  if ((f & COLLISION_TESTED) && m_wallResult.m_point.Y - m_groundHeight < 300) {
    const int point = m_collidable.GetClosestContactPoint(m_wallResult.m_point);
    if (point >= 0 && point < 4) SetCarSparkParticle(v, SPARK_FIRST + point);
  }
  if (m_flags & FLAG_AIRBORNE) {
    m_airSeconds += static_cast<float>(dt) / 1000.0f;
  } else {
    // Air time is tested before it is cleared below. Only a flight of more than half a second
    // starts the rear sparks; with 16 ms updates, 200 ms lasts 13 of them.
    if ((m_flags & FLAG_LANDED) && m_airSeconds > 0.5f) m_landingSparkMs = LANDING_SPARK_MS;
    m_airSeconds = 0;
  }
  if (m_landingSparkMs > 0) {
    m_landingSparkMs -= dt;
    SetCarSparkParticle(v, SPARK_FIRST + 2);
    SetCarSparkParticle(v, SPARK_FIRST + 3);
  }
}

bool RaceCar::ShouldShowNitroVisual() const {
  return m_controlType == CONTROL_AI && m_nitroLevelTimer <= NITRO_DISPLAY_MS;
}

int RaceCar::GetNitroLevel(bool visual) const {
  if (visual && ShouldShowNitroVisual()) return m_visualNitroLevel;
  return PhysicCar::GetNitroLevel(false);
}

bool RaceCar::IsNitroBoosting(bool visual) const {
  if (!visual) return PhysicCar::IsNitroBoosting(false);
  if (m_racingTime < 5000) return false;
  return AITargetSpeed() - GetCurrentSpeed(false) > 15 || m_nitroLevelTimer <= NITRO_DISPLAY_MS;
}

void RaceCar::SetNitroLevel(eNitroLevel level) {
  // The level is compared while the old one is still held, so an unchanged level sends nothing.
  if (IsPlayerCar() && GetOnline()->IsOnlineGame() && level != GetNitroLevel(false))
    RaceNetwork::Current().SendNitroLevel(0, level);
  if (level < 0) {
    m_nitroTakedownTimer = 0;
    m_nitroTakedownSpeed = 0;
    PhysicCar::SetNitroLevel(level);
    return;
  }
  // The takedown window is restarted even when the level stays the same: 1000 for level 0, 2000
  // for level 1 and 3000 above that.
  m_nitroTakedownTimer = level == 0 ? 1000 : level == 1 ? 2000 : 3000;
  m_nitroTakedownSpeed = 0;
  if (level != GetNitroLevel(false)) {
    if (!(m_carFeatures & FEATURE_NITRO_NO_INTRO)) {
      m_nitroStarted = 0;
      m_nitroPending = 1;
    }
    if (m_controlType == CONTROL_AI) {
      // An AI car takes the new visual level only while it shows a boost, and a looping one only
      // after 1000 on its boost timer. This reads m_nitroLevelTimer, so the reset of that timer
      // has to come afterwards.
      if (IsNitroBoosting(true) && !m_nitroStarted && (!m_nitroLooping || m_nitroBoostTimer >= 1000)) {
        if (m_nitroLooping) m_nitroBoostTimer = 0;
        m_nitroStarted = 1;
        m_nitroStopRequest = 1;
        m_nitroLooping = 0;
        m_visualNitroLevel = level;
      }
    } else {
      m_nitroStarted = 1;
      m_nitroStopRequest = 1;
      m_nitroTime = 0;
      m_nitroLooping = 0;
    }
  }
  m_nitroLevelTimer = 0;
  PhysicCar::SetNitroLevel(level);
}

void RaceCar::UpdateDamageWeight(int zone, float weight) {
  PhysicCar::UpdateDamageWeight(zone, weight);
  // Zone 0 has its own bit; the other zones share 0x20.
  const uint32_t bit = zone == 0 ? 0x10u : 0x20u;
  if (weight > 0)
    m_displayFlags |= bit;
  else
    m_displayFlags &= ~bit;
}
