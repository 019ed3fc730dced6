// The source of new particles of the generic particle-system node. The node calls emitt
// on its updates with the virtual time and the time since its previous update; the
// emitter hands back a run of records that it owns and keeps unchanged until its next
// call. 0 (or a pointer left null) means nothing was emitted.
//
//   SParticle* out = nullptr;
//   const int32_t n = emitter->emitt(now, elapsed, out);  // copy out[0 .. n-1]
//
// Emitters are reference counted; the count starts at 1 for the creator.
#pragma once

#include <cstdint>

#include "core/vector3d.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/particles/ParticleTypeNames.h"
#include "scene/particles/SParticle.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

class IParticleEmitter : public virtual io::IAttributeExchangingObject {
 public:
  using io::IAttributeExchangingObject::deserializeAttributes;

  ~IParticleEmitter() override {}

  // The number of new records, out pointing at the first of them.
  virtual int32_t emitt(uint32_t now, uint32_t timeSinceLastCall, SParticle*& outArray) = 0;

  virtual void setDirection(const core::vector3df& direction) = 0;
  virtual void setMinParticlesPerSecond(uint32_t rate) = 0;
  virtual void setMaxParticlesPerSecond(uint32_t rate) = 0;
  virtual void setMinStartColor(const video::SColor& color) = 0;
  virtual void setMaxStartColor(const video::SColor& color) = 0;
  virtual const core::vector3df& getDirection() const = 0;
  virtual uint32_t getMinParticlesPerSecond() const = 0;
  virtual uint32_t getMaxParticlesPerSecond() const = 0;
  virtual const video::SColor& getMinStartColor() const = 0;
  virtual const video::SColor& getMaxStartColor() const = 0;

  // Reads the emitter's settings; the index of its last attribute read, 0 when it reads
  // none.
  virtual int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                        io::SAttributeReadWriteOptions* options) {
    (void)startIndex;
    (void)in;
    (void)options;
    return 0;
  }

  virtual E_PARTICLE_EMITTER_TYPE getType() const { return EPET_POINT; }
};

}  // namespace scene
}  // namespace strova
