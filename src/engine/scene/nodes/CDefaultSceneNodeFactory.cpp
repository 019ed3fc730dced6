/*
 * Turns a type code, or a name first resolved to a code, into a freshly allocated scene node with
 * default settings. Both addSceneNode forms end in the switch of createNode, which is the only
 * place nodes are built; a null result passes straight through to the caller. SupportedTypes,
 * filled once in the constructor, serves the name lookup and the listing by index, but createNode
 * does not consult it, so the table and the switch have to be kept in step by hand. The scene
 * manager supplies the driver, the collision manager and the active camera slot, and may be null.
 */
#include "scene/nodes/CDefaultSceneNodeFactory.h"

#include <cstring>

#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/nodes/CBillboardSceneNode.h"
#include "scene/CCameraSceneNode.h"
#include "scene/nodes/CDummyTransformationSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/CSceneManager.h"
#include "scene/animators/CSceneNodeAnimatorCameraFPS.h"
#include "scene/animators/CSceneNodeAnimatorCameraMaya.h"
#include "scene/nodes/CSkyBoxSceneNode.h"
#include "scene/nodes/CTerrainSceneNode.h"
#include "scene/nodes/CTextSceneNode.h"
#include "scene/mesh/GeometryCreator.h"
#include "scene/SceneServiceHooks.h"

namespace strova {
namespace scene {

namespace {

// Each attribute is one bit, as in the terrain case below: 0x60003 has bits 0, 1, 17 and 18 set,
// four attributes in all.
const unsigned int kMeshMask = 0x60003;  // position, texture coordinate 0, normal, colour 0

// Wraps a mesh in a node with id -1 at the origin, unrotated and at scale 1. A null mesh is
// accepted: the node then registers nothing until setMesh gives it one.
ISceneNode* meshNode(const boost::intrusive_ptr<IMesh>& mesh) {
  return new CMeshSceneNode(mesh, -1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1),
                            core::vector3df(1, 1, 1));
}

}  // namespace

// The order of this table is the index order callers see: index 0 is "cube" and index 15 is
// "cameraFPS". A new kind needs an entry here and a case in createNode; with the entry alone its
// name resolves, yet addSceneNode returns null for it.
CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(CSceneManager* manager, gui::ICursorControl* cursorControl,
                                                   const boost::intrusive_ptr<io::IFileSystem>& fileSystem)
    : Manager(manager), CursorControl(cursorControl), FileSystem(fileSystem) {
  SupportedTypes = {{ESNT_CUBE, "cube"},
                    {ESNT_SPHERE, "sphere"},
                    {ESNT_TEXT, "text"},
                    {ESNT_TERRAIN, "terrain"},
                    {ESNT_SKY_BOX, "skyBox"},
                    {ESNT_SHADOW_VOLUME, "shadowVolume"},
                    {ESNT_MESH, "mesh"},
                    {ESNT_LIGHT, "light"},
                    {ESNT_EMPTY, "empty"},
                    {ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
                    {ESNT_CAMERA, "camera"},
                    {ESNT_BILLBOARD, "billBoard"},
                    {ESNT_ANIMATED_MESH, "animatedMesh"},
                    {ESNT_PARTICLE_SYSTEM, "particleSystem"},
                    {ESNT_CAMERA_MAYA, "cameraMaya"},
                    {ESNT_CAMERA_FPS, "cameraFPS"}};
}

// The held file system is released here, where its type is complete; the header only
// forward-declares it.
CDefaultSceneNodeFactory::~CDefaultSceneNodeFactory() {}

// Returns a node carrying its creation reference, which addSceneNode either hands to the caller or
// drops, or null when the kind cannot be made.
ISceneNode* CDefaultSceneNodeFactory::createNode(uint32_t type) {
  video::IVideoDriver* driver = Manager ? Manager->getVideoDriver() : nullptr;
  switch (type) {
    case ESNT_CUBE:
      // The mesh creators build with the driver, so without one the cube and the sphere yield null
      // instead of a node with no mesh.
      return driver ? meshNode(createCubeMesh(kMeshMask, driver, 1.0f)) : nullptr;
    case ESNT_SPHERE:
      return driver ? meshNode(createSphereMesh(kMeshMask, driver, 5.0f, 16, 16)) : nullptr;
    case ESNT_MESH:
      return meshNode(nullptr);
    case ESNT_EMPTY:
      return new CEmptySceneNode(-1);
    case ESNT_DUMMY_TRANSFORMATION:
      return new CDummyTransformationSceneNode(-1);
    case ESNT_CAMERA:
    case ESNT_CAMERA_MAYA:
    // The three camera kinds share one camera node and differ just in the animator attached; a
    // plain ESNT_CAMERA leaves animator null.
    case ESNT_CAMERA_FPS: {
      CCameraSceneNode* camera =
          new CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false);
      ISceneNodeAnimator* animator = nullptr;
      if (type == ESNT_CAMERA_MAYA)
        animator = new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.0f, 200.0f, 1500.0f);
      else if (type == ESNT_CAMERA_FPS)
        animator = new CSceneNodeAnimatorCameraFPS(CursorControl, 100.0f, 500.0f, 0.0f, nullptr, 0, false);
      if (animator) {
        camera->addAnimator(animator);
        // The camera keeps its own reference to the animator, so the creation reference is given
        // up here; without this drop the animator would outlive its camera.
        animator->drop();
      }
      // Happens before the camera has a parent, and for each camera made: creating a second one
      // takes the active role from the first.
      if (Manager) Manager->setActiveCamera(camera);
      return camera;
    }
    case ESNT_PARTICLE_SYSTEM: {
      // Particle nodes come from a creator function installed in the service hooks. Until one is
      // installed this kind logs a warning and yields null.
      detail::SSceneServiceHooks& hooks = detail::sceneServiceHooks();
      if (!hooks.createParticleSystemSceneNode) {
        os::Printer::logf(ELOG_WARNING, "No particle system node creator: no particle system node made.");
        return nullptr;
      }
      return hooks.createParticleSystemSceneNode(Manager);
    }
    case ESNT_TEXT:
      // The node starts without a font and with sample text, so the caller has both to set.
      return new CTextSceneNode(-1, nullptr, Manager ? Manager->getSceneCollisionManager() : nullptr,
                                core::vector3df(0, 0, 0), L"example", video::SColor(0x64FFFFFF));
    case ESNT_TERRAIN:
      // Second texture coordinates only; at most 17 levels (clamped on load), patches of 17.
      return new CTerrainSceneNode(FileSystem, -1, 1u << video::EVA_TEXCOORD1, 17, ETPS_17, core::vector3df(0, 0, 0),
                                   core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1));
    case ESNT_SKY_BOX:
      return new CSkyBoxSceneNode(driver, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -1);
    case ESNT_LIGHT:
      return new CLightSceneNode(true);  // owns a new default light
    case ESNT_BILLBOARD:
      return new CBillboardSceneNode(driver, -1, core::vector3df(0, 0, 0), core::dimension2d<float>(0, 0),
                                     video::SColor(0xFFFFFFFF), video::SColor(0xFFFFFFFF));
    case ESNT_ANIMATED_MESH:
      return new CAnimatedMeshSceneNode(nullptr, -1, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1),
                                        core::vector3df(1, 1, 1));
    default:  // the shadow volume is listed but made only by its mesh node
      return nullptr;
  }
}

