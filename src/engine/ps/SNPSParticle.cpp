/*
 * Grows a bounding box by a particle's extent and builds the starting record of a newborn one.
 */
#include "ps/SNPSParticle.h"

#include <cstring>

namespace strova {
namespace ps {

void SNPSParticle::updateBBox(core::aabbox3df& box) const {
  const core::vector3df& p = Position;
  const core::vector3df& s = Size;
  const float signs[4][2] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
  for (const float* sign : signs) box.addInternalPoint(p.X + sign[0] * s.X, p.Y + sign[1] * s.Y, p.Z - s.Z);
  // With no depth the far corners would repeat the first four.
  if (s.Z == 0) return;
  for (const float* sign : signs) box.addInternalPoint(p.X + sign[0] * s.X, p.Y + sign[1] * s.Y, p.Z + s.Z);
}

SNPSParticle makeNewbornSNPSParticle() {
  SNPSParticle p;
  // Clearing must come before the assignments below, which fill in the fields that start non-zero.
  std::memset(static_cast<void*>(&p), 0, sizeof(p));
  p.Color = video::SColor(255, 255, 255, 255);
  p.TextureTransform[0][0] = 1;
  p.TextureTransform[1][1] = 1;
  p.TextureRect[2] = 1;
  p.TextureRect[3] = 1;
  return p;
}

}  // namespace ps
}  // namespace strova
