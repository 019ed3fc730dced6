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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/aabbox3d.h"
#include "game/objects/BaseSceneObject.h"
#include "game/objects/ObjectWorld.h"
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

// Whether the update step of a present item may do anything, for a pick-up in reach or
// not: a culled item only when a taken one is dropped for good; a live one unless it is
// available, without a countdown, and its pick-up is held back or out of reach. Written
// without branches, as the quiet run asks it of every item.
inline bool itemMayAct(const sAnimatedObjectItem* item, bool reach, bool alwaysTest, bool held) {
  const int state = item->m_state;
  const bool dropsTaken = item->m_active & (state == AOB_TAKEN);
  const bool live = (item->m_timer > 0) | (state != AOB_AVAILABLE) | (!held & reach);
  const bool culled = item->m_culled;
  return (alwaysTest & reach) | (culled & dropsTaken) | (!culled & live);
}

static_assert(offsetof(sAnimatedObjectItem, m_timer) == offsetof(sAnimatedObjectItem, m_state) + sizeof(int),
              "the state and the countdown sit side by side");

// The state and countdown of an available item without a countdown, as one word.
inline uint64_t availableWord() {
  const int fields[2] = {AOB_AVAILABLE, 0};
  uint64_t word;
  std::memcpy(&word, fields, sizeof word);
  return word;
}

// An item whose step does nothing with its pick-up out of reach, told by one compare for
// the usual case (available, no countdown, not culled) and otherwise in full.
inline bool itemQuietOutOfReach(const sAnimatedObjectItem* item, uint64_t available, bool alwaysTest, bool held) {
  uint64_t word;
  std::memcpy(&word, &item->m_state, sizeof word);
  if (word == available && !item->m_culled) return true;
  return !itemMayAct(item, false, alwaysTest, held);
}

// Four lanes of floats and of their comparison masks (the compiler's vector types).
typedef float Lanes4f __attribute__((vector_size(16)));
typedef int Lanes4i __attribute__((vector_size(16)));

// Whether the car may be inside any of the four gates of one block of the gate lanes:
// true whenever it is inside one (a gate without a sphere, or the distance below the gate),
// and for a distance that does not compare. The gates are widened a little so that a
// distance rounded otherwise than in the exact test is never left out; the exact test
// follows for the blocks this lets through.
inline bool blockMayReach(const float* block, const Lanes4f& cx, const Lanes4f& cy, const Lanes4f& cz) {
  Lanes4f x, y, z, gate;
  std::memcpy(&x, block, sizeof x);
  std::memcpy(&y, block + 4, sizeof y);
  std::memcpy(&z, block + 8, sizeof z);
  std::memcpy(&gate, block + 12, sizeof gate);
  const Lanes4f dx = cx - x, dy = cy - y, dz = cz - z;
  const Lanes4f distance2 = dx * dx + dy * dy + dz * dz;
  const float inf = std::numeric_limits<float>::infinity();
  const Lanes4f none = {inf, inf, inf, inf};
  const float widen = 1.0f + 1.0f / 4096;
  const Lanes4i reach = (gate == none) | ~(distance2 >= gate * widen);
  uint64_t low, high;
  std::memcpy(&low, &reach, sizeof low);
  std::memcpy(&high, reinterpret_cast<const char*>(&reach) + sizeof low, sizeof high);
  return (low | high) != 0;
}

}  // namespace objectloops

