// The factory's force nodes: one node class per force kind over the force record.
#include "collada/database/CColladaFactory.h"
#include "collada/nodes/CDeflectorForceSceneNode.h"
#include "collada/nodes/CGravityForceSceneNode.h"
#include "collada/nodes/CWindForceSceneNode.h"

namespace strova {
namespace collada {

// Has no check of the record, unlike the particle-system operations of this factory.
// constructForce tests it before it picks the operation, and another caller must do the same.
scene::ISceneNode* CColladaFactory::createParticleSystemGravityForce(const CColladaDatabase& database,
                                                                     const res::Record& force) {
  return new particle_system::CGravityForceSceneNode(database, force);
}

// An override of this operation changes the wind node alone, since constructForce reaches each
// kind through its own operation.
scene::ISceneNode* CColladaFactory::createParticleSystemWindForce(const CColladaDatabase& database,
                                                                  const res::Record& force) {
  return new particle_system::CWindForceSceneNode(database, force);
}

// The node reads its seven parameters from the record while it is being constructed, so the record
// must be complete by this call.
scene::ISceneNode* CColladaFactory::createParticleSystemDeflectorForce(const CColladaDatabase& database,
                                                                       const res::Record& force) {
  return new particle_system::CDeflectorForceSceneNode(database, force);
}

}  // namespace collada
}  // namespace strova
