// Writes the decal sub-file of a car pack for tests, fuzz seeds and sample data:
//
//   u16 0, u32 0; { u32 N; N name bytes (zero-terminated); u32 id }... u32 0;
//   u16 modules; { u8 image; s16 x, y, width, height }...
//   u16 placements; { u8 module low byte; s16 x, y; u8 flags | (module >> 8) << 6 }...
//   u16 frames; { u8 placement count; u8 0; u16 first placement }...
//
//   kestrtest::SDecalFile decals = kestrtest::sampleDecalFile();
//   std::vector<uint8_t> bytes = kestrtest::decalFileBytes(decals);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct SDecalFile {
  struct Image {
    uint32_t Id;
    std::string Name;
  };
  struct Module {
    uint8_t Image;
    int16_t X, Y, Width, Height;
  };
  struct Placement {
    int Module;  // 0 to 1023: bits 8 and 9 go to the flags' bits 6 and 7
    int16_t X, Y;
    uint8_t Flags;  // bit 0 flip horizontally, bit 1 vertically, bit 2 turn clockwise
  };
  struct Frame {
    uint8_t Count;
    uint16_t First;
  };
  std::vector<Image> Images;
  std::vector<Module> Modules;
  std::vector<Placement> Placements;
  std::vector<Frame> Frames;
};

std::vector<uint8_t> decalFileBytes(const SDecalFile& file);

// The sample car's decals: sheets 1 "sample_decals_a.tga" and 2 "sample_decals_b.tga"
// (both 64 x 64, 32-bit, see decalSheetPixels), five modules and two frames. Frame 0 has
// placements 0 to 3 (module 0, which is never drawn, then modules 1 flipped horizontally at
// (-10, 20), 2 turned at (100, 300), 3 flipped both ways at (480, 490)); frame 1 has
// placements 4 and 5 (module 0, then module 4 of sheet 2 at (200, 64)).
SDecalFile sampleDecalFile();
// The pixels of a sample sheet (B, G, R, A bytes as a 32-bit TGA stores them): a pattern
// with transparent and opaque pixels, different for each id.
std::vector<uint8_t> decalSheetPixels(uint32_t id, int width, int height);

}  // namespace kestrtest
