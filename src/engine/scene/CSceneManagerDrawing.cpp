// Drawing a frame: the driver, the active camera, registration, the shadow receiver
// targets, then the render lists pass by pass and the deletion queue.
#include <algorithm>

#include "core/heapsort.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/nodes/IShadowVolumeSceneNode.h"
#include "video/ERenderStates.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

namespace {

// Driver option: depth writes allowed on transparent geometry.
const unsigned int AllowZWriteOnTransparentOption = 128;

// The key published with an entry: its own for the kinds that carry one.
template <typename T>
int keyOf(const T&) {
  return 0;
}
template <>
int keyOf<SDefaultNodeEntry>(const SDefaultNodeEntry& entry) {
  return entry.Key;
}
template <>
int keyOf<STransparentNodeEntry>(const STransparentNodeEntry& entry) {
  return entry.Key;
}

// The pass a list of this kind is drawn as: the transparent kind always as its own pass,
// the default kind as the solid pass unless it is drawn as the transparent one (a list of
// default entries that a subclass draws after the solid geometry).
template <typename T>
E_SCENE_NODE_RENDER_PASS passOf(E_SCENE_NODE_RENDER_PASS pass) {
  return pass;
}
template <>
E_SCENE_NODE_RENDER_PASS passOf<SDefaultNodeEntry>(E_SCENE_NODE_RENDER_PASS pass) {
  return pass == ERP_TRANSPARENT ? ERP_TRANSPARENT : ERP_SOLID;
}
template <>
E_SCENE_NODE_RENDER_PASS passOf<STransparentNodeEntry>(E_SCENE_NODE_RENDER_PASS) {
  return ERP_TRANSPARENT;
}

// Entries that break ties by registration order learn their place first.
template <typename T>
void numberEntries(core::vector<T>&) {}
template <typename T>
void numberOrderedEntries(core::vector<T>& list) {
  for (size_t i = 0; i < list.size(); ++i) list[i].Order = static_cast<uint32_t>(i);
}
void numberEntries(core::vector<SDefaultNodeEntry>& list) { numberOrderedEntries(list); }
void numberEntries(core::vector<STransparentNodeEntry>& list) { numberOrderedEntries(list); }

template <typename T>
void sortList(core::vector<T>& list) {
  numberEntries(list);
  core::heapsort(list.data(), static_cast<int>(list.size()));
}

// SDefaultNodeEntry's order between two entries without a material: keys descending, then
// the node's address, then registration order. Inline, where the entry's own comparison
// is a call per pair that also looks at materials and vertex counts.
bool drawnBeforeWithoutMaterial(const SDefaultNodeEntry& a, const SDefaultNodeEntry& b) {
  if (a.Key != b.Key) return a.Key > b.Key;
  if (a.Node != b.Node) return reinterpret_cast<uintptr_t>(a.Node) < reinterpret_cast<uintptr_t>(b.Node);
  return a.Order < b.Order;
}

// Nodes that draw their own materials (a mesh node's buffers) file without one. Every
// entry differs in registration order, so there is one sorted order and any sort finds
// the one the heap sort does; the memo gives it back while the frame files as the last.
void sortList(core::vector<SDefaultNodeEntry>& list, CDrawOrderMemo& memo) {
  const bool withoutMaterials =
      std::none_of(list.begin(), list.end(), [](const SDefaultNodeEntry& entry) { return entry.Material != nullptr; });
  if (!withoutMaterials) {
    sortList<SDefaultNodeEntry>(list);
    return;
  }
  numberEntries(list);
  if (memo.reorder(list)) return;
  // A function object, not the function's address: the sort inlines it.
  const auto before = [](const SDefaultNodeEntry& a, const SDefaultNodeEntry& b) {
    return drawnBeforeWithoutMaterial(a, b);
  };
  if (!std::is_sorted(list.begin(), list.end(), before)) std::sort(list.begin(), list.end(), before);
  memo.keep(list);
}

// Two materials draw as one batch: the same object, or the same draw-sort key and
// render-state hash for their current techniques.
bool sameMaterialState(const video::CMaterial* a, const video::CMaterial* b) {
  if (a == b) return true;
  if (a->getHashCode() != b->getHashCode()) return false;
  const video::CMaterialRenderer* ra = a->Renderer.get();
  const video::CMaterialRenderer* rb = b->Renderer.get();
  if (!ra || !rb) return ra == rb;
  return ra->refreshRenderStateHashCode(a->getTechnique()) == rb->refreshRenderStateHashCode(b->getTechnique());
}

}  // namespace

