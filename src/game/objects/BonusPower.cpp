#include "game/objects/BonusPower.h"

#include "game/objects/ObjectWorld.h"

int BonusPower::SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) {
  return behaviour >= AOB_APPEARING && behaviour <= AOB_TAKEN ? 4 + behaviour : 4;
}

int BonusPower::SceneObjGetRadius(int record) {
  return SceneObjGetAttributeBool(static_cast<unsigned>(record), 1) ? 360 : 160;
}

void BonusPower::SceneObjDoResult(int record, RaceCar* car) {
  const int value = SceneObjGetAttributeInt(static_cast<unsigned>(record), SceneObjGetAttributeValue());
  ObjectCars::Current().StartPowerBoost(car, 2500);
  ObjectCars::Current().AddAlongVelocity(car, static_cast<float>(value) * 0.2777778f);
}

// The race car's power-up hook does nothing in this game: the pickup itself (its
// animation, sound and respawn) is the whole effect.
void BonusEMP::SceneObjDoResult(int, RaceCar*) {}
