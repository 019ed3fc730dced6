/*
 * Draws a batch mesh by picking its visible segments each frame and copying just their indices
 * into an index buffer over the unchanged vertex data. postCompile, run directly or by setup, must
 * first build Records and Slots; until then registration and rendering return early. Registration
 * culls segments, lists the survivors in each batch's part of Slots and registers solid batches
 * and single transparent segments. render then decodes the registered value: a solid batch can
 * reuse its cached indices unless it is marked dirty, while transparent segments are listed again
 * in drawing order and flushed as runs of one batch.
 */
#include "scene/batch/CBatchSceneNode.h"

#include <climits>
#include <cstring>

#include "core/ProcessBuffer.h"
#include "io/IAttributes.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "scene/SViewFrustum.h"
#include "video/CPrimitiveStream.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace scene {

namespace {

const uint32_t AllBatches = 0xFFFFFFFFu;
const uint32_t BatchingOption = 0x100u;

// The same test as the one sortBatches partitions by. The two must agree, or postCompile would
// count a different number of solid batches than sort returns.
bool blends(const video::CMaterial* material) {
  if (!material || !material->Renderer) return false;
  const uint8_t technique = material->getTechnique();
  if (technique >= material->Renderer->TechniqueCount) return false;
  const video::STechnique& t = material->Renderer->getTechnique(technique);
  return t.PassCount && t.Passes[0].RenderState.BlendEnable;
}

}  // namespace

CBatchSceneNode::CBatchSceneNode(int id) : CBatchSceneNode(id, new CBatchMesh(), true) {
  setAutomaticCulling(ECT_FRUSTUM_BOX);
}

// A SolidBatchCount of -1 means not counted yet, which is what makes postCompile count the solid
// batches itself.
CBatchSceneNode::CBatchSceneNode(int id, const boost::intrusive_ptr<CBatchMesh>& mesh, bool registerSolidBatchesOnce)
    : IMeshSceneNode(id),
      Mesh(mesh),
      SegmentCulling(ECT_FRUSTUM_BOX),
      MaxSolidIndexCount(0),
      MaxTransparentIndexCount(0),
      SolidBatchCount(-1),
      RegisterSolidBatchesOnce(registerSolidBatchesOnce),
      HasVisibleIndexCache(true),
      VisibleIndexCache(nullptr),
      VisibleIndexStorage(nullptr),
      Records(nullptr),
      Slots(nullptr),
      PendingTransparentBatch(-1) {}

CBatchSceneNode::CBatchSceneNode(int id, const boost::intrusive_ptr<CBatchMesh>& mesh, CSceneManager* manager)
    : CBatchSceneNode(id, mesh, true) {
  setSceneManager(manager);
}

CBatchSceneNode::CBatchSceneNode(int id, const boost::intrusive_ptr<CBatchMesh>& mesh)
    : CBatchSceneNode(id, mesh, true) {}

CBatchSceneNode::~CBatchSceneNode() {
  freeVisibility();
  delete[] VisibleIndexCache;
  VisibleIndexCache = nullptr;
  VisibleIndexStorage = nullptr;
  TransparentIndexBuffer.reset();
  SolidIndexBuffer.reset();
  Mesh.reset();
}

uint32_t CBatchSceneNode::getType() const { return makeSceneNodeType('b', 'a', 's', 'n'); }

const core::aabbox3df& CBatchSceneNode::getBoundingBox() const {
  static const core::aabbox3df none(0, 0, 0, 0, 0, 0);
  return Mesh ? Mesh->getBoundingBox() : none;
}

boost::intrusive_ptr<video::CMaterial> CBatchSceneNode::getMaterial(unsigned int index) const {
  return Mesh ? Mesh->getMaterial(index) : nullptr;
}

void CBatchSceneNode::freeVisibility() {
  delete[] Records;
  delete[] Slots;
  Records = nullptr;
  Slots = nullptr;
}

