/*
 * Records cars passing the numbered checkpoints and publishes time gaps to RaceInfo, along a path
 * chosen by race type. SceneObjDidCollide notes duel passes in the duel records and those of other
 * race types in the splits, while SceneObjDoResult judges time attack passes and brings duel items
 * back. Both recorders depend on SceneObjReset having built the lap table, and the duel also on
 * the expected orders set there. Without a RaceInfo passes are still recorded, but nothing is
 * published.
 */
#include "game/objects/Checkpoint.h"

#include "game/objects/ObjectWorld.h"
#include "game/render/SceneHelper.h"
#include "scene/ISceneNode.h"

namespace {

const int RACE_TIME_ATTACK = 2;
const int RACE_DUEL = 3;
const int PHASE_RACING = 2;
const int DUEL_NAME_LIMIT = 13;
// Both pass limits are squared distances: about 1972 units for the wide one and 876 for the narrow
// one.
const float WIDE_PASS = 3888000.0f;
const float NARROW_PASS = 768000.0f;

bool validOrder(int order) { return order >= 1 && order <= Checkpoints::ORDERS; }

}  // namespace

Checkpoint::~Checkpoint() {
  m_expectedOrder.clear();
  freeLaps();
}

int Checkpoint::SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) {
  switch (behaviour) {
    case AOB_APPEARING: return 4;
    case AOB_AVAILABLE:
    case AOB_BEING_TAKEN: return 5;
    default: return -1;
  }
}

// Clearing the pointer and the count together keeps LapInfo answering null and lets release, reset
// and the destructor each call this in turn without a double delete.
void Checkpoint::freeLaps() {
  delete[] m_laps;
  m_laps = nullptr;
  m_lapCount = 0;
}

sCheckpointLapInfo* Checkpoint::LapInfo(int lap) const {
  return m_laps && lap >= 1 && lap <= m_lapCount ? &m_laps[lap - 1] : nullptr;
}

// The old lap table is freed before a new one is allocated, since this object owns it through a
// raw pointer. Without a scene or laps the table stays empty, and the recorders then ignore
// passes.
void Checkpoint::SceneObjReset() {
  BaseSceneObject::SceneObjReset();
  freeLaps();
  m_lastOrder = 0;
  m_expectedOrder.clear();
  ObjectWorld& world = ObjectWorld::Current();
  if (world.HasScene()) {
    const int laps = world.LapCount();
    if (laps > 0) {
      m_laps = new sCheckpointLapInfo[laps];
      m_lapCount = laps;
      for (int i = 0; i < laps; ++i) m_laps[i].m_lap = i + 1;
    }
    const int cars = world.PlayerCount();
    for (int i = 0; i < cars; ++i) m_expectedOrder[world.Player(i)] = 1;
  }
  const int race = world.RaceType();
  // Time attack and duel start with checkpoint 3 hidden; a pass of checkpoint 1 on lap 1 brings it
  // back. Other race types hide every item and rely on the distance test alone.
  if (race == RACE_TIME_ATTACK || race == RACE_DUEL)
    HideByOrder(3);
  else
    HideAll();
}

bool Checkpoint::SceneObjAlwaysTestPickup(unsigned) const { return ObjectWorld::Current().RaceType() != RACE_TIME_ATTACK; }

bool Checkpoint::SceneObjTestPickup(int, int record, sAnimatedObjectItem* item, RaceCar* car) {
  const unsigned r = static_cast<unsigned>(record);
  const vec at = item && item->m_node ? item->m_node->getAbsolutePosition() : SceneObjGetPosition(r);
  const float limit = SceneObjGetAttributeBool(r, 1) ? WIDE_PASS : NARROW_PASS;
  return carPosition(car).getDistanceFromSQ(at) < limit;
}

void Checkpoint::SceneObjDidCollide(int record, const RaceCar* car) {
  RaceCar* passing = const_cast<RaceCar*>(car);
  if (ObjectWorld::Current().RaceType() == RACE_DUEL)
    DidCollideDuel(record, passing);
  else
    DidCollideGeneric(record, passing);
}

void Checkpoint::SceneObjDoResult(int record, RaceCar* car) {
  const int race = ObjectWorld::Current().RaceType();
  if (race == RACE_TIME_ATTACK)
    DoResultTimeAttack(record, car);
  else if (race == RACE_DUEL)
    Respawn(static_cast<unsigned>(record));
}

