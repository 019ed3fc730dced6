// A wind force node: strength, decay, type, turbulence, frequency and scale from the
// record's parameter words, in that order. Attributes: "strength", "decay", "turbulence",
// "frequency" and "scale", all five read back (the type is not among them).
#pragma once

#include "collada/nodes/CForceSceneNode.h"
#include "ps/PWind.h"

namespace strova {
namespace collada {
namespace particle_system {

class CWindForceSceneNode : public CForceSceneNode {
 public:
  CWindForceSceneNode(const CColladaDatabase& database, const res::Record& force);

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // A PWind force over this node's block (owner key: the block).
  void addForceTo(ps::IParticleContext<ps::SParticle>& system) override;
  void addForceTo(ps::IParticleContext<ps::SNPSParticle>& system) override;

  // The block the wind law reads; it points at this node's absolute transformation.
  const ps::SWindBlock& getForceBlock() const { return Block; }
  ps::SWindBlock& getForceBlock() { return Block; }
  const void* getForceKey() const override { return &Block; }

 private:
  ps::SWindBlock Block;
};

}  // namespace particle_system
}  // namespace collada
}  // namespace strova
