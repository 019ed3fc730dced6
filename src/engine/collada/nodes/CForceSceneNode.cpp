#include "collada/nodes/CForceSceneNode.h"

#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace collada {
namespace particle_system {

CForceSceneNode::CForceSceneNode(const CColladaDatabase& database, const res::Record& force)
    : scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
      collada::IObject(database),
      Force(force) {}

void CForceSceneNode::render(void*) {}

const core::aabbox3df& CForceSceneNode::getBoundingBox() const {
  static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
  return box;
}

void CForceSceneNode::bind(CParticleSystemSceneNode*) {
  kestr::reportWaiting("the classic particle node", "CForceSceneNode::bind: getParticleSystem");
}

void CForceSceneNode::bind(CStrovaNewParticleSystemSceneNode*) {
  kestr::reportWaiting("the newer particle node", "CForceSceneNode::bind: getParticleSystem");
}

void CForceSceneNode::addForceTo(ps::IParticleContext<ps::SParticle>&) {}

void CForceSceneNode::addForceTo(ps::IParticleContext<ps::SNPSParticle>&) {}

float CForceSceneNode::parameter(uint32_t i) const { return Force.ref(RecordParameters).f32(4 * i); }

int32_t CForceSceneNode::integerParameter(uint32_t i) const { return Force.ref(RecordParameters).s32(4 * i); }

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
