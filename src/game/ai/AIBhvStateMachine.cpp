// The behaviour machine's frame step, behaviour changes, draws and queries.
#include "game/ai/AIBhvStateMachine.h"

#include <cmath>

#include "game/ai/AICar.h"
#include "game/car/CarRandom.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/car/RaceWorld.h"
#include "game/sound/SoundManager.h"
#include "game/world/NavLineManager.h"
#include "net/core/COnline.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"

namespace {
// One generator serves every machine, so each draw by one car shifts the sequence the others see.
CarRandom s_random("ai", CarClockSeed());
const int START_BEHAVIOUR_MS = 30000;
const float INTRO_SCRIPTED_SPEED = 225.0f;
const int TAUNT_COOLDOWN_MS = 8000;
const int TAUNT_FIRST_SOUND = 113;
}  // namespace

// -1 means no cap. For attack and tease the cap is compared with their combined count, not with
// the count of the one requested.
const int MaxBehaviourCount[AIBHV_COUNT] = {-1, 2,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                            -1, -1, -1, -1, 1,  1,  1,  1,  -1, -1, -1, -1, -1};
// A flag, not a duration: 1 makes SetBehaviour start a 3000 ms lock.
const uint8_t BehaviourMinTimeLimit[AIBHV_COUNT] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0};
const eAIBehaviour AttackingStates[2] = {AIBHV_ATTACK, AIBHV_TEASE};

int AIBhvStateMachine::m_BehaviourCount[AIBHV_COUNT] = {};
bool AIBhvStateMachine::m_InitedBehaviourCount = false;
int AIBhvStateMachine::m_SoundCoolDown = 0;

// The factor is 1/65535, so p = 0.5 passes for draws 0 to 32767, half of them. The comparison is
// inclusive: p = 0 still passes on a draw of 0.
bool AIBhvStateMachine::CheckRandom(float p) { return p >= static_cast<float>(s_random.Step() >> 16) * 1.52590219e-05f; }
int AIBhvStateMachine::GetRand(int min, int max) { return s_random.Rand(min, max); }
void AIBhvStateMachine::SetRandomSeed(uint32_t seed) { s_random.m_seed = seed; }

namespace {
// The variable exists for its initializer, which registers the seed setter at start-up. s_random
// is defined earlier in this file and is therefore already constructed.
[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&AIBhvStateMachine::SetRandomSeed);
}  // namespace
uint32_t AIBhvStateMachine::GetRandomSeed() { return s_random.m_seed; }

AIBhvStateMachine::AIBhvStateMachine(AICar* driver)
    : m_behaviour(AIBHV_RANKSPEED),
      m_state(BHVSTATE_NONE),
      m_car(nullptr),
      m_driver(driver),
      m_collectibleIndex(-1),
      m_collectibleLane(-1),
      m_collectibleDistance(151.0f),
      m_playerDistance(0),
      m_lockTime(0),
      m_behaviourTime(0),
      m_teaseAllowed(false),
      m_nextTeaseTime(0),
      m_playerAheadTime(0),
      m_targetIndex(0) {
  Reset();
}

// Clearing the static flag makes the next UpdateStateMachine of any machine zero the counts for
// all of them. The constructor calls this too, so creating one machine affects the others. The
// car, driver, target and collectible fields are left as they are.
void AIBhvStateMachine::Reset() {
  m_behaviour = GetRankspeedBehaviourFromMode();
  m_state = BHVSTATE_NONE;
  m_lockTime = 0;
  m_playerDistance = 0;
  m_behaviourTime = 0;
  m_teaseAllowed = false;
  m_nextTeaseTime = 0;
  m_playerAheadTime = 0;
  m_InitedBehaviourCount = false;
  m_SoundCoolDown = 0;
}

int AIBhvStateMachine::RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }

eAIBehaviour AIBhvStateMachine::GetRankspeedBehaviourFromMode() {
  switch (RaceType()) {
    case 1: return AIBHV_RANKSPEED_LASTMAN;
    case 3: return AIBHV_RANKSPEED_DUEL;
    case 4: return AIBHV_RANKSPEED_UNDERPRESSURE;
    case 5: return AIBHV_RANKSPEED_BEATEMALL;
    default: return AIBHV_RANKSPEED;
  }
}

eAIBehaviour AIBhvStateMachine::GetRankspeedStartBehaviourFromMode() {
  switch (RaceType()) {
    case 1: return AIBHV_RANKSPEED_START_LASTMAN;
    case 3: return AIBHV_RANKSPEED_START_DUEL;
    case 8: return AIBHV_RANKSPEED_START_COLLETOR;
    default: return AIBHV_RANKSPEED_START;
  }
}

// Race types 4 and 5 go straight to the graph; GetRankspeedStartBehaviourFromMode has no case for
// them and would return the general start behaviour.
bool AIBhvStateMachine::UseRankSpeedStart() { return RaceType() != 4 && RaceType() != 5; }