// sort has to come first: it fixes the batch and segment order that the slot offsets and counts
// made afterwards refer to. With skipPostCompile the visibility arrays are not built here, and the
// caller must run postCompile before a new node can draw.
void CBatchSceneNode::setup(bool skipPostCompile, video::IVideoDriver* driver) {
  if (!Mesh) return;
  const int32_t solid = static_cast<int32_t>(Mesh->sort(driver));
  SolidBatchCount = solid;
  PendingTransparentBatch = solid;
  Mesh->updateBoundingBox();
  Mesh->initStaticSegmentBoundingBoxes();
  Mesh->init();
  if (!skipPostCompile) postCompile();
}

void CBatchSceneNode::postCompile() {
  if (!Mesh) return;
  const uint32_t count = Mesh->getMeshBufferCount();
  // Without setup the leading non-blending batches are counted, which is right only if the blended
  // ones already lie last.
  if (SolidBatchCount == -1) {
    uint32_t first = 0;
    while (first < count && !blends(Mesh->getMaterial(first).get())) ++first;
    SolidBatchCount = static_cast<int32_t>(first);
    PendingTransparentBatch = SolidBatchCount;
  }
  freeVisibility();
  Records = new SBatchVisibility[count ? count : 1];
  uint32_t slots = 0;
  for (uint32_t b = 0; b < count; ++b) {
    Records[b].VisibleCount = 0;
    Records[b].CountAtLastDraw = 0;
    Records[b].Tick = 0;
    Records[b].Dirty = 1;
    // Each batch owns a run of Slots as long as its segment count: batches of 3, 5 and 2 segments
    // start at 0, 3 and 8 in an array of 10.
    Records[b].Offset = slots;
    slots += Mesh->getBatchSegmentCount(b);
  }
  Slots = new CBatchMesh::SSegment*[slots ? slots : 1];
  MaxSolidIndexCount = MaxTransparentIndexCount = 0;
  for (uint32_t b = 0; b < count; ++b) {
    const CMeshBuffer* buffer = Mesh->getBatch(b).MeshBuffer.get();
    const uint32_t indices = buffer ? buffer->getPrimitiveStream().IndexCount : 0;
    uint32_t& most = b < uint32_t(SolidBatchCount) ? MaxSolidIndexCount : MaxTransparentIndexCount;
    if (indices > most) most = indices;
  }
  invalidateVisibleIndexCache(AllBatches);
}

// For one batch this only sets its dirty flag and keeps the storage. For AllBatches the storage is
// allocated anew from the current index counts, and nothing is built while the solid batches are
// uncounted or absent.
void CBatchSceneNode::invalidateVisibleIndexCache(uint32_t batch) {
  if (!HasVisibleIndexCache || !Mesh) return;
  if (batch != AllBatches) {
    if (Records && batch < Mesh->getMeshBufferCount()) Records[batch].Dirty = 1;
    return;
  }
  if (SolidBatchCount <= 0) return;
  const uint32_t solid = static_cast<uint32_t>(SolidBatchCount);
  size_t indices = 0;
  for (uint32_t b = 0; b < solid; ++b) {
    const CMeshBuffer* buffer = Mesh->getBatch(b).MeshBuffer.get();
    indices += buffer ? buffer->getPrimitiveStream().IndexCount : 0;
  }
  delete[] VisibleIndexCache;
  // Three words per solid batch, then the 16-bit regions (two per word, rounded up).
  VisibleIndexCache = new uint32_t[3 * size_t(solid) + (indices + 1) / 2 + 1]();
  VisibleIndexStorage = reinterpret_cast<uint16_t*>(VisibleIndexCache + 3 * size_t(solid));
  uint32_t offset = 0;
  for (uint32_t b = 0; b < solid; ++b) {
    const CMeshBuffer* buffer = Mesh->getBatch(b).MeshBuffer.get();
    const uint32_t capacity = buffer ? buffer->getPrimitiveStream().IndexCount : 0;
    // An entry holds the number of indices last written, the capacity and the region's start, the
    // last two in 16-bit units.
    VisibleIndexCache[3 * b] = 0;
    VisibleIndexCache[3 * b + 1] = capacity;
    VisibleIndexCache[3 * b + 2] = offset;
    offset += capacity;
    if (Records) Records[b].Dirty = 1;
  }
}

