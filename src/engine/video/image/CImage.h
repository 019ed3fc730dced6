// The engine's pixel buffer in main memory: one pixel format, a size, the bytes of level 0
// at the format's natural pitch and optionally a chain of smaller mipmap levels.
//
//   boost::intrusive_ptr<CImage> image(new CImage(EPF_R8G8B8A8, dimension2d<int>(64, 64)));
//   image->setPixel(3, 4, SColor(255, 0, 0, 255));
//   boost::intrusive_ptr<CImage> rgb(new CImage(EPF_R5G6B5, image.get()));   // converted copy
//   image->copyTo(target.get(), position2d<int>(8, 8), 0);                    // clipped, converted
//   image->copyToScaling(smaller.get(), 0);                                  // box filter
//
// Images start with a reference count of 0: the first intrusive pointer holds the only one.
// Every format change goes through pixel_format::convert. Level k is max(1, width >> k) by
// max(1, height >> k) pixels. Levels come in two kinds: buffers allocated one by one (the
// separate-levels flag) or pointers into the one block that holds level 0.
//
// Not here: file formats (the image loaders and writers), textures, locking: an image is
// used by one thread at a time.
#pragma once

#include <cstdint>

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "video/EPixelFormat.h"
#include "video/SColor.h"

namespace strova {
namespace video {

class CImage : public IReferenceCounted {
 public:
  // pitch x height zero bytes, no levels.
  CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size);
  // With mipmaps the whole chain of separate level buffers too.
  CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, bool mipmaps);
  // Level 0 from data: used as it is with useForeignMemory, else copied.
  CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, void* data, bool useForeignMemory,
         bool deleteMemory);
  // Level 0 and a null-terminated table of level buffers down to 1 x 1.
  CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, void* data, void** levels,
         bool useForeignMemory, bool deleteMemory);
  // One block of sizeInBytes bytes (pitch x height when 0) holding level 0 and levelCount
  // smaller levels after it.
  CImage(E_PIXEL_FORMAT format, const core::dimension2d<int>& size, void* data, uint32_t sizeInBytes,
         uint32_t levelCount, bool useForeignMemory, bool deleteMemory);
  // A converted copy; empty (EPF_UNKNOWN, 0 x 0, no data) when the conversion is refused.
  CImage(E_PIXEL_FORMAT format, const CImage* source);
  // A copy of a rectangle of the source, in its format.
  CImage(const CImage* source, const core::position2d<int>& position, const core::dimension2d<int>& size);
  ~CImage() override;

  void* getData() const { return m_data; }
  // Levels 1, 2, ... then a null entry; null without levels.
  void** getLevels() const { return m_levels; }
  // The pixels of a level: level 0's data or the level's buffer; null past the chain.
  void* getLevelData(uint32_t level) const;
  uint32_t getLevelCount() const { return m_levelCount; }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  core::dimension2d<int> getDimension() const { return core::dimension2d<int>(m_width, m_height); }
  core::dimension2d<int> getDimension(uint32_t level) const;
  uint32_t getPitch() const { return m_pitch; }
  uint32_t getImageDataSizeInBytes() const { return m_size; }
  E_PIXEL_FORMAT getPixelFormat() const { return m_format; }
  bool hasSeparateLevels() const { return m_separateLevels; }
  bool ownsMemory() const { return m_ownsMemory; }

  SColor getPixel(uint32_t x, uint32_t y) const;
  void setPixel(uint32_t x, uint32_t y, const SColor& colour);
  void fill(const SColor& colour);
  void drawLine(const core::position2d<int>& from, const core::position2d<int>& to, const SColor& colour);
  void drawRectangle(const core::rect<int>& rectangle, const SColor& colour);

  void copyTo(CImage* target, const core::position2d<int>& position, uint32_t level = 0) const;
  void copyTo(CImage* target, const core::position2d<int>& position, const core::rect<int>& sourceRect,
              const core::rect<int>* clipRect, uint32_t level = 0) const;
  void copyToWithAlpha(CImage* target, const core::position2d<int>& position, const core::rect<int>& sourceRect,
                       const SColor& colour, const core::rect<int>* clipRect = nullptr) const;
  void copyToScaling(void* target, int width, int height, E_PIXEL_FORMAT format, uint32_t pitch = 0,
                     int bias = 0) const;
  void copyToScaling(CImage* target, int bias = 0) const;
  void copyToScalingBoxFilter(CImage* target, int bias = 0) const { copyToScaling(target, bias); }

 private:
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  void setEmpty(E_PIXEL_FORMAT format);
  void initData(bool allocateLevels);
  // Levels in a caller's table, walked down to 1 x 1 or its null entry.
  uint32_t countTableLevels(void** levels) const;
  void freeMemory();
  // Converts the source's separate levels into this image's ones.
  void convertLevels(const CImage& source);

  void* m_data = nullptr;
  void** m_levels = nullptr;
  int m_width = 0;
  int m_height = 0;
  uint32_t m_pitch = 0;
  uint32_t m_size = 0;
  E_PIXEL_FORMAT m_format = EPF_UNKNOWN;
  uint32_t m_levelCount = 0;
  bool m_separateLevels = false;
  bool m_ownsMemory = true;
};

}  // namespace video
}  // namespace strova
