/*
 * Files the visible parts of a grid of batched meshes for rendering, using a frustum and a solid
 * pass chosen at construction. Registration clears the previous visible segments, marks the cells
 * in the frustum, then files solid batches and, if enabled, transparent segments. This path needs
 * a CustomSceneManager; with another manager the base class does the work.
 */
#include "game/render/GameBatchGridSceneNode.h"

#include <climits>

#include "game/render/CustomSceneManager.h"
#include "os/Timer.h"

using namespace strova;

GameBatchGridSceneNode::GameBatchGridSceneNode(const core::dimension2d<unsigned int>& size, unsigned int upAxis,
                                               int id, const boost::intrusive_ptr<scene::CBatchMesh>& mesh,
                                               int cullType, int solidPass, bool transparent)
    : Base(size, static_cast<int32_t>(upAxis), id, mesh),
      m_cullType(cullType),
      m_solidPass(solidPass),
      m_transparent(transparent) {
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
}

GameBatchGridSceneNode::~GameBatchGridSceneNode() {}

bool GameBatchGridSceneNode::onRegisterSceneNode() {
  CustomSceneManager* manager = dynamic_cast<CustomSceneManager*>(getSceneManager());
  if (!manager) return Base::onRegisterSceneNode();
  if (!isVisible() || !hasCells()) return true;
  // Cleared before the culling test, so a node that is culled keeps no visible segments from an
  // earlier frame.
  clearVisibleSegments();
  if (!Mesh || !Records) return true;
  // Switched-off culling files nothing at all here, rather than everything.
  if (!manager->isCullingEnabled() || manager->isCulledCustom(this, m_cullType)) return true;
  // The batches are not culled again as nodes while they are filed.
  manager->setCullingEnabled(false);
  markFrustumCells(*manager->getViewFrustum(m_cullType));
  // In this mode one entry with null render data stands for all solid batches together; otherwise
  // each batch with visible segments gets its own.
  if (RegisterSolidBatchesOnce) {
    if (SolidBatchCount > 0 && updateInfo(0, static_cast<uint32_t>(SolidBatchCount)) != 0)
      manager->registerNodeForRendering(this, nullptr, nullptr,
                                        static_cast<scene::E_SCENE_NODE_RENDER_PASS>(m_solidPass), nullptr, INT_MAX);
  } else {
    registerSolidBatches();
  }
  if (m_transparent) registerTransparentBatches();
  // Restoring to true is correct because the test above returned early if culling was off. A new
  // return between the two switches would leave culling off for the nodes that follow.
  manager->setCullingEnabled(true);
  return true;
}

void GameBatchGridSceneNode::registerSolidBatches() {
  scene::CSceneManager* manager = getSceneManager();
  // A negative count must stop here: cast to unsigned, -1 would become 4294967295 loop steps.
  if (SolidBatchCount < 0 || !manager || !Records) return;
  const uint32_t tick = os::Timer::getTickCount();
  for (uint32_t b = 0; b < uint32_t(SolidBatchCount); ++b) {
    SBatchVisibility& r = Records[b];
    // The batch index is passed plus 1, so batch 0 does not look like the null data of the
    // whole-node entry.
    if (r.VisibleCount)
      manager->registerNodeForRendering(this, Mesh->getMaterial(b), reinterpret_cast<void*>(uintptr_t(b) + 1),
                                        static_cast<scene::E_SCENE_NODE_RENDER_PASS>(m_solidPass), nullptr, INT_MAX);
    if (r.VisibleCount != r.CountAtLastDraw) r.Dirty = 1;
    r.Tick = tick;
  }
}

void GameBatchGridSceneNode::registerTransparentBatches() {
  scene::CSceneManager* manager = getSceneManager();
  if (SolidBatchCount < 0 || !manager || !Records) return;
  const uint32_t tick = os::Timer::getTickCount();
  // Transparent batches follow the solid ones in the mesh, so they run from SolidBatchCount to the
  // last buffer.
  for (uint32_t b = uint32_t(SolidBatchCount), n = Mesh->getMeshBufferCount(); b < n; ++b) {
    SBatchVisibility& r = Records[b];
    const boost::intrusive_ptr<video::CMaterial> material = Mesh->getMaterial(b);
    for (uint32_t i = 0; i < r.VisibleCount; ++i) {
      const scene::CBatchMesh::SSegment* s = Slots[r.Offset + i];
      core::aabbox3df own;
      const core::aabbox3df* box = s->Box;
      // A segment without a stored box gets one computed from its vertex range, as the centre is
      // needed for its entry.
      if (!box) {
        Mesh->computeVertexBox(b, s->FirstVertex, s->EndVertex, own);
        box = &own;
      }
      const core::vector3df centre = box->getCenter();
      // The render data packs the batch in the low 16 bits and the position plus 1 above them:
      // batch 3 at position 4 gives 3 | (5 << 16) = 327683. The added 1 keeps the upper part
      // nonzero even for position 0. Batch indices must stay below 65536 or they would run into
      // the position.
      const uint32_t position = Mesh->getSegmentTable()[s->Id].Position;
      manager->registerNodeForRendering(this, material, reinterpret_cast<void*>(uintptr_t(b | ((position + 1) << 16))),
                                        static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_SHADOWS), &centre,
                                        s->RenderingLayer);
    }
    r.VisibleCount = 0;
    r.Tick = tick;
  }
}
