/*
 * Measures and draws text with glyph textures that are rendered on first use. attach has to
 * succeed first, as it sizes the plain and border arrays to the face; before that no glyph is
 * found. Text is read through one of two small decoders, and measuring, hit-testing and drawing
 * all move along by advance, so they agree on positions. drawText lays the border pass under the
 * plain pass, and drawInTexture runs it inside a render target opened by inTexture.
 */
#include "gui/CGUITTFont.h"

#include <cwchar>

#include "gui/utf8.h"
#include "video/driver/C2DDriver.h"
#include "video/IRenderTarget.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace gui {

namespace {

// The render-buffer capability: without it a render target over a texture starts empty.
const uint32_t RenderBufferCapability = 0x800;

// Code points of wide text, one character at a time.
struct SWideText {
  const wchar_t* p;
  bool next(uint32_t& c) {
    // A null pointer reads as empty text, so callers need no check of their own.
    if (!p || !*p) return false;
    c = static_cast<uint32_t>(*p++);
    return true;
  }
};

// Code points of UTF-8 text.
struct SUtf8Text {
  const char* p;
  bool next(uint32_t& c) {
    if (!p || !*p) return false;
    int length = 1;
    c = core::getUTF8charValue(p, length);
    p += length;
    return true;
  }
};

}  // namespace

CGUITTFont::CGUITTFont(video::IVideoDriver* driver)
    : Driver(driver), Face(nullptr), AntiAlias(false), Transparency(false), Tracking(0), SpaceWidth(0) {
  if (Driver) Driver->grab();
}

CGUITTFont::~CGUITTFont() {
  if (Face) Face->drop();
  Face = nullptr;
  // Releasing the glyphs goes through the driver's texture manager, so the driver is dropped only
  // after this.
  clearGlyphs();
  if (Driver) Driver->drop();
}

bool CGUITTFont::attach(CGUITTFace* face, unsigned int size, unsigned int border, video::SColor borderColor) {
  if (!Driver || !face || !face->Face) return false;
  // The new face is grabbed before the old one is dropped, so attaching the current face again
  // cannot destroy it in between.
  face->grab();
  if (Face) Face->drop();
  Face = face;
  clearGlyphs();
  const std::size_t count = static_cast<std::size_t>(Face->Face->num_glyphs);
  Glyphs.resize(count);
  BorderGlyphs.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    Glyphs[i].cached = false;
    Glyphs[i].size = size;
    BorderGlyphs[i].cached = false;
    BorderGlyphs[i].size = size;
    // Taken as it is, in FreeType's 64ths of a pixel, whereas setBorder multiplies its width by
    // the font size.
    BorderGlyphs[i].border = static_cast<int>(border);
    BorderGlyphs[i].borderColor = borderColor;
  }
  return true;
}

void CGUITTFont::setBorder(uint32_t width, video::SColor colour) {
  if (!Face || BorderGlyphs.empty()) return;
  // Width 4 at size 16 gives 64, which is one pixel of thickening. Width 0 turns the border pass
  // off.
  const int strength = static_cast<int>(width * BorderGlyphs[0].size);
  for (CGUITTGlyph& g : BorderGlyphs) {
    g.border = strength;
    g.borderColor = colour;
  }
}

void CGUITTFont::clearGlyphs() {
  // Each entry is released before the arrays are emptied; clearing alone would leave the textures
  // registered in the manager.
  for (CGUITTGlyph& g : Glyphs) g.release(Driver);
  for (CGUITTGlyph& g : BorderGlyphs) g.release(Driver);
  Glyphs.clear();
  BorderGlyphs.clear();
}

const CGUITTGlyph* CGUITTFont::glyph(unsigned int index) const {
  // Index 0 is FreeType's missing glyph and has no entry, so the arrays are shifted by one: index
  // 36 lives in Glyphs[35].
  return index && index <= Glyphs.size() ? &Glyphs[index - 1] : nullptr;
}

