// The AI driver's lane: the behaviour's wish, the walk over valid lanes and the traffic
// ahead that makes a lane invalid.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game/ai/AICar.h"
#include "game/ai/AIBhvStateMachine.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/world/NavLine.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/Game.h"

using strova::core::vector3df;

namespace {
const float ATTACK_STEER_BIAS = 0.0436332338f;  // 2.5 degrees
const float TRAFFIC_LOOK_AHEAD = 10000.0f;
const int TRAFFIC_POOL = 7;

float LaneOffset(int lane) { return lane >= 0 && lane < LANEBHV_COUNT ? aLANEBHV_DISTANCES[lane] : 0.0f; }
}  // namespace

int AICar::ComputeCurrentLaneBhvFromLaneOffset(LogicCar* car, int line, float* offset, int* skipCentre, int skipWidth,
                                               bool anyLane) {
  float d = 0;
  if (offset) {
    d = *offset;
  } else if (car) {
    // MAX_NAVLINES stands for the car's own line, where its stored distance will do. On another
    // line the closest segment has to be found first.
    NavLineManager* lines = Game::GetNavLineMgr();
    if (line == NavLineManager::MAX_NAVLINES || line == car->m_navLineIndex)
      d = car->GetDistanceToNavLine();
    else
      d = lines->GetDistanceToNavLine(line, lines->GetClosestSegmentToPos(line, car->m_position).first, car->m_position);
  }
  int best = -1;
  float bestGap = 0;
  for (int lane = 0; lane < LANEBHV_COUNT; ++lane) {
    if (skipCentre && std::abs(lane - *skipCentre) <= skipWidth) continue;
    // Validity is asked for this driver's own line and nav point, even when car is another racer.
    // The player's lane therefore comes out as the nearest one valid for this driver.
    if (!anyLane && !IsCurrentLaneBhvValid(lane, false, false)) continue;
    const float gap = std::fabs(aLANEBHV_DISTANCES[lane] - d);
    if (best < 0 || gap < bestGap) {
      best = lane;
      bestGap = gap;
    }
  }
  return best < 0 ? LANE_CENTER : best;
}

bool AICar::IsCurrentLaneBhvValid(int lane, bool checkTraffic, bool mayReaim) {
  if (lane < 0 || lane >= LANEBHV_COUNT || !m_car) return false;
  NavLineManager* lines = Game::GetNavLineMgr();
  const int line = m_car->m_navLineIndex;
  const uint32_t bit = 1u << lane;
  // One bit per lane: lane 3 uses bit value 8. The stored answer counts only inside a frame or a
  // lane choice, which clear m_laneAsked first; at other times the line is asked again, because
  // the nav point may have moved.
  if (!(m_cacheTraffic || m_inFrame) || !(m_laneAsked & bit)) {
    const bool valid = lines->IsCurrentLaneValid(line, m_car->m_targetNavPoint, lane);
    m_laneValid = valid ? m_laneValid | bit : m_laneValid & ~bit;
    m_laneAsked |= bit;
  }
  if (!(m_laneValid & bit)) return false;
  if (!checkTraffic) return true;
  if (!m_cacheTraffic || !m_trafficProjected) ProjectTraffic();
  for (int trafficLane : m_trafficLanes) {
    // A traffic car closes its own lane and the one on either side: in lane 5 it closes 4, 5 and
    // 6. With mayReaim the wish moves onto that car's lane, which AIUpdateLane uses to look for a
    // way round it.
    if (trafficLane == -99 || std::abs(trafficLane - lane) > 1) continue;
    if (mayReaim) m_lane = trafficLane;
    return false;
  }
  return true;
}

