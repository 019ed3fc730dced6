// Decoded pixels: RGB (3 bytes a pixel, rows padded to 4 bytes), RGBA (4 bytes) and
// alpha (1 byte, rows packed), rows from the top. The pixel block is not cleared.
// A size of 0 or less, or one whose block would not fit an int, gets no block: its
// scanline is null. Row and pixel checks log and keep the access inside the block.
#pragma once

#include <cstdint>

#include "base/bx_alloc.h"

namespace swfcore {

class image_base {
 public:
  SWF_PLAYER_ALLOCATED

  enum id_image { INVALID = 0, RGB = 1, RGBA = 2, ALPHA = 3 };

  image_base(id_image type, int width, int height, int pitch);
  image_base(const image_base&) = delete;
  image_base& operator=(const image_base&) = delete;
  virtual ~image_base();

  id_image m_type;
  uint8_t* m_data;
  int m_width;
  int m_height;
  int m_pitch;
};

class image_rgb : public image_base {
 public:
  image_rgb(int width, int height);
};

class image_rgba : public image_base {
 public:
  image_rgba(int width, int height);
  void set_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

class image_alpha : public image_base {
 public:
  image_alpha(int width, int height);
  void set_pixel(int x, int y, uint8_t alpha);
  bool operator==(const image_alpha& other) const;
  unsigned compute_hash() const;
};

image_rgb* create_rgb(int width, int height);
image_rgba* create_rgba(int width, int height);
image_alpha* create_alpha(int width, int height);

uint8_t* scanline(image_base* image, int row);
const uint8_t* scanline(const image_base* image, int row);

}  // namespace swfcore
