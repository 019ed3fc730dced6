/*
 * Copies an engine image's pixels into a buffer of its own, which Reset frees, so the copy
 * outlives the source.
 */
#include "game/car/decals/DecalImage.h"

#include <cstring>

#include "kestrbase/memory/CustomAlloc.h"
#include "video/PixelFormat.h"

void DecalImage::Populate(const boost::intrusive_ptr<strova::video::CImage>& image) {
  // This also clears the name, so a name must be set after Populate.
  Reset();
  if (!image || !image->getData()) return;
  m_width = image->getWidth();
  m_height = image->getHeight();
  m_dataSize = static_cast<int>(image->getImageDataSizeInBytes());
  m_bytesPerPixel = strova::video::pixel_format::getBitsPerPixel(image->getPixelFormat()) / 8;
  if (m_dataSize <= 0) return;
  m_data = static_cast<uint8_t*>(CustomAlloc(static_cast<unsigned>(m_dataSize)));
  // When allocation fails the sizes stay set, so m_data tells whether pixels exist.
  if (m_data) std::memcpy(m_data, image->getData(), static_cast<size_t>(m_dataSize));
}

void DecalImage::Reset() {
  if (m_data) CustomFree(m_data);
  m_data = nullptr;
  m_name.clear();
  m_bytesPerPixel = m_width = m_height = m_dataSize = 0;
}
