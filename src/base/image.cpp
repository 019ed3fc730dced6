/*
 * Allocates pixel blocks for the three image formats and gives bounds-checked access to them. Each
 * constructor works out its row pitch and hands it to image_base, which makes one block of pitch ×
 * height bytes or leaves m_data null. Pixel writes and scanline compute addresses from that pitch,
 * while comparing and hashing alpha images go row by row through scanline.
 */
#include "base/image.h"

#include <climits>
#include <cstring>

#include "base/bx_assert.h"

namespace swfcore {

namespace {

// Rounds a row up to a multiple of 4: width 5 needs 15 bytes and gets 16. A pitch beyond int
// becomes 0, which makes image_base skip the allocation.
int rgb_pitch(int width) {
  long long bytes = static_cast<long long>(width) * 3;
  long long pitch = (bytes + 3) & ~3LL;
  return pitch > INT_MAX ? 0 : static_cast<int>(pitch);
}

int scaled_pitch(int width, int bytes_per_pixel) {
  long long pitch = static_cast<long long>(width) * bytes_per_pixel;
  return pitch > INT_MAX ? 0 : static_cast<int>(pitch);
}

}  // namespace

image_base::image_base(id_image type, int width, int height, int pitch)
    : m_type(type), m_data(nullptr), m_width(width), m_height(height), m_pitch(pitch) {
  BX_ASSERT(width > 0 && height > 0);
  // The requested sizes are already stored when this returns, so a positive width does not prove
  // there are pixels; test m_data.
  if (width <= 0 || height <= 0 || pitch <= 0) return;
  long long bytes = static_cast<long long>(pitch) * height;
  BX_ASSERT(bytes <= INT_MAX);
  if (bytes > INT_MAX) return;
  m_data = static_cast<uint8_t*>(malloc_internal(static_cast<size_t>(bytes), swf::MEMHINT_DEFAULT));
}

image_base::~image_base() {
  free_internal(m_data, 0);
  m_data = nullptr;
}

image_rgb::image_rgb(int width, int height) : image_base(RGB, width, height, rgb_pitch(width)) {
  BX_ASSERT(m_pitch >= 3LL * m_width && (m_pitch & 3) == 0);
}

image_rgba::image_rgba(int width, int height) : image_base(RGBA, width, height, scaled_pitch(width, 4)) {
  BX_ASSERT(m_pitch >= 4LL * m_width && (m_pitch & 3) == 0);
}

image_alpha::image_alpha(int width, int height) : image_base(ALPHA, width, height, width) {}

static bool inside(const image_base* image, int x, int y) {
  return image->m_data && x >= 0 && y >= 0 && x < image->m_width && y < image->m_height;
}

void image_rgba::set_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  BX_ASSERT(inside(this, x, y));
  if (!inside(this, x, y)) return;
  uint8_t* p = m_data + static_cast<long long>(y) * m_pitch + x * 4;
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

void image_alpha::set_pixel(int x, int y, uint8_t alpha) {
  BX_ASSERT(inside(this, x, y));
  if (!inside(this, x, y)) return;
  m_data[static_cast<long long>(y) * m_pitch + x] = alpha;
}

bool image_alpha::operator==(const image_alpha& other) const {
  if (m_width != other.m_width || m_height != other.m_height) return false;
  // Two images of equal size that both lack a block are equal; one with a block and one without
  // are not.
  if (!m_data || !other.m_data) return m_data == other.m_data;
  for (int y = 0; y < m_height; ++y) {
    if (std::memcmp(scanline(this, y), scanline(&other, y), static_cast<size_t>(m_width)) != 0) return false;
  }
  return true;
}

unsigned image_alpha::compute_hash() const {
  unsigned h = 5381;
  // Feeds the int's four bytes from the highest address to the lowest, so the result depends on
  // the machine's byte order.
  auto mix_int = [&h](int value) {
    unsigned char bytes[4];
    std::memcpy(bytes, &value, 4);
    for (int i = 3; i >= 0; --i) h = (h * 33) ^ bytes[i];
  };
  mix_int(m_width);
  mix_int(m_height);
  if (!m_data) return h;
  for (int y = 0; y < m_height; ++y) {
    const uint8_t* row = scanline(this, y);
    // Rows go from the top down but the bytes in each from right to left; changing either order
    // changes the hash.
    for (int x = m_width - 1; x >= 0; --x) h = (h * 33) ^ row[x];
  }
  return h;
}

image_rgb* create_rgb(int width, int height) { return new (swf::MEMHINT_DEFAULT) image_rgb(width, height); }
image_rgba* create_rgba(int width, int height) { return new (swf::MEMHINT_DEFAULT) image_rgba(width, height); }
image_alpha* create_alpha(int width, int height) { return new (swf::MEMHINT_DEFAULT) image_alpha(width, height); }

uint8_t* scanline(image_base* image, int row) {
  BX_ASSERT(image && row >= 0 && row < image->m_height);
  if (!image || !image->m_data || row < 0 || row >= image->m_height) return nullptr;
  return image->m_data + static_cast<long long>(row) * image->m_pitch;
}

const uint8_t* scanline(const image_base* image, int row) { return scanline(const_cast<image_base*>(image), row); }

}  // namespace swfcore
