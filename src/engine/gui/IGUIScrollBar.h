// The scroll bar: an integer position between 0 and a maximum, shown by a square thumb on a
// tray between two arrow buttons. Arrows move by the small step, presses on the tray by the
// large step (repeated while held), the thumb follows the pointer; every change the user
// makes is told to the parent as EGEK_SCROLL_BAR_CHANGED. setPos sends nothing.
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIScrollBar : public IGUIElement {
 public:
  IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle) {}

  virtual int getMax() const = 0;
  // A maximum of 0 or less keeps the bar at 0 and disables the arrows.
  virtual void setMax(int max) = 0;
  virtual int getSmallStep() const = 0;
  virtual void setSmallStep(int step) = 0;
  virtual int getLargeStep() const = 0;
  virtual void setLargeStep(int step) = 0;
  virtual int getPos() const = 0;
  // Clamped to 0..max.
  virtual void setPos(int pos) = 0;
};

}  // namespace gui
}  // namespace strova
