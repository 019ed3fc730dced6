// The race car's race bookkeeping: lives, rank, invincibility and nitro takedowns, what
// happens when it hits another race car or a traffic car, and when it crashes.
#include <cmath>
#include <cstring>

#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"

namespace {
// Loaded into m_rankChangeTimer when the rank really changes and at the race reset.
const int RANK_CHANGE_MS = 3000;
const int EVENT_TAKEDOWN = 2;
const int EVENT_TAKEDOWN_OPPONENT = 3;
const int EVENT_TRAFFIC_CRASH = 4;
const int MENU_PLAYER_CRASH = 29;
const int MENU_TAKEDOWN = 30;
const int CRASHAI_TOTAL_TIME = 3000;

// Gives 0 without a game instance, so callers fall to their general case.
int RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }
PlayerProfile* Profile() { return Game::GetProfileManager()->GetCurrentProfile(); }
}  // namespace

// AI cars take the first entry of the game's settings, all other control types the second. Without
// a game instance mode and count keep their old values.
void RaceCar::InitLives() {
  m_disqualified = 0;
  const int pair = m_controlType == CONTROL_AI ? 0 : 1;
  if (Game::s_pInstance) {
    m_livesMode = Game::s_pInstance->m_lives[pair];
    m_lives = Game::s_pInstance->m_secondCount[pair];
  }
}

void RaceCar::SetLives(int lives) {
  if (m_livesMode == 0) m_lives = lives;
}

void RaceCar::ExtraLife() {
  if (m_livesMode == 0) ++m_lives;
}

// Lives are counted only in mode 0, as in SetLives and ExtraLife, and a race of kind 1 costs none.
void RaceCar::Die() {
  if (m_livesMode == 0 && RaceKind() != 1) --m_lives;
}

// In mode 2 disqualification decides and the count is ignored; in the other modes the count does,
// even where Die never lowers it.
bool RaceCar::IsOutOfLives() const { return m_livesMode == 2 ? IsDisqualified() : m_lives <= 0; }

// Setting the same rank again must not restart the timer, so the equal case leaves first.
void RaceCar::SetRank(int rank) {
  if (rank == m_rank) return;
  m_rank = rank;
  m_rankChangeTimer = RANK_CHANGE_MS;
}

// Only the player's car can be invincible here, through adrenaline or bit 0 of its power-up flags.
// The other car is not looked at.
bool RaceCar::IsInvincibleVSOtherCar(PhysicCar*) const {
  if (!IsPlayerCar()) return false;
  return CurrentRaceWorld().AdrenalineActive() || (m_powerUpFlags & 1) != 0;
}

// Needs a running boost, time left on the takedown timer and an opponent no faster than
// m_nitroTakedownSpeed. At equal speed the takedown counts.
bool RaceCar::TestNitroTakedown(LogicCar* other) const {
  return other && IsNitroBoosting(false) && m_nitroTakedownTimer > 0 &&
         other->GetCurrentSpeed(false) <= m_nitroTakedownSpeed;
}

// Both limits must hold: at most 250 world units apart along the track, ahead or behind, and 500
// in a straight line. The second test rejects cars that are level in track distance but far away.
bool RaceCar::IsAlignedWithCar(RaceCar* other) const {
  if (!other) return false;
  const float along = std::fabs(GetDistanceWithCar(other, true)) / 100.0f;
  const float straight = m_position.getDistanceFrom(other->m_position) / 100.0f;
  return along <= 2.5f && straight <= 5.0f;
}

// For the player the size comes from the steering ratio and only the sign from the wheel angle.
// Other cars use the angle's share of the maximum: -15 of 30 gives -0.5, and a maximum of 0 gives
// 0.
float RaceCar::GetSteeringAngleRatioShown() const {
  if (IsPlayerCar()) {
    const float ratio = std::fabs(GetSteeringAngleRatio());
    return m_wheelSteerAngle < 0 ? -ratio : ratio;
  }
  const float max = GetMaxSteeringAngle();
  return max != 0 ? m_wheelSteerAngle / max : 0.0f;
}

