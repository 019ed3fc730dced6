// The places on the track the cars pass: the checkpoint (type 8, three per lap, numbered 1
// to 3 by attribute 9) and the elimination checkpoint (type 9, a plain marker that plays
// its pick-up sound). What a checkpoint pass does depends on the race type:
//
//   time attack (2): the player takes them in order; each pass in order publishes the
//     difference to its target time and the next target (Game::RaceInfo);
//   duel (3): every car passes them 1, 2, 3, 1, ...; the first two cars at each one of a
//     lap give the signed gap text with the other car's rank and name;
//   any other: invisible and culled, every car is still tested each frame; the first six
//     cars of each lap and checkpoint are noted and the player's gaps ahead and behind
//     published.
//
// Checkpoint attributes: 1 wide (and pinned on ground), 2 respawn time, 3 model, 4 and 5
// the animations, 8 pick-up sound, 9 order. An order outside 1 to 3 is never recorded.
// Elimination checkpoint: 3 model, 4 radius, 5 pick-up sound. Render thread only.
#pragma once

#include <map>

#include "game/objects/BaseSceneObject.h"

namespace Checkpoints {
const int ORDERS = 3;
const int SPLIT_CARS = 6;
}  // namespace Checkpoints

struct sCheckpointDuelInfo {
  RaceCar* m_firstCar = nullptr;
  RaceCar* m_secondCar = nullptr;
  int m_firstClock = 0;  // game clock (ms) of the first car's pass
};

struct sCheckpointSplitInfo {
  RaceCar* m_cars[Checkpoints::SPLIT_CARS] = {};
  int m_count = 0;
  int m_lastOtherTime = 0;  // the player's race time when the latest other car passed
  int m_lastOtherRank = 0;
  bool m_behindShown = false;
  int m_playerTime = -1;
  bool m_playerPassed = false;
};

struct sCheckpointLapInfo {
  int m_lap = 0;
  sCheckpointDuelInfo m_duel[Checkpoints::ORDERS];
  sCheckpointSplitInfo m_splits[Checkpoints::ORDERS];
};

class Checkpoint : public BaseSceneObject {
 public:
  ~Checkpoint() override;
  int SceneObjGetAttributeMeshFile() override { return 3; }
  int SceneObjGetAttributeValue() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 2; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAttributeSoundPickup() override { return 8; }
  // Behaviour 0 at 4, 1 and 2 at 5, any other none.
  int SceneObjGetAnimIndex(eAnimatedObjectBHV behaviour) override;
  int SceneObjGetRadius(int) override { return -1; }
  void SceneObjReset() override;
  float SceneObjGetCullingDistance(unsigned) override { return 900000000.0f; }
  bool SceneObjAlwaysTestPickup(unsigned) const override;
  void SceneObjDidCollide(int record, const RaceCar* car) override;
  void SceneObjDoResult(int record, RaceCar* car) override;
  // The car within the pass distance of the item's node.
  bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car) override;
  void SceneObjRelease() override;

  void Respawn(unsigned record);
  void Unhide(unsigned record) { Respawn(record); }
  void Hide(unsigned record);
  void RespawnAll();
  void HideAll();
  void HideByOrder(int order);
  void UnhideByOrder(int order);

  // The order attribute of a record.
  int Order(unsigned record) const { return SceneObjGetAttributeInt(record, 9); }
  // The lap record of lap (1-based), null when there is none.
  sCheckpointLapInfo* LapInfo(int lap) const;
  int LapCount() const { return m_lapCount; }

  sCheckpointLapInfo* m_laps = nullptr;
  std::map<RaceCar*, int> m_expectedOrder;
  int m_lastOrder = 0;

 private:
  void freeLaps();
  void DidCollideGeneric(int record, RaceCar* car);
  void DidCollideDuel(int record, RaceCar* car);
  void DoResultTimeAttack(int record, RaceCar* car);
  void publishDuelGap(sCheckpointDuelInfo& duel, RaceCar* car);

  int m_lapCount = 0;
};

class EliminationCheckPoint : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 3; }
  int SceneObjGetAttributeValue() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 2; }
  int SceneObjGetAttributePinnedOnGround() override { return 1; }
  int SceneObjGetAttributeSoundPickup() override { return 5; }
  int SceneObjGetRadius(int record) override { return SceneObjGetAttributeInt(static_cast<unsigned>(record), 4); }
  void SceneObjItemInit(unsigned record) override { gateByRadius(record); }
  float SceneObjGetCullingDistance(unsigned) override { return 900000000.0f; }
};
