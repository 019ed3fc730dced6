// The database's builder of force nodes: the force record by index, id or instance URL,
// made by the factory operation of its kind.
#include "collada/database/CColladaDatabase.h"
#include "collada/database/CColladaFactory.h"
#include "collada/nodes/CForceSceneNode.h"
#include "collada/file/SceneRecords.h"
#include "scene/ISceneNode.h"

namespace strova {
namespace collada {

namespace {

const uint32_t kInstanceUrl = 0x04;

}  // namespace

// An empty record and a kind without a case both give null, so callers must be ready for no node.
// For the three known kinds the result is a newly allocated node from the factory. The other
// overloads and constructForceInstance all end here.
scene::ISceneNode* CColladaDatabase::constructForce(const res::Record& force, CRootSceneNode*) const {
  if (!force) return nullptr;
  switch (force.u32(particle_system::CForceSceneNode::RecordKind)) {
    case particle_system::CForceSceneNode::EK_GRAVITY:
      return Factory->createParticleSystemGravityForce(*this, force);
    case particle_system::CForceSceneNode::EK_WIND:
      return Factory->createParticleSystemWindForce(*this, force);
    case particle_system::CForceSceneNode::EK_DEFLECTOR:
      return Factory->createParticleSystemDeflectorForce(*this, force);
    default:
      return nullptr;
  }
}

scene::ISceneNode* CColladaDatabase::constructForce(int index, CRootSceneNode* root) const {
  return constructForce(getForce(index), root);
}

scene::ISceneNode* CColladaDatabase::constructForce(const char* id, CRootSceneNode* root) const {
  return constructForce(getForce(id), root);
}

// Takes the long way round on purpose of reuse: the instance's URL, passed through withoutHash,
// becomes the id that getForce looks up, and the record found is dispatched by its kind. An
// instance of a gravity force thus ends in the same factory call as the force itself.
scene::ISceneNode* CColladaDatabase::constructForceInstance(const res::Record& instance, CRootSceneNode* root) const {
  if (!instance) return nullptr;
  return constructForce(withoutHash(instance.string(kInstanceUrl).text()), root);
}

}  // namespace collada
}  // namespace strova
