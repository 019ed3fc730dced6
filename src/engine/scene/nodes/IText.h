// Something that shows a wide-character text in one colour.
#pragma once

#include "video/SColor.h"

namespace strova {
namespace scene {

class IText {
 public:
  virtual ~IText() {}
  virtual void setText(const wchar_t* text) = 0;
  virtual void setTextColor(video::SColor colour) = 0;
};

}  // namespace scene
}  // namespace strova
