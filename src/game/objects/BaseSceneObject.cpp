/*
 * Fills and empties the arrays behind one handler, where index i means record i throughout.
 * SceneObjAdd collects records, then SceneObjCreate walks them, building an item for each one that
 * names a model and calling the subclass hook that may set its pick-up gate. The accessors turn a
 * bad index into a neutral answer, which lets the loops ask about records without an item.
 * SceneObjRelease undoes all of it, and the handler can then be filled again.
 */
#include "game/objects/BaseSceneObject.h"

#include <cctype>
#include <new>

#include "game/objects/ObjectWorld.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "scene/ISceneNode.h"

// Names are compared with an already lower-cased file name, so an entry with a capital would never
// match. The search has no count and stops only at "!end", which must stay last.
const char* const ANIMATED_UV_OBJECT_NAMES[] = {"turnarrows.bdae",    "turnarrows_short.bdae", "turnarrows_small.bdae",
                                                "ice_geizer.bdae",    "newor_firework2.bdae",  "ice_lavaflow.bdae",
                                                "bah_waterfall01.bdae", "anim_crowd.bdae",     "!end"};

namespace {

// Wrapping the entry in a stringc makes the end test compare text; two bare char pointers would
// compare addresses.
bool usesAnimatedUV(const strova::core::stringc& name) {
  for (int i = 0; strova::core::stringc(ANIMATED_UV_OBJECT_NAMES[i]) != "!end"; ++i)
    if (name == ANIMATED_UV_OBJECT_NAMES[i]) return true;
  return false;
}

// The file name after the last backslash, lower-cased.
strova::core::stringc modelFileName(const char* path) {
  strova::core::stringc name(path);
  const size_t slash = name.rfind('\\');
  if (slash != strova::core::stringc::npos) name = name.substr(slash + 1);
  // The cast to unsigned char matters for bytes above 127: tolower is undefined for negative
  // values other than EOF. "Props\Ice_Geizer.bdae" ends up as "ice_geizer.bdae".
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

sAnimatedObjectItem::sAnimatedObjectItem(strova::scene::ISceneNode* node, CustomAnimator* animator, int respawnTime,
                                         int soundId, bool active)
    : m_state(0),
      m_timer(0),
      m_active(active),
      m_hidden(false),
      m_culled(false),
      m_respawnTime(respawnTime),
      m_soundId(soundId),
      m_node(node),
      m_animator(animator) {
  // Hidden until a culling pass decides the item is visible, so it doesn't show before its first
  // test.
  if (m_node) m_node->setVisible(false);
}

// The animator is detached while the node still exists, then its handle is deleted; the node
// leaves the scene graph last.
sAnimatedObjectItem::~sAnimatedObjectItem() {
  if (m_animator) {
    if (m_node) m_animator->removeAnimator(m_node);
    delete m_animator;
  }
  if (m_node) m_node->remove();
}

// Runs no item destructor and deletes no record, as the vectors hold plain pointers:
// SceneObjRelease has to come first.
BaseSceneObject::~BaseSceneObject() {}

// A negative int passed as the record wraps to a huge unsigned value and so answers null too.
TrackObject* BaseSceneObject::SceneObjGetObject(unsigned record) const {
  return record < m_objects.size() ? m_objects[record] : nullptr;
}

sAnimatedObjectItem* BaseSceneObject::SceneObjGetItem(unsigned record) const {
  return record < m_items.size() ? m_items[record] : nullptr;
}

int BaseSceneObject::SceneObjGetAttributeInt(unsigned record, int attribute) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->GetInt(attribute) : 0;
}

float BaseSceneObject::SceneObjGetAttributeFloat(unsigned record, int attribute) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->GetFloat(attribute) : 0.0f;
}

bool BaseSceneObject::SceneObjGetAttributeBool(unsigned record, int attribute) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object && object->GetBool(attribute);
}

const char* BaseSceneObject::SceneObjGetAttributeString(unsigned record, int attribute) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->GetString(attribute) : nullptr;
}

strova::core::vector3df BaseSceneObject::SceneObjGetRotation(unsigned record) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->m_rotation : vec();
}

strova::core::quaternion BaseSceneObject::SceneObjGetRotationQuat(unsigned record) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->m_orientation : strova::core::quaternion();
}

const char* BaseSceneObject::SceneObjGetName(unsigned record) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->m_name.c_str() : nullptr;
}

