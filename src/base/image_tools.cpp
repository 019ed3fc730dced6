/*
 * Shrinks images to their next mip level inside their existing pixel block, and writes RGBA images
 * as TGA. Both make_next_miplevel overloads compute the new pitch for their format and leave the
 * averaging and the size update to halve.
 */
#include "base/image_tools.h"

#include "base/bx_assert.h"
#include "base/bx_file.h"

namespace swfcore {

namespace {

// Working in place is possible because the output position never passes the source bytes still to
// be read. The block is not reallocated; the smaller image uses its front.
void halve(image_base* image, int bytes_per_pixel, int new_pitch) {
  const int width = image->m_width;
  const int height = image->m_height;
  const int new_width = width / 2 < 1 ? 1 : width / 2;
  const int new_height = height / 2 < 1 ? 1 : height / 2;
  if (image->m_data && width >= 2 && height >= 2 && (width & 1) == 0 && (height & 1) == 0) {
    uint8_t* out = image->m_data;
    for (int y = 0; y < new_height; ++y) {
      const uint8_t* top = image->m_data + static_cast<long long>(2 * y) * image->m_pitch;
      const uint8_t* bottom = top + image->m_pitch;
      uint8_t* row = out + static_cast<long long>(y) * new_pitch;
      for (int x = 0; x < new_width; ++x) {
        for (int c = 0; c < bytes_per_pixel; ++c) {
          int a = 2 * x * bytes_per_pixel + c;
          int b = a + bytes_per_pixel;
          // The sum is an int, and the shift drops the fraction: 10, 20, 30 and 41 add up to 101
          // and give 25.
          row[x * bytes_per_pixel + c] = static_cast<uint8_t>((top[a] + top[b] + bottom[a] + bottom[b]) >> 2);
        }
      }
    }
  }
  image->m_width = new_width;
  image->m_height = new_height;
  image->m_pitch = new_pitch;
}

}  // namespace

void make_next_miplevel(image_rgb* image) {
  BX_ASSERT(image);
  if (!image) return;
  int new_width = image->m_width / 2 < 1 ? 1 : image->m_width / 2;
  halve(image, 3, (new_width * 3 + 3) & ~3);
}

void make_next_miplevel(image_rgba* image) {
  BX_ASSERT(image);
  if (!image) return;
  int new_width = image->m_width / 2 < 1 ? 1 : image->m_width / 2;
  halve(image, 4, new_width * 4);
}

void write_tga(bx_file* out, image_rgba* image) {
  BX_ASSERT(out && image);
  if (!out || !image) return;
  const int width = image->m_width, height = image->m_height;
  // Sizes are stored low byte first: a width of 300 becomes 44, 1. The final 0 declares a
  // bottom-left origin, hence the row loop below runs from the last row.
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 32, 0};
  out->write_bytes(header, 18);
  if (!image->m_data) return;
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = scanline(image, y);
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + x * 4;
      const uint8_t pixel[4] = {p[2], p[1], p[0], p[3]};
      out->write_bytes(pixel, 4);
    }
  }
}

}  // namespace swfcore