inline unsigned BaseSceneObject::nextBusyItem(unsigned from, bool alwaysTest) const {
  sAnimatedObjectItem* const* items = m_items.data();
  const unsigned count = static_cast<unsigned>(m_items.size());
  const bool held = phaseHoldsPickup();
  // Whether a pick-up in reach may act; if not, the gates need no test.
  const bool tested = alwaysTest || !held;
  // The blocks of four records whose gates the lanes hold; the later records are always
  // tested.
  const unsigned gated = std::min(count, static_cast<unsigned>(m_gates.size())) & ~3u;
  const vec car = m_frameCarPosition;
  const objectloops::Lanes4f cx = {car.X, car.X, car.X, car.X};
  const objectloops::Lanes4f cy = {car.Y, car.Y, car.Y, car.Y};
  const objectloops::Lanes4f cz = {car.Z, car.Z, car.Z, car.Z};
  unsigned i = from;
  while (i < count) {
    // Whole blocks whose four items stay quiet with their pick-ups out of reach, and
    // whose gates all hold the car outside.
    if (i % 4 == 0) {
      const unsigned quickEnd = tested ? gated : count & ~3u;
      const uint64_t available = objectloops::availableWord();
      for (; i < quickEnd; i += 4) {
        bool quiet = true;
        for (unsigned k = 0; k < 4; ++k) {
          const sAnimatedObjectItem* item = items[i + k];
          quiet &= !item || objectloops::itemQuietOutOfReach(item, available, alwaysTest, held);
        }
        if (!quiet || (tested && objectloops::blockMayReach(&m_gateLanes[i * 4], cx, cy, cz))) break;
      }
    }
    // Then up to the next block boundary one by one, exactly.
    const unsigned stop = std::min(count, (i & ~3u) + 4);
    for (; i < stop; ++i) {
      const sAnimatedObjectItem* item = items[i];
      if (item && objectloops::itemMayAct(item, mayPickUpAt(i, car), alwaysTest, held)) return i;
    }
  }
  return count;
}

template <class Self>
void BaseSceneObject::updateItemsAs(int type, int dt, RaceCar* car) {
  // Without items the pass has nothing to test or move.
  if (m_items.empty()) return;
  Self& self = static_cast<Self&>(*this);
  const bool player = ObjectCars::Current().IsPlayerCar(car);
  m_frameCar = nullptr;
  m_frameCarPosition = ObjectCars::Current().Position(car);
  m_frameCar = car;
  m_framePhase = ObjectWorld::Current().RacePhase();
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
        ObjectWorld::Current().Play2D(item->m_soundId);
      else
        ObjectWorld::Current().Play3D(item->m_soundId, SceneObjGetPosition(i));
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
  Camera* camera = ObjectWorld::Current().GetCamera();
  const vec eye = objectloops::cameraEye(camera);
  const int phase = ObjectWorld::Current().RacePhase();
  std::vector<int> groups;
  // Nothing in the pass adds or drops items.
  sAnimatedObjectItem* const* items = m_items.data();
  const unsigned count = static_cast<unsigned>(m_items.size());
  // Outside the intro and the end, an always visible item without a node that is not
  // culled keeps everything as it is: whole blocks of four such records are passed.
  // (A block with an empty record goes the full way.)
  const unsigned quickEnd = phase == 1 || phase == 3 ? 0 : count & ~3u;
  auto unchanged = [&self, items](unsigned i) {
    const sAnimatedObjectItem* a = items[i];
    const sAnimatedObjectItem* b = items[i + 1];
    const sAnimatedObjectItem* c = items[i + 2];
    const sAnimatedObjectItem* d = items[i + 3];
    if (!a || !b || !c || !d) return false;
    const uintptr_t nodes = reinterpret_cast<uintptr_t>(a->m_node) | reinterpret_cast<uintptr_t>(b->m_node) |
                            reinterpret_cast<uintptr_t>(c->m_node) | reinterpret_cast<uintptr_t>(d->m_node);
    const bool culled = a->m_culled | b->m_culled | c->m_culled | d->m_culled;
    if (nodes != 0 || culled) return false;
    for (unsigned k = 0; k < 4; ++k)
      if (!self.SceneObjGetAlwaysVisible(static_cast<int>(i + k))) return false;
    return true;
  };
  for (unsigned i = 0; i < count; ++i) {
    if (i % 4 == 0)
      while (i < quickEnd && unchanged(i)) i += 4;
    if (i >= count) break;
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
