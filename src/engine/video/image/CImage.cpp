/*
 * Keeps one image's pixels in main memory and creates, draws on, converts, copies and rescales
 * them. Most constructors settle format, size and the separate-levels flag first and then let
 * initData allocate what is still missing. Level 0 is m_data and level k is entry k - 1 of
 * m_levels; m_separateLevels tells freeMemory whether those entries are buffers to delete or only
 * pointers into m_data. Drawing works directly on m_data, while copies between images first clip
 * their rectangles and then leave the format change to pixel_format::convert.
 */
#include "video/image/CImage.h"

#include <cstring>

#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// The lower bound of 1 keeps the short side of an oblong image alive: a size of 20 gives 2 at
// level 3 and 1 from level 4 on. Shifting an int by 32 or more is undefined, so such levels skip
// the shift.
int levelSize(int size, uint32_t level) {
  if (size <= 0) return size;
  const int shifted = level < 32 ? (size >> level) : 0;
  return shifted > 0 ? shifted : 1;
}

// Pixels of one level buffer: w x h x bytes per pixel, and never less than the format's
// own size of the level (compressed formats count whole blocks and a minimum).
uint32_t levelBufferSize(E_PIXEL_FORMAT format, int w, int h) {
  const uint32_t plain = uint32_t(w) * uint32_t(h) * pixel_format::getSize(format);
  const uint32_t natural = pixel_format::computeSizeInBytes(format, uint32_t(w), uint32_t(h));
  return plain > natural ? plain : natural;
}

// Cuts r to the part that lies inside limit (an empty rectangle when none does).
void clipAgainst(core::rect<int>& r, const core::rect<int>& limit) {
  // Without an overlap the corners may end up crossed, so callers test for a width or height of 0
  // or less.
  if (r.UpperLeftCorner.X < limit.UpperLeftCorner.X) r.UpperLeftCorner.X = limit.UpperLeftCorner.X;
  if (r.UpperLeftCorner.Y < limit.UpperLeftCorner.Y) r.UpperLeftCorner.Y = limit.UpperLeftCorner.Y;
  if (r.LowerRightCorner.X > limit.LowerRightCorner.X) r.LowerRightCorner.X = limit.LowerRightCorner.X;
  if (r.LowerRightCorner.Y > limit.LowerRightCorner.Y) r.LowerRightCorner.Y = limit.LowerRightCorner.Y;
}

// The 16-bit values of a colour: 5-6-5, and 1-5-5-5 with the alpha's top bit.
uint32_t pack565(uint32_t r, uint32_t g, uint32_t b) { return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3); }
uint32_t pack1555(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return ((a & 0x80) << 8) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
}

// Writes the colour as one pixel of format, in the format's byte order; false (nothing
// written) for a format the image's drawing does not write.
bool encodePixel(E_PIXEL_FORMAT format, const SColor& colour, unsigned char* p) {
  const uint32_t r = colour.getRed(), g = colour.getGreen(), b = colour.getBlue(), a = colour.getAlpha();
  const auto store16 = [p](uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
  };
  const auto store = [p](uint32_t c0, uint32_t c1, uint32_t c2) {
    p[0] = static_cast<unsigned char>(c0);
    p[1] = static_cast<unsigned char>(c1);
    p[2] = static_cast<unsigned char>(c2);
  };
  switch (format) {
    case EPF_A8:
      p[0] = static_cast<unsigned char>(a);
      return true;
    case EPF_R5G6B5:
      store16(pack565(r, g, b));
      return true;
    case EPF_A1R5G5B5:
      store16(pack1555(a, r, g, b));
      return true;
    case EPF_R8G8B8:
      store(r, g, b);
      return true;
    case EPF_A8R8G8B8:
      store(a, r, g);
      p[3] = static_cast<unsigned char>(b);
      return true;
    case EPF_B8G8R8A8:
      store(b, g, r);
      p[3] = static_cast<unsigned char>(a);
      return true;
    case EPF_R8G8B8A8:
      std::memcpy(p, &colour.color, 4);
      return true;
    default:
      return false;
  }
}

}  // namespace

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size)
    : IReferenceCounted(0), m_width(size.Width), m_height(size.Height), m_format(format) {
  initData(false);
}

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, bool mipmaps) : CImage(format, size) {
  if (mipmaps) {
    // The flag must be set before the call, because initData returns early without it. Level 0
    // already exists by now, so this second call adds only the chain.
    m_separateLevels = true;
    initData(true);
  }
}