int AIBhvStateMachine::GetNumAttackingAI() {
  return m_BehaviourCount[AIBHV_ATTACK] + m_BehaviourCount[AIBHV_TEASE];
}

void AIBhvStateMachine::SetBehaviour(eAIBehaviour behaviour, eBehaviorState node, bool force) {
  // An unforced request is refused while the node is unchanged or a lock is running, but only
  // during the first 15 s of the current behaviour; from 15000 ms on it passes even so.
  if (!force && (node == m_state || m_lockTime != 0) && m_behaviourTime <= 14999) return;
  // The old slot is given back before the cap is tested, so a car asking again for its own
  // behaviour does not count against itself.
  if (m_behaviour >= 0 && m_behaviour < AIBHV_COUNT && m_BehaviourCount[m_behaviour] > 0) --m_BehaviourCount[m_behaviour];
  if (behaviour >= 0 && behaviour < AIBHV_COUNT && MaxBehaviourCount[behaviour] != -1) {
    const int holding = IsAttackingBehaviour(behaviour) ? GetNumAttackingAI() : m_BehaviourCount[behaviour];
    // force skips the timing guard only; a full cap still diverts the request to the mode's
    // rank-speed behaviour.
    if (holding >= MaxBehaviourCount[behaviour]) {
      behaviour = GetRankspeedBehaviourFromMode();
      node = BHVSTATE_NONE;
    }
  }
  m_state = node;
  m_behaviour = behaviour;
  if (behaviour >= 0 && behaviour < AIBHV_COUNT) {
    if (BehaviourMinTimeLimit[behaviour] == 1) m_lockTime = 3000;
    ++m_BehaviourCount[behaviour];
  }
  m_behaviourTime = 0;
  m_nextTeaseTime = GetRand(1000, 1999);
  m_teaseAllowed = false;
}

void AIBhvStateMachine::SetBehaviour(eBehaviorState node, eAIBehaviour a, eAIBehaviour b) {
  // node must be a row of states, as BHVSTATE_NONE would index before the table. The draw comes
  // before the guard in the call below, so a refused change still advances the generator.
  const eAIBehaviour chosen = CheckRandom(states[node].m_weightA) ? a : b;
  SetBehaviour(chosen, node, false);
}

void AIBhvStateMachine::SetBehaviour(eBehaviorState node, eAIBehaviour a, eAIBehaviour b, eAIBehaviour c) {
  eAIBehaviour chosen = c;
  // Weight B applies only after A has failed: with both at 0.5, a gets 50 %, b 25 % and c 25 %.
  if (CheckRandom(states[node].m_weightA))
    chosen = a;
  else if (CheckRandom(states[node].m_weightB))
    chosen = b;
  SetBehaviour(chosen, node, false);
}

RaceCar* AIBhvStateMachine::GetTargetCar() const {
  return m_targetIndex < 0 ? nullptr : CurrentRaceWorld().Player(m_targetIndex);
}

bool AIBhvStateMachine::IsPlayerAheadOfMe() const {
  RaceCar* target = GetTargetCar();
  // A smaller rank is further ahead: a target ranked 1 is ahead of a car ranked 3.
  return target && m_car && target->m_rank < m_car->m_rank;
}

// Measures to player 0 whatever m_targetIndex says. UpdateAISounds uses the stored result without
// recalculating it.
void AIBhvStateMachine::CalculateDistanceToPlayer() {
  RaceCar* player = CurrentRaceWorld().Player(0);
  m_playerDistance = m_car && player ? m_car->GetDistanceWithCar(player, true) / 100.0f : 0.0f;
}

void AIBhvStateMachine::CalculateDistanceToCollectible() {
  if (m_car && m_collectibleIndex >= 0 && m_collectibleDistance < 150.0f) {
    const int lane = CurrentRaceWorld().CollectibleLane(m_collectibleIndex, m_car->m_navLineIndex);
    if (lane >= 0) {
      m_collectibleLane = lane;
      return;
    }
  }
  m_collectibleLane = -1;
  // 151 lies just beyond the 150 limit above, so it stands for no collectible until a new distance
  // is set.
  m_collectibleDistance = 151.0f;
}

bool AIBhvStateMachine::IsAlignedWithTarget() const {
  RaceCar* target = GetTargetCar();
  return target && m_car && m_car->IsAlignedWithCar(target);
}

eAIBehaviour AIBhvStateMachine::CheckNitroReallyCloseBehind() const {
  return m_car && m_car->m_nitroTank > 0 ? AIBHV_USENITRO : AIBHV_MAXSPEED;
}

eAIBehaviour AIBhvStateMachine::CheckMotoReallyCloseBehind() const {
  return m_car && (m_car->m_carFeatures & PhysicCar::FEATURE_TWO_WHEELS) ? GetRankspeedBehaviourFromMode()
                                                                          : AIBHV_DEFENSIVE;
}

