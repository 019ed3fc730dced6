// The logic car on its navigation line: targets, laps, line changes, shortcut choices,
// repositioning, race distances, the wrong-way warning and the aim angle.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/car/CarAngles.h"
#include "game/car/CarRandom.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/objects/ScriptManager.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "game/world/NavLineManager.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"

using strova::core::vector3df;

namespace {

const float DEG_TO_RAD = 0.017453292f;
// Tries the middle lane, 6, first and then works outwards on alternating sides, so the valid lane
// found is one nearest the middle.
const int LANE_ORDER[13] = {6, 5, 7, 4, 8, 3, 9, 2, 10, 1, 11, 0, 12};

NavLineManager* Lines() { return Game::GetNavLineMgr(); }

// The local player's race time: its chronometer's elapsed race time while running, else
// its accumulated time; 0 without a player car.
int PlayerRaceTime() {
  BaseScene* scene = Game::GetScene();
  RaceCar* player = scene && scene->GetCarCount() > 0 ? scene->GetCar(0) : nullptr;
  if (!player) return 0;
  const CarChronometer& chrono = player->m_chrono;
  return chrono.IsRunning() ? chrono.GetElapsedRaceTime() : chrono.GetTotalRaceTime();
}

// The -1 for a missing line matches no line type, so callers treat it as a line without laps or
// votes.
int LineType(int line) {
  const NavLine* l = Lines()->GetNavLine(line);
  return l ? l->m_type : -1;
}

// One of the room's computer-driven cars, whose race index (from the human count up) is the
// same on every peer. A finished player's car that drives on under the AI is not one: its
// index names another car elsewhere, its time is in already, and minus its index names no AI
// car (or, at index 0, a member id).
bool RoomAICar(eControlType type, int raceIndex) {
  return type == CONTROL_AI && raceIndex >= LogicCar::HumanPlayerCount();
}

}  // namespace

CarRandom& LogicCarRandom();

// Retargeting writes the point directly and so cannot count a lap, unlike SetTargetNavPointIndex.
void LogicCar::SetNavLineIndex(int line, bool retarget) {
  m_navLineIndex = line;
  if (retarget) m_targetNavPoint = Lines()->GetClosestSegmentToPos(line, m_position).first;
}

// A lap is counted by the step between points 0 and 1: 0 to 1 adds one, 1 to 0 takes one back, and
// a step such as 5 to 6 is merely stored. A jump from the last point to 2 would count nothing, so
// callers that move far must go point by point.
void LogicCar::SetTargetNavPointIndex(int point, bool checkLap) {
  const int delta = (m_targetNavPoint == 0 && point == 1) ? 1 : (m_targetNavPoint == 1 && point == 0) ? -1 : 0;
  if (!checkLap || delta == 0 || Lines()->GetNavLineLength(m_navLineIndex) <= 0) {
    m_targetNavPoint = point;
    return;
  }
  switch (LineType(m_navLineIndex)) {
    case NAVLINE_START:
      SetCurrentLap(0);
      break;
    case NAVLINE_CENTER_ROUTE:
      // Online, the player's car and the room's AI cars announce their crossings, the player under
      // index 0. Remote cars are left out of both steps, so their lap does not change here.
      if (GetOnline()->IsOnlineGame()) {
        if (m_controlType == CONTROL_PLAYER || RoomAICar(m_controlType, m_raceIndex))
          RaceNetwork::Current().SendLap(m_controlType == CONTROL_PLAYER ? 0 : m_raceIndex, m_currentLap + delta);
        if (m_controlType == CONTROL_PLAYER || m_controlType == CONTROL_AI) SetCurrentLap(m_currentLap + delta);
      } else {
        SetCurrentLap(m_currentLap + delta);
      }
      break;
    default:
      break;
  }
  // Stored last, so OnNewLap and OnLapChange still see the old target point.
  m_targetNavPoint = point;
}

// m_highestLap holds completed laps and never falls here, so reversing over the line cannot earn
// the same lap twice. In a 3-lap race, going from lap 1 to 2 sets it to 1 and calls OnNewLap;
// backing over the line to lap 1 calls OnLapChange and the display stays at 2.
void LogicCar::SetCurrentLap(int lap) {
  if (lap == -1) lap = 0;
  if (lap != m_currentLap) {
    m_currentLap = lap;
    if (lap - 1 > m_highestLap) {
      m_highestLap = lap - 1;
      OnNewLap();
    } else {
      OnLapChange();
    }
    m_displayLap = std::min(std::max(std::max(lap, 1), m_highestLap + 1), RaceLapCount());
  }
  // A car has finished once its lap exceeds the race's count, lap 4 in a 3-lap race. Only the peer
  // that hosts the AI cars reports this, using the local player's race time as the finishing time.
  if (GetOnline()->IsOnlineGame() && RaceNetwork::Current().HostsAICars() && RoomAICar(m_controlType, m_raceIndex) &&
      m_currentLap > RaceLapCount()) {
    const int time = PlayerRaceTime();
    RaceNetwork::Current().SendTotalTime(-m_raceIndex, time);
    RaceNetwork::Current().ReceiveCompleteRace(time, -m_raceIndex, false);
  }
}

