// The level object types that add little to the base handler: the level's settings record,
// the trigger areas and jump camera positions (models loaded hidden, never shown), and the
// two kinds of decoration. Each answers the attribute positions of its roles.
//
//   AnimatedSceneObject: 0 pinned, 1 model, 2 animation of every behaviour, 3 culling
//     group (-1 none), 4 culling distance in hundreds (-1 default), 5 shown before the start
//   ControllableAnimatedSceneObject: 0 model, 1 pinned, 3 idle animation, 4 racing
//     animation; the race pages drive it and its item is never taken
//
// Render thread only.
#pragma once

#include "game/objects/BaseSceneObject.h"

// Type 0: the level's settings (read through the manager); no model.
class Level : public BaseSceneObject {};

// Type 14: areas linked to props by id: 0 link id, 1 radius (-1 the box), 2 box width,
// 4 box length, 5 chance in percent, 6 chance added after a failed roll, 7 lap
// condition (-1 none), 8 model.
class TriggerObject : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 8; }
};

// Type 19: 0 model, 1 jump camera id.
class JumpCamPosition : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 0; }
};

class AnimatedSceneObject : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 1; }
  int SceneObjGetAttributePinnedOnGround() override { return 0; }
  int SceneObjGetAnimIndex(eAnimatedObjectBHV) override { return 2; }
  float SceneObjGetCullingDistance(unsigned record) override;
  bool SceneObjTypeUsesCullingGroups() override { return true; }
  int SceneObjGetCullingGroupID(unsigned record) override { return SceneObjGetAttributeInt(record, 3); }
  bool SceneObjDisplayInIntro(unsigned record) override { return SceneObjGetAttributeBool(record, 5); }
};

class ControllableAnimatedSceneObject : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 0; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override { return behaviour == AOB_BEING_TAKEN ? 4 : 3; }
  bool SceneObjItemUpdate(unsigned, int, sAnimatedObjectItem*, RaceCar*) override { return false; }
};

// A culling distance attribute in hundreds of units, -1 for the fallback: squared, in float.
float CullingDistanceInHundreds(int hundreds, float fallback);
