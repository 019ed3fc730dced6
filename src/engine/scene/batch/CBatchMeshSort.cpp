// Sorting a batch mesh: blended batches last, and in every batch the static segments
// before the dynamic ones, the batch buffer rebuilt in place to match.
#include <cstring>
#include <vector>

#include "core/ProcessBuffer.h"
#include "core/SScopedProcessArray.h"
#include "os/Printer.h"
#include "scene/batch/CBatchMesh.h"
#include "video/CDriverBinding.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace scene {

namespace {

// A missing material or renderer, a technique index past the renderer's count or a technique
// without passes counts as solid. Only the first pass decides, so blending in a later pass does
// not make a batch count as blended.
bool blends(const video::CMaterial* material) {
  if (!material || !material->Renderer) return false;
  const uint8_t technique = material->getTechnique();
  if (technique >= material->Renderer->TechniqueCount) return false;
  const video::STechnique& t = material->Renderer->getTechnique(technique);
  return t.PassCount && t.Passes[0].RenderState.BlendEnable;
}

// One vertex buffer of a batch with the stride of its vertices.
struct SVertexBlock {
  video::IBuffer* Buffer;
  unsigned int Stride;
  unsigned char* Data;
};

}  // namespace

// Partitions the batches in place and returns the index of the first blended one. Batches before j
// are known to be solid, those from i on to be blended. The order within a group is not kept: S0
// B1 S2 B3 becomes S0 S2 B3 B1, permutation reads 0, 2, 3, 1 and the result is 2. permutation
// needs room for one entry per batch and maps a new index to the old one.
uint32_t CBatchMesh::sortBatches(video::IVideoDriver*, uint32_t* permutation) {
  const uint32_t count = static_cast<uint32_t>(Batches.size());
  for (uint32_t k = 0; k < count; ++k) permutation[k] = k;
  uint32_t j = 0, i = count;
  while (j < i) {
    if (blends(Batches[j].Material.get())) {
      // The batch swapped in from the end has not been tested yet, so j stays where it is and the
      // loop looks at it next.
      --i;
      std::swap(Batches[j].MeshBuffer, Batches[i].MeshBuffer);
      std::swap(Batches[j].Material, Batches[i].Material);
      std::swap(Batches[j].VertexAttributeMap, Batches[i].VertexAttributeMap);
      std::swap(Batches[j].FirstSegment, Batches[i].FirstSegment);
      std::swap(Batches[j].EndSegment, Batches[i].EndSegment);
      std::swap(Batches[j].StaticSegmentCount, Batches[i].StaticSegmentCount);
      std::swap(permutation[j], permutation[i]);
    } else {
      ++j;
    }
  }
  return i;
}

