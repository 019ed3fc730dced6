// The AI driver's life, frame step, nitro, throttle and brake flags and debug line.
#include "game/ai/AICar.h"

#include <cmath>
#include <cstdio>

#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "platform/hub/DebugText.h"
#include "platform/hub/Game.h"

namespace {
const float STEER_SCALE = 0.125f;
const int NITRO_TANK_MAX = 96;
}  // namespace

AICar::AICar()
    : m_car(nullptr),
      m_scriptedSpeed(0),
      m_lastObstacle(),
      m_obstacleMemory(0),
      m_nitroFill(0),
      m_requestedNitroLevel(-1),
      m_lane(LANEBHV_NONE),
      m_behaviour(AIBHV_RANKSPEED),
      m_stateMachine(this),
      m_attackLane(-1),
      m_laneSteerBias(0),
      m_defensiveTime(0),
      m_stopRequested(false),
      m_targetSpeedShown(0) {
  for (int& lane : m_trafficLanes) lane = -99;
}

void AICar::AIInit(RaceCar* car) {
  m_car = car;
  m_stateMachine.m_car = car;
  m_behaviour = AIBHV_RANKSPEED;
  AIReset(true);
}

void AICar::AIReset(bool full) {
  m_laneSteerBias = 0;
  m_requestedNitroLevel = -1;
  m_obstacleMemory = 0;
  m_stopRequested = false;
  m_lane = LANEBHV_NONE;
  m_nitroFill = 0;
  m_lastObstacle.m_hitCount = 0;
  if (full) m_stateMachine.Reset();
  m_attackLane = -1;
  m_defensiveTime = 0;
}

void AICar::AIUpdateBehaviour(int dt) {
  m_behaviour = m_stateMachine.UpdateStateMachine(dt);
  // Aggressive and hunter also choose a lane through PickAttackLane but are not in this test, so
  // under them the attack lane is forgotten and picked afresh each frame.
  if (m_behaviour != AIBHV_ALIGN && m_behaviour != AIBHV_ATTACK && m_behaviour != AIBHV_TEASE) m_attackLane = -1;
}

void AICar::AIUpdate(int dt) {
  if (!m_car) return;
  m_inFrame = true;
  // Zero masks mean that nothing is known yet. Bits left over from the last frame would pass off
  // its traffic distances and lane answers as current.
  m_trafficAheadKnown = 0;
  m_laneAsked = 0;
  AIUpdateBehaviour(dt);
  AIUpdateLane(dt);
  float target = AIComputeTargetSpeed(static_cast<float>(m_car->m_topSpeed));
  const float speed = m_car->GetCurrentSpeed(false);
  // Looks ten times the speed ahead with a floor of 1000, and the two rules meet at 100: a speed
  // of 80 gives 1000, 150 gives 1500.
  const float lookAhead = speed < 100 ? 1000.0f : 10.0f * speed;
  const float widthFactor = 2.0f * (m_car->m_halfWidth / 100.0f) + 0.5f;
  m_candidates.clear();
  const sObstacleResults result = AIGetObstacle(dt, lookAhead, widthFactor, m_candidates);
  float steer = 0;
  AIUpdateObstacles(dt, target, steer, result, m_candidates);
  m_inFrame = false;
  AIUpdateNitro(dt);
  // The obstacle steer is cut to an eighth and subtracted from the lane's bias: a steer of 0.4
  // with no bias gives -0.05.
  m_car->m_aiSteeringAngle = m_laneSteerBias - STEER_SCALE * steer;
  CarControl* control = m_car->GetCarControl();
  if (control) control->SetInputFlags(0);
  // Comes after the obstacle step so that nothing raises the target again. WriteInputFlags then
  // brakes; below a speed of 10 it sets no flag, and the steering is held at zero.
  if (m_stopRequested) {
    target = 0;
    if (std::fabs(speed) < 10) m_car->m_aiSteeringAngle = 0;
  }
  if (control && control->IsInputAllowed()) WriteInputFlags(target);
}

