/*
 * Clips a placed decal image to the body texture and gives the overlap in both coordinate systems.
 * The texture overload only supplies the size to the other one; with no texture or no image the
 * outputs stay untouched.
 */
#include "game/car/decals/DecalFrameModule.h"

#include <algorithm>

#include "video/ITexture.h"

void DecalFrameModule::CalcIntersectionWithCarBody(const boost::intrusive_ptr<strova::video::ITexture>& body,
                                                   BasicRectangle<int>& onBody, BasicRectangle<int>& inImage) const {
  if (!body) return;
  CalcIntersectionWithCarBody(static_cast<int>(body->getWidth()), static_cast<int>(body->getHeight()), onBody,
                              inImage);
}

void DecalFrameModule::CalcIntersectionWithCarBody(int bodyWidth, int bodyHeight, BasicRectangle<int>& onBody,
                                                   BasicRectangle<int>& inImage) const {
  if (!image) return;
  int px = x, py = y;
  if (bodyWidth == 256 && bodyHeight == 256) {
    px /= 2;
    py /= 2;
  }
  onBody.x = std::max(px, 0);
  // An image 64 wide at -10 gets 54 columns at body 0, read from image column 10. Without overlap
  // the width is zero or negative.
  onBody.width = std::min(px + image->width, bodyWidth) - onBody.x;
  onBody.y = std::max(py, 0);
  onBody.height = std::min(py + image->height, bodyHeight) - onBody.y;
  inImage.x = px < 0 ? -px : 0;
  inImage.y = py < 0 ? -py : 0;
  inImage.width = onBody.width;
  inImage.height = onBody.height;
}