void RaceCar::ResetRaceLogic() {
  InitLives();
  m_eliminated = 0;
  m_chrono.Reset();
  m_collectedItems = m_checkpointCounter = 0;
  ResetAIDriver(true);
  // Written directly and not through SetRank, so the timer restarts even if the car was already
  // first.
  m_rank = 1;
  m_rankChangeTimer = RANK_CHANGE_MS;
  m_powerUpFlags = 0;
  m_nitroTime = 0;
  m_nitroTakedownTimer = 0;
  m_nitroTakedownSpeed = 0;
  m_crashFocusCar = nullptr;
  m_takedowns = m_crashCount = 0;
  m_bumpClock = m_wrongSideTimer = m_lastRewardLap = 0;
  m_jumpNitro = m_bigJump = m_inAir = 0;
  m_lastJumpDistance = 0;
  m_driftDistance = m_lastDriftDistance = m_driftCashFraction = m_driftNitroFraction = 0;
  m_driftSoundArmed = 1;
  for (int i = 0; i < NEAR_MISS_SLOTS; ++i) m_nearOncoming[i] = m_nearFaster[i] = m_nearMiss[i] = 0;
  m_totalDrift = m_totalJump = m_airDistance = m_bonusCash = 0;
  m_hasRecordPosition = false;
  m_respawnLine = -1;
  m_wreckedOffRoad = false;
  m_rammedByAggressive = false;
  // The nitro reserve that nitro bonuses fill.
  m_nitroTank = 32.1f;
  m_visualNitroLevel = -1;
  m_nitroStage = 0;
  ResetNitroVisual();
  for (int slot = 8; slot < 12; ++slot) SetCarSparkParticle(0, slot);
  // The near-miss mark lives on the traffic cars, so it has to be cleared there too; empty traffic
  // slots are skipped.
  for (int i = 0; i < NEAR_MISS_SLOTS; ++i)
    if (TrafficCar* traffic = CurrentRaceWorld().Traffic(i)) traffic->m_nearMissDone = 0;
}

// The takedown timer stops at 0. m_rammedByAggressive, set in CollidedWithRaceCar, lapses once the
// last car impact is more than 1200 ms old.
void RaceCar::UpdateRaceClocks(int dt) {
  m_nitroTakedownTimer = m_nitroTakedownTimer - dt > 0 ? m_nitroTakedownTimer - dt : 0;
  m_bumpClock += dt;
  if (m_msSinceCarImpact > 1200) m_rammedByAggressive = false;
}

void RaceCar::UpdateRaceLogic(int dt) {
  ManageRewards(dt);
  if (IsPlayerCar()) CalculateRecordDistances();
}

// Decides whether this hit wrecks the other car. Power-up or adrenaline gives type 6 and is tested
// first, so it wins over a nitro takedown or the player's level 2 nitro, which give type 7. Only
// the player earns the reward and feeds the trophies.
void RaceCar::CollidedWithRaceCar(LogicCar* other) {
  RaceCar* car = dynamic_cast<RaceCar*>(other);
  if (!car) return;
  const bool player = IsPlayerCar();
  const bool boost = player && GetNitroLevel(false) == 2;
  eCrashType type = CRASH_NONE;
  if ((m_powerUpFlags & 1) || (CurrentRaceWorld().AdrenalineActive() && player))
    type = eCrashType(6);
  else if (TestNitroTakedown(car) || boost)
    type = eCrashType(7);
  if (type != CRASH_NONE) {
    car->SetCrashType(type, false);
    car->SetCarDamage();
    if (player) FireReward(this, EVENT_TAKEDOWN, 0);
  }
  if (!player) return;
  Game::GetTrophyMgr()->m_touchedCar = true;
  // Contact can last many frames. A bump counts only at strength 65 or more and over 750 ms after
  // the last counted one, which restarts the clock.
  if (m_bumpClock > 750 && m_impactStrength >= 65) {
    Game::GetTrophyMgr()->BumpedOpponent(car->m_raceIndex, Game::s_pInstance ? Game::s_pInstance->GetTime() : 0);
    m_bumpClock = 0;
  }
  // The aggressive behaviours: AIBHV_AGGRESSIVE, AIBHV_HUNTER, AIBHV_DEFENSIVE, AIBHV_ALIGN
  // and AIBHV_ATTACK.
  const int b = car->CurrentBehaviour();
  if (b == 13 || b == 15 || b == 17 || b == 18 || b == 19) m_rammedByAggressive = true;
}

