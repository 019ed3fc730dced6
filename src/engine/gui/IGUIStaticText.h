// The GUI's label: text in a rectangle, optionally word-wrapped, with a background and a
// sunken border, aligned horizontally and vertically.
#pragma once

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

class IGUIFont;

class IGUIStaticText : public IGUIElement {
 public:
  IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle) {}

  virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
  virtual IGUIFont* getOverrideFont() const = 0;
  virtual void setOverrideColor(video::SColor colour) = 0;
  virtual video::SColor getOverrideColor() const = 0;
  virtual void enableOverrideColor(bool enable) = 0;
  virtual bool isOverrideColorEnabled() const = 0;
  virtual void setBackgroundColor(video::SColor colour) = 0;
  virtual void setDrawBackground(bool draw) = 0;
  virtual void setDrawBorder(bool draw) = 0;
  virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
  virtual void setWordWrap(bool enable) = 0;
  virtual bool isWordWrapEnabled() const = 0;
  virtual int getTextHeight() const = 0;
  virtual int getTextWidth() const = 0;
};

}  // namespace gui
}  // namespace strova
