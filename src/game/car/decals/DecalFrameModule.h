// One placement of a decal frame made concrete: the module it places, where on the body
// texture, its flip and turn flags, and (once the decal is built) its pixels.
//
//   DecalFrameModule m;  m.image = new RawImageData(w, h, 4);   // owned from then on
//   BasicRectangle<int> onBody, inImage;
//   m.CalcIntersectionWithCarBody(bodyWidth, bodyHeight, onBody, inImage);
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "game/car/decals/BasicRectangle.h"
#include "game/car/decals/DecalFile.h"
#include "game/car/decals/RawImageData.h"

namespace strova {
namespace video {
class ITexture;
}
}  // namespace strova

class DecalFrameModule {
 public:
  DecalFrameModule() = default;
  ~DecalFrameModule() { delete image; }
  DecalFrameModule(const DecalFrameModule&) = delete;
  DecalFrameModule& operator=(const DecalFrameModule&) = delete;

  bool IsHorizontalFlipFlagOn() const { return (flags & 1) != 0; }
  bool IsVerticalFlipFlagOn() const { return (flags & 2) != 0; }
  bool IsRotate90FlagOn() const { return (flags & 4) != 0; }

  // The part of the image that lies on the body texture: where on the body (onBody) and
  // where in the image (inImage). Positions are for a 512-pixel body; a body of exactly
  // 256 x 256 halves them. Nothing without an image.
  void CalcIntersectionWithCarBody(const boost::intrusive_ptr<strova::video::ITexture>& body,
                                   BasicRectangle<int>& onBody, BasicRectangle<int>& inImage) const;
  void CalcIntersectionWithCarBody(int bodyWidth, int bodyHeight, BasicRectangle<int>& onBody,
                                   BasicRectangle<int>& inImage) const;

  int moduleIndex = 0;
  int x = 0;
  int y = 0;
  int flags = 0;
  DecalModule* module = nullptr;
  RawImageData* image = nullptr;  // owned
};
