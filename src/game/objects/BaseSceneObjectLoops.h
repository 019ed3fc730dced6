// The bodies of the per-car update, the item state machine and the culling pass, written
// once for any handler class. BaseSceneObject runs them through its virtual answers; a
// final handler class runs them as itself, so that its answers are direct calls the
// compiler can inline and a frame over many quiet items stays a short loop:
//
//   void SceneObjUpdate(int type, int dt, RaceCar* car) override { updateItemsAs<SoundSwitch>(type, dt, car); }
//   void SceneObjUpdateCull() override { updateCullAs<SoundSwitch>(); }
//
// Include only in the files that define such overrides. Render thread only.
#pragma once

#include <algorithm>
#include <type_traits>

#include "core/aabbox3d.h"
#include "game/objects/BaseSceneObject.h"
#include "game/objects/ObjectSeams.h"
#include "scene/ISceneNode.h"

namespace objectloops {

// The item's clip runs: it has an animator whose animation has not ended.
bool clipPlaying(const sAnimatedObjectItem* item);
// The camera node's place (the origin without a camera or node), and whether the box is in
// the camera's view (never without a camera).
strova::core::vector3df cameraEye(Camera* camera);
bool inView(Camera* camera, const strova::core::aabbox3df& box);

// A final class that keeps the base state machine: its item step can be inlined.
template <class Self>
constexpr bool keepsBaseItemUpdate() {
  return std::is_final<Self>::value &&
         std::is_same<decltype(&Self::SceneObjItemUpdate), decltype(&BaseSceneObject::SceneObjItemUpdate)>::value;
}

}  // namespace objectloops

inline unsigned BaseSceneObject::nextBusyItem(unsigned from, bool alwaysTest) const {
  sAnimatedObjectItem* const* items = m_items.data();
  const size_t count = m_items.size();
  const float* gates = m_gates.data();
  const size_t gated = std::min(count, m_gates.size());  // the later records are always tested
  const vec* positions = m_positions.data();
  const vec car = m_frameCarPosition;
  const bool held = phaseHoldsPickup();
  unsigned i = from;
  for (; i < count; ++i) {
    const sAnimatedObjectItem* item = items[i];
    if (!item) continue;
    // mayPickUp with the car's position of this call.
    const bool reach = i >= gated || gates[i] == NO_GATE || car.getDistanceFromSQ(positions[i]) < gates[i];
    if (alwaysTest && reach) break;
    if (item->m_culled) {
      // Only a taken item can be dropped for good.
      if (item->m_active && item->m_state == AOB_TAKEN) break;
      continue;
    }
    if (item->m_timer > 0 || item->m_state != AOB_AVAILABLE || (!held && reach)) break;
  }
  return i;
}

template <class Self>
void BaseSceneObject::updateItemsAs(int type, int dt, RaceCar* car) {
  // Without items the pass has nothing to test or move.
  if (m_items.empty()) return;
  Self& self = static_cast<Self&>(*this);
  const bool player = seam::ObjCars().IsPlayerCar(car);
  m_frameCar = nullptr;
  m_frameCarPosition = seam::ObjCars().Position(car);
  m_frameCar = car;
  m_framePhase = seam::ObjWorld().RacePhase();
  const bool alwaysTest = self.SceneObjAlwaysTestPickup(static_cast<unsigned>(type));
  for (unsigned i = 0; i < m_items.size(); ++i) {
    if constexpr (objectloops::keepsBaseItemUpdate<Self>()) {
      // The player's car passes the quiet items at once.
      if (player && car && m_frameCar == car) {
        i = nextBusyItem(i, alwaysTest);
        if (i >= m_items.size()) break;
      }
    }
    sAnimatedObjectItem* item = m_items[i];
    if (!item) continue;
    if (alwaysTest && mayPickUp(i, car) && self.SceneObjTestPickup(dt, static_cast<int>(i), item, car))
      self.SceneObjDidCollide(static_cast<int>(i), car);
    if (item->m_culled) {
      // A taken prop or breakable that leaves the view stays gone until the next reset.
      const int recordType = SceneObjGetType(i);
      if (item->m_active && (recordType == 11 || recordType == 12) && item->m_state == AOB_TAKEN) item->m_active = false;
      continue;
    }
    if (!(player || self.SceneObjIsAICheckAllowed(i))) continue;
    bool happened;
    if constexpr (objectloops::keepsBaseItemUpdate<Self>())
      happened = updateItemAs<Self>(i, dt, item, car);
    else
      happened = self.SceneObjItemUpdate(i, dt, item, car);
    if (!happened) continue;
    if (item->m_soundId != -1 && player) {
      if (self.SceneObjUse2DSound(static_cast<int>(i)))
        seam::ObjWorld().Play2D(item->m_soundId);
      else
        seam::ObjWorld().Play3D(item->m_soundId, SceneObjGetPosition(i));
    }
    self.SceneObjDoResult(static_cast<int>(i), car);
  }
  // The cache holds for this call only: a later direct test asks the car again.
  m_frameCar = nullptr;
}

