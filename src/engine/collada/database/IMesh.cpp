/*
 * Hands a world matrix to the driver and counts the vertices in a mesh buffer's streams.
 */
#include "collada/database/IMesh.h"

#include "scene/mesh/CMeshBuffer.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace collada {

void IMesh::setTransform(video::IVideoDriver* driver, const core::CMatrix4<float>& matrix) {
  if (driver) driver->setTransform(video::ETS_WORLD, matrix);
}

// A temporary returned by getMeshBuffer lives until the full expression ends, so the raw pointer
// outlasts the count.
unsigned int IMesh::getMeshBufferVertexCount(unsigned int i) const { return vertexCountOf(getMeshBuffer(i).get()); }

unsigned int IMesh::vertexCountOf(const scene::CMeshBuffer* buffer) {
  return buffer && buffer->VertexStreams ? buffer->VertexStreams->getVertexCount() : 0;
}

}  // namespace collada
}  // namespace strova