// One branch handles each hit, in order of priority: invincible, hard head-on, traffic already
// taken down, level 2 nitro, then a large speed difference. r2 leads to the takedown event and r4
// to the traffic crash event, for the player only.
void RaceCar::CollidedWithTrafficCar(LogicCar* other) {
  TrafficCar* traffic = dynamic_cast<TrafficCar*>(other);
  if (!traffic) return;
  const bool player = IsPlayerCar();
  const bool boost = player && GetNitroLevel(false) == 2;
  bool r2 = false, r4 = false;
  if (IsInvincibleVSOtherCar(traffic)) {
    traffic->TakeDown();
    r2 = true;
  } else if (IsHeadOnCollision(traffic) && m_impactStrength > 200) {
    // Read before TakeDown below can change it. It keeps the player from being rewarded for a
    // head-on hit with a car that was already out.
    const bool wasDisabled = traffic->m_takedownTimer > 0 || traffic->m_crashType != 0;
    // Below nitro level 2 a hard head-on wrecks this car as well; at level 2 only the traffic car
    // goes.
    if (GetNitroLevel(false) < 2) {
      SetCrashType(CRASH_CAR, false);
      SetCarDamage();
    }
    RaceCar* playerCar = CurrentRaceWorld().Player(0);
    // For a car that is not the player's, when the player was in the latest collision of either
    // car, the player is passed to AddCollidedCar.
    if ((IsPlayerInMostRecentCollision() || traffic->IsPlayerInMostRecentCollision()) && !player && playerCar) {
      AddCollidedCar(playerCar);
    } else {
      r4 = GetNitroLevel(false) == 2 && !(player && wasDisabled);
    }
    traffic->TakeDown();
  } else if (traffic->m_takedownTimer > 0) {
    // Already on its way out.
  } else if (boost) {
    traffic->TakeDown();
    r2 = true;
  } else if (CalculateSpeedDifference(traffic) >= 200 || (traffic->m_collisionFlags & 0x1000)) {
    traffic->TakeDown();
    r4 = true;
  }
  if (!player) return;
  if (r2) FireReward(this, EVENT_TAKEDOWN, 0);
  if (r4) FireReward(this, EVENT_TRAFFIC_CRASH, 0);
}

// The player's wreck goes into the profile and the crash counter. For any other car the trophies
// count a takedown, but only if the player's car was the last it collided with.
void RaceCar::OnCrash() {
  Die();
  if (IsPlayerCar()) {
    if (PlayerProfile* profile = Profile()) ++profile->m_totalWrecks;
    ++m_crashCount;
    return;
  }
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (!player || m_lastCollidedCar != player) return;
  TrophyManager* trophies = Game::GetTrophyMgr();
  trophies->TakedownOpponent(Game::s_pInstance ? Game::s_pInstance->GetTime() : 0, m_raceIndex);
  trophies->TakedownOpponentHyperSpeed();
  if ((player->m_flags & FLAG_DRIFT) && player->m_controlType == CONTROL_PLAYER) trophies->m_takedownWhileDrifting = true;
}

void RaceCar::RestoreRespawnPoint() {
  // -1 means that no point is saved. It is set again at the end, so a saved point is used once.
  if (m_respawnLine == -1) return;
  SetPhysicPosition(m_respawnPosition);
  SetNavLineIndex(m_respawnLine, false);
  SetTargetNavPointIndex(m_respawnPoint, true);
  // The saved lap is put back in offline races only.
  if (!GetOnline()->IsOnlineGame()) SetCurrentLap(m_respawnLap);
  m_respawnLine = -1;
}

// The crash view that let the car go (respawn timer -1) left a wreck of the crash surface
// where it fell: on the kill floor below the track, off the road. It is put back on the
// road as a crash's end puts every car back, on the main line behind where it fell, and
// keeps the start the view gave it (speed and gear). A wreck on the road starts again
// where it is.
void RaceCar::PutWreckBackOnRoad() {
  m_respawnTimer = 0;
  if (m_wreckedOffRoad) PutBackOnRoad(-3000.0f, true);
}

