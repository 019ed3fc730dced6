// The race car's frame steps.
#include "game/car/RaceCar.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "kestrbase/seam/WaitingNeighbour.h"
#include "game/car/CarSeams.h"
#include "game/profile/ProfileManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

namespace {
const int SCRIPTED_EVENT_SHORTCUT = 24;
}  // namespace

RaceCar::RaceCar(int carIndex, TrackScene* scene, int raceIndex, eControlType controlType, int* tuningLevels,
                 int sponsor)
    : LogicCar(CARTYPE_RACE, carIndex, scene, raceIndex, controlType, tuningLevels, sponsor) {
  std::memset(m_visitedLines, 0, sizeof(m_visitedLines));
}

RaceCar::~RaceCar() {}

void RaceCar::SetDamageWeight(int zone, float weight) { UpdateDamageWeight(zone, weight); }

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
  m_navLineOffset = Game::GetNavLineMgr()->GetDistanceToNavLine(m_navLineIndex, m_targetNavPoint, m_position);
}

void RaceCar::UpdateCar(int dt) {
  if (m_controlType == CONTROL_FROZEN) return;
  LogicCar::UpdateCar(dt);
  if (m_controlType == CONTROL_DISPLAY) return;
  m_msSinceCollision += dt;
  m_msSinceCarImpact += dt;
  UpdateRaceClocks(dt);
  NavLineManager* lines = Game::GetNavLineMgr();
  if (m_navLineIndex >= 0 && m_navLineIndex < NavLineManager::MAX_NAVLINES) m_visitedLines[m_navLineIndex] = 1;
  const NavLine* line = lines->GetNavLine(m_navLineIndex);
  if (IsPlayerCar() && line && line->m_type == NAVLINE_CUSTOM_SPLINE && !line->m_notAShortcut) {
    PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
    const int track = seam::Scenes().CurrentTrack();
    if (profile && !profile->IsShortcutTaken(track, line->m_typeIndex)) {
      profile->SetShortcutTaken(track, line->m_typeIndex);
      seam::CarWorld().FireScriptedEvent(SCRIPTED_EVENT_SHORTCUT, this);
    }
  }
  if (m_collisionFlags & COLLISION_CRASH_MODE) {
    UpdateCrashPhysics(dt, IsPlayerCar());
  } else {
    UpdatePhysics(dt, IsPlayerCar());
    SaveState();
  }
  if (IsPlayerCar()) Game::GetTrophyMgr()->SetMaxSpeed(GetCurrentSpeed(false));
  UpdateWheels();
  UpdateRaceLogic(dt);
}

void RaceCar::UpdateWheels() {
  m_wheelSteerAngle = -m_steeringAngle;
  if (m_crashType != 0 && MenuRaceKind() != 1) {
    if (!(m_displayFlags & DISPLAY_WHEEL_SPIN_FORCED)) {
      m_wheelSpinAngle[0] = m_wheelSpinAngle[1] = 10.0f;
      m_displayFlags |= DISPLAY_WHEEL_SPIN_FORCED;
    }
    m_wheelSpinRate[0] = m_wheelSpinRate[1] = 15.0f;
    return;
  }
  m_displayFlags &= ~static_cast<uint32_t>(DISPLAY_WHEEL_SPIN_FORCED);
  const float radius = m_attributes[102] > 0 ? m_attributes[102] : 1.0f;
  const bool forward = m_speed >= 0;
  const float spins[2] = {m_frontWheelSpin / radius, m_rearWheelSpin / radius};
  for (int i = 0; i < 2; ++i) m_wheelSpinRate[i] = forward ? std::fmax(spins[i], 0.0f) : -std::fmax(spins[i], 0.0f);
}
