// A text entry field: one line or several, with a cursor, a selection made with the
// pointer or Shift and the cursor keys, clipboard keys, an optional maximum length, word
// wrap, scrolling that keeps the cursor in view and a password mode that shows each
// character as one chosen character. Return in a single-line box tells the parent
// (EGEK_EDITBOX_ENTER); ordinary edits are not reported.
#pragma once

#include <cstdint>

#include "core/dimension2d.h"
#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

class IGUIFont;

class IGUIEditBox : public IGUIElement {
 public:
  IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle) {}

  // Null goes back to the skin's default font.
  virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
  // Also turns the override colour on.
  virtual void setOverrideColor(video::SColor colour) = 0;
  virtual void enableOverrideColor(bool enable) = 0;
  virtual void setDrawBorder(bool border) = 0;
  virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
  virtual void setWordWrap(bool enable) = 0;
  virtual bool isWordWrapEnabled() const = 0;
  virtual void setMultiLine(bool enable) = 0;
  virtual bool isMultiLineEnabled() const = 0;
  virtual void setAutoScroll(bool enable) = 0;
  virtual bool isAutoScrollEnabled() const = 0;
  // Turning it on also turns multi-line and word wrap off.
  virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
  virtual bool isPasswordBox() const = 0;
  virtual core::dimension2d<int> getTextDimension() = 0;
  // 0: no limit. A longer text is cut.
  virtual void setMax(uint32_t max) = 0;
  virtual uint32_t getMax() const = 0;
};

}  // namespace gui
}  // namespace strova
