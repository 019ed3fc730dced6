// The bonuses the player's car drives through: nitro (type 1 and the academy's blue and
// gold, types 2 and 3), cash (type 5) and rage (type 7). Attributes: 0 value, 1 pinned on
// ground and the large radius, 2 respawn time (ms), 3 model, 4 to 7 the behaviours'
// animations, 8 pick-up sound. Render thread only.
#pragma once

#include "game/objects/BaseSceneObject.h"

class BonusPickup : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 3; }
  int SceneObjGetAttributeValue() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 2; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAttributeSoundPickup() override { return 8; }
  // Behaviours 1, 2, 3 at 5, 6, 7; any other at 4.
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override;
  int SceneObjGetRadius(int record) override;
  void SceneObjItemInit(unsigned record) override { gateByRadius(record); }
  float SceneObjGetCullingDistance(unsigned) override { return 900000000.0f; }
};

// Nitro grows by the value (clamped to 0..96); a sponsor's nitro-pickup bonus is paid
// through event 27; the trophies count the pickup.
class BonusNitro : public BonusPickup {
 public:
  int SceneObjGetAttributeValue() override { return -1; }
  void SceneObjDoResult(int record, RaceCar* car) override;
};
class NitroAcademyBlue : public BonusNitro {};
class NitroAcademyGold : public BonusNitro {};

// The value is paid through event 26 and counted as the car's collected cash.
class BonusCash : public BonusPickup {
 public:
  void SceneObjDoResult(int record, RaceCar* car) override;
};

// The power-up hook with flag 1 and 30 nitro.
class BonusRage : public BonusPickup {
 public:
  void SceneObjDoResult(int record, RaceCar* car) override;
};

// The nitro amount after adding to it, clamped to 0..96.
float ClampedNitro(float nitro, float added);
