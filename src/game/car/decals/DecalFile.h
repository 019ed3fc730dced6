// The decal sub-file of a car pack: the sheets (TGA names by id), the modules cut from
// them, the placements of modules on a 512-pixel body texture and the frames, each a run
// of placements. Little-endian, no padding:
//
//   u16, u32                 header words, not used
//   { u32 N; N bytes name; u32 id }...  until N = 0 (a name ends at its first zero byte)
//   u16 count; count x { u8 image; s16 x, y, width, height }          modules
//   u16 count; count x { u8 module low byte; s16 x, y; u8 flags }     placements
//   u16 count; count x { u8 placements; u8 unused; u16 first }        frame headers
//
// Flags: bit 0 flip horizontally, bit 1 flip vertically, bit 2 turn clockwise, bits 6
// and 7 the module index's bits 8 and 9.
//
// The reader trusts nothing: it stops at the end of the bytes (the tables keep what was
// whole), names are always terminated within their length, and the placements of a
// frame that lie outside the placement table are not part of it.
//
//   DecalFileData data;
//   ReadDecalFile(bytes, size, data);
//   int n = data.FramePlacementCount(f); DecalPlacement p = data.Placement(f, k);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/car/decals/BasicRectangle.h"

// A module record: a rectangle of one decal sheet.
struct DecalModule {
  int32_t index = 0;     // running number from 0
  uint8_t invalid = 0;   // set when the rectangle does not fit in its sheet
  uint8_t imageId = 0;
  BasicRectangle<short> rect;
};

struct DecalPlacement {
  int moduleIndex = 0;  // byte 0 + 256 x (flags >> 6)
  int x = 0;
  int y = 0;
  int flags = 0;
};

struct DecalFileData {
  static const int PLACEMENT_SIZE = 6;
  static const int FRAME_HEADER_SIZE = 4;

  std::vector<std::pair<int, std::string>> images;  // in file order
  std::vector<DecalModule> modules;
  std::vector<uint8_t> placements;    // count x 6 raw bytes
  std::vector<uint8_t> frameHeaders;  // count x 4 raw bytes

  int PlacementCount() const { return static_cast<int>(placements.size() / PLACEMENT_SIZE); }
  int FrameCount() const { return static_cast<int>(frameHeaders.size() / FRAME_HEADER_SIZE); }
  // The placement count of frame f as its header says, 0 outside the table.
  int FramePlacementCount(int f) const;
  int FrameFirstPlacement(int f) const;
  // Placement p of the table; false outside it.
  bool GetPlacement(int p, DecalPlacement& out) const;
  void Clear();
};

// Reads the sub-file's bytes; false when they ended before the frame headers were whole
// (what was read stays in data).
bool ReadDecalFile(const uint8_t* bytes, size_t size, DecalFileData& data);
