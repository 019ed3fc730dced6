// The pickups of the collector race (type 10; race type 8 only, inert otherwise): every
// car collects them, the standings count the items each car holds, and items come back
// lap by lap.
//
//   an item can be taken only by a car whose current lap is the item's lap (1 at reset);
//   a taken item has an owner and stays gone for the rest of that lap;
//   the owner's next lap releases its items: they reappear, ownerless, one lap on;
//   when every active car has completed lap L, items still set for lap L or earlier
//   move to lap L + 1.
//
// Each item belongs to a navigation line (attribute 10 by name, empty: line 0), with the
// end point of its closest segment and its closest lane, which the AI steers by. An item
// whose line name matches no line keeps line -1: no line query is made for it and the AI
// is never sent to it. Attributes: 1 pinned, 2 respawn time, 3 model, 4 to 7 animations,
// 9 pick-up sound, 10 line name. Render thread only.
#pragma once

#include <map>
#include <vector>

#include "game/objects/BaseSceneObject.h"

class LogicCar;

class CollectibleItem : public BaseSceneObject {
 public:
  ~CollectibleItem() override;
  int SceneObjGetAttributeMeshFile() override { return 3; }
  int SceneObjGetAttributeValue() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 2; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAttributeSoundPickup() override { return 9; }
  // Behaviours 1, 2, 3 at 5, 6, 7; any other at 4.
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override;
  int SceneObjGetRadius(int) override { return 500; }
  void SceneObjReset() override;
  void SceneObjItemInit(unsigned record) override;
  bool SceneObjItemUpdate(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car) override;
  float SceneObjGetCullingDistance(unsigned) override { return 900000000.0f; }
  void SceneObjDoResult(int record, RaceCar* car) override;
  void SceneObjRelease() override;

  RaceCar* GetItemOwner(int record) const;
  int GetItemLap(int record) const;
  void SetItemLap(int record, int lap);
  void OnAllCarsCompletedLap(int lap);
  void ReleaseCollectedItems(RaceCar* car);
  // The closest ownerless item on the car's navigation line (ahead of it only, when
  // asked), its distance along the line in distance; -1 for none.
  int GetClosestItemToPlayer(LogicCar* car, float& distance, bool aheadOnly);
  void ForceUpdate();

  std::map<int, RaceCar*> m_owners;
  std::vector<int> m_itemLaps;
  std::vector<int> m_itemNavLines;
  std::vector<int> m_itemSegments;
  std::vector<int> m_itemLanes;

 private:
  void publishStandings();
};
