/*
 * Recounts the buffers and vertices of a mesh from scratch, so a repeated call does not add to the
 * old totals.
 */
#include "scene/particles/SMeshVertexCounts.h"

#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace scene {

void SMeshVertexCounts::count(const IMesh* mesh) {
  TotalVertexCount = 0;
  BufferCount = mesh ? static_cast<int32_t>(mesh->getMeshBufferCount()) : 0;
  BufferVertexCounts.assign(static_cast<size_t>(BufferCount), 0);
  for (int32_t i = 0; i < BufferCount; ++i) {
    const boost::intrusive_ptr<CMeshBuffer> buffer = mesh->getMeshBuffer(static_cast<unsigned int>(i));
    // A missing buffer or stream set counts as 0 vertices but keeps its entry, so the indices
    // still match the mesh's buffers.
    const video::CVertexStreams* streams = buffer ? buffer->getVertexStreams().get() : nullptr;
    const int32_t vertices = streams ? static_cast<int32_t>(streams->getVertexCount()) : 0;
    BufferVertexCounts[static_cast<size_t>(i)] = vertices;
    TotalVertexCount += vertices;
  }
}

}  // namespace scene
}  // namespace strova
