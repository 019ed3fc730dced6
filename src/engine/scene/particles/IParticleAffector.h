// Changes the particles of the generic particle-system node once per node update, in the
// node's list order, after emission and before the particles move and the dead ones go.
// Each can be switched off; a disabled affector is still called and does nothing (the
// attraction and rotation affectors still advance their clock).
//
// Affectors are reference counted; the count starts at 1 for the creator. One affector
// may sit in the lists of several nodes.
#pragma once

#include <cstdint>

#include "io/IAttributeExchangingObject.h"
#include "scene/particles/ParticleTypeNames.h"
#include "scene/particles/SParticle.h"

namespace strova {
namespace scene {

class IParticleAffector : public virtual io::IAttributeExchangingObject {
 public:
  using io::IAttributeExchangingObject::deserializeAttributes;

  IParticleAffector() : Enabled(true) {}

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override {
    (void)out;
    (void)options;
  }
  ~IParticleAffector() override {}

  virtual void affect(uint32_t now, SParticle* particles, uint32_t count) = 0;
  virtual void setEnabled(bool enabled) { Enabled = enabled; }
  virtual bool getEnabled() const { return Enabled; }

  // Reads the settings from the attributes at startIndex on; the index after the last one
  // read (startIndex when the first does not match).
  virtual int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                        io::SAttributeReadWriteOptions* options) {
    (void)startIndex;
    (void)in;
    (void)options;
    return 0;
  }

  virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

 protected:
  bool Enabled;
};

}  // namespace scene
}  // namespace strova
