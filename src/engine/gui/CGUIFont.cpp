/*
 * Turns a font description into glyph tables and draws and measures text with them. Both loading
 * paths, the XML reader and the marker-pixel scan, put rectangles and sprites into SpriteBank and
 * an SGlyphArea into Areas, while CharacterMap gives the index into Areas for a character.
 * MaxHeight and WrongCharacter are derived from those tables, so they are computed after the
 * glyphs are in. Measuring and drawing look characters up the same way and check the index against
 * Areas, because the fallback index may point at nothing in an empty font.
 */
#include "gui/CGUIFont.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "gui/CGUISpriteBank.h"
#include "gui/IGUIEnvironment.h"
#include "gui/dataFolderNames.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/image/CImage.h"
#include "video/texture/CTextureManager.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/TextureUtilities.h"

namespace strova {
namespace gui {

namespace {

// Reads an unsigned decimal number; stops at the first non-digit.
// No texture is wider or taller than this: a glyph rectangle or hang beyond it is not a
// glyph of any texture, and keeping every glyph inside it keeps a line's width in range.
const int kMaxGlyphExtent = 1 << 16;

// Digits read as one number; a number past the glyph limit stays just past it.
const char* readNumber(const char* p, int& value) {
  // Without a digit at p the value is 0 and p does not move, so a missing number reads as 0.
  int v = 0;
  while (*p >= '0' && *p <= '9') {
    // The test comes before the multiplication, so v can pass the limit by one digit at most
    // (65536 * 10 + 9) and never overflows. "700000" stops growing at 70000, and its last digit is
    // still skipped so that the next number starts in the right place.
    if (v <= kMaxGlyphExtent) v = v * 10 + (*p - '0');
    ++p;
  }
  value = v;
  return p;
}

// With each hang inside +-65536, the int sum of underhang, width and overhang in
// getCharacterFromPos() cannot overflow.
int clampHang(int value) { return std::max(-kMaxGlyphExtent, std::min(kMaxGlyphExtent, value)); }

// Widths of a whole text add up in 64 bits and are kept inside int.
int clampWidth(long long width) {
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, width)));
}

// Passes over any run of blanks and commas, even an empty one, so "0, 0, 8, 12" and "0 0 8 12"
// give the same four numbers.
const char* skipSeparators(const char* p) {
  while (*p == ' ' || *p == ',') ++p;
  return p;
}

// Keeps the low eight bits of each character, which is enough for digits and plain ASCII names.
// Null gives an empty string.
core::stringc narrow(const wchar_t* text) {
  core::stringc out;
  if (text)
    for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

// Textures of fonts are made without mip-maps and sampled nearest.
boost::intrusive_ptr<video::ITexture> withoutMipMaps(video::IVideoDriver* driver,
                                                     boost::intrusive_ptr<video::ITexture> (*make)(void*), void* arg) {
  // The option belongs to the shared driver, so its state is remembered and put back after make()
  // has run; otherwise textures made later by others would lose their mip-maps too. make is a
  // plain function pointer, which is why callers pass captureless lambdas and hand their arguments
  // over through arg.
  const bool mipmaps = (driver->getOptions() & video::IVideoDriver::EVDO_MIPMAPS) != 0;
  driver->setOption(video::IVideoDriver::EVDO_MIPMAPS, false);
  boost::intrusive_ptr<video::ITexture> texture = make(arg);
  if (mipmaps) driver->setOption(video::IVideoDriver::EVDO_MIPMAPS, true);
  // A failed make() gives null, which is passed on for the caller to test.
  if (texture) {
    texture->setMinFilter(video::ETFT_NEAREST);
    texture->setMagFilter(video::ETFT_NEAREST);
  }
  return texture;
}

}  // namespace

