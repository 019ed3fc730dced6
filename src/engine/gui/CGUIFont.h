// The bitmap font: glyphs are rectangles on textures, held as sprites of a sprite bank.
// It loads from an XML description ("Texture" and "c" elements) or from one image whose
// glyphs are framed by marker pixels: pixel 0 of the first row is the upper-left marker,
// pixel 1 the lower-right marker, pixel 2 the background; the glyphs are the characters
// from the space upward, in the order of their lower-right markers.
#pragma once

#include <map>

#include "core/SAllocator.h"
#include "gui/IGUIFont.h"
#include "io/IStrovaXMLReader.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace video {
class CImage;
class IVideoDriver;
}  // namespace video
namespace gui {

class IGUIEnvironment;

class CGUIFont : public IGUIFontBitmap {
 public:
  struct SGlyphArea {
    int underhang;
    int overhang;
    int width;
    int spriteno;
  };

  CGUIFont(IGUIEnvironment* environment, const char* fileName);
  ~CGUIFont() override;

  bool load(const char* fileName);
  bool load(io::IReadFile* file);
  bool load(io::IXMLReader* xml);
  bool loadTexture(const boost::intrusive_ptr<video::CImage>& image, const char* name);

  void draw(const wchar_t* text, const core::rect<int>& position, video::SColor colour, bool hcenter, bool vcenter,
            const core::rect<int>* clip) override;
  void draw(const char*, const core::rect<int>&, video::SColor, bool, bool, const core::rect<int>*) override {}
  void drawInTexture(const wchar_t*, boost::intrusive_ptr<video::ITexture>&, core::rect<int>, video::SColor, bool,
                     bool) override {}
  void drawInTexture(const char*, boost::intrusive_ptr<video::ITexture>&, core::rect<int>, video::SColor, bool,
                     bool) override {}
  core::dimension2d<int> getDimension(const wchar_t* text) const override;
  core::dimension2d<int> getDimension(const char*) const override { return core::dimension2d<int>(0, 0); }
  int getCharacterFromPos(const wchar_t* text, int pixelX) const override;
  void setKerningWidth(int kerning) override { GlobalKerningWidth = kerning; }
  void setKerningHeight(int kerning) override { GlobalKerningHeight = kerning; }
  void setBorder(uint32_t, video::SColor) override {}
  int getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const override;
  int getKerningHeight() const override { return GlobalKerningHeight; }
  void setTracking(int) override {}
  int getTracking() const override { return 0; }
  IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
  uint32_t getSpriteNoFromChar(const wchar_t* c) const override;

  int getMaxHeight() const { return MaxHeight; }
  const core::vector<SGlyphArea>& getAreas() const { return Areas; }

 private:
  int getAreaFromCharacter(wchar_t c) const;
  void readPositions16bit(const boost::intrusive_ptr<video::CImage>& image, int& glyphs);
  void readPositions32bit(const boost::intrusive_ptr<video::CImage>& image, int& glyphs);
  // The marker scan over pixels of one size (16 or 32 bits).
  template <typename TPixel>
  void readPositions(TPixel* pixels, int width, int height, int& glyphs);
  void setMaxHeight();
  bool loadXMLTexture(io::IXMLReader* xml);
  void loadXMLGlyph(io::IXMLReader* xml);

  core::vector<SGlyphArea> Areas;
  std::map<wchar_t, int, std::less<wchar_t>, core::SAllocator<std::pair<const wchar_t, int>>> CharacterMap;
  video::IVideoDriver* Driver;
  IGUISpriteBank* SpriteBank;
  IGUIEnvironment* Environment;
  int WrongCharacter;
  int MaxHeight;
  int GlobalKerningWidth;
  int GlobalKerningHeight;
};

}  // namespace gui
}  // namespace strova