// Each active traffic car between 0 and 10000 ahead, projected onto this car's line by its
// distance ahead: its lane there. The cars are taken nearest first and one walk along the
// line serves them all, each going on from where the one before it stopped. The pool holds
// seven; a larger count from the scene is never indexed past it.
void AICar::ProjectTraffic() {
  NavLineManager* lines = Game::GetNavLineMgr();
  const int line = m_car->m_navLineIndex;
  struct Ahead {
    int slot;
    float distance;
    TrafficCar* car;
  } order[TRAFFIC_POOL];
  int count = 0;
  for (int i = 0; i < TRAFFIC_POOL; ++i) {
    m_trafficLanes[i] = -99;
    TrafficCar* traffic = CurrentRaceWorld().Traffic(i);
    if (!traffic || !traffic->IsActive()) continue;
    const float ahead = TrafficAhead(i, traffic);
    if (ahead < 0 || ahead > TRAFFIC_LOOK_AHEAD) continue;
    int at = count++;
    // Insertion keeps the list sorted by distance, so the walk below never has to go backwards.
    // With cars at 3000 and 5000, the second step advances 2000.
    for (; at > 0 && order[at - 1].distance > ahead; --at) order[at] = order[at - 1];
    order[at] = {i, ahead, traffic};
  }
  int c = m_car->m_targetNavPoint;
  vector3df walked = m_car->m_position;
  float done = 0;
  for (int k = 0; k < count; ++k) {
    int segment = m_car->m_targetNavPoint;
    // Whether this returns false depends on the line and the car's nav point, not on the distance.
    // Table lookups and spline walks therefore never mix within one projection, and walked and
    // done stay in step with c.
    if (LoopSegmentAhead(order[k].distance, segment)) {
      c = segment;
    } else {
      walked = lines->AdvanceOnSpline(line, c, walked, order[k].distance - done, 0);
      done = order[k].distance;
    }
    m_trafficLanes[order[k].slot] = lines->GetClosestLane(line, c, order[k].car->m_position);
  }
  m_trafficProjected = true;
}

float AICar::TrafficAhead(int slot, LogicCar* traffic) {
  const uint32_t bit = 1u << slot;
  // GetDistanceWithCar is negative for a car ahead, so the sign is turned: -800 becomes 800 ahead.
  // Outside a frame the value is not stored.
  if (!m_inFrame) return -m_car->GetDistanceWithCar(traffic, false);
  if (!(m_trafficAheadKnown & bit)) {
    m_trafficAhead[slot] = -m_car->GetDistanceWithCar(traffic, false);
    m_trafficAheadKnown |= bit;
  }
  return m_trafficAhead[slot];
}

bool AICar::LoopSegmentAhead(float ahead, int& c) const {
  if (m_car->m_navLineIndex != 0) return false;
  NavLineManager* lines = Game::GetNavLineMgr();
  const NavLine* loop = lines->GetNavLine(0);
  if (!loop || loop->m_type == NAVLINE_CUSTOM_SPLINE || loop->m_type == NAVLINE_TRAFFIC) return false;
  const std::vector<float>& toEnd = loop->m_distanceToEnd;
  const unsigned n = loop->m_pointCount;
  if (n < 2 || toEnd.size() != n || m_car->m_targetNavPoint < 0 || static_cast<unsigned>(m_car->m_targetNavPoint) >= n)
    return false;
  const float length = toEnd[0];
  // A walk longer than the loop does not move (as along the spline).
  if (!(ahead > 0 && ahead <= length)) return true;
  // With a loop of 9000, 1000 left and 6000 to look ahead, left becomes -5000 and wraps to 4000.
  float left = lines->GetRealDistanceLeft(0, m_car->m_targetNavPoint, m_car->m_position) - ahead;
  if (left < 0) left += length;
  // Point p's distance to the end falls along the loop; the segment from p holds the
  // distances left from toEnd[p] down to toEnd[p] minus its length.
  const auto first = std::partition_point(toEnd.begin(), toEnd.end(), [left](float d) { return d >= left; });
  // The search needs distances that fall along the loop. With 9000, 6000 and 3000 and left at
  // 4000, the first smaller entry is point 2, so p is 1 and c becomes the point after it. The test
  // for begin keeps p from going below zero.
  const unsigned p = first == toEnd.begin() ? 0u : static_cast<unsigned>(first - toEnd.begin()) - 1;
  c = static_cast<int>(loop->next(p));
  return true;
}

void AICar::PickAttackLane(int playerLane) {
  // An attack lane is kept until the player enters it or is more than two lanes away. A new one
  // lies on the side towards the middle: with the player in lane 4 and a wish of 8, attack takes
  // lane 5 and the other behaviours lane 6. A wish already on the outer side stays.
  if (m_attackLane == -1 || m_attackLane == playerLane || std::abs(m_attackLane - playerLane) > 2) {
    const int k = m_behaviour == AIBHV_ATTACK ? 1 : 2;
    if (playerLane <= 5) {
      if (m_lane >= playerLane) m_lane = playerLane + k;
    } else if (m_lane <= playerLane) {
      m_lane = playerLane - k;
    }
    m_attackLane = m_lane;
  }
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (m_behaviour != AIBHV_ATTACK || !player || !m_car->IsAlignedWithCar(player)) return;
  // Once aligned, the attacker aims one lane past the player towards the near edge and adds a
  // steering bias the same way. The lane is held at the edge, so a player in lane 0 gives lane 0.
  if (playerLane <= 5) {
    m_lane = playerLane - 1 < 0 ? 0 : playerLane - 1;
    m_laneSteerBias = -ATTACK_STEER_BIAS;
  } else {
    m_lane = playerLane + 1 > LANEBHV_COUNT - 1 ? LANEBHV_COUNT - 1 : playerLane + 1;
    m_laneSteerBias = ATTACK_STEER_BIAS;
  }
}