// Moves the static segments' vertices, indices and records in front of the dynamic ones, keeping
// the order inside each group. Every check that can return false comes before the first write to
// the buffers, so on false the contents are unchanged and sort treats the whole batch as dynamic.
bool CBatchMesh::rebuildMixedBatch(uint32_t b) {
  SBatch& batch = Batches[b];
  const uint32_t n = getBatchSegmentCount(b);
  CMeshBuffer* buffer = batch.MeshBuffer.get();
  if (!buffer || !buffer->getVertexStreams()) return false;
  video::CPrimitiveStream& primitives = buffer->getPrimitiveStream();
  video::IBuffer* indexBuffer = primitives.IndexBuffer.get();
  if (!indexBuffer || primitives.IndexType != video::EIT_16BIT) {
    os::Printer::logf(ELOG_ERROR, "Cannot sort a batch without 16-bit indices");
    return false;
  }

  // The distinct vertex buffers, each of whole vertices of one stride.
  std::vector<SVertexBlock> blocks;
  const video::CVertexStreams& streams = *buffer->getVertexStreams();
  for (const video::SVertexStream* s = streams.getStreams(); s != streams.getStreamsEnd(); ++s) {
    if (!s->Buffer) continue;
    size_t k = 0;
    while (k < blocks.size() && blocks[k].Buffer != s->Buffer.get()) ++k;
    // Streams that share a buffer, such as positions at offset 0 and normals at offset 12 of a
    // 24-byte vertex, yield one block. Listing the buffer twice would move its bytes twice, the
    // second time from places that may already be overwritten.
    if (k == blocks.size()) blocks.push_back({s->Buffer.get(), s->Stride, nullptr});
    if (blocks[k].Stride != s->Stride || s->Stride == 0 || s->Offset >= s->Stride) {
      os::Printer::logf(ELOG_ERROR, "Cannot sort a batch whose vertices are not interleaved records");
      return false;
    }
  }
  // Every segment's ranges lie inside the buffers.
  uint32_t vertexEnd = 0, indexEnd = 0, dynamicVertices = 0, dynamicIndices = 0;
  for (uint32_t p = 0; p < n; ++p) {
    const SSegment* s = getSegment(b, p);
    if (s->EndVertex < s->FirstVertex || s->EndIndex < s->FirstIndex) return false;
    if (s->EndVertex > vertexEnd) vertexEnd = s->EndVertex;
    if (s->EndIndex > indexEnd) indexEnd = s->EndIndex;
    if (!s->isStatic()) {
      dynamicVertices += s->EndVertex - s->FirstVertex;
      dynamicIndices += s->EndIndex - s->FirstIndex;
    }
  }
  for (const SVertexBlock& block : blocks) {
    // Widened to 64 bits so that the product cannot wrap and pass the test.
    if (uint64_t(vertexEnd) * block.Stride > block.Buffer->getSize()) {
      os::Printer::logf(ELOG_ERROR, "Cannot sort a batch whose segments lie outside its buffer");
      return false;
    }
  }
  if (uint64_t(primitives.Offset) + 2ull * indexEnd > indexBuffer->getSize()) {
    os::Printer::logf(ELOG_ERROR, "Cannot sort a batch whose segments lie outside its buffer");
    return false;
  }

  // Scratch: the dynamic vertices of every block and the dynamic indices.
  size_t scratchBytes = 2u * size_t(dynamicIndices);
  // The 16-bit indices lie first, then one run of dynamicVertices records per block. With 30
  // dynamic indices, 10 dynamic vertices and strides of 12 and 8 that is 60 + 120 + 80 = 260
  // bytes.
  for (const SVertexBlock& block : blocks) scratchBytes += size_t(block.Stride) * dynamicVertices;
  unsigned char* scratch = static_cast<unsigned char*>(core::allocProcessBuffer(static_cast<int>(scratchBytes ? scratchBytes : 1)));
  if (!scratch) {
    os::Printer::logf(ELOG_ERROR, "Cannot sort a batch: no scratch memory");
    return false;
  }
  for (SVertexBlock& block : blocks) {
    block.Data = static_cast<unsigned char*>(block.Buffer->map(video::EBMA_READ_WRITE));
  }
  unsigned char* indexBytes = static_cast<unsigned char*>(indexBuffer->map(video::EBMA_READ_WRITE));
  bool mapped = indexBytes != nullptr;
  for (const SVertexBlock& block : blocks) mapped = mapped && block.Data;
  if (!mapped) {
    // Some buffers may have mapped before another failed, so each one that did is unmapped again.
    for (const SVertexBlock& block : blocks)
      if (block.Data) block.Buffer->unmap();
    if (indexBytes) indexBuffer->unmap();
    core::releaseProcessBuffer(scratch);
    return false;
  }
  uint16_t* indices = reinterpret_cast<uint16_t*>(indexBytes + primitives.Offset);

  // The records in their new order, statics first.
  std::vector<uint64_t> records(size_t(n) * SegmentStride / 8);
  uint32_t placed = 0;
  // Pass 0 takes the statics, pass 1 the dynamics: D0 S1 D2 S3 becomes S1 S3 D0 D2. The vertex and
  // index moves below follow the same order, which lets step 4 find the new ranges by simple
  // packing.
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t p = 0; p < n; ++p) {
      const SSegment* s = getSegment(b, p);
      if (s->isStatic() != (pass == 0)) continue;
      std::memcpy(reinterpret_cast<unsigned char*>(records.data()) + size_t(placed++) * SegmentStride, s,
                  SegmentStride);
    }
  }
  uint32_t staticVertices = 0, staticIndices = 0;
  for (uint32_t p = 0; p < n; ++p) {
    const SSegment* s = getSegment(b, p);
    if (s->isStatic()) {
      staticVertices += s->EndVertex - s->FirstVertex;
      staticIndices += s->EndIndex - s->FirstIndex;
    }
  }

  // 1. The dynamic part to scratch, indices re-based to where it will lie.
  uint16_t* scratchIndices = reinterpret_cast<uint16_t*>(scratch);
  unsigned char* scratchVertices = scratch + 2u * size_t(dynamicIndices);
  uint32_t v = 0, i = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const SSegment* s = getSegment(b, k);
    if (s->isStatic()) continue;
    const uint32_t count = s->EndVertex - s->FirstVertex;
    size_t blockOffset = 0;
    for (const SVertexBlock& block : blocks) {
      std::memcpy(scratchVertices + blockOffset + size_t(v) * block.Stride,
                  block.Data + size_t(s->FirstVertex) * block.Stride, size_t(count) * block.Stride);
      blockOffset += size_t(block.Stride) * dynamicVertices;
    }
    // Subtracting FirstVertex makes an index local to its segment, so each index must refer to its
    // own segment's vertices. Index 103 of a segment starting at 100, with 40 static vertices and
    // 10 dynamic ones already placed, becomes 103 - 100 + 40 + 10 = 53.
    for (uint32_t x = s->FirstIndex; x < s->EndIndex; ++x)
      scratchIndices[i++] = static_cast<uint16_t>(indices[x] - s->FirstVertex + staticVertices + v);
    v += count;
  }
  // 2. The static part to the front, in order (each moves toward the start).
  v = 0;
  i = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const SSegment* s = getSegment(b, k);
    if (!s->isStatic()) continue;
    const uint32_t count = s->EndVertex - s->FirstVertex;
    for (const SVertexBlock& block : blocks) {
      // Source and target may overlap, hence memmove. Moving in place relies on the segments lying
      // in ascending order in the buffer, so that a target does not cover a static segment still
      // to be moved. Dynamic data may be overwritten because it is in scratch.
      std::memmove(block.Data + size_t(v) * block.Stride, block.Data + size_t(s->FirstVertex) * block.Stride,
                   size_t(count) * block.Stride);
    }
    for (uint32_t x = s->FirstIndex; x < s->EndIndex; ++x)
      indices[i++] = static_cast<uint16_t>(indices[x] - s->FirstVertex + v);
    v += count;
  }
  // 3. The dynamic part after it.
  size_t blockOffset = 0;
  for (const SVertexBlock& block : blocks) {
    std::memcpy(block.Data + size_t(staticVertices) * block.Stride, scratchVertices + blockOffset,
                size_t(dynamicVertices) * block.Stride);
    blockOffset += size_t(block.Stride) * dynamicVertices;
  }
  std::memcpy(indices + staticIndices, scratchIndices, 2u * size_t(dynamicIndices));
  for (const SVertexBlock& block : blocks) block.Buffer->unmap();
  indexBuffer->unmap();
  core::releaseProcessBuffer(scratch);

  // 4. The records back, with their new ranges packed by their sizes.
  std::memcpy(getSegment(b, 0), records.data(), size_t(n) * SegmentStride);
  v = 0;
  i = 0;
  // The old ranges had to last until here, because steps 1 and 2 read them through getSegment. A
  // static segment of 4 vertices and 6 indices followed by a dynamic one of 8 and 12 gets vertices
  // 0-4 and 4-12, indices 0-6 and 6-18. The reserved ends equal the used ends, so no spare room is
  // left between segments.
  for (uint32_t p = 0; p < n; ++p) {
    SSegment* s = getSegment(b, p);
    const uint32_t vertices = s->EndVertex - s->FirstVertex, count = s->EndIndex - s->FirstIndex;
    s->FirstVertex = static_cast<uint16_t>(v);
    s->EndVertex = s->ReservedEndVertex = static_cast<uint16_t>(v + vertices);
    s->FirstIndex = i;
    s->EndIndex = s->ReservedEndIndex = i + count;
    v += vertices;
    i += count;
  }
  return true;
}

