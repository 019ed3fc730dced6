// The rewards the player's car earns while driving (wrong side, drift, leading, near
// misses, jumps) and the records it keeps for the profile and the trophies.
#include <algorithm>
#include <cmath>

#include "game/car/CarRandom.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/sound/SoundManager.h"
#include "game/world/NavLineManager.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"

namespace {
// Turns the car's state at each update into scripted events that carry cash and nitro, and sums
// the distances behind the drift and jump records. ManageRewards is the entry for the payouts and
// hands over to the near-miss and jump methods, which keep their progress in car members between
// calls. CalculateRecordDistances grows m_driftDistance, and ManageRewards pays for its growth
// since m_lastDriftDistance, so the two share that pair. The chance rolls and sound picks draw
// from this one generator, so an added or dropped draw shifts the later results for a given seed.
CarRandom s_random("rewards", CarClockSeed());

const int EVENT_LEADING = 9;
const int EVENT_LEADING_NEW_LAP = 10;
const int EVENT_BIG_JUMP = 12;
const int EVENT_JUMP = 13;
const int EVENT_ONCOMING_MISS = 14;
const int EVENT_FAST_MISS = 15;
const int EVENT_DRIFT = 17;
const int EVENT_WRONG_SIDE = 25;
const int WRONG_SIDE_PERIOD = 1550;
// These are compared with squared distances, which avoids a root: about 274 and 447 units.
const float NEAR_SQUARED = 75000.0f;
const float FAR_SQUARED = 200000.0f;
const float HALF_PI = 1.5707964f;

// The step's bits above the low 16 are scaled to a fraction, so p = 0.5 passes for values up to
// 32767 of 65535.
bool Chance(float p) { return p >= static_cast<float>(s_random.Step() >> 16) / 65535.0f; }
void PlaySound2D(int first, int last) { Game::GetSoundManager()->Play2D(s_random.Rand(first, last), false, 0, false); }
PlayerProfile* Profile() { return Game::GetProfileManager()->GetCurrentProfile(); }
}  // namespace

void RaceCarTrailsSetRandomSeed(uint32_t seed);

void RaceCar::SetRaceLogicRandomSeed(uint32_t seed) {
  s_random.m_seed = seed;
  RaceCarTrailsSetRandomSeed(seed);
}

namespace {
// Nothing reads the flag; its initialiser runs the registration at program start.
[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&RaceCar::SetRaceLogicRandomSeed);
}  // namespace

void RaceCar::FireReward(RaceCar* car, int event, float value) {
  RaceWorld& world = CurrentRaceWorld();
  world.FireScriptedEvent(car, event, value, world.EventCash(event), world.EventNitro(event));
}

// Keeps no memory of earlier calls: it fires on every call with trigger set, so a reward due once
// needs a condition that holds for one call.
void RaceCar::ManageTriggeredReward(int event, bool trigger, float) {
  if (trigger) FireReward(this, event, 0);
}

bool RaceCar::ManageTimedReward(int& timer, int period, int dt, int event, bool active, float value, bool fire) {
  if (!active) {
    timer = 0;
    return false;
  }
  bool fired = false;
  // The test comes before dt is added, and the excess carries over. With a period of 1550 and dt
  // of 100, the timer reaches 1600 on call 16; call 17 fires, keeps 50 and ends at 150.
  if (timer > period) {
    timer -= period;
    if (fire) FireReward(this, event, value);
    fired = true;
  }
  timer += dt;
  return fired;
}

bool RaceCar::ManageDistanceReward(int event, bool active, float distance, float& last) {
  if (!active) return false;
  const float delta = distance - last;
  last = distance;
  m_driftCashFraction += delta * CurrentRaceWorld().EventCash(event);
  m_driftNitroFraction += delta / 100.0f * CurrentRaceWorld().EventNitro(event);
  // Only whole units are paid and the rest waits for a later call: 0.5 of distance at 3 cash each
  // gives 1.5, so 1 is paid and 0.5 kept; the next 0.5 makes 2.0 and pays 2.
  const float cash = std::trunc(m_driftCashFraction);
  const float nitro = std::trunc(m_driftNitroFraction);
  m_driftCashFraction -= cash;
  m_driftNitroFraction -= nitro;
  CurrentRaceWorld().FireScriptedEvent(this, event, distance, cash, nitro);
  return true;
}