const CGUITTGlyph* CGUITTFont::borderGlyph(unsigned int index) const {
  return index && index <= BorderGlyphs.size() ? &BorderGlyphs[index - 1] : nullptr;
}

unsigned int CGUITTFont::getGlyphByValue(uint32_t codePoint) const {
  if (!Face || !Face->Face) return 0;
  const unsigned int index = FT_Get_Char_Index(Face->Face, codePoint);
  // Both a code point the face does not map and an index beyond the arrays come back as 0, which
  // glyph and borderGlyph turn into null.
  if (!index || index > Glyphs.size()) return index > Glyphs.size() ? 0 : index;
  CGUITTGlyph& plain = Glyphs[index - 1];
  if (!plain.cached) plain.cache(index, Face->Face, Driver, false);
  CGUITTGlyph& bold = BorderGlyphs[index - 1];
  // The emboldened copy costs two more textures per glyph, so it is rendered only when a border is
  // set.
  if (bold.border && !bold.cached) bold.cache(index, Face->Face, Driver, true);
  return index;
}

float CGUITTFont::getVertBearingFactor() const {
  if (!Face || !Face->Face) return 0.0f;
  FT_Face face = Face->Face;
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 97), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0.0f;
  if (face->face_flags & FT_FACE_FLAG_VERTICAL) return 0.7f;
  const float y = static_cast<float>(face->glyph->metrics.vertBearingY);
  const float x = static_cast<float>(face->glyph->metrics.vertBearingX);
  // The bearings share one unit, which cancels out in the ratio. With y = 2 and x = -4 the result
  // is 1 - 1/6, about 0.83.
  return 1.0f + (-0.5f * y) / (y - x);
}

int CGUITTFont::advance(uint32_t codePoint) const {
  const CGUITTGlyph* g = glyph(getGlyphByValue(codePoint));
  // The step is the right edge of the grey bitmap, not the font's own advance: left 1, width 9 and
  // tracking 2 give 12. A blank glyph such as a space has no positive edge and falls through to
  // the rules below, as does a missing one.
  if (g && g->antiAliased.left + g->antiAliased.width > 0) return g->antiAliased.left + g->antiAliased.width + Tracking;
  const int size = static_cast<int>(getFontSize());
  // Without a usable bitmap, code points above 8191 take a full font size and control characters
  // take nothing. The rest take SpaceWidth, without tracking, when it is positive, else half the
  // size: size 16 with tracking 1 gives 9.
  if (codePoint > 8191) return Tracking + size;
  if (codePoint < 32) return 0;
  if (SpaceWidth > 0) return SpaceWidth;
  return Tracking + static_cast<int>(getFontSize() / 2);
}

core::dimension2d<int> CGUITTFont::getDimension(const wchar_t* text) const {
  // The height is the font size even for null or empty text, and a line feed does not add a line.
  core::dimension2d<int> d(0, static_cast<int>(getFontSize()));
  SWideText t{text};
  for (uint32_t c; t.next(c);) d.Width += advance(c);
  return d;
}

core::dimension2d<int> CGUITTFont::getDimension(const char* text) const {
  core::dimension2d<int> d(0, static_cast<int>(getFontSize()));
  SUtf8Text t{text};
  for (uint32_t c; t.next(c);) d.Width += advance(c);
  return d;
}

namespace {

template <typename TText>
int heightOf(const CGUITTFont& font, TText t) {
  int height = 0;
  for (uint32_t c; t.next(c);) {
    const CGUITTGlyph* g = font.glyph(font.getGlyphByValue(c));
    // This measures the tallest grey bitmap, not the line: a space adds 0, and so does empty text.
    // Only a printable character with no glyph counts as the full font size.
    int h = g && g->cached ? g->antiAliased.rows : 0;
    if (!g && c >= 32) h = static_cast<int>(font.getFontSize());
    if (h > height) height = h;
  }
  return height;
}

template <typename TText>
int characterAt(const CGUITTFont& font, TText t, int pixelX) {
  int x = 0;
  int index = 0;
  for (uint32_t c; t.next(c); ++index) {
    x += font.advance(c);
    // With advances 10, 8 and 12, pixel 15 gives index 1, since 18 is the first sum to reach it,
    // and pixel 31 gives -1. The index counts decoded characters, so for UTF-8 it is not a byte
    // offset.
    if (x >= pixelX) return index;
  }
  return -1;
}

}  // namespace

