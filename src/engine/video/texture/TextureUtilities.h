// In-place rewrites of a texture's level 0 (face 0) for the texture manager: a height map
// turned into a normal map, and a key colour turned transparent. Only EPF_A1R5G5B5 and
// EPF_A8R8G8B8 textures are served; others are refused with a log line.
//
//   makeNormalMapTexture(texture, 4.0f);                       // heights from green / RGB
//   makeColorKeyTexture(texture, SColor(255, 0, 255, 255));    // that colour becomes 0
//   makeColorKeyTexture(texture, position2d<int>(0, 0));       // the colour of that texel
//
// Each maps the texture for writing, leaves level 0 dirty for the next bind and unmaps it.
// The texture manager's members of the same names call these.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "core/position2d.h"
#include "video/SColor.h"

namespace strova {
namespace video {

class ITexture;

// Holds a write mapping of a texture; unmaps it (when the mapping gave an address) and
// releases the texture at the end of its scope.
struct SMapTextureWrite {
  SMapTextureWrite(const boost::intrusive_ptr<ITexture>& texture);
  ~SMapTextureWrite();
  SMapTextureWrite(const SMapTextureWrite&) = delete;
  SMapTextureWrite& operator=(const SMapTextureWrite&) = delete;

  boost::intrusive_ptr<ITexture> Texture;
  void* Data;
};

void makeNormalMapTexture(const boost::intrusive_ptr<ITexture>& texture, float amplitude);
void makeColorKeyTexture(const boost::intrusive_ptr<ITexture>& texture, SColor colour);
void makeColorKeyTexture(const boost::intrusive_ptr<ITexture>& texture, core::position2d<int> position);

}  // namespace video
}  // namespace strova