void CBatchSceneNode::setVisibleIndexCache(bool on) {
  HasVisibleIndexCache = on;
  if (on) {
    if (Mesh && Mesh->getMeshBufferCount()) invalidateVisibleIndexCache(AllBatches);
  } else {
    delete[] VisibleIndexCache;
    VisibleIndexCache = nullptr;
    VisibleIndexStorage = nullptr;
  }
}

// Resets the counts alone; stale pointers stay in Slots but lie past VisibleCount. Dirty is left
// as it is, so that an unchanged visible set can still reuse its cached indices.
uint32_t CBatchSceneNode::clearVisibleSegments() {
  const uint32_t count = Mesh ? Mesh->getMeshBufferCount() : 0;
  if (Records)
    for (uint32_t b = 0; b < count; ++b) Records[b].VisibleCount = 0;
  return count;
}

void CBatchSceneNode::markSegmentVisible(CBatchMesh::SSegment* segment) {
  const uint32_t tick = os::Timer::getTickCount();
  // The tick guard lists a segment at most once per tick, however often it is marked.
  if (segment->VisibleTick == tick || !isSegmentVisible(segment) || !Records) return;
  const uint32_t batch = Mesh->getSegmentTable()[segment->Id].Batch;
  SBatchVisibility& r = Records[batch];
  // Tick is when the batch was last registered. A segment last marked at that tick was already in
  // the list then; any other is taken as new. With a batch tick of 100, a segment marked at 100
  // leaves the cache valid and one marked at 80 makes it dirty. The test must precede the update
  // of VisibleTick.
  if (r.Tick != segment->VisibleTick) r.Dirty = 1;
  segment->VisibleTick = tick;
  if (r.VisibleCount < Mesh->getBatchSegmentCount(batch)) Slots[r.Offset + r.VisibleCount++] = segment;
}

// A segment without a box cannot be tested, so the box and frustum tests let it pass as visible.
// frustum may be null only with a type that does not read it, which onRegisterSceneNode ensures by
// falling back to ECT_OFF.
void CBatchSceneNode::cullBatch(uint32_t batch, E_CULLING_TYPE type, const SViewFrustum* frustum) {
  const uint32_t n = Mesh->getBatchSegmentCount(batch);
  for (uint32_t p = 0; p < n; ++p) {
    CBatchMesh::SSegment* s = Mesh->getSegment(batch, p);
    bool visible = false;
    switch (type) {
      case ECT_OFF:
      case ECT_FRUSTUM_SPHERE: visible = true; break;
      case ECT_BOX: visible = !s->Box || s->Box->intersectsWithBox(frustum->BoundingBox); break;
      case ECT_FRUSTUM_BOX:
        visible = true;
        for (int plane = 0; plane < SViewFrustum::VF_PLANE_COUNT && visible && s->Box; ++plane)
          visible = !frustum->isOutsidePlane(*s->Box, plane);
        break;
      // Tests the left, right and far planes alone, so a segment that only the other planes would
      // reject is still listed.
      case ECT_FRUSTUM_BOX_3: {
        static const int planes[3] = {SViewFrustum::VF_LEFT_PLANE, SViewFrustum::VF_RIGHT_PLANE,
                                      SViewFrustum::VF_FAR_PLANE};
        visible = true;
        for (int k = 0; k < 3 && visible && s->Box; ++k) visible = !frustum->isOutsidePlane(*s->Box, planes[k]);
        break;
      }
      default: break;
    }
    if (visible) markSegmentVisible(s);
  }
}

bool CBatchSceneNode::onRegisterSceneNode() {
  if (!isVisible()) return true;
  preRegisterSceneNode();
  clearVisibleSegments();
  CSceneManager* manager = getSceneManager();
  if (!manager || !Mesh || !Records) return true;
  if (manager->isCulled(this)) return true;
  E_CULLING_TYPE type = ECT_OFF;
  const bool switched = manager->isCullingEnabled();
  if (switched) {
    type = SegmentCulling;
    // Culling is off in the manager while segments are marked and batches registered, and is
    // restored below; a return added in between would leave it off. If it was off already, type
    // stays ECT_OFF and no segment is culled by its box.
    manager->setCullingEnabled(false);
  }
  const ICameraSceneNode* camera = manager->getActiveCamera();
  const SViewFrustum* frustum = camera ? camera->getViewFrustum() : nullptr;
  // Without a camera there is no view to cull against: every segment is visible.
  if (!frustum) type = ECT_OFF;
  for (uint32_t b = 0, n = Mesh->getMeshBufferCount(); b < n; ++b) cullBatch(b, type, frustum);
  registerVisibleBatches();
  if (switched) manager->setCullingEnabled(true);
  return true;
}