void AICar::WalkToLane(int current) {
  // No wish keeps the lane the car is in (lane 13 has no offset to steer to).
  if (m_lane < 0 || m_lane >= LANEBHV_COUNT) m_lane = current;
  // The goal is copied because the validity check may rewrite m_lane on the way. Going from 4 to 8
  // with traffic in lane 7, lane 5 passes and lane 6 fails, so the car settles for 5.
  const int goal = m_lane;
  const int step = goal > current ? 1 : -1;
  int last = current;
  for (int lane = current; lane != goal;) {
    lane += step;
    if (!IsCurrentLaneBhvValid(lane, true, true)) {
      m_lane = last;
      return;
    }
    last = lane;
  }
  m_lane = goal;
}

void AICar::AIUpdateLane(int dt) {
  // The traffic ahead is projected, and each lane of the line asked, once for the whole
  // lane choice.
  m_trafficProjected = false;
  m_laneAsked = 0;
  m_cacheTraffic = true;
  RaceCar* player = CurrentRaceWorld().Player(0);
  const int playerLane =
      player ? ComputeCurrentLaneBhvFromLaneOffset(player, player->m_navLineIndex, nullptr, nullptr, 0, false)
             : LANE_CENTER;
  m_laneSteerBias = 0;
  // Runs down under every behaviour, so a driver that turns defensive after it has lapsed copies
  // the player's lane at once. A copy then holds for 1500 to 2999: a draw of 2000 gives 1500 +
  // 500.
  m_defensiveTime -= dt;
  switch (m_behaviour) {
    case AIBHV_COLLECTOR:
      if (m_stateMachine.m_collectibleLane != -1) m_lane = m_stateMachine.m_collectibleLane;
      break;
    case AIBHV_RANKSPEED_START_DUEL:
    case AIBHV_RANKSPEED_START:
    case AIBHV_RANKSPEED_START_COLLETOR:
    case AIBHV_RANKSPEED_START_LASTMAN:
    case AIBHV_RANKSPEED_LASTMAN:
      m_lane = ComputeCurrentLaneBhvFromLaneOffset(m_car, m_car->m_navLineIndex, nullptr, nullptr, 0, false);
      break;
    case AIBHV_AGGRESSIVE:
    case AIBHV_HUNTER:
    case AIBHV_ALIGN:
    case AIBHV_ATTACK:
    case AIBHV_TEASE: PickAttackLane(playerLane); break;
    // Takes the outermost lane on the side away from the player; a player in the middle lane 6
    // gives 12.
    case AIBHV_EVASIVE: m_lane = playerLane > 6 ? 0 : 12; break;
    case AIBHV_DEFENSIVE:
      if (m_defensiveTime <= 0) {
        m_lane = playerLane;
        m_defensiveTime = 1500 + AIBhvStateMachine::GetRand(0, 65535) % 1500;
      }
      break;
    case AIBHV_CUTSCENE: m_lane = playerLane <= 6 ? 9 : 3; break;
    case AIBHV_INTRO: m_lane = 6; break;
    default: break;
  }
  // Invalid lanes are allowed here because the car's real lane is wanted, and the next test has to
  // notice if it is closed.
  const int current = ComputeCurrentLaneBhvFromLaneOffset(m_car, m_car->m_navLineIndex, nullptr, nullptr, 0, true);
  if (IsCurrentLaneBhvValid(current, true, true) || m_behaviour == AIBHV_COLLECTOR) {
    WalkToLane(current);
  } else if (m_lane == LANEBHV_NONE) {
    m_lane = ComputeCurrentLaneBhvFromLaneOffset(m_car, m_car->m_navLineIndex, nullptr, nullptr, 0, false);
  } else {
    // If traffic closed the current lane, m_lane now holds that traffic car's lane. For traffic in
    // lane 5 the search skips 4 to 6 and takes the nearest valid lane beyond. If the line itself
    // closed the lane, the search is centred on the wish instead.
    float offset = LaneOffset(m_lane);
    int centre = m_lane;
    m_lane = ComputeCurrentLaneBhvFromLaneOffset(m_car, m_car->m_navLineIndex, &offset, &centre, 1, false);
  }
  m_car->m_navLineOffset = LaneOffset(m_lane);
  m_cacheTraffic = false;
}
