/*
 * Keeps an owner, a lap and a navigation line, segment and lane for the items, and updates them as
 * cars collect items and finish laps. The arrays are indexed by record, so SceneObjItemInit must
 * run in record order, and SceneObjRelease must empty them before items are set up anew.
 * SceneObjDoResult stores the owner and raises the car's count, then publishStandings turns the
 * counts into the gap in the race information. ReleaseCollectedItems and OnAllCarsCompletedLap
 * move items on to later laps.
 */
#include "game/objects/CollectibleItem.h"

#include <cmath>
#include <limits>

#include "game/objects/ObjectWorld.h"
#include "game/world/NavLineManager.h"

namespace {

const int RACE_COLLECTOR = 8;

bool collectorRace() { return ObjectWorld::Current().RaceType() == RACE_COLLECTOR; }

}  // namespace

CollectibleItem::~CollectibleItem() { m_owners.clear(); }

int CollectibleItem::SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) {
  return behaviour >= AOB_AVAILABLE && behaviour <= AOB_TAKEN ? 4 + behaviour : 4;
}

void CollectibleItem::SceneObjReset() {
  BaseSceneObject::SceneObjReset();
  m_owners.clear();
  // Laps moved on during an earlier run are overwritten here, so they don't carry over.
  m_itemLaps.assign(m_objects.size(), 1);
}

void CollectibleItem::SceneObjItemInit(unsigned record) {
  NavLineManager* lines = ObjectWorld::Current().NavLines();
  const char* name = SceneObjGetAttributeString(record, 10);
  int line = 0;
  // A given name also ends at -1 when there is no line manager to look it up.
  if (name && name[0]) line = lines ? lines->GetNavLineIndexByName(name) : -1;
  m_itemNavLines.push_back(line);
  // This only grows the array, so laps already set for earlier records keep their values.
  if (m_itemLaps.size() < m_itemNavLines.size()) m_itemLaps.resize(m_itemNavLines.size(), 1);
  // An item on no line asks no line anything.
  if (line < 0 || !lines) {
    // Placeholders are pushed so that one index still means the same record in all three arrays.
    m_itemSegments.push_back(-1);
    m_itemLanes.push_back(-1);
    return;
  }
  const vec position = SceneObjGetPosition(record);
  const int segment = lines->GetClosestSegmentToPos(line, position).first;
  m_itemSegments.push_back(segment);
  m_itemLanes.push_back(lines->GetClosestLane(line, segment, position));
}

bool CollectibleItem::SceneObjItemUpdate(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car) {
  if (!collectorRace() || GetItemLap(static_cast<int>(record)) != ObjectCars::Current().CurrentLap(car)) return false;
  return BaseSceneObject::SceneObjItemUpdate(record, dt, item, car);
}

void CollectibleItem::SceneObjDoResult(int record, RaceCar* car) {
  if (!collectorRace() || record < 0 || static_cast<size_t>(record) >= m_objects.size()) return;
  SceneObjRotateToPlayer(record, car);
  // The index form also reuses an entry that ReleaseCollectedItems left null.
  m_owners[record] = car;
  ObjectCars& cars = ObjectCars::Current();
  cars.SetCollectedItems(car, cars.CollectedItems(car) + 1);
  publishStandings();
  // The sound below is for the other cars; the player's count and standings are already up to date
  // here.
  if (cars.IsPlayerCar(car)) return;
  const sAnimatedObjectItem* item = SceneObjGetItem(static_cast<unsigned>(record));
  if (!item || item->m_soundId == -1) return;
  if (SceneObjUse2DSound(record))
    ObjectWorld::Current().Play2D(item->m_soundId);
  else
    ObjectWorld::Current().Play3D(item->m_soundId, SceneObjGetPosition(static_cast<unsigned>(record)));
}

