// Writers of image files for tests, for the cases outside tools do not make: PVR version 2
// and its ".btex" wrapper with any header, DDS with any header, BMP with run-length data
// (RLE8 and RLE4 with delta packets) and with channel masks, TGA with the footer and with
// run-length packets that cross row ends. Pixels are given top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

typedef std::vector<unsigned char> ByteVector;

struct SPvrSpec {
  uint32_t Width = 4, Height = 4, MipmapCount = 0, Flags = 0, DataSize = 0, BitCount = 0;
  uint32_t Masks[4] = {0, 0, 0, 0};
  uint32_t NumSurfaces = 1;
  uint32_t HeaderSize = 52;
  std::string Tag = "PVR!";
  bool Wrapped = false;  // the ".btex" form
  ByteVector Data;       // everything after the header
};
ByteVector writePvr(const SPvrSpec& spec);

struct SDdsSpec {
  uint32_t HeaderSize = 124, Flags = 0x1 | 0x2 | 0x4 | 0x1000, Width = 4, Height = 4, PitchOrLinearSize = 0, Depth = 0,
           MipmapCount = 1;
  uint32_t PixelFormatSize = 32, PixelFormatFlags = 0;
  std::string FourCC;  // four characters, or empty
  uint32_t BitCount = 0, RedMask = 0, GreenMask = 0, BlueMask = 0, AlphaMask = 0;
  uint32_t Caps = 0x1000, Caps2 = 0;
  ByteVector Data;
};
ByteVector writeDds(const SDdsSpec& spec);

struct SBmpSpec {
  uint32_t Width = 0;
  int32_t Height = 0;  // negative: rows stored top first
  uint16_t Bits = 8;
  uint32_t Compression = 0;   // 0, 1 (RLE8), 2 (RLE4), 3 (masks)
  uint32_t InfoSize = 40;     // 40, 108 or 124
  std::vector<uint32_t> Palette;  // B, G, R, 0 words
  std::vector<uint32_t> Masks;    // compression 3 with a 40-byte header: written after it
  // Top row first: palette indexes (one per pixel) or packed pixels of Bits / 8 bytes.
  ByteVector Pixels;
  bool UseDeltas = true;  // run-length data skips runs of index 0 with delta packets
  uint32_t DataSizeField = 0xFFFFFFFFu;  // the header's pixel data size; all ones: the real size
};
ByteVector writeBmp(const SBmpSpec& spec);

struct STgaSpec {
  uint16_t Width = 0, Height = 0;
  uint8_t Depth = 32;       // 16, 24, 32
  uint8_t ImageType = 2;    // 2 plain, 10 run-length
  bool TopFirst = true;
  bool Footer = true;
  ByteVector Id;            // the ID field
  uint8_t ColourMapType = 0;
  uint16_t ColourMapLength = 0;
  uint8_t ColourMapEntrySize = 0;
  // Top row first, in the file's pixel layout (B, G, R, A / B, G, R / 1-5-5-5).
  ByteVector Pixels;
};
// Run-length data is one stream of packets over all rows, so runs cross row ends.
ByteVector writeTga(const STgaSpec& spec);

// width x height R8G8B8A8 pixels whose byte i is i * step + start (modulo 256), so that rows,
// columns and channels tell apart; every alpha 255 when opaque.
ByteVector rgbaPattern(int width, int height, bool opaque, unsigned step, unsigned start);

}  // namespace kestrtest
