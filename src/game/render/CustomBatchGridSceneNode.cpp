/*
 * Registers a batch grid for drawing: the frustum marks the visible cells, then solid batches are
 * filed, then transparent ones. The scene manager's culling switch is shared state that is turned
 * off only for that stretch.
 */
#include "game/render/CustomBatchGridSceneNode.h"

#include <climits>

#include "game/render/CustomSceneManager.h"

using namespace strova;

CustomBatchGridSceneNode::CustomBatchGridSceneNode(const core::dimension2d<unsigned int>& size, unsigned int upAxis,
                                                   int id, const boost::intrusive_ptr<scene::CBatchMesh>& mesh)
    : Base(size, static_cast<int32_t>(upAxis), id, mesh) {
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
  setSegmentCulling(scene::ECT_FRUSTUM_BOX_3);
}

CustomBatchGridSceneNode::~CustomBatchGridSceneNode() {}

bool CustomBatchGridSceneNode::onRegisterSceneNode() {
  CustomSceneManager* manager = dynamic_cast<CustomSceneManager*>(getSceneManager());
  if (!manager) return Base::onRegisterSceneNode();
  if (!isVisible() || !hasCells()) return true;
  preRegisterSceneNode();
  // Cleared ahead of the tests below, so a grid that is culled now keeps no segments from an
  // earlier registration.
  clearVisibleSegments();
  if (!Mesh || !Records) return true;
  if (!manager->isCullingEnabled() || manager->isCulledCustom(this, CULL_NEAR)) return true;
  // The batches are not culled again as nodes.
  manager->setCullingEnabled(false);
  markFrustumCells(*manager->getViewFrustum(CULL_NEAR));
  if (RegisterSolidBatchesOnce) {
    if (SolidBatchCount > 0 && updateInfo(0, static_cast<uint32_t>(SolidBatchCount)) != 0)
      manager->registerNodeForRendering(this, nullptr, nullptr,
                                        static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_LEVEL_BATCHES), nullptr,
                                        INT_MAX);
  } else {
    registerSolidBatches();
  }
  registerTransparentBatches();
  // Culling was on when this stretch began, so true restores it. A return added in between would
  // leave it off for later nodes.
  manager->setCullingEnabled(true);
  return true;
}
