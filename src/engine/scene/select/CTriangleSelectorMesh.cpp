// Copying a mesh's triangles into a selector: every triangle-list buffer, indexed or not,
// its positions read by component type and, when the stream set quantises them, decoded.
// Indices are read by the buffer's index type; a triangle whose index or index data lies
// beyond what its buffers hold is left out.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "scene/mesh/CMeshBuffer.h"
#include "scene/select/CTriangleSelector.h"
#include "scene/mesh/IMesh.h"
#include "video/CVertexStreams.h"
#include "video/EPrimitiveTypes.h"
#include "video/EVertexAttributeValueType.h"

namespace strova {
namespace scene {

namespace {

// The indices of one buffer, read by their type: whole indices inside the buffer only.
struct SIndexSource {
  const unsigned char* Data = nullptr;  // null: unindexed, triples from vertex 0
  unsigned int Size = 0;                // bytes per index

  unsigned int at(unsigned int i) const { return video::readIndex(Data, Size, i); }
};

// Positions of one stream, read through a read mapping of its buffer.
template <typename T>
struct SPositionSource {
  const unsigned char* Data;
  uint64_t Size;  // bytes the buffer holds
  const video::SVertexStream& Stream;
  const core::vector3df* ScaleOffset;  // scale then offset, or null when not quantised

  bool read(unsigned int vertex, core::vector3df& out) const {
    const unsigned int components = Stream.ComponentCount == 2 ? 2u : 3u;
    const uint64_t at = static_cast<uint64_t>(Stream.Offset) + static_cast<uint64_t>(Stream.Stride) * vertex;
    if (at + components * sizeof(T) > Size) return false;
    float value[3] = {0, 0, 0};
    for (unsigned int c = 0; c < components; ++c) {
      T v;
      std::memcpy(&v, Data + at + c * sizeof(T), sizeof(T));
      value[c] = static_cast<float>(v);
    }
    out.set(value[0], value[1], value[2]);
    if (ScaleOffset) {
      const core::vector3df& scale = ScaleOffset[0];
      const core::vector3df& offset = ScaleOffset[1];
      out.X = offset.X + out.X * scale.X;
      out.Y = offset.Y + out.Y * scale.Y;
      if (components == 3) out.Z = offset.Z + out.Z * scale.Z;
    }
    return true;
  }
};

// Appends triangle (i2, i1, i0) for each whole triple (i0, i1, i2).
template <typename T>
void createTriangles(const SIndexSource& indices, unsigned int indexCount, const video::SVertexStream& stream,
                     const core::vector3df* scaleOffset, core::vector<core::triangle3df>& out) {
  if (stream.ComponentCount < 2 || stream.ComponentCount > 4 || !stream.Buffer) return;
  const void* mapped = stream.Buffer->map(video::EBRMA_READ);
  if (!mapped) return;
  const SPositionSource<T> positions = {static_cast<const unsigned char*>(mapped), stream.Buffer->getSize(), stream,
                                        scaleOffset};
  const unsigned int triangleCount = indexCount / 3;
  for (unsigned int t = 0; t < triangleCount; ++t) {
    const unsigned int first = 3 * t;
    unsigned int i[3];
    for (unsigned int k = 0; k < 3; ++k) i[k] = indices.Data ? indices.at(first + k) : first + k;
    core::triangle3df triangle;
    if (positions.read(i[2], triangle.pointA) && positions.read(i[1], triangle.pointB) &&
        positions.read(i[0], triangle.pointC))
      out.push_back(triangle);
  }
  stream.Buffer->unmap();
}

// How many indices (or vertices to draw) the buffer can really give, for the reserve:
// never more than its index data holds.
unsigned int usableIndexCount(const CMeshBuffer& buffer) {
  const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
  if (!primitives.IndexBuffer) {
    const video::SVertexStream* streams = buffer.getVertexStreams()->getStreams();
    if (streams == buffer.getVertexStreams()->getStreamsEnd() || !streams->Buffer) return 0;
    const unsigned int stride = streams->Stride ? streams->Stride : 1u;
    const uint64_t most = streams->Buffer->getSize() / stride + 1;
    return static_cast<unsigned int>(std::min<uint64_t>(primitives.IndexCount, most));
  }
  const unsigned int size = video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(primitives.IndexType));
  const unsigned int bytes = primitives.IndexBuffer->getSize();
  if (size == 0 || primitives.Offset > bytes) return 0;
  return std::min(primitives.IndexCount, (bytes - primitives.Offset) / size);
}

void addBufferTriangles(const CMeshBuffer& buffer, core::vector<core::triangle3df>& out) {
  const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
  if (primitives.PrimitiveType != video::EPT_TRIANGLES) return;
  const video::CVertexStreams& streams = *buffer.getVertexStreams();
  if (streams.getStreams() == streams.getStreamsEnd()) return;
  const video::SVertexStream& position = streams.getStreams()[0];
  const core::vector3df* scaleOffset =
      (streams.getFlags() & video::CVertexStreams::ESF_QUANTIZED_POSITION) ? streams.getScaleOffsets() : nullptr;

  SIndexSource indices;
  const unsigned int count = usableIndexCount(buffer);
  if (primitives.IndexBuffer) {
    indices.Size = video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(primitives.IndexType));
    if (indices.Size == 0) return;
    const void* mapped = primitives.IndexBuffer->map(video::EBRMA_READ);
    if (!mapped) return;
    indices.Data = static_cast<const unsigned char*>(mapped) + primitives.Offset;
  }

  switch (position.ValueType) {
    case video::EVAVT_BYTE: createTriangles<signed char>(indices, count, position, scaleOffset, out); break;
    case video::EVAVT_UBYTE: createTriangles<unsigned char>(indices, count, position, scaleOffset, out); break;
    case video::EVAVT_SHORT: createTriangles<short>(indices, count, position, scaleOffset, out); break;
    case video::EVAVT_USHORT: createTriangles<unsigned short>(indices, count, position, scaleOffset, out); break;
    case video::EVAVT_INT: createTriangles<int>(indices, count, position, scaleOffset, out); break;
    case video::EVAVT_UINT: createTriangles<unsigned int>(indices, count, position, scaleOffset, out); break;
    case video::EVAVT_FLOAT: createTriangles<float>(indices, count, position, scaleOffset, out); break;
    default: break;
  }
  if (primitives.IndexBuffer) primitives.IndexBuffer->unmap();
}

}  // namespace

void CTriangleSelector::createFromMesh(const IMesh& mesh) {
  uint64_t total = 0;
  for (unsigned int i = 0; i < mesh.getMeshBufferCount(); ++i) {
    const boost::intrusive_ptr<CMeshBuffer> buffer = mesh.getMeshBuffer(i);
    if (buffer && buffer->getVertexStreams()) total += usableIndexCount(*buffer);
  }
  Triangles.reserve(static_cast<size_t>(total / 3));
  for (unsigned int i = 0; i < mesh.getMeshBufferCount(); ++i) {
    const boost::intrusive_ptr<CMeshBuffer> buffer = mesh.getMeshBuffer(i);
    if (buffer && buffer->getVertexStreams()) addBufferTriangles(*buffer, Triangles);
  }
}

}  // namespace scene
}  // namespace strova
