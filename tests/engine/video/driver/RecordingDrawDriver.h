// A null driver whose drawImpl records what reaches the device: the stream set's vertex
// count, the primitive stream, and a copy of the bytes of the stream set's first buffer.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/null/CNullDriver.h"
#include "video/CPrimitiveStream.h"
#include "video/CVertexStreams.h"

namespace strova {
namespace video {
namespace test {

class RecordingDrawDriver : public CNullDriver {
 public:
  struct SDraw {
    unsigned int vertexCount;
    CPrimitiveStream primitives;
    std::vector<unsigned char> vertexBytes;
    std::vector<unsigned short> indices;
    core::CMatrix4<float> world;
    CMaterial* material;
    // The name of the material's renderer (the material may be gone after the draw).
    std::string renderer;
    uint8_t technique;
  };

  explicit RecordingDrawDriver(IDevice* device = nullptr, uint32_t extraCapabilities = 0)
      : CNullDriver(device, 1, 1, extraCapabilities) {}

  bool drawImpl(const boost::intrusive_ptr<const CVertexStreams>& streams, const CPrimitiveStream& primitives,
                CDriverBinding**) override {
    SDraw d;
    d.vertexCount = streams ? streams->getVertexCount() : 0;
    d.primitives = primitives;
    d.world = getTransform(ETS_WORLD);
    d.material = getCurrentMaterial();
    if (d.material && d.material->Renderer && d.material->Renderer->Name) d.renderer = d.material->Renderer->Name;
    d.technique = getCurrentTechnique();
    if (streams) {
      for (const SVertexStream* s = streams->getStreams(); s != streams->getStreamsEnd(); ++s) {
        if (s->Buffer && s->Buffer->getData()) {
          const unsigned char* bytes = static_cast<const unsigned char*>(s->Buffer->getData());
          d.vertexBytes.assign(bytes, bytes + s->Buffer->getSize());
          break;
        }
      }
    }
    if (primitives.IndexBuffer && primitives.IndexBuffer->getData()) {
      const unsigned short* first = static_cast<const unsigned short*>(primitives.IndexBuffer->getData());
      d.indices.assign(first, first + primitives.IndexCount);
    }
    draws.push_back(d);
    return true;
  }

  bool captureFramebufferImpl(const boost::intrusive_ptr<ITexture>&, const core::position2d<int>& position,
                              const core::rect<int>& source, unsigned char, E_TEXTURE_CUBE_MAP_FACE, bool) override {
    capturedAt = position;
    capturedSource = source;
    ++captures;
    return true;
  }

  void setCapabilityBits(uint32_t bits) { Capabilities = bits; }

  std::vector<SDraw> draws;
  core::position2d<int> capturedAt;
  core::rect<int> capturedSource;
  int captures = 0;
};

}  // namespace test
}  // namespace video
}  // namespace strova