// Drifting as the rewards count it: the drift flag, the local player's control and at
// most 249 ms in the air.
static bool CountsAsDrift(const RaceCar& car) {
  return (car.m_flags & PhysicCar::FLAG_DRIFT) && car.m_controlType == CONTROL_PLAYER && car.m_airTimeMs <= 249;
}

void RaceCar::ManageRewards(int dt) {
  if (!IsPlayerCar() || (m_collisionFlags & COLLISION_CRASH_MODE) || RaceKind() != 2) return;
  NavLineManager* lines = Game::GetNavLineMgr();
  const NavLine* line = lines->GetNavLine(m_navLineIndex);
  if (line && line->m_type == NAVLINE_CENTER_ROUTE) {
    // The distance is signed by side, and the sign that counts as wrong flips with opposite-side
    // driving. Within 100 units of the line neither side counts.
    const float d = lines->GetDistanceToNavLine(0, m_targetNavPoint, m_position);
    const bool opposite = CurrentRaceWorld().OppositeSideDriving();
    const bool active = GetCurrentSpeed(false) > 100 && (opposite ? d > 100 : d < -100);
    ManageTimedReward(m_wrongSideTimer, WRONG_SIDE_PERIOD, dt, EVENT_WRONG_SIDE, active, 0, true);
  }
  const bool drifting = CountsAsDrift(*this);
  ManageDistanceReward(EVENT_DRIFT, drifting, m_driftDistance, m_lastDriftDistance);
  if (!drifting) {
    m_driftSoundArmed = 1;
  } else if (m_driftSoundArmed && m_driftDistance > 500) {
    // Disarmed before the roll, so a drift gets one 80% chance of a sound rather than a new one at
    // each update past 500.
    m_driftSoundArmed = 0;
    if (Chance(0.8f)) PlaySound2D(197, 202);
  }
  if (Game::m_numberOfOpponents > 0) {
    ManageTriggeredReward(EVENT_LEADING, m_rank == 1, 0);
    ManageTriggeredReward(EVENT_LEADING_NEW_LAP, m_currentLap > 1 && m_rank == 1 && m_currentLap > m_lastRewardLap, 0);
    // Updated whatever the rank, so only the call that sees the lap rise can pay. A car that
    // starts lap 2 in second place and then takes the lead gets no new-lap reward until lap 3.
    m_lastRewardLap = m_currentLap;
  }
  ManageCloseRewards();
  ManageWhatAJumpReward(dt);
}

void RaceCar::ManageCloseRewards() {
  const float speed = GetCurrentSpeed(false);
  if (m_msSinceCollision <= 1000 || speed < 100) {
    // A recent collision or low speed forfeits the passes still in progress, not just new ones.
    for (int i = 0; i < NEAR_MISS_SLOTS; ++i) m_nearOncoming[i] = m_nearFaster[i] = m_nearMiss[i] = 0;
    return;
  }
  // The arrays hold the pool of seven; a larger traffic count is never indexed past it.
  const int count = std::min(CurrentRaceWorld().TrafficCount(), static_cast<int>(NEAR_MISS_SLOTS));
  for (int i = 0; i < count; ++i) {
    TrafficCar* traffic = CurrentRaceWorld().Traffic(i);
    if (!traffic || !traffic->IsActive() || traffic->IsDisabled() || traffic->m_nearMissDone) continue;
    const float a = GetAngleBetweenCar(traffic);
    const float s = m_position.getDistanceFromSQ(traffic->m_position);
    // A pass is noted inside the near radius and paid only beyond the far one; between them
    // nothing changes, so hovering around one limit cannot pay repeatedly.
    if (s < NEAR_SQUARED) {
      if (a > HALF_PI)
        m_nearOncoming[i] = 1;
      else if (speed >= 1.5f * traffic->GetCurrentSpeed(false))
        m_nearFaster[i] = 1;
      // Set for any close pass, so the sound below may play even when neither reward is due.
      m_nearMiss[i] = 1;
    } else if (m_nearMiss[i] && s > FAR_SQUARED) {
      if (m_nearOncoming[i]) FireReward(this, EVENT_ONCOMING_MISS, 0);
      if (m_nearFaster[i]) FireReward(this, EVENT_FAST_MISS, 0);
      if (Chance(0.5f)) PlaySound2D(193, 196);
      traffic->m_nearMissDone = 1;
      m_nearOncoming[i] = m_nearFaster[i] = m_nearMiss[i] = 0;
    }
  }
}

