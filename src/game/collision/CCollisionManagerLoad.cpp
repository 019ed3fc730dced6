// Building the collision store from a track's collision scene and level scene, and
// switching its dynamic pieces by name.
#include <android/log.h>

#include <cstring>
#include <strings.h>

#include "collada/database/ColladaNodeTypes.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/CQuadTreeTriangleSelector.h"
#include "game/collision/CustomOctTreeTriangleSelector.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "scene/select/COctTreeTriangleSelector.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/ISceneNode.h"

using strova::scene::ISceneNode;

namespace {

const char* const kTag = "CollisionManager";
const int MIN_SECTIONS_PER_NODE = 2;
// Four levels of halving in x and z allow up to 4^4 = 256 leaves.
const int WALL_TREE_DEPTH = 4;
const float FLOOR_RANGE_MARGIN = 50.0f;

// name must not be null. The copy belongs to the entry that stores it and is released with
// CustomFree in the destructor. A failed allocation gives null, so readers of m_name test it
// first.
char* copyName(const char* name) {
  const size_t length = std::strlen(name);
  char* copy = static_cast<char*>(CustomAlloc(static_cast<unsigned>(length + 1)));
  if (copy) std::memcpy(copy, name, length + 1);
  return copy;
}

// dynamic_cast gives null both for a null node and for one that is not a mesh scene node, so
// callers need a single test on the mesh. The returned pointer holds a reference while a selector
// is built.
boost::intrusive_ptr<strova::scene::IMesh> meshOf(ISceneNode* meshNode) {
  strova::scene::IMeshSceneNode* node = dynamic_cast<strova::scene::IMeshSceneNode*>(meshNode);
  return node ? node->getMesh() : nullptr;
}

}  // namespace

CCollisionManager* CCollisionManager::s_pInstance = nullptr;

ISceneNode* FindCollisionMeshNode(ISceneNode* node) {
  if (!node) return nullptr;
  // The plain mesh type is tried first; a Collada mesh is looked for when that search finds
  // nothing.
  ISceneNode* found = node->getSceneNodeFromType(strova::scene::ESNT_MESH);
  if (!found) found = node->getSceneNodeFromType(strova::collada::ESNT_COLLADA_MESH);
  return found;
}

CCollisionManager::CCollisionManager(ISceneNode* collisionRoot, ISceneNode* levelRoot)
    : m_collisionRoot(collisionRoot), m_floorRangeMin(0), m_floorRangeMax(0), m_lodSelector(nullptr) {
  std::memset(static_cast<void*>(m_floorSections), 0, sizeof(m_floorSections));
  if (m_collisionRoot) {
    // The main pieces load before the dynamic ones and so take index 0.
    // ResetWallAndFloorCollisionState relies on this to skip them, and the queries, walking from
    // the last entry backwards, reach dynamic pieces first.
    LoadMainFloor();
    LoadMainWall();
    LoadDynamicWallCollision();
    LoadDynamicFloorCollision();
  } else {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no collision scene: the track has no floor or walls");
  }
  LoadLevelGeometry(levelRoot);
}

// The constructor stores the root without taking a reference and the destructor drops one, so the
// caller's reference passes to the manager. The selectors were built on the root or its children
// and are released before it.
CCollisionManager::~CCollisionManager() {
  for (size_t i = m_floorSelectors.size(); i-- > 0;) {
    if (m_floorSelectors[i].m_selector) m_floorSelectors[i].m_selector->drop();
    CustomFree(m_floorSelectors[i].m_name);
  }
  for (size_t i = m_wallSelectors.size(); i-- > 0;) {
    if (m_wallSelectors[i].m_selector) m_wallSelectors[i].m_selector->drop();
    CustomFree(m_wallSelectors[i].m_name);
  }
  if (m_lodSelector) m_lodSelector->drop();
  if (m_collisionRoot) m_collisionRoot->drop();
}

void CCollisionManager::GrowFloorRange(const ISceneNode& meshNode) {
  // The range starts at 0 to 0 and can just widen, so it contains height 0 throughout. A floor
  // from Y 10 to 60 makes it -40 to 110; one from 100 to 200 alone makes it 0 to 250. Floor rays
  // are clipped to it.
  const strova::core::aabbox3df& box = meshNode.getTransformedBoundingBox();
  if (box.MinEdge.Y - FLOOR_RANGE_MARGIN < m_floorRangeMin) m_floorRangeMin = box.MinEdge.Y - FLOOR_RANGE_MARGIN;
  if (box.MaxEdge.Y + FLOOR_RANGE_MARGIN > m_floorRangeMax) m_floorRangeMax = box.MaxEdge.Y + FLOOR_RANGE_MARGIN;
}

void CCollisionManager::LoadMainFloor() {
  ISceneNode* node = m_collisionRoot->getSceneNodeFromName("Collision_Floor");
  ISceneNode* meshNode = FindCollisionMeshNode(node);
  const boost::intrusive_ptr<strova::scene::IMesh> mesh = meshOf(meshNode);
  if (!mesh) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no \"Collision_Floor\" mesh: the track has no main floor");
    return;
  }
  GrowFloorRange(*meshNode);
  // The selector is tied to the collision root because the floor's own node is removed below. The
  // name is copied and the range grown before that for the same reason.
  FloorTriangleSelector entry = {
      new CustomOctTreeTriangleSelector(mesh.get(), m_collisionRoot, MIN_SECTIONS_PER_NODE), true,
      copyName(node->getName())};
  m_floorSelectors.push_back(entry);
  m_mainFloorEntries = 1;
  node->setVisible(false);
  node->remove();
}

