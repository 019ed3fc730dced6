// The common settings of every generic emitter, as a base between an emitter's interface
// and its class: the setters and getters of IParticleEmitter and the three read-only
// settings each class adds. TParticleShapeEmitter adds the shared emission of the box,
// cylinder, ring and sphere emitters around a start-position rule of their own.
#pragma once

#include <vector>

#include "core/SAllocator.h"
#include "scene/particles/IParticleEmitter.h"
#include "scene/particles/ParticleEmission.h"

namespace strova {
namespace scene {

typedef std::vector<SParticle, core::SAllocator<SParticle>> SParticleArray;

template <class Interface>
class TParticleEmitter : public Interface {
 public:
  void setDirection(const core::vector3df& direction) override { Settings.Direction = direction; }
  void setMinParticlesPerSecond(uint32_t rate) override { Settings.MinParticlesPerSecond = rate; }
  void setMaxParticlesPerSecond(uint32_t rate) override { Settings.MaxParticlesPerSecond = rate; }
  void setMinStartColor(const video::SColor& color) override { Settings.MinStartColor = color; }
  void setMaxStartColor(const video::SColor& color) override { Settings.MaxStartColor = color; }
  const core::vector3df& getDirection() const override { return Settings.Direction; }
  uint32_t getMinParticlesPerSecond() const override { return Settings.MinParticlesPerSecond; }
  uint32_t getMaxParticlesPerSecond() const override { return Settings.MaxParticlesPerSecond; }
  const video::SColor& getMinStartColor() const override { return Settings.MinStartColor; }
  const video::SColor& getMaxStartColor() const override { return Settings.MaxStartColor; }

  virtual uint32_t getMinLifeTime() const { return Settings.MinLifeTime; }
  virtual uint32_t getMaxLifeTime() const { return Settings.MaxLifeTime; }
  virtual int32_t getMaxAngleDegrees() const { return Settings.MaxAngleDegrees; }

  // Time gathered since the last emission.
  uint32_t getAccumulatedTime() const { return Settings.AccumulatedTime; }

 protected:
  TParticleEmitter(const core::vector3df& direction, uint32_t minRate, uint32_t maxRate, video::SColor minColor,
                   video::SColor maxColor, uint32_t minLife, uint32_t maxLife, int32_t maxAngle)
      : Settings{direction, minRate, maxRate, minColor, maxColor, minLife, maxLife, 0, maxAngle} {}

  SParticleEmitterSettings Settings;
};

template <class Interface>
class TParticleShapeEmitter : public TParticleEmitter<Interface> {
 public:
  int32_t emitt(uint32_t now, uint32_t timeSinceLastCall, SParticle*& outArray) override {
    uint32_t amount = 0;
    if (!particleemission::due(this->Settings, timeSinceLastCall, amount)) return 0;
    EmittedParticles.clear();
    EmittedParticles.resize(amount);
    beginPositions();
    const core::vector3df pivot = directionPivot();
    for (SParticle& particle : EmittedParticles) {
      const core::vector3df position = nextPosition();
      particleemission::makeParticle(this->Settings, now, position, pivot, particle);
    }
    outArray = EmittedParticles.data();
    return static_cast<int32_t>(EmittedParticles.size());
  }

 protected:
  using TParticleEmitter<Interface>::TParticleEmitter;

  // Called once per emission before the first position.
  virtual void beginPositions() {}
  // The start of one particle, from its position draws.
  virtual core::vector3df nextPosition() = 0;
  // The point the random turn of the direction is about.
  virtual core::vector3df directionPivot() const { return core::vector3df(0, 0, 0); }

  SParticleArray EmittedParticles;
};

}  // namespace scene
}  // namespace strova