int BaseSceneObject::SceneObjGetType(unsigned record) const {
  const TrackObject* object = SceneObjGetObject(record);
  return object ? object->m_type : -1;
}

// Looks up in two steps: the behaviour gives an attribute position, and that attribute holds the
// clip's name. Null means the type has no such clip.
const char* BaseSceneObject::SceneObjGetAnim(int record, eAnimatedObjectBHV behaviour) {
  const int index = SceneObjGetAnimIndex(behaviour);
  return index == -1 ? nullptr : SceneObjGetAttributeString(static_cast<unsigned>(record), index);
}

bool BaseSceneObject::SceneObjIsObjInCurrCullingGroupArray(unsigned group, std::vector<int>* groups) {
  if (!groups) return false;
  for (int g : *groups)
    if (g == static_cast<int>(group)) return true;
  return false;
}

// Takes ownership of a non-null record. Position and scale are copied now, so a later change to
// the record's own fields doesn't reach the distance tests.
void BaseSceneObject::SceneObjAdd(TrackObject* object) {
  m_objects.push_back(object);
  m_positions.push_back(object->m_position);
  m_scales.push_back(object->m_scale);
}

void BaseSceneObject::playAnim(unsigned record, sAnimatedObjectItem* item, eAnimatedObjectBHV behaviour, bool loop) {
  if (item->m_animator) item->m_animator->setAnimation(SceneObjGetAnim(static_cast<int>(record), behaviour), loop, false);
}

void BaseSceneObject::createItem(unsigned record, bool created) {
  const char* mesh = SceneObjGetAttributeString(record, SceneObjGetAttributeMeshFile());
  if (!mesh || !mesh[0]) return;
  // Needs no bounds check: a mesh name was found, so the record exists.
  const TrackObject* object = m_objects[record];
  const strova::core::stringc name = modelFileName(mesh);
  // A copy, so the floor test can affect only where the node is built; pick-up and culling
  // distances keep using the record's own position.
  vec position = object->m_position;
  if (SceneObjGetAttributeBool(record, SceneObjGetAttributePinnedOnGround())) ObjectWorld::Current().TestFloorRay(position);
  CustomSceneManager* smgr = ObjectWorld::Current().SceneManager();
  // The flag is shared by the whole world, so it is set just around the construction and cleared
  // again before another model is built.
  ObjectWorld::Current().SetAnimatedUV(usesAnimatedUV(name));
  strova::scene::ISceneNode* node =
      smgr ? smgr->SceneMng_Construct(nullptr, name.c_str(), false, &position, &object->m_orientation, &object->m_scale,
                                      true)
           : nullptr;
  ObjectWorld::Current().SetAnimatedUV(false);
  int sound = -1;
  const int soundAttribute = SceneObjGetAttributeSoundPickup();
  if (soundAttribute != -1) {
    const char* soundName = SceneObjGetAttributeString(record, soundAttribute);
    if (soundName && soundName[0]) sound = ObjectWorld::Current().SoundId(soundName);
  }
  CustomAnimator* animator = nullptr;
  if (node) {
    CustomAnimator handle = CustomAnimator::createAnimator(node, name.c_str());
    if (handle) animator = new CustomAnimator(handle);
  }
  // Records without a model leave null gaps: with 2 entries and record 5, the list grows to 6 and
  // entries 2 to 4 are null.
  if (m_items.size() < record + 1) m_items.resize(record + 1, nullptr);
  // A type without a respawn attribute gets 0, not -1, so its taken items reappear at the next
  // update step instead of staying away.
  m_items[record] = newItem(node, animator, SceneObjGetAttributeInt(record, SceneObjGetAttributeRespawnTime()), sound, created);
  if (animator) animator->setAnimation(SceneObjGetAnim(static_cast<int>(record), AOB_APPEARING), false, false);
  if (node) node->drop();
}

sAnimatedObjectItem* BaseSceneObject::newItem(strova::scene::ISceneNode* node, CustomAnimator* animator, int respawnTime,
                                              int soundId, bool active) {
  // Also covers the case of no block, where both counts are 0.
  if (m_itemBlockUsed == m_itemBlockSize) return new sAnimatedObjectItem(node, animator, respawnTime, soundId, active);
  void* slot = m_itemBlock[m_itemBlockUsed++].Bytes;
  return new (slot) sAnimatedObjectItem(node, animator, respawnTime, soundId, active);
}