// Driver and SpriteBank are grabbed here and dropped in the destructor; Environment is kept
// without a reference. With a null environment both stay null, and every load() then returns
// false.
CGUIFont::CGUIFont(IGUIEnvironment* environment, const char* fileName)
    : Driver(nullptr),
      SpriteBank(nullptr),
      Environment(environment),
      WrongCharacter(0),
      MaxHeight(0),
      GlobalKerningWidth(0),
      GlobalKerningHeight(0) {
  if (Environment) {
    Driver = Environment->getVideoDriver();
    SpriteBank = Environment->addEmptySpriteBank(fileName);
    if (SpriteBank) SpriteBank->grab();
  }
  if (Driver) Driver->grab();
}

CGUIFont::~CGUIFont() {
  if (Driver) Driver->drop();
  if (SpriteBank) SpriteBank->drop();
}

bool CGUIFont::load(const char* fileName) {
  if (!Driver) return false;
  // A null image from the manager needs no check here, since loadTexture() refuses it.
  return loadTexture(Driver->getTextureManager()->createImageFromFile(fileName), fileName);
}

bool CGUIFont::load(io::IReadFile* file) {
  if (!Driver || !file) return false;
  return loadTexture(Driver->getTextureManager()->createImageFromFile(file), file->getFileName().c_str());
}

// Puts one texture into the bank slot named by "index". The bank is first padded with null
// textures up to that slot, so the elements may come in any order: index 2 on an empty bank adds
// three nulls and then fills the third.
bool CGUIFont::loadXMLTexture(io::IXMLReader* xml) {
  const core::stringc fileName = narrow(xml->getAttributeValue(L"filename"));
  const int index = xml->getAttributeValueAsInt(L"index");
  // The sprite bank pads up to the index with empty entries: an index outside 0..255
  // would ask for an arbitrary amount of them.
  if (index < 0 || index > 255) {
    os::Printer::log("Font texture index out of range", fileName.c_str(), ELOG_ERROR);
    return false;
  }
  while (SpriteBank->getTextureCount() < static_cast<uint32_t>(index) + 1) SpriteBank->addTexture(nullptr);

  boost::intrusive_ptr<video::ITexture> texture;
  // A name that fails this check leaves texture null, so the slot test below ends the load in the
  // same way as a file that cannot be loaded.
  if (checkDataFolderName(fileName.c_str())) {
    struct SArgs {
      video::CTextureManager* manager;
      const char* name;
    } args{Driver->getTextureManager(), fileName.c_str()};
    // args lives on this stack frame; that is enough because make() is called before
    // withoutMipMaps() returns.
    texture = withoutMipMaps(
        Driver,
        [](void* a) {
          SArgs* s = static_cast<SArgs*>(a);
          return s->manager->getTexture(s->name, nullptr);
        },
        &args);
  }
  SpriteBank->setTexture(static_cast<uint32_t>(index), texture);
  if (!SpriteBank->getTexture(static_cast<uint32_t>(index))) {
    os::Printer::log("Unable to load all textures in the font, aborting", ELOG_ERROR);
    return false;
  }
  // Colour keying is applied for the exact text "false". A missing attribute or any other value
  // leaves the texture as loaded.
  const wchar_t* alpha = xml->getAttributeValue(L"hasAlpha");
  if (alpha && std::wcscmp(alpha, L"false") == 0) video::makeColorKeyTexture(texture, core::position2d<int>(0, 0));
  return true;
}

