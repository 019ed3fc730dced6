// A vertex attribute of a terrain buffer mapped for the length of a scope: the first
// value's address and the stride, or no data when the buffer's format lacks the attribute
// (or has no vertex buffer yet).
#pragma once

#include <cstring>

#include "core/vector3d.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/CVertexStreams.h"
#include "video/IBuffer.h"

namespace strova {
namespace scene {
namespace detail {

class CTerrainStream {
 public:
  CTerrainStream(CMeshBuffer& buffer, video::E_VERTEX_ATTRIBUTE attribute) {
    video::CVertexStreams& streams = *buffer.getVertexStreams();
    video::SVertexStream* s = streams.getStream(attribute);
    if (s == streams.getStreamsEnd() || !s->Buffer) return;
    void* base = s->Buffer->map(video::EBMA_READ_WRITE);
    if (!base) return;
    Buffer = s->Buffer.get();
    Data = static_cast<unsigned char*>(base) + s->Offset;
    Stride = s->Stride;
  }
  ~CTerrainStream() {
    if (Buffer) Buffer->unmap();
  }
  CTerrainStream(const CTerrainStream&) = delete;
  CTerrainStream& operator=(const CTerrainStream&) = delete;

  explicit operator bool() const { return Data != nullptr; }
  float* at(size_t vertex) const { return reinterpret_cast<float*>(Data + vertex * Stride); }
  core::vector3df get3(size_t vertex) const {
    const float* p = at(vertex);
    return core::vector3df(p[0], p[1], p[2]);
  }
  void set3(size_t vertex, const core::vector3df& v) const {
    float* p = at(vertex);
    p[0] = v.X;
    p[1] = v.Y;
    p[2] = v.Z;
  }
  void set2(size_t vertex, float u, float v) const {
    float* p = at(vertex);
    p[0] = u;
    p[1] = v;
  }
  void setBytes(size_t vertex, const void* bytes, size_t size) const { std::memcpy(Data + vertex * Stride, bytes, size); }

 private:
  video::IBuffer* Buffer = nullptr;
  unsigned char* Data = nullptr;
  size_t Stride = 0;
};

}  // namespace detail
}  // namespace scene
}  // namespace strova
