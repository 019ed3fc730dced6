/*
 * Ties a tree of scene nodes to the services it runs on, such as the driver, mesh cache, loaders
 * and factories. References taken or created during construction are given back in the destructor,
 * whose order matters because some of these objects use others. update advances the clock and
 * sends the time down from Root, and the lookups walk the same tree. Nodes queued for deletion
 * stay in the tree until clearDeletionList runs. The active camera is held by a reference of its
 * own, apart from the tree.
 */
#include "scene/CSceneManager.h"

#include <strings.h>

#include "IDevice.h"
#include "gui/ICursorControl.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/batch/CBatchDriver.h"
#include "scene/mesh/CColladaBinaryFileLoader.h"
#include "scene/mesh/CMeshCache.h"
#include "scene/select/CSceneCollisionManager.h"
#include "scene/nodes/CSceneManagerRootNode.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNodeAnimatorFactory.h"
#include "scene/ISceneNodeFactory.h"
#include "scene/SceneServiceHooks.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

CSceneManager::CSceneManager(video::IVideoDriver* driver, const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                             gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui,
                             IMeshCache* meshCache)
    : CurrentRenderedNode(nullptr),
      CurrentRenderedData(nullptr),
      CurrentRenderedKey(0),
      NextRenderedNode(nullptr),
      NextRenderedData(nullptr),
      NextRenderedKey(0),
      Root(nullptr),
      Driver(driver),
      DeviceDriver(driver),
      BatchDriver(nullptr),
      FileSystem(fileSystem),
      GUIEnvironment(gui),
      CursorControl(cursorControl),
      CollisionManager(nullptr),
      MeshCache(meshCache),
      ActiveCamera(nullptr),
      CameraPosition(0, 0, 0),
      AmbientLight(0, 0, 0, 0),
      Parameters(nullptr),
      CurrentRenderPass(ERP_NONE),
      XMLSceneName(L"strova_scene"),
      XMLNodeName(L"node"),
      XMLTypeName(L"type"),
      XMLElementSeen(false),
      CullingEnabled(true),
      Clock(0.0f),
      HierarchyChanged(true),
      VisibilityChanged(true),
      CullingCalls(0),
      CulledCount(0),
      TraversedNodeCount(0),
      CompileRegistration(false) {
  if (driver) {
    // Batch capacities: the device's, or the defaults of a driver without a device.
    const SCreationParameters defaults;
    const SCreationParameters& params =
        driver->getDevice() ? driver->getDevice()->getCreationParameters() : defaults;
    BatchDriver = new video::CBatchDriver(params.batchSize1, params.batchSize2, driver);
  }
  if (driver) driver->setClearStencil(127);

  // The creation reference is the manager's hold on the root; the destructor or replaceRoot drops
  // it.
  Root = new CSceneManagerRootNode();
  Root->setSceneManager(this);
  RootList.push_back(Root);
  CullingEnabled = true;

  // Given back in the destructor through DeviceDriver, which starts as the same pointer.
  if (Driver) Driver->grab();
  if (CursorControl) CursorControl->grab();
  // The GUI environment is kept as given: its reference counting belongs to the GUI.
  if (MeshCache)
    MeshCache->grab();
  else
    MeshCache = new CMeshCache(driver);

  CollisionManager = new CSceneCollisionManager(this, driver);
  // The list takes over the creation reference, so no grab is needed to match the destructor's
  // drop.
  MeshLoaders.push_back(new CColladaBinaryFileLoader(this, FileSystem));

  // Either hook may be null; the manager is then built without that default factory.
  detail::SSceneServiceHooks& hooks = detail::sceneServiceHooks();
  ISceneNodeFactory* nodeFactory = hooks.createDefaultSceneNodeFactory
                                       ? hooks.createDefaultSceneNodeFactory(this, cursorControl, fileSystem)
                                       : nullptr;
  if (nodeFactory) {
    registerSceneNodeFactory(nodeFactory);
    // Registration took its own reference, so dropping the creation one leaves NodeFactories as
    // the holder.
    nodeFactory->drop();
  } else {
    os::Printer::logf(ELOG_WARNING, "No default scene node factory: only added factories make nodes.");
  }
  ISceneNodeAnimatorFactory* animatorFactory = hooks.createDefaultSceneNodeAnimatorFactory
                                                   ? hooks.createDefaultSceneNodeAnimatorFactory(this, cursorControl)
                                                   : nullptr;
  if (animatorFactory) {
    registerSceneNodeAnimatorFactory(animatorFactory);
    animatorFactory->drop();
  } else {
    os::Printer::logf(ELOG_WARNING, "No default scene node animator factory: only added factories make animators.");
  }

  setShadowColor(video::SColor(0, 0, 0, 150));
}