void CBatchSceneNode::registerVisibleBatches() {
  CSceneManager* manager = getSceneManager();
  if (!manager) return;
  // One entry with null data stands for all solid batches, and render draws them in one call.
  // updateInfo returns 0 when no solid segment is visible, and then no entry is made.
  if (RegisterSolidBatchesOnce) {
    if (SolidBatchCount > 0 && updateInfo(0, static_cast<uint32_t>(SolidBatchCount)) != 0)
      manager->registerNodeForRendering(this, nullptr, nullptr, ERP_AUTOMATIC, nullptr, INT_MAX);
  } else {
    registerSolidBatches();
  }
  registerTransparentBatches();
}

uint32_t CBatchSceneNode::updateInfo(uint32_t firstBatch, uint32_t endBatch) {
  const uint32_t tick = os::Timer::getTickCount();
  uint32_t total = 0;
  for (uint32_t b = firstBatch; b < endBatch; ++b) {
    SBatchVisibility& r = Records[b];
    if (r.VisibleCount == 0) continue;
    // Completes the test in markSegmentVisible, which notices segments that appear but not ones
    // that vanish. If none is new and the count equals that of the last draw, the visible set is
    // the same and the cached indices still fit.
    if (r.VisibleCount != r.CountAtLastDraw) r.Dirty = 1;
    r.Tick = tick;
    total += r.VisibleCount;
  }
  return total;
}

void CBatchSceneNode::registerSolidBatches() {
  CSceneManager* manager = getSceneManager();
  if (SolidBatchCount < 0 || !manager || !Records) return;
  const uint32_t tick = os::Timer::getTickCount();
  for (uint32_t b = 0; b < uint32_t(SolidBatchCount); ++b) {
    SBatchVisibility& r = Records[b];
    // The value is the batch index plus one, because render takes 0 to mean all solid batches:
    // batch 0 is passed as 1.
    if (r.VisibleCount)
      manager->registerNodeForRendering(this, Mesh->getMaterial(b), reinterpret_cast<void*>(uintptr_t(b) + 1),
                                        ERP_SOLID, nullptr, INT_MAX);
    if (r.VisibleCount != r.CountAtLastDraw) r.Dirty = 1;
    r.Tick = tick;
  }
}

void CBatchSceneNode::registerTransparentBatches() {
  CSceneManager* manager = getSceneManager();
  if (SolidBatchCount < 0 || !manager || !Records) return;
  const uint32_t tick = os::Timer::getTickCount();
  for (uint32_t b = uint32_t(SolidBatchCount), n = Mesh->getMeshBufferCount(); b < n; ++b) {
    SBatchVisibility& r = Records[b];
    const boost::intrusive_ptr<video::CMaterial> material = Mesh->getMaterial(b);
    for (uint32_t i = 0; i < r.VisibleCount; ++i) {
      const CBatchMesh::SSegment* s = Slots[r.Offset + i];
      core::aabbox3df own;
      const core::aabbox3df* box = s->Box;
      if (!box) {
        Mesh->computeVertexBox(b, s->FirstVertex, s->EndVertex, own);
        box = &own;
      }
      const core::vector3df centre = box->getCenter();
      const uint32_t position = Mesh->getSegmentTable()[s->Id].Position;
      // The batch goes in the low 16 bits, the position plus one above them: batch 2, position 4
      // gives 0x50002. The plus one keeps these values above 0xFFFF and so apart from the solid
      // ones. The batch index must fit in 16 bits.
      manager->registerNodeForRendering(this, material, reinterpret_cast<void*>(uintptr_t(b | ((position + 1) << 16))),
                                        ERP_TRANSPARENT, &centre, s->RenderingLayer);
    }
    // render lists the segments again in drawing order, in the same slots, so the list must be
    // empty by then.
    r.VisibleCount = 0;
    r.Tick = tick;
  }
}

