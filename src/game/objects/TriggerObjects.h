// The invisible triggers the player's car passes: the sound switch (type 22), the sound
// trigger (type 21), the weather trigger (type 23) and the jump camera trigger (type 18).
//
//   SoundSwitch: 0 model, 1 sound, 4 respawn time, 5 on (true) or off
//   SoundTrigger: 0 model, 1 sound (first variant), 2 number of variants, 3 minimum speed
//     (negative none), 4 respawn time, 5 looping
//   WeatherTrigger: 0 model, 1 type, 2 splashes, 3 drops, 4 wind angle (degrees), 5 wind
//     speed, 6 minimum speed (negative none), 7 radius, 8 respawn time
//   JumpCamTrigger: 0 model, 3 minimum speed, 4 respawn time, 5 radius, 6 jump camera id
//     (-1 none)
//
// The sound objects' sphere has radius 10 × the record's x scale. Each class updates and
// culls its items as itself (BaseSceneObjectLoops.h). Render thread only.
#pragma once

#include <vector>

#include "game/objects/BaseSceneObject.h"

class SceneObjectManager;

class SoundSwitch final : public BaseSceneObject {
 public:
  void SceneObjUpdate(int type, int dt, RaceCar* car) override;
  void SceneObjUpdateCull() override;
  int SceneObjGetAttributeMeshFile() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 4; }
  int SceneObjGetAttributeSoundPickup() override { return 1; }
  bool SceneObjUpdateButHideMesh() override { return true; }
  bool SceneObjGetAlwaysVisible(int) override { return true; }
  void SceneObjItemInit(unsigned record) override;
  // Starts or stops the sound while the car is inside; never taken.
  bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) override;
};

class SoundTrigger final : public BaseSceneObject {
 public:
  void SceneObjUpdate(int type, int dt, RaceCar* car) override;
  void SceneObjUpdateCull() override;
  int SceneObjGetAttributeMeshFile() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 4; }
  int SceneObjGetAttributeSoundPickup() override { return 1; }
  void SceneObjItemInit(unsigned record) override;
  bool SceneObjUpdateButHideMesh() override { return true; }
  bool SceneObjGetAlwaysVisible(int record) override { return SceneObjGetAttributeBool(static_cast<unsigned>(record), 5); }
  bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) override;
  void SceneObjRelease() override;
  // Keeps an item's looping sound in step with the car being inside.
  void UpdateLoopingSound(unsigned record, bool inside);

  std::vector<bool> m_looping;  // per item: its looping sound plays
};

class WeatherTrigger final : public BaseSceneObject {
 public:
  void SceneObjUpdate(int type, int dt, RaceCar* car) override;
  void SceneObjUpdateCull() override;
  int SceneObjGetAttributeMeshFile() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 8; }
  int SceneObjGetRadius(int record) override {
    return SceneObjGetAttributeInt(static_cast<unsigned>(record), SceneObjGetAttributeTestRadius());
  }
  bool SceneObjUpdateButHideMesh() override { return true; }
  void SceneObjItemInit(unsigned record) override { gateByRadius(record); }
  bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) override;
  virtual int SceneObjGetAttributeWeatherType() { return 1; }
  virtual int SceneObjGetAttributeWindRot() { return 4; }
  virtual int SceneObjGetAttributeWindSpeed() { return 5; }
  virtual int SceneObjGetAttributeMinSpeed() { return 6; }
  virtual int SceneObjGetAttributeTestRadius() { return 7; }
};

class JumpCamTrigger final : public BaseSceneObject {
 public:
  explicit JumpCamTrigger(const SceneObjectManager* manager) : m_manager(manager) {}
  void SceneObjUpdate(int type, int dt, RaceCar* car) override;
  void SceneObjUpdateCull() override;
  int SceneObjGetAttributeMeshFile() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 4; }
  int SceneObjGetRadius(int record) override { return SceneObjGetAttributeInt(static_cast<unsigned>(record), 5); }
  void SceneObjItemInit(unsigned record) override { gateByRadius(record); }
  // Now and then (15 in 100) the jump page with the camera at a matching jump position.
  void SceneObjDoResult(int record, RaceCar* car) override;

 private:
  const SceneObjectManager* m_manager;
};