void CSceneManager::drawAll(ISceneNode* start) {
  video::IVideoDriver* driver = DeviceDriver;
  drawInit(driver);
  setupCamera();
  registerSceneNodes(start);
  drawShadowReceivers();
  renderLists(driver);
  publishFrameStatistics();
}

void CSceneManager::drawAll(const core::vector<ISceneNode*>& starts) {
  // Whatever driver is current stays current.
  video::IVideoDriver* driver = Driver;
  drawInit(driver);
  setupCamera();
  registerSceneNodes(starts);
  drawShadowReceivers();
  renderLists(driver);
  publishFrameStatistics();
}

void CSceneManager::publishFrameStatistics() {
  CurrentRenderPass = ERP_NONE;
  Parameters.setAttribute("calls", CullingCalls);
  Parameters.setAttribute("culled", CulledCount);
  Parameters.setAttribute("traversed_nodes", TraversedNodeCount);
  resetFrameStatistics();
}

void CSceneManager::drawInit(video::IVideoDriver* driver) {
  Driver = driver;
  Parameters.setAttribute("drawn", 0);
  const bool zWrite =
      Parameters.existsAttribute("Allow_ZWrite_On_Transparent") && Parameters.getBool("Allow_ZWrite_On_Transparent");
  if (Driver) Driver->setOption(AllowZWriteOnTransparentOption, zWrite);
}

void CSceneManager::setupCamera() {
  CameraPosition = core::vector3df(0, 0, 0);
  if (!ActiveCamera) return;
  ActiveCamera->onRegisterSceneNode();
  CameraPosition = ActiveCamera->getAbsolutePosition();
}

template <typename T>
void CSceneManager::publishEntries(const core::vector<T>& list, std::size_t i) {
  const T& current = list[i];
  const T& next = list[i + 1];
  CurrentRenderedNode = current.Node;
  CurrentRenderedData = current.RenderData;
  CurrentRenderedKey = keyOf(current);
  NextRenderedNode = next.Node;
  NextRenderedData = next.RenderData;
  NextRenderedKey = keyOf(next);
}

template <typename T>
void CSceneManager::renderList(E_SCENE_NODE_RENDER_PASS pass, core::vector<T>& list, bool clear, bool cull) {
  CurrentRenderPass = passOf<T>(pass);
  const std::size_t count = list.size();
  list.emplace_back();
  // Indices, not iterators: a render may file further entries and move the storage.
  for (std::size_t i = 0; i < count; ++i) {
    // Two entries ahead: their nodes' lines arrive while this one draws. The lines beyond
    // a node that its render reads (its mesh and buffers) were asked for as the frame
    // registered it, and a node's render is the second read of them this frame: asking
    // again costs more than it brings.
    if (i + 2 < count) ISceneNode::prefetchWalkedLines(list[i + 2].Node);
    publishEntries(list, i);
    ISceneNode* node = list[i].Node;
    if (cull && isCulled(node)) continue;
    node->render(list[i].RenderData);
  }
  if (clear)
    list.clear();
  else
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(count));
}

