// An emitter that starts its particles at random points of a box.
#pragma once

#include "core/aabbox3d.h"
#include "scene/particles/IParticleEmitter.h"

namespace strova {
namespace scene {

class IParticleBoxEmitter : public IParticleEmitter {
 public:
  E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }
  virtual void setBox(const core::aabbox3df& box) = 0;
  virtual const core::aabbox3df& getBox() const = 0;
};

}  // namespace scene
}  // namespace strova
