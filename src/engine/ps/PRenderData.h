// What a particle system hands its node to draw: the baked vertex streams (all attributes
// of the template mesh interleaved in one buffer), the primitive stream over the node's
// index buffer, the bytes one particle takes and the camera's view matrix for the bake.
#pragma once

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

#include "core/CMatrix4.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace scene {
class CMeshBuffer;
}
namespace video {
class IVideoDriver;
}
namespace ps {

struct PRenderData {
  PRenderData() {
    PrimitiveStream.IndexType = 255;
    PrimitiveStream.PrimitiveType = video::EPT_TRIANGLES;
  }

  // Lays the render streams out for the template's active attributes, interleaved over the
  // current render buffer (a new stream set when the old one lacks an attribute), and sets
  // the bytes per particle. The driver is not needed.
  void setRenderDataInfo(scene::CMeshBuffer* mesh, video::IVideoDriver* driver);

  boost::intrusive_ptr<video::CVertexStreams> RenderStreams;
  video::CPrimitiveStream PrimitiveStream;
  uint32_t BytesPerParticle = 0;
  core::CMatrix4<float> ViewMatrix;
};

}  // namespace ps
}  // namespace strova
