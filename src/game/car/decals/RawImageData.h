// A pixel buffer cut out of a decal sheet: its place on the body texture, its size and
// its bytes. The transforms treat a pixel as one 32-bit word (decal sheets are 32-bit).
//
//   RawImageData part(w, h, 4);                 // zero-filled
//   part.PopulateWithDecalExtract(rect, sheet);
//   part.FlipHorizontally(); part.Rotate90DegreesClockWise();
//
// The buffer comes from CustomAlloc and is freed with CustomFree by the destructor.
#pragma once

#include <cstdint>

#include "game/car/decals/BasicRectangle.h"

class RO_Texture;

class RawImageData {
 public:
  RawImageData();
  RawImageData(int width, int height, int bytesPerPixel);
  ~RawImageData();
  RawImageData(const RawImageData&) = delete;
  RawImageData& operator=(const RawImageData&) = delete;

  uint8_t* GetDataPtr(int x, int y) const;
  // Replaces the buffer pointer when the argument is not null; the old one is not freed.
  void SetDataPtr(uint8_t* data);
  void FlipHorizontally();
  void FlipVertically();
  void Rotate90DegreesClockWise();
  // Keeps every second pixel of every second row.
  void ResizeToHalf();
  // Copies the rectangle of the loaded image row by row; false without data. Rows and
  // columns the rectangle or this buffer does not both hold are left as they are.
  bool PopulateWithDecalExtract(const BasicRectangle<short>& rect, const RO_Texture& texture);

  int16_t x;
  int16_t y;
  int16_t width;
  int16_t height;
  uint8_t* data;
  uint8_t bytesPerPixel;

 private:
  uint32_t* Words() const { return reinterpret_cast<uint32_t*>(data); }
  void Replace(uint32_t* words, int newWidth, int newHeight);
};
