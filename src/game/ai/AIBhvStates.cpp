// The decision graph: 50 nodes, each a handler that looks at the race and names the next
// node (0 ends the walk) or sets a behaviour, with the weights of its random choice.
#include <cmath>

#include "game/ai/AIBhvStateMachine.h"

namespace {

typedef AIBhvStateMachine M;
typedef eBehaviorState S;

// Casts without a range check, so an id written in a handler must stay below BHVSTATE_COUNT and
// match the row that carries it in states.
S Node(int id) { return static_cast<S>(id); }
eAIBehaviour Rank() { return M::GetRankspeedBehaviourFromMode(); }
// Nodes 13 and 27 read a negative distance as a player ahead, and node 13 reads zero or more as
// one behind. AbsD drops the sign, so ahead or behind must be settled separately.
float D(const M& m) { return m.m_playerDistance; }
float AbsD(const M& m) { return std::fabs(m.m_playerDistance); }
// The node of the race type's variant (rt 0 "Normal", 1 "WeakestLink", 4 "UnderPressure",
// 5 "BeatEmAll"); 0 for the others.
S ByRaceType(int normal, int weakest, int pressure, int beatEmAll) {
  switch (M::RaceType()) {
    case 0: return Node(normal);
    case 1: return Node(weakest);
    case 4: return Node(pressure);
    case 5: return Node(beatEmAll);
    default: return BHVSTATE_FINAL;
  }
}

S GlobalFinalState(M&) { return BHVSTATE_FINAL; }

// Splits the graph: race types 0, 1, 4 and 5 go to node 13, type 8 to the collector branch, type 3
// to the duel branch. Another type has no branch, so it gets the rank-speed behaviour at once.
S GlobalInitialState(M& m) {
  switch (M::RaceType()) {
    case 0: case 1: case 4: case 5: return Node(13);
    case 8: return Node(5);
    case 3: return Node(42);
    default: m.SetBehaviour(Rank(), BHVSTATE_NONE, false); return BHVSTATE_FINAL;
  }
}

// Nodes 2 and 3 set nothing. A handler that sets its behaviour and returns node 2 therefore ends
// the walk by way of node 3, with that behaviour unchanged.
S NormalGameStart(M&) { return Node(3); }
S NormalCheckLevelInteraction(M&) { return BHVSTATE_FINAL; }

S NormalPlayerIsAhead(M& m) {
  // The draw comes second, so it is made only when the player is ahead. If either test fails, the
  // behaviour stays as it was.
  if (m.IsPlayerAheadOfMe() && M::CheckRandom(states[4].m_weightA)) m.SetBehaviour(AIBHV_COLLECTOR, Node(4), false);
  return BHVSTATE_FINAL;
}

S CollectorCheckCollectible(M& m) {
  // The range tests below read the distance this call refreshes. Both ranges are symmetrical about
  // zero: 50 or -50 leads to node 7, 100 to node 8, and 200 lies outside both and takes the
  // rank-speed exit.
  m.CalculateDistanceToCollectible();
  if (M::CheckWithinRange(-150, 150, m.m_collectibleDistance))
    return M::CheckWithinRange(-75, 75, m.m_collectibleDistance) ? Node(7) : Node(8);
  m.SetBehaviour(Rank(), Node(5), false);
  return Node(2);
}

S CollectorCheckPlayerState(M&) { return BHVSTATE_FINAL; }

S CollectorCollectibleIsReallyCloseAhead(M& m) {
  m.SetBehaviour(Node(7), AIBHV_COLLECTOR, AIBHV_AGGRESSIVE);
  return BHVSTATE_FINAL;
}

S CollectorCollectibleIsMediumAhead(M& m) {
  // Node 5 measured the collectible, not the player, so this distance is refreshed before use.
  // Exactly 20 counts as close: a player 20 ahead leads to node 11, one 25 ahead to node 12.
  m.CalculateDistanceToPlayer();
  if (m.IsPlayerAheadOfMe()) return AbsD(m) > 20 ? Node(12) : Node(11);
  return AbsD(m) > 20 ? Node(9) : Node(10);
}

S CollectorCollectibleIsMediumAheadPlayerIsFarBehind(M& m) {
  m.SetBehaviour(Rank(), Node(8), false);
  return BHVSTATE_FINAL;
}

S CollectorCollectibleIsMediumAheadPlayerIsCloseBehind(M& m) {
  // C++ evaluates the arguments first, so the check runs whichever behaviour is then chosen. The
  // same holds for the other handlers that pass a check as a candidate.
  m.SetBehaviour(Node(10), m.CheckMotoReallyCloseBehind(), Rank());
  return BHVSTATE_FINAL;
}

S CollectorCollectibleIsMediumAheadPlayerIsCloseAhead(M& m) {
  m.SetBehaviour(Node(11), AIBHV_MAXSPEED, AIBHV_AGGRESSIVE);
  return BHVSTATE_FINAL;
}

S CollectorCollectibleIsMediumAheadPlayerIsFarAhead(M& m) {
  m.SetBehaviour(Node(12), Rank(), m.CheckNitroReallyCloseBehind(), AIBHV_MAXSPEED);
  return BHVSTATE_FINAL;
}

S NonCollectorCheckPlayerState(M& m) {
  m.CalculateDistanceToPlayer();
  // Race type 5 widens the near zone. With the player 50 ahead it goes to node 22, while the other
  // types treat that gap as far and go to node 27.
  const float range = M::RaceType() == 5 ? 65.0f : 40.0f;
  const bool ahead = m.IsPlayerAheadOfMe();
  if (ahead && AbsD(m) <= range) return AbsD(m) <= 20 ? Node(17) : Node(22);
  if (!ahead && AbsD(m) <= range) return Node(29);
  return D(m) >= 0 ? Node(28) : Node(27);
}

// Shared by nodes 14 to 16, which differ in their weight. When a condition fails nothing is set,
// so the behaviour chosen earlier in the walk stays. The target car is tested before the alignment
// with it.
S TeaseOrAttack(M& m, int node) {
  if (m.m_teaseAllowed && m.GetTargetCar() && m.IsAlignedWithTarget() && m.m_behaviourTime >= m.m_nextTeaseTime) {
    // Holds back the next draw: a delay of 1500 taken at time 5000 closes this branch until 6500.
    m.m_nextTeaseTime = m.m_behaviourTime + M::GetRand(1000, 1999);
    m.SetBehaviour(Node(node), AIBHV_TEASE, AIBHV_ATTACK);
  }
  return BHVSTATE_FINAL;
}
S NonCollectorTeaseOrAttack(M& m) { return TeaseOrAttack(m, 14); }
S NonCollectorTeaseOrAttackUnderPressure(M& m) { return TeaseOrAttack(m, 15); }
S NonCollectorTeaseOrAttackBeatEmAll(M& m) { return TeaseOrAttack(m, 16); }

S NonCollectorPlayerIsReallyCloseAhead(M& m) {
  // The ids run normal, pressure, weakest, beat-em-all, but ByRaceType takes weakest second. That
  // is why 20 stands before 19; sorting the numbers would swap two race types.
  const S first = ByRaceType(18, 20, 19, 21);
  S second = Node(14);
  if (M::RaceType() == 4) second = Node(15);
  if (M::RaceType() == 5) second = Node(16);
  // If this draw fails, the variant node picks the behaviour and goes on to the tease node itself.
  // If it succeeds, the variant is skipped: the car aligns and the walk goes straight there. In
  // race type 4 that is 19 then 15, or 15 at once.
  if (!M::CheckRandom(states[17].m_weightA)) return first;
  m.SetBehaviour(AIBHV_ALIGN, first, false);
  m.m_teaseAllowed = true;
  return second;
}

// A two-way node that allows teasing when the behaviour it leaves is the one named.
S ChooseAndAllowTease(M& m, int node, eAIBehaviour a, eAIBehaviour b, eAIBehaviour allowing, int next) {
  m.SetBehaviour(Node(node), a, b);
  // The test has to follow SetBehaviour because it reads the behaviour that call leaves in place.
  // A mismatch does not clear the flag, so permission given earlier stands.
  if (m.m_behaviour == allowing) m.m_teaseAllowed = true;
  return Node(next);
}
S NonCollectorPlayerIsReallyCloseAheadNormal(M& m) {
  return ChooseAndAllowTease(m, 18, Rank(), AIBHV_MAXSPEED, Rank(), 14);
}
S NonCollectorPlayerIsReallyCloseAheadUnderPressure(M& m) {
  return ChooseAndAllowTease(m, 19, AIBHV_AGGRESSIVE, AIBHV_WRECKLESS, AIBHV_AGGRESSIVE, 15);
}
S NonCollectorPlayerIsReallyCloseAheadWeakestLink(M& m) {
  return ChooseAndAllowTease(m, 20, Rank(), AIBHV_WRECKLESS, Rank(), 14);
}
S NonCollectorPlayerIsReallyCloseAheadBeatEmAll(M& m) {
  return ChooseAndAllowTease(m, 21, AIBHV_AGGRESSIVE, AIBHV_WRECKLESS, Rank(), 16);
}

S NonCollectorPlayerIsMediumAhead(M&) { return ByRaceType(23, 25, 24, 26); }

// Each caller passes its own node id, which ties the choice to the weights in that row. A wrong
// number would still compile and use another node's odds.
S TwoWay(M& m, int node, eAIBehaviour a, eAIBehaviour b) {
  m.SetBehaviour(Node(node), a, b);
  return BHVSTATE_FINAL;
}
S ThreeWay(M& m, int node, eAIBehaviour a, eAIBehaviour b, eAIBehaviour c) {
  m.SetBehaviour(Node(node), a, b, c);
  return BHVSTATE_FINAL;
}
S Sets(M& m, int node, eAIBehaviour a, S next) {
  m.SetBehaviour(a, Node(node), false);
  return next;
}

S NonCollectorPlayerIsMediumAheadNormal(M& m) { return TwoWay(m, 23, Rank(), AIBHV_MAXSPEED); }
S NonCollectorPlayerIsMediumAheadUnderPressure(M& m) {
  return ChooseAndAllowTease(m, 24, AIBHV_HUNTER, Rank(), Rank(), 15);
}
S NonCollectorPlayerIsMediumAheadWeakestLink(M& m) { return TwoWay(m, 25, AIBHV_MAXSPEED, Rank()); }
S NonCollectorPlayerIsMediumAheadBeatEmAll(M& m) { return TwoWay(m, 26, AIBHV_HUNTER, Rank()); }

// Node 13 sends a negative distance here. A player 900 ahead leads to node 41; one 300 ahead gives
// the rank-speed behaviour and leaves through node 2.
S NonCollectorPlayerIsReallyFarAhead(M& m) { return D(m) <= -800 ? Node(41) : Sets(m, 27, Rank(), Node(2)); }
S NonCollectorPlayerIsReallyFarBehind(M& m) { return Sets(m, 28, Rank(), Node(2)); }
S NonCollectorPlayerIsBehind(M& m) { return D(m) <= 20 ? Node(30) : Node(35); }
S NonCollectorPlayerIsReallyCloseBehind(M&) { return ByRaceType(31, 33, 32, 34); }

S NonCollectorPlayerIsReallyCloseBehindNormal(M& m) { return TwoWay(m, 31, Rank(), m.CheckMotoReallyCloseBehind()); }
S NonCollectorPlayerIsReallyCloseBehindUnderPressure(M& m) {
  return ThreeWay(m, 32, m.CheckMotoReallyCloseBehind(), m.CheckNitroReallyCloseBehind(), Rank());
}
// Has the same three candidates as nodes 32 and 34, but with the rank-speed behaviour first. The
// weight of 0.6 goes with it here and with the moto check's answer there.
S NonCollectorPlayerIsReallyCloseBehindWeakestLink(M& m) {
  return ThreeWay(m, 33, Rank(), m.CheckNitroReallyCloseBehind(), m.CheckMotoReallyCloseBehind());
}
S NonCollectorPlayerIsReallyCloseBehindBeatEmAll(M& m) {
  return ThreeWay(m, 34, m.CheckMotoReallyCloseBehind(), m.CheckNitroReallyCloseBehind(), Rank());
}

S NonCollectorPlayerIsMediumBehind(M&) { return ByRaceType(37, 39, 38, 40); }
S NonCollectorPlayerIsAlignedAndBehind(M& m) {
  return ThreeWay(m, 36, Rank(), AIBHV_EVASIVE, m.CheckNitroReallyCloseBehind());
}
S NonCollectorPlayerIsMediumBehindNormal(M& m) { return TwoWay(m, 37, Rank(), AIBHV_DEFENSIVE); }
S MediumBehind(M& m, int node) { return ThreeWay(m, node, Rank(), m.CheckNitroReallyCloseBehind(), AIBHV_CAUTIOUS); }
S NonCollectorPlayerIsMediumBehindUnderPressure(M& m) { return MediumBehind(m, 38); }
S NonCollectorPlayerIsMediumBehindWeakestLink(M& m) { return MediumBehind(m, 39); }
S NonCollectorPlayerIsMediumBehindBeatEmAll(M& m) { return MediumBehind(m, 40); }
S NonCollectorGodMode(M& m) { return Sets(m, 41, AIBHV_GODLIKE, BHVSTATE_FINAL); }

S DuelCheckPlayerState(M& m) {
  m.CalculateDistanceToPlayer();
  if (!m.GetTargetCar()) return BHVSTATE_FINAL;
  const float d = AbsD(m);
  if (m.IsPlayerAheadOfMe()) return d <= 20 ? Node(43) : d <= 40 ? Node(44) : Node(45);
  // Alignment overrides the distance bands up to 40 behind: an aligned player 15 behind goes to
  // node 48, an unaligned one to node 46. Beyond 40 alignment is not asked and the walk goes to
  // node 49.
  if (d <= 40 && m.IsAlignedWithTarget()) return Node(48);
  return d <= 20 ? Node(46) : d <= 40 ? Node(47) : Node(49);
}
S DuelPlayerIsCloseAhead(M& m) { return ThreeWay(m, 43, AIBHV_TEASE, AIBHV_ATTACK, Rank()); }
S DuelPlayerIsMediumAhead(M& m) { return TwoWay(m, 44, Rank(), AIBHV_MAXSPEED); }
S DuelPlayerIsAlmostFarAhead(M& m) {
  // Node 42 sends players more than 40 ahead here. At 600 or more godlike is set without a draw;
  // at 300 it is one of two candidates.
  if (AbsD(m) >= 600) {
    m.SetBehaviour(AIBHV_GODLIKE, BHVSTATE_NONE, true);
    return BHVSTATE_FINAL;
  }
  return TwoWay(m, 45, Rank(), AIBHV_GODLIKE);
}
S DuelPlayerIsCloseBehind(M& m) { return Sets(m, 46, Rank(), BHVSTATE_FINAL); }
S DuelPlayerIsMediumBehind(M& m) { return TwoWay(m, 47, Rank(), AIBHV_DEFENSIVE); }
S DuelPlayerIsMediumBehindAligned(M& m) { return TwoWay(m, 48, Rank(), AIBHV_EVASIVE); }
S DuelPlayerIsFarBehind(M& m) { return Sets(m, 49, Rank(), BHVSTATE_FINAL); }

}  // namespace