void LogicCar::OnNewLap() {
  if (m_scene) m_scene->OnNewLap(this);
}

void LogicCar::ResetCar() {
  m_totalTime = m_saveIndex = m_racingTime = m_highestLap = m_splineChangeTimer = 0;
  m_lastCrashedOpponent = 0;
  m_wheelSteerAngle = 0;
  m_wheelSpinRate[0] = m_wheelSpinRate[1] = 0;
  m_wheelSpinAngle[0] = m_wheelSpinAngle[1] = 0;
  m_lastNetX = m_lastNetZ = 0;
  m_resetDisplay = true;
  ClearSavedStates();
  // An impossible lap makes SetCurrentLap(0) see a change and recompute m_displayLap. m_highestLap
  // must already be 0 by then, or the old race's lap would show.
  m_currentLap = -1;
  SetCurrentLap(0);
}

void LogicCar::UpdateNavLine(int) {
  const int p = Lines()->UpdatePoint(m_navLineIndex, m_targetNavPoint, m_position);
  if (p != m_targetNavPoint) {
    SetTargetNavPointIndex(p, true);
    // Asked only when the target point changes, so the car does not roll the dice again on every
    // frame it spends near an entry.
    if (m_controlType == CONTROL_AI) DecideIfTakeShortcut();
  }
  m_distanceLeft = Lines()->GetRealDistanceLeft(m_navLineIndex, p, m_position);
}

bool LogicCar::VoteForSpline() {
  int candidate = -1, votes = 0;
  // The floor test leaves the navigation line of the triangle under each wheel point.
  for (int8_t report : m_collidable.m_floorNavLines) {
    const int line = report;
    if (candidate < 0 && line >= 0 && line != m_navLineIndex) candidate = line;
    if (candidate >= 0 && line == candidate) ++votes;
  }
  if (candidate < 0 || votes <= 2) return false;
  ChangeSpline(candidate);
  return true;
}

void LogicCar::PostUpdate(int dt) {
  if (m_controlType == CONTROL_DISPLAY || m_crashType != 0 || IsDisabled() || !IsActive()) return;
  const int type = LineType(m_navLineIndex);
  // The timer holds off the vote after an AI car has chosen a shortcut; otherwise wheels still on
  // the main road could vote it straight back. Voting comes before UpdateNavLine so that a new
  // line is followed in the same frame.
  if ((type == NAVLINE_CENTER_ROUTE || type == NAVLINE_CUSTOM_SPLINE) && !IsTrafficCar() && m_splineChangeTimer == 0)
    VoteForSpline();
  UpdateNavLine(dt);
  UpdateWrongWay(dt);
}

void LogicCar::UpdateWrongWay(int dt) {
  const float speed = GetCurrentSpeed(false);
  // Slow cars return here before the sound timer is counted down, so the pause between warnings
  // runs only above speed 50.
  if (!IsPlayerCar() || std::fabs(speed) <= 50 || MenuRaceKind() == 1) {
    m_flags &= ~FLAG_WRONG_WAY;
    return;
  }
  const vector3df segment = Lines()->GetSegment(m_navLineIndex, m_targetNavPoint);
  const vector3df heading = GetLocalToWorldVec(vector3df(0, 0, 1));
  const float a = HorizontalAngleComponents(segment.X, segment.Z, heading.X, heading.Z).m_unsigned / DEG_TO_RAD;
  // What counts is the direction of travel, not of the nose. At speed 80 a heading 170 degrees off
  // the track is wrong; in reverse at -80 a heading only 20 degrees off is wrong, because the car
  // then moves backwards along the track.
  const bool wrong = speed > 0 ? a > 135.0f : a < 45.0f;
  if (wrong) {
    m_flags |= FLAG_WRONG_WAY;
    if (m_wrongWaySoundTimer < 1) {
      Game::GetSoundManager()->Play2D(LogicCarRandom().Rand(155, 158), false, 0, false);
      m_wrongWaySoundTimer = 10000;
    }
  } else {
    m_flags &= ~FLAG_WRONG_WAY;
  }
  if (m_wrongWaySoundTimer > 0) m_wrongWaySoundTimer -= dt;
}

