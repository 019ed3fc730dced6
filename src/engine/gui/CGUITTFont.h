// The TrueType font: a face attached at a pixel size, glyphs rendered on first use, an
// optional emboldened border pass in its own colour, tracking, space width and
// transparency, and 8-bit text as UTF-8.
#pragma once

#include "core/SAllocator.h"
#include "gui/CGUITTFace.h"
#include "gui/IGUITTFont.h"

namespace strova {
namespace gui {

// Holds what a text-drawing font needs between calls: a counted driver, a counted face, and two
// parallel glyph arrays, plain and border. Entries are filled the first time a character is
// measured or drawn, so even const calls can create textures. Spacing comes from the rendered
// glyph widths plus Tracking, with SpaceWidth for characters that leave no ink.
class CGUITTFont : public IGUITTFont {
 public:
  explicit CGUITTFont(video::IVideoDriver* driver);
  ~CGUITTFont() override;

  // Returns false and changes nothing without a driver or a loaded face. On success the earlier
  // glyphs are discarded, so pointers obtained from glyph or borderGlyph become invalid.
  virtual bool attach(CGUITTFace* face, unsigned int size, unsigned int border, video::SColor borderColor);
  virtual int getCharacterFromPos(const char* text, int pixelX) const;

  void draw(const wchar_t* text, const core::rect<int>& position, video::SColor colour, bool hcenter, bool vcenter,
            const core::rect<int>* clip) override;
  void draw(const char* text, const core::rect<int>& position, video::SColor colour, bool hcenter, bool vcenter,
            const core::rect<int>* clip) override;
  void drawInTexture(const wchar_t* text, boost::intrusive_ptr<video::ITexture>& target, core::rect<int> position,
                     video::SColor colour, bool hcenter, bool vcenter) override;
  void drawInTexture(const char* text, boost::intrusive_ptr<video::ITexture>& target, core::rect<int> position,
                     video::SColor colour, bool hcenter, bool vcenter) override;
  core::dimension2d<int> getDimension(const wchar_t* text) const override;
  core::dimension2d<int> getDimension(const char* text) const override;
  int getCharacterFromPos(const wchar_t* text, int pixelX) const override;
  // Kerning is not supported: both setters ignore their value and both getters return 0.
  void setKerningWidth(int) override {}
  void setKerningHeight(int) override {}
  void setBorder(uint32_t width, video::SColor colour) override;
  int getKerningWidth(const wchar_t* = nullptr, const wchar_t* = nullptr) const override { return 0; }
  int getKerningHeight() const override { return 0; }
  // Negative tracking is stored as 0, so letters can be spread apart but not pulled together.
  void setTracking(int tracking) override { Tracking = tracking < 0 ? 0 : tracking; }
  int getTracking() const override { return Tracking; }
  int getHeight(const char* text) const override;
  int getHeight(const wchar_t* text) const override;
  void setTransparency(bool flag) override { Transparency = flag; }
  bool getTransparency() const override { return Transparency; }
  void setAntiAlias(bool flag) override { AntiAlias = flag; }
  bool getAntiAlias() const override { return AntiAlias; }
  // Also empties the arrays, so the font size reads 0 and no glyph is found until attach is called
  // again.
  void clearGlyphs() override;
  // Zero or less means unset, and advance then uses half the font size plus tracking.
  void setSpaceWidth(int width) override { SpaceWidth = width; }
  int getSpaceWidth() override { return SpaceWidth; }

  // The FreeType glyph index of a code point (0 for none), its glyphs rendered.
  unsigned int getGlyphByValue(uint32_t codePoint) const;
  unsigned int getGlyphByChar(wchar_t c) const { return getGlyphByValue(static_cast<uint32_t>(c)); }
  float getVertBearingFactor() const;
  // attach gives all entries one size, so the first one answers for the font; 0 means nothing is
  // attached.
  unsigned int getFontSize() const { return Glyphs.empty() ? 0 : Glyphs[0].size; }
  // The glyph entry of a FreeType index, null for 0 or one beyond the arrays.
  const CGUITTGlyph* glyph(unsigned int index) const;
  const CGUITTGlyph* borderGlyph(unsigned int index) const;
  // Public, like glyph and getGlyphByValue, because the measuring templates in the source file are
  // free functions.
  int advance(uint32_t codePoint) const;

 private:
  // TDecode must be copyable and offer next(uint32_t&), returning false at the end of the text.
  template <typename TDecode>
  void drawText(TDecode decode, const core::rect<int>& position, video::SColor colour, bool hcenter, bool vcenter,
                const core::rect<int>* clip, const boost::intrusive_ptr<video::ITexture>* target);
  void drawGlyph(const CGUITTGlyph& glyph, core::position2d<int> pen, const core::rect<int>* clip,
                 video::SColor colour);
  void drawGlyphInTexture(const CGUITTGlyph& glyph, core::position2d<int> pen, video::SColor colour,
                          const boost::intrusive_ptr<video::ITexture>& target);

  // Grabbed in the constructor and dropped in the destructor; it may be null, and then attach and
  // the draw calls do nothing.
  video::IVideoDriver* Driver;
  // Mutable because getGlyphByValue is const yet renders missing glyphs into these arrays. Both
  // have the same length, so one index check covers them.
  mutable core::vector<CGUITTGlyph> Glyphs;
  mutable core::vector<CGUITTGlyph> BorderGlyphs;
  // Null until attach succeeds; the font holds one reference on it.
  CGUITTFace* Face;
  bool AntiAlias;
  bool Transparency;
  int Tracking;
  int SpaceWidth;
};

}  // namespace gui
}  // namespace strova
