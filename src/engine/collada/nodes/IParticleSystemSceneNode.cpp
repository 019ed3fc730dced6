#include "collada/nodes/IParticleSystemSceneNode.h"

#include "collada/nodes/CRootSceneNode.h"
#include "scene/ECullingTypes.h"
#include "scene/mesh/CMeshBuffer.h"

namespace strova {
namespace collada {

IParticleSystemSceneNode::IParticleSystemSceneNode(const CColladaDatabase& database,
                                                   const res::vector& forceNames, CRootSceneNode* root)
    : scene::ISceneNode(-1, core::vector3df(0, 0, 0)), collada::IObject(database), ForceNames(forceNames), Root(root) {
  if (Root) Root->addParticleSystem(this);
  setAutomaticCulling(scene::ECT_FRUSTUM_BOX);
}

// The forces first, then the materials last to first, then the mesh; the asset handle
// and the scene node part go with the bases.
IParticleSystemSceneNode::~IParticleSystemSceneNode() {
  AttachedForces.clear();
  AttachedForces.shrink_to_fit();
  while (!Materials.empty()) Materials.pop_back();
  ParticleMesh = nullptr;
}

void IParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  scene::ISceneNode::serializeAttributes(out, options);
}

void IParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  scene::ISceneNode::deserializeAttributes(in, options);
}

boost::intrusive_ptr<video::CMaterial> IParticleSystemSceneNode::getMaterial(unsigned int index) const {
  return index < Materials.size() ? Materials[index] : boost::intrusive_ptr<video::CMaterial>();
}

}  // namespace collada
}  // namespace strova
