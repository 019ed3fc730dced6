// The behaviour machine on fixture race states: every node handler from a race state
// (rank, race distance to the player, race type, alignment, nitro, two wheels) to its
// listed next node or behaviour, the behaviour change rules with their caps and locks, the
// forced and start behaviours, the final mask, the taunts and the draw statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "AIDraws.h"
#include "AIRaceFixture.h"
#include "game/ai/AICar.h"

namespace {

using aitest::AIRaceTest;
using aitest::SeedFor;

// Puts one AI car and the player into written-out race states and checks what the behaviour
// machine does next. A test writes ranks, distances and timers with state(), sets a random seed
// where the node draws, then calls run() for a single node handler or UpdateStateMachine() for a
// whole frame, and reads the behaviour and node left in the machine. The behaviour counts, the
// random seed and the taunt cooldown are static, shared by every machine, so the tests reset or
// release them between cases. A seed has to be set right before the call it steers, since each
// draw moves the sequence on.
struct AIBhvTest : AIRaceTest {
  RaceCar* player = nullptr;
  RaceCar* car = nullptr;
  AIBhvStateMachine* m = nullptr;
  float length = 0;

  void SetUp() override {
    AIRaceTest::SetUp();
    player = place(0, CONTROL_PLAYER, 0);
    car = place(1, CONTROL_AI, 4);
    m = &car->GetAI()->m_stateMachine;
    length = Game::GetNavLineMgr()->GetNavLineLength(0);
    // With the flag down, the next update starts the shared counts afresh. They are static and
    // outlive a test, so without this a count left behind could make a cap refuse a change.
    AIBhvStateMachine::m_InitedBehaviourCount = false;
    m->UpdateStateMachine(0);  // counts cleared
  }
  void raceType(int rt) { Game::s_pInstance->m_raceType = eRaceType(rt); }
  // The car d (race distance / 100) ahead of the player, ranks given; aligned puts both
  // at the same place.
  void state(int rt, int myRank, int playerRank, float d, bool aligned = false) {
    // The distance d is in hundreds of race units and positive when the car leads. Less distance
    // left means further ahead: d = -10 leaves the car length / 2 + 1000 to go against the
    // player's length / 2. Both are on lap 0, so laps add nothing to the gap.
    raceType(rt);
    car->m_rank = myRank;
    player->m_rank = playerRank;
    player->m_currentLap = car->m_currentLap = 0;
    player->m_distanceLeft = length / 2;
    car->m_distanceLeft = length / 2 - d * 100;
    // Aligned means 100 units apart along X, not exactly the same point. It comes after the
    // distances because only the position in the world changes, not the race distance.
    if (aligned) car->SetPhysicPosition(player->m_position + strova::core::vector3df(100, 0, 0));
    // Written directly because run() goes straight to a handler, with no machine update in
    // between.
    m->m_playerDistance = d;
    // No current node, no lock and 20000 ms in the behaviour, above the 15000 at which a change is
    // allowed anyway, so neither the same-node rule nor a lock can refuse what the handler picks.
    m->m_state = BHVSTATE_NONE;
    m->m_lockTime = 0;
    m->m_behaviourTime = 20000;
  }
  // Takes one step only: the node number is the index into the table, and the next node is
  // returned but not entered. A result of 0 means no further node.
  int run(int node) { return states[node].m_handler(*m); }
};

// Each row is one step through a node that picks its successor from the race state. At node 13 the
// distance is tested against a limit of 40, or 65 in race type 5: at -60, race type 0 goes to 27
// but race type 5 still to 22. Past the limit the sign of d decides and not the rank, so rank 2 at
// +60 goes to 28 and rank 1 at -50 to 27. The pairs -800/-799 at node 27 and 20/21 at node 29 pin
// the exact edges.
TEST_F(AIBhvTest, RoutingNodesLeadToTheirListedNodes) {
  struct Row {
    int node, rt, myRank, playerRank;
    float d;
    bool aligned;
    int next;
  } rows[] = {
      {1, 0, 2, 1, 0, false, 13},  {1, 1, 2, 1, 0, false, 13},  {1, 4, 2, 1, 0, false, 13},
      {1, 5, 2, 1, 0, false, 13},  {1, 8, 2, 1, 0, false, 5},   {1, 3, 2, 1, 0, false, 42},
      {1, 2, 2, 1, 0, false, 0},   {2, 0, 2, 1, 0, false, 3},   {3, 0, 2, 1, 0, false, 0},
      {6, 0, 2, 1, 0, false, 0},   {0, 0, 2, 1, 0, false, 0},
      // 8: player ahead in rank or not, |d| beyond 20 or not.
      {8, 8, 2, 1, -30, false, 12}, {8, 8, 2, 1, -10, false, 11}, {8, 8, 1, 2, 30, false, 9},
      {8, 8, 1, 2, 10, false, 10},
      // 13: R 40 (65 in rt 5).
      {13, 0, 2, 1, -10, false, 17}, {13, 0, 2, 1, -30, false, 22}, {13, 5, 2, 1, -60, false, 22},
      {13, 0, 2, 1, -60, false, 27}, {13, 0, 1, 2, 30, false, 29},  {13, 0, 1, 2, 50, false, 28},
      {13, 0, 2, 1, 60, false, 28},  {13, 4, 1, 2, -50, false, 27},
      // 22, 30, 35 by race type.
      {22, 0, 2, 1, 0, false, 23}, {22, 1, 2, 1, 0, false, 25}, {22, 4, 2, 1, 0, false, 24},
      {22, 5, 2, 1, 0, false, 26}, {22, 3, 2, 1, 0, false, 0},  {30, 0, 2, 1, 0, false, 31},
      {30, 1, 2, 1, 0, false, 33}, {30, 4, 2, 1, 0, false, 32}, {30, 5, 2, 1, 0, false, 34},
      {30, 8, 2, 1, 0, false, 0},  {35, 0, 2, 1, 0, false, 37}, {35, 1, 2, 1, 0, false, 39},
      {35, 4, 2, 1, 0, false, 38}, {35, 5, 2, 1, 0, false, 40}, {35, 2, 2, 1, 0, false, 0},
      // 27, 29.
      {27, 0, 2, 1, -800, false, 41}, {27, 0, 2, 1, -799, false, 2}, {28, 0, 1, 2, 100, false, 2},
      {29, 0, 1, 2, 20, false, 30},   {29, 0, 1, 2, 21, false, 35},
      // 42: the duel.
      {42, 3, 2, 1, -10, false, 43}, {42, 3, 2, 1, -30, false, 44}, {42, 3, 2, 1, -50, false, 45},
      {42, 3, 1, 2, 1, true, 48},    {42, 3, 1, 2, 10, false, 46},  {42, 3, 1, 2, 30, false, 47},
      {42, 3, 1, 2, 50, false, 49},
  };
  for (const Row& r : rows) {
    state(r.rt, r.myRank, r.playerRank, r.d, r.aligned);
    EXPECT_EQ(run(r.node), r.next) << "node " << r.node << " rt " << r.rt << " d " << r.d;
  }
  // Without a target the duel ends with no change.
  state(3, 2, 1, -10);
  // A negative index stands for no target. It goes back to 0, the player's race index, at the end.
  m->m_targetIndex = -1;
  const eAIBehaviour before = m->m_behaviour;
  EXPECT_EQ(run(42), 0);
  EXPECT_EQ(m->m_behaviour, before);
  m->m_targetIndex = 0;
}

// These nodes make one draw: a pass takes the first behaviour, a fail the second, and the next
// node is the same either way. Node 24, for example, hands on to 15 after both hunter and
// underpressure.
TEST_F(AIBhvTest, BehaviourNodesSetTheirOptions) {
  struct Row {
    int node, rt;
    bool pass;  // the node's first draw
    eAIBehaviour expected;
    int next;
  } rows[] = {
      {7, 8, true, AIBHV_COLLECTOR, 0},        {7, 8, false, AIBHV_AGGRESSIVE, 0},
      {11, 8, true, AIBHV_MAXSPEED, 0},        {11, 8, false, AIBHV_AGGRESSIVE, 0},
      {18, 0, true, AIBHV_RANKSPEED, 14},      {18, 0, false, AIBHV_MAXSPEED, 14},
      {19, 4, true, AIBHV_AGGRESSIVE, 15},     {19, 4, false, AIBHV_WRECKLESS, 15},
      {20, 1, true, AIBHV_RANKSPEED_LASTMAN, 14}, {20, 1, false, AIBHV_WRECKLESS, 14},
      {21, 5, true, AIBHV_AGGRESSIVE, 16},     {21, 5, false, AIBHV_WRECKLESS, 16},
      {23, 0, true, AIBHV_RANKSPEED, 0},       {23, 0, false, AIBHV_MAXSPEED, 0},
      {24, 4, true, AIBHV_HUNTER, 15},         {24, 4, false, AIBHV_RANKSPEED_UNDERPRESSURE, 15},
      {25, 1, true, AIBHV_MAXSPEED, 0},        {25, 1, false, AIBHV_RANKSPEED_LASTMAN, 0},
      {26, 5, true, AIBHV_HUNTER, 0},          {26, 5, false, AIBHV_RANKSPEED_BEATEMALL, 0},
      {31, 0, true, AIBHV_RANKSPEED, 0},       {31, 0, false, AIBHV_DEFENSIVE, 0},
      {37, 0, true, AIBHV_RANKSPEED, 0},       {37, 0, false, AIBHV_DEFENSIVE, 0},
      {44, 3, true, AIBHV_RANKSPEED_DUEL, 0},  {44, 3, false, AIBHV_MAXSPEED, 0},
      {45, 3, true, AIBHV_RANKSPEED_DUEL, 0},  {45, 3, false, AIBHV_GODLIKE, 0},
      {47, 3, true, AIBHV_RANKSPEED_DUEL, 0},  {47, 3, false, AIBHV_DEFENSIVE, 0},
      {48, 3, true, AIBHV_RANKSPEED_DUEL, 0},  {48, 3, false, AIBHV_EVASIVE, 0},
  };
  for (const Row& r : rows) {
    // Ten behind keeps the duel nodes well short of the 600 at which godlike is forced over their
    // own choice.
    state(r.rt, 2, 1, -10);
    // The weight is read from the node table, so the rows stay valid when a weight is tuned. It
    // has to stay below 1 for a failing row: SeedFor searches until a seed fits, and no draw fails
    // a probability of 1.
    AIBhvStateMachine::SetRandomSeed(SeedFor({{states[r.node].m_weightA, r.pass}}));
    EXPECT_EQ(run(r.node), r.next) << "node " << r.node;
    EXPECT_EQ(m->m_behaviour, r.expected) << "node " << r.node << " pass " << r.pass;
    EXPECT_EQ(m->m_state, r.node);
  }
  // Teasing is allowed after 18 only when it left rankspeed, after 19 when aggressive.
  state(0, 2, 1, -10);
  // The 0.45 is written out and has to agree with the weight of node 18, otherwise a draw that
  // passes it might still take the other branch.
  AIBhvStateMachine::SetRandomSeed(SeedFor({{0.45f, true}}));
  run(18);
  EXPECT_TRUE(m->m_teaseAllowed);
  state(0, 2, 1, -10);
  AIBhvStateMachine::SetRandomSeed(SeedFor({{0.45f, false}}));
  run(18);
  EXPECT_FALSE(m->m_teaseAllowed);
  // Plain setters.
  for (int node : {9, 28, 46, 49}) {
    state(node == 46 || node == 49 ? 3 : 0, 1, 2, 30);
    // Starts from a behaviour none of the four nodes sets, so a handler that did nothing would be
    // noticed.
    m->m_behaviour = AIBHV_MAXSPEED;
    run(node);
    EXPECT_EQ(m->m_behaviour, node >= 46 ? AIBHV_RANKSPEED_DUEL : AIBHV_RANKSPEED) << node;
  }
  EXPECT_EQ(m->m_state, 49);
  state(0, 2, 1, -900);
  run(41);
  EXPECT_EQ(m->m_behaviour, AIBHV_GODLIKE);
}

// Option 1 is a pass of the first draw, option 2 a fail and then a pass, option 3 two fails. The
// drawn option is then checked against the car: option 1 of node 32 gives defensive, but
// underpressure on two wheels, and option 2 of node 12 gives nitro use with a filled tank, but
// maxspeed with an empty one.
TEST_F(AIBhvTest, ThreeWayNodesAndTheirCheckers) {
  struct Row {
    int node, rt;
    int option;  // 1, 2 or 3
    bool twoWheels, nitro;
    eAIBehaviour expected;
  } rows[] = {
      {12, 8, 1, false, false, AIBHV_RANKSPEED}, {12, 8, 2, false, true, AIBHV_USENITRO},
      {12, 8, 2, false, false, AIBHV_MAXSPEED},  {12, 8, 3, false, false, AIBHV_MAXSPEED},
      {32, 4, 1, false, false, AIBHV_DEFENSIVE}, {32, 4, 1, true, false, AIBHV_RANKSPEED_UNDERPRESSURE},
      {32, 4, 2, false, true, AIBHV_USENITRO},   {32, 4, 3, false, false, AIBHV_RANKSPEED_UNDERPRESSURE},
      {33, 1, 1, false, false, AIBHV_RANKSPEED_LASTMAN}, {33, 1, 2, false, false, AIBHV_MAXSPEED},
      {33, 1, 3, false, false, AIBHV_DEFENSIVE}, {34, 5, 1, false, false, AIBHV_DEFENSIVE},
      {34, 5, 3, false, false, AIBHV_RANKSPEED_BEATEMALL}, {36, 0, 2, false, false, AIBHV_EVASIVE},
      {36, 0, 3, false, true, AIBHV_USENITRO},   {38, 4, 3, false, false, AIBHV_CAUTIOUS},
      {39, 1, 1, false, false, AIBHV_RANKSPEED_LASTMAN}, {40, 5, 2, false, true, AIBHV_USENITRO},
      {43, 3, 1, false, false, AIBHV_TEASE},     {43, 3, 2, false, false, AIBHV_ATTACK},
      {43, 3, 3, false, false, AIBHV_RANKSPEED_DUEL},
  };
  for (const Row& r : rows) {
    state(r.rt, 2, 1, -10);
    car->m_carFeatures = r.twoWheels ? static_cast<uint32_t>(PhysicCar::FEATURE_TWO_WHEELS) : 0u;
    car->m_nitroTank = r.nitro ? 50 : 0;
    const float a = states[r.node].m_weightA, b = states[r.node].m_weightB;
    std::vector<std::pair<float, bool>> draws = {{a, r.option == 1}};
    // The second draw is only fixed when the first fails, as a pass already settles the option.
    if (r.option > 1) draws.push_back({b, r.option == 2});
    AIBhvStateMachine::SetRandomSeed(SeedFor(draws));
    run(r.node);
    EXPECT_EQ(m->m_behaviour, r.expected) << "node " << r.node << " option " << r.option;
    // Clears the shared counts before the next row. Defensive is limited to one car, so a count
    // carried over could turn a later defensive row into rankspeed.
    AIBhvStateMachine::m_InitedBehaviourCount = false;
    m->UpdateStateMachine(0);
  }
  // 10: the two-wheeled check or rankspeed.
  state(8, 1, 2, 10);
  // Off two wheels, so the check lets the defensive choice through.
  car->m_carFeatures = 0;
  AIBhvStateMachine::SetRandomSeed(SeedFor({{0.35f, true}}));
  run(10);
  EXPECT_EQ(m->m_behaviour, AIBHV_DEFENSIVE);
}

// Node 17 aligns at once and then draws against 0.99. In race type 0 a pass returns 14 while the
// machine records 18 as its node; a fail returns 18 itself. The column first is therefore both the
// recorded node and the result of a fail, and second is the result of a pass.
TEST_F(AIBhvTest, NodeSeventeenAlignsAndHandsOverToTeaseOrAttack) {
  struct Row {
    int rt, first, second;
  } rows[] = {{0, 18, 14}, {1, 20, 14}, {4, 19, 15}, {5, 21, 16}, {2, 0, 14}};
  for (const Row& r : rows) {
    state(r.rt, 2, 1, -10);
    AIBhvStateMachine::SetRandomSeed(SeedFor({{0.99f, true}}));
    EXPECT_EQ(run(17), r.second) << r.rt;
    EXPECT_EQ(m->m_behaviour, AIBHV_ALIGN);
    EXPECT_EQ(m->m_state, r.first);
    EXPECT_TRUE(m->m_teaseAllowed);
    state(r.rt, 2, 1, -10);
    AIBhvStateMachine::SetRandomSeed(SeedFor({{0.99f, false}}));
    EXPECT_EQ(run(17), r.first) << r.rt;
    AIBhvStateMachine::m_InitedBehaviourCount = false;
    m->UpdateStateMachine(0);
  }
  // 14: only with the tease flag, aligned, and once the tease time has come.
  state(0, 2, 1, 1, true);
  m->m_behaviour = AIBHV_RANKSPEED;
  m->m_teaseAllowed = false;
  run(14);
  EXPECT_EQ(m->m_behaviour, AIBHV_RANKSPEED);
  m->m_teaseAllowed = true;
  // The behaviour has run for 20000 ms, so a tease time of 30000 is still to come, while 0 has
  // long passed. The flag is already up, which leaves the time as the only thing holding the tease
  // back.
  m->m_nextTeaseTime = 30000;
  run(14);
  EXPECT_EQ(m->m_behaviour, AIBHV_RANKSPEED);
  m->m_nextTeaseTime = 0;
  // Fixes three draws in a row: two above 0.1, then one at or below 0.7.
  AIBhvStateMachine::SetRandomSeed(SeedFor({{0.1f, false}, {0.1f, false}, {0.7f, true}}));
  run(14);
  EXPECT_EQ(m->m_behaviour, AIBHV_TEASE);
  EXPECT_EQ(m->m_state, 14);
}

TEST_F(AIBhvTest, GodModeAndTheDuelsFarLead) {
  // The duel forces godlike beyond 600 while the player leads; the non-collector graph
  // at -800 and below.
  state(3, 2, 1, -600);
  run(45);
  EXPECT_EQ(m->m_behaviour, AIBHV_GODLIKE);
  // No node is recorded although 45 ran, which tells the forced change from the node's own godlike
  // option.
  EXPECT_EQ(m->m_state, BHVSTATE_NONE);
  racingMenu();
  // Past the first 30000 ms, in which a start behaviour would be forced instead. The racing page
  // is needed too, as the start pages force the intro.
  car->m_racingTime = 40000;
  state(0, 2, 1, -800);
  m->m_behaviour = AIBHV_RANKSPEED;
  car->m_distanceLeft = length / 2 + 80000;  // 800 behind the player
  m->UpdateStateMachine(33);
  EXPECT_EQ(m->m_behaviour, AIBHV_GODLIKE);
}

TEST_F(AIBhvTest, ChangesAreRefusedFromTheSameNodeOrUnderLockUntil15s) {
  raceType(0);
  m->m_behaviour = AIBHV_RANKSPEED;
  m->m_state = eBehaviorState(23);
  m->m_behaviourTime = 14999;
  // Without a lock, the refusal at 14999 can only come from asking again from node 23, the current
  // one.
  m->m_lockTime = 0;
  m->SetBehaviour(AIBHV_MAXSPEED, eBehaviorState(23), false);
  EXPECT_EQ(m->m_behaviour, AIBHV_RANKSPEED);
  m->m_behaviourTime = 15000;
  m->SetBehaviour(AIBHV_MAXSPEED, eBehaviorState(23), false);
  EXPECT_EQ(m->m_behaviour, AIBHV_MAXSPEED);
  EXPECT_EQ(m->m_behaviourTime, 0);
  // Each accepted change also draws a new tease time, between 1000 and 1999.
  EXPECT_GE(m->m_nextTeaseTime, 1000);
  EXPECT_LE(m->m_nextTeaseTime, 1999);
  // Align locks for 3000 ms against node changes; forced changes always apply.
  m->SetBehaviour(AIBHV_ALIGN, eBehaviorState(18), true);
  EXPECT_EQ(m->m_lockTime, 3000);
  // Node 31 differs from the current 18, so only the lock can refuse this one; 100 ms is far from
  // the 15000 that would override it.
  m->m_behaviourTime = 100;
  m->SetBehaviour(AIBHV_RANKSPEED, eBehaviorState(31), false);
  EXPECT_EQ(m->m_behaviour, AIBHV_ALIGN);
  m->SetBehaviour(AIBHV_INTRO, BHVSTATE_NONE, true);
  EXPECT_EQ(m->m_behaviour, AIBHV_INTRO);
}

// The caps count machines through SetBehaviour, so bare drivers that share the fixture's car are
// enough and none has to stand in the scene. Forcing a change skips the lock and the same-node
// rule but not the caps: a capped request ends as rankspeed with no node.
TEST_F(AIBhvTest, CapsCountAttackAndTeaseTogether) {
  raceType(0);
  std::vector<std::unique_ptr<AICar>> drivers;
  auto machine = [&]() {
    // The vector owns the drivers by pointer, so the machine addresses handed out stay valid when
    // it grows.
    drivers.emplace_back(new AICar());
    drivers.back()->m_stateMachine.m_car = car;
    return &drivers.back()->m_stateMachine;
  };
  AIBhvStateMachine* a = machine();
  AIBhvStateMachine* b = machine();
  AIBhvStateMachine* c = machine();
  a->SetBehaviour(AIBHV_ATTACK, eBehaviorState(43), true);
  b->SetBehaviour(AIBHV_TEASE, eBehaviorState(43), true);
  EXPECT_EQ(b->m_behaviour, AIBHV_RANKSPEED);  // one attacker-or-teaser at a time
  EXPECT_EQ(b->m_state, BHVSTATE_NONE);
  // Leaving attack gives its place back, and the same tease request now succeeds.
  a->SetBehaviour(AIBHV_RANKSPEED, BHVSTATE_NONE, true);
  b->SetBehaviour(AIBHV_TEASE, eBehaviorState(43), true);
  EXPECT_EQ(b->m_behaviour, AIBHV_TEASE);
  // Two collectors, one defensive, one aligned.
  a->SetBehaviour(AIBHV_COLLECTOR, eBehaviorState(7), true);
  c->SetBehaviour(AIBHV_COLLECTOR, eBehaviorState(7), true);
  EXPECT_EQ(c->m_behaviour, AIBHV_COLLECTOR);
  AIBhvStateMachine* d = machine();
  d->SetBehaviour(AIBHV_COLLECTOR, eBehaviorState(7), true);
  EXPECT_EQ(d->m_behaviour, AIBHV_RANKSPEED);
  d->SetBehaviour(AIBHV_DEFENSIVE, eBehaviorState(37), true);
  // This request fails because d holds the one defensive place, yet it still takes a out of
  // collector. Only c is left there, hence the count of 1 below.
  a->SetBehaviour(AIBHV_DEFENSIVE, eBehaviorState(37), true);
  EXPECT_EQ(d->m_behaviour, AIBHV_DEFENSIVE);
  EXPECT_EQ(a->m_behaviour, AIBHV_RANKSPEED);
  EXPECT_EQ(AIBhvStateMachine::m_BehaviourCount[AIBHV_COLLECTOR], 1);
  // The counts outlive the drivers, so each one gives its place back before it is destroyed.
  for (auto& driver : drivers) driver->m_stateMachine.SetBehaviour(AIBHV_RANKSPEED, BHVSTATE_NONE, true);
}

TEST_F(AIBhvTest, ForcedStartAndMaskedBehaviours) {
  raceType(0);
  // Preview and start pages: every AI car in intro at 225.
  Game::GetStateStack()->m_currentMenu = eMenus(0);
  // Searches for a page of race kind 1 instead of naming one; the assertion stops the test if none
  // of the 200 has it.
  for (int menu = 0; menu < 200; ++menu) {
    Game::GetStateStack()->m_currentMenu = eMenus(menu);
    if (RaceCar::RaceKind() == 1) break;
  }
  ASSERT_EQ(RaceCar::RaceKind(), 1);
  EXPECT_EQ(m->UpdateStateMachine(33), AIBHV_INTRO);
  EXPECT_FLOAT_EQ(car->GetAI()->m_scriptedSpeed, 225.0f);
  // Racing: the start behaviour for 30 s, none in race types 4 and 5.
  racingMenu();
  // The last millisecond of the start phase, so the limit itself is included.
  car->m_racingTime = 30000;
  EXPECT_EQ(m->UpdateStateMachine(33), AIBHV_RANKSPEED_START);
  raceType(1);
  EXPECT_EQ(m->UpdateStateMachine(33), AIBHV_RANKSPEED_START_LASTMAN);
  raceType(8);
  EXPECT_EQ(m->UpdateStateMachine(33), AIBHV_RANKSPEED_START_COLLETOR);
  raceType(3);
  EXPECT_EQ(m->UpdateStateMachine(33), AIBHV_RANKSPEED_START_DUEL);
  // The transient behaviours do not outlive the frame.
  raceType(2);
  // One millisecond later the start phase is over; at 30000 it could still decide the result and
  // hide the mask.
  car->m_racingTime = 30001;
  for (eAIBehaviour b : {AIBHV_WRECKLESS, AIBHV_HUNTER, AIBHV_EVASIVE}) {
    m->m_behaviour = b;
    m->m_state = eBehaviorState(19);
    m->m_lockTime = 0;
    EXPECT_EQ(m->UpdateStateMachine(33), AIBHV_RANKSPEED) << b;
  }
}

// Option 1 should come up with share a, option 2 with (1 - a) * b and option 3 with (1 - a) * (1 -
// b). The fixed seed makes every run give the same counts. Over 20000 walks the standard deviation
// of a share is at most about 0.0035, so 0.01 leaves room for chance but not for a wrong weight.
TEST_F(AIBhvTest, ThreeWayDrawSharesOver20000Walks) {
  raceType(0);
  AIBhvStateMachine::SetRandomSeed(20261229);
  const int walks = 20000;
  int counts[3] = {};
  const float a = states[12].m_weightA, b = states[12].m_weightB;
  for (int i = 0; i < walks; ++i) {
    // Every walk asks from node 12 again, and an accepted change sets the time back to 0. Without
    // this line the following walks would be refused as coming from the same node.
    m->m_behaviourTime = 20000;
    m->m_lockTime = 0;
    m->SetBehaviour(eBehaviorState(12), AIBHV_CAUTIOUS, AIBHV_GODLIKE, AIBHV_MAXSPEED);
    // Anything but the first two behaviours lands in the third count, so a refused or capped walk
    // would show up as a shifted share.
    counts[m->m_behaviour == AIBHV_CAUTIOUS ? 0 : m->m_behaviour == AIBHV_GODLIKE ? 1 : 2]++;
  }
  EXPECT_NEAR(counts[0] / double(walks), a, 0.01);
  EXPECT_NEAR(counts[1] / double(walks), (1 - a) * b, 0.01);
  EXPECT_NEAR(counts[2] / double(walks), (1 - a) * (1 - b), 0.01);
}

TEST_F(AIBhvTest, TauntsShareOneCooldown) {
  raceType(0);
  state(0, 2, 1, -10);
  // Puts the car on the player's position, with the shared cooldown at 0, so that a taunt can
  // start.
  car->SetPhysicPosition(player->m_position);
  AIBhvStateMachine::m_SoundCoolDown = 0;
  m->UpdateAISounds(33);
  EXPECT_EQ(AIBhvStateMachine::m_SoundCoolDown, 8000);
  // Another car's update within the cooldown changes nothing.
  AIBhvStateMachine& other = place(2, CONTROL_AI, 6)->GetAI()->m_stateMachine;
  other.m_playerDistance = -5;
  other.m_car->m_rank = 3;
  AIBhvStateMachine::m_SoundCoolDown = 100;
  other.UpdateAISounds(33);
  // Still 100 and not 67: this car's update neither restarts the shared cooldown nor takes its 33
  // ms off. Its own timer of the player being ahead runs on regardless.
  EXPECT_EQ(AIBhvStateMachine::m_SoundCoolDown, 100);
  EXPECT_EQ(other.m_playerAheadTime, 33);
}

}  // namespace
