/*
 * Decides what happens when the car reaches one of the invisible triggers: a sound starts or
 * stops, the weather changes, or the jump page opens. Item init sets a pickup gate for the
 * records, by sphere or radius, except for looping sounds. The pickup tests then read the record's
 * attributes and act through ObjectWorld; the jump camera acts in its result step instead. A test
 * that answers true takes the item, while false leaves it to be tested again, so code on the false
 * paths has to stand being run repeatedly.
 */
#include "game/objects/TriggerObjects.h"

#include "game/objects/BaseSceneObjectLoops.h"
#include "game/objects/ObjectRandom.h"
#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObjectManager.h"

namespace {

const int MENU_JUMP = 32;

const char* textOr(const char* text) { return text ? text : ""; }

// The squared radius of the sound objects' sphere: 10 × the record's x scale.
float soundSphereRadius2(const BaseSceneObject& handler, unsigned record) {
  // Squared to match getDistanceFromSQ: an x scale of 2 means radius 20 and gives 400. The y and z
  // scales play no part.
  const float sx = handler.SceneObjGetScale(record).X;
  return 100.0f * sx * sx;
}

bool insideSoundSphere(const BaseSceneObject& handler, unsigned record, RaceCar* car) {
  // The comparison is strict, so a car exactly on the surface is outside and a scale of zero is
  // never entered.
  return handler.carPosition(car).getDistanceFromSQ(handler.SceneObjGetPosition(record)) <
         soundSphereRadius2(handler, record);
}

bool fastEnough(RaceCar* car, int minimum) {
  // A minimum of 0 is still a condition: a standing car fails it, while -1 lets any speed pass.
  return minimum < 0 || ObjectCars::Current().Speed(car) > static_cast<float>(minimum);
}

}  // namespace

void SoundSwitch::SceneObjUpdate(int type, int dt, RaceCar* car) { updateItemsAs<SoundSwitch>(type, dt, car); }

void SoundSwitch::SceneObjUpdateCull() { updateCullAs<SoundSwitch>(); }

void SoundTrigger::SceneObjUpdate(int type, int dt, RaceCar* car) { updateItemsAs<SoundTrigger>(type, dt, car); }

void SoundTrigger::SceneObjUpdateCull() { updateCullAs<SoundTrigger>(); }

void WeatherTrigger::SceneObjUpdate(int type, int dt, RaceCar* car) { updateItemsAs<WeatherTrigger>(type, dt, car); }

void WeatherTrigger::SceneObjUpdateCull() { updateCullAs<WeatherTrigger>(); }

void JumpCamTrigger::SceneObjUpdate(int type, int dt, RaceCar* car) { updateItemsAs<JumpCamTrigger>(type, dt, car); }

void JumpCamTrigger::SceneObjUpdateCull() { updateCullAs<JumpCamTrigger>(); }

// Outside its sphere the switch's test does nothing.
void SoundSwitch::SceneObjItemInit(unsigned record) { setPickupGate(record, soundSphereRadius2(*this, record)); }

bool SoundSwitch::SceneObjTestPickup(int, int record, sAnimatedObjectItem*, RaceCar* car) {
  const unsigned i = static_cast<unsigned>(record);
  if (!insideSoundSphere(*this, i, car)) return false;
  const int id = ObjectWorld::Current().SoundId(textOr(SceneObjGetAttributeString(i, 1)));
  if (SceneObjGetAttributeBool(i, 5)) {
    // The test never takes the item, so this runs again while the car stays inside; the check
    // keeps a playing loop from being started anew.
    if (!ObjectWorld::Current().IsSoundPlaying(id)) ObjectWorld::Current().Play2DLooped(id);
  } else {
    ObjectWorld::Current().Stop(id, 100);
  }
  return false;
}