// With a parent, addChild takes the parent's own reference and the drop releases the creation one,
// leaving the parent as owner. The order matters: dropping first would destroy the node before it
// could be attached.
ISceneNode* CDefaultSceneNodeFactory::addSceneNode(uint32_t type, ISceneNode* parent) {
  ISceneNode* node = createNode(type);
  if (node && parent) {
    parent->addChild(node);
    node->drop();
  }
  return node;
}

// An unknown or null name becomes ESNT_UNKNOWN, for which createNode has no case, so the result is
// null and the parent is untouched.
ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const char* typeName, ISceneNode* parent) {
  return addSceneNode(getTypeFromName(typeName), parent);
}

// Scans the table from the front and compares case as well: "skyBox" is found, "skybox" is not.
uint32_t CDefaultSceneNodeFactory::getTypeFromName(const char* name) const {
  if (!name) return ESNT_UNKNOWN;
  for (const SSceneNodeTypePair& pair : SupportedTypes)
    if (pair.TypeName == name) return pair.Type;
  return ESNT_UNKNOWN;
}

// Valid indices run from 0 to the type count minus 1. With the 16 entries of the constructor,
// index 16 gives ESNT_UNKNOWN.
uint32_t CDefaultSceneNodeFactory::getCreateableSceneNodeType(unsigned int index) const {
  return index < SupportedTypes.size() ? SupportedTypes[index].Type : static_cast<uint32_t>(ESNT_UNKNOWN);
}

// The pointer refers to the string inside the table, so it stays valid as long as the factory
// lives; an index past the end gives null.
const char* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(unsigned int index) const {
  return index < SupportedTypes.size() ? SupportedTypes[index].TypeName.c_str() : nullptr;
}

// The reverse of getTypeFromName, with the same lifetime for the returned string; null for a code
// that is not listed.
const char* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(E_SCENE_NODE_TYPE type) const {
  for (const SSceneNodeTypePair& pair : SupportedTypes)
    if (pair.Type == static_cast<uint32_t>(type)) return pair.TypeName.c_str();
  return nullptr;
}

}  // namespace scene
}  // namespace strova
