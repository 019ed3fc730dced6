/*
 * Scene node that picks the transformation matching the space its mesh's vertices are in. Calls
 * that concern skinning go through a checked cast, so with another kind of mesh the node reports
 * its ordinary absolute transformation and ignores the skinning switch.
 */
#include "collada/skin/CSkinnedMeshSceneNode.h"

#include "collada/database/ColladaNodeTypes.h"
#include "collada/skin/ISkinnedMesh.h"

namespace strova {
namespace collada {

namespace {

// A static object, so that a reference to it can be returned.
const core::CMatrix4<float>& identity() {
  static const core::CMatrix4<float> m;
  return m;
}

}  // namespace

CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const res::Record& node, int id,
                                             const core::vector3df& position, const core::quaternion& rotation,
                                             const core::vector3df& scale)
    : CMeshSceneNode(mesh, node, id, position, rotation, scale) {
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
}

CSkinnedMeshSceneNode::~CSkinnedMeshSceneNode() = default;

void CSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  scene::ISceneNode::serializeAttributes(out, options);
}

void CSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  scene::ISceneNode::deserializeAttributes(in, options);
}

ISkinnedMesh* CSkinnedMeshSceneNode::skinnedMesh() const {
  // The type is checked before the static cast; -1 stands for no mesh and matches neither kind.
  const int type = Mesh ? Mesh->getType() : -1;
  return type == EMT_SKINNED || type == EMT_MODULAR_SKINNED ? static_cast<ISkinnedMesh*>(Mesh.get()) : nullptr;
}

const core::aabbox3df& CSkinnedMeshSceneNode::getTransformedBoundingBox() const { return getBoundingBox(); }

const core::CMatrix4<float>& CSkinnedMeshSceneNode::getAbsoluteTransformation() const {
  const ISkinnedMesh* mesh = skinnedMesh();
  if (!mesh) return AbsoluteTransformation;
  // Only bit 0 counts: with skinning off, mask 1 gives the identity, while mask 2 goes on to the
  // mesh's transform.
  if (mesh->isSkinningEnabled() || (mesh->getProcessBufferMask() & 1u)) return identity();
  // Held in a member because a reference is returned; the next call that gets here overwrites it.
  Cached = mesh->getTransform(AbsoluteTransformation);
  return Cached;
}

uint32_t CSkinnedMeshSceneNode::getType() const { return ESNT_COLLADA_SKIN_MESH; }

void CSkinnedMeshSceneNode::setIsSkinningEnabled(bool enabled) {
  if (ISkinnedMesh* mesh = skinnedMesh()) mesh->setIsSkinningEnabled(enabled);
}

}  // namespace collada
}  // namespace strova
