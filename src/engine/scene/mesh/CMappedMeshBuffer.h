// A mesh buffer mapped for reading while the object lives: its triangle-list indices and
// its float positions, each checked against the bytes its buffer holds.
//
//   CMappedMeshBuffer mapped(*buffer);
//   for (unsigned i = 0; i < mapped.getIndexCount(); ++i) use(mapped.index(i));
//   core::vector3df p = mapped.position(v);   // v below getVertexCount()
//
// Indices past the index buffer's bytes are not counted; positions are readable only when
// the position stream is three or more floats and its buffer holds every vertex. A buffer
// without an index buffer counts its vertex range in order.
#pragma once

#include <cstdint>

#include "core/vector3d.h"

namespace strova {
namespace video {
class IBuffer;
}
namespace scene {

class CMeshBuffer;

class CMappedMeshBuffer {
 public:
  explicit CMappedMeshBuffer(const CMeshBuffer& buffer);
  ~CMappedMeshBuffer();
  CMappedMeshBuffer(const CMappedMeshBuffer&) = delete;
  CMappedMeshBuffer& operator=(const CMappedMeshBuffer&) = delete;

  // The buffer's own counts, as it states them.
  unsigned int getStatedVertexCount() const { return StatedVertexCount; }
  unsigned int getStatedIndexCount() const { return StatedIndexCount; }
  // What can be read: indices held by the index buffer; vertices 0 when the positions
  // cannot be read.
  unsigned int getIndexCount() const { return IndexCount; }
  unsigned int getVertexCount() const { return VertexCount; }

  uint32_t index(unsigned int i) const {
    if (!Indices) return FirstVertex + i;
    return IndexSize == 2 ? static_cast<const uint16_t*>(Indices)[i] : static_cast<const uint32_t*>(Indices)[i];
  }
  core::vector3df position(unsigned int v) const;

 private:
  const video::IBuffer* IndexBuffer = nullptr;
  const video::IBuffer* PositionBuffer = nullptr;
  const void* Indices = nullptr;
  const unsigned char* Positions = nullptr;
  unsigned int IndexSize = 0;
  unsigned int FirstVertex = 0;
  unsigned int Stride = 0;
  unsigned int StatedVertexCount = 0;
  unsigned int StatedIndexCount = 0;
  unsigned int IndexCount = 0;
  unsigned int VertexCount = 0;
};

}  // namespace scene
}  // namespace strova