// Foreign memory is used in place, with rows at the format's natural pitch. With deleteMemory it
// is released by delete[] on unsigned char, so it must have been allocated that way.
CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, void* data, bool useForeignMemory,
               bool deleteMemory)
    : IReferenceCounted(0),
      m_data(useForeignMemory ? data : nullptr),
      m_width(size.Width),
      m_height(size.Height),
      m_format(format),
      m_ownsMemory(deleteMemory) {
  if (useForeignMemory) {
    m_pitch = pixel_format::computePitch(m_format, uint32_t(m_width));
    m_size = m_pitch * uint32_t(m_height);
    return;
  }
  // A copy is the image's own, whatever the caller says about its block.
  m_ownsMemory = true;
  initData(false);
  if (data && m_data) std::memcpy(m_data, data, size_t(m_pitch) * uint32_t(m_height));
}

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, void* data, void** levels,
               bool useForeignMemory, bool deleteMemory)
    : CImage(format, size, data, useForeignMemory, deleteMemory) {
  if (!levels) return;
  m_separateLevels = true;
  // The table itself is adopted, not only the buffers it lists. If the image owns its memory,
  // freeMemory deletes the entries up to the null one and then the table, so the null entry must
  // be there even for a full chain.
  if (useForeignMemory) {
    m_levels = levels;
    m_levelCount = countTableLevels(levels);
    return;
  }
  initData(true);
  const uint32_t count = countTableLevels(levels);
  for (uint32_t k = 1; k <= count && k <= m_levelCount; ++k) {
    const core::dimension2d<int> d = getDimension(k);
    const uint32_t bytes = (uint32_t(pixel_format::getBitsPerPixel(m_format)) * uint32_t(d.Width) * uint32_t(d.Height)) / 8;
    if (levels[k - 1] && m_levels[k - 1]) std::memcpy(m_levels[k - 1], levels[k - 1], bytes);
  }
}

CImage::CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, void* data, uint32_t sizeInBytes,
               uint32_t levelCount, bool useForeignMemory, bool deleteMemory)
    : IReferenceCounted(0),
      m_data(useForeignMemory ? data : nullptr),
      m_width(size.Width),
      m_height(size.Height),
      m_size(sizeInBytes),
      m_format(format),
      m_ownsMemory(deleteMemory) {
  m_pitch = pixel_format::computePitch(m_format, uint32_t(m_width));
  if (m_size == 0) m_size = m_pitch * uint32_t(m_height);
  if (!useForeignMemory) {
    m_ownsMemory = true;
    m_data = new unsigned char[m_size];
    if (data) std::memcpy(m_data, data, m_size);
  }
  if (levelCount == 0) return;
  // Levels are pointers into the block; a level that would end past it is not kept.
  uint32_t offset = 0;
  uint32_t kept = 0;
  // Level i + 1 starts where level i ends, so each step needs room for both. If the levels take
  // 64, 16 and 4 bytes, a block of 84 keeps two smaller levels, one of 83 keeps one and one of 64
  // keeps none. The sum is made in 64 bits so that it cannot wrap before the comparison.
  for (uint32_t i = 0; i < levelCount; ++i) {
    const uint32_t levelBytes = pixel_format::computeMipmapSizeInBytes(
        m_format, uint32_t(m_width), uint32_t(m_height), static_cast<uint8_t>(i < 255 ? i : 255), false);
    const uint32_t nextBytes = pixel_format::computeMipmapSizeInBytes(
        m_format, uint32_t(m_width), uint32_t(m_height), static_cast<uint8_t>(i + 1 < 255 ? i + 1 : 255), false);
    if (uint64_t(offset) + levelBytes + nextBytes > m_size) break;
    offset += levelBytes;
    ++kept;
  }
  // m_separateLevels stays false here: the entries point into m_data and must not be deleted one
  // by one. The extra entry holds the null that ends the table.
  m_levels = new void*[kept + 1];
  offset = 0;
  for (uint32_t i = 0; i < kept; ++i) {
    offset += pixel_format::computeMipmapSizeInBytes(m_format, uint32_t(m_width), uint32_t(m_height),
                                                     static_cast<uint8_t>(i), false);
    m_levels[i] = static_cast<unsigned char*>(m_data) + offset;
  }
  m_levels[kept] = nullptr;
  m_levelCount = kept;
}