void CBatchSceneNode::render(void* renderData) {
  CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!driver || !Mesh || !Records) return;
  driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
  const bool batching = (driver->getOptions() & BatchingOption) != 0;
  if (batching) driver->setOption(BatchingOption, false);
  const uintptr_t d = reinterpret_cast<uintptr_t>(renderData);
  const uint32_t count = Mesh->getMeshBufferCount();
  // 0 draws all solid batches, 1 to 0xFFFF one batch, larger values one transparent segment.
  // 0x50002 yields batch 2 and position 5 - 1 = 4. A batch or position outside the mesh is
  // ignored.
  if (d == 0) {
    for (int32_t b = 0; b < SolidBatchCount; ++b) renderSolidBatch(driver, static_cast<uint32_t>(b));
  } else if (d <= 0xFFFF) {
    if (d - 1 < count) renderSolidBatch(driver, static_cast<uint32_t>(d - 1));
  } else {
    const uint32_t batch = static_cast<uint32_t>(d & 0xFFFF), position = static_cast<uint32_t>(d >> 16) - 1;
    if (batch < count && position < Mesh->getBatchSegmentCount(batch))
      renderTransparentSegment(driver, Mesh->getSegment(batch, position));
  }
  if (batching) driver->setOption(BatchingOption, true);
}

uint32_t CBatchSceneNode::computeMaxIndices(uint32_t batch) const {
  uint32_t total = 0;
  const SBatchVisibility& r = Records[batch];
  for (uint32_t i = 0; i < r.VisibleCount; ++i) total += Slots[r.Offset + i]->EndIndex - Slots[r.Offset + i]->FirstIndex;
  return total;
}

uint32_t CBatchSceneNode::updateIndices(uint32_t batch, video::IBuffer& target, const video::IBuffer& source) {
  uint16_t* out = static_cast<uint16_t*>(target.map(video::EBMA_WRITE));
  const uint16_t* in = static_cast<const uint16_t*>(source.map(video::EBRMA_READ));
  uint32_t written = 0;
  if (out && in) {
    const uint32_t capacity = target.getSize() / 2, available = source.getSize() / 2;
    const SBatchVisibility& r = Records[batch];
    for (uint32_t i = 0; i < r.VisibleCount; ++i) {
      const CBatchMesh::SSegment* s = Slots[r.Offset + i];
      const uint32_t n = s->EndIndex - s->FirstIndex;
      // A segment outside the batch's indices or the target's room is left out.
      if (s->EndIndex < s->FirstIndex || s->EndIndex > available || n > capacity - written) continue;
      std::memcpy(out + written, in + s->FirstIndex, 2u * size_t(n));
      written += n;
    }
  }
  if (out) target.unmap();
  if (in) source.unmap();
  Records[batch].Dirty = 0;
  return written;
}

// Needs a batch with a mesh buffer, which both callers check. The vertex range is kept whole
// because the gathered indices were copied unchanged and still refer to the batch's own vertices.
void CBatchSceneNode::drawBatch(video::IVideoDriver* driver, uint32_t batch,
                                const boost::intrusive_ptr<video::IBuffer>& indices, uint32_t count) {
  const CBatchMesh::SBatch& b = Mesh->getBatch(batch);
  const CMeshBuffer& buffer = *b.MeshBuffer;
  video::CPrimitiveStream primitives;
  primitives.IndexBuffer = indices;
  primitives.Offset = 0;
  primitives.IndexCount = count;
  primitives.VertexStart = buffer.getPrimitiveStream().VertexStart;
  primitives.VertexEnd = buffer.getPrimitiveStream().VertexEnd;
  primitives.IndexType = buffer.getPrimitiveStream().IndexType;
  primitives.PrimitiveType = buffer.getPrimitiveStream().PrimitiveType;
  const uint8_t technique = b.Material ? b.Material->getTechnique() : 0;
  const boost::intrusive_ptr<video::CVertexAttributeMap>* maps =
      b.VertexAttributeMap ? b.VertexAttributeMap->getTechniqueMaps(technique) : nullptr;
  driver->setMaterial(b.Material, technique, maps);
  driver->draw(buffer.getVertexStreams(), primitives, nullptr, nullptr);
}

