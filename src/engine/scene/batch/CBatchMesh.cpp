/*
 * Keeps a mesh as batches, each with a mesh buffer and a material, and their segments as
 * fixed-stride records in one shared storage. New segments go to the last batch, so a batch covers
 * an unbroken run of records and must be filled before the next is added. The bounding box joins a
 * static part, worked out from vertices while marked dirty, with the boxes of dynamic segments,
 * merged again when asked for in a new tick. A segment's content can be baked anew within its
 * reserved ranges, after which a listener is told.
 */
#include "scene/batch/CBatchMesh.h"

#include <algorithm>
#include <cstring>

#include "core/createQuantizedBuffer.h"
#include "core/randomString.h"
#include "memory/MemoryPools.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "video/CDriverBinding.h"
#include "video/CVertexAttributeMap.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"
#include "video/shader/IBatchBaker.h"
#include "video/shader/IShader.h"

namespace strova {
namespace scene {

namespace {

// Rounds up to a multiple of 8, since the storage grows in units of SegmentStride / 8: a stride of
// 61 becomes 64, provided the base record is no larger.
uint32_t recordStride(uint32_t stride) {
  if (stride < sizeof(CBatchMesh::SSegment)) stride = sizeof(CBatchMesh::SSegment);
  return (stride + 7u) & ~7u;
}

}  // namespace

void CBatchMesh::SSegment::clone(const SSegment& other) {
  // Without this, releaseBox would destroy the very box that is to be copied.
  if (this == &other) return;
  releaseBox();
  std::memcpy(static_cast<void*>(this), &other, sizeof(SSegment));
  // The memcpy brought over the other record's pointer and its OwnsBox flag. An owned box is
  // therefore duplicated, or both records would destroy the same one; a borrowed box stays shared.
  if (other.OwnsBox && other.Box) {
    Box = memory::Aabbox3dfPool.construct();
    *Box = *other.Box;
  }
}

// Clears ownership as well, so a second call does nothing. A borrowed box keeps its pointer.
void CBatchMesh::SSegment::releaseBox() {
  if (OwnsBox && Box) memory::Aabbox3dfPool.destroy(Box);
  if (OwnsBox) Box = nullptr;
  OwnsBox = 0;
}

CBatchMesh::SBatch::SBatch() : FirstSegment(0), EndSegment(0), StaticSegmentCount(0) {}

CBatchMesh::SBatch::SBatch(uint16_t firstSegment)
    : FirstSegment(firstSegment), EndSegment(firstSegment), StaticSegmentCount(0) {}

CBatchMesh::CBatchMesh() : CBatchMesh(sizeof(SSegment)) {}

CBatchMesh::CBatchMesh(uint32_t segmentStride)
    : IMesh(0),
      StaticBox(-1, -1, -1, 1, 1, 1),
      BoundingBox(-1, -1, -1, 1, 1, 1),
      DynamicBatchCount(0),
      BoxTick(0xffffffffu),
      SegmentStride(recordStride(segmentStride)),
      BoxDirty(true),
      SegmentUpdateListener(nullptr) {}

CBatchMesh::~CBatchMesh() {
  clear();
}

boost::intrusive_ptr<CMeshBuffer> CBatchMesh::getMeshBuffer(unsigned int index) const {
  return index < Batches.size() ? Batches[index].MeshBuffer : nullptr;
}

boost::intrusive_ptr<video::CMaterial> CBatchMesh::getMaterial(unsigned int index) const {
  return index < Batches.size() ? Batches[index].Material : nullptr;
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> CBatchMesh::getMaterialVertexAttributeMap(
    unsigned int index) const {
  return index < Batches.size() ? Batches[index].VertexAttributeMap : nullptr;
}

void CBatchMesh::setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                             const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (index >= Batches.size()) return;
  Batches[index].Material = material;
  Batches[index].VertexAttributeMap = map;
}

// The new batch starts empty at the next free record. Its record numbers are 16 bits wide, which
// limits how many segments the mesh can hold.
uint32_t CBatchMesh::addBatch() {
  Batches.push_back(SBatch(static_cast<uint16_t>(SegmentTable.size())));
  return static_cast<uint32_t>(Batches.size() - 1);
}

// Ranges continue from the previous segment of the same batch and start at 0 in a new one. After a
// segment of 100 vertices and 300 indices, one of 50 and 150 gets vertices 100 to 150 and indices
// 300 to 450, ends excluded. The reserved ends start equal to the real ones.
uint32_t CBatchMesh::addSegment(uint16_t vertexCount, uint32_t indexCount, int16_t renderingLayer) {
  if (Batches.empty()) addBatch();
  const uint32_t batchIndex = static_cast<uint32_t>(Batches.size() - 1);
  SBatch& batch = Batches.back();
  uint32_t firstIndex = 0;
  uint16_t firstVertex = 0;
  if (batch.EndSegment > batch.FirstSegment) {
    const SSegment* previous = record(batch.EndSegment - 1u);
    firstIndex = previous->EndIndex;
    firstVertex = previous->EndVertex;
  }
  const uint32_t position = batch.EndSegment - batch.FirstSegment;
  ++batch.EndSegment;
  const uint32_t id = recordCount();
  SSegmentInfo info = {batchIndex, position};
  SegmentTable.push_back(info);
  // Growing the storage can move the records, so pointers taken earlier go stale; the returned id
  // stays good. That is why previous is read before this and s fetched after it.
  SegmentStorage.resize(SegmentStorage.size() + SegmentStride / 8, 0);
  SSegment* s = record(id);
  s->Table = &SegmentTable;
  s->Id = id;
  s->Source = nullptr;
  s->Box = nullptr;
  s->FirstIndex = firstIndex;
  s->EndIndex = s->ReservedEndIndex = firstIndex + indexCount;
  s->VisibleTick = 0;
  s->Visible = 1;
  s->OwnsBox = 0;
  s->RenderingLayer = renderingLayer;
  s->FirstVertex = firstVertex;
  s->EndVertex = s->ReservedEndVertex = static_cast<uint16_t>(firstVertex + vertexCount);
  return id;
}

// The batch must exist, as the index is not checked here. The batch gets a clone of the material
// under a random name, and an attribute map when both material and buffer are given.
void CBatchMesh::setBuffer(uint32_t batch, const boost::intrusive_ptr<CMeshBuffer>& buffer,
                           const boost::intrusive_ptr<video::CMaterial>& material) {
  SBatch& b = Batches[batch];
  b.MeshBuffer = buffer;
  b.Material = material ? material->clone(core::randomString(14).c_str()) : nullptr;
  b.VertexAttributeMap = material && buffer ? video::CMaterialVertexAttributeMap::allocate(
                                                  material->Renderer, buffer->getVertexStreams())
                                            : nullptr;
}

void CBatchMesh::getIndexRange(uint32_t& first, uint32_t& end, uint32_t segment) const {
  const SSegment* s = getSegment(segment);
  first = s->FirstIndex;
  end = s->EndIndex;
}

// Without streams or vertices the result is a zero-sized box at the origin, so box is set on every
// path.
void CBatchMesh::computeVertexBox(uint32_t batch, uint32_t first, uint32_t end, core::aabbox3d<float>& box) const {
  const CMeshBuffer* buffer = Batches[batch].MeshBuffer.get();
  if (!buffer || !buffer->getVertexStreams() || end <= first) {
    box = core::aabbox3d<float>(0, 0, 0, 0, 0, 0);
    return;
  }
  buffer->getVertexStreams()->computeBoundingBox(first, end, box);
}

// Covers the first StaticSegmentCount segments of a batch. A box that is already there is
// overwritten in place and its ownership left alone.
void CBatchMesh::initStaticSegmentBoundingBoxes() {
  for (uint32_t b = 0; b < Batches.size(); ++b) {
    for (uint32_t p = 0; p < Batches[b].StaticSegmentCount; ++p) {
      SSegment* s = getSegment(b, p);
      if (!s->Box) {
        s->Box = memory::Aabbox3dfPool.construct();
        s->OwnsBox = 1;
      }
      computeVertexBox(b, s->FirstVertex, s->EndVertex, *s->Box);
    }
  }
}

void CBatchMesh::updateBoundingBox() const {
  if (BoxDirty) {
    bool first = true;
    for (uint32_t b = 0; b < Batches.size(); ++b) {
      for (uint32_t p = 0; p < Batches[b].StaticSegmentCount; ++p) {
        const SSegment* s = getSegment(b, p);
        core::aabbox3d<float> box;
        computeVertexBox(b, s->FirstVertex, s->EndVertex, box);
        if (first)
          StaticBox = box;
        else
          StaticBox.addInternalBox(box);
        first = false;
      }
    }
    BoundingBox = StaticBox;
    BoxDirty = false;
    BoxTick = os::Timer::getTickCount();
  }
  if (DynamicBatchCount == 0) return;
  // Start from the static box whenever any batch holds static segments (a mixed batch
  // counts among the dynamic ones but its static part still belongs to the box); with
  // none, the first dynamic box sets it.
  bool anyStatic = false;
  for (uint32_t b = 0; b < Batches.size() && !anyStatic; ++b) anyStatic = Batches[b].StaticSegmentCount != 0;
  bool first = !anyStatic;
  // Restarting from the static box lets the result shrink again: with a static span of 0 to 10, a
  // dynamic box that moves from 12..14 to 5..6 brings the end back from 14 to 10.
  if (!first) BoundingBox = StaticBox;
  for (uint32_t b = 0; b < Batches.size(); ++b) {
    const uint32_t end = getBatchSegmentCount(b);
    for (uint32_t p = Batches[b].StaticSegmentCount; p < end; ++p) {
      const SSegment* s = getSegment(b, p);
      // Dynamic segments count through their stored box; one without a box adds nothing.
      if (!s->Box) continue;
      if (first)
        BoundingBox = *s->Box;
      else
        BoundingBox.addInternalBox(*s->Box);
      first = false;
    }
  }
  BoxTick = os::Timer::getTickCount();
}

// With dynamic batches the merge runs at most once a tick, so a box changed after it shows up in
// the next tick.
const core::aabbox3d<float>& CBatchMesh::getBoundingBox() const {
  if (BoxDirty || (DynamicBatchCount != 0 && BoxTick != os::Timer::getTickCount())) updateBoundingBox();
  return BoundingBox;
}

// Holds until the next recomputation: the next tick when there are dynamic batches, or the next
// getBoundingBox call while the static part is still dirty.
void CBatchMesh::setBoundingBox(const core::aabbox3d<float>& box) {
  BoundingBox = box;
  BoxTick = os::Timer::getTickCount();
}

// A bakeArgument of 0 bakes nothing and just tells the listener, so the other inputs may then be
// null. Otherwise a missing input, too little room or no baker returns false before anything is
// changed or reported.
bool CBatchMesh::updateSegmentContent(uint32_t segment, const boost::intrusive_ptr<CMeshBuffer>& source,
                                      uint32_t bakeArgument, bool notify,
                                      const boost::intrusive_ptr<video::CMaterial>& material,
                                      const video::CVertexAttributeMap* sourceMap, video::IVideoDriver* driver) {
  if (segment >= SegmentTable.size()) return false;
  const SSegmentInfo info = SegmentTable[segment];
  SSegment* s = getSegment(info.Batch, info.Position);
  SBatch& batch = Batches[info.Batch];
  if (bakeArgument != 0) {
    if (!source || !material || !material->Renderer || !sourceMap || !batch.MeshBuffer || !batch.Material ||
        !batch.Material->Renderer)
      return false;
    const video::CPrimitiveStream& primitives = source->getPrimitiveStream();
    const uint32_t vertices = primitives.VertexEnd > primitives.VertexStart
                                  ? primitives.VertexEnd - primitives.VertexStart
                                  : 0;
    const uint32_t triangles = primitives.getPrimitiveCount();
    // The segment may grow into its reserved room, never past it.
    if (vertices > uint32_t(s->ReservedEndVertex - s->FirstVertex) ||
        3ull * triangles > uint64_t(s->ReservedEndIndex - s->FirstIndex) || s->FirstIndex % 3 != 0) {
      // Also reached when FirstIndex is not a multiple of 3, because the baker takes a triangle
      // number: index 300 is triangle 100.
      os::Printer::logf(ELOG_ERROR, "Cannot update a batch segment: the new content does not fit its room");
      return false;
    }
    const uint8_t technique = material->getTechnique();
    const video::STechnique& t = material->Renderer->getTechnique(technique);
    video::IShader* shader = t.PassCount ? t.Passes[0].Shader.get() : nullptr;
    boost::intrusive_ptr<video::IBatchBaker> baker = shader ? shader->getBatchBaker() : nullptr;
    if (!baker) return false;
    const uint8_t batchTechnique = batch.Material->getTechnique();
    const boost::intrusive_ptr<video::CVertexAttributeMap> noMap;
    const boost::intrusive_ptr<video::CVertexAttributeMap>& targetMap =
        batch.VertexAttributeMap ? batch.VertexAttributeMap->get(batchTechnique, 0) : noMap;
    if (!targetMap) return false;
    baker->bake(source->getVertexStreams(), primitives, material.get(), technique, sourceMap->getEntries(),
                batch.MeshBuffer->getVertexStreams(), batch.MeshBuffer->getPrimitiveStream(), batch.Material,
                targetMap, driver, static_cast<uint16_t>(primitives.VertexStart),
                static_cast<uint16_t>(primitives.VertexEnd), 0, triangles, s->FirstVertex, s->FirstIndex / 3,
                bakeArgument);
    // The reserved ends stay put, so a segment with room for 50 vertices that now holds 30 can
    // later grow back to 50.
    s->EndVertex = static_cast<uint16_t>(s->FirstVertex + vertices);
    s->EndIndex = s->FirstIndex + 3 * triangles;
  }
  if (SegmentUpdateListener) SegmentUpdateListener->onSegmentUpdated(this, segment, bakeArgument != 0, notify);
  return true;
}

// One segment that is not static keeps its whole batch unquantized. A null result leaves the
// batch's buffer in place.
void CBatchMesh::quantizeComponents(bool shortNormals, bool quantizePositions, video::IVideoDriver* driver) {
  for (uint32_t b = 0; b < Batches.size(); ++b) {
    SBatch& batch = Batches[b];
    if (!batch.MeshBuffer) continue;
    bool allStatic = true;
    for (uint32_t p = 0; p < getBatchSegmentCount(b) && allStatic; ++p) allStatic = getSegment(b, p)->isStatic();
    if (!allStatic) continue;
    boost::intrusive_ptr<CMeshBuffer> quantized =
        core::createQuantizedBuffer(*batch.MeshBuffer, shortNormals, quantizePositions, driver);
    if (quantized) batch.MeshBuffer = quantized;
  }
}

// Shrinking may move the records, so segment pointers taken before, such as those in a grid's
// cells, must be fetched again.
void CBatchMesh::strip() {
  Batches.shrink_to_fit();
  SegmentTable.shrink_to_fit();
  SegmentStorage.shrink_to_fit();
}

// Points the driver bindings of the source buffers at this mesh and their record's id, or resets
// them. Records without a source or binding are passed over.
void CBatchMesh::setBindings(bool attach) {
  for (uint32_t i = 0, n = recordCount(); i < n; ++i) {
    SSegment* s = record(i);
    if (!s->Source || !s->Source->getDriverBinding()) continue;
    video::CDriverBinding* binding = s->Source->getDriverBinding();
    binding->BakedData = attach ? this : nullptr;
    binding->BakedEntry = attach ? s->Id : 0;
  }
}

void CBatchMesh::clear() {
  // Bindings and owned boxes are reached through the records, so both are released before the
  // storage goes. The storage holds plain units, and clearing it would not give the boxes back to
  // their pool.
  setBindings(false);
  for (uint32_t i = 0, n = recordCount(); i < n; ++i) record(i)->releaseBox();
  Batches.clear();
  SegmentStorage.clear();
  SegmentTable.clear();
}

}  // namespace scene
}  // namespace strova