// A null source gives a 0 x 0 image without data that still carries the requested format. Smaller
// levels follow the source's separate-levels flag, so a source whose levels lie inside one block
// is copied as level 0 alone.
CImage::CImage(E_PIXEL_FORMAT format, const CImage* source) : IReferenceCounted(0), m_format(format) {
  if (!source) return;
  m_width = source->m_width;
  m_height = source->m_height;
  m_separateLevels = source->m_separateLevels;
  initData(true);
  if (!pixel_format::convert(source->m_format, source->m_data, source->m_pitch, m_format, m_data, 0,
                             uint32_t(m_width), uint32_t(m_height), false)) {
    setEmpty(EPF_UNKNOWN);
    return;
  }
  convertLevels(*source);
}

CImage::CImage(const CImage* source, const core::position2d<int>& position, const core::dimension2d<int>& size)
    : IReferenceCounted(0) {
  if (!source) return;
  m_format = source->m_format;
  m_width = size.Width;
  m_height = size.Height;
  m_separateLevels = source->m_separateLevels;
  initData(true);
  // The rectangle is cut to the source so that no byte outside it is read.
  core::rect<int> area(position, size);
  clipAgainst(area, core::rect<int>(0, 0, source->m_width, source->m_height));
  if (area.getWidth() <= 0 || area.getHeight() <= 0) return;
  const uint32_t bytes = pixel_format::getSize(m_format);
  const unsigned char* from = static_cast<const unsigned char*>(source->m_data) +
                              size_t(area.UpperLeftCorner.Y) * source->m_pitch + size_t(area.UpperLeftCorner.X) * bytes;
  // What is cut off at the left or top shifts the start in the new image by the same amount. With
  // position (-2, 0), size 8 x 8 and a 16 x 16 source, writing starts at pixel 2 of each row.
  unsigned char* to = static_cast<unsigned char*>(m_data) +
                      size_t(area.UpperLeftCorner.Y - position.Y) * m_pitch +
                      size_t(area.UpperLeftCorner.X - position.X) * bytes;
  pixel_format::convert(m_format, from, source->m_pitch, m_format, to, m_pitch, uint32_t(area.getWidth()),
                        uint32_t(area.getHeight()), false);
}

CImage::~CImage() { freeMemory(); }

// Memory the image does not own stays untouched, and so do the pointers to it, which is why
// setEmpty clears them itself. Entries of m_levels are deleted only when they are separate
// buffers; in the one-block layout they go with m_data.
void CImage::freeMemory() {
  if (!m_ownsMemory) return;
  delete[] static_cast<unsigned char*>(m_data);
  m_data = nullptr;
  if (m_levels) {
    if (m_separateLevels && m_levels[0])
      for (void** level = m_levels; *level; ++level) delete[] static_cast<unsigned char*>(*level);
    delete[] m_levels;
    m_levels = nullptr;
  }
}

void CImage::setEmpty(E_PIXEL_FORMAT format) {
  freeMemory();
  m_data = nullptr;
  m_levels = nullptr;
  m_format = format;
  m_size = 0;
  m_pitch = 0;
  m_width = 0;
  m_height = 0;
  m_levelCount = 0;
  m_ownsMemory = false;
}