// Looping records follow the car in and out and are never taken. The others are taken on entry,
// even by a car that is too slow; in that case the item's sound id is left as it was.
bool SoundTrigger::SceneObjTestPickup(int, int record, sAnimatedObjectItem* item, RaceCar* car) {
  const unsigned i = static_cast<unsigned>(record);
  const bool inside = insideSoundSphere(*this, i, car);
  if (SceneObjGetAttributeBool(i, 5)) {
    UpdateLoopingSound(i, inside);
    return false;
  }
  if (!inside) return false;
  if (fastEnough(car, SceneObjGetAttributeInt(i, 3))) {
    int id = ObjectWorld::Current().SoundId(textOr(SceneObjGetAttributeString(i, 1)));
    const int variants = SceneObjGetAttributeInt(i, 2);
    // Variants have consecutive sound ids. With a first id of 40 and 3 variants the result is 40,
    // 41 or 42; a count of zero or less keeps the first.
    if (variants > 0) id += ObjectRandom::Draw(variants);
    item->m_soundId = id;
  }
  return true;
}

// A looping trigger is tested outside its sphere too (to stop its sound); the others do
// nothing there.
void SoundTrigger::SceneObjItemInit(unsigned record) {
  // Every record adds a flag, looping or not, so that the record number stays the index. This
  // relies on records being initialised once each, in order from 0.
  m_looping.push_back(false);
  if (!SceneObjGetAttributeBool(record, 5)) setPickupGate(record, soundSphereRadius2(*this, record));
}

void SoundTrigger::UpdateLoopingSound(unsigned record, bool inside) {
  if (record >= m_looping.size()) return;
  const int id = ObjectWorld::Current().SoundId(textOr(SceneObjGetAttributeString(record, 1)));
  const vec position = SceneObjGetPosition(record);
  // The flag turns the inside state into single events: entering starts the sound, staying moves
  // it to the record's position, leaving stops it. A record that did not start its sound does not
  // stop it either.
  if (inside) {
    if (m_looping[record]) {
      ObjectWorld::Current().Update3DPos(id, position);
    } else {
      m_looping[record] = true;
      ObjectWorld::Current().Play3DLooped(id, position);
    }
  } else if (m_looping[record]) {
    m_looping[record] = false;
    ObjectWorld::Current().Stop(id, 500);
  }
}

void SoundTrigger::SceneObjRelease() {
  BaseSceneObject::SceneObjRelease();
  // Item init appends, so flags left over here would shift the indices of the next set of records.
  m_looping.clear();
}

bool WeatherTrigger::SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) {
  // The base test decides whether the car has reached the trigger. After that the item counts as
  // taken even if the speed is too low and the weather stays unchanged.
  if (!BaseSceneObject::SceneObjTestPickup(dt, record, item, car)) return false;
  const unsigned i = static_cast<unsigned>(record);
  if (fastEnough(car, SceneObjGetAttributeInt(i, SceneObjGetAttributeMinSpeed()))) {
    ObjectWorld::Current().SetWeather(SceneObjGetAttributeInt(i, SceneObjGetAttributeWeatherType()), SceneObjGetAttributeInt(i, 2),
                                SceneObjGetAttributeInt(i, 3),
                                static_cast<float>(SceneObjGetAttributeInt(i, SceneObjGetAttributeWindRot())),
                                SceneObjGetAttributeInt(i, SceneObjGetAttributeWindSpeed()));
  }
  return true;
}

void JumpCamTrigger::SceneObjDoResult(int record, RaceCar* car) {
  if (ObjectWorld::Current().IsMultiplayer() || ObjectWorld::Current().IsAcademy()) return;
  // Draws of 0 to 14 pass, which makes the 15 in 100. The draw comes before the speed check, so
  // slow cars use up a random number too.
  if (ObjectRandom::Draw(100) > 14) return;
  const unsigned i = static_cast<unsigned>(record);
  if (ObjectCars::Current().Speed(car) < static_cast<float>(SceneObjGetAttributeInt(i, 3))) return;
  const int camera = SceneObjGetAttributeInt(i, 6);
  const BaseSceneObject* positions = m_manager ? m_manager->GetObj(19) : nullptr;
  if (camera != -1 && positions) {
    for (int p = 0; p < positions->SceneObjGetCount(); ++p) {
      const unsigned j = static_cast<unsigned>(p);
      // The loop does not stop at a match: if several positions carry the same camera id, the last
      // one is set last.
      if (positions->SceneObjGetAttributeInt(j, 1) == camera)
        ObjectWorld::Current().SetLookAtPosition(positions->SceneObjGetPosition(j));
    }
  }
  // The page opens even when the record names no camera or no position matches it.
  ObjectWorld::Current().SetCurrentMenu(MENU_JUMP);
}
