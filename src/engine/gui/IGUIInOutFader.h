// An element that covers its rectangle with a colour fading in or out over a time, in the
// engine's virtual time: fadeOut goes from the transparent towards the opaque colour (the
// screen goes dark), fadeIn back (the screen comes up).
//
//   IGUIInOutFader* f = gui->addInOutFader();   // the whole screen
//   f->setColor(SColor(0, 0, 0, 255));
//   f->fadeOut(1000);   ... later: if (f->isReady()) ...
#pragma once

#include <cstdint>

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

class IGUIInOutFader : public IGUIElement {
 public:
  IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_IN_OUT_FADER, environment, parent, id, rectangle) {}

  virtual video::SColor getColor() const = 0;
  // The colour opaque and fully transparent.
  virtual void setColor(video::SColor colour) = 0;
  virtual void setColor(video::SColor source, video::SColor dest) = 0;
  virtual void fadeIn(uint32_t timeMs) = 0;
  virtual void fadeOut(uint32_t timeMs) = 0;
  // True once the virtual time is past the end of the last fade.
  virtual bool isReady() const = 0;
};

}  // namespace gui
}  // namespace strova
