// The scene helper's node functions: searches, visibility, type names, cameras, removal by
// type, the mesh node of a subtree, and lights and meshes added under the root.
#include "game/render/SceneHelper.h"

#include <cstring>

#include "collada/database/ColladaNodeTypes.h"
#include "os/Printer.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"

using namespace strova;

namespace {

const uint32_t kColladaCamera = scene::makeSceneNodeType('d', 'a', 'e', 'c');

struct STypeName {
  // Four code characters plus the terminating zero.
  const char code[5];
  const char* name;
};
// Codes are case-sensitive: "daem" and "daeM" are different types. Keep the size equal to the
// number of entries, since an extra slot would be zero-filled and carry a null name.
const STypeName aNodeTypeNames[30] = {
    {"amsh", "ANIMATED_MESH"}, {"any_", "ANY"}, {"bgsn", "BATCH_GRID_SCENE_NODE"}, {"basn", "BATCH_SCENE_NODE"},
    {"bill", "BILLBOARD"}, {"cam_", "CAMERA"}, {"camF", "CAMERA_FPS"}, {"camM", "CAMERA_MAYA"},
    {"camT", "CAMERA_TARGET"}, {"daec", "COLLADA_CAMERA"}, {"daef", "COLLADA_FORCE"}, {"daem", "COLLADA_MESH"},
    {"daeM", "COLLADA_MODULAR_SKIN_MESH"}, {"daen", "COLLADA_NODE"}, {"daep", "COLLADA_PARTICLE_SYSTEM"},
    {"daer", "COLLADA_ROOT"}, {"daes", "COLLADA_SKIN_MESH"}, {"cube", "CUBE"}, {"dmmy", "DUMMY_TRANSFORMATION"},
    {"emty", "EMPTY"}, {"lght", "LIGHT"}, {"mesh", "MESH"}, {"ptcl", "PARTICLE_SYSTEM"}, {"smgr", "SCENE_MANAGER"},
    {"shdw", "SHADOW_VOLUME"}, {"sky_", "SKY_BOX"}, {"sphr", "SPHERE"}, {"terr", "TERRAIN"}, {"text", "TEXT"},
    {"unkn", "UNKNOWN"},
};

}  // namespace

scene::CSceneManager* SceneHelper::SceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

// The candidate is compared by address and never read, so a null one simply gives false.
bool SceneHelper::IsNodeChildOf(ISceneNode* node, ISceneNode* candidate) {
  if (!node) return false;
  for (ISceneNode* child : node->getChildren())
    if (child == candidate || IsNodeChildOf(child, candidate)) return true;
  return false;
}

scene::ISceneNode* SceneHelper::FindNodeByName(ISceneNode* start, const char* name) {
  scene::CSceneManager* smgr = SceneManager();
  return smgr ? smgr->getSceneNodeFromName(name, start) : nullptr;
}

void SceneHelper::SetVisibleAll(bool visible, ISceneNode* node) {
  if (!node) return;
  node->setVisible(visible);
  for (ISceneNode* child : node->getChildren()) SetVisibleAll(visible, child);
}

// Packs each entry's characters into a code until one matches. The result points to a string
// literal, which the caller must not free.
const char* SceneHelper::GetType(uint32_t type) {
  for (const STypeName& entry : aNodeTypeNames)
    if (scene::makeSceneNodeType(entry.code[0], entry.code[1], entry.code[2], entry.code[3]) == type)
      return entry.name;
  return nullptr;
}

scene::ISceneNode* SceneHelper::GetColladaCamera(const char* name, ISceneNode* start) {
  scene::CSceneManager* smgr = SceneManager();
  if (!smgr) return nullptr;
  ISceneNode* named = smgr->getSceneNodeFromName(name, start);
  // When the name is not found, named is null and the search widens to the whole tree, so a
  // non-null result does not prove that the name exists.
  return smgr->getSceneNodeFromType(kColladaCamera, named);
}

scene::ISceneNode* SceneHelper::SetActiveColladaCamera(const char* name, ISceneNode* start) {
  ISceneNode* camera = GetColladaCamera(name, start);
  // The downcast relies on GetColladaCamera searching by camera type alone; a null camera stays
  // null through it and is still passed on.
  if (scene::CSceneManager* smgr = SceneManager()) smgr->setActiveCamera(static_cast<scene::ICameraSceneNode*>(camera));
  return camera;
}

// Works depth first, children before their parent. The node passed in is never tested against
// type, so it stays even when it matches.
void SceneHelper::RemoveChildNodeType(ISceneNode* node, uint32_t type) {
  if (!node) return;
  // The next child is kept before anything can change the list.
  ISceneNode* child = node->getChildren().front();
  while (child) {
    ISceneNode* next = child->SiblingLink.Next;
    RemoveChildNodeType(child, type);
    // The child may be destroyed by this call, so nothing may read it afterwards; the loop goes on
    // from next.
    if (child->getType() == type) child->remove();
    child = next;
  }
}

// Each search covers the whole subtree before the next type is tried, so type outranks depth: a
// "mesh" three levels down wins over a "daem" directly below node.
scene::ISceneNode* SceneHelper::GetMeshFromNode(ISceneNode* node) {
  if (!node) return nullptr;
  if (ISceneNode* mesh = node->getSceneNodeFromType(scene::ESNT_MESH)) return mesh;
  if (ISceneNode* mesh = node->getSceneNodeFromType(collada::ESNT_COLLADA_MESH)) return mesh;
  return node->getSceneNodeFromType(collada::ESNT_COLLADA_SKIN_MESH);
}

scene::ISceneNode* SceneHelper::AddGenericLight(const core::vector3df& position) {
  scene::CSceneManager* smgr = SceneManager();
  if (!smgr) return nullptr;
  ISceneNode* node = smgr->addSceneNode("light", smgr->getRootSceneNode());
  if (!node) return nullptr;
  // The type is checked before the cast to a light; a node of another type skips the light
  // settings but is still positioned and returned.
  if (node->getType() == scene::ESNT_LIGHT) {
    video::CLight& light = *static_cast<scene::CLightSceneNode*>(node)->getLight();
    light.Type = video::ELT_POINT;
    light.DiffuseColor = video::SColorf(1.0f, 1.0f, 1.0f, 1.0f);
    light.AmbientColor = video::SColorf(0.11764707f, 0.11764707f, 0.11764707f, 1.0f);
    light.Attenuation = core::vector3df(1.0f, 0.0f, 0.0f);
  }
  node->setPosition(position);
  return node;
}

scene::ISceneNode* SceneHelper::AddMeshToScene(const boost::intrusive_ptr<scene::IMesh>& mesh,
                                               const core::vector3df& position, const char* name) {
  scene::CSceneManager* smgr = SceneManager();
  // Without a scene manager no node is created, so the null check below also guarantees that smgr
  // can be used after it.
  ISceneNode* node = smgr ? new scene::CMeshSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(),
                                                      core::vector3df(1, 1, 1))
                          : nullptr;
  if (!node) {
    os::Printer::log("Error creating node", "The scene won't be created.", ELOG_ERROR);
    return nullptr;
  }
  if (name) node->setName(name);
  node->setPosition(position);
  // The root must take its reference before drop gives up the one from creation, or the node would
  // be destroyed. The returned pointer is therefore borrowed: the caller must not drop it, and it
  // is valid only while something else, such as the tree, holds the node.
  smgr->getRootSceneNode()->addChild(node);
  node->drop();  // the tree owns it
  return node;
}
