// The handler of one level object type: every record of that type from the level object
// file and, for each record with a model, one placed item with its node, animator and a
// small state machine (appearing, available, being taken, taken, then appearing again).
//
//   handler->SceneObjAdd(record);            // the manager, per record, in file order
//   handler->SceneObjCreate(created, type);  // once: models, sounds, animators
//   handler->SceneObjReset();                // the track preview and the start
//   handler->SceneObjUpdate(type, dt, car);  // every racing frame, per car
//   handler->SceneObjUpdateCull();           // then the culling pass
//   handler->SceneObjRelease();              // with the track scene
//
// The subclasses say which attribute position plays which role and override a few steps;
// the base answers none everywhere. Distances are compared squared. Render thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/quaternion.h"
#include "core/vector3d.h"
#include "core/vector4d.h"
#include "game/objects/TrackObject.h"

class CustomAnimator;
class RaceCar;
struct AnimatedObjectState {};

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

enum eAnimatedObjectBHV { AOB_APPEARING = 0, AOB_AVAILABLE = 1, AOB_BEING_TAKEN = 2, AOB_TAKEN = 3 };

// One placed item. The node stays in the scene graph; the item removes it when destroyed.
struct sAnimatedObjectItem {
  sAnimatedObjectItem(strova::scene::ISceneNode* node, CustomAnimator* animator, int respawnTime, int soundId,
                      bool active);
  ~sAnimatedObjectItem();
  sAnimatedObjectItem(const sAnimatedObjectItem&) = delete;
  sAnimatedObjectItem& operator=(const sAnimatedObjectItem&) = delete;

  // What every frame reads comes first, side by side.
  int m_state;
  int m_timer;                 // respawn countdown, ms
  bool m_active;               // false culls the item for good
  bool m_hidden;               // taken without a taken animation
  bool m_culled;               // out of view this frame
  int m_respawnTime;           // ms; -1 never
  int m_soundId;               // -1 none
  strova::scene::ISceneNode* m_node;
  CustomAnimator* m_animator;  // owned handle, or null
};

// A pick-up radius squared as an integer product, in 64 bits: a radius read from the file
// may be far too large for an int square.
inline float SquaredRadius(int r) { return static_cast<float>(static_cast<int64_t>(r) * r); }

// Model files whose materials animate their texture coordinates, ended by "!end".
extern const char* const ANIMATED_UV_OBJECT_NAMES[];

class BaseSceneObject {
 public:
  typedef strova::core::vector3df vec;

  BaseSceneObject() {}
  virtual ~BaseSceneObject();
  BaseSceneObject(const BaseSceneObject&) = delete;
  BaseSceneObject& operator=(const BaseSceneObject&) = delete;

  // Attribute positions of the type's roles; -1 none.
  virtual int SceneObjGetAttributeMeshFile() { return -1; }
  virtual int SceneObjGetAttributeValue() { return -1; }
  virtual int SceneObjGetAttributeRespawnTime() { return -1; }
  virtual int SceneObjGetAttributePinnedOnGround() { return -1; }
  virtual int SceneObjGetAttributeSoundPickup() { return -1; }
  virtual int SceneObjGetAnimIndex(eAnimatedObjectBHV) { return -1; }
  virtual int SceneObjGetRadius(int) { return -1; }
  virtual const char* SceneObjGetAnim(int record, eAnimatedObjectBHV behaviour);
  virtual bool SceneObjIsAICheckAllowed(unsigned) { return false; }
  virtual void SceneObjCreate(bool created, int type);
  virtual void SceneObjReset();
  virtual void SceneObjItemInit(unsigned) {}
  virtual void SceneObjUpdate(int type, int dt, RaceCar* car);
  virtual bool SceneObjItemUpdate(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car);
  // The replay forms have no caller.
  virtual void SceneObjUpdateReplay(int, int, std::vector<AnimatedObjectState>&) {}
  virtual bool SceneObjItemUpdateReplay(unsigned, sAnimatedObjectItem*, AnimatedObjectState&) { return false; }
  virtual void SceneObjSetAnimBhv(unsigned record, eAnimatedObjectBHV behaviour);
  virtual void SceneObjUpdateCull();
  virtual float SceneObjGetCullingDistance(unsigned) { return 225000000.0f; }
  virtual bool SceneObjUpdateButHideMesh() { return false; }
  virtual bool SceneObjGetAlwaysVisible(int) { return false; }
  virtual bool SceneObjTypeUsesCullingGroups() { return false; }
  virtual int SceneObjGetCullingGroupID(unsigned) { return -1; }
  virtual bool SceneObjIsObjInCurrCullingGroupArray(unsigned group, std::vector<int>* groups);
  virtual bool SceneObjDisplayInIntro(unsigned) { return false; }
  virtual bool SceneObjAlwaysTestPickup(unsigned) const { return false; }
  virtual void SceneObjDidCollide(int, const RaceCar*) {}
  virtual bool SceneObjUse2DSound(int) { return false; }
  virtual void SceneObjDoResult(int, RaceCar*) {}
  virtual bool SceneObjTestPickup(int dt, int record, sAnimatedObjectItem* item, RaceCar* car);
  virtual void SceneObjRotateToPlayer(int record, RaceCar* car);
  virtual void SceneObjAdd(TrackObject* object);
  virtual void SceneObjRelease();
  virtual bool SceneObjShowSphere() { return false; }
  virtual strova::core::vector4d<float> SceneObjShowSphereColor() { return {128, 255, 255, 255}; }

