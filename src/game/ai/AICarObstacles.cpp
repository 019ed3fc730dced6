// The AI driver's look at the road ahead: candidates (race cars, traffic, collectibles),
// the probes that find the nearest of them or a wall, and the reaction to a hit.
#include <cmath>

#include "game/ai/AICar.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/collision/CCollisionManager.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/Game.h"

using strova::core::vector3df;

namespace {

const float PI_F = 3.14159265f;
// For this long after the last real hit, AIGetObstacle keeps reporting the remembered obstacle, so
// one missed probe does not end the reaction.
const int MEMORY_MS = 500;
const int TRAFFIC_POOL = 7;
// Collectible probes start this far to either side of the car instead of at its flanks, and run
// COLLECTIBLE_REACH whatever look-ahead the caller asks for.
const float COLLECTIBLE_OFFSET = 500.0f;
const float COLLECTIBLE_REACH = 4000.0f;

// One line cast along the car's heading. The direction carries the probe's full length, and start
// is the car's centre plus offset; ProbeHit relies on that to measure across. The side flag is
// true for the positive offset.
struct Probe {
  vector3df start, direction, offset;
  bool side;
  bool collectibles;
};

vector3df Flat(vector3df v) {
  v.Y = 0;
  return v;
}

// Where entry position e lies along the probe (0 at its start, 1 at its end) and across
// it (0 on the probe line, 1 on the car's centreline); false when outside either range.
bool ProbeHit(const Probe& p, const vector3df& e, float& along, float& across) {
  // Height is dropped throughout, so slopes and car heights do not affect a hit. With an offset of
  // 100, an entry 30 to the same side gives across (100 - 30) x 100 / 10000 = 0.7. The mirrored
  // probe gets 1.3 and rejects it, so only an entry exactly on the centreline can meet both
  // probes.
  const vector3df d = Flat(p.direction);
  const float dd = d.dotProduct(d);
  if (dd <= 0) return false;
  along = Flat(e - p.start).dotProduct(d) / dd;
  if (along < 0 || along > 1) return false;
  const vector3df point = p.start + p.direction * along;
  const float oo = p.offset.dotProduct(p.offset);
  if (oo <= 0) return false;
  across = Flat(point - e).dotProduct(p.offset) / oo;
  return across >= 0 && across <= 1;
}

void Accept(sObstacleResults& r, float& best, const Probe& p, float along, float across, bool wall, bool collectible,
            const vector3df& position, const vector3df& displacement) {
  // Probes differ in length, so hits are compared by distance and not by along: 0.5 of a 4000
  // probe is 2000 and loses to 0.9 of a 1000 probe, which is 900.
  const float distance = along * Flat(p.direction).getLength();
  ++r.m_hitCount;
  // The first hit is stored whatever best holds; later ones must be strictly nearer, so a tie
  // keeps the earlier hit. The count still includes the hits turned away here.
  if (r.m_hitCount > 1 && distance >= best) return;
  best = distance;
  r.m_side = p.side;
  r.m_wall = wall;
  r.m_collectible = collectible;
  // Relative to the probe's own length: 1 at the car, 0 at the far end.
  r.m_closeness = 1 - along;
  r.m_lateralRatio = across;
  r.m_position = position;
  r.m_displacement = displacement;
}

}  // namespace

// Tells whether a move to one side is barred, either by the outermost lane (0 or 12) or by a
// candidate in the next two lanes. From lane 5 the true side looks at lanes 6 and 7. Candidates
// count from 200 behind to 500 ahead, so a car alongside blocks too.
bool sObstacleHelper::IsBlockedSide(const std::vector<sObstacleToCheck>& candidates, bool side, int lane) {
  if ((side && lane == 12) || (!side && lane == 0)) return true;
  const int near = side ? lane + 1 : lane - 1;
  const int far = side ? lane + 2 : lane - 2;
  for (const sObstacleToCheck& c : candidates) {
    if (!(c.m_distance > -200 && c.m_distance < 500)) continue;
    if (c.m_lane == near || c.m_lane == far) return true;
  }
  return false;
}

// The lane is measured on this car's own navigation line, even for something travelling on
// another, so that the results can be compared with each other.
int AICar::LaneOf(const vector3df& position) const {
  NavLineManager* lines = Game::GetNavLineMgr();
  const int line = m_car->m_navLineIndex;
  return lines->GetClosestLane(line, lines->GetClosestSegmentToPos(line, position).first, position);
}

