// The AI driver's target speed.
#include <algorithm>

#include "game/ai/AICar.h"
#include "game/ai/AIRankTables.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/car/RaceWorld.h"
#include "game/world/NavLineManager.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"

namespace {

// Bounds on the signed distance to the player, negative while this car is behind. They split it
// into the four columns of the rank tables.
struct DistanceThresholds {
  float behind, ahead;
};

DistanceThresholds ThresholdsFor(int raceType) {
  switch (raceType) {
    case 3: return {-34000, 20000};
    case 4: return {-15000, 20000};
    case 5: return {-10000, 25000};
    default: return {-20000, 10000};
  }
}

// Slows the rank-driven behaviours as the race goes on: 0.97 on lap 0, 0.94 on lap 1, 0.92 from
// lap 2. A negative lap leaves the speed unscaled.
float LapFactor(int lap) {
  if (lap < 0) return 1.0f;
  return lap == 0 ? 0.97f : lap == 1 ? 0.94f : 0.92f;
}

// A range test, so it depends on the rank-speed values standing together in the enum.
bool IsRankSpeed(eAIBehaviour b) { return b >= AIBHV_RANKSPEED && b <= AIBHV_RANKSPEED_LASTMAN; }

}  // namespace

// The player's speed, but at least 75% of their top speed, so cars pacing a stopped player keep
// moving: top speed 300 and current speed 100 give 225. Without a player it is 0.
float AICar::PlayerSpeedRule() const {
  RaceCar* player = CurrentRaceWorld().Player(0);
  if (!player) return 0;
  return std::max(player->GetCurrentSpeed(false), 0.75f * static_cast<float>(player->m_topSpeed));
}

float AICar::RankSpeedRatio(float d) const {
  const AIRankTable* table = GetRankSpeedTable(m_behaviour);
  if (d == 0 || !table) return 1.0f;
  const DistanceThresholds t = ThresholdsFor(AIBhvStateMachine::RaceType());
  // For race type 3, -40000 picks column 0, -500 column 1, 20000 still column 2 and 20001 column
  // 3.
  const int column = d < t.behind ? 0 : d < 0 ? 1 : d <= t.ahead ? 2 : 3;
  // Ranks count from 1; anything outside 1 to 6 takes the nearest row instead of reading past the
  // table.
  const int row = std::min(std::max(m_car->m_rank - 1, 0), AI_RANK_COUNT - 1);
  return (*table)[row][column];
}

float AICar::MultiplayerTargetSpeed() const {
  // Outside a networked game there are no racers to follow: the player's rule holds.
  if (!GetOnline()->IsOnlineGame()) return PlayerSpeedRule();
  const int count = std::min(CurrentRaceWorld().PlayerCount(), RaceNetwork::Current().PlayerCount());
  float sum = 0, highest = 0;
  int n = 0;
  for (int i = 0; i < count; ++i) {
    RaceCar* car = CurrentRaceWorld().Player(i);
    if (!car) continue;
    const float speed = car->GetCurrentSpeed(false);
    sum += speed;
    highest = n == 0 ? speed : std::max(highest, speed);
    ++n;
  }
  if (n == 0) return PlayerSpeedRule();
  RaceCar* player = CurrentRaceWorld().Player(0);
  const float floor = player ? 0.75f * static_cast<float>(player->m_topSpeed) : 0.0f;
  // Halfway between the mean and the fastest: speeds 100, 200 and 300 give (200 + 300) / 2 = 250.
  // Empty slots were left out of n, so they do not drag the mean down.
  return std::max((sum / static_cast<float>(n) + highest) / 2.0f, floor);
}

float AICar::CarStartTargetSpeed() const {
  NavLineManager* lines = Game::GetNavLineMgr();
  const int line = m_car->m_navLineIndex;
  const NavLine* nav = lines->GetNavLine(line);
  if (!nav || nav->m_pointCount == 0) return 0;
  int point = m_car->m_targetNavPoint;
  // Point 0 is replaced by the line's last point, so that the remaining distance is measured to
  // the end of the line.
  if (point == 0) point = static_cast<int>(nav->m_pointCount) - 1;
  const float left = lines->GetDistanceLeft(line, point, m_car->m_position, false);
  const float total = lines->GetSegmentDistance(line, 0, static_cast<int>(nav->m_pointCount) - 1);
  // Falls linearly from 40 with the whole line left to -10 at its end, so the target can be
  // negative.
  return total > 0 ? 50.0f * left / total - 10.0f : -10.0f;
}

float AICar::AIComputeTargetSpeed(float maxSpeed) {
  if (GetOnline()->IsOnlineGame() && m_car->m_currentLap > Game::s_pInstance->m_laps) return 0;
  RaceCar* player = CurrentRaceWorld().Player(0);
  const float p = PlayerSpeedRule();
  // A missing player gives distance 0, which RankSpeedRatio treats as neutral and the pacing cases
  // below treat as not ahead.
  const float d = player ? m_car->GetDistanceWithCar(player, true) : 0.0f;
  float target = 0;
  switch (m_behaviour) {
    case AIBHV_CAUTIOUS:
      target = 0.6f * maxSpeed;
      m_requestedNitroLevel = -1;
      break;
    case AIBHV_COLLECTOR: target = 0.75f * maxSpeed; break;
    case AIBHV_GODLIKE: target = maxSpeed + 100; break;
    case AIBHV_MAXSPEED:
    case AIBHV_WRECKLESS: target = maxSpeed; break;
    case AIBHV_AGGRESSIVE:
    case AIBHV_HUNTER:
    case AIBHV_ALIGN:
    case AIBHV_ATTACK:
    case AIBHV_TEASE: {
      const bool aggressive = m_behaviour == AIBHV_AGGRESSIVE;
      // Level with the player the car matches the pace, behind it goes faster to catch up, and
      // ahead it eases off to be caught.
      if (player && m_car->IsAlignedWithCar(player))
        target = p;
      else if (d <= 0)
        target = p + (aggressive ? 200.0f : 85.0f);
      else
        target = p * (aggressive ? 0.9f : 0.95f);
      break;
    }
    case AIBHV_CARSTART: target = CarStartTargetSpeed(); break;
    case AIBHV_CUTSCENE:
    case AIBHV_INTRO: target = m_scriptedSpeed; break;
    case AIBHV_MULTIPLAYER: target = MultiplayerTargetSpeed(); break;
    default:
      if (IsRankSpeed(m_behaviour) || m_behaviour == AIBHV_EVASIVE || m_behaviour == AIBHV_DEFENSIVE ||
          m_behaviour == AIBHV_USENITRO) {
        const float ratio = IsRankSpeed(m_behaviour) ? RankSpeedRatio(d) : 1.0f;
        // At maximum speed 300, plain rank speed, rank 1, 5000 ahead in a default race type on lap
        // 0, this is 300 x 0.96 x 0.97 = 279.36.
        target = maxSpeed * ratio * LapFactor(m_car->m_currentLap);
        if (m_behaviour == AIBHV_USENITRO) target += 100;
      }
      break;
  }
  // Applied after the switch, so it scales whichever target was chosen: nitro level 0 leaves 96%,
  // level 2 leaves 88%.
  if (player && player->IsNitroBoosting(false))
    target *= 1.0f - 0.04f * static_cast<float>(player->GetNitroLevel(false) + 1);
  return target;
}
