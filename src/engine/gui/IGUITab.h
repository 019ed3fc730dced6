// A page of a tab control: a plain container whose children are the page's contents, with
// its number in the control, an optional background fill and the colour of its caption.
#pragma once

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

class IGUITab : public IGUIElement {
 public:
  IGUITab(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_TAB, environment, parent, id, rectangle) {}

  // -1 while the page is not yet numbered.
  virtual int getNumber() const = 0;
  virtual void setDrawBackground(bool draw) = 0;
  virtual void setBackgroundColor(video::SColor colour) = 0;
  virtual bool isDrawingBackground() const = 0;
  virtual video::SColor getBackgroundColor() const = 0;
  virtual void setTextColor(video::SColor colour) = 0;
  virtual video::SColor getTextColor() const = 0;
  virtual void setNumber(int number) = 0;
};

}  // namespace gui
}  // namespace strova
