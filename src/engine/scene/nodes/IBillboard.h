// A flat quad of a given size with a top and a bottom colour.
#pragma once

#include "core/dimension2d.h"
#include "video/SColor.h"

namespace strova {
namespace scene {

class IBillboard {
 public:
  virtual ~IBillboard() {}
  virtual void setSize(const core::dimension2d<float>& size) = 0;
  virtual const core::dimension2d<float>& getSize() const = 0;
  virtual void setColor(const video::SColor& colour) = 0;
  virtual void setColor(const video::SColor& top, const video::SColor& bottom) = 0;
  virtual void getColor(video::SColor& top, video::SColor& bottom) const = 0;
};

}  // namespace scene
}  // namespace strova