void CCollisionManager::LoadMainWall() {
  ISceneNode* node = m_collisionRoot->getSceneNodeFromName("Collision_Wall");
  const boost::intrusive_ptr<strova::scene::IMesh> mesh = meshOf(FindCollisionMeshNode(node));
  if (!mesh) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no \"Collision_Wall\" mesh: the track has no main walls");
    return;
  }
  WallTriangleSelector entry = {new CQuadTreeTriangleSelector(mesh.get(), m_collisionRoot, WALL_TREE_DEPTH), true,
                                copyName(node->getName())};
  m_wallSelectors.push_back(entry);
  m_mainWallEntries = 1;
  node->setVisible(false);
  node->remove();
}

void CCollisionManager::LoadDynamicWallCollision() {
  for (ISceneNode* child : m_collisionRoot->getChildren()) {
    // The match is case-sensitive and may fall anywhere in the name.
    if (!std::strstr(child->getName(), "CollisionWall_")) continue;
    const boost::intrusive_ptr<strova::scene::IMesh> mesh = meshOf(FindCollisionMeshNode(child));
    if (!mesh) {
      __android_log_print(ANDROID_LOG_WARN, kTag, "dynamic wall \"%s\" has no mesh: skipped", child->getName());
      continue;
    }
    // A dynamic wall starts disabled and is tied to its own child node, which stays in the scene.
    WallTriangleSelector entry = {new CQuadTreeTriangleSelector(mesh.get(), child, WALL_TREE_DEPTH), false,
                                  copyName(child->getName())};
    m_wallSelectors.push_back(entry);
  }
}

void CCollisionManager::LoadDynamicFloorCollision() {
  for (ISceneNode* child : m_collisionRoot->getChildren()) {
    if (!std::strstr(child->getName(), "CollisionFloor_")) continue;
    ISceneNode* meshNode = FindCollisionMeshNode(child);
    const boost::intrusive_ptr<strova::scene::IMesh> mesh = meshOf(meshNode);
    if (!mesh) {
      __android_log_print(ANDROID_LOG_WARN, kTag, "dynamic floor \"%s\" has no mesh: skipped", child->getName());
      continue;
    }
    FloorTriangleSelector entry = {new CustomOctTreeTriangleSelector(mesh.get(), child, MIN_SECTIONS_PER_NODE),
                                   false, copyName(child->getName())};
    m_floorSelectors.push_back(entry);
    // The switch looks the name up among the stored entries, so the push must come first. Floors
    // with "shortcut" in the name thus start enabled, the others disabled.
    if (std::strstr(child->getName(), "shortcut")) SetDynamicFloorCollisionState(child->getName(), true);
    GrowFloorRange(*meshNode);
  }
}

void CCollisionManager::LoadLevelGeometry(ISceneNode* levelRoot) {
  // A null level scene passes through the null checks to the same warning as a missing mesh, and
  // m_lodSelector stays null.
  ISceneNode* node = levelRoot ? levelRoot->getSceneNodeFromName("LOD_low") : nullptr;
  const boost::intrusive_ptr<strova::scene::IMesh> mesh = meshOf(FindCollisionMeshNode(node));
  if (!mesh) {
    __android_log_print(ANDROID_LOG_WARN, kTag, "no \"LOD_low\" mesh: the line of sight is always clear");
    return;
  }
  m_lodSelector = new strova::scene::COctTreeTriangleSelector(mesh.get(), levelRoot, MIN_SECTIONS_PER_NODE, false);
}

namespace {
template <typename Entry>
void setStateByName(strova::core::vector<Entry>& entries, const char* name, bool enabled) {
  if (!name) return;
  // Case is ignored and the loop goes on after a match, so entries sharing a name switch together.
  // The main pieces are in the same lists and answer to their names too.
  for (Entry& e : entries)
    if (e.m_name && strcasecmp(e.m_name, name) == 0) e.m_enabled = enabled;
}
}  // namespace

void CCollisionManager::SetDynamicWallCollisionState(const char* name, bool enabled) {
  setStateByName(m_wallSelectors, name, enabled);
}

void CCollisionManager::SetDynamicFloorCollisionState(const char* name, bool enabled) {
  setStateByName(m_floorSelectors, name, enabled);
}

// Counting starts after the main entries, so these keep their state, as do floors with "shortcut"
// in the name. A floor without a name is switched like the rest; its null test must come before
// strstr.
void CCollisionManager::ResetWallAndFloorCollisionState(bool enabled) {
  for (size_t i = m_mainWallEntries; i < m_wallSelectors.size(); ++i) m_wallSelectors[i].m_enabled = enabled;
  for (size_t i = m_mainFloorEntries; i < m_floorSelectors.size(); ++i)
    if (!m_floorSelectors[i].m_name || !std::strstr(m_floorSelectors[i].m_name, "shortcut"))
      m_floorSelectors[i].m_enabled = enabled;
}
