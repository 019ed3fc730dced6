// Places an asset mesh in the scene: one render entry per mesh buffer (render data is the
// buffer index + 1), each buffer prepared by the mesh at registration and again at
// drawing. A buffer without a material is not registered (logged once per node).
#pragma once

#include "collada/database/IMesh.h"
#include "collada/file/ResRecord.h"
#include "scene/nodes/IMeshSceneNode.h"

namespace strova {
namespace collada {

class CMeshSceneNode : public scene::IMeshSceneNode {
 public:
  CMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const res::Record& node, int id,
                 const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);

  bool onRegisterSceneNode() override;
  void onAnimate(unsigned int timeMs) override;
  void render(void* renderData) override;
  int getRenderVertexCount(void* renderData) const override;
  const core::aabbox3df& getBoundingBox() const override;
  const char* getUID() const override;
  boost::intrusive_ptr<video::CMaterial> getMaterial(unsigned int index) const override;
  unsigned int getMaterialCount() const override { return Mesh ? Mesh->getMeshBufferCount() : 0; }
  uint32_t getType() const override;
  // Does nothing: the node keeps the mesh it was made with.
  void setMesh(const boost::intrusive_ptr<scene::IMesh>& mesh) override;
  boost::intrusive_ptr<scene::IMesh> getMesh() const override { return Mesh; }
  const boost::intrusive_ptr<IMesh>& getColladaMesh() const { return Mesh; }

 protected:
  res::Record Node;
  boost::intrusive_ptr<IMesh> Mesh;
  bool MissingMaterialLogged = false;
};

}  // namespace collada
}  // namespace strova