void CBatchSceneNode::renderSolidBatch(video::IVideoDriver* driver, uint32_t batch) {
  SBatchVisibility& r = Records[batch];
  if (r.VisibleCount == 0) {
    // Makes the batch count as changed when segments come back into view.
    r.CountAtLastDraw = 0;
    return;
  }
  const CMeshBuffer* buffer = Mesh->getBatch(batch).MeshBuffer.get();
  const video::IBuffer* source = buffer ? buffer->getPrimitiveStream().IndexBuffer.get() : nullptr;
  if (!source || buffer->getPrimitiveStream().IndexType != video::EIT_16BIT) return;
  // One index buffer object serves every solid batch, pointed at the batch's indices for its
  // draw and at nothing after it: none is made per draw.
  const auto pointAt = [this, driver](uint32_t bytes, void* data) {
    if (SolidIndexBuffer)
      SolidIndexBuffer->reset(bytes, data, false);
    else
      SolidIndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, bytes, data, false);
    return SolidIndexBuffer.get() != nullptr;
  };
  bool indices = false;
  uint32_t count = 0;
  void* scratch = nullptr;
  if (HasVisibleIndexCache && VisibleIndexCache && int32_t(batch) < SolidBatchCount) {
    uint32_t* entry = VisibleIndexCache + 3 * size_t(batch);
    if (entry[1] != 0) {
      indices = pointAt(entry[1] * 2, VisibleIndexStorage + entry[2]);
      // A clean batch is drawn from the indices of an earlier draw without copying; entry[0] still
      // holds their count.
      if (indices && r.Dirty) entry[0] = updateIndices(batch, *SolidIndexBuffer, *source);
    }
    count = entry[0];
  } else {
    // Without a cache the indices are gathered anew for every draw, in memory taken for that draw
    // alone.
    const uint32_t size = MaxSolidIndexCount ? MaxSolidIndexCount : computeMaxIndices(batch);
    if (size) {
      scratch = core::allocProcessBuffer(static_cast<int>(size * 2));
      if (scratch) {
        indices = pointAt(size * 2, scratch);
        if (indices) count = updateIndices(batch, *SolidIndexBuffer, *source);
      }
    }
  }
  if (indices) {
    drawBatch(driver, batch, SolidIndexBuffer, count);
    // Must precede the release of scratch, or the buffer would keep pointing at memory given back.
    SolidIndexBuffer->reset(0, nullptr, false);
  }
  if (scratch) core::releaseProcessBuffer(scratch);
  r.CountAtLastDraw = r.VisibleCount;
}

// Draws the listed segments of the pending batch in one call, in the order they were listed. Once
// a valid batch has segments listed, every way out sets VisibleCount to 0, so a failed draw does
// not leave them for a later run.
void CBatchSceneNode::flushTransparentBatch(video::IVideoDriver* driver) {
  const int32_t batch = PendingTransparentBatch;
  if (!Records || batch < 0 || uint32_t(batch) >= Mesh->getMeshBufferCount()) return;
  SBatchVisibility& r = Records[batch];
  if (r.VisibleCount == 0) return;
  const uint32_t size = MaxTransparentIndexCount ? MaxTransparentIndexCount : computeMaxIndices(uint32_t(batch));
  const CMeshBuffer* buffer = Mesh->getBatch(uint32_t(batch)).MeshBuffer.get();
  const video::IBuffer* source = buffer ? buffer->getPrimitiveStream().IndexBuffer.get() : nullptr;
  if (size == 0 || !source || buffer->getPrimitiveStream().IndexType != video::EIT_16BIT) {
    r.VisibleCount = 0;
    return;
  }
  void* scratch = core::allocProcessBuffer(static_cast<int>(size * 2));
  if (!scratch) {
    r.VisibleCount = 0;
    return;
  }
  if (TransparentIndexBuffer)
    TransparentIndexBuffer->reset(size * 2, scratch, false);
  else
    TransparentIndexBuffer = driver->createBuffer(video::EBT_INDEX, video::EBU_PROCESS, size * 2, scratch, false);
  if (TransparentIndexBuffer) {
    const uint32_t count = updateIndices(uint32_t(batch), *TransparentIndexBuffer, *source);
    drawBatch(driver, uint32_t(batch), TransparentIndexBuffer, count);
    // The scratch memory goes back: the buffer must not keep pointing at it.
    TransparentIndexBuffer->reset(0, nullptr, false);
  }
  r.VisibleCount = 0;
  core::releaseProcessBuffer(scratch);
}