int AICar::LaneOf(const LogicCar* car) const {
  // A car on the same line already tracks its target point, which saves the search for the closest
  // segment.
  if (car->m_navLineIndex != m_car->m_navLineIndex) return LaneOf(car->m_position);
  return Game::GetNavLineMgr()->GetClosestLane(car->m_navLineIndex, car->m_targetNavPoint, car->m_position);
}

// Appends without clearing, so the caller decides what the list holds beforehand. Kinds are 0 for
// race cars, 1 for traffic and 2 for collectibles, the last only in race type 8.
void AICar::AddCandidates(std::vector<sObstacleToCheck>& candidates) {
  RaceWorld& world = CurrentRaceWorld();
  const int players = world.PlayerCount();
  for (int i = 0; i < players; ++i) {
    RaceCar* car = world.Player(i);
    if (!car || car == m_car || !car->IsActive()) continue;
    // The sign is flipped so that positive means in front of this car.
    const float ahead = -m_car->GetDistanceWithCar(car, true);
    if (!(ahead > -500 && ahead < 3000)) continue;
    candidates.push_back({0, ahead, LaneOf(car), car->m_position, car->ComputePhysicDisplacementOneSecond(1.0f)});
  }
  const int traffic = world.TrafficCount() < TRAFFIC_POOL ? world.TrafficCount() : TRAFFIC_POOL;
  for (int i = 0; i < traffic; ++i) {
    TrafficCar* car = world.Traffic(i);
    if (!car || !car->IsActive()) continue;
    const float ahead = TrafficAhead(i, car);
    if (!(ahead > -500 && ahead < 3000)) continue;
    candidates.push_back({1, ahead, LaneOf(car), car->m_position, car->ComputePhysicDisplacementOneSecond(1.0f)});
  }
  if (AIBhvStateMachine::RaceType() != 8) return;
  NavLineManager* lines = Game::GetNavLineMgr();
  const int line = m_car->m_navLineIndex;
  for (int i = 0, n = world.CollectibleCount(); i < n; ++i) {
    // Collectibles belong to a lap; those of other laps are ignored although they may lie on the
    // same stretch.
    if (world.CollectibleLap(i) != m_car->m_currentLap) continue;
    const vector3df at = world.CollectiblePosition(i);
    const float ahead = -m_car->GetDistanceWithPos(line, lines->GetClosestSegmentToPos(line, at).first, at);
    if (!(ahead > -100 && ahead < 5000)) continue;
    candidates.push_back({2, ahead, LaneOf(at), at, vector3df()});
  }
  float distance = 0;
  m_stateMachine.m_collectibleIndex = world.ClosestCollectible(m_car, &distance);
  m_stateMachine.m_collectibleDistance = distance / 100.0f;
}

