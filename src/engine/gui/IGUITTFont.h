// The TrueType font's additions to the font interface: heights, transparency, the stored
// anti-alias flag, the glyph cache and the width of a space.
#pragma once

#include "gui/IGUIFont.h"

namespace strova {
namespace gui {

class IGUITTFont : public IGUIFont {
 public:
  virtual int getHeight(const char* text) const = 0;
  virtual int getHeight(const wchar_t* text) const = 0;
  virtual void setTransparency(bool flag) = 0;
  virtual bool getTransparency() const = 0;
  virtual void setAntiAlias(bool flag) = 0;
  virtual bool getAntiAlias() const = 0;
  virtual void clearGlyphs() {}
  virtual void setSpaceWidth(int width) = 0;
  virtual int getSpaceWidth() = 0;
};

}  // namespace gui
}  // namespace strova
