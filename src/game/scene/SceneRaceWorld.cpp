// The race world as the built game answers it: the current scene's cars and traffic and
// its adrenaline mode, the level objects' driving side, collectibles and checkpoints, the
// script manager's events and time text, the scene's camera and the hub's menu switch.
#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/CollectibleItem.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/scene/BaseScene.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/Game.h"
#include "scene/ICameraSceneNode.h"

namespace {

// These numbers are slots passed to GetObj, and the result is then cast to the class expected
// there. If a slot and its class stop matching, the cast gives null and the queries below answer
// as if the level had no such objects.
const int OBJECT_CHECKPOINT = 8;
const int OBJECT_COLLECTIBLE = 10;

// Looks the object up afresh on each call instead of keeping the pointer, so a change of level
// objects cannot leave a stale one here. Null when the slot is empty or holds another class.
CollectibleItem* Collectibles() {
  return dynamic_cast<CollectibleItem*>(Game::GetSceneObjMgr()->GetObj(OBJECT_COLLECTIBLE));
}

bool IsItem(CollectibleItem* items, int i) { return items && i >= 0 && i < items->SceneObjGetCount(); }

// Holds no data of its own: each answer is fetched from the hub when asked, so one instance can
// serve one scene after another. With no current scene or camera the queries fall back to null, 0,
// false or -1.
class SceneRaceWorld : public RaceWorld {
 public:
  RaceCar* Player(int index) override {
    BaseScene* scene = Game::GetScene();
    return scene && index >= 0 && index < scene->GetCarCount() ? scene->GetCar(index) : nullptr;
  }
  int PlayerCount() override {
    BaseScene* scene = Game::GetScene();
    return scene ? scene->GetCarCount() : 0;
  }
  TrafficCar* Traffic(int index) override {
    BaseScene* scene = Game::GetScene();
    // The range is tested here because TrackScene::GetTrafficCar hands the index on to the traffic
    // manager without checking it.
    return scene && index >= 0 && index < TrafficCount() ? scene->GetTrafficCar(index) : nullptr;
  }
  int TrafficCount() override {
    BaseScene* scene = Game::GetScene();
    return scene ? scene->GetTrafficCount() : 0;
  }
  bool AdrenalineActive() override {
    // The adrenaline flag belongs to TrackScene, not BaseScene, so with any other kind of scene
    // the cast fails and the answer is false.
    TrackScene* track = dynamic_cast<TrackScene*>(Game::GetScene());
    return track && track->m_isAdrenalineActive;
  }
  bool OppositeSideDriving() override { return Game::GetSceneObjMgr()->IsOppositeSideDriving(); }
  void FireScriptedEvent(RaceCar* car, int event, float distance, float cash, float nitro) override {
    Game::GetScriptMgr()->FireScriptedEvent(car, event, distance, cash, nitro);
  }
  float EventCash(int event) override {
    // An event number outside the table gives 0 instead of reading past its end; EventNitro keeps
    // the same rule.
    return event >= 0 && event < SCRIPT_EVENT_COUNT ? static_cast<float>(aScriptEventData[event].m_cash) : 0.0f;
  }
  float EventNitro(int event) override {
    return event >= 0 && event < SCRIPT_EVENT_COUNT ? static_cast<float>(aScriptEventData[event].m_nitro) : 0.0f;
  }
  bool HasCamera() override { return Game::GetCamera() != nullptr; }
  vec CameraPosition() override {
    Camera* camera = Game::GetCamera();
    strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
    // A default vec also stands for "no camera node". HasCamera tests the camera alone, so it can
    // be true while this still falls back.
    return node ? node->getAbsolutePosition() : vec();
  }
  bool InViewFrustum(const strova::core::aabbox3df& box) override {
    Camera* camera = Game::GetCamera();
    return camera && camera->IsInViewFrustrum(box);
  }
  int CameraFollowedIndex() override {
    Camera* camera = Game::GetCamera();
    // -1 covers two cases, no camera and a camera that follows traffic, so a caller must not use
    // the result as a car index untested.
    return camera && !camera->m_followTraffic ? camera->m_carIndex : -1;
  }
  int CollectibleCount() override {
    CollectibleItem* items = Collectibles();
    return items ? items->SceneObjGetCount() : 0;
  }
  vec CollectiblePosition(int i) override {
    CollectibleItem* items = Collectibles();
    return IsItem(items, i) ? items->SceneObjGetPosition(static_cast<unsigned>(i)) : vec();
  }
  // A taken item belongs to no lap until its owner releases it.
  int CollectibleLap(int i) override {
    CollectibleItem* items = Collectibles();
    return IsItem(items, i) && !items->GetItemOwner(i) ? items->GetItemLap(i) : -1;
  }
  int CollectibleLane(int i, int line) override {
    CollectibleItem* items = Collectibles();
    const size_t at = static_cast<size_t>(i);
    // A negative i turns into a huge value in the cast above, but IsItem rejects it first. Both
    // arrays are measured separately, as neither is assumed to be as long as the item count.
    if (!IsItem(items, i) || at >= items->m_itemNavLines.size() || at >= items->m_itemLanes.size()) return -1;
    return items->m_itemNavLines[at] == line ? items->m_itemLanes[at] : -1;
  }
  int ClosestCollectible(RaceCar* car, float* distance) override {
    CollectibleItem* items = Collectibles();
    float d = 0;
    const int closest = items && car ? items->GetClosestItemToPlayer(car, d, true) : -1;
    // The distance may be null if the caller does not want it. It is 0 when nothing is found, so
    // only the returned index tells "no item" from "an item at distance 0".
    if (distance) *distance = closest >= 0 ? d : 0;
    return closest;
  }
  void ReleaseCollectedItems(RaceCar* car) override {
    if (CollectibleItem* items = Collectibles()) items->ReleaseCollectedItems(car);
  }
  void RespawnCheckpoints() override {
    if (Checkpoint* checkpoints = dynamic_cast<Checkpoint*>(Game::GetSceneObjMgr()->GetObj(OBJECT_CHECKPOINT)))
      checkpoints->RespawnAll();
  }
  // Null text clears the message, since a string must not be assigned from a null pointer.
  void SetScriptTimeText(const char* text) override { Game::GetScriptMgr()->m_messages[1] = text ? text : ""; }
  void SetCurrentMenu(int menu) override { Game::SetCurrentMenu(eMenus(menu), false); }
};

}  // namespace

RaceWorld& GameRaceWorld() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static SceneRaceWorld world;
  return world;
}
