// The device's cursor: a position in window pixels, optionally relative to a reference
// rectangle, and a visibility flag. On this platform nothing is drawn and the device is
// only told where the cursor went.
#pragma once

#include "IReferenceCounted.h"
#include "core/position2d.h"
#include "core/rect.h"

namespace strova {
namespace gui {

class ICursorControl : public IReferenceCounted {
 public:
  // The device creates its cursor control with one reference.
  ICursorControl() : IReferenceCounted(1) {}

  virtual void setVisible(bool visible) = 0;
  virtual bool isVisible() const = 0;
  // Relative positions: 0 to 1 across the window.
  virtual void setPosition(const core::position2d<float>& position) = 0;
  virtual void setPosition(float x, float y) = 0;
  // Pixel positions.
  virtual void setPosition(const core::position2d<int>& position) = 0;
  virtual void setPosition(int x, int y) = 0;
  virtual const core::position2d<int>& getPosition() = 0;
  virtual core::position2d<float> getRelativePosition() = 0;
  // Null stops using a reference rectangle.
  virtual void setReferenceRect(core::rect<int>* rect) = 0;
};

}  // namespace gui
}  // namespace strova