int CGUITTFont::getHeight(const char* text) const { return heightOf(*this, SUtf8Text{text}); }
int CGUITTFont::getHeight(const wchar_t* text) const { return heightOf(*this, SWideText{text}); }
int CGUITTFont::getCharacterFromPos(const wchar_t* text, int pixelX) const {
  return characterAt(*this, SWideText{text}, pixelX);
}
int CGUITTFont::getCharacterFromPos(const char* text, int pixelX) const {
  return characterAt(*this, SUtf8Text{text}, pixelX);
}

void CGUITTFont::drawGlyph(const CGUITTGlyph& g, core::position2d<int> pen, const core::rect<int>* clip,
                           video::SColor colour) {
  // With transparency off the caller's alpha is ignored, for border colours too.
  if (!Transparency) colour.setAlpha(255);
  const SGlyphRendering* r = nullptr;
  boost::intrusive_ptr<video::ITexture> texture;
  // The monochrome texture comes first and the grey one is the fallback. The rendering record must
  // be picked along with its texture, as their offsets and sizes differ.
  if (g.tex16) {
    texture = g.tex16;
    r = &g.mono;
  } else if (g.tex) {
    texture = g.tex;
    r = &g.antiAliased;
  } else {
    return;
  }
  // The baseline lies one font size below the pen, and top counts upwards from it: pen.Y 100, size
  // 16 and top 12 put the image at 104.
  const core::position2d<int> at(pen.X + r->left, pen.Y + static_cast<int>(g.size) - r->top);
  video::C2DDriver::draw2DImage(Driver, texture, at, core::rect<int>(0, 0, r->imageWidth - 1, r->imageHeight - 1),
                                clip, colour, true);
}

void CGUITTFont::drawGlyphInTexture(const CGUITTGlyph& g, core::position2d<int> pen, video::SColor colour,
                                    const boost::intrusive_ptr<video::ITexture>& target) {
  boost::intrusive_ptr<video::IRenderTarget> rt = Driver->createRenderTarget(target, 0);
  if (!rt) return;
  // This runs while inTexture already has a target open, so it pushes its own and pops it again to
  // leave the outer one current.
  Driver->pushRenderTarget(rt);
  Driver->beginScene2D();
  drawGlyph(g, pen, nullptr, colour);
  Driver->endScene2D();
  Driver->popRenderTarget();
}

