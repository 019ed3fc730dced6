/*
 * Decides when a car sets off a level object and what follows. SceneObject links each of its
 * records to the trigger records that carry the same id, then filters hits by lap, chance and
 * cooldown before its result launches a cutscene. BreakableObject tests a radius or box of its
 * own, picks a sound, and its result counts the break and fires a scripted event. In both,
 * SceneObjItemInit must come before the pickup test, and SceneObjRelease drops what it built.
 */
#include "game/objects/SceneObject.h"

#include "game/objects/ObjectRandom.h"
#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/SceneProps.h"

namespace {

bool present(const char* text) { return text && text[0]; }

// Squared sphere test: r * r as a whole-number product, strictly above the squared distance.
bool insideRadius(int r, const strova::core::vector3df& car, const strova::core::vector3df& centre) {
  return SquaredRadius(r) > car.getDistanceFromSQ(centre);
}

}  // namespace

int SceneObject::SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) {
  // The slots follow the behaviour's number, so the order of the enumeration matters; anything
  // outside the range falls back to slot 3.
  return behaviour >= AOB_APPEARING && behaviour <= AOB_TAKEN ? 3 + behaviour : 3;
}

void SceneObject::SceneObjItemInit(unsigned record) {
  const int id = SceneObjGetAttributeInt(record, 0);
  m_triggers = m_manager ? m_manager->GetObj(14) : nullptr;
  if (m_triggerIndices.size() < record + 1) {
    m_triggerIndices.resize(record + 1);
    m_triggerChances.resize(record + 1);
    m_triggerBoxes.resize(record + 1);
  }
  if (m_triggers) {
    for (int j = 0; j < m_triggers->SceneObjGetCount(); ++j) {
      const unsigned t = static_cast<unsigned>(j);
      // With id 7 and trigger records 2 and 5 carrying it, the index list becomes 2, 5. Boxes and
      // chances are pushed alongside, so position 1 means trigger 5 in all three lists.
      if (m_triggers->SceneObjGetAttributeInt(t, 0) != id) continue;
      m_triggerIndices[record].push_back(j);
      m_triggerBoxes[record].push_back(MakeTriggerBox(m_triggers->SceneObjGetAttributeInt(t, 2),
                                                      m_triggers->SceneObjGetAttributeInt(t, 4),
                                                      m_triggers->SceneObjGetPosition(t), m_triggers->SceneObjGetRotation(t)));
      m_triggerChances[record].push_back(0);
    }
  }
  // Cooldowns are appended, not placed by record, so records must be set up in order from 0.
  m_cooldowns.push_back(0);
}

int SceneObject::hitTrigger(unsigned record, RaceCar* car) const {
  if (!m_triggers || record >= m_triggerIndices.size()) return -1;
  const std::vector<int>& indices = m_triggerIndices[record];
  for (size_t k = 0; k < indices.size(); ++k) {
    const unsigned j = static_cast<unsigned>(indices[k]);
    // A radius of -1 selects the box test; any other value selects the sphere test.
    const int r = m_triggers->SceneObjGetAttributeInt(j, 1);
    const bool hit = r == -1 ? ObjectCars::Current().CollidesWithBox(car, m_triggerBoxes[record][k])
                             : insideRadius(r, carPosition(car), m_triggers->SceneObjGetPosition(j));
    // The result is the position in this record's lists, not the trigger's own record number. The
    // first hit wins.
    if (hit) return static_cast<int>(k);
  }
  return -1;
}

