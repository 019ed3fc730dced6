/*
 * Builds the starting record of a classic particle.
 */
#include "ps/SParticle.h"

#include <cstring>

namespace strova {
namespace ps {

SParticle makeNewbornSParticle() {
  SParticle p;
  std::memset(static_cast<void*>(&p), 0, sizeof(p));
  p.Color = video::SColor(255, 255, 255, 255);
  // Elements 0 and 4 are the diagonal of the 2 x 3 matrix.
  p.TextureTransform[0] = 1;
  p.TextureTransform[4] = 1;
  return p;
}

}  // namespace ps
}  // namespace strova
