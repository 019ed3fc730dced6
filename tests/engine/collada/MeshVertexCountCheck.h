// The draw sort reads a buffer's vertex count through the mesh without taking a
// reference to the buffer; the count must be the one of the buffer getMeshBuffer gives,
// for every index including those past the buffers.
#pragma once

#include <gtest/gtest.h>

#include "collada/database/IMesh.h"
#include "scene/mesh/CMeshBuffer.h"

namespace strova {
namespace collada {
namespace test {

inline void expectVertexCountsOfTheBuffers(const IMesh& mesh) {
  for (unsigned int i = 0; i < mesh.getMeshBufferCount() + 2; ++i) {
    const boost::intrusive_ptr<scene::CMeshBuffer> buffer = mesh.getMeshBuffer(i);
    const unsigned int slow = buffer && buffer->VertexStreams ? buffer->VertexStreams->getVertexCount() : 0;
    EXPECT_EQ(mesh.getMeshBufferVertexCount(i), slow) << "buffer " << i;
  }
}

}  // namespace test
}  // namespace collada
}  // namespace strova