// Returns the number of solid batches. Batches are ordered before their segments, because the
// segment table filled below stores final batch indices.
uint32_t CBatchMesh::sort(video::IVideoDriver* driver) {
  DynamicBatchCount = 0;
  BoxDirty = true;
  const uint32_t count = static_cast<uint32_t>(Batches.size());
  uint32_t solid = 0;
  {
    core::SScopedProcessArray<uint32_t> permutation =
        core::SScopedProcessArray<uint32_t>::allocate(static_cast<int>(count ? count : 1));
    std::vector<uint32_t> fallback;
    uint32_t* order = permutation.get();
    if (!order) {
      fallback.resize(count ? count : 1);
      order = fallback.data();
    }
    solid = sortBatches(driver, order);
  }

  uint32_t statics = 0;
  for (uint32_t b = 0; b < count; ++b) {
    SBatch& batch = Batches[b];
    const uint32_t n = getBatchSegmentCount(b);
    uint32_t s = 0;
    for (uint32_t p = 0; p < n; ++p) s += getSegment(b, p)->isStatic() ? 1 : 0;
    batch.StaticSegmentCount = static_cast<uint16_t>(s);
    // A batch of one kind needs no rebuild. If a mixed one cannot be rebuilt, its statics need not
    // lie in front, so the count drops to 0 and every segment is handled as dynamic.
    if (s != 0 && s != n && !rebuildMixedBatch(b)) batch.StaticSegmentCount = 0;
    if (batch.StaticSegmentCount != n || n == 0) {
      ++DynamicBatchCount;
      if (batch.MeshBuffer) batch.MeshBuffer->setSegmentSource(1);
    }
    statics += batch.StaticSegmentCount;
    for (uint32_t p = 0; p < n; ++p) {
      SSegment* segment = getSegment(b, p);
      // Id travels with the record while batch and position change, so the table is refreshed for
      // every segment and a lookup by Id finds the new place.
      SSegmentInfo& info = SegmentTable[segment->Id];
      info.Batch = b;
      info.Position = p;
      if (segment->Source && segment->Source->getDriverBinding()) {
        segment->Source->getDriverBinding()->BakedData = this;
        segment->Source->getDriverBinding()->BakedEntry = segment->Id;
      }
    }
  }

  // Sized in full before any address is taken: growing the vector later could move the boxes and
  // leave the Box pointers dangling.
  StaticSegmentBoxes.assign(statics, core::aabbox3d<float>(-1, -1, -1, 1, 1, 1));
  uint32_t k = 0;
  for (uint32_t b = 0; b < count; ++b) {
    for (uint32_t p = 0; p < Batches[b].StaticSegmentCount; ++p) {
      SSegment* segment = getSegment(b, p);
      segment->releaseBox();
      segment->Box = &StaticSegmentBoxes[k++];
    }
  }
  return solid;
}

}  // namespace scene
}  // namespace strova