void BaseSceneObject::deleteItem(sAnimatedObjectItem* item) {
  if (!item) return;
  // The address tells how the item was allocated. One inside the block gets only its destructor
  // call, since its bytes belong to the block and must not go to delete.
  const SItemSlot* slot = reinterpret_cast<const SItemSlot*>(item);
  if (m_itemBlock && slot >= m_itemBlock.get() && slot < m_itemBlock.get() + m_itemBlockSize)
    item->~sAnimatedObjectItem();
  else
    delete item;
}

void BaseSceneObject::SceneObjCreate(bool created, int type) {
  m_type = type;
  // One slot per record at the first pass; a later pass without a release adds its items
  // one by one.
  if (!m_itemBlock && !m_objects.empty()) {
    m_itemBlock.reset(new SItemSlot[m_objects.size()]);
    m_itemBlockSize = m_objects.size();
    m_itemBlockUsed = 0;
  }
  for (unsigned i = 0; i < m_objects.size(); ++i) {
    createItem(i, created);
    // Called for records without an item as well, and after createItem, because gateByRadius looks
    // at the item's node.
    SceneObjItemInit(i);
  }
}

// Also revives items that were created inactive or dropped for good. The culled flag is left for
// the next culling pass to settle.
void BaseSceneObject::SceneObjReset() {
  for (unsigned i = 0; i < m_items.size(); ++i) {
    sAnimatedObjectItem* item = m_items[i];
    if (!item) continue;
    item->m_state = AOB_APPEARING;
    item->m_timer = 0;
    playAnim(i, item, AOB_APPEARING, false);
    item->m_hidden = false;
    item->m_active = true;
  }
}

// Changes the clip only, not the state, so the state machine replaces it at its next transition.
void BaseSceneObject::SceneObjSetAnimBhv(unsigned record, eAnimatedObjectBHV behaviour) {
  if (record >= m_objects.size()) return;
  if (sAnimatedObjectItem* item = SceneObjGetItem(record)) playAnim(record, item, behaviour, true);
}

void BaseSceneObject::SceneObjRelease() {
  while (!m_items.empty()) {
    deleteItem(m_items.back());
    m_items.pop_back();
  }
  // Only after the loop above, as the destructors run on items lying inside this block.
  m_itemBlock.reset();
  m_itemBlockSize = m_itemBlockUsed = 0;
  for (TrackObject* object : m_objects) delete object;
  m_objects.clear();
  m_positions.clear();
  m_scales.clear();
  m_gates.clear();
  m_gateLanes.clear();
}

// Gates are made on first use: a type that never sets one keeps the list empty, and every record
// is tested.
void BaseSceneObject::setPickupGate(unsigned record, float radius2) {
  if (record >= m_positions.size()) return;
  if (m_gates.size() < m_positions.size()) {
    const size_t old = m_gates.size();
    m_gates.resize(m_positions.size(), NO_GATE);
    // Rounds up to whole blocks of 16 floats: 5 records need 2 blocks, 32 floats. The loop below
    // then fills lanes 5 to 7 as padding too.
    m_gateLanes.resize((m_gates.size() + 3) / 4 * 16);
    for (size_t r = old; r < m_gateLanes.size() / 4; ++r) setGateLanes(r);
  }
  m_gates[record] = radius2;
  setGateLanes(record);
}

// Record 5 lies in the block starting at 16, lane 1, so its x, y, z and gate go to 17, 21, 25 and
// 29.
void BaseSceneObject::setGateLanes(size_t record) {
  float* block = &m_gateLanes[record / 4 * 16];
  const size_t lane = record % 4;
  const bool present = record < m_gates.size();
  const vec position = present ? m_positions[record] : vec();
  block[lane] = position.X;
  block[4 + lane] = position.Y;
  block[8 + lane] = position.Z;
  block[12 + lane] = present ? m_gates[record] : -1.0f;
}

void BaseSceneObject::gateByRadius(unsigned record) {
  const sAnimatedObjectItem* item = SceneObjGetItem(record);
  // With a node the record stays ungated and is always tested.
  if (item && item->m_node) return;
  // The value -1 must be caught before squaring, which would turn it into a gate of 1.
  const int r = SceneObjGetRadius(static_cast<int>(record));
  // Radius -1 is never taken: no distance is below -1.
  setPickupGate(record, r == -1 ? -1.0f : SquaredRadius(r));
}