// Allocates only what is missing, so it may run again to add levels: an m_size or m_data that is
// already set is kept. It reads the size, the format and m_separateLevels, which have to be set
// before the call.
void CImage::initData(bool allocateLevels) {
  m_pitch = pixel_format::computePitch(m_format, uint32_t(m_width > 0 ? m_width : 0));
  if (m_size == 0) m_size = m_pitch * uint32_t(m_height > 0 ? m_height : 0);
  if (!m_data) m_data = new unsigned char[m_size];
  if (!allocateLevels) return;
  m_levelCount = 0;
  if (!m_separateLevels || m_levels) return;
  int w = m_width, h = m_height;
  uint32_t count = 0;
  // Each side halves until it is 1 and then waits for the other: 20 x 6 gives 10 x 3, 5 x 1, 2 x 1
  // and 1 x 1, so four levels, the same sizes that getDimension yields.
  while (w > 1 || h > 1) {
    if (w > 1) w >>= 1;
    if (h > 1) h >>= 1;
    ++count;
  }
  m_levels = new void*[count + 1];
  for (uint32_t k = 1; k <= count; ++k) {
    const core::dimension2d<int> d = getDimension(k);
    const uint32_t bytes = levelBufferSize(m_format, d.Width, d.Height);
    unsigned char* level = new unsigned char[bytes];
    // New levels get one byte value each: 0 for level 1, 15 for level 2, 30 for level 3. The mask
    // matters from level 19 on, where 270 becomes 14.
    std::memset(level, int((15 * (k - 1)) & 0xFF), bytes);
    m_levels[k - 1] = level;
  }
  m_levels[count] = nullptr;
  m_levelCount = count;
}

uint32_t CImage::countTableLevels(void** levels) const {
  int w = m_width, h = m_height;
  uint32_t count = 0;
  // The size is tested before the entry is read, so a full chain is not read past its last level:
  // for 4 x 4 the walk looks at entries 0 and 1 and stops.
  while ((w > 1 || h > 1) && levels[count]) {
    if (w > 1) w >>= 1;
    if (h > 1) h >>= 1;
    ++count;
  }
  return count;
}

// Both images must have the same size, because this image's level sizes serve for the source as
// well. Level 0 has already been converted between the same two formats when this runs.
void CImage::convertLevels(const CImage& source) {
  if (!m_separateLevels || !m_levels || !source.m_levels) return;
  for (uint32_t k = 1; k <= m_levelCount && k <= source.m_levelCount; ++k) {
    if (!m_levels[k - 1] || !source.m_levels[k - 1]) break;
    const core::dimension2d<int> d = getDimension(k);
    pixel_format::convert(source.m_format, source.m_levels[k - 1], 0, m_format, m_levels[k - 1], 0,
                          uint32_t(d.Width), uint32_t(d.Height), false);
  }
}

void* CImage::getLevelData(uint32_t level) const {
  if (level == 0) return m_data;
  if (level > m_levelCount || !m_levels) return nullptr;
  return m_levels[level - 1];
}

core::dimension2d<int> CImage::getDimension(uint32_t level) const {
  return core::dimension2d<int>(levelSize(m_width, level), levelSize(m_height, level));
}

SColor CImage::getPixel(uint32_t x, uint32_t y) const {
  if (x >= uint32_t(m_width) || y >= uint32_t(m_height) || !m_data) return SColor(0);
  const size_t index = size_t(y) * uint32_t(m_width) + x;
  const unsigned char* bytes = static_cast<const unsigned char*>(m_data);
  switch (m_format) {
    case EPF_A8:
      return SColor(0, 0, 0, bytes[index]);
    case EPF_R5G6B5: {
      const uint32_t v = uint32_t(bytes[index * 2]) | (uint32_t(bytes[index * 2 + 1]) << 8);
      // Repeating a channel's top bits in its low ones spreads it over the full byte: a 5-bit 31
      // becomes 248 | 7 = 255, where a plain shift would end at 248, and 16 becomes 128 | 4 = 132.
      const uint32_t r = (v >> 11) & 0x1F, g = (v >> 5) & 0x3F, b = v & 0x1F;
      return SColor((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2), 255);
    }
    case EPF_A1R5G5B5: {
      const uint32_t v = uint32_t(bytes[index * 2]) | (uint32_t(bytes[index * 2 + 1]) << 8);
      const uint32_t r = (v >> 10) & 0x1F, g = (v >> 5) & 0x1F, b = v & 0x1F;
      return SColor((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2), (v & 0x8000) ? 255 : 0);
    }
    case EPF_R8G8B8: {
      const unsigned char* p = bytes + index * 3;
      return SColor(p[0], p[1], p[2], 255);
    }
    case EPF_A8R8G8B8: {
      const unsigned char* p = bytes + index * 4;
      return SColor(p[1], p[2], p[3], p[0]);
    }
    case EPF_B8G8R8A8: {
      const unsigned char* p = bytes + index * 4;
      return SColor(p[2], p[1], p[0], p[3]);
    }
    default:
      return SColor(0);
  }
}