// A crash's end: the car stands again on its line, `distance` along it from the point
// it was on when the crash began (negative: behind). With `keepStart` the car keeps its
// speed and gear, which the AI reset then starts from.
void RaceCar::PutBackOnRoad(float distance, bool keepStart) {
  // Copied before the car is moved, so that keepStart can put both back afterwards, and before
  // ResetAIDriver reads them.
  const strova::core::vector3df velocity = m_localVelocity;
  const int gear = m_gear;
  m_recentCars.clear();
  // Comes before the repositioning, because the distance is counted from the restored point and
  // not from where the wreck ended up.
  RestoreRespawnPoint();
  RepositionCarOnTrack(distance, true);
  m_wreckedOffRoad = false;
  if (keepStart) {
    m_localVelocity = velocity;
    m_gear = gear;
  }
  ResetAIDriver(true);
  if (IsPlayerCar()) ClearParticles();
}

// Runs when a crash begins and sorts it three ways: the player's own wreck, a wreck the player had
// a part in, or any other, which gets a respawn point and a timer instead of a crash view.
void RaceCar::OnCrashStart() {
  // Done first, because the last branch saves m_navLineIndex as the line to respawn on.
  if (m_crashType == CRASH_SURFACE) SetNavLineIndex(0, true);
  m_wreckedOffRoad = m_crashType == CRASH_SURFACE;
  OnCrash();
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (IsPlayerCar()) {
    m_crashFocusCar = this;
    CurrentRaceWorld().SetCurrentMenu(MENU_PLAYER_CRASH);
  } else if (player && IsPlayerInMostRecentCollision() && RaceKind() != 1) {
    player->m_crashFocusCar = this;
    player->m_lastCrashedOpponent = m_raceIndex;
    ++player->m_takedowns;
    if (PlayerProfile* profile = Profile()) ++profile->m_totalTakedowns;
    CurrentRaceWorld().SetCurrentMenu(MENU_TAKEDOWN);
    // Only these crash types bring the opponent-takedown event; the counters above rise for the
    // others as well.
    if (m_crashType == 1 || m_crashType == 2 || m_crashType == 3 || m_crashType == 6)
      FireReward(player, EVENT_TAKEDOWN_OPPONENT, 0);
  } else {
    // Used up by RestoreRespawnPoint when the crash ends. All four values belong together, and
    // m_respawnLine also marks the point as present.
    m_respawnPosition = m_position;
    m_respawnLine = m_navLineIndex;
    m_respawnPoint = m_targetNavPoint;
    m_respawnLap = m_currentLap;
    m_crashTimer = CRASHAI_TOTAL_TIME;
  }
}

// The order counts: crash mode is lifted for a car with the power-up or collision bit 0x8000, then
// a finished crash is cleaned up, then a new one is started, and the base class runs last.
void RaceCar::ManageCollisions(int ms) {
  if ((m_powerUpFlags & 1) || (m_collisionFlags & 0x8000)) SetCrashMode(false);
  if (m_collisionFlags & COLLISION_CRASH_ENDED) {
    // AI cars in race type 5 return 50000 units further along; all others start 3000 units behind
    // where they crashed.
    PutBackOnRoad(m_controlType == CONTROL_AI && RaceType() == 5 ? 50000.0f : -3000.0f, false);
    m_collisionFlags &= ~COLLISION_CRASH_ENDED;
  }
  // A crash type without crash mode means the crash has only just been set. OnCrashStart, with its
  // counters and lost life, would repeat on each call for as long as that mode stayed off.
  if (m_crashType != 0 && !(m_collisionFlags & COLLISION_CRASH_MODE)) OnCrashStart();
  PhysicCar::ManageCollisions(ms);
}

// A snapshot by value that later changes to the car don't reach. A null car gives the counters as
// BonusCounters constructs them.
BonusCounters CountersOf(const RaceCar* car) {
  BonusCounters counters;
  if (!car) return counters;
  counters.driftDistance = car->m_totalDrift;
  counters.takedowns = car->m_takedowns;
  counters.wrecks = car->m_crashCount;
  counters.bonusCash = car->m_bonusCash;
  return counters;
}
