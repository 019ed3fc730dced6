// Cutting a recorded draw into one piece per spatial cluster of its triangles: each piece
// gets vertex and index buffers of its own in which the cluster's vertices are stored
// once each, renumbered from 0 in the order the triangles first use them.
#include <cfloat>
#include <cstring>
#include <map>

#include "scene/batch/CBatchDriver.h"
#include "video/IBuffer.h"
#include "video/batchClustering.h"

namespace strova {
namespace video {

namespace {

// Bytes one vertex takes in this stream: three 4-byte components give 12. The packed layout of a
// piece and copyVertex both rely on it.
unsigned int valueSize(const SVertexStream& s) {
  return s.ComponentCount * detail::SVertexAttributeTypeInspection::ValueTypeSize(s.ValueType);
}

// The position at counts bytes, not indices. Going through memcpy keeps the read valid when the
// stream's Offset puts an index at an odd address.
uint16_t readIndex(const unsigned char* indices, uint64_t at) {
  uint16_t value;
  std::memcpy(&value, indices + at, sizeof(value));
  return value;
}

// Copies size bytes from [from, from + size) where they lie before end, zeros for the rest.
void copyBounded(unsigned char* to, const unsigned char* from, const unsigned char* end, unsigned int size) {
  // Stays 0 for a null source or one starting at or past end, so the whole target is zeroed.
  unsigned int available = 0;
  if (from && end && from < end) available = static_cast<unsigned int>(std::min<uint64_t>(size, uint64_t(end - from)));
  if (available) std::memcpy(to, from, available);
  if (available < size) std::memset(to + available, 0, size - available);
}

// Maps a buffer for reading, unmapped with the holder.
class CReadMapping {
 public:
  // A null buffer or a failed map leaves Data null; data() and end() then both return null, which
  // copyBounded turns into zeros.
  explicit CReadMapping(const IBuffer* buffer)
      : Buffer(buffer), Data(buffer ? static_cast<const unsigned char*>(buffer->map(EBRMA_READ)) : nullptr) {}
  ~CReadMapping() {
    if (Data) Buffer->unmap();
  }
  CReadMapping(const CReadMapping&) = delete;
  CReadMapping& operator=(const CReadMapping&) = delete;
  const unsigned char* data() const { return Data; }
  const unsigned char* end() const { return Data ? Data + Buffer->getSize() : nullptr; }