// Adds one glyph as four linked entries: a map entry, a sprite with a single frame, a rectangle
// and an area. Each index is the size of its container read before the push, so a push moved above
// the matching size() call would shift the link by one.
void CGUIFont::loadXMLGlyph(io::IXMLReader* xml) {
  const wchar_t* character = xml->getAttributeValue(L"c");
  const wchar_t* rectangle = xml->getAttributeValue(L"r");
  // A glyph without its character or its rectangle describes nothing: skipped.
  if (!character || !rectangle) {
    os::Printer::log("Skipped a font glyph without \"c\" or \"r\"", ELOG_INFORMATION);
    return;
  }
  // "10,0,18,12" gives x1 = 10, y1 = 0, x2 = 18, y2 = 12 and thus a width of 8. A minus sign is
  // neither digit nor separator, so reading halts there and the remaining numbers become 0.
  const core::stringc r = narrow(rectangle);
  int x1, y1, x2, y2;
  const char* p = readNumber(r.c_str(), x1);
  p = readNumber(skipSeparators(p), y1);
  p = readNumber(skipSeparators(p), x2);
  readNumber(skipSeparators(p), y2);
  if (x1 > kMaxGlyphExtent || y1 > kMaxGlyphExtent || x2 > kMaxGlyphExtent || y2 > kMaxGlyphExtent) {
    os::Printer::log("Skipped a font glyph whose rectangle lies outside any texture", ELOG_WARNING);
    return;
  }

  const int areaIndex = static_cast<int>(Areas.size());
  // insert() leaves an existing entry alone: when a character is described twice, the first glyph
  // stays the one that is looked up. Just the first character of "c" counts.
  CharacterMap.insert(std::make_pair(character[0], areaIndex));

  SGUISprite sprite;
  SGUISpriteFrame frame;
  frame.textureNumber = static_cast<uint32_t>(xml->getAttributeValueAsInt(L"i"));
  // This is the index the rectangle will get when it is pushed a few lines further down.
  frame.rectNumber = static_cast<uint32_t>(SpriteBank->getPositions().size());
  sprite.Frames.push_back(frame);
  sprite.frameTime = 0;
  const int spriteNumber = static_cast<int>(SpriteBank->getSprites().size());
  SpriteBank->getSprites().push_back(sprite);
  SpriteBank->getPositions().push_back(core::rect<int>(x1, y1, x2, y2));

  SGlyphArea area;
  area.underhang = clampHang(xml->getAttributeValueAsInt(L"u"));
  area.overhang = clampHang(xml->getAttributeValueAsInt(L"o"));
  area.width = x2 - x1;
  area.spriteno = spriteNumber;
  Areas.push_back(area);
}

// Reads to the end of the XML, handling "Texture" and "c" elements and passing over all others. A
// texture that cannot be loaded ends the load at once.
bool CGUIFont::load(io::IXMLReader* xml) {
  if (!SpriteBank || !xml) return false;
  while (xml->read()) {
    if (xml->getNodeType() != io::EXNT_ELEMENT) continue;
    const wchar_t* name = xml->getNodeName();
    if (std::wcscmp(name, L"Texture") == 0) {
      if (!Driver || !loadXMLTexture(xml)) return false;
    } else if (std::wcscmp(name, L"c") == 0) {
      loadXMLGlyph(xml);
    }
  }
  // Looked up once the map is filled. If the font has no space, the lookup returns WrongCharacter
  // itself, so the value stays as it was: 0 after construction, the first area.
  WrongCharacter = getAreaFromCharacter(L' ');
  setMaxHeight();
  return true;
}

// The tallest rectangle in the bank becomes the height of a text line, so this has to run again
// whenever glyphs were added.
void CGUIFont::setMaxHeight() {
  MaxHeight = 0;
  for (const core::rect<int>& r : SpriteBank->getPositions()) {
    const int h = r.getHeight();
    if (h > MaxHeight) MaxHeight = h;
  }
}

