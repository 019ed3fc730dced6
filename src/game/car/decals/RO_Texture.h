// A TGA file loaded read-only for the paint and decal passes: the engine image, its
// pixels and the file name. A missing or unreadable file leaves it empty (no data).
//
//   RO_Texture sheet;
//   if (sheet.Load("decals_1.tga", loader)) const uint8_t* p = sheet.GetDataPtr(x, y);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

#include "video/image/CImage.h"

namespace strova {
namespace video {
class CImageLoaderTGA;
}
}  // namespace strova

class RO_Texture {
 public:
  RO_Texture() = default;
  RO_Texture(const RO_Texture&) = delete;
  RO_Texture& operator=(const RO_Texture&) = delete;

  // Opens the file through the device's file system and decodes it with the loader.
  bool Load(const std::string& file, const strova::video::CImageLoaderTGA& loader);
  void Reset();
  uint8_t* GetDataPtr(int x, int y) const;

  uint8_t* GetData() const { return m_data; }
  int GetWidth() const { return m_image ? m_image->getWidth() : 0; }
  int GetHeight() const { return m_image ? m_image->getHeight() : 0; }
  int GetBytesPerPixel() const;
  // Width x height x bytes per pixel: the bytes that may be read at GetData.
  int GetDataSize() const { return GetWidth() * GetHeight() * GetBytesPerPixel(); }
  const std::string& GetName() const { return m_name; }
  const boost::intrusive_ptr<strova::video::CImage>& GetImage() const { return m_image; }

 private:
  boost::intrusive_ptr<strova::video::CImage> m_image;
  uint8_t* m_data = nullptr;
  std::string m_name;
};
