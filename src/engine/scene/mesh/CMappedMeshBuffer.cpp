/*
 * Maps a mesh buffer's indices and positions in the constructor and unmaps them in the destructor.
 * The two halves are independent: if one cannot be read, its count stays 0 and the other still
 * works. A buffer pointer is kept only after a successful mapping, which tells the destructor what
 * to unmap.
 */
#include "scene/mesh/CMappedMeshBuffer.h"

#include <cstring>

#include "scene/mesh/CMeshBuffer.h"
#include "video/EVertexAttributeValueType.h"
#include "video/EVertexAttributes.h"
#include "video/IBuffer.h"

namespace strova {
namespace scene {

CMappedMeshBuffer::CMappedMeshBuffer(const CMeshBuffer& buffer) {
  const video::CPrimitiveStream& primitives = buffer.getPrimitiveStream();
  StatedIndexCount = primitives.IndexCount;
  const video::CVertexStreams* streams = buffer.getVertexStreams().get();
  StatedVertexCount = streams ? streams->getVertexCount() : 0;

  if (primitives.IndexBuffer) {
    IndexSize = video::getIndexTypeSize(static_cast<video::E_INDEX_TYPE>(primitives.IndexType));
    if (IndexSize == 2 || IndexSize == 4) {
      IndexBuffer = primitives.IndexBuffer.get();
      const unsigned char* data = static_cast<const unsigned char*>(IndexBuffer->map(video::EBRMA_READ));
      if (!data) {
        IndexBuffer = nullptr;
      } else {
        const unsigned int size = IndexBuffer->getSize();
        // The offset is tested first because the unsigned subtraction would wrap. With 100 bytes,
        // offset 40 and 2-byte indices, 30 are held; a stated count of 36 is cut to 30.
        const unsigned int held = primitives.Offset <= size ? (size - primitives.Offset) / IndexSize : 0;
        IndexCount = StatedIndexCount < held ? StatedIndexCount : held;
        Indices = data + primitives.Offset;
      }
    }
  } else {
    FirstVertex = primitives.VertexStart;
    IndexCount = StatedIndexCount;
  }

  if (!streams) return;
  const video::SVertexStream* s = streams->getStream(video::EVA_POSITION);
  if (s == streams->getStreamsEnd() || !s->Buffer || s->ValueType != video::EVAVT_FLOAT || s->ComponentCount < 3 ||
      StatedVertexCount == 0)
    return;
  // The end of the last position, whose three floats take 12 bytes: offset 12, stride 32 and 10
  // vertices give 12 + 9 * 32 + 12 = 312. The sum is 64 bits wide so that large counts cannot wrap
  // past the size test.
  const unsigned long long last = static_cast<unsigned long long>(s->Offset) +
                                  static_cast<unsigned long long>(StatedVertexCount - 1) * s->Stride + 12;
  if (last > s->Buffer->getSize()) return;
  PositionBuffer = s->Buffer.get();
  const unsigned char* data = static_cast<const unsigned char*>(PositionBuffer->map(video::EBRMA_READ));
  if (!data) {
    PositionBuffer = nullptr;
    return;
  }
  Positions = data + s->Offset;
  Stride = s->Stride;
  VertexCount = StatedVertexCount;
}

CMappedMeshBuffer::~CMappedMeshBuffer() {
  if (IndexBuffer) IndexBuffer->unmap();
  if (PositionBuffer) PositionBuffer->unmap();
}

core::vector3df CMappedMeshBuffer::position(unsigned int v) const {
  float p[3];
  // Copied bytewise because offset and stride need not align the floats. v is not checked.
  std::memcpy(p, Positions + static_cast<size_t>(v) * Stride, sizeof(p));
  return core::vector3df(p[0], p[1], p[2]);
}

}  // namespace scene
}  // namespace strova
