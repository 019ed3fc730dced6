/*
 * Holds a deflector's seven parameters in one block, filled from the force record and saved or
 * loaded by name. addForceTo builds a new proxy on the block's address for either particle type,
 * so both work from the same parameters.
 */
#include "collada/nodes/CDeflectorForceSceneNode.h"

#include "io/IAttributes.h"
#include "ps/PForceProxy.h"

namespace strova {
namespace collada {
namespace particle_system {

namespace {

// The order is shared with the value arrays below and with the record: index 2 is chaos,
// Block.Chaos and parameter(2). A change must be made in all of them.
const char* const kNames[7] = {"bounce", "variation", "chaos", "friction", "inheritVelocity", "width", "length"};

}  // namespace

CDeflectorForceSceneNode::CDeflectorForceSceneNode(const CColladaDatabase& database, const res::Record& force)
    : CForceSceneNode(database, force) {
  // A pointer, not a copy: the block sees the node's current absolute transformation after it
  // moves.
  Block.Transformation = &AbsoluteTransformation;
  float* values[7] = {&Block.Bounce, &Block.Variation, &Block.Chaos, &Block.Friction,
                      &Block.InheritVelocity, &Block.Width, &Block.Length};
  for (uint32_t i = 0; i < 7; ++i) *values[i] = parameter(i);
}

void CDeflectorForceSceneNode::serializeAttributes(io::IAttributes* out,
                                                   io::SAttributeReadWriteOptions* options) const {
  ISceneNode::serializeAttributes(out, options);
  if (!out) return;
  const float values[7] = {Block.Bounce, Block.Variation, Block.Chaos, Block.Friction,
                           Block.InheritVelocity, Block.Width, Block.Length};
  for (int i = 0; i < 7; ++i) out->addFloat(kNames[i], values[i], false);
}

void CDeflectorForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  // The base class handles its own attributes first, even when the attribute set is null.
  ISceneNode::deserializeAttributes(in, options);
  if (!in) return;
  float* values[7] = {&Block.Bounce, &Block.Variation, &Block.Chaos, &Block.Friction,
                      &Block.InheritVelocity, &Block.Width, &Block.Length};
  for (int i = 0; i < 7; ++i) *values[i] = in->getFloat(kNames[i]);
}

void CDeflectorForceSceneNode::addForceTo(ps::IParticleContext<ps::SParticle>& system) {
  system.addPForce(new ps::PForceProxy<ps::SParticle, ps::PDeflector>(&Block));
}

void CDeflectorForceSceneNode::addForceTo(ps::IParticleContext<ps::SNPSParticle>& system) {
  system.addPForce(new ps::PForceProxy<ps::SNPSParticle, ps::PDeflector>(&Block));
}

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
