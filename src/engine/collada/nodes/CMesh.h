// The static mesh of a geometry record: one engine mesh buffer per primitive group, shared
// by every mesh of the same geometry through the group's slot in the file's side table
// when sharing is on. Materials and attribute maps are the mesh's own, filled by scene
// construction.
//
//   boost::intrusive_ptr<IMesh> m(new CMesh(db, driver, geometry, vertexConfig, indexConfig, true));
#pragma once

#include "collada/database/CColladaFactory.h"
#include "collada/database/IMesh.h"
#include "core/SAllocator.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace collada {

class CMesh : public IMesh {
 public:
  struct SBuffer {
    boost::intrusive_ptr<scene::CMeshBuffer> Buffer;
    boost::intrusive_ptr<video::CMaterial> Material;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> Map;
  };

  CMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const res::Record& geometry,
        const SBufferConfig& vertexConfig, const SBufferConfig& indexConfig, bool shareBuffers);
  // The same handle, buffers, materials, maps and box; no name.
  CMesh(const CMesh& other);
  CMesh& operator=(const CMesh&) = delete;

  boost::intrusive_ptr<scene::IMesh> clone() const override;
  unsigned int getMeshBufferCount() const override { return static_cast<unsigned int>(Buffers.size()); }
  boost::intrusive_ptr<scene::CMeshBuffer> getMeshBuffer(unsigned int i) const override;
  unsigned int getMeshBufferVertexCount(unsigned int i) const override {
    return i < Buffers.size() ? vertexCountOf(Buffers[i].Buffer.get()) : 0;
  }
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int i) const override;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(unsigned int i) const override;
  void setMaterial(unsigned int i, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  const core::aabbox3d<float>& getBoundingBox() const override { return Box; }
  void setBoundingBox(const core::aabbox3d<float>& box) override { Box = box; }
  int getType() const override { return EMT_STATIC; }

 private:
  core::vector<SBuffer> Buffers;
  core::aabbox3d<float> Box;
};

}  // namespace collada
}  // namespace strova