template <typename T>
void CSceneManager::renderListAutoBatching(E_SCENE_NODE_RENDER_PASS pass, core::vector<T>& list, bool clear) {
  if (list.empty()) return;
  CurrentRenderPass = passOf<T>(pass);
  const std::size_t count = list.size();
  list.emplace_back();
  const int limit = Driver ? Driver->getBatchVertexLimit() : 0;
  bool batching = Driver && (Driver->getOptions() & video::IVideoDriver::EVDO_BATCHING) != 0;
  bool previousJoins = false;
  for (std::size_t i = 0; i < count; ++i) {
    publishEntries(list, i);
    const T& current = list[i];
    const T& next = list[i + 1];
    // Signed: a node that cannot tell its count (-1) is never too big.
    const bool tooBig = current.Node->getRenderVertexCount(current.RenderData) > limit;
    const bool joins = !tooBig && next.Node && next.Node->getRenderVertexCount(next.RenderData) <= limit &&
                       current.Material && next.Material &&
                       sameMaterialState(current.Material.get(), next.Material.get());
    if (Driver) {
      if (batching) {
        if (tooBig || (!previousJoins && !joins)) {
          Driver->setOption(video::IVideoDriver::EVDO_BATCHING, false);
          batching = false;
        }
      } else if (joins) {
        Driver->setOption(video::IVideoDriver::EVDO_BATCHING, true);
        batching = true;
      }
    }
    previousJoins = joins;
    ISceneNode* node = list[i].Node;
    node->render(list[i].RenderData);
  }
  if (clear)
    list.clear();
  else
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(count));
}

template void CSceneManager::renderListAutoBatching<SDefaultNodeEntry>(E_SCENE_NODE_RENDER_PASS,
                                                                       core::vector<SDefaultNodeEntry>&, bool);
template void CSceneManager::renderListAutoBatching<STransparentNodeEntry>(E_SCENE_NODE_RENDER_PASS,
                                                                           core::vector<STransparentNodeEntry>&, bool);

void CSceneManager::renderLists(video::IVideoDriver* driver) {
  renderList(ERP_CAMERA, CameraList, true);

  if (driver) {
    driver->deleteAllDynamicLights();
    video::CGlobalMaterialParameterManager* globals = driver->getGlobalMaterialParameterManager();
    const uint16_t ambient = driver->getSceneAmbientLightParameterId();
    if (globals && ambient != 0xffff) globals->setParameter(ambient, 0u, AmbientLight);
  }

  sortList(LightList);
  const std::size_t maxLights = driver ? driver->getDynamicLightSlotCount() : 0;
  if (LightList.size() > maxLights) LightList.resize(maxLights);
  renderList(ERP_LIGHT, LightList, true);

  renderList(ERP_SKY_BOX, SkyBoxList, true);

  sortList(SolidList, SolidOrder);
  renderList(ERP_SOLID, SolidList, true);

  const bool shadows = !ShadowVolumeList.empty();
  if (driver) driver->setColorMask(false, false, false, false);
  if (ShadowVolumeList.size() >= 2) sortList(ShadowVolumeList);
  renderList(ERP_SHADOW_VOLUME, ShadowVolumeList, true);
  if (driver) driver->setColorMask(true, true, true, true);
  // Without its material (no shadow file) the quad would take whatever was current.
  if (shadows && driver && IShadowVolumeSceneNode::Material) {
    // The volumes counted up and down from the stencil clear value: the quad shades where
    // a count is left.
    driver->setStencilTestEnable(true);
    driver->setStencilFunc(video::ECF_NOTEQUAL);
    driver->setStencilFuncRef(driver->getClearStencil(nullptr));
    driver->setStencilFuncMask(0xFF);
    driver->setStencilOpFail(video::ESO_KEEP);
    driver->setStencilOpZFail(video::ESO_KEEP);
    driver->setStencilOpZPass(video::ESO_KEEP);
    driver->setMaterial(IShadowVolumeSceneNode::Material, IShadowVolumeSceneNode::TechniqueDraw, nullptr);
    driver->drawFullScreenQuad(ShadowColors);
  }
  if (shadows && driver) driver->setStencilTestEnable(false);

  if (RenderDataList.size() >= 2) sortList(RenderDataList);
  renderList(ERP_RENDER_DATA_SORTED, RenderDataList, true);

  sortList(TransparentList);
  renderList(ERP_TRANSPARENT, TransparentList, true);

  clearDeletionList();
}