CSceneManager::~CSceneManager() {
  // Runs first because removing a queued node may call back into this manager, as a camera does to
  // clear ActiveCamera.
  clearDeletionList();
  if (CursorControl) CursorControl->drop();
  CursorControl = nullptr;
  if (CollisionManager) CollisionManager->drop();
  CollisionManager = nullptr;
  GUIEnvironment = nullptr;
  for (IMeshLoader* loader : MeshLoaders) loader->drop();
  MeshLoaders.clear();
  if (ActiveCamera) ActiveCamera->drop();
  ActiveCamera = nullptr;
  // One drop balances both cases: the grab on a cache passed in, or the creation reference of one
  // made here.
  if (MeshCache) MeshCache->drop();
  MeshCache = nullptr;
  for (ISceneNodeFactory* factory : NodeFactories) factory->drop();
  NodeFactories.clear();
  for (ISceneNodeAnimatorFactory* factory : AnimatorFactories) factory->drop();
  AnimatorFactories.clear();

  // The tree goes with the root unless others hold nodes of it.
  RootList.erase(Root);
  // Detached before the drop, so that a root still held elsewhere does not keep a pointer to the
  // destroyed manager.
  Root->setSceneManager(nullptr);
  Root->drop();
  Root = nullptr;

  // The batch driver was built on the driver, so it goes while the manager still holds the driver.
  if (BatchDriver) BatchDriver->drop();
  BatchDriver = nullptr;
  if (DeviceDriver) DeviceDriver->drop();
  DeviceDriver = Driver = nullptr;

  // The particle nodes fill these hooks when the first of them is made; a process that
  // never made one has no shared buffers to free.
  detail::SSceneServiceHooks& hooks = detail::sceneServiceHooks();
  if (hooks.deleteParticleSystemSharedBuffer) hooks.deleteParticleSystemSharedBuffer();
  if (hooks.deleteNewParticleSystemSharedBuffer) hooks.deleteNewParticleSystemSharedBuffer();

  Parameters.clear();
  while (!ShadowReceiverTargets.empty()) ShadowReceiverTargets.pop_back();
  TransparentList.clear();
  SolidList.clear();
  FileSystem = nullptr;
}

// Searches depth first, a node before its children, so among duplicate ids the first in that order
// wins. The Root default matters only for the outermost call, as children are passed on non-null.
ISceneNode* CSceneManager::getSceneNodeFromId(int id, ISceneNode* start) {
  if (!start) start = Root;
  if (start->getID() == id) return start;
  for (ISceneNode* child : start->getChildren())
    if (ISceneNode* found = getSceneNodeFromId(id, child)) return found;
  return nullptr;
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const char* uid, ISceneNode* start) {
  if (!start) start = Root;
  return start->getSceneNodeFromUID(uid);
}

// Compares without regard to case; a null name matches nothing and gives null after the whole
// walk.
ISceneNode* CSceneManager::getSceneNodeFromName(const char* name, ISceneNode* start) {
  if (!start) start = Root;
  if (name && strcasecmp(start->getName(), name) == 0) return start;
  for (ISceneNode* child : start->getChildren())
    if (ISceneNode* found = getSceneNodeFromName(name, child)) return found;
  return nullptr;
}

ISceneNode* CSceneManager::getSceneNodeFromType(uint32_t type, ISceneNode* start) {
  if (!start) start = Root;
  if (type == ESNT_ANY || start->getType() == type) return start;
  for (ISceneNode* child : start->getChildren())
    if (ISceneNode* found = getSceneNodeFromType(type, child)) return found;
  return nullptr;
}

// Appends to out without clearing it, parents before their children. ESNT_ANY collects the whole
// subtree, start included.
void CSceneManager::getSceneNodesFromType(uint32_t type, core::vector<ISceneNode*>& out, ISceneNode* start) {
  if (!start) start = Root;
  if (type == ESNT_ANY || start->getType() == type) out.push_back(start);
  for (ISceneNode* child : start->getChildren()) getSceneNodesFromType(type, out, child);
}

// The reference is held until the destructor. Registration order counts: later node factories are
// asked first.
void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factory) {
  if (!factory) return;
  factory->grab();
  NodeFactories.push_back(factory);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factory) {
  if (!factory) return;
  factory->grab();
  AnimatorFactories.push_back(factory);
}

const char* CSceneManager::getSceneNodeTypeName(uint32_t type) const {
  for (auto it = NodeFactories.rbegin(); it != NodeFactories.rend(); ++it)
    if (const char* name = (*it)->getCreateableSceneNodeTypeName(static_cast<E_SCENE_NODE_TYPE>(type))) return name;
  return nullptr;
}

