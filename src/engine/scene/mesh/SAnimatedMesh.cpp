#include "scene/mesh/SAnimatedMesh.h"

#include "scene/mesh/CMeshBuffer.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

namespace strova {
namespace scene {

SAnimatedMesh::SAnimatedMesh(const boost::intrusive_ptr<IMesh>& mesh, uint32_t type)
    : IAnimatedMesh(0), Box(core::vector3df(-1, -1, -1), core::vector3df(1, 1, 1)), Type(type) {
  addMesh(mesh);
}

void SAnimatedMesh::addMesh(const boost::intrusive_ptr<IMesh>& mesh) {
  if (mesh) Meshes.push_back(mesh);
  recalculateBoundingBox();
}

void SAnimatedMesh::recalculateBoundingBox() {
  Box = core::aabbox3d<float>(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
  if (Meshes.empty()) return;
  Box = Meshes[0]->getBoundingBox();
  for (size_t i = 1; i < Meshes.size(); ++i) Box.addInternalBox(Meshes[i]->getBoundingBox());
}

boost::intrusive_ptr<IMesh> SAnimatedMesh::getMesh(int frame, int, int, int) {
  if (Meshes.empty()) return nullptr;
  return Meshes[static_cast<unsigned>(frame)];
}

boost::intrusive_ptr<IMesh> SAnimatedMesh::clone() const {
  SAnimatedMesh* copy = new SAnimatedMesh(nullptr, Type);
  copy->Meshes = Meshes;
  copy->Box = Box;
  return copy;
}

unsigned int SAnimatedMesh::getMeshBufferCount() const { return Meshes.empty() ? 0 : Meshes[0]->getMeshBufferCount(); }

boost::intrusive_ptr<CMeshBuffer> SAnimatedMesh::getMeshBuffer(unsigned int index) const {
  return Meshes.empty() ? nullptr : Meshes[0]->getMeshBuffer(index);
}

boost::intrusive_ptr<video::CMaterial> SAnimatedMesh::getMaterial(unsigned int index) const {
  return Meshes.empty() ? nullptr : Meshes[0]->getMaterial(index);
}

boost::intrusive_ptr<video::CMaterialVertexAttributeMap> SAnimatedMesh::getMaterialVertexAttributeMap(
    unsigned int index) const {
  return Meshes.empty() ? nullptr : Meshes[0]->getMaterialVertexAttributeMap(index);
}

void SAnimatedMesh::setMaterial(unsigned int index, const boost::intrusive_ptr<video::CMaterial>& material,
                                const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& map) {
  if (!Meshes.empty()) Meshes[0]->setMaterial(index, material, map);
}

}  // namespace scene
}  // namespace strova