// Walks the pixels row by row. An upper-left marker opens a rectangle, and the n-th lower-right
// marker closes the n-th opened one and makes its sprite, area and map entry. The glyph number
// indexes the bank's rectangles and sprites directly, so the scan counts on a bank that holds none
// yet. Marker and background pixels are set to 0 on the way, which removes them from the picture.
template <typename TPixel>
void CGUIFont::readPositions(TPixel* p, int width, int height, int& glyphs) {
  const TPixel colorTopLeft = p[0];
  const TPixel colorLowerRight = p[1];
  const TPixel colorBackground = p[2];
  // Pixel 1 merely shows the lower-right key; left as it is, it would be taken for the end of a
  // glyph. Pixel 0 stays a real marker and opens the first glyph at (0, 0).
  p[1] = colorBackground;
  core::vector<core::rect<int>>& positions = SpriteBank->getPositions();
  core::vector<SGUISprite>& sprites = SpriteBank->getSprites();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, ++p) {
      const TPixel c = *p;
      if (c == colorTopLeft) {
        *p = 0;
        // The rectangle starts out empty at the marker; its other corner is filled in when the
        // matching lower-right marker turns up.
        positions.push_back(core::rect<int>(x, y, x, y));
      } else if (c == colorLowerRight) {
        // A lower-right marker with no open rectangle means the pairing is broken. Setting glyphs
        // to 0 makes loadTexture() reject the whole image.
        if (static_cast<std::size_t>(glyphs) >= positions.size()) {
          glyphs = 0;
          return;
        }
        *p = 0;
        positions[glyphs].LowerRightCorner = core::position2d<int>(x, y);
        SGUISprite sprite;
        sprite.Frames.push_back(SGUISpriteFrame{0, static_cast<uint32_t>(glyphs)});
        sprite.frameTime = 0;
        sprites.push_back(sprite);
        // A marker pair at (0, 0) and (7, 11) gives a width of 7. Image fonts have no hangs, so
        // both are 0.
        SGlyphArea area{0, 0, positions[glyphs].getWidth(), glyphs};
        Areas.push_back(area);
        // Glyph 0 is the space (32) and glyph 33 is 'A' (65). Unlike insert() this overwrites an
        // earlier entry.
        CharacterMap[static_cast<wchar_t>(glyphs + 32)] = static_cast<int>(Areas.size()) - 1;
        ++glyphs;
      } else if (c == colorBackground) {
        *p = 0;
      }
    }
  }
}

void CGUIFont::readPositions16bit(const boost::intrusive_ptr<video::CImage>& image, int& glyphs) {
  const core::dimension2d<int> size = image->getDimension();
  uint16_t* p = static_cast<uint16_t*>(image->getData());
  // On this return glyphs keeps the caller's 0, which loadTexture() treats as a failed load.
  if (!p || size.Width * size.Height < 3) {
    os::Printer::log("Could not lock texture while preparing texture for a font.", ELOG_ERROR);
    return;
  }
  // The upper-left marker carries the alpha bit, as the marker pixels do once loaded.
  p[0] |= 1;
  readPositions(p, size.Width, size.Height, glyphs);
}

void CGUIFont::readPositions32bit(const boost::intrusive_ptr<video::CImage>& image, int& glyphs) {
  const core::dimension2d<int> size = image->getDimension();
  uint32_t* p = static_cast<uint32_t*>(image->getData());
  if (!p || size.Width * size.Height < 3) {
    os::Printer::log("Could not lock texture while preparing texture for a font.", ELOG_ERROR);
    return;
  }
  readPositions(p, size.Width, size.Height, glyphs);
}

