// An emitter that starts its particles on a horizontal disc or circle shifted along a
// normal: a cylinder, or its outline.
#pragma once

#include "scene/particles/IParticleEmitter.h"

namespace strova {
namespace scene {

class IParticleCylinderEmitter : public IParticleEmitter {
 public:
  E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_CYLINDER; }
  virtual void setCenter(const core::vector3df& center) = 0;
  virtual void setNormal(const core::vector3df& normal) = 0;
  virtual void setRadius(float radius) = 0;
  virtual void setLength(float length) = 0;
  virtual void setOutlineOnly(bool outlineOnly) = 0;
  virtual const core::vector3df& getCenter() const = 0;
  virtual const core::vector3df& getNormal() const = 0;
  virtual float getRadius() const = 0;
  virtual float getLength() const = 0;
  virtual bool getOutlineOnly() const = 0;
};

}  // namespace scene
}  // namespace strova
