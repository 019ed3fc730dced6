// The plain animated mesh: a list of meshes, one per frame, a box over all of them and a
// type code. The mesh cache stores every mesh in one. The mesh operations forward to the
// first mesh.
#pragma once

#include "core/SAllocator.h"
#include "scene/mesh/IAnimatedMesh.h"

namespace strova {
namespace scene {

class SAnimatedMesh : public IAnimatedMesh {
 public:
  explicit SAnimatedMesh(const boost::intrusive_ptr<IMesh>& mesh = nullptr, uint32_t type = 0);

  // Appends a frame (a null mesh is ignored) and re-derives the box.
  void addMesh(const boost::intrusive_ptr<IMesh>& mesh);
  // All zero, then the first mesh's box extended by every further mesh's.
  void recalculateBoundingBox();

  unsigned int getFrameCount() const override { return static_cast<unsigned>(Meshes.size()); }
  boost::intrusive_ptr<IMesh> getMesh(int frame, int detailLevel, int startFrameLoop, int endFrameLoop) override;
  uint32_t getMeshType() const override { return Type; }

  boost::intrusive_ptr<IMesh> clone() const override;
  unsigned int getMeshBufferCount() const override;
  boost::intrusive_ptr<CMeshBuffer> getMeshBuffer(unsigned int index) const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  boost::intrusive_ptr<video::CMaterialVertexAttributeMap> getMaterialVertexAttributeMap(
      unsigned int index) const override;
  void setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                   const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) override;
  const core::aabbox3d<float>& getBoundingBox() const override { return Box; }
  void setBoundingBox(const core::aabbox3d<float>& box) override { Box = box; }

  core::aabbox3d<float> Box;
  core::vector<boost::intrusive_ptr<IMesh>> Meshes;
  uint32_t Type;
};

}  // namespace scene
}  // namespace strova