void CImage::setPixel(uint32_t x, uint32_t y, const SColor& colour) {
  // Every format the encoder writes but EPF_B8G8R8A8, which only fill handles.
  if (x >= uint32_t(m_width) || y >= uint32_t(m_height) || !m_data || m_format == EPF_B8G8R8A8) return;
  unsigned char* p = static_cast<unsigned char*>(m_data) + size_t(y) * m_pitch + size_t(x) * pixel_format::getSize(m_format);
  encodePixel(m_format, colour, p);
}

// Builds four bytes that hold a whole number of pixels and repeats them over all m_size bytes.
// Levels inside the same block are therefore filled too, while separate level buffers keep their
// content. Formats not listed return without a change.
void CImage::fill(const SColor& colour) {
  unsigned char pattern[4];
  switch (m_format) {
    case EPF_R5G6B5:
    case EPF_A1R5G5B5:
      encodePixel(m_format, colour, pattern);
      pattern[2] = pattern[0];
      pattern[3] = pattern[1];
      break;
    case EPF_A8R8G8B8:
    case EPF_B8G8R8A8:
    case EPF_R8G8B8A8:
      encodePixel(m_format, colour, pattern);
      break;
    default:
      return;
  }
  if (!m_data) return;
  uint32_t word;
  std::memcpy(&word, pattern, 4);
  unsigned char* p = static_cast<unsigned char*>(m_data);
  const uint32_t words = m_size / 4;
  // Whole 32-bit words, eight at a time, then what is left.
  uint32_t i = 0;
  for (; i + 8 <= words; i += 8) {
    const uint32_t block[8] = {word, word, word, word, word, word, word, word};
    std::memcpy(p + size_t(i) * 4, block, sizeof(block));
  }
  for (; i < words; ++i) std::memcpy(p + size_t(i) * 4, &word, 4);
  for (uint32_t k = words * 4; k < m_size; ++k) p[k] = pattern[k % 4];
}