// Row n must describe node n, because handlers index the array by id, as in states[17]. Handlers
// with two candidates fill one weight, those with three fill two, and those without a draw none.
// The two weights of a three-way row add up to less than 1, as 0.85 in node 12. A BHVSTATE_COUNT
// larger than the list would leave null handlers at the end.
const AIBhvStateRow states[BHVSTATE_COUNT] = {
    {0, GlobalFinalState, 0, 0, 0},
    {1, GlobalInitialState, 0, 0, 0},
    {2, NormalGameStart, 0, 0, 0},
    {3, NormalCheckLevelInteraction, 0, 0, 0},
    {4, NormalPlayerIsAhead, 0.45f, 0, 0},
    {5, CollectorCheckCollectible, 0, 0, 0},
    {6, CollectorCheckPlayerState, 0, 0, 0},
    {7, CollectorCollectibleIsReallyCloseAhead, 0.6f, 0, 0},
    {8, CollectorCollectibleIsMediumAhead, 0, 0, 0},
    {9, CollectorCollectibleIsMediumAheadPlayerIsFarBehind, 0, 0, 0},
    {10, CollectorCollectibleIsMediumAheadPlayerIsCloseBehind, 0.35f, 0, 0},
    {11, CollectorCollectibleIsMediumAheadPlayerIsCloseAhead, 0.6f, 0, 0},
    {12, CollectorCollectibleIsMediumAheadPlayerIsFarAhead, 0.65f, 0.2f, 0},
    {13, NonCollectorCheckPlayerState, 0, 0, 0},
    {14, NonCollectorTeaseOrAttack, 0.7f, 0, 0},
    {15, NonCollectorTeaseOrAttackUnderPressure, 0.15f, 0, 0},
    {16, NonCollectorTeaseOrAttackBeatEmAll, 0.4f, 0, 0},
    {17, NonCollectorPlayerIsReallyCloseAhead, 0.99f, 0, 0},
    {18, NonCollectorPlayerIsReallyCloseAheadNormal, 0.45f, 0, 0},
    {19, NonCollectorPlayerIsReallyCloseAheadUnderPressure, 0.85f, 0, 0},
    {20, NonCollectorPlayerIsReallyCloseAheadWeakestLink, 0.8f, 0, 0},
    {21, NonCollectorPlayerIsReallyCloseAheadBeatEmAll, 0.95f, 0, 0},
    {22, NonCollectorPlayerIsMediumAhead, 0, 0, 0},
    {23, NonCollectorPlayerIsMediumAheadNormal, 0.65f, 0, 0},
    {24, NonCollectorPlayerIsMediumAheadUnderPressure, 0.35f, 0, 0},
    {25, NonCollectorPlayerIsMediumAheadWeakestLink, 0.35f, 0, 0},
    {26, NonCollectorPlayerIsMediumAheadBeatEmAll, 0.95f, 0, 0},
    {27, NonCollectorPlayerIsReallyFarAhead, 0, 0, 0},
    {28, NonCollectorPlayerIsReallyFarBehind, 0, 0, 0},
    {29, NonCollectorPlayerIsBehind, 0, 0, 0},
    {30, NonCollectorPlayerIsReallyCloseBehind, 0, 0, 0},
    {31, NonCollectorPlayerIsReallyCloseBehindNormal, 0.85f, 0, 0},
    {32, NonCollectorPlayerIsReallyCloseBehindUnderPressure, 0.6f, 0.2f, 0},
    {33, NonCollectorPlayerIsReallyCloseBehindWeakestLink, 0.6f, 0.25f, 0},
    {34, NonCollectorPlayerIsReallyCloseBehindBeatEmAll, 0.6f, 0.2f, 0},
    {35, NonCollectorPlayerIsMediumBehind, 0, 0, 0},
    {36, NonCollectorPlayerIsAlignedAndBehind, 0.2f, 0.7f, 0},
    {37, NonCollectorPlayerIsMediumBehindNormal, 0.9f, 0, 0},
    {38, NonCollectorPlayerIsMediumBehindUnderPressure, 0.75f, 0.2f, 0},
    {39, NonCollectorPlayerIsMediumBehindWeakestLink, 0.5f, 0.2f, 0},
    {40, NonCollectorPlayerIsMediumBehindBeatEmAll, 0.75f, 0.2f, 0},
    {41, NonCollectorGodMode, 0, 0, 0},
    {42, DuelCheckPlayerState, 0, 0, 0},
    {43, DuelPlayerIsCloseAhead, 0.35f, 0.15f, 0},
    {44, DuelPlayerIsMediumAhead, 0.75f, 0, 0},
    {45, DuelPlayerIsAlmostFarAhead, 0.6f, 0, 0},
    {46, DuelPlayerIsCloseBehind, 0, 0, 0},
    {47, DuelPlayerIsMediumBehind, 0.15f, 0, 0},
    {48, DuelPlayerIsMediumBehindAligned, 0.7f, 0, 0},
    {49, DuelPlayerIsFarBehind, 0, 0, 0},
};
