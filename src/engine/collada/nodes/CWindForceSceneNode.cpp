/*
 * Copies a wind force's settings from its asset record into one block, and hands particle systems
 * force objects that are given that block's address. Both particle kinds therefore work from the
 * same settings, and the attribute methods read and write those same fields.
 */
#include "collada/nodes/CWindForceSceneNode.h"

#include "io/IAttributes.h"
#include "ps/PForceProxy.h"

namespace strova {
namespace collada {
namespace particle_system {

CWindForceSceneNode::CWindForceSceneNode(const CColladaDatabase& database, const res::Record& force)
    : CForceSceneNode(database, force) {
  // A pointer, not a copy of the matrix: the block follows this node as it moves, and a copy of
  // the block would still refer to this node.
  Block.Transformation = &AbsoluteTransformation;
  Block.Strength = parameter(0);
  Block.Decay = parameter(1);
  Block.Type = integerParameter(2);
  Block.Turbulence = parameter(3);
  Block.Frequency = parameter(4);
  Block.Scale = parameter(5);
}

void CWindForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  if (!out) return;
  out->addFloat("strength", Block.Strength, false);
  out->addFloat("decay", Block.Decay, false);
  out->addFloat("turbulence", Block.Turbulence, false);
  out->addFloat("frequency", Block.Frequency, false);
  out->addFloat("scale", Block.Scale, false);
}

void CWindForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  ISceneNode::deserializeAttributes(in, options);
  if (!in) return;
  Block.Strength = in->getFloat("strength");
  Block.Decay = in->getFloat("decay");
  Block.Turbulence = in->getFloat("turbulence");
  Block.Frequency = in->getFloat("frequency");
  Block.Scale = in->getFloat("scale");
}

// The proxy gets the address of a member, the same one getForceKey returns, so this node has to
// outlive its use of the block.
void CWindForceSceneNode::addForceTo(ps::IParticleContext<ps::SParticle>& system) {
  system.addPForce(new ps::PForceProxy<ps::SParticle, ps::PWind>(&Block));
}

void CWindForceSceneNode::addForceTo(ps::IParticleContext<ps::SNPSParticle>& system) {
  system.addPForce(new ps::PForceProxy<ps::SNPSParticle, ps::PWind>(&Block));
}

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
