// Filing nodes into the render passes, and culling them against the active camera.
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace scene {

namespace {

// The first render pass of the material's current technique blends.
bool isBlended(const video::CMaterial& material) {
  const video::CMaterialRenderer* renderer = material.Renderer.get();
  if (!renderer) return false;
  const video::STechnique& technique = renderer->getTechnique(material.getTechnique());
  return technique.PassCount > 0 && technique.Passes[0].RenderState.BlendEnable;
}

}  // namespace

bool CSceneManager::registerNodeForRendering(ISceneNode* node, const boost::intrusive_ptr<video::CMaterial>& material,
                                             void* renderData, E_SCENE_NODE_RENDER_PASS pass,
                                             const core::vector3df* position, int key) {
  switch (pass) {
    case ERP_CAMERA:
      for (const SUnsortedNodeEntry& entry : CameraList)
        if (entry.Node == node) return false;
      CameraList.emplace_back(node, renderData);
      return true;
    case ERP_LIGHT: {
      // Lights with large boxes count as nearer.
      const float distanceSQ = node->getAbsoluteTransformation().getTranslation().getDistanceFromSQ(CameraPosition);
      const float extentSQ = node->getBoundingBox().getExtent().getLengthSQ();
      LightList.emplace_back(node, renderData, static_cast<double>(distanceSQ) + -0.5 * static_cast<double>(extentSQ));
      return true;
    }
    case ERP_SKY_BOX:
      SkyBoxList.emplace_back(node, renderData);
      return true;
    case ERP_SHADOW_VOLUME:
      ShadowVolumeList.emplace_back(node, renderData);
      return true;
    case ERP_RENDER_DATA_SORTED:
      RenderDataList.emplace_back(node, renderData);
      return true;
    case ERP_SHADOW_CASTER:
      ShadowCasterList.emplace_back(node, renderData);
      return true;
    case ERP_AUTOMATIC:
      if (material && isBlended(*material) && !CompileRegistration)
        TransparentList.emplace_back(node, CameraPosition, material, renderData, position, key);
      else
        SolidList.emplace_back(node, material, renderData, key);
      return true;
    case ERP_SOLID:
      SolidList.emplace_back(node, material, renderData, key);
      return true;
    case ERP_TRANSPARENT:
      // While compiling everything is recorded from the solid list.
      if (CompileRegistration)
        SolidList.emplace_back(node, material, renderData, key);
      else
        TransparentList.emplace_back(node, CameraPosition, material, renderData, position, key);
      return true;
    default:
      return false;
  }
}

void CSceneManager::registerSceneNodes(ISceneNode* start) {
  if (!start) start = Root;
  // Pre-order through the sibling links, never leaving start's subtree.
  // The walk is bound by cache misses on the nodes: while this node registers, the lines
  // that the walk, the culling test and a registration read are fetched for the sibling
  // after the next one, and the next sibling (whose own lines were asked for a node ago)
  // asks for the lines beyond it that its registration reads.
  ISceneNode* node = start;
  while (node) {
    if (const ISceneNode* next = node->SiblingLink.Next) {
      if (const ISceneNode* after = next->SiblingLink.Next) ISceneNode::prefetchWalkedLines(after);
      next->prefetchDrawnLines();
    }
    ++TraversedNodeCount;
    const bool enter = node->isVisible() && !isCulled(node) && node->onRegisterSceneNode();
    if (enter && !node->getChildren().empty()) {
      node = node->getChildren().front();
      continue;
    }
    while (node != start && !node->SiblingLink.Next) node = node->getParent();
    if (node == start) break;
    node = node->SiblingLink.Next;
  }
}

void CSceneManager::registerSceneNodes(const core::vector<ISceneNode*>& nodes) {
  for (ISceneNode* node : nodes) registerSceneNodes(node);
}

bool CSceneManager::isCulled(const ISceneNode* node) const {
  if (!CullingEnabled || !ActiveCamera || node->getAutomaticCulling() == ECT_OFF) return false;
  ++CullingCalls;
  return testBox(node->getTransformedBoundingBox(), node->getAutomaticCulling());
}

bool CSceneManager::isCulled(const core::aabbox3df& box, E_CULLING_TYPE type) const {
  if (!ActiveCamera || type == ECT_OFF) return false;
  ++CullingCalls;
  return testBox(box, type);
}

bool CSceneManager::testBox(const core::aabbox3df& box, E_CULLING_TYPE type) const {
  bool culled;
  switch (type) {
    case ECT_FRUSTUM_BOX:
      culled = ActiveCamera->getViewFrustum()->isBoxCulled<SViewFrustum::AllPlanes>(box);
      break;
    case ECT_FRUSTUM_BOX_3:
      culled = ActiveCamera->getViewFrustum()->isBoxCulled<SViewFrustum::FarLeftRightPlanes>(box);
      break;
    case ECT_BOX:
      culled = ActiveCamera->getViewFrustum()->isBoxCulled<0>(box);
      break;
    default:
      return false;
  }
  if (culled) ++CulledCount;
  return culled;
}

}  // namespace scene
}  // namespace strova