template <class Self>
bool BaseSceneObject::updateItemAs(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car) {
  Self& self = static_cast<Self&>(*this);
  if (item->m_timer > 0) item->m_timer = std::max(0, item->m_timer - dt);
  switch (item->m_state) {
    case AOB_AVAILABLE:
      if (phaseHoldsPickup()) return false;
      if (!mayPickUp(record, car) || !self.SceneObjTestPickup(dt, static_cast<int>(record), item, car)) return false;
      item->m_state = AOB_BEING_TAKEN;
      playAnim(record, item, AOB_BEING_TAKEN, false);
      return true;
    case AOB_BEING_TAKEN: {
      if (objectloops::clipPlaying(item)) return false;
      item->m_state = AOB_TAKEN;
      const char* taken = self.SceneObjGetAnim(static_cast<int>(record), AOB_TAKEN);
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
      if (objectloops::clipPlaying(item)) return false;
      item->m_state = AOB_AVAILABLE;
      playAnim(record, item, AOB_AVAILABLE, true);
      return false;
  }
}

template <class Self>
void BaseSceneObject::updateCullAs() {
  if (m_items.empty()) return;
  Self& self = static_cast<Self&>(*this);
  Camera* camera = seam::ObjWorld().GetCamera();
  const vec eye = objectloops::cameraEye(camera);
  const int phase = seam::ObjWorld().RacePhase();
  std::vector<int> groups;
  // Nothing in the pass adds or drops items.
  sAnimatedObjectItem* const* items = m_items.data();
  const unsigned count = static_cast<unsigned>(m_items.size());
  for (unsigned i = 0; i < count; ++i) {
    sAnimatedObjectItem* item = items[i];
    if (!item) continue;
    if (phase == 3 || (phase == 1 && !self.SceneObjDisplayInIntro(i))) {
      if (item->m_node) item->m_node->setVisible(false);
      continue;
    }
    bool visible = false;
    if (self.SceneObjGetAlwaysVisible(static_cast<int>(i))) {
      if (item->m_culled) item->m_culled = false;
      visible = true;
    } else if (item->m_active && !item->m_hidden) {
      const vec position = SceneObjGetPosition(i);
      visible = self.SceneObjGetCullingDistance(i) > position.getDistanceFromSQ(eye);
      if (visible && !objectloops::clipPlaying(item)) {
        // The node's own box moved to the record's place; rotation and scale are left out.
        strova::core::aabbox3df box = item->m_node ? item->m_node->getBoundingBox() : strova::core::aabbox3df();
        box.MinEdge += position;
        box.MaxEdge += position;
        visible = objectloops::inView(camera, box);
      }
      item->m_culled = !visible;
      if (self.SceneObjTypeUsesCullingGroups() && !item->m_culled) {
        const int g = self.SceneObjGetCullingGroupID(i);
        if (g != -1 && !self.SceneObjIsObjInCurrCullingGroupArray(static_cast<unsigned>(g), &groups)) groups.push_back(g);
      }
    } else {
      // An active hidden item stays updated so that its respawn countdown keeps running.
      item->m_culled = !item->m_active;
    }
    if (!item->m_node) continue;
    if (self.SceneObjUpdateButHideMesh())
      item->m_node->setVisible(false);
    else if (item->m_node->isVisible() != visible)
      item->m_node->setVisible(visible);
  }
  if (!self.SceneObjTypeUsesCullingGroups()) return;
  for (unsigned i = 0; i < count; ++i) {
    sAnimatedObjectItem* item = items[i];
    if (!item || !item->m_culled) continue;
    const int g = self.SceneObjGetCullingGroupID(i);
    if (g == -1 || !self.SceneObjIsObjInCurrCullingGroupArray(static_cast<unsigned>(g), &groups)) continue;
    item->m_culled = false;
    if (item->m_node) item->m_node->setVisible(true);
  }
}