void CSceneManager::drawShadowReceivers() {
  if (ShadowReceiverTargets.empty()) {
    ShadowCasterList.clear();
    return;
  }
  if (ShadowCasterList.empty() || !Driver) return;

  ICameraSceneNode* savedCamera = ActiveCamera;
  if (savedCamera) savedCamera->grab();
  const video::SColor savedClearColor = Driver->getClearColor();

  const std::size_t targetCount = ShadowReceiverTargets.size();
  for (std::size_t t = 0; t < targetCount; ++t) {
    // Held while it draws: a caster's render may remove the target.
    boost::intrusive_ptr<IShadowReceiverTarget> target = ShadowReceiverTargets[t];
    Driver->setClearColor(target->getClearColor());
    ICameraSceneNode* camera = target->getCamera();
    setActiveCamera(camera);
    target->begin(Driver);
    const int views = target->getViewCount();
    const bool lastTarget = t + 1 == targetCount;
    for (int i = 0; i < views; ++i) {
      target->selectView(i);
      // The camera's own projection, given back after the view: mirroring the mirrored
      // one again would draw every other view, and every other frame, unmirrored.
      core::CMatrix4<float> ownProjection;
      bool ownOrthogonal = false;
      if (camera) {
        camera->updateAbsolutePosition(false);
        static_cast<CCameraSceneNode*>(camera)->recalculateMatrices();
        ownProjection = camera->getProjectionMatrix();
        ownOrthogonal = camera->isOrthogonal();
        // Mirrors clip-space x.
        core::CMatrix4<float> projection = ownProjection;
        projection[0] = -projection[0];
        projection[4] = -projection[4];
        projection[8] = -projection[8];
        projection[12] = -projection[12];
        camera->setProjectionMatrix(projection, false);
        camera->render(nullptr);
      }
      target->beginView(Driver);
      Driver->clearBuffers(3);
      renderList(ERP_SHADOW_CASTER, ShadowCasterList, lastTarget && i + 1 == views, true);
      target->endView(Driver);
      if (camera) camera->setProjectionMatrix(ownProjection, ownOrthogonal);
    }
  }

  Driver->setClearColor(savedClearColor);
  setActiveCamera(savedCamera);
  if (savedCamera) savedCamera->drop();
}

ISceneNode* CSceneManager::getCurrentRenderedNode(void** renderData, int* key) const {
  if (renderData) *renderData = CurrentRenderedData;
  if (key) *key = CurrentRenderedKey;
  return CurrentRenderedNode;
}

ISceneNode* CSceneManager::getNextRenderedNode(void** renderData, int* key) const {
  if (renderData) *renderData = NextRenderedData;
  if (key) *key = NextRenderedKey;
  return NextRenderedNode;
}

void CSceneManager::addShadowReceiverTarget(const boost::intrusive_ptr<IShadowReceiverTarget>& target) {
  if (!target) return;
  if (std::find(ShadowReceiverTargets.begin(), ShadowReceiverTargets.end(), target) != ShadowReceiverTargets.end())
    return;
  ShadowReceiverTargets.push_back(target);
}

void CSceneManager::removeShadowReceiverTarget(const boost::intrusive_ptr<IShadowReceiverTarget>& target) {
  auto it = std::find(ShadowReceiverTargets.begin(), ShadowReceiverTargets.end(), target);
  if (it != ShadowReceiverTargets.end()) ShadowReceiverTargets.erase(it);
}

void CSceneManager::removeShadowReceiverTarget(const boost::intrusive_ptr<video::ITexture>& texture) {
  for (auto it = ShadowReceiverTargets.begin(); it != ShadowReceiverTargets.end(); ++it) {
    if ((*it)->getTexture() == texture) {
      ShadowReceiverTargets.erase(it);
      return;
    }
  }
}

}  // namespace scene
}  // namespace strova
