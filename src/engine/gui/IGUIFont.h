// The font interface through which every GUI text is measured and drawn, and the bitmap
// font's addition to it (its sprite bank and the sprite of a character).
//
//   font->draw(L"Text", rect(10, 10, 200, 30), SColor(255, 255, 255, 255), false, true, nullptr);
//   core::dimension2d<int> size = font->getDimension(L"Text");
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/rect.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class ITexture;
}
namespace gui {

class IGUISpriteBank;

// 0 bitmap, 3 the interface's own answer (the TrueType font keeps it).
enum EGUI_FONT_TYPE : int { EGFT_BITMAP = 0, EGFT_CUSTOM = 3 };

class IGUIFont : public virtual IReferenceCounted {
 public:
  ~IGUIFont() override {}
  virtual void draw(const wchar_t* text, const core::rect<int>& position, video::SColor colour, bool hcenter,
                    bool vcenter, const core::rect<int>* clip) = 0;
  virtual void draw(const char* text, const core::rect<int>& position, video::SColor colour, bool hcenter,
                    bool vcenter, const core::rect<int>* clip) = 0;
  virtual void drawInTexture(const wchar_t* text, boost::intrusive_ptr<video::ITexture>& target,
                             core::rect<int> position, video::SColor colour, bool hcenter, bool vcenter) = 0;
  virtual void drawInTexture(const char* text, boost::intrusive_ptr<video::ITexture>& target,
                             core::rect<int> position, video::SColor colour, bool hcenter, bool vcenter) = 0;
  virtual core::dimension2d<int> getDimension(const wchar_t* text) const = 0;
  virtual core::dimension2d<int> getDimension(const char* text) const = 0;
  virtual int getCharacterFromPos(const wchar_t* text, int pixelX) const = 0;
  virtual EGUI_FONT_TYPE getType() const { return EGFT_CUSTOM; }
  virtual void setKerningWidth(int kerning) = 0;
  virtual void setKerningHeight(int kerning) = 0;
  virtual void setBorder(uint32_t width, video::SColor colour) = 0;
  virtual int getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const = 0;
  virtual int getKerningHeight() const = 0;
  virtual void setTracking(int tracking) = 0;
  virtual int getTracking() const = 0;
};

class IGUIFontBitmap : public IGUIFont {
 public:
  EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
  virtual IGUISpriteBank* getSpriteBank() const = 0;
  virtual uint32_t getSpriteNoFromChar(const wchar_t* c) const = 0;
};

}  // namespace gui
}  // namespace strova