void RaceCar::ManageWhatAJumpReward(int) {
  const bool boosting = IsNitroBoosting(false);
  if (!(m_flags & FLAG_AIRBORNE)) {
    // m_inAir still holds the previous update's state here, which marks the landing; it has to be
    // read before it is cleared below.
    if (m_inAir && m_bigJump) FireReward(this, EVENT_BIG_JUMP, m_lastJumpDistance);
    m_jumpNitro = boosting ? 1 : 0;
    // Rewritten at every grounded update, so in flight it holds the last position on the ground,
    // and m_jumpNitro the boost state at that moment.
    m_jumpStart = m_position;
    m_inAir = 0;
    return;
  }
  if (!m_inAir) {
    m_bigJump = 0;
    m_lastJumpDistance = 0;
  }
  const float d = m_position.getDistanceFrom(m_jumpStart) / 100.0f;
  const float previous = m_lastJumpDistance;
  m_lastJumpDistance = d;
  if (m_currentLap >= 1 && IsPlayerCar())
    Game::GetTrophyMgr()->SetLapJump(m_currentLap, (m_position.Y - m_jumpStart.Y) / 100.0f);
  // Pays only the distance gained since the last update. Going from 40 to 50 with an event cash of
  // 100 gives 100 * 10 * 0.01 = 10, or 15 while boosting.
  if (d >= 30) {
    const float g = boosting ? 0.015f : 0.01f;
    const float gained = d - previous;
    CurrentRaceWorld().FireScriptedEvent(this, EVENT_JUMP, d, CurrentRaceWorld().EventCash(EVENT_JUMP) * gained * g,
                                        CurrentRaceWorld().EventNitro(EVENT_JUMP) * gained * g);
    m_totalJump += gained;
  }
  // Needs 100 of distance and a boost at take-off; boosting later in the air does not count.
  m_bigJump = d >= 100 ? m_jumpNitro : 0;
  m_inAir = 1;
}

void RaceCar::CalculateRecordDistances() {
  float step = 0;
  if ((m_collisionFlags & COLLISION_CRASH_MODE) || RaceKind() != 2) {
    // Forgetting the position makes the next counted update start with a step of 0, so ground
    // covered meanwhile never enters a record.
    m_hasRecordPosition = false;
  } else {
    if (m_hasRecordPosition) step = m_position.getDistanceFrom(m_recordPosition) / 100.0f;
    m_recordPosition = m_position;
    m_hasRecordPosition = true;
  }
  PlayerProfile* profile = Profile();
  if (CountsAsDrift(*this)) {
    m_driftDistance += step;
    m_totalDrift += step;
    Game::GetTrophyMgr()->SetMaxDriftDistance(m_driftDistance);
  } else {
    if (profile && m_driftDistance > profile->m_longestDrift) profile->m_longestDrift = m_driftDistance;
    // Both are cleared together; a stale last value of 300 would make the next drift's first
    // payout negative.
    m_driftDistance = m_lastDriftDistance = 0;
  }
  if (m_flags & FLAG_AIRBORNE) {
    m_airDistance += step;
  } else {
    if (profile && m_airDistance > profile->m_longestJump) profile->m_longestJump = m_airDistance;
    m_airDistance = 0;
  }
  RaceWorld& world = CurrentRaceWorld();
  for (int i = 0, n = world.PlayerCount(); i < n; ++i) {
    const RaceCar* other = world.Player(i);
    // A lower lap alone is not enough. On lap 3 with 400 left, a car on lap 2 with 600 left is
    // over a lap behind, but one with 200 left is not.
    if (other && other != this && other->m_currentLap < m_currentLap && other->m_distanceLeft > m_distanceLeft)
      Game::GetTrophyMgr()->m_lappedOpponent = true;
  }
}
