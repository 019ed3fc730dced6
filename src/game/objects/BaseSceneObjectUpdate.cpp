// The per-car update, the item state machine, the pick-up sphere, the culling pass and the
// turn towards the car.
#include <algorithm>
#include <cmath>

#include "game/camera/Camera.h"
#include "game/objects/BaseSceneObject.h"
#include "game/objects/ObjectSeams.h"
#include "game/render/CustomAnimator.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"

namespace {

bool clipPlaying(const sAnimatedObjectItem* item) { return item->m_animator && !item->m_animator->isAnimEnded(); }

}  // namespace

strova::core::vector3df BaseSceneObject::askedCarPosition(RaceCar* car) const { return seam::ObjCars().Position(car); }

int BaseSceneObject::askedRacePhase() const { return seam::ObjWorld().RacePhase(); }

void BaseSceneObject::SceneObjUpdate(int type, int dt, RaceCar* car) {
  const bool player = seam::ObjCars().IsPlayerCar(car);
  m_frameCar = nullptr;
  m_frameCarPosition = seam::ObjCars().Position(car);
  m_frameCar = car;
  m_framePhase = seam::ObjWorld().RacePhase();
  const bool alwaysTest = SceneObjAlwaysTestPickup(static_cast<unsigned>(type));
  for (unsigned i = 0; i < m_items.size(); ++i) {
    sAnimatedObjectItem* item = m_items[i];
    if (!item) continue;
    if (alwaysTest && mayPickUp(i, car) && SceneObjTestPickup(dt, static_cast<int>(i), item, car))
      SceneObjDidCollide(static_cast<int>(i), car);
    if (item->m_culled) {
      // A taken prop or breakable that leaves the view stays gone until the next reset.
      const int recordType = SceneObjGetType(i);
      if (item->m_active && (recordType == 11 || recordType == 12) && item->m_state == AOB_TAKEN) item->m_active = false;
      continue;
    }
    if (!(player || SceneObjIsAICheckAllowed(i)) || !SceneObjItemUpdate(i, dt, item, car)) continue;
    if (item->m_soundId != -1 && player) {
      if (SceneObjUse2DSound(static_cast<int>(i)))
        seam::ObjWorld().Play2D(item->m_soundId);
      else
        seam::ObjWorld().Play3D(item->m_soundId, SceneObjGetPosition(i));
    }
    SceneObjDoResult(static_cast<int>(i), car);
  }
  // The cache holds for this call only: a later direct test asks the car again.
  m_frameCar = nullptr;
}

bool BaseSceneObject::SceneObjItemUpdate(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car) {
  if (item->m_timer > 0) item->m_timer = std::max(0, item->m_timer - dt);
  switch (item->m_state) {
    case AOB_AVAILABLE:
      if (racePhase() == 1 && m_type != 21 && m_type != 22) return false;
      if (!mayPickUp(record, car) || !SceneObjTestPickup(dt, static_cast<int>(record), item, car)) return false;
      item->m_state = AOB_BEING_TAKEN;
      playAnim(record, item, AOB_BEING_TAKEN, false);
      return true;
    case AOB_BEING_TAKEN: {
      if (clipPlaying(item)) return false;
      item->m_state = AOB_TAKEN;
      const char* taken = SceneObjGetAnim(static_cast<int>(record), AOB_TAKEN);
      if (taken && taken[0])
        playAnim(record, item, AOB_TAKEN, true);
      else
        item->m_hidden = true;
      item->m_timer = item->m_respawnTime;
      return false;
    }
    case AOB_TAKEN:
      if (item->m_respawnTime == -1 || item->m_timer > 0) return false;
      item->m_state = AOB_APPEARING;
      item->m_hidden = false;
      playAnim(record, item, AOB_APPEARING, false);
      return false;
    default:
      if (clipPlaying(item)) return false;
      item->m_state = AOB_AVAILABLE;
      playAnim(record, item, AOB_AVAILABLE, true);
      return false;
  }
}

bool BaseSceneObject::SceneObjTestPickup(int, int record, sAnimatedObjectItem* item, RaceCar* car) {
  const int r = SceneObjGetRadius(record);
  if (r == -1) return false;
  const vec at = item->m_node ? item->m_node->getPosition() : SceneObjGetPosition(static_cast<unsigned>(record));
  const float limit = SquaredRadius(r);
  return limit > carPosition(car).getDistanceFromSQ(at);
}

void BaseSceneObject::SceneObjRotateToPlayer(int record, RaceCar* car) {
  sAnimatedObjectItem* item = SceneObjGetItem(static_cast<unsigned>(record));
  if (!item || !item->m_node) return;
  float theta = -seam::ObjCars().Heading(car);
  if (seam::ObjCars().Gear(car) == 0) theta += 3.1415927f;
  item->m_node->setRotation(strova::core::quaternion(0, std::sin(theta / 2), 0, std::cos(theta / 2)));
}

void BaseSceneObject::SceneObjUpdateCull() {
  Camera* camera = seam::ObjWorld().GetCamera();
  strova::scene::ICameraSceneNode* cameraNode = camera ? camera->GetCameraNode() : nullptr;
  const vec eye = cameraNode ? cameraNode->getAbsolutePosition() : vec();
  const int phase = seam::ObjWorld().RacePhase();
  std::vector<int> groups;
  for (unsigned i = 0; i < m_items.size(); ++i) {
    sAnimatedObjectItem* item = m_items[i];
    if (!item) continue;
    if (phase == 3 || (phase == 1 && !SceneObjDisplayInIntro(i))) {
      if (item->m_node) item->m_node->setVisible(false);
      continue;
    }
    bool visible = false;
    if (SceneObjGetAlwaysVisible(static_cast<int>(i))) {
      item->m_culled = false;
      visible = true;
    } else if (item->m_active && !item->m_hidden) {
      const vec position = SceneObjGetPosition(i);
      visible = SceneObjGetCullingDistance(i) > position.getDistanceFromSQ(eye);
      if (visible && !clipPlaying(item)) {
        // The node's own box moved to the record's place; rotation and scale are left out.
        strova::core::aabbox3df box = item->m_node ? item->m_node->getBoundingBox() : strova::core::aabbox3df();
        box.MinEdge += position;
        box.MaxEdge += position;
        visible = camera && camera->IsInViewFrustrum(box);
      }
      item->m_culled = !visible;
      if (SceneObjTypeUsesCullingGroups() && !item->m_culled) {
        const int g = SceneObjGetCullingGroupID(i);
        if (g != -1 && !SceneObjIsObjInCurrCullingGroupArray(static_cast<unsigned>(g), &groups)) groups.push_back(g);
      }
    } else {
      // An active hidden item stays updated so that its respawn countdown keeps running.
      item->m_culled = !item->m_active;
    }
    if (!item->m_node) continue;
    if (SceneObjUpdateButHideMesh())
      item->m_node->setVisible(false);
    else if (item->m_node->isVisible() != visible)
      item->m_node->setVisible(visible);
  }
  if (!SceneObjTypeUsesCullingGroups()) return;
  for (unsigned i = 0; i < m_items.size(); ++i) {
    sAnimatedObjectItem* item = m_items[i];
    if (!item || !item->m_culled) continue;
    const int g = SceneObjGetCullingGroupID(i);
    if (g == -1 || !SceneObjIsObjInCurrCullingGroupArray(static_cast<unsigned>(g), &groups)) continue;
    item->m_culled = false;
    if (item->m_node) item->m_node->setVisible(true);
  }
}