void LogicCar::ChangeSpline(int line) {
  if (line == -1) line = 0;
  if (line == m_navLineIndex) return;
  // A car does not switch from one centre route to another, even when the floor under it votes for
  // it.
  if (LineType(line) == NAVLINE_CENTER_ROUTE && LineType(m_navLineIndex) == NAVLINE_CENTER_ROUTE) return;
  int p = Lines()->GetClosestSegmentToPos(line, m_position).first;
  const float r = Lines()->GetCurrentAndLastSegmentProjectionRatios(line, p, m_position).second;
  // A ratio of 0.95 moves the target on by one point, so the car does not aim at one it has nearly
  // reached.
  if (r > 0.9f && r < 1.0f) p = Lines()->GetNextPointIndex(line, p);
  // Point 0 is replaced by 1, since starting on 0 would make the next step to 1 look like a lap.
  // The line index changes only afterwards, so the lap test inside still goes by the line being
  // left.
  SetTargetNavPointIndex(p == 0 ? 1 : p, true);
  SetNavLineIndex(line, false);
}

void LogicCar::DecideIfTakeShortcut() {
  if (MenuRaceKind() == 1 || LineType(m_navLineIndex) != NAVLINE_CENTER_ROUTE) return;
  TrackScene* track = dynamic_cast<TrackScene*>(Game::GetScene());
  const LogicCar* player = track ? track->GetPlayerCar() : nullptr;
  // The shortcuts in slot order, read in place: this runs every frame for every car.
  for (int slot = 0; slot < Lines()->GetNavLineCount(); ++slot) {
    NavLine* s = Lines()->GetNavLine(slot);
    if (!s || s->m_type != NAVLINE_CUSTOM_SPLINE) continue;
    // The shortcut must branch off at the start of the segment the car is on now.
    if (Lines()->GetNextPointIndex(m_navLineIndex, s->m_entryPoint) != m_targetNavPoint) continue;
    if (s->m_pointCount < 3) continue;
    // The third point shows to which side the shortcut leaves, hence the length check above. Only
    // a car already on that side, by m_lineSide from UpdateCar, may take it.
    const float side = Lines()->GetDistanceToNavLine(m_navLineIndex, m_targetNavPoint, s->m_points[2]);
    if ((side >= 0 ? 1 : -1) != m_lineSide) continue;
    // A shortcut opens with the scripted event it names (one naming none is open).
    ScriptManager* scripts = Game::GetScriptMgr();
    if (!scripts || !scripts->HasScriptedEventLaunched(s->m_requiredEvent.c_str())) continue;
    int chance = s->m_shortcutChance;
    const bool discovered = player && player->HasVisitedNavLine(s->m_index);
    // Until the player has driven a shortcut, AI cars take it about a third as often: 60 becomes
    // 19. A chance of 100 is left whole and always succeeds.
    if (!discovered && chance < 100) chance = static_cast<int>(chance * 0.33f);
    if (LogicCarRandom().Rand(0, 99) <= chance) {
      m_splineChangeTimer = 3500;
      ChangeSpline(s->m_index);
      // The car is now on another line, so the remaining slots must not be tested against it.
      break;
    }
  }
}

void LogicCar::RepositionCarOnTrack(float distance, bool fullSetup) {
  SetCrashMode(false);
  int end = m_targetNavPoint;
  vector3df q = Lines()->AdvanceOnSpline(m_navLineIndex, end, m_position, distance, 0);
  const int count = std::max(0, static_cast<int>(Lines()->GetNavLine(m_navLineIndex)
                                                     ? Lines()->GetNavLine(m_navLineIndex)->m_pointCount
                                                     : 0));
  // Walks the target to its new place one point at a time, so that passing between 0 and 1 still
  // counts the lap; from 4 to 7 it sets 5, 6 and 7. The guard ends the walk if the end point is
  // never met.
  for (int guard = 0; m_targetNavPoint != end && guard <= count; ++guard)
    SetTargetNavPointIndex(Lines()->GetPointIndex(m_navLineIndex, m_targetNavPoint, distance > 0), true);
  for (int lane : LANE_ORDER) {
    if (!Lines()->IsCurrentLaneValid(m_navLineIndex, m_targetNavPoint, lane)) continue;
    const vector3df segment = Lines()->GetSegment(m_navLineIndex, m_targetNavPoint);
    const float length = std::sqrt(segment.X * segment.X + segment.Z * segment.Z);
    if (length > 0) {
      // Lanes of higher index lie on the side where the line's lateral distance grows.
      vector3df side(segment.Z / length, 0, -segment.X / length);
      const float here = Lines()->GetDistanceToNavLine(m_navLineIndex, m_targetNavPoint, q);
      // A probe 100 units to the side settles which way the lateral distance grows, and the vector
      // is turned round if it shrinks.
      if (Lines()->GetDistanceToNavLine(m_navLineIndex, m_targetNavPoint, q + side * 100.0f) < here) side = -side;
      // Lane 6 lies on the line itself; lane 8 is 500 units to one side and lane 4 is 500 to the
      // other.
      q += side * ((lane - 6) * 250.0f);
    }
    break;
  }
  const float yaw =
      YRotationFromDirection(Lines()->GetProjectedTrackOrientation(m_navLineIndex, m_targetNavPoint, false));
  vector3df angles(0, yaw, 0);
  if (fullSetup) {
    // The highest floor under the point: the lowest one of a track can be its kill floor.
    PhysicSetup(q, angles, false, true);
  } else {
    SetPhysicPosition(q);
    SetPhysicRotation(angles, true);
  }
}

