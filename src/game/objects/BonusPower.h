// The power pad (type 4) and the EMP pickup (type 6): 0 value (the pad's speed gain in
// km/h), 1 pinned on ground and the large radius, 2 respawn time (ms), 3 model, 4 to 7
// the behaviours' animations, 8 pick-up sound. Render thread only.
#pragma once

#include "game/objects/BaseSceneObject.h"

class BonusPower : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 3; }
  int SceneObjGetAttributeValue() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 2; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAttributeSoundPickup() override { return 8; }
  // Behaviours 0 to 3 at 4 to 7; any other like 0.
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override;
  int SceneObjGetRadius(int record) override;
  void SceneObjItemInit(unsigned record) override { gateByRadius(record); }
  float SceneObjGetCullingDistance(unsigned) override { return 900000000.0f; }
  // The boost: 2500 ms of power boost and the along velocity grown by value / 3.6.
  void SceneObjDoResult(int record, RaceCar* car) override;
};

class BonusEMP : public BonusPower {
 public:
  // The power-up hook with flag 2; the pickup itself is the visible effect.
  void SceneObjDoResult(int record, RaceCar* car) override;
};