void Checkpoint::DidCollideGeneric(int record, RaceCar* car) {
  if (racePhase() != PHASE_RACING) return;
  const int order = Order(static_cast<unsigned>(record));
  ObjectCars& cars = ObjectCars::Current();
  sCheckpointLapInfo* lap = LapInfo(cars.CurrentLap(car));
  if (!lap || !validOrder(order)) return;
  // A pass of the last checkpoint counts only once someone has passed the first of the
  // lap: at the start the grid stands just past it.
  if (order == 3 && lap->m_splits[0].m_count == 0) return;
  sCheckpointSplitInfo& split = lap->m_splits[order - 1];
  // The car list holds SPLIT_CARS entries, so further cars are dropped here. The search below it
  // matters because a car stays within the pass distance for several frames and must count once.
  if (split.m_count >= Checkpoints::SPLIT_CARS) return;
  for (int i = 0; i < split.m_count; ++i)
    if (split.m_cars[i] == car) return;
  split.m_cars[split.m_count] = car;
  Game::RaceInfo* info = ObjectWorld::Current().RaceInfo();
  if (!cars.IsPlayerCar(car)) {
    // The time kept is the first player's race time, not the passing car's, so the player's later
    // pass can be subtracted on the same clock: 60000 noted here and a pass at 61500 give a gap of
    // 1500.
    split.m_lastOtherTime = cars.RaceTime(ObjectWorld::Current().Player(0));
    split.m_lastOtherRank = cars.Rank(car);
    // Only the first other car to arrive after the player is shown; m_behindShown blocks the ones
    // that follow.
    if (split.m_playerPassed && !split.m_behindShown) {
      split.m_behindShown = true;
      if (info) {
        info->m_gapBehindText = SceneHelper::TimeToStrMSC(cars.RaceTime(car) - split.m_playerTime).c_str();
        info->m_gapBehindRank = cars.Rank(car);
      }
    }
  } else {
    split.m_playerPassed = true;
    split.m_playerTime = cars.RaceTime(car);
    // With no other car noted here yet there is no gap to show.
    const bool othersNoted = split.m_count > 0;
    if (info) {
      if (cars.Rank(car) == 1 || !othersNoted) {
        info->m_gapAheadText.clear();
      } else {
        info->m_gapAheadText = SceneHelper::TimeToStrMSC(split.m_playerTime - split.m_lastOtherTime).c_str();
        info->m_gapAheadRank = split.m_lastOtherRank;
      }
    }
  }
  // The count grows last, because the player branch reads it to learn whether another car was
  // noted before this one.
  split.m_count += 1;
}

void Checkpoint::DidCollideDuel(int record, RaceCar* car) {
  const int order = Order(static_cast<unsigned>(record));
  const int lapNumber = ObjectCars::Current().CurrentLap(car);
  if (m_expectedOrder.empty() || lapNumber > m_lapCount || lapNumber < 1) return;
  // find is used rather than the index operator, which would insert an unknown car with order 0.
  auto expected = m_expectedOrder.find(car);
  if (expected == m_expectedOrder.end()) return;
  sCheckpointLapInfo* lap = LapInfo(lapNumber);
  // A car counts only at the checkpoint it is due at, so staying near one does not count twice.
  // The due order runs 1, 2, 3 and back to 1.
  if (lap && validOrder(order) && order == expected->second) {
    expected->second = expected->second == 3 ? 1 : expected->second + 1;
    sCheckpointDuelInfo& duel = lap->m_duel[order - 1];
    if (!duel.m_firstCar) {
      duel.m_firstCar = car;
      duel.m_firstClock = ObjectWorld::Current().GameTime();
    } else if (car != duel.m_firstCar && !duel.m_secondCar) {
      publishDuelGap(duel, car);
    }
  }
  if (lapNumber == 1 && order == 1) UnhideByOrder(3);
}

void Checkpoint::publishDuelGap(sCheckpointDuelInfo& duel, RaceCar* car) {
  // Set before the RaceInfo check, so the duel record is complete even when nothing can be shown,
  // and a later pass cannot publish this gap again.
  duel.m_secondCar = car;
  Game::RaceInfo* info = ObjectWorld::Current().RaceInfo();
  if (!info) return;
  ObjectCars& cars = ObjectCars::Current();
  info->m_duelGapChanged = true;
  info->m_duelGap = ObjectWorld::Current().GameTime() - duel.m_firstClock;
  // The sign tells who is behind. With the first car at 40000 and the second at 41200, the gap is
  // 1200 if the player came second and -1200 if the other car did.
  if (cars.IsPlayerCar(car)) {
    info->m_gapAheadText = cars.RankText(duel.m_firstCar) + " " + SceneHelper::FormatTimeString(info->m_duelGap).c_str();
    info->m_gapAheadName = SceneHelper::GetPlayerNameByCar(duel.m_firstCar, DUEL_NAME_LIMIT).c_str();
    info->m_gapBehindText.clear();
    info->m_gapBehindName.clear();
  } else {
    info->m_duelGap = -info->m_duelGap;
    info->m_gapAheadText.clear();
    info->m_gapAheadName.clear();
    info->m_gapBehindText = cars.RankText(car) + " " + SceneHelper::FormatTimeString(info->m_duelGap).c_str();
    info->m_gapBehindName = SceneHelper::GetPlayerNameByCar(car, DUEL_NAME_LIMIT).c_str();
  }
}