// Clips the line to the image, then walks it one pixel at a time along its longer axis. Each turn
// of the clipping loop moves one outside end onto an edge. In a 10 x 10 image the line (-5, 0) to
// (5, 10) becomes (0, 5) to (4, 9).
void CImage::drawLine(const core::position2d<int>& from, const core::position2d<int>& to, const SColor& colour) {
  int x0 = from.X, y0 = from.Y, x1 = to.X, y1 = to.Y;
  const int right = m_width - 1, bottom = m_height - 1;
  // One bit for each side an end lies beyond: 4 left, 8 right, 2 above, 1 below. A bit shared by
  // both ends means that no part of the line can be visible.
  auto code = [&](int x, int y) {
    int c = 0;
    if (x < 0) c |= 4;
    if (x > right) c |= 8;
    if (y < 0) c |= 2;
    if (y > bottom) c |= 1;
    return c;
  };
  int c0 = code(x0, y0), c1 = code(x1, y1);
  while (c0 | c1) {
    if (c0 & c1) return;
    const int c = c0 ? c0 : c1;
    int x, y;
    // Products in 64 bits so that no intermediate wraps; the quotients fit 32 bits.
    if (c & 1) {
      // The divisor cannot be 0: this end is below the image and the other is not, or the shared
      // bit would have ended the loop. The other three edges work the same way.
      x = int(x0 + int64_t(x1 - x0) * (bottom - y0) / (y1 - y0));
      y = bottom;
    } else if (c & 2) {
      x = int(x0 + int64_t(x1 - x0) * (0 - y0) / (y1 - y0));
      y = 0;
    } else if (c & 8) {
      y = int(y0 + int64_t(y1 - y0) * (right - x0) / (x1 - x0));
      x = right;
    } else {
      y = int(y0 + int64_t(y1 - y0) * (0 - x0) / (x1 - x0));
      x = 0;
    }
    if (c == c0) {
      x0 = x;
      y0 = y;
      c0 = code(x0, y0);
    } else {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    }
  }
  if ((m_format != EPF_A1R5G5B5 && m_format != EPF_A8R8G8B8) || !m_data) return;
  const int dx = x1 - x0, dy = y1 - y0;
  const bool yMajor = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
  const int major = yMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
  const int minor = yMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  if (major == 0) return;
  const int stepMajor = yMajor ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
  const int stepMinor = yMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  const uint32_t alpha = colour.getAlpha();
  // Spreads 0 to 255 over 0 to 256 so that a shift by 8 can stand in for a division by 255: 127
  // stays 127, 128 becomes 129.
  const uint32_t a = alpha + (alpha >> 7);
  const uint32_t r = colour.getRed(), g = colour.getGreen(), b = colour.getBlue();
  int x = x0, y = y0, error = 0;
  const uint32_t bytes = pixel_format::getSize(m_format);
  // The start pixel is drawn and the end pixel is not. From (0, 0) to (5, 2) the loop writes (0,
  // 0), (1, 0), (2, 1), (3, 1) and (4, 2).
  for (int i = 0; i < major; ++i) {
    unsigned char* p = static_cast<unsigned char*>(m_data) + size_t(y) * m_pitch + size_t(x) * bytes;
    if (m_format == EPF_A8R8G8B8) {
      if (alpha == 255) {
        p[0] = 255;
        p[1] = static_cast<unsigned char>(r);
        p[2] = static_cast<unsigned char>(g);
        p[3] = static_cast<unsigned char>(b);
      } else {
        // Bytes alpha, red, green, blue as the word 0xBBGGRRAA: red and blue (0x00FF00FF of
        // the word shifted by 8) and green blend two at a time.
        uint32_t old;
        std::memcpy(&old, p, 4);
        const uint32_t oldRB = (old >> 8) & 0x00FF00FF, oldG = (old >> 8) & 0x0000FF00;
        const uint32_t newRB = r | (b << 16), newG = g << 8;
        // A channel that gets darker makes the difference negative; it wraps in 32 bits, and the
        // addition and the mask bring back the right bits. Green going from 200 to 100 with alpha
        // 128 (a = 129) ends at 149.
        const uint32_t rb = (oldRB + (((newRB - oldRB) * a) >> 8)) & 0x00FF00FF;
        const uint32_t gg = (oldG + (((newG - oldG) * a) >> 8)) & 0x0000FF00;
        const uint32_t out = ((rb | gg) << 8) | 0xFF;
        std::memcpy(p, &out, 4);
      }
    } else {
      const uint32_t value = pack1555(alpha, r, g, b);
      uint32_t out = value;
      if (alpha != 255) {
        const uint32_t old = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
        const uint32_t a5 = a >> 3;
        const uint32_t rb = (old & 0x7C1F) + ((a5 * ((value & 0x7C1F) - (old & 0x7C1F))) >> 5);
        const uint32_t gg = (old & 0x03E0) + ((a5 * ((value & 0x03E0) - (old & 0x03E0))) >> 5);
        out = (rb & 0x7C1F) | (gg & 0x03E0);
      }
      p[0] = static_cast<unsigned char>(out);
      p[1] = static_cast<unsigned char>(out >> 8);
    }
    if (yMajor)
      y += stepMajor;
    else
      x += stepMajor;
    // error is the distance from the ideal line, scaled by 2 * major to stay in integers. Beyond
    // half a pixel (error > major) the walk steps sideways and takes one whole pixel, 2 * major,
    // off again.
    error += 2 * minor;
    if (error > major) {
      if (yMajor)
        x += stepMinor;
      else
        y += stepMinor;
      error -= 2 * major;
    }
  }
}

void CImage::copyTo(CImage* target, const core::position2d<int>& position, uint32_t level) const {
  copyTo(target, position, core::rect<int>(0, 0, m_width, m_height), nullptr, level);
}

