// The generic prop (type 11) and the breakable prop (type 12).
//
// SceneObject: 0 link id, 1 pinned, 2 model, 3 to 6 animations, 7 pick-up sound, 8 always
// visible, 9 and 10 the cut-scene's first and second camera, 11 its collision list, 12 2D
// pick-up sound, 13 not for other cars. It is taken through the trigger areas (type 14)
// of its link id, each with a chance roll; taking it launches its cut-scene.
//
// BreakableObject: 0 pinned, 1 model, 2 to 4 animations, 5 first sound variant, 6 number
// of variants, 7 radius (-1 the box), 8 box width, 10 box length, 11 culling distance in
// hundreds (-1 default). Render thread only.
#pragma once

#include <vector>

#include "game/objects/BaseSceneObject.h"
#include "game/objects/BasicTriggerBox.h"

class SceneObjectManager;

class SceneObject : public BaseSceneObject {
 public:
  // The manager whose trigger areas the props link to.
  explicit SceneObject(const SceneObjectManager* manager) : m_manager(manager) {}
  int SceneObjGetAttributeMeshFile() override { return 2; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAttributeSoundPickup() override { return 7; }
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override;
  bool SceneObjIsAICheckAllowed(unsigned record) override { return !SceneObjGetAttributeBool(record, 13); }
  void SceneObjItemInit(unsigned record) override;
  bool SceneObjGetAlwaysVisible(int record) override { return SceneObjGetAttributeBool(static_cast<unsigned>(record), 8); }
  bool SceneObjUse2DSound(int record) override { return SceneObjGetAttributeBool(static_cast<unsigned>(record), 12); }
  void SceneObjDoResult(int record, RaceCar* car) override;
  bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) override;
  void SceneObjRelease() override;

  std::vector<int> m_cooldowns;  // ms, one per record
  BaseSceneObject* m_triggers = nullptr;
  std::vector<std::vector<int>> m_triggerIndices;
  std::vector<std::vector<int>> m_triggerChances;
  std::vector<std::vector<CCollisionBody>> m_triggerBoxes;

 private:
  const SceneObjectManager* m_manager;
  // The first linked trigger the car is in, -1 for none.
  int hitTrigger(unsigned record, RaceCar* car) const;
};

class BreakableObject : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 1; }
  int SceneObjGetAttributePinnedOnGround() override { return 0; }
  int SceneObjGetAttributeSoundPickup() override { return 5; }
  // 0 and 1 at 2, 2 at 3, 3 at 4; any other like 0.
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override;
  float SceneObjGetCullingDistance(unsigned record) override;
  void SceneObjItemInit(unsigned record) override;
  void SceneObjDoResult(int record, RaceCar* car) override;
  bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) override;
  void SceneObjRelease() override;

  BasicTriggerBox m_triggerBox;  // box i for record i
};