template <typename TText>
void CGUITTFont::drawText(TText text, const core::rect<int>& position, video::SColor colour, bool hcenter,
                          bool vcenter, const core::rect<int>* clip,
                          const boost::intrusive_ptr<video::ITexture>* target) {
  // The dimension of the text, measured through the same decoder.
  core::dimension2d<int> dim(0, static_cast<int>(getFontSize()));
  {
    // Decoding moves the pointer, so each pass works on a fresh copy and text itself stays at the
    // start.
    TText t = text;
    for (uint32_t c; t.next(c);) dim.Width += advance(c);
  }
  core::position2d<int> start = position.UpperLeftCorner;
  // A 60 pixel text in a 100 pixel rectangle moves right by 20; a 120 pixel text moves left by 10
  // and overhangs both sides.
  if (hcenter) start.X += (position.getWidth() - dim.Width) / 2;
  if (vcenter) start.Y += (position.getHeight() - dim.Height) / 2;

  // The whole border pass comes before the plain one, so no outline covers a neighbouring letter.
  // The first entry speaks for all, as attach and setBorder give every entry the same border.
  if (!BorderGlyphs.empty() && BorderGlyphs[0].border) {
    core::position2d<int> pen = start;
    TText t = text;
    for (uint32_t c; t.next(c);) {
      const unsigned int index = getGlyphByValue(c);
      const CGUITTGlyph* plain = glyph(index);
      const CGUITTGlyph* bold = borderGlyph(index);
      if (plain && bold) {
        // Half the growth on each axis centres the thicker glyph behind the plain one: widths 12
        // and 10 shift it left by 1.
        const unsigned int dw = static_cast<unsigned int>(bold->antiAliased.width - plain->antiAliased.width) / 2;
        const unsigned int dh = static_cast<unsigned int>(bold->antiAliased.rows - plain->antiAliased.rows) / 2;
        const core::position2d<int> at(pen.X - static_cast<int>(dw), pen.Y - static_cast<int>(dh));
        if (target)
          drawGlyphInTexture(*bold, at, bold->borderColor, *target);
        else
          drawGlyph(*bold, at, clip, bold->borderColor);
      }
      // The step comes from the plain glyph here too, which keeps both passes aligned.
      pen.X += advance(c);
    }
  }
  core::position2d<int> pen = start;
  TText t = text;
  for (uint32_t c; t.next(c);) {
    // The plain glyph goes to whatever target is current, which for drawInTexture is the one
    // inTexture pushed.
    if (const CGUITTGlyph* plain = glyph(getGlyphByValue(c))) drawGlyph(*plain, pen, target ? nullptr : clip, colour);
    pen.X += advance(c);
  }
}

void CGUITTFont::draw(const wchar_t* text, const core::rect<int>& position, video::SColor colour, bool hcenter,
                      bool vcenter, const core::rect<int>* clip) {
  if (!Driver) return;
  drawText(SWideText{text}, position, colour, hcenter, vcenter, clip, nullptr);
}

void CGUITTFont::draw(const char* text, const core::rect<int>& position, video::SColor colour, bool hcenter,
                      bool vcenter, const core::rect<int>* clip) {
  if (!Driver) return;
  drawText(SUtf8Text{text}, position, colour, hcenter, vcenter, clip, nullptr);
}

namespace {

// Opens a 2D scene on a render target over the texture; without render buffers the target
// starts from the texture's own content.
template <typename F>
void inTexture(video::IVideoDriver* driver, const boost::intrusive_ptr<video::ITexture>& target, F draw) {
  boost::intrusive_ptr<video::IRenderTarget> rt = driver->createRenderTarget(target, 0);
  if (!rt) return;
  driver->pushRenderTarget(rt);
  driver->beginScene2D();
  // On such a driver the texture is first copied onto its own target, so that new text is added to
  // the existing picture instead of replacing it.
  if (!(driver->getCapabilities() & RenderBufferCapability)) {
    driver->clearBuffers(1);
    video::C2DDriver::draw2DImage(driver, target, core::position2d<int>(0, 0),
                                  core::rect<int>(0, 0, static_cast<int>(target->getWidth()),
                                                  static_cast<int>(target->getHeight())),
                                  nullptr, video::SColor(255, 255, 255, 255), true);
  }
  draw();
  driver->endScene2D();
  driver->popRenderTarget();
}

}  // namespace

void CGUITTFont::drawInTexture(const wchar_t* text, boost::intrusive_ptr<video::ITexture>& target,
                               core::rect<int> position, video::SColor colour, bool hcenter, bool vcenter) {
  if (!Driver || !target) return;
  // Capturing by reference works because inTexture calls the lambda before it returns and does not
  // keep it.
  inTexture(Driver, target, [&] { drawText(SWideText{text}, position, colour, hcenter, vcenter, nullptr, &target); });
}

void CGUITTFont::drawInTexture(const char* text, boost::intrusive_ptr<video::ITexture>& target,
                               core::rect<int> position, video::SColor colour, bool hcenter, bool vcenter) {
  if (!Driver || !target) return;
  inTexture(Driver, target, [&] { drawText(SUtf8Text{text}, position, colour, hcenter, vcenter, nullptr, &target); });
}

}  // namespace gui
}  // namespace strova