// Brings the image into a format the scan can read, scans it, and makes a texture from the scanned
// pixels. The order matters: the texture has to be made after the scan has cleared the markers, or
// they would show around the glyphs.
bool CGUIFont::loadTexture(const boost::intrusive_ptr<video::CImage>& source, const char* name) {
  if (!source || !SpriteBank || !Driver) return false;
  // The scan takes its three key values from the first three pixels.
  const core::dimension2d<int> size = source->getDimension();
  if (size.Width <= 0 || size.Height <= 0 || static_cast<long>(size.Width) * size.Height < 3) {
    os::Printer::log("Font image is smaller than its three key pixels", name, ELOG_ERROR);
    return false;
  }
  boost::intrusive_ptr<video::CImage> image;
  int glyphs = 0;
  switch (source->getPixelFormat()) {
    case video::EPF_R5G6B5:
    case video::EPF_A1R5G5B5:
      // These 16-bit formats are converted into a new image with R5G5B5A1 pixels, so the source
      // stays untouched.
      image = new video::CImage(video::EPF_R5G5B5A1, source.get());
      readPositions16bit(image, glyphs);
      break;
    case video::EPF_R5G5B5A1:
      // No copy is made here, so the scan clears the markers in the caller's own image. The 32-bit
      // formats with alpha below are treated alike.
      image = source;
      readPositions16bit(image, glyphs);
      break;
    case video::EPF_R8G8B8:
      image = new video::CImage(video::EPF_A8R8G8B8, source.get());
      readPositions32bit(image, glyphs);
      break;
    case video::EPF_A8R8G8B8:
    case video::EPF_B8G8R8A8:
    case video::EPF_R8G8B8A8:
      image = source;
      readPositions32bit(image, glyphs);
      break;
    default:
      os::Printer::log("CGUIFont::loadTexture : unsupported image type", ELOG_ERROR);
      return false;
  }

  WrongCharacter = getAreaFromCharacter(L' ');
  const std::size_t spriteCount = SpriteBank->getSprites().size();
  if (glyphs && spriteCount) {
    // More upper-left than lower-right markers is reported but does not stop the load; the glyphs
    // that were closed can be used.
    if (static_cast<std::size_t>(glyphs) != SpriteBank->getPositions().size())
      os::Printer::log("The amount of upper corner pixels and the lower corner pixels is not equal, font file may be corrupted.",
                       ELOG_ERROR);
  } else {
    os::Printer::log("Either no upper or lower corner pixels in the font file. If this font was made using the newly "
                     "font tool, please load the XML file instead. If not, the font may be corrupted.",
                     ELOG_ERROR);
  }

  bool ok = false;
  if (spriteCount && glyphs) {
    struct SArgs {
      video::CTextureManager* manager;
      const char* name;
      const boost::intrusive_ptr<video::CImage>* image;
    } args{Driver->getTextureManager(), name, &image};
    boost::intrusive_ptr<video::ITexture> texture = withoutMipMaps(
        Driver,
        [](void* a) {
          SArgs* s = static_cast<SArgs*>(a);
          return s->manager->addTexture(s->name, *s->image, true);
        },
        &args);
    // The frames made by the scan name texture 0, so this must be the first texture in the bank.
    SpriteBank->addTexture(texture);
    ok = texture != nullptr;
  }
  setMaxHeight();
  return ok;
}

// Returns an index into Areas, or WrongCharacter for an unmapped character. The result can lie
// outside Areas, as with 0 in a font without glyphs, so callers check it before use.
int CGUIFont::getAreaFromCharacter(wchar_t c) const {
  auto it = CharacterMap.find(c);
  return it != CharacterMap.end() ? it->second : WrongCharacter;
}

// c must not be null. Sprite 0 is the answer when the area index is out of range.
uint32_t CGUIFont::getSpriteNoFromChar(const wchar_t* c) const {
  const int area = getAreaFromCharacter(*c);
  if (area < 0 || static_cast<std::size_t>(area) >= Areas.size()) return 0;
  return static_cast<uint32_t>(Areas[area].spriteno);
}

// Width is that of the longest line, height the number of lines times MaxHeight. With advances of
// 8 and a MaxHeight of 12, "AB\nC" measures 16 x 24. Null or empty text is 0 wide but still one
// line high.
core::dimension2d<int> CGUIFont::getDimension(const wchar_t* text) const {
  core::dimension2d<int> dim(0, 0);
  long long lineWidth = 0;
  long long width = 0;
  long long height = 0;
  for (const wchar_t* p = text; p && *p; ++p) {
    bool lineBreak = false;
    if (*p == L'\r') {
      lineBreak = true;
      // "\r\n" counts as one break. p[1] can be read because *p is not the terminator.
      if (p[1] == L'\n') ++p;
    } else if (*p == L'\n') {
      lineBreak = true;
    }
    if (lineBreak) {
      width = std::max(width, lineWidth);
      height += MaxHeight;
      lineWidth = 0;
      continue;
    }
    const int area = getAreaFromCharacter(*p);
    if (area >= 0 && static_cast<std::size_t>(area) < Areas.size()) {
      const SGlyphArea& a = Areas[area];
      lineWidth += static_cast<long long>(a.underhang) + a.width + a.overhang + GlobalKerningWidth;
    }
  }
  height += MaxHeight;
  dim.Width = clampWidth(std::max(width, lineWidth));
  dim.Height = clampWidth(height);
  return dim;
}

