// Starts each particle at a random point of a box: one draw per axis, the remainder of
// the draw by the box's extent on that axis. Writes and reads its settings as attributes
// ("Box" as the half size, centred on the origin when read back).
#pragma once

#include "scene/particles/IParticleBoxEmitter.h"
#include "scene/particles/TParticleEmitter.h"

namespace strova {
namespace scene {

class CParticleBoxEmitter : public TParticleShapeEmitter<IParticleBoxEmitter> {
 public:
  CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction, uint32_t minParticlesPerSecond,
                      uint32_t maxParticlesPerSecond, video::SColor minStartColor, video::SColor maxStartColor,
                      uint32_t lifeTimeMin, uint32_t lifeTimeMax, int32_t maxAngleDegrees);

  void setBox(const core::aabbox3df& box) override { Box = box; }
  const core::aabbox3df& getBox() const override { return Box; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  using IParticleEmitter::deserializeAttributes;
  int32_t deserializeAttributes(int32_t startIndex, io::IAttributes* in,
                                io::SAttributeReadWriteOptions* options) override;

 private:
  void beginPositions() override { Extent = Box.MaxEdge - Box.MinEdge; }
  core::vector3df nextPosition() override;

  core::aabbox3df Box;
  core::vector3df Extent;
};

}  // namespace scene
}  // namespace strova
