#include "collada/nodes/CGravityForceSceneNode.h"

#include "io/IAttributes.h"
#include "ps/PForceProxy.h"

namespace strova {
namespace collada {
namespace particle_system {

CGravityForceSceneNode::CGravityForceSceneNode(const CColladaDatabase& database, const res::Record& force)
    : CForceSceneNode(database, force) {
  Block.Transformation = &AbsoluteTransformation;
  Block.Strength = parameter(0);
  Block.Decay = parameter(1);
  Block.Type = integerParameter(2);
}

void CGravityForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  if (!out) return;
  out->addFloat("decay", Block.Decay, false);
  out->addFloat("strength", Block.Strength, false);
  out->addInt("type", Block.Type, false);
}

void CGravityForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  ISceneNode::deserializeAttributes(in, options);
  if (!in) return;
  Block.Decay = in->getFloat("decay");
  Block.Strength = in->getFloat("strength");
  // The type is written with the other two, so it comes back with them: a point gravity
  // saved and loaded stays a point gravity.
  if (in->existsAttribute("type")) Block.Type = in->getInt("type");
}

void CGravityForceSceneNode::addForceTo(ps::IParticleContext<ps::SParticle>& system) {
  system.addPForce(new ps::PForceProxy<ps::SParticle, ps::PGravity>(&Block));
}

void CGravityForceSceneNode::addForceTo(ps::IParticleContext<ps::SNPSParticle>& system) {
  system.addPForce(new ps::PForceProxy<ps::SNPSParticle, ps::PGravity>(&Block));
}

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
