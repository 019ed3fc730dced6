/*
 * Opens TrueType faces on one shared FreeType library and renders single glyphs into textures. A
 * face takes a reference on the library when constructed, gets its font from one of the load
 * overloads, and gives the reference back when destroyed. CGUITTGlyph::cache renders a glyph in
 * grey into tex, then has cacheMonochrome render it as plain ink into tex16, storing the offsets
 * and sizes that drawing needs beside each. A glyph's size and border must be set before cache is
 * called.
 */
#include "gui/CGUITTFace.h"

#include FT_BITMAP_H

#include <cstdio>
#include <cstring>

#include "io/IReadFile.h"
#include "video/image/CImage.h"
#include "video/texture/CTextureManager.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"
#include "video/texture/TextureUtilities.h"

namespace strova {
namespace gui {

CGUITTLibrary* CGUITTFace::library = nullptr;

// The count starts at zero, so the face that creates the library grabs it just as later faces do.
// Library is declared before Initialized, so the null is stored before FT_Init_FreeType writes the
// handle.
CGUITTLibrary::CGUITTLibrary() : IReferenceCounted(0), Library(nullptr), Initialized(FT_Init_FreeType(&Library) == 0) {}

CGUITTLibrary::~CGUITTLibrary() {
  if (Initialized) FT_Done_FreeType(Library);
}

CGUITTFace::CGUITTFace() : Face(nullptr), File(nullptr) {
  if (library) {
    library->grab();
    return;
  }
  library = new CGUITTLibrary();
  library->grab();
  // If FreeType did not start, library goes back to null: load then returns false, and the next
  // face constructed tries again.
  if (!library->Initialized) {
    library->drop();
    library = nullptr;
  }
}

CGUITTFace::~CGUITTFace() {
  // The face goes first: it reads the bytes held by File or Bytes, and dropping the last library
  // reference shuts FreeType down.
  if (Face) FT_Done_Face(Face);
  if (File) File->drop();
  if (library && library->drop()) library = nullptr;
}

bool CGUITTFace::load(const char* fileName) {
  // A face is loaded once; with Face already set, a second call returns false and keeps the first
  // font.
  if (!library || Face || !fileName) return false;
  return FT_New_Face(library->Library, fileName, 0, &Face) == 0;
}

bool CGUITTFace::load(io::IReadFile* file) {
  if (!library || Face || !file) return false;
  const long size = file->getSize();
  if (size <= 0) return false;
  const unsigned char* data = static_cast<const unsigned char*>(file->getBuffer());
  if (data) {
    File = file;
    File->grab();
  } else {
    Bytes.resize(static_cast<std::size_t>(size));
    file->seek(0);
    // A short read stops here, so FreeType is not given a partly filled buffer.
    if (file->read(Bytes.data(), static_cast<unsigned>(size)) != size) return false;
    data = Bytes.data();
  }
  return FT_New_Memory_Face(library->Library, data, static_cast<FT_Long>(size), 0, &Face) == 0;
}

CGUITTGlyph::CGUITTGlyph() : cached(false), size(0), border(0), borderColor(0) {}

CGUITTGlyph::~CGUITTGlyph() {}

namespace {

// The smallest power of two strictly greater than n (1 for 0), or at least as large.
int powerOfTwoAbove(int n, bool strictly) {
  // For n = 8 the strict form gives 16 and the other gives 8; n = 0 gives 1 in both.
  int p = 1;
  while (strictly ? p <= n : p < n) p <<= 1;
  return p;
}

// The texture manager hands back a texture already registered under a name: the glyph of
// one index at another size, or emboldened, must not share it, so size and boldness are
// part of the name.
void glyphTextureName(char* out, std::size_t capacity, unsigned int index, unsigned int size, bool bold,
                      const char* suffix) {
  // Index 36 at size 16, bold, with suffix "_16" becomes "TTFontGlyph36_16@16b". The suffix keeps
  // the monochrome texture apart from the grey one.
  std::snprintf(out, capacity, "TTFontGlyph%u%s@%u%s", index, suffix, size, bold ? "b" : "");
}

}  // namespace

void CGUITTGlyph::cache(unsigned int index, FT_Face face, video::IVideoDriver* driver, bool bold) {
  // A width of 0 tells FreeType to use the height for both. The size stays set on the face, and
  // cacheMonochrome relies on that.
  FT_Set_Pixel_Sizes(face, 0, size);
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
      face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (bold) {
      FT_GlyphSlot_Own_Bitmap(slot);
      // The strength is in 64ths of a pixel, so a border of 128 thickens the glyph by two pixels.
      // The slot must own its bitmap first, because emboldening may replace the buffer.
      FT_Bitmap_Embolden(slot->library, &slot->bitmap, border, border);
    }
    const FT_Bitmap& bits = slot->bitmap;
    antiAliased.top = slot->bitmap_top;
    antiAliased.left = slot->bitmap_left;
    antiAliased.width = static_cast<int>(bits.width);
    antiAliased.rows = static_cast<int>(bits.rows);
    // A 5 by 16 bitmap gives 8 and 32, hence a 32 by 32 texture. Being strictly larger leaves at
    // least one empty column and row after the ink.
    int w = powerOfTwoAbove(antiAliased.width, true), h = powerOfTwoAbove(antiAliased.rows, true);
    if (w < h) w = h;
    h = w;
    antiAliased.imageWidth = w;
    antiAliased.imageHeight = h;
    // A8R8G8B8 pixels: byte 0 alpha, then red, green, blue.
    uint8_t* pixels = new uint8_t[static_cast<std::size_t>(w) * h * 4];
    std::memset(pixels, 0, static_cast<std::size_t>(w) * h * 4);
    const bool greyInAll = driver->getDriverType() == 128;
    for (int y = 0; y < antiAliased.rows; ++y) {
      const unsigned char* row = bits.buffer + y * bits.pitch;
      for (int x = 0; x < antiAliased.width; ++x) {
        const uint8_t grey = row[x];
        if (!grey) continue;
        uint8_t* p = pixels + (static_cast<std::size_t>(y) * w + x) * 4;
        p[0] = grey;
        // Grey 128 is stored as 128, 255, 255, 255, so only alpha carries the coverage, or as 128
        // in all four bytes for the driver type tested above.
        p[1] = p[2] = p[3] = greyInAll ? grey : 0xFF;
      }
    }
    char name[48];
    glyphTextureName(name, sizeof(name), index, size, bold, "");
    video::CTextureManager* manager = driver->getTextureManager();
    boost::intrusive_ptr<video::CImage> image =
        manager->createImageFromData(video::EPF_A8R8G8B8, core::dimension2d<int>(w, h), pixels, false, true);
    // The old texture has to leave the manager first, or addTexture would find its name and hand
    // back the old picture.
    if (tex) manager->removeTexture(tex);
    tex = manager->addTexture(name, image, true);
    // The image is let go before its pixels are freed, in case it refers to them directly.
    image.reset();
    delete[] pixels;
    // Set only when the grey rendering succeeded; otherwise the next request tries again.
    cached = true;
  }
  cacheMonochrome(index, face, driver, bold);
}

void CGUITTGlyph::cacheMonochrome(unsigned int index, FT_Face face, video::IVideoDriver* driver, bool bold) {
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0)
    return;
  FT_GlyphSlot slot = face->glyph;
  if (bold) {
    FT_GlyphSlot_Own_Bitmap(slot);
    FT_Bitmap_Embolden(slot->library, &slot->bitmap, 8, 8);
  }
  const FT_Bitmap& bits = slot->bitmap;
  mono.top = slot->bitmap_top;
  mono.left = slot->bitmap_left;
  mono.width = static_cast<int>(bits.width);
  mono.rows = static_cast<int>(bits.rows);
  int w = powerOfTwoAbove(mono.width, false), h = powerOfTwoAbove(mono.rows, false);
  if (w < h) w = h;
  h = w;
  mono.imageWidth = w;
  mono.imageHeight = h;
  uint16_t* pixels = new uint16_t[static_cast<std::size_t>(w) * h];
  std::memset(pixels, 0, static_cast<std::size_t>(w) * h * 2);
  // Emboldening may leave a grey bitmap; any set value counts as ink then.
  const bool monoBits = bits.pixel_mode == FT_PIXEL_MODE_MONO;
  for (int y = 0; y < mono.rows; ++y) {
    const unsigned char* row = bits.buffer + y * bits.pitch;
    for (int x = 0; x < mono.width; ++x) {
      // Monochrome rows pack eight pixels to a byte, leftmost in the highest bit: x = 10 tests
      // byte 1 with mask 0x20.
      const bool set = monoBits ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] != 0;
      if (set) pixels[static_cast<std::size_t>(y) * w + x] = 0xFFFF;
    }
  }
  char name[48];
  glyphTextureName(name, sizeof(name), index, size, bold, "_16");
  video::CTextureManager* manager = driver->getTextureManager();
  boost::intrusive_ptr<video::CImage> image =
      manager->createImageFromData(video::EPF_A1R5G5B5, core::dimension2d<int>(w, h), pixels, false, true);
  if (tex16) manager->removeTexture(tex16);
  tex16 = manager->addTexture(name, image, true);
  image.reset();
  delete[] pixels;
  if (tex16) video::makeColorKeyTexture(tex16, video::SColor(0));
}

void CGUITTGlyph::release(video::IVideoDriver* driver) {
  cached = false;
  video::CTextureManager* manager = driver ? driver->getTextureManager() : nullptr;
  if (manager) {
    if (tex) manager->removeTexture(tex);
    if (tex16) manager->removeTexture(tex16);
  }
  // Without a driver only these references are dropped, and the texture manager is not told.
  tex.reset();
  tex16.reset();
}

}  // namespace gui
}  // namespace strova
