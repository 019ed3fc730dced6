// A static mesh for tests: a list of mesh buffers, each with a material and an attribute
// map, and one box. Built in code (addBuffer, triangleBuffer) or from geometry stream
// records (addFromRecord).
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace video {
class IVideoDriver;
}
}  // namespace strova

namespace kestrtest {

class CTestMesh : public strova::scene::IMesh {
 public:
  CTestMesh() : IMesh(0) {}

  void addBuffer(const boost::intrusive_ptr<strova::scene::CMeshBuffer>& buffer,
                 const boost::intrusive_ptr<strova::video::CMaterial>& material = nullptr,
                 const boost::intrusive_ptr<strova::video::CMaterialVertexAttributeMap>& map = nullptr);
  // Reads one geometry stream record (flag byte first) into a new buffer; false on failure.
  bool addFromRecord(const std::vector<uint8_t>& record, strova::video::IVideoDriver* driver);

  boost::intrusive_ptr<strova::scene::IMesh> clone() const override;
  unsigned int getMeshBufferCount() const override { return static_cast<unsigned>(Buffers.size()); }
  boost::intrusive_ptr<strova::scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override {
    return i < Buffers.size() ? Buffers[i] : nullptr;
  }
  boost::intrusive_ptr<strova::video::CMaterial> getMaterial(unsigned int i) const override {
    return i < Materials.size() ? Materials[i] : nullptr;
  }
  boost::intrusive_ptr<strova::video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(
      unsigned int i) const override {
    return i < Maps.size() ? Maps[i] : nullptr;
  }
  void setMaterial(unsigned int i, const boost::intrusive_ptr<strova::video::CMaterial>& material,
                   const boost::intrusive_ptr<strova::video::CMaterialVertexAttributeMap>& map) override {
    if (i >= Buffers.size()) return;
    Materials[i] = material;
    Maps[i] = map;
  }
  const strova::core::aabbox3d<float>& getBoundingBox() const override { return Box; }
  void setBoundingBox(const strova::core::aabbox3d<float>& box) override { Box = box; }

  std::vector<boost::intrusive_ptr<strova::scene::CMeshBuffer>> Buffers;
  std::vector<boost::intrusive_ptr<strova::video::CMaterial>> Materials;
  std::vector<boost::intrusive_ptr<strova::video::CMaterialVertexAttributeMap>> Maps;
  strova::core::aabbox3d<float> Box;
};

// A buffer of float positions (x, y, z per vertex) in one client buffer, drawn as 16-bit
// indexed triangles; no indices given draws the vertices in order.
boost::intrusive_ptr<strova::scene::CMeshBuffer> triangleBuffer(const std::vector<float>& positions,
                                                                const std::vector<uint16_t>& indices = {});

}  // namespace kestrtest
