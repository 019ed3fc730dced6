// A deflector force node: bounce, variation, chaos, friction, inheritVelocity, width and
// length from the record's parameter words, in that order, and under the same attribute
// names, all seven read back.
#pragma once

#include "collada/nodes/CForceSceneNode.h"
#include "ps/PDeflector.h"

namespace strova {
namespace collada {
namespace particle_system {

class CDeflectorForceSceneNode : public CForceSceneNode {
 public:
  CDeflectorForceSceneNode(const CColladaDatabase& database, const res::Record& force);

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // A PDeflector force over this node's block (owner key: the block).
  void addForceTo(ps::IParticleContext<ps::SParticle>& system) override;
  void addForceTo(ps::IParticleContext<ps::SNPSParticle>& system) override;

  // The block the deflector law reads; it points at this node's absolute transformation.
  const ps::SDeflectorBlock& getForceBlock() const { return Block; }
  ps::SDeflectorBlock& getForceBlock() { return Block; }
  const void* getForceKey() const override { return &Block; }

 private:
  ps::SDeflectorBlock Block;
};

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
