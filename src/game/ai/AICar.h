// The AI driver of an opponent race car. Once a frame, for cars of the AI control type,
// it asks its behaviour machine for a behaviour, picks a lane on the navigation line,
// works out a target speed from the rank tables, scans the road ahead for cars, traffic,
// walls and collectibles, applies last frame's nitro request and writes the accelerate and
// brake flags and the AI steering angle that the car's control turns into driving.
//
//   AICar ai;                // a part of every race car
//   ai.AIInit(car);          // binds and resets it
//   ai.AIUpdate(dt);         // RaceCar::PreUpdateCar, AI control type only
//   ai.AIReset(true);        // race (re)start
//
// Render thread only.
#pragma once

#include <vector>

#include "core/vector3d.h"
#include "game/ai/AIBhvStateMachine.h"
#include "game/world/NavLine.h"

class LogicCar;
class RaceCar;

struct sObstacleToCheck {
  int m_kind;  // 0 race car, 1 traffic car, 2 collectible
  float m_distance;  // ahead of this car, negative behind
  int m_lane;
  strova::core::vector3df m_position;
  strova::core::vector3df m_displacement;  // per second
};

struct sObstacleResults {
  int m_hitCount = 0;
  bool m_side = false;
  bool m_wall = false;
  bool m_collectible = false;
  float m_closeness = 0;
  float m_lateralRatio = 0;
  strova::core::vector3df m_position;
  strova::core::vector3df m_displacement;
  int m_memoryTime = 0;
};

struct sObstacleHelper {
  // True at the road's edge on that side, or when a candidate between -200 and 500 ahead
  // lies one or two lanes to that side.
  static bool IsBlockedSide(const std::vector<sObstacleToCheck>& candidates, bool side, int lane);
};

class AICar {
 public:
  // Input flag bits the AI writes into its control.
  enum : int { AI_ACCELERATE = 0x01, AI_BRAKE = 0x02, AI_GENTLE = 0x80 };

  AICar();

  void AIInit(RaceCar* car);
  void AIReset(bool full);
  void AIUpdate(int dt);

  void AIUpdateBehaviour(int dt);
  void AIUpdateLane(int dt);
  float AIComputeTargetSpeed(float maxSpeed);
  sObstacleResults AIGetObstacle(int dt, float lookAhead, float widthFactor, std::vector<sObstacleToCheck>& candidates);
  void AIUpdateObstacles(int dt, float& target, float& steer, const sObstacleResults& result,
                         const std::vector<sObstacleToCheck>& candidates);
  void AIUpdateNitro(int dt);
  // The lane nearest to an offset (given, or the car's distance to line); lanes within
  // skipWidth of skipCentre are skipped, and invalid ones unless anyLane; 6 when none.
  int ComputeCurrentLaneBhvFromLaneOffset(LogicCar* car, int line, float* offset, int* skipCentre, int skipWidth,
                                          bool anyLane);
  bool IsCurrentLaneBhvValid(int lane, bool checkTraffic, bool mayReaim);
  void PrintDebugAi();

  // Step 9 of the frame: the accelerate and brake flags (and the nitro wishes) for a
  // target speed, ORed into the control's flags.
  void WriteInputFlags(float target);
  // The speed rule that stands in when no other racer gives one: the player's displayed
  // speed, at least 0.75 of the player's maximum.
  float PlayerSpeedRule() const;

  RaceCar* m_car;
  float m_scriptedSpeed;
  sObstacleResults m_lastObstacle;
  int m_obstacleMemory;
  int m_nitroFill;
  int m_requestedNitroLevel;
  int m_lane;
  eAIBehaviour m_behaviour;
  AIBhvStateMachine m_stateMachine;
  int m_attackLane;
  float m_laneSteerBias;
  int m_defensiveTime;
  bool m_stopRequested;
  int m_targetSpeedShown;

  // The segment ahead along the loop (line 0) at distance ahead from the car, through the
  // loop's table of distances to its end; false when the car is on another line.
  bool LoopSegmentAhead(float ahead, int& c) const;

 private:
  float RankSpeedRatio(float d) const;
  float MultiplayerTargetSpeed() const;
  float CarStartTargetSpeed() const;
  void PickAttackLane(int playerLane);
  void WalkToLane(int current);
  void AddCandidates(std::vector<sObstacleToCheck>& candidates);
  int LaneOf(const strova::core::vector3df& position) const;
  int LaneOf(const LogicCar* car) const;
  // The lanes of the traffic cars ahead, projected once a frame (-99: none).
  void ProjectTraffic();
  int m_trafficLanes[7];
  bool m_trafficProjected = false;
  bool m_cacheTraffic = false;
  // While the lane is chosen (m_cacheTraffic) and within AIUpdate: which lanes of the
  // car's line point have been asked of the line, and their answers, one bit per lane.
  uint32_t m_laneAsked = 0, m_laneValid = 0;
  // Within AIUpdate: this frame's distance ahead of each active traffic car of the pool
  // (its bit set in m_trafficAheadKnown), shared by the traffic projection and the
  // obstacle scan.
  float m_trafficAhead[7] = {};
  uint32_t m_trafficAheadKnown = 0;
  bool m_inFrame = false;
  float TrafficAhead(int slot, LogicCar* traffic);
  // The obstacle scan's entries, kept from frame to frame for their storage.
  std::vector<sObstacleToCheck> m_candidates;
};
