/*
 * Turns a decal description into the file's bytes and supplies a sample description with pixel
 * patterns for its sheets. decalFileBytes appends the sections in file order and range-checks
 * nothing, so counts and coordinates must already fit their fields. The sample's modules refer to
 * images by id, while placements refer to modules, and frames to placements, by position in their
 * lists.
 */
#include "DecalFileWriter.h"

#include "LittleEndianBytes.h"

namespace kestrtest {

std::vector<uint8_t> decalFileBytes(const SDecalFile& file) {
  std::vector<uint8_t> out;
  put16(out, 0);
  put32(out, 0);
  for (const SDecalFile::Image& image : file.Images) {
    // The length includes the terminating zero: "sample_decals_a.tga" has 19 characters and is
    // written as 20.
    put32(out, static_cast<uint32_t>(image.Name.size() + 1));
    out.insert(out.end(), image.Name.begin(), image.Name.end());
    out.push_back(0);
    put32(out, image.Id);
  }
  // Zero ends the image list. No image can be mistaken for it, since even an empty name has length
  // 1.
  put32(out, 0);
  put16(out, static_cast<uint32_t>(file.Modules.size()));
  for (const SDecalFile::Module& m : file.Modules) {
    out.push_back(m.Image);
    for (int16_t v : {m.X, m.Y, m.Width, m.Height}) put16(out, static_cast<uint16_t>(v));
  }
  put16(out, static_cast<uint32_t>(file.Placements.size()));
  for (const SDecalFile::Placement& p : file.Placements) {
    out.push_back(static_cast<uint8_t>(p.Module & 0xFF));
    put16(out, static_cast<uint16_t>(p.X));
    put16(out, static_cast<uint16_t>(p.Y));
    // Module 600 with flags 1 gives the low byte 0x58 above and 2 as its high bits, so this byte
    // is 0x81. Flags are cut to six bits to leave that room.
    out.push_back(static_cast<uint8_t>((p.Flags & 0x3F) | (((p.Module >> 8) & 3) << 6)));
  }
  put16(out, static_cast<uint32_t>(file.Frames.size()));
  for (const SDecalFile::Frame& f : file.Frames) {
    out.push_back(f.Count);
    out.push_back(0);
    put16(out, f.First);
  }
  return out;
}

SDecalFile sampleDecalFile() {
  SDecalFile file;
  file.Images = {{1, "sample_decals_a.tga"}, {2, "sample_decals_b.tga"}};
  file.Modules = {{1, 0, 0, 8, 8}, {1, 8, 0, 24, 16}, {1, 0, 16, 32, 12}, {1, 32, 32, 32, 32}, {2, 4, 4, 40, 20}};
  file.Placements = {{0, 0, 0, 0},   {1, -10, 20, 1}, {2, 100, 300, 4}, {3, 480, 490, 3},
                     {0, 0, 0, 0},   {4, 200, 64, 0}};
  // Each pair is a count and a first index: 4 from 0, then 2 from 4. Inserting a placement means
  // adjusting these.
  file.Frames = {{4, 0}, {2, 4}};
  return file;
}

std::vector<uint8_t> decalSheetPixels(uint32_t id, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      // Sums wrap at 256: x 63 on sheet 2 gives 252 + 80 = 332, stored as 76.
      p[0] = static_cast<uint8_t>(x * 4 + id * 40);
      p[1] = static_cast<uint8_t>(y * 4);
      p[2] = static_cast<uint8_t>((x + y) * 2 + id * 70);
      // Transparent stripes, a half-transparent band and opaque elsewhere.
      p[3] = (x + 2 * y) % 7 == 0 ? 0 : y % 5 == 0 ? 128 : 255;
    }
  return pixels;
}

}  // namespace kestrtest