// Returns the first character whose right edge reaches pixelX, or -1 if the text ends before it.
// With advances of 8, pixelX 10 is not reached by the first edge at 8 but by the second at 16,
// giving index 1.
int CGUIFont::getCharacterFromPos(const wchar_t* text, int pixelX) const {
  long long x = 0;
  for (int index = 0; text && text[index]; ++index) {
    const int area = getAreaFromCharacter(text[index]);
    if (area >= 0 && static_cast<std::size_t>(area) < Areas.size()) {
      const SGlyphArea& a = Areas[area];
      x += a.underhang + a.width + a.overhang;
    }
    if (x >= pixelX) return index;
  }
  return -1;
}

// Adds this letter's overhang and the previous letter's underhang to the global kerning. Either
// pointer may be null, and the previous letter counts only together with thisLetter.
int CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const {
  int result = GlobalKerningWidth;
  if (thisLetter) {
    const int area = getAreaFromCharacter(*thisLetter);
    if (area >= 0 && static_cast<std::size_t>(area) < Areas.size()) result += Areas[area].overhang;
    if (previousLetter) {
      const int previous = getAreaFromCharacter(*previousLetter);
      if (previous >= 0 && static_cast<std::size_t>(previous) < Areas.size()) result += Areas[previous].underhang;
    }
  }
  return result;
}

void CGUIFont::draw(const wchar_t* text, const core::rect<int>& position, video::SColor colour, bool hcenter,
                    bool vcenter, const core::rect<int>* clip) {
  if (!Driver || !SpriteBank || !text) return;
  long long x = position.UpperLeftCorner.X;
  long long y = position.UpperLeftCorner.Y;
  if (hcenter || vcenter || clip) {
    const core::dimension2d<int> dim = getDimension(text);
    // Half of the free space goes in front: a text of 60 in a box of 100 moves right by 20, and
    // one of 120 moves left by 10, sticking out evenly on both sides.
    if (hcenter) x += (static_cast<long long>(position.getWidth()) - dim.Width) >> 1;
    if (vcenter) y += (static_cast<long long>(position.getHeight()) - dim.Height) >> 1;
  }
  // Past this pen position no glyph can reach a target: the rest of the text is not drawn.
  const long long far = INT_MAX - 4LL * kMaxGlyphExtent;
  // Inside this range y can be cast to int below, and adding a glyph's extent to it cannot
  // overflow.
  if (y < -far || y > far) return;
  for (const wchar_t* p = text; *p && x <= far; ++p) {
    const int area = getAreaFromCharacter(*p);
    if (area < 0 || static_cast<std::size_t>(area) >= Areas.size()) continue;
    const SGlyphArea& a = Areas[area];
    // The underhang moves the pen before the glyph is drawn, the width and overhang after it;
    // together with the kerning that is the advance getDimension() adds up.
    x += a.underhang;
    // A glyph too far left for an int position is not drawn, but the pen still moves on, as later
    // glyphs may come into view.
    if (x >= -far) {
      const core::position2d<int> pen(static_cast<int>(x), static_cast<int>(y));
      SpriteBank->draw2DSprite(static_cast<uint32_t>(a.spriteno), pen, clip, colour, 0, 0, true, false);
    }
    x += static_cast<long long>(a.width) + a.overhang + GlobalKerningWidth;
  }
}

}  // namespace gui
}  // namespace strova