void AIBhvStateMachine::UpdateAISounds(int dt) {
  RaceCar* target = GetTargetCar();
  const bool ahead = IsPlayerAheadOfMe();
  const bool near = ahead && CheckWithinRange(-22.0f, 22.0f, m_playerDistance);
  m_playerAheadTime = ahead ? m_playerAheadTime + dt : 0;
  if (!near || m_SoundCoolDown > 0) return;
  // The cooldown starts before the draw and the speed and lane checks, so a failed attempt also
  // costs the full 8 s.
  m_SoundCoolDown = TAUNT_COOLDOWN_MS;
  if (!CheckRandom(0.5f) || m_playerAheadTime < 0 || !target || !m_car) return;
  const float mine = m_car->GetCurrentSpeed(false);
  const float theirs = target->GetCurrentSpeed(false);
  // The car must be at least 1 % faster than its target but not more than twice as fast: against
  // 100, speeds 101 to 200 qualify.
  if (mine < theirs * 1.01f || mine > theirs * 2.0f) return;
  if (m_car->m_navLineIndex != target->m_navLineIndex) return;
  // GetRand includes both ends, so this picks one of sounds 113 to 120.
  Game::GetSoundManager()->Play2D(TAUNT_FIRST_SOUND + GetRand(0, 7), false, 0, false);
}

// The tests run in priority order and the first match ends the search; done stays true unless none
// applies, and then the graph may run. m_car must be non-null, which UpdateStateMachine checks
// beforehand.
void AIBhvStateMachine::ApplyForcedOrStart(bool& done) {
  done = true;
  const NavLine* line = Game::GetNavLineMgr()->GetNavLine(m_car->m_navLineIndex);
  const int kind = RaceCar::RaceKind();
  if (line && line->m_type == NAVLINE_START) {
    m_behaviour = AIBHV_CARSTART;
    return;
  }
  if (kind == 1) {
    SetBehaviour(AIBHV_INTRO, BHVSTATE_NONE, true);
    if (m_driver) m_driver->m_scriptedSpeed = INTRO_SCRIPTED_SPEED;
    return;
  }
  if (kind == 4 && m_car->IsPlayerCar()) {
    SetBehaviour(AIBHV_CUTSCENE, BHVSTATE_NONE, true);
    if (m_driver) m_driver->m_scriptedSpeed = m_car->GetCurrentSpeed(false);
    return;
  }
  if (GetOnline()->IsOnlineGame() && RaceNetwork::Current().MultiplayerAIMode()) {
    m_behaviour = AIBHV_MULTIPLAYER;
    return;
  }
  if (m_car->m_racingTime <= START_BEHAVIOUR_MS && UseRankSpeedStart()) {
    const eAIBehaviour start = GetRankspeedStartBehaviourFromMode();
    SetBehaviour(start, BHVSTATE_NONE, true);
    // SetBehaviour may have put another behaviour in place because of a cap; this makes the start
    // behaviour stand.
    m_behaviour = start;
    return;
  }
  done = false;
}

void AIBhvStateMachine::WalkGraph() {
  // Every handler returns a listed node or 0; the bound only guards the table.
  eBehaviorState node = BHVSTATE_INITIAL;
  for (int steps = 0; node > BHVSTATE_FINAL && node < BHVSTATE_COUNT && steps < BHVSTATE_COUNT; ++steps)
    node = states[node].m_handler(*this);
}

eAIBehaviour AIBhvStateMachine::UpdateStateMachine(int dt) {
  if (!m_InitedBehaviourCount) {
    for (int& count : m_BehaviourCount) count = 0;
    m_InitedBehaviourCount = true;
    m_SoundCoolDown = 0;
  }
  m_lockTime -= dt;
  m_behaviourTime += dt;
  m_teaseAllowed = false;
  const int players = CurrentRaceWorld().PlayerCount();
  // Each car's machine lowers the shared cooldown, so each takes a share of the frame: 8 players
  // at 33 ms subtract 4 each, 32 in total. The minimum of 1 keeps it moving when the division
  // gives 0.
  const int share = players > 0 ? dt / players : dt;
  m_SoundCoolDown -= share > 1 ? share : 1;
  // SetBehaviour treats any non-zero value as locked, so a negative remainder would keep the lock
  // on.
  if (m_lockTime < 0) m_lockTime = 0;
  // Without a car the timers above still advance, but nothing is chosen or played.
  if (!m_car) return m_behaviour;
  bool done = false;
  ApplyForcedOrStart(done);
  if (!done && RaceCar::RaceKind() == 2) WalkGraph();
  UpdateAISounds(dt);
  // These behaviours are swapped for the mode's rank-speed one. The request is unforced, so the
  // timing guard can hold it back and the old value is then returned.
  if (m_behaviour == AIBHV_WRECKLESS || m_behaviour == AIBHV_HUNTER || m_behaviour == AIBHV_EVASIVE ||
      m_behaviour >= AIBHV_COUNT)
    SetBehaviour(GetRankspeedBehaviourFromMode(), BHVSTATE_NONE, false);
  return m_behaviour;
}
