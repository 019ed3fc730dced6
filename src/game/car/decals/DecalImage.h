// A private copy of an engine image: name, pixel layout and bytes. A free-standing
// utility beside RO_Texture, which the passes use.
//
//   DecalImage copy; copy.Populate(image); uint8_t* p = copy.GetDataPtr(x, y);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

#include "video/image/CImage.h"

class DecalImage {
 public:
  DecalImage() = default;
  ~DecalImage() { Reset(); }
  DecalImage(const DecalImage&) = delete;
  DecalImage& operator=(const DecalImage&) = delete;

  void Populate(const boost::intrusive_ptr<strova::video::CImage>& image);
  void Reset();
  uint8_t* GetDataPtr(int x, int y) const { return m_data + (x + y * m_width) * m_bytesPerPixel; }

  std::string m_name;
  int m_bytesPerPixel = 0;
  int m_width = 0;
  int m_height = 0;
  int m_dataSize = 0;
  uint8_t* m_data = nullptr;
};