 private:
  const IBuffer* Buffer;
  const unsigned char* Data;
};

}  // namespace

// Tells whether a vertex can be copied as one block of Stride bytes. minOffset gets the smallest
// stream offset, or 0 when there are no streams or their strides differ. Offsets 12 and 24 with an
// 8-byte last value span 24 + 8 - 12 = 20 bytes, which fits a stride of 32.
bool isVertexStreamHomolaced(const boost::intrusive_ptr<const CVertexStreams>& streams, int& minOffset) {
  minOffset = 0;
  if (!streams || streams->getStreams() == streams->getStreamsEnd()) return false;
  const SVertexStream* first = streams->getStreams();
  const SVertexStream* end = streams->getStreamsEnd();
  const unsigned int stride = first->Stride;
  for (const SVertexStream* s = first; s != end; ++s)
    if (s->Stride != stride) return false;
  unsigned int smallest = first->Offset;
  const SVertexStream* farthest = first;
  for (const SVertexStream* s = first; s != end; ++s) {
    smallest = std::min(smallest, s->Offset);
    if (s->Offset > farthest->Offset) farthest = s;
  }
  minOffset = static_cast<int>(smallest);
  // Summed in 64 bits, so a large offset cannot wrap round and pass the test.
  return uint64_t(farthest->Offset) + valueSize(*farthest) - smallest <= stride;
}

// Writes one source vertex at cursor and moves cursor past it. An interleaved vertex is copied as
// a block, for which interleavedData must already include the minimum offset; otherwise the values
// are packed in stream order. The cursor advances by the full size even when source bytes are
// missing, so later vertices keep their places.
void copyVertex(uint16_t index, const CVertexStreams& source, const CVertexStreams&,
                const unsigned char* interleavedData, const unsigned char* interleavedEnd, unsigned char*& cursor,
                bool interleaved) {
  if (interleaved) {
    const unsigned int stride = source.getStreams() != source.getStreamsEnd() ? source.getStreams()->Stride : 0;
    const unsigned char* from = interleavedData ? interleavedData + uint64_t(index) * stride : nullptr;
    // The block starts at the minimum offset, so the last one can reach past the buffer: with
    // stride 32, minimum offset 12 and 320 bytes, vertex 9 starts at 300 and its last 12 bytes
    // become zeros.
    copyBounded(cursor, from, interleavedEnd, stride);
    cursor += stride;
    return;
  }
  for (const SVertexStream* s = source.getStreams(); s != source.getStreamsEnd(); ++s) {
    const unsigned int size = valueSize(*s);
    if (size == 0) continue;
    CReadMapping mapping(s->Buffer.get());
    const unsigned char* from =
        mapping.data() ? mapping.data() + s->Offset + uint64_t(index) * s->Stride : nullptr;
    copyBounded(cursor, from, mapping.end(), size);
    cursor += size;
  }
}

// Appends to pieces. A failure part-way leaves the pieces already added in the vector, so go by
// the result and not by its contents.
bool CBatchDriver::splitIntoPieces(const boost::intrusive_ptr<const CVertexStreams>& streams,
                                   const CPrimitiveStream& primitives, core::vector<SPiece>& pieces) {
  // Only a 16-bit indexed triangle list can be read triangle by triangle.
  if (!primitives.IndexBuffer || primitives.IndexType != EIT_16BIT || primitives.PrimitiveType != EPT_TRIANGLES)
    return false;
  if (!streams || streams->getStreams() == streams->getStreamsEnd()) return false;
  const SVertexStream& first = *streams->getStreams();
  if (!first.Buffer) return false;

  SClusterElements elements;
  // Starts inside out, so the first corner added sets both edges.
  core::aabbox3d<float> overall(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
  {
    // Both mappings end with this block, before the buffers are mapped again for copying.
    CReadMapping indices(primitives.IndexBuffer.get());
    CReadMapping vertices(first.Buffer.get());
    if (!indices.data() || !vertices.data()) return false;
    const uint64_t indexBytes = primitives.IndexBuffer->getSize();
    const uint64_t vertexBytes = first.Buffer->getSize();
    // Limited below to what the index buffer holds after Offset, at 6 bytes a triangle: an
    // IndexCount of 300 asks for 100 triangles, but 400 remaining bytes give 66. Offset is
    // compared first because the subtraction would wrap round.
    uint64_t triangles = primitives.IndexCount / 3;
    if (primitives.Offset > indexBytes)
      triangles = 0;
    else
      triangles = std::min<uint64_t>(triangles, (indexBytes - primitives.Offset) / 6);
    elements.reserve(static_cast<size_t>(triangles));
    for (uint64_t t = 0; t < triangles; ++t) {
      core::vector3d<float> corner[3];
      bool inside = true;
      for (int k = 0; k < 3 && inside; ++k) {
        const uint16_t index = readIndex(indices.data(), primitives.Offset + (3 * t + k) * 2);
        const uint64_t at = first.Offset + uint64_t(index) * first.Stride;
        // A triangle that indexes past the vertex data is left out.
        inside = at + 3 * sizeof(float) <= vertexBytes;
        if (inside) std::memcpy(&corner[k].X, vertices.data() + at, 3 * sizeof(float));
      }
      if (!inside) continue;
      core::aabbox3d<float> box(corner[0]);
      box.addInternalPoint(corner[1]);
      box.addInternalPoint(corner[2]);
      for (const core::vector3d<float>& c : corner) overall.addInternalPoint(c);
      // Carries the triangle's number in the draw, not its place in elements; the two differ once
      // a triangle has been left out.
      elements.push_back(SClusterElement(static_cast<uint32_t>(t), box));
    }
  }
  if (elements.empty()) return false;

  SClusterMap clusters;
  if (ClusterSizeMode) {
    const int64_t count = int64_t(primitives.VertexEnd) - int64_t(primitives.VertexStart);
    const uint64_t n = count > 0 ? uint64_t(count) : 0;
    // ClusterSize counts bytes here: 10000 vertices of 32 bytes with a ClusterSize of 65536 give m
    // = 4, and n / m = 2500 is passed on. The test on m also keeps that division from having a
    // zero divisor.
    const uint64_t m = n * first.Stride / ClusterSize;
    if (m <= 1) return false;
    kdTreeClustering(clusters, elements, static_cast<uint32_t>(n / m), overall);
  } else {
    spatialGridClustering(clusters, elements, CellSize);
  }
  // The clusters hold triangle numbers, so the boxes can go before the piece buffers are
  // allocated.
  elements.clear();
  elements.shrink_to_fit();
  if (clusters.size() <= 1) return false;

  int minOffset = 0;
  const bool interleaved = isVertexStreamHomolaced(streams, minOffset);
  for (const auto& cluster : clusters) {
    const core::vector<uint32_t>& triangles = cluster.second;
    const uint64_t t = triangles.size();
    if (t == 0) continue;
    boost::intrusive_ptr<CVertexStreams> clone = streams->clone();
    if (!clone) return false;
    unsigned int vertexSize = 0;
    if (interleaved) {
      vertexSize = first.Stride;
    } else {
      for (SVertexStream* s = clone->getStreams(); s != clone->getStreamsEnd(); ++s) {
        // Separate streams become one packed vertex: values of 12 and 8 bytes get offsets 0 and 12
        // and a vertex size of 20. The order must match the one copyVertex writes in.
        s->Offset = vertexSize;
        vertexSize += valueSize(*s);
      }
    }
    // Room for the worst case, in which no triangle shares a vertex.
    const uint64_t vertexBufferSize = t * 3 * vertexSize;
    if (vertexSize == 0 || vertexBufferSize > 0xffffffffu) return false;
    boost::intrusive_ptr<IBuffer> vertexBuffer =
        createBuffer(EBT_VERTEX, EBU_PROCESS, static_cast<unsigned int>(vertexBufferSize),
                     new unsigned char[vertexBufferSize], true);
    boost::intrusive_ptr<IBuffer> indexBuffer =
        createBuffer(EBT_INDEX, EBU_PROCESS, static_cast<unsigned int>(t * 6), new unsigned char[t * 6], true);
    for (SVertexStream* s = clone->getStreams(); s != clone->getStreamsEnd(); ++s) {
      s->Buffer = vertexBuffer;
      // The copied block begins at minOffset, so offsets 12 and 24 become 0 and 12 while the
      // stride stays.
      if (interleaved)
        s->Offset -= static_cast<unsigned int>(minOffset);
      else
        s->Stride = static_cast<unsigned short>(vertexSize);
    }
    clone->updateStates(false);

    unsigned char* cursor = static_cast<unsigned char*>(vertexBuffer->map(EBMA_WRITE));
    unsigned char* out = static_cast<unsigned char*>(indexBuffer->map(EBMA_WRITE));
    unsigned int distinct = 0;
    {
      CReadMapping sourceIndices(primitives.IndexBuffer.get());
      CReadMapping sourceVertices(interleaved ? first.Buffer.get() : nullptr);
      if (!sourceIndices.data() || !cursor || !out) {
        vertexBuffer->unmap();
        indexBuffer->unmap();
        return false;
      }
      const unsigned char* base = sourceVertices.data() ? sourceVertices.data() + minOffset : nullptr;
      std::map<uint16_t, uint16_t> renumbered;
      for (uint32_t triangle : triangles) {
        for (int k = 0; k < 3; ++k) {
          const uint16_t old = readIndex(sourceIndices.data(), primitives.Offset + (3 * uint64_t(triangle) + k) * 2);
          auto found = renumbered.find(old);
          uint16_t number;
          if (found != renumbered.end()) {
            number = found->second;
          } else {
            // Numbers follow the order of writing, so a vertex's number is its place in the new
            // buffer. Triangles 7 8 9 and 9 8 12 become 0 1 2 and 2 1 3, with four vertices
            // stored.
            number = static_cast<uint16_t>(distinct++);
            renumbered.emplace(old, number);
            copyVertex(old, *streams, *clone, base, sourceVertices.end(), cursor, interleaved);
          }
          std::memcpy(out, &number, sizeof(number));
          out += sizeof(number);
        }
      }
    }
    vertexBuffer->unmap();
    indexBuffer->unmap();
    clone->setVertexCount(distinct);

    SPiece piece;
    piece.Streams = clone;
    piece.Primitives.IndexBuffer = indexBuffer;
    piece.Primitives.Offset = 0;
    piece.Primitives.IndexCount = static_cast<unsigned int>(3 * t);
    piece.Primitives.VertexStart = 0;
    piece.Primitives.VertexEnd = distinct;
    piece.Primitives.IndexType = EIT_16BIT;
    piece.Primitives.PrimitiveType = EPT_TRIANGLES;
    pieces.push_back(piece);
  }
  return !pieces.empty();
}

}  // namespace video
}  // namespace strova