void Checkpoint::DoResultTimeAttack(int record, RaceCar* car) {
  const unsigned r = static_cast<unsigned>(record);
  const int order = Order(r);
  if (!validOrder(order)) return;
  ObjectCars& cars = ObjectCars::Current();
  ObjectWorld& world = ObjectWorld::Current();
  const int lap = cars.CurrentLap(car);
  if (lap == 1 && order == 1) UnhideByOrder(3);
  // A pass by another car or out of order only puts the item back. After checkpoint 3, order 1 is
  // accepted again once m_lastOrder is back at 0, which RespawnAll and SceneObjReset do.
  if (!cars.IsPlayerCar(car) || lap <= 0 || order != m_lastOrder + 1) {
    Respawn(r);
    return;
  }
  const int before = m_lastOrder;
  m_lastOrder = order;
  Game::RaceInfo* info = world.RaceInfo();
  if (!info) return;
  const auto& targets = info->m_checkpointTimes;
  const int now = cars.RaceTime(car);
  // Career targets run through the whole race and are indexed by the pass counter. On pass 4 with
  // a target of 95 and a race time of 93500, the difference is -1500, meaning early.
  if (world.IsCareerEvent()) {
    const int pass = cars.CheckpointCounter(car);
    cars.SetCheckpointCounter(car, pass + 1);
    if (pass < 0 || static_cast<size_t>(pass) >= targets.size()) return;
    info->m_checkpointDelta = now - 1000 * targets[static_cast<size_t>(pass)];
    // After the race's last checkpoint, or at the end of the target list, the next target keeps
    // its former value.
    if (pass + 1 < 3 * world.LapCount() && static_cast<size_t>(pass) + 1 < targets.size())
      info->m_nextCheckpointTime = 1000 * targets[static_cast<size_t>(pass) + 1];
  } else {
    // Outside career the targets are per lap, so the lap's reference time is added and the index
    // wraps: before 0 leads to target 1, before 2 back to target 0.
    const size_t next = before + 2 <= 3 ? static_cast<size_t>(before) + 1 : 0;
    if (static_cast<size_t>(before) >= targets.size() || next >= targets.size()) return;
    info->m_checkpointDelta = now - (1000 * targets[static_cast<size_t>(before)] + cars.LapReferenceTime(car));
    info->m_nextCheckpointTime = now + 1000 * targets[next];
  }
  // Raised last, so the early returns above never announce a difference that was not computed.
  info->m_checkpointDeltaChanged = true;
}

void Checkpoint::Respawn(unsigned record) {
  sAnimatedObjectItem* item = SceneObjGetItem(record);
  if (!item) return;
  // State and hidden flag change together here and in Hide; setting just one would leave an item
  // visible but taken, or available but unseen.
  item->m_state = AOB_APPEARING;
  item->m_hidden = false;
}

void Checkpoint::Hide(unsigned record) {
  sAnimatedObjectItem* item = SceneObjGetItem(record);
  if (!item) return;
  item->m_state = AOB_TAKEN;
  item->m_hidden = true;
}

void Checkpoint::RespawnAll() {
  for (unsigned i = 0; i < m_items.size(); ++i) Respawn(i);
  m_lastOrder = 0;
}

void Checkpoint::HideAll() {
  for (unsigned i = 0; i < m_items.size(); ++i) Hide(i);
}

// Stops at the first item with that order, so a second one sharing the number is left alone. Empty
// item slots are skipped.
void Checkpoint::HideByOrder(int order) {
  for (unsigned i = 0; i < m_items.size(); ++i)
    if (m_items[i] && Order(i) == order) return Hide(i);
}

void Checkpoint::UnhideByOrder(int order) {
  for (unsigned i = 0; i < m_items.size(); ++i)
    if (m_items[i] && Order(i) == order) return Unhide(i);
}

void Checkpoint::SceneObjRelease() {
  BaseSceneObject::SceneObjRelease();
  m_expectedOrder.clear();
  freeLaps();
}