void CImage::copyTo(CImage* target, const core::position2d<int>& position, const core::rect<int>& sourceRect,
                    const core::rect<int>* clipRect, uint32_t level) const {
  // level names the target's level; the pixels come from this image's level 0. Level 0 passes the
  // test even in a target without a chain, whose m_levelCount is 0.
  if (!target || level > target->m_levelCount) return;
  const core::dimension2d<int> levelSize = target->getDimension(level);
  const core::rect<int> levelRect(0, 0, levelSize.Width, levelSize.Height);
  core::rect<int> clip = clipRect ? *clipRect : levelRect;
  // A clip rectangle reaching past the target level is cut to it.
  clipAgainst(clip, levelRect);
  core::position2d<int> pos = position;
  core::rect<int> src = sourceRect;
  // So is a source rectangle reaching past this image, moving the position with its corner.
  if (src.UpperLeftCorner.X < 0) {
    pos.X -= src.UpperLeftCorner.X;
    src.UpperLeftCorner.X = 0;
  }
  if (src.UpperLeftCorner.Y < 0) {
    pos.Y -= src.UpperLeftCorner.Y;
    src.UpperLeftCorner.Y = 0;
  }
  if (src.LowerRightCorner.X > m_width) src.LowerRightCorner.X = m_width;
  if (src.LowerRightCorner.Y > m_height) src.LowerRightCorner.Y = m_height;
  if (pos.X > clip.LowerRightCorner.X || pos.Y > clip.LowerRightCorner.Y) return;
  // What the clip cuts off is skipped in the source as well: an 8 pixel wide source placed at X =
  // -3 starts at its column 3 and copies 5 pixels.
  if (pos.X < clip.UpperLeftCorner.X) {
    src.UpperLeftCorner.X += clip.UpperLeftCorner.X - pos.X;
    pos.X = clip.UpperLeftCorner.X;
  }
  if (pos.Y < clip.UpperLeftCorner.Y) {
    src.UpperLeftCorner.Y += clip.UpperLeftCorner.Y - pos.Y;
    pos.Y = clip.UpperLeftCorner.Y;
  }
  int width = src.getWidth();
  int height = src.getHeight();
  if (pos.X + width > clip.LowerRightCorner.X) width = clip.LowerRightCorner.X - pos.X;
  if (pos.Y + height > clip.LowerRightCorner.Y) height = clip.LowerRightCorner.Y - pos.Y;
  if (width <= 0 || height <= 0 || !m_data) return;
  unsigned char* targetData = static_cast<unsigned char*>(target->getLevelData(level));
  if (!targetData) return;
  // m_pitch describes level 0 only; the rows of a smaller level are packed at the natural pitch of
  // that level's width.
  const uint32_t targetPitch =
      level == 0 ? target->m_pitch : pixel_format::computePitch(target->m_format, uint32_t(levelSize.Width));
  const unsigned char* from = static_cast<const unsigned char*>(m_data) + size_t(src.UpperLeftCorner.Y) * m_pitch +
                              size_t(src.UpperLeftCorner.X) * pixel_format::getSize(m_format);
  unsigned char* to = targetData + size_t(pos.Y) * targetPitch + size_t(pos.X) * pixel_format::getSize(target->m_format);
  pixel_format::convert(m_format, from, m_pitch, target->m_format, to, targetPitch, uint32_t(width), uint32_t(height),
                        false);
}

