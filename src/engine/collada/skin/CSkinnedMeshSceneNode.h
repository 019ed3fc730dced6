// Draws a skinned mesh. Its mesh's vertices are in world space while skinning is on, so
// the node then reports the identity as its absolute transformation and the mesh's box
// (already a world box) as its transformed box.
#pragma once

#include "collada/nodes/CMeshSceneNode.h"

namespace strova {
namespace collada {

class ISkinnedMesh;

class CSkinnedMeshSceneNode : public CMeshSceneNode {
 public:
  CSkinnedMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const res::Record& node, int id,
                        const core::vector3df& position, const core::quaternion& rotation,
                        const core::vector3df& scale);
  ~CSkinnedMeshSceneNode() override;

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
  const core::aabbox3df& getTransformedBoundingBox() const override;
  const core::CMatrix4<float>& getAbsoluteTransformation() const override;
  uint32_t getType() const override;
  void setIsSkinningEnabled(bool enabled);

 private:
  ISkinnedMesh* skinnedMesh() const;

  mutable core::CMatrix4<float> Cached;
};

}  // namespace collada
}  // namespace strova
