// TrueType faces over one FreeType library shared by all of them, and the glyph cache of
// one pixel size: each glyph rendered once, grey (anti-aliased) and monochrome, into
// textures of its own.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "video/SColor.h"

namespace strova {
namespace io {
class IReadFile;
}
namespace video {
class ITexture;
class IVideoDriver;
}  // namespace video
namespace gui {

class CGUITTLibrary : public IReferenceCounted {
 public:
  CGUITTLibrary();
  ~CGUITTLibrary() override;
  FT_Library Library;
  bool Initialized;
};

class CGUITTFace : public IReferenceCounted {
 public:
  CGUITTFace();
  ~CGUITTFace() override;
  bool load(const char* fileName);
  // The face reads the file's bytes for as long as it lives, so it keeps them: the file
  // itself when it holds its content in memory, else a copy.
  bool load(io::IReadFile* file);

  FT_Face Face;
  static CGUITTLibrary* library;

 private:
  io::IReadFile* File;
  core::vector<unsigned char> Bytes;
};

struct SGlyphRendering {
  int top = 0, left = 0;
  int width = 0, rows = 0;              // the bitmap
  int imageWidth = 0, imageHeight = 0;  // the texture's square power-of-two side
};

class CGUITTGlyph : public IReferenceCounted {
 public:
  CGUITTGlyph();
  ~CGUITTGlyph() override;
  // Renders the glyph of that index at the glyph's size (bold: emboldened by the border).
  void cache(unsigned int index, FT_Face face, video::IVideoDriver* driver, bool bold);
  // Removes both textures from the texture manager.
  void release(video::IVideoDriver* driver);

  bool cached;
  unsigned int size;
  SGlyphRendering antiAliased;
  SGlyphRendering mono;
  boost::intrusive_ptr<video::ITexture> tex;
  boost::intrusive_ptr<video::ITexture> tex16;
  int border;
  video::SColor borderColor;

 private:
  void cacheMonochrome(unsigned int index, FT_Face face, video::IVideoDriver* driver, bool bold);
};

}  // namespace gui
}  // namespace strova
