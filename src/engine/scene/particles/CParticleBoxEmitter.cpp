/*
 * Supplies the box's part of the shape emitter: beginPositions stores the extent and nextPosition
 * then draws inside it. The attribute methods handle the box themselves and pass the shared
 * settings to the emitterattributes helpers.
 */
#include "scene/particles/CParticleBoxEmitter.h"

#include "io/IAttributes.h"
#include "scene/particles/EmitterAttributes.h"
#include "scene/particles/ParticleDraws.h"

namespace strova {
namespace scene {

CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                         uint32_t minParticlesPerSecond, uint32_t maxParticlesPerSecond,
                                         video::SColor minStartColor, video::SColor maxStartColor, uint32_t lifeTimeMin,
                                         uint32_t lifeTimeMax, int32_t maxAngleDegrees)
    : TParticleShapeEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                            lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Box(box) {}

// Relies on Extent from beginPositions; a box set in between is not reflected in it.
core::vector3df CParticleBoxEmitter::nextPosition() {
  // Separate statements fix the draw order as X, Y, Z; as constructor arguments the order would be
  // unspecified.
  const float x = particledraw::drawRemainder(Extent.X);
  const float y = particledraw::drawRemainder(Extent.Y);
  const float z = particledraw::drawRemainder(Extent.Z);
  return Box.MinEdge + core::vector3df(x, y, z);
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  if (!out) return;
  // Only the size survives: a box from -2 to 4 on an axis is written as 3 and read back as -3 to
  // 3.
  out->addVector3d("Box", (Box.MaxEdge - Box.MinEdge) * 0.5f, false);
  emitterattributes::write(Settings, out);
}

int32_t CParticleBoxEmitter::deserializeAttributes(int32_t, io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  // Without attributes the box and settings stay unchanged and the result is -1.
  if (!in) return -1;
  core::vector3df half = in->getVector3d("Box");
  // The negated test replaces NaN as well as zero and negative sizes, so a missing or bad size
  // cannot give an empty or inverted box.
  if (!(half.X > 0)) half.X = 1;
  if (!(half.Y > 0)) half.Y = 1;
  if (!(half.Z > 0)) half.Z = 1;
  Box = core::aabbox3df(-half, half);
  return emitterattributes::read(Settings, in);
}

}  // namespace scene
}  // namespace strova