void CollectibleItem::publishStandings() {
  int place = -1;
  const std::vector<RaceCar*> standings = ObjectWorld::Current().SortCarsByCollectedItems(place);
  Game::RaceInfo* info = ObjectWorld::Current().RaceInfo();
  if (!info || standings.empty()) return;
  ObjectCars& cars = ObjectCars::Current();
  // With counts 7, 5 and 4, place 1 gives 7 - 5 = 2 and place 3 gives 7 - 4 = 3. With several cars
  // and no player among them (place -1) the old gap stands.
  if (standings.size() < 2) {
    info->m_collectorGap = cars.CollectedItems(standings[0]);
  } else if (place == 1) {
    info->m_collectorGap = cars.CollectedItems(standings[0]) - cars.CollectedItems(standings[1]);
  } else if (place > 1 && static_cast<size_t>(place) <= standings.size()) {
    info->m_collectorGap = cars.CollectedItems(standings[0]) - cars.CollectedItems(standings[place - 1]);
  }
}

void CollectibleItem::SceneObjRelease() {
  BaseSceneObject::SceneObjRelease();
  m_owners.clear();
  m_itemLaps.clear();
  m_itemNavLines.clear();
  m_itemSegments.clear();
  m_itemLanes.clear();
}

RaceCar* CollectibleItem::GetItemOwner(int record) const {
  auto owner = m_owners.find(record);
  return owner == m_owners.end() ? nullptr : owner->second;
}

int CollectibleItem::GetItemLap(int record) const {
  return record >= 0 && static_cast<size_t>(record) < m_itemLaps.size() ? m_itemLaps[static_cast<size_t>(record)] : 0;
}

void CollectibleItem::SetItemLap(int record, int lap) {
  if (record >= 0 && static_cast<size_t>(record) < m_itemLaps.size()) m_itemLaps[static_cast<size_t>(record)] = lap;
}

// With lap 2, items at laps 1 and 2 go to 3, while one already released to lap 3 stays there.
void CollectibleItem::OnAllCarsCompletedLap(int lap) {
  for (int& itemLap : m_itemLaps)
    if (itemLap <= lap) itemLap = lap + 1;
}

void CollectibleItem::ReleaseCollectedItems(RaceCar* car) {
  // Past the last lap a car keeps its items, so none of them reappears.
  if (!collectorRace() || ObjectCars::Current().CurrentLap(car) > ObjectWorld::Current().LapCount()) return;
  for (auto& owner : m_owners) {
    if (owner.second != car) continue;
    if (sAnimatedObjectItem* item = SceneObjGetItem(static_cast<unsigned>(owner.first))) {
      item->m_state = AOB_APPEARING;
      item->m_hidden = false;
    }
    // Erasing the entry would invalidate this loop's iterator; GetItemOwner reads null as no
    // owner.
    owner.second = nullptr;
    SetItemLap(owner.first, GetItemLap(owner.first) + 1);
  }
}

int CollectibleItem::GetClosestItemToPlayer(LogicCar* car, float& distance, bool aheadOnly) {
  // This value stays when nothing is found, so callers must check for -1 before using the
  // distance.
  distance = std::numeric_limits<float>::max();
  if (!car || m_itemNavLines.empty()) return -1;
  ObjectCars& cars = ObjectCars::Current();
  const int carLine = cars.NavLine(car);
  int closest = -1;
  for (size_t i = 0; i < m_itemNavLines.size(); ++i) {
    const int line = m_itemNavLines[i];
    if (line < 0 || line != carLine || GetItemOwner(static_cast<int>(i))) continue;
    const float d = cars.DistanceWithPos(car, line, m_itemSegments[i], SceneObjGetPosition(static_cast<unsigned>(i)));
    // Negative distances lie ahead: with aheadOnly, -30 is kept and 30 is skipped. The sizes are
    // then compared without sign, and a tie keeps the lower record.
    if (aheadOnly && d > 0) continue;
    if (std::fabs(d) < distance) {
      distance = std::fabs(d);
      closest = static_cast<int>(i);
    }
  }
  return closest;
}

void CollectibleItem::ForceUpdate() {
  if (!collectorRace()) return;
  for (sAnimatedObjectItem* item : m_items)
    if (item && !item->m_hidden) item->m_culled = false;
}