bool SceneObject::SceneObjTestPickup(int dt, int record, sAnimatedObjectItem*, RaceCar* car) {
  const unsigned i = static_cast<unsigned>(record);
  if (i >= m_cooldowns.size()) return false;
  // The cooldown belongs to the record and blocks all cars. With 10 left and a dt of 16 it stops
  // at 0, and that call still answers false.
  if (m_cooldowns[i] > 0) {
    m_cooldowns[i] = m_cooldowns[i] > dt ? m_cooldowns[i] - dt : 0;
    return false;
  }
  const int k = hitTrigger(i, car);
  if (k == -1) return false;
  const unsigned j = static_cast<unsigned>(m_triggerIndices[i][k]);
  int& accumulated = m_triggerChances[i][k];
  const bool player = ObjectCars::Current().IsPlayerCar(car);
  bool ok = true;
  // A value of 3 therefore means lap 1, and 1 means lap 3; -1 switches the rule off. Other cars
  // skip it.
  const int lap = m_triggers->SceneObjGetAttributeInt(j, 7);
  // The lap rule counts from 4, whatever the race's lap count.
  if (player && lap != -1) ok = lap == 4 - ObjectCars::Current().CurrentLap(car);
  const int chance = m_triggers->SceneObjGetAttributeInt(j, 5);
  // A certain trigger uses no random draw, and it is the only kind that other cars can set off.
  if (chance > 99) {
    accumulated = 0;
    return ok;
  }
  if (!player) return false;
  const int x = ObjectRandom::Draw(100);
  // The draw is 0 to 99. With chance 20 and a step of 15, successive misses raise the bar from 20
  // to 35 to 50. A winning draw clears the build-up even if the lap rule then answers false.
  if (accumulated + chance > x) {
    accumulated = 0;
    return ok;
  }
  accumulated += m_triggers->SceneObjGetAttributeInt(j, 6);
  // After a miss the record rests for 5000 ms, so a car staying inside the trigger doesn't draw
  // again on the next call.
  m_cooldowns[i] = 5000;
  return false;
}

void SceneObject::SceneObjDoResult(int record, RaceCar*) {
  if (racePhase() == 1) return;
  const unsigned i = static_cast<unsigned>(record);
  const char* camera1 = SceneObjGetAttributeString(i, 9);
  const char* camera2 = SceneObjGetAttributeString(i, 10);
  // Both cameras are required, but the collision list is optional and becomes an empty text.
  if (!present(camera1) || !present(camera2)) return;
  const char* collisions = SceneObjGetAttributeString(i, 11);
  ObjectWorld::Current().LaunchScriptedCutscene(collisions ? collisions : "", SceneObjGetPosition(i), camera1, camera2);
}

void SceneObject::SceneObjRelease() {
  BaseSceneObject::SceneObjRelease();
  m_cooldowns.clear();
  m_triggerIndices.clear();
  m_triggerChances.clear();
  m_triggerBoxes.clear();
}

int BreakableObject::SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) {
  switch (behaviour) {
    case AOB_BEING_TAKEN: return 3;
    case AOB_TAKEN: return 4;
    default: return 2;
  }
}

float BreakableObject::SceneObjGetCullingDistance(unsigned record) {
  return CullingDistanceInHundreds(SceneObjGetAttributeInt(record, 11), 225000000.0f);
}

void BreakableObject::SceneObjItemInit(unsigned record) {
  m_triggerBox.BaseTriggerBox_Init(SceneObjGetAttributeInt(record, 8), SceneObjGetAttributeInt(record, 10),
                                   SceneObjGetPosition(record), SceneObjGetRotation(record), false);
}

bool BreakableObject::SceneObjTestPickup(int, int record, sAnimatedObjectItem* item, RaceCar* car) {
  const unsigned i = static_cast<unsigned>(record);
  const int r = SceneObjGetAttributeInt(i, 7);
  const bool hit = r == -1 ? m_triggerBox.BaseTriggerBox_TestBody(i, car) : insideRadius(r, carPosition(car), SceneObjGetPosition(i));
  if (!hit) return false;
  const char* sound = SceneObjGetAttributeString(i, 5);
  int id = ObjectWorld::Current().SoundId(sound ? sound : "");
  const int variants = SceneObjGetAttributeInt(i, 6);
  // The variants need consecutive sound ids: a base of 40 with 3 variants gives 40, 41 or 42.
  if (variants > 0) id += ObjectRandom::Draw(variants);
  item->m_soundId = id;
  return true;
}

void BreakableObject::SceneObjDoResult(int record, RaceCar* car) {
  if (racePhase() == 1) return;
  // Only breaks by player 0 are counted, while the turn and the scripted event below apply to any
  // car.
  if (car == ObjectWorld::Current().Player(0)) ObjectWorld::Current().CountBrokenObject();
  SceneObjRotateToPlayer(record, car);
  ObjectWorld::Current().FireScriptedEvent(car, 18, 0.0f);
}

void BreakableObject::SceneObjRelease() {
  m_triggerBox.Clear();
  BaseSceneObject::SceneObjRelease();
}