// Each target pixel covers a box of source pixels and gets their mean, weighted by the covered
// area. Layouts without four separate bytes a pixel pass through a temporary R8G8B8A8 copy on
// either side.
void CImage::copyToScaling(void* target, int width, int height, E_PIXEL_FORMAT format, uint32_t pitch,
                           int bias) const {
  if (!target || width <= 0 || height <= 0 || !m_data || m_width <= 0 || m_height <= 0) return;
  if (pitch == 0) pitch = pixel_format::computePitch(format, uint32_t(width));
  if (width == m_width && height == m_height && bias == 0) {
    pixel_format::convert(m_format, m_data, m_pitch, format, target, pitch, uint32_t(width), uint32_t(height), false);
    return;
  }
  // The inner loop reads and writes four bytes a pixel: other layouts go through R8G8B8A8.
  auto direct = [](E_PIXEL_FORMAT f) {
    return !pixel_format::isPacked(f) && pixel_format::getBitsPerPixel(f) == 32;
  };
  const unsigned char* source = static_cast<const unsigned char*>(m_data);
  uint32_t sourcePitch = m_pitch;
  E_PIXEL_FORMAT sourceFormat = m_format;
  unsigned char* sourceCopy = nullptr;
  if (!direct(m_format)) {
    sourcePitch = uint32_t(m_width) * 4;
    sourceCopy = new unsigned char[size_t(sourcePitch) * uint32_t(m_height)];
    if (!pixel_format::convert(m_format, m_data, m_pitch, EPF_R8G8B8A8, sourceCopy, sourcePitch, uint32_t(m_width),
                               uint32_t(m_height), false)) {
      delete[] sourceCopy;
      return;
    }
    source = sourceCopy;
    sourceFormat = EPF_R8G8B8A8;
  }
  unsigned char* out = static_cast<unsigned char*>(target);
  uint32_t outPitch = pitch;
  E_PIXEL_FORMAT outFormat = format;
  unsigned char* targetCopy = nullptr;
  if (!direct(format)) {
    outPitch = uint32_t(width) * 4;
    targetCopy = new unsigned char[size_t(outPitch) * uint32_t(height)];
    out = targetCopy;
    outFormat = EPF_R8G8B8A8;
  }
  uint8_t table[4] = {0, 1, 2, 3};
  // Maps each target byte to the source byte of the same channel. It is applied to the finished
  // sums, so reordering costs one lookup per target byte.
  pixel_format::computeRelativeSwizzleTable(sourceFormat, outFormat, table);
  const float sx = float(m_width) / float(width);
  const float sy = float(m_height) / float(height);
  float y1 = 0.0f;
  for (int j = 1; j <= height; ++j) {
    const float y0 = y1;
    y1 = float(j) * sy;
    // The small offset keeps an edge that rounding left just under a whole number from starting
    // one row early.
    const int ys = int(y0 + 0.0001f);
    float x1 = 0.0f;
    unsigned char* row = out + size_t(j - 1) * outPitch;
    for (int i = 1; i <= width; ++i) {
      const float x0 = x1;
      x1 = float(i) * sx;
      const int xs = int(x0 + 0.0001f);
      float sum[4] = {0, 0, 0, 0};
      float weights = 0;
      for (int r = ys; float(r) < y1 && r < m_height; ++r) {
        const float wy = float(r) < y0 ? float(r + 1) - y0 : (float(r + 1) > y1 ? y1 - float(r) : 1.0f);
        const unsigned char* line = source + size_t(r) * sourcePitch;
        for (int c = xs; float(c) < x1 && c < m_width; ++c) {
          const unsigned char* p = line + size_t(c) * 4;
          // Pixels cut by the box's left or right edge count with their covered part. Scaling 10
          // columns to 3, the second box runs from 3.33 to 6.67: column 3 weighs 0.67, columns 4
          // and 5 weigh 1 and column 6 weighs 0.67.
          const float w = x0 > float(c) ? wy * (float(c + 1) - x0) : (float(c + 1) > x1 ? wy * (x1 - float(c)) : wy);
          if (w == 1.0f) {
            sum[0] += p[0];
            sum[1] += p[1];
            sum[2] += p[2];
            sum[3] += p[3];
          } else {
            sum[0] += w * p[0];
            sum[1] += w * p[1];
            sum[2] += w * p[2];
            sum[3] += w * p[3];
          }
          weights += w;
        }
      }
      unsigned char* q = row + size_t(i - 1) * 4;
      for (int k = 0; k < 4; ++k) {
        // An empty area (possible only for extreme ratios) gives 0 rather than a division by 0.
        const float v = weights > 0 ? (float(bias) + sum[table[k] & 3]) / weights : 0.0f;
        // A negative bias can make v -1 or less, which has no defined conversion to an unsigned
        // type, so it passes through int64_t first.
        q[k] = static_cast<unsigned char>(static_cast<uint32_t>(static_cast<int64_t>(v)));
      }
    }
  }
  if (targetCopy) {
    pixel_format::convert(EPF_R8G8B8A8, targetCopy, outPitch, format, target, pitch, uint32_t(width),
                          uint32_t(height), false);
    delete[] targetCopy;
  }
  delete[] sourceCopy;
}

// Fills level 0 of the target, whose size sets the scale. Equal sizes need no filter and go
// through copyTo.
void CImage::copyToScaling(CImage* target, int bias) const {
  if (!target) return;
  if (target->m_width == m_width && target->m_height == m_height) {
    copyTo(target, core::position2d<int>(0, 0), 0);
    return;
  }
  copyToScaling(target->m_data, target->m_width, target->m_height, target->m_format, target->m_pitch, bias);
}

}  // namespace video
}  // namespace strova