void AICar::WriteInputFlags(float target) {
  CarControl* control = m_car->GetCarControl();
  m_targetSpeedShown = static_cast<int>(target);
  // A gap of 75 accelerates, asks for nitro level 1 and a fill of 100. A gap of 30 also asks for
  // the fill but leaves the earlier level request alone. From -10 to 0 no flag is set, which keeps
  // the car from flipping between accelerating and braking near its target.
  const float d = target - m_car->GetCurrentSpeed(false);
  int flags = 0;
  if (d > 0) {
    if (d > 10) m_nitroFill = 100;
    if (d > 80) {
      flags = AI_ACCELERATE;
      m_requestedNitroLevel = 2;
    } else if (d > 70) {
      flags = AI_ACCELERATE;
      m_requestedNitroLevel = 1;
    } else if (d > 50) {
      flags = AI_ACCELERATE;
      m_requestedNitroLevel = 0;
    } else if (d >= 10) {
      flags = AI_ACCELERATE;
    } else {
      flags = AI_ACCELERATE | AI_GENTLE;
    }
    // Outside race kind 2 both nitro wishes made above are withdrawn, while the accelerate flag
    // stays.
    if (RaceCar::RaceKind() != 2) {
      m_nitroFill = 0;
      m_requestedNitroLevel = -1;
    }
  } else if (d < -10) {
    m_requestedNitroLevel = -1;
    flags = d > -20 ? (AI_BRAKE | AI_GENTLE) : AI_BRAKE;
  }
  control->SetInputFlags(control->GetInputFlags() | flags);
}

void AICar::AIUpdateNitro(int) {
  if (m_behaviour == AIBHV_CUTSCENE) return;
  if (m_nitroFill != 0) {
    // A fill of 0 means no request. WriteInputFlags asks for 100, which ends up as 96 in the tank.
    const int fill = m_nitroFill < 0 ? 0 : m_nitroFill > NITRO_TANK_MAX ? NITRO_TANK_MAX : m_nitroFill;
    m_car->m_nitroTank = static_cast<float>(fill);
    m_nitroFill = 0;
  }
  if (m_requestedNitroLevel != m_car->GetNitroLevel(false)) {
    m_car->SetNitroLevel(static_cast<eNitroLevel>(m_requestedNitroLevel));
    if (m_car->m_nitroTank <= 0) m_requestedNitroLevel = -1;
  }
}

void AICar::PrintDebugAi() {
  if (!m_car) return;
  static const char* const levels[3] = {"N1", "N2", "N3"};
  const int screen = Game::NATIVE_SCREEN_HEIGHT;
  const int players = CurrentRaceWorld().PlayerCount();
  const int level = m_car->GetNitroLevel(false);
  RaceCar* player = CurrentRaceWorld().Player(0);
  const int distance = player ? static_cast<int>(m_car->GetDistanceWithCar(player, true) / 100.0f) : 0;
  const int behaviour = m_behaviour >= 0 && m_behaviour < AIBHV_COUNT ? m_behaviour : 0;
  char line[256];
  std::snprintf(line, sizeof(line), "%d.#%i   #%d\t %dmph\t %dmph\t  %dmph\t %dm\t %s\t %s\t", m_car->m_rank,
                m_car->m_raceIndex, m_lane, static_cast<int>(m_car->GetCurrentSpeed(false)), m_targetSpeedShown,
                m_car->m_topSpeed, distance, level >= 0 && level <= 2 ? levels[level] : "",
                aAIBehaviourStrings[behaviour]);
  const bool followed = CurrentRaceWorld().CameraFollowedIndex() == m_car->m_raceIndex;
  // Rows are 14 apart with the headings on top. With 4 players the headings sit at screen - 70,
  // rank 1 at screen - 56 and rank 4 at screen - 14.
  PrintScreen(line, 10, screen + 14 * m_car->m_rank - 14 * players - 14, followed ? ePrintColor(2) : ePrintColor(4));
  std::snprintf(line, sizeof(line), "%s.#%s %s\t %s\t %s\t  %s\t %s\t %s\t %s\t", "Rk", "Id", "Lane", "Speed", "target",
                "maxSpd", "dist", "nitro", "behavior");
  PrintScreen(line, 10, screen - 14 * players - 14, ePrintColor(0));
}
