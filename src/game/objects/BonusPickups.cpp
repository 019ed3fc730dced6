#include "game/objects/BonusPickups.h"

#include "game/career/TrophyManager.h"
#include "game/objects/ObjectWorld.h"

namespace {
const int SPONSOR_NITRO_PICKUP_BONUS = 6;
}

float ClampedNitro(float nitro, float added) {
  const float value = nitro + added;
  return value > 96.0f ? 96.0f : (value < 0.0f ? 0.0f : value);
}

int BonusPickup::SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) {
  return behaviour >= AOB_AVAILABLE && behaviour <= AOB_TAKEN ? 4 + behaviour : 4;
}

int BonusPickup::SceneObjGetRadius(int record) {
  return SceneObjGetAttributeBool(static_cast<unsigned>(record), 1) ? 360 : 160;
}

void BonusNitro::SceneObjDoResult(int record, RaceCar* car) {
  SceneObjRotateToPlayer(record, car);
  // The value sits at 0 although the type answers no value position.
  const int value = SceneObjGetAttributeInt(static_cast<unsigned>(record), 0);
  ObjectCars::Current().SetNitro(car, ClampedNitro(ObjectCars::Current().Nitro(car), static_cast<float>(value)));
  const float bonus = ObjectWorld::Current().SponsorBonus(SPONSOR_NITRO_PICKUP_BONUS);
  if (bonus != 0.0f) ObjectWorld::Current().FireScriptedEvent(ObjectWorld::Current().Player(0), 27, 0.0f, bonus);
  // The trophies count the race's nitro pickups.
  if (TrophyManager* trophies = TrophyManager::PeekInstance()) trophies->m_nitroPickups++;
}

void BonusCash::SceneObjDoResult(int record, RaceCar* car) {
  SceneObjRotateToPlayer(record, car);
  const int value = SceneObjGetAttributeInt(static_cast<unsigned>(record), SceneObjGetAttributeValue());
  RaceCar* player = ObjectWorld::Current().Player(0);
  ObjectWorld::Current().FireScriptedEvent(player, 26, 0.0f, static_cast<float>(value));
  ObjectCars::Current().AddCollectedCash(player, static_cast<float>(value));
}

void BonusRage::SceneObjDoResult(int, RaceCar* car) {
  // The race car's power-up hook does nothing in this game: the rage pickup tops up the
  // nitro and nothing else.
  ObjectCars::Current().SetNitro(car, ClampedNitro(ObjectCars::Current().Nitro(car), 30.0f));
}
