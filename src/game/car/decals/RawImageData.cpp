/*
 * Holds a pixel buffer, fills it from a rectangle of a decal sheet, and flips, turns or halves it.
 * The flips, the turn and the halving move whole 32-bit words, so they need 4 bytes per pixel; the
 * extract works with any pixel size that matches the sheet's. Turning and halving build a new
 * buffer and swap it in through Replace.
 */
#include "game/car/decals/RawImageData.h"

#include <cstring>
#include <utility>

#include "game/car/decals/RO_Texture.h"
#include "kestrbase/memory/CustomAlloc.h"

RawImageData::RawImageData() : x(0), y(0), width(0), height(0), data(nullptr), bytesPerPixel(1) {}

RawImageData::RawImageData(int w, int h, int bpp)
    : x(0), y(0), width(static_cast<int16_t>(w)), height(static_cast<int16_t>(h)), data(nullptr),
      bytesPerPixel(static_cast<uint8_t>(bpp)) {
  // Negative sizes count as zero, and an empty image gets no buffer.
  const unsigned size = static_cast<unsigned>(w > 0 ? w : 0) * static_cast<unsigned>(h > 0 ? h : 0) *
                        static_cast<unsigned>(bpp > 0 ? bpp : 0);
  if (size == 0) return;
  data = static_cast<uint8_t*>(CustomAlloc(size));
  if (data) std::memset(data, 0, size);
}

RawImageData::~RawImageData() {
  if (data) CustomFree(data);
}

uint8_t* RawImageData::GetDataPtr(int px, int py) const { return data + bytesPerPixel * (px + py * width); }

void RawImageData::SetDataPtr(uint8_t* d) {
  // Null is ignored. The destructor releases the pointer with CustomFree, so it must come from
  // CustomAlloc.
  if (d) data = d;
}

void RawImageData::FlipHorizontally() {
  if (!data) return;
  uint32_t* words = Words();
  for (int row = 0; row < height; ++row) {
    uint32_t* line = words + row * width;
    // The ends swap inwards until they meet; the middle pixel of an odd width stays.
    for (int a = 0, b = width - 1; a < b; ++a, --b) std::swap(line[a], line[b]);
  }
}

void RawImageData::FlipVertically() {
  if (!data) return;
  uint32_t* words = Words();
  for (int row = 0; row < height / 2; ++row) {
    uint32_t* top = words + row * width;
    uint32_t* bottom = words + (height - 1 - row) * width;
    for (int col = 0; col < width; ++col) std::swap(top[col], bottom[col]);
  }
}

// Takes ownership of words, which must come from CustomAlloc, and frees the old pixels, so callers
// must finish reading them first.
void RawImageData::Replace(uint32_t* words, int newWidth, int newHeight) {
  CustomFree(data);
  data = reinterpret_cast<uint8_t*>(words);
  width = static_cast<int16_t>(newWidth);
  height = static_cast<int16_t>(newHeight);
}

void RawImageData::Rotate90DegreesClockWise() {
  if (!data || width <= 0 || height <= 0) return;
  const int newWidth = height, newHeight = width;
  uint32_t* out = static_cast<uint32_t*>(CustomAlloc(static_cast<unsigned>(newWidth * newHeight * 4)));
  // A failed allocation leaves the image as it was.
  if (!out) return;
  // The left column, read from the bottom up, becomes the top row. For a 3 x 2 image, new pixel
  // (0, 0) is old word 3, the bottom left, and (1, 0) is old word 0.
  const uint32_t* old = Words();
  for (int ny = 0; ny < newHeight; ++ny)
    for (int nx = 0; nx < newWidth; ++nx) out[nx + ny * newWidth] = old[ny + (height - 1 - nx) * width];
  Replace(out, newWidth, newHeight);
}

void RawImageData::ResizeToHalf() {
  if (!data) return;
  // Every second pixel is kept without blending, and an odd last one is lost: width 5 becomes 2,
  // from columns 0 and 2.
  const int newWidth = width / 2, newHeight = height / 2;
  const unsigned size = static_cast<unsigned>(newWidth * newHeight * 4);
  // At least 4 bytes are requested, so an image halved to nothing still has a buffer.
  uint32_t* out = static_cast<uint32_t*>(CustomAlloc(size > 0 ? size : 4));
  if (!out) return;
  const uint32_t* old = Words();
  for (int ny = 0; ny < newHeight; ++ny)
    for (int nx = 0; nx < newWidth; ++nx) out[nx + ny * newWidth] = old[2 * nx + 2 * ny * width];
  Replace(out, newWidth, newHeight);
}

bool RawImageData::PopulateWithDecalExtract(const BasicRectangle<short>& rect, const RO_Texture& texture) {
  if (!data || !texture.GetData()) return false;
  const int bpp = texture.GetBytesPerPixel();
  // Only what both the image and this buffer hold is copied.
  int rows = rect.height < height ? rect.height : height;
  int columns = rect.width < width ? rect.width : width;
  if (rect.x < 0 || rect.y < 0) return false;
  // The copy is cut at the sheet's edge: 16 columns from x 60 of a 64-wide sheet become 4. The
  // rest of the buffer keeps its content.
  if (rect.x + columns > texture.GetWidth()) columns = texture.GetWidth() - rect.x;
  if (rect.y + rows > texture.GetHeight()) rows = texture.GetHeight() - rect.y;
  if (bpp != bytesPerPixel) return false;
  // The column test stops a negative width from turning into a huge size_t. Rows are copied one by
  // one because the two widths may differ.
  for (int i = 0; columns > 0 && i < rows; ++i)
    std::memcpy(GetDataPtr(0, i), texture.GetDataPtr(rect.x, rect.y + i), static_cast<size_t>(columns * bpp));
  return true;
}