// Gathers consecutive segments of the same batch into one draw. The order A1 A2 B1 A3 yields three
// draws, A1 with A2, then B1, then A3, which keeps the order the segments arrive in.
void CBatchSceneNode::renderTransparentSegment(video::IVideoDriver* driver, CBatchMesh::SSegment* segment) {
  if (!Records) return;
  const uint32_t batch = Mesh->getSegmentTable()[segment->Id].Batch;
  SBatchVisibility& r = Records[batch];
  // An empty list means that this batch has no run open, so whatever is pending is drawn before
  // the new run starts.
  if (r.VisibleCount == 0) {
    flushTransparentBatch(driver);
    PendingTransparentBatch = static_cast<int32_t>(batch);
  }
  // Listed for the flush whatever its tick: registration already marked it this frame.
  segment->VisibleTick = os::Timer::getTickCount();
  if (r.VisibleCount < Mesh->getBatchSegmentCount(batch)) Slots[r.Offset + r.VisibleCount++] = segment;
  CSceneManager* manager = getSceneManager();
  // When another node comes next the run ends here; waiting would draw these segments after that
  // node.
  if (!manager || manager->getNextRenderedNode() != this) flushTransparentBatch(driver);
}

// Boxes come from the current visible list. A transparent batch has an empty list after
// registration and after a flush, so it shows boxes only while a run is being gathered or before
// registration clears it.
void CBatchSceneNode::renderBatchBBoxes(video::IVideoDriver* driver, uint32_t batch) {
  if (!driver || !Records || batch >= Mesh->getMeshBufferCount()) return;
  video::CMaterialRendererManager* manager = driver->getMaterialRendererManager();
  if (!manager) return;
  const uint16_t id = manager->createMaterialRenderer(static_cast<video::E_MATERIAL_TYPE>(0));
  boost::intrusive_ptr<video::CMaterial> material = manager->getMaterialInstance(id, false);
  if (!material) return;
  driver->setMaterial(material, material->getTechnique(), nullptr);
  const SBatchVisibility& r = Records[batch];
  for (uint32_t i = 0; i < r.VisibleCount; ++i) {
    const CBatchMesh::SSegment* s = Slots[r.Offset + i];
    if (s->Box) driver->draw3DBox(*s->Box, video::SColor(0xFF00FF00u));
  }
}

void CBatchSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IMeshSceneNode::serializeAttributes(out, options);
  out->addEnum("SegmentAutomaticCulling", cullingTypeName(SegmentCulling), ECullingNames, false);
  out->addBool("RegisterSolidBatchesOnce", RegisterSolidBatchesOnce, false);
  out->addBool("HasVisibleIndexCache", HasVisibleIndexCache, false);
  // The three counts are written for information: setup and postCompile work them out, and
  // deserializeAttributes does not read them back.
  out->addInt("Max index count (solid)", static_cast<int>(MaxSolidIndexCount), true);
  out->addInt("Max index count (transparent)", static_cast<int>(MaxTransparentIndexCount), true);
  out->addInt("Solid batch count", SolidBatchCount, true);
}

void CBatchSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IMeshSceneNode::deserializeAttributes(in, options);
  SegmentCulling = cullingTypeFromName(in->getEnum("SegmentAutomaticCulling"));
  RegisterSolidBatchesOnce = in->getBool("RegisterSolidBatchesOnce");
  const bool cache = in->getBool("HasVisibleIndexCache");
  // Called only on a change, since switching on allocates the whole cache again.
  if (cache != HasVisibleIndexCache) setVisibleIndexCache(cache);
}

}  // namespace scene
}  // namespace strova