  // Record accessors (record = index in m_objects, attribute = position in its list). An
  // attribute out of range or of another kind answers 0, false or null.
  int SceneObjGetCount() const { return static_cast<int>(m_objects.size()); }
  int SceneObjGetAttributeInt(unsigned record, int attribute) const;
  float SceneObjGetAttributeFloat(unsigned record, int attribute) const;
  bool SceneObjGetAttributeBool(unsigned record, int attribute) const;
  const char* SceneObjGetAttributeString(unsigned record, int attribute) const;
  vec SceneObjGetPosition(unsigned record) const {
    return record < m_positions.size() ? m_positions[record] : vec();
  }
  vec SceneObjGetRotation(unsigned record) const;
  vec SceneObjGetScale(unsigned record) const { return record < m_scales.size() ? m_scales[record] : vec(); }
  strova::core::quaternion SceneObjGetRotationQuat(unsigned record) const;
  TrackObject* SceneObjGetObject(unsigned record) const;
  const char* SceneObjGetName(unsigned record) const;
  int SceneObjGetType(unsigned record) const;
  // The item of a record, null when it has none.
  sAnimatedObjectItem* SceneObjGetItem(unsigned record) const;
  // The car's physics position and the race phase, read once per SceneObjUpdate call and
  // asked afresh outside one.
  vec carPosition(RaceCar* car) const { return car == m_frameCar ? m_frameCarPosition : askedCarPosition(car); }
  int racePhase() const { return m_frameCar ? m_framePhase : askedRacePhase(); }

  int m_type = -1;
  std::vector<sAnimatedObjectItem*> m_items;  // entry i for record i; may end early
  std::vector<TrackObject*> m_objects;        // owned, file order

 protected:
  // Animation b of a record on its item's animator (nothing without one).
  void playAnim(unsigned record, sAnimatedObjectItem* item, eAnimatedObjectBHV behaviour, bool loop);
  // One record's item: model, sound, animator.
  void createItem(unsigned record, bool created);
  // SceneObjUpdate, SceneObjItemUpdate and SceneObjUpdateCull as written for the handler
  // class Self (BaseSceneObjectLoops.h): a final Self answers through direct calls.
  template <class Self>
  void updateItemsAs(int type, int dt, RaceCar* car);
  template <class Self>
  bool updateItemAs(unsigned record, int dt, sAnimatedObjectItem* item, RaceCar* car);
  template <class Self>
  void updateCullAs();
  // A record whose pick-up test can only answer true, or do anything at all, with the car
  // strictly inside the sphere of this squared radius about the record's position: the
  // update leaves the test out while the car is outside. Records without one are always
  // tested. Set from SceneObjItemInit.
  void setPickupGate(unsigned record, float radius2);
  // The base test's sphere, for an item without a node (it then tests the record's place).
  void gateByRadius(unsigned record);
  // The preview phase holds the pick-ups of every type but the sound objects.
  bool phaseHoldsPickup() const { return racePhase() == 1 && m_type != 21 && m_type != 22; }
  bool mayPickUp(unsigned record, RaceCar* car) const { return mayPickUpAt(record, carPosition(car)); }
  bool mayPickUpAt(unsigned record, const vec& car) const {
    if (record >= m_gates.size()) return true;
    const float gate = m_gates[record];
    return gate == NO_GATE || car.getDistanceFromSQ(m_positions[record]) < gate;
  }

 private:
  // For the player's car within SceneObjUpdate, of a handler that keeps the base state
  // machine: the first record from `from` on whose update step may do anything (the count
  // when none). The records passed are empty, culled without a taken item to drop for good,
  // or available with no countdown and their pick-up held back by the phase or out of reach.
  unsigned nextBusyItem(unsigned from, bool alwaysTest) const;
  vec askedCarPosition(RaceCar* car) const;
  int askedRacePhase() const;

  static constexpr float NO_GATE = std::numeric_limits<float>::infinity();

  // Room for one sAnimatedObjectItem.
  struct alignas(sAnimatedObjectItem) SItemSlot {
    unsigned char Bytes[sizeof(sAnimatedObjectItem)];
  };
  // A new item, in the next free slot of the block or, with the block full, on its own.
  sAnimatedObjectItem* newItem(strova::scene::ISceneNode* node, CustomAnimator* animator, int respawnTime, int soundId,
                               bool active);
  void deleteItem(sAnimatedObjectItem* item);

  // Each record's position and scale copied out of its record, so that the per-frame sphere
  // tests read small arrays instead of every record's own allocation.
  std::vector<vec> m_positions;  // entry i for record i
  std::vector<vec> m_scales;     // entry i for record i
  std::vector<float> m_gates;          // entry i for record i; NO_GATE: always tested
  // The gates again, by blocks of four records: four x, four y, four z of the positions,
  // then the four gates; the last block filled with gates no car reaches.
  std::vector<float> m_gateLanes;
  void setGateLanes(size_t record);
  // The items of a create pass side by side, as every frame reads each item's state.
  std::unique_ptr<SItemSlot[]> m_itemBlock;
  size_t m_itemBlockSize = 0;
  size_t m_itemBlockUsed = 0;
  RaceCar* m_frameCar = nullptr;
  vec m_frameCarPosition;
  int m_framePhase = 0;
};
