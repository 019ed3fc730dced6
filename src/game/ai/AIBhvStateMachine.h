// The AI driver's choice of behaviour, once a frame: forced behaviours (start lines, the
// preview and crash pages, network play) first, then the rank-speed start behaviour of
// the first 30 s, and otherwise a walk of a compiled-in decision graph of 50 nodes that
// looks at rank, race distance to the player, alignment, race type, collectibles and nitro
// and either names the next node or sets a behaviour, with weighted random choices.
// Class-wide counts cap how many cars share some behaviours; the machine also plays the
// opponents' taunts.
//
//   AIBhvStateMachine machine(&driver);   // the driver owns it
//   machine.m_car = car;                  // AICar::AIInit
//   eAIBehaviour b = machine.UpdateStateMachine(dt);
//
// Render thread only; the counts and the taunt cooldown are plain statics.
#pragma once

#include <cstdint>

#include "game/ai/AIBehaviour.h"

class AICar;
class AIBhvStateMachine;
class RaceCar;

// A decision node: the row index of the graph, -1 none.
enum eBehaviorState : int { BHVSTATE_NONE = -1, BHVSTATE_FINAL = 0, BHVSTATE_INITIAL = 1, BHVSTATE_COUNT = 50 };

struct AIBhvStateRow {
  int m_id;
  eBehaviorState (*m_handler)(AIBhvStateMachine& machine);
  float m_weightA;
  float m_weightB;
  float m_unused;
};

extern const AIBhvStateRow states[BHVSTATE_COUNT];
extern const int MaxBehaviourCount[AIBHV_COUNT];
extern const uint8_t BehaviourMinTimeLimit[AIBHV_COUNT];
extern const eAIBehaviour AttackingStates[2];

class AIBhvStateMachine {
 public:
  explicit AIBhvStateMachine(AICar* driver = nullptr);

  void Reset();
  eAIBehaviour UpdateStateMachine(int dt);
  void SetBehaviour(eAIBehaviour behaviour, eBehaviorState node, bool force);
  // One draw with the node's weight A: a when it passes, else b.
  void SetBehaviour(eBehaviorState node, eAIBehaviour a, eAIBehaviour b);
  // A three-way choice with the node's weights A and B.
  void SetBehaviour(eBehaviorState node, eAIBehaviour a, eAIBehaviour b, eAIBehaviour c);

  // One step of the game generator: p >= (seed >> 16) / 65535.
  static bool CheckRandom(float p);
  // Two steps: min + (seed >> 16) mod (max - min + 1).
  static int GetRand(int min, int max);
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();

  RaceCar* GetTargetCar() const;
  bool IsPlayerAheadOfMe() const;
  void CalculateDistanceToPlayer();
  void CalculateDistanceToCollectible();
  static bool CheckWithinRange(float lo, float hi, float x) { return lo <= x && x <= hi; }
  static bool IsAttackingBehaviour(eAIBehaviour b) { return b == AIBHV_ATTACK || b == AIBHV_TEASE; }
  static int GetNumAttackingAI();
  eAIBehaviour CheckNitroReallyCloseBehind() const;
  eAIBehaviour CheckMotoReallyCloseBehind() const;
  void UpdateAISounds(int dt);
  // Whether this car is aligned with its target (RaceCar::IsAlignedWithCar).
  bool IsAlignedWithTarget() const;

  static eAIBehaviour GetRankspeedBehaviourFromMode();
  static eAIBehaviour GetRankspeedStartBehaviourFromMode();
  static bool UseRankSpeedStart();
  static int RaceType();

  eAIBehaviour m_behaviour;
  eBehaviorState m_state;
  RaceCar* m_car;
  AICar* m_driver;
  int m_collectibleIndex;
  int m_collectibleLane;
  float m_collectibleDistance;
  float m_playerDistance;
  int m_lockTime;
  int m_behaviourTime;
  bool m_teaseAllowed;
  int m_nextTeaseTime;
  int m_playerAheadTime;
  int m_targetIndex;

  static int m_BehaviourCount[AIBHV_COUNT];
  static bool m_InitedBehaviourCount;
  static int m_SoundCoolDown;

 private:
  void ApplyForcedOrStart(bool& forced);
  void WalkGraph();
};
