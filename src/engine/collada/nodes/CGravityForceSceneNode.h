// A gravity force node: strength, decay and type (0 planar along the node's Z row, else
// towards the node's origin) from the record's parameter words, in that order.
// Attributes: "decay", "strength" and "type" (an integer), all three read back.
#pragma once

#include "collada/nodes/CForceSceneNode.h"
#include "ps/PGravity.h"

namespace strova {
namespace collada {
namespace particle_system {

class CGravityForceSceneNode : public CForceSceneNode {
 public:
  CGravityForceSceneNode(const CColladaDatabase& database, const res::Record& force);

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // A PGravity force over this node's block (owner key: the block).
  void addForceTo(ps::IParticleContext<ps::SParticle>& system) override;
  void addForceTo(ps::IParticleContext<ps::SNPSParticle>& system) override;

  // The block the gravity law reads; it points at this node's absolute transformation.
  const ps::SGravityBlock& getForceBlock() const { return Block; }
  ps::SGravityBlock& getForceBlock() { return Block; }
  const void* getForceKey() const override { return &Block; }

 private:
  ps::SGravityBlock Block;
};

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