// Asks the oldest factory first, unlike the node type lookup, so the earliest registered name
// wins.
const char* CSceneManager::getAnimatorTypeName(E_SCENE_NODE_ANIMATOR_TYPE type) const {
  for (ISceneNodeAnimatorFactory* factory : AnimatorFactories)
    if (const char* name = factory->getCreateableSceneNodeAnimatorTypeName(type)) return name;
  return nullptr;
}

// Newest factory first: one registered after the default can take over a type name by returning a
// node, or pass it on by returning null.
ISceneNode* CSceneManager::addSceneNode(const char* typeName, ISceneNode* parent) {
  if (!parent) parent = Root;
  for (auto it = NodeFactories.rbegin(); it != NodeFactories.rend(); ++it)
    if (ISceneNode* node = (*it)->addSceneNode(typeName, parent)) return node;
  return nullptr;
}

// The new camera is grabbed before the old one is dropped, since that drop may destroy the old
// camera and whatever only it kept alive. Null leaves the scene without an active camera.
void CSceneManager::setActiveCamera(ICameraSceneNode* camera) {
  if (camera == ActiveCamera) return;
  if (camera) camera->grab();
  if (ActiveCamera) ActiveCamera->drop();
  ActiveCamera = camera;
  notifyVisibilityChanged();
}

void CSceneManager::setShadowColor(video::SColor color) {
  for (video::SColor& corner : ShadowColors) corner = color;
}

bool CSceneManager::postEventFromUser(const SEvent& event) {
  return ActiveCamera ? ActiveCamera->onEvent(event) : false;
}

void CSceneManager::update(float timeMs, bool timeOnly) {
  if (timeMs == -123456.0f)
    Clock = static_cast<float>(os::Timer::getTime());
  else
    Clock += timeMs;
  const unsigned int ms = static_cast<unsigned int>(Clock);
  if (timeOnly) {
    Root->onUpdateTime(ms);
  } else {
    // Must stay open around the whole onAnimate call: the visits record into it, and closing it
    // makes that record the one the next pass follows. A time-only update leaves the kept order
    // alone.
    CAnimationPassOrder::Scope order(AnimationOrder);
    Root->onAnimate(ms);
  }
}

// The reference keeps the node valid until clearDeletionList, even if its parent lets go of it
// first.
void CSceneManager::addToDeletionQueue(ISceneNode* node) {
  if (!node) return;
  node->grab();
  DeletionList.push_back(node);
}

void CSceneManager::clearDeletionList() {
  // A removal may queue further nodes: take the queue first.
  core::vector<ISceneNode*> queue;
  queue.swap(DeletionList);
  for (ISceneNode* node : queue) {
    // Removed before the drop, so the queue's reference keeps the node alive throughout remove.
    // Nodes queued meanwhile wait for the next call.
    node->remove();
    node->drop();
  }
}

void CSceneManager::clear() {
  Root->removeAll();
  ShadowReceiverTargets.clear();
}

// Returns the previous pass so that a caller can restore it.
E_SCENE_NODE_RENDER_PASS CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) {
  const E_SCENE_NODE_RENDER_PASS previous = CurrentRenderPass;
  CurrentRenderPass = pass;
  return previous;
}

// The new manager shares this one's driver and mesh cache, and the caller owns its creation
// reference. If the root cannot be cloned, it keeps the empty root it was built with. Active
// camera and ambient light are not copied.
CSceneManager* CSceneManager::createNewSceneManager(bool cloneContent) {
  CSceneManager* manager = new CSceneManager(Driver, FileSystem, CursorControl, GUIEnvironment, MeshCache);
  if (cloneContent) {
    if (ISceneNode* copy = Root->clone()) manager->replaceRoot(copy);
  }
  return manager;
}

// Takes over the caller's reference without a grab. The root passed in must be non-null and must
// not depend on the old root to stay alive, since that one is dropped first.
void CSceneManager::replaceRoot(ISceneNode* root) {
  RootList.erase(Root);
  Root->setSceneManager(nullptr);
  Root->drop();
  Root = root;
  RootList.push_back(Root);
  Root->setSceneManager(this);
}

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  out->addString("Name", Root->getName(), false);
  out->addInt("Id", Root->getID(), false);
  out->addColorf("AmbientLight", AmbientLight, false);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  if (!in) return;
  Root->setName(in->getString("Name"));
  Root->setID(in->getInt("Id"));
  AmbientLight = in->getColorf("AmbientLight");
  // The root goes back to the identity transform, so its children's positions are world positions;
  // the absolute transform is updated after all three parts are set.
  Root->setPosition(core::vector3df(0, 0, 0));
  Root->setRotation(core::quaternion(0, 0, 0, 1));
  Root->setScale(core::vector3df(1, 1, 1));
  Root->setVisible(true);
  Root->setAutomaticCulling(ECT_OFF);
  Root->setIsDebugObject(false);
  Root->updateAbsolutePosition(false);
}

}  // namespace scene
}  // namespace strova
