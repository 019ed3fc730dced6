// The plain static mesh: an ordered list of mesh buffers, each with an optional material
// and an optional material vertex attribute map, and one bounding box for the whole mesh.
// The geometry creator returns it; the mesh cache, terrain and shadow nodes fill it buffer
// by buffer. It neither draws nor animates.
//
// A new mesh starts with 0 references: the first intrusive pointer that takes it owns it.
// addMeshBuffer leaves the box alone; callers call recalculateBoundingBox when done.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include <vector>

#include "scene/mesh/CMeshBuffer.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace scene {

class CMesh : public IMesh {
 public:
  typedef SMeshBufferEntry SBuffer;

  CMesh();
  ~CMesh() override;
  CMesh(const CMesh&) = delete;
  CMesh& operator=(const CMesh&) = delete;

  boost::intrusive_ptr<IMesh> clone() const override;
  __attribute__((hot)) unsigned int getMeshBufferCount() const override {
    return static_cast<unsigned int>(Buffers.size());
  }
  __attribute__((hot)) boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(unsigned int index) const override;
  __attribute__((hot)) boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  __attribute__((hot)) boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(
      unsigned int index) const override;
  void setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  const core::aabbox3d<float>& getBoundingBox() const override { return BoundingBox; }
  void setBoundingBox(const core::aabbox3d<float>& box) override { BoundingBox = box; }
  __attribute__((hot)) const SMeshBufferEntry* getBufferEntries() const override { return Buffers.data(); }

  // A null buffer is ignored.
  void addMeshBuffer(const boost::intrusive_ptr<CMeshBuffer>& buffer,
                     const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map);
  // The box of every buffer's positions over its vertex range; all zero without buffers.
  void recalculateBoundingBox();
  // Releases every entry; the box stays.
  void clear();

 private:
  std::vector<SBuffer> Buffers;
  core::aabbox3d<float> BoundingBox;
};

}  // namespace scene
}  // namespace strova