float LogicCar::OwnRealDistanceLeft(float loopLength) const {
  NavLineManager* lines = Lines();
  const void* line = lines->GetNavLine(m_navLineIndex);
  DistanceLeftCache& c = m_distanceLeftCache;
  // A fresh cache holds a null line, so testing the pointer first keeps its initial 0 from being
  // returned as an answer.
  if (line && c.line == line && c.loopLength == loopLength && c.index == m_navLineIndex &&
      c.point == m_targetNavPoint && c.position == m_position)
    return c.value;
  c.line = line;
  c.loopLength = loopLength;
  c.index = m_navLineIndex;
  c.point = m_targetNavPoint;
  c.position = m_position;
  c.value = lines->GetRealDistanceLeft(m_navLineIndex, m_targetNavPoint, m_position);
  return c.value;
}

namespace {

// Signed distance from a to b along a loop of length, by their distances left.
float SignedLoopDistance(float a, float b, float length) {
  float d = std::fabs(a - b);
  const bool wrap = d > length / 2;
  if (wrap) d = length - d;
  const bool ahead = wrap ? a > b : a < b;
  if (a == b) return 0;
  return ahead ? d : -d;
}

}  // namespace

float LogicCar::GetDistanceWithPos(int line, int point, const vector3df& position) const {
  const float length = Lines()->GetNavLineLength(0);
  if (length <= 0) return 0;
  return SignedLoopDistance(OwnRealDistanceLeft(length), Lines()->GetRealDistanceLeft(line, point, position), length);
}

float LogicCar::GetDistanceWithCar(LogicCar* other, bool byLaps, bool) const {
  if (other == this || !other) return 0;
  const float length = Lines()->GetNavLineLength(0);
  if (length <= 0) return 0;
  if (byLaps) {
    // Counts whole laps, so the result may exceed the loop. With length 1000, lap 2 with 900 left
    // makes 3100 and lap 1 with 100 left makes 2900, a lead of 200. It uses the stored
    // m_distanceLeft from each car's last UpdateNavLine, while the other branch works from current
    // positions.
    const float mine = length - m_distanceLeft + length * (m_currentLap + 1);
    const float theirs = length - other->m_distanceLeft + length * (other->m_currentLap + 1);
    return mine - theirs;
  }
  return SignedLoopDistance(OwnRealDistanceLeft(length), other->OwnRealDistanceLeft(length), length);
}

float LogicCar::ComputeAimAngle(bool mayWrap) const {
  NavLineManager* lines = Lines();
  const NavLine* line = lines->GetNavLine(m_navLineIndex);
  if (!line || line->m_pointCount == 0) return 0;
  vector3df aim;
  if (line->m_type == NAVLINE_START) {
    aim = lines->GetPoint(m_navLineIndex, static_cast<int>(line->m_pointCount) - 1);
  } else {
    const float speed = GetCurrentSpeed(false);
    // Looks further ahead as speed grows: 1500 units at speed 150, and 1000 at anything below 100,
    // reversing included.
    const float ahead = speed < 100 ? 1000.0f : speed * 10.0f;
    int end = m_targetNavPoint;
    aim = lines->AdvanceOnSpline(m_navLineIndex, end, m_position, ahead, m_navLineOffset);
    // An end point below the current target means the look-ahead went past the end of the line;
    // the last point is then used instead.
    if (!mayWrap && end < m_targetNavPoint) aim = lines->GetPoint(m_navLineIndex, static_cast<int>(line->m_pointCount) - 1);
  }
  const vector3df heading = GetLocalToWorldVec(vector3df(0, 0, 1));
  const HorizontalAngles r =
      HorizontalAngleComponents(heading.X, heading.Z, aim.X - m_position.X, aim.Z - m_position.Z);
  float angle = r.m_unsigned < 0.00001f ? 0.0f : r.m_unsigned;
  // The sign carries the side on which the aim point lies; the size alone would not tell the
  // steering which way to turn.
  if (r.m_second > r.m_first) angle = -angle;
  return angle;
}

// Each null argument falls back to the car's own value separately, so a caller may give a point
// and keep the current line.
vector3df LogicCar::GetCurrentNavSegmentDir(int* line, int* point) const {
  return Lines()->GetSegment(line ? *line : m_navLineIndex, point ? *point : m_targetNavPoint);
}