// Fills candidates, casts the probes and returns the nearest hit, or the remembered one. The same
// list should then go to AIUpdateObstacles, which checks it for blocked lanes.
sObstacleResults AICar::AIGetObstacle(int dt, float lookAhead, float widthFactor,
                                      std::vector<sObstacleToCheck>& candidates) {
  vector3df forward = m_car->GetLocalToWorldVec(vector3df(0, 0, 1));
  forward.normalize();
  vector3df side = vector3df(0, 1, 0).crossProduct(forward);
  side.normalize();
  AddCandidates(candidates);
  const bool collectibles = AIBhvStateMachine::RaceType() == 8;
  Probe probes[4];
  int count = 0;
  const float offsets[2] = {m_car->m_halfWidth, -m_car->m_halfWidth};
  vector3df base = m_car->m_position;
  base.Y = 0;
  for (int k = 0; k < 2; ++k) {
    const vector3df o = side * (offsets[k] * widthFactor);
    probes[count++] = {base + o, forward * lookAhead, o, k == 0, false};
  }
  if (collectibles) {
    for (int k = 0; k < 2; ++k) {
      const vector3df o = side * ((k == 0 ? COLLECTIBLE_OFFSET : -COLLECTIBLE_OFFSET) * widthFactor);
      probes[count++] = {base + o, forward * COLLECTIBLE_REACH, o, k == 0, true};
    }
  }
  sObstacleResults r;
  float best = 0;
  for (int i = 0; i < count; ++i) {
    const Probe& p = probes[i];
    for (const sObstacleToCheck& c : candidates) {
      // Each probe pair sees only its own sort: the wide pair collectibles, the narrow pair cars
      // and traffic.
      if ((c.m_kind == 2) != p.collectibles) continue;
      float along = 0, across = 0;
      if (ProbeHit(p, c.m_position, along, across))
        Accept(r, best, p, along, across, false, c.m_kind == 2, c.m_position, c.m_displacement);
    }
    CCollisionManager* walls = CCollisionManager::s_pInstance;
    if (p.collectibles || !walls) continue;
    // The wall ray leaves from the car's centre and fans out to the probe's end. Probes lie at
    // height 0, so the end is lifted to the car's height first.
    vector3df end = p.start + p.direction;
    end.Y = m_car->m_position.Y;
    vector3df hit, normal;
    if (!walls->TestWallRay(m_car->m_position, end, hit, normal, false)) continue;
    const vector3df d = Flat(p.direction);
    const float dd = d.dotProduct(d);
    const float along = dd > 0 ? Flat(hit - p.start).dotProduct(d) / dd : 0;
    // The hit is projected back onto the probe and clamped to 0..1, since the slanted ray can meet
    // a wall level with or behind the probe's start.
    Accept(r, best, p, along < 0 ? 0 : along > 1 ? 1 : along, 1.0f, true, false, hit, vector3df());
  }
  if (r.m_hitCount > 0) {
    r.m_memoryTime = MEMORY_MS;
    m_lastObstacle = r;
    m_obstacleMemory = MEMORY_MS;
    return r;
  }
  // The stored result keeps its hit count, so callers react as to a fresh hit. With dt 100 the
  // memory of 500 covers five calls, the one that reaches 0 included; the sixth returns an empty
  // result.
  if (m_obstacleMemory > 0) {
    m_obstacleMemory = m_obstacleMemory - dt > 0 ? m_obstacleMemory - dt : 0;
    m_lastObstacle.m_memoryTime = m_obstacleMemory;
    return m_lastObstacle;
  }
  return r;
}

void AICar::AIUpdateObstacles(int, float& target, float& steer, const sObstacleResults& result,
                              const std::vector<sObstacleToCheck>& candidates) {
  const int lane = ComputeCurrentLaneBhvFromLaneOffset(m_car, m_car->m_navLineIndex, nullptr, nullptr, 0, false);
  // The steering is replaced on each call by the aim angle; what follows only adjusts it.
  steer = m_car->ComputeAimAngle(true);
  if (result.m_hitCount == 0) return;
  if (result.m_wall) {
    // A wall met ahead turns the car away from it, the harder the nearer the hit: the
    // steering is held at least closeness x pi towards the side away from the probe that
    // met it (positive steering turns towards the first probe's side).
    const float away = (result.m_side ? -1.0f : 1.0f) * result.m_closeness * PI_F;
    if (result.m_side ? steer > away : steer < away) steer = away;
    return;
  }
  const float r = result.m_lateralRatio;
  float a;
  if (result.m_collectible)
    a = result.m_side ? -(1 - r) * PI_F : (1 - r) * PI_F;
  else
    a = result.m_side ? r * PI_F : -r * PI_F;
  if (!result.m_wall && !result.m_collectible) {
    // The lane choice is dropped unless both sides are blocked; then the car keeps it and slows to
    // three quarters of the target instead.
    if (sObstacleHelper::IsBlockedSide(candidates, result.m_side, lane)) {
      if (sObstacleHelper::IsBlockedSide(candidates, !result.m_side, lane)) {
        target *= 0.75f;
        a = 0;
      } else {
        a = -a;
        m_lane = LANEBHV_NONE;
      }
    } else {
      m_lane = LANEBHV_NONE;
    }
  }
  // Here a is a limit and not a new heading: it trims steering of the same sign and leaves the
  // opposite sign alone. For a collectible on the first probe's side with ratio 0.75, a is -0.25
  // pi, so steering away from it is held to a quarter of pi.
  if ((a >= 0) == (steer >= 0) && std::fabs(steer) > std::fabs(a)) steer = a;
}
