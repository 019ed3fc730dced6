// The pixel-format table row by row, and the size, lookup, swizzle and byte-swap queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "video/PixelFormat.h"

namespace pf = strova::video::pixel_format;
using namespace strova::video;

namespace {

// Each row as the format is documented: flags by letter, four-value lists as text,
// '-' for an index that is no element.
struct SRow {
  // Enum value of the format. It also indexes the name list, so the rows must carry 0 to 39
  // without gaps.
  int Value;
  const char* Name;
  const char* Flags;
  // Bits that each channel covers in the pixel word. Compressed and float rows hold 0 in all four,
  // and so does the unknown row.
  uint32_t Red, Green, Blue, Alpha;
  // Bytes measures one block, Bits one pixel. DXT1 packs 4x4 pixels at 4 bits each, which is 64
  // bits or 8 bytes. With a 1x1x1 block Bytes is the size of a pixel, rounded up to 1 for STENCIL1
  // and STENCIL4.
  int ComponentType, Bytes, Bits, Channels;
  const char* ChannelBits;
  // Position of the lowest bit of each channel mask. R5G6B5 has 5 red bits at shift 11, and 0x1F
  // << 11 is its red mask 0xF800.
  const char* Shifts;
  // Which element of the pixel holds red, green, blue and alpha. L8A8 reads "0,0,0,1" because one
  // luminance element serves three colours. R5G6B5 has no index at all, since its channels share a
  // 16-bit word.
  const char* Indexes;
  const char* Block;
  // Smallest size of an image in bytes whatever its dimensions; non-zero in the PVRTC rows only.
  int MinBytes;
};

// Channels counts what is stored, while the four-value lists may repeat it: L8 gives "8,8,8,0" but
// counts one channel. Depth rows use the red slot, and DEPTH24_STENCIL8 puts its stencil in the
// green one.
const SRow Rows[] = {
    {0, "L8", "L", 0xFF, 0xFF, 0xFF, 0, 0, 1, 8, 1, "8,8,8,0", "0,0,0,0", "0,0,0,-", "1x1x1", 0},
    {1, "L16", "L", 0xFFFF, 0xFFFF, 0xFFFF, 0, 1, 2, 16, 1, "16,16,16,0", "0,0,0,0", "0,0,0,-", "1x1x1", 0},
    {2, "A8", "A", 0, 0, 0, 0xFF, 0, 1, 8, 1, "0,0,0,8", "0,0,0,0", "-,-,-,0", "1x1x1", 0},
    {3, "A8L8", "AL", 0xFF00, 0xFF00, 0xFF00, 0xFF, 0, 2, 16, 2, "8,0,0,8", "8,0,0,0", "1,1,1,0", "1x1x1", 0},
    {4, "L8A8", "AL", 0xFF, 0xFF, 0xFF, 0xFF00, 0, 2, 16, 2, "8,0,0,8", "0,0,0,8", "0,0,0,1", "1x1x1", 0},
    {5, "R5G6B5", "P", 0xF800, 0x7E0, 0x1F, 0, 1, 2, 16, 3, "5,6,5,0", "11,5,0,0", "-,-,-,-", "1x1x1", 0},
    {6, "A4R4G4B4", "AP", 0xF00, 0xF0, 0xF, 0xF000, 1, 2, 16, 4, "4,4,4,4", "8,4,0,12", "-,-,-,-", "1x1x1", 0},
    {7, "R4G4B4A4", "AP", 0xF000, 0xF00, 0xF0, 0xF, 1, 2, 16, 4, "4,4,4,4", "12,8,4,0", "-,-,-,-", "1x1x1", 0},
    {8, "A1R5G5B5", "AP", 0x7C00, 0x3E0, 0x1F, 0x8000, 1, 2, 16, 4, "5,5,5,1", "10,5,0,15", "-,-,-,-", "1x1x1", 0},
    {9, "R5G5B5A1", "AP", 0xF800, 0x7C0, 0x3E, 0x1, 1, 2, 16, 4, "5,5,5,1", "11,6,1,0", "-,-,-,-", "1x1x1", 0},
    {10, "R8G8B8", "-", 0xFF, 0xFF00, 0xFF0000, 0, 0, 3, 24, 3, "8,8,8,0", "0,8,16,0", "0,1,2,-", "1x1x1", 0},
    {11, "B8G8R8", "-", 0xFF0000, 0xFF00, 0xFF, 0, 0, 3, 24, 3, "8,8,8,0", "16,8,0,0", "2,1,0,-", "1x1x1", 0},
    {12, "A8R8G8B8", "A", 0xFF00, 0xFF0000, 0xFF000000, 0xFF, 0, 4, 32, 4, "8,8,8,8", "8,16,24,0", "1,2,3,0", "1x1x1", 0},
    {13, "B8G8R8A8", "A", 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 0, 4, 32, 4, "8,8,8,8", "16,8,0,24", "2,1,0,3", "1x1x1", 0},
    {14, "R8G8B8A8", "A", 0xFF, 0xFF00, 0xFF0000, 0xFF000000, 0, 4, 32, 4, "8,8,8,8", "0,8,16,24", "0,1,2,3", "1x1x1", 0},
    {15, "A8B8G8R8", "A", 0xFF000000, 0xFF0000, 0xFF00, 0xFF, 0, 4, 32, 4, "8,8,8,8", "24,16,8,0", "3,2,1,0", "1x1x1", 0},
    {16, "A2B10G10R10", "AP", 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000, 2, 4, 32, 4, "10,10,10,2", "0,10,20,30", "-,-,-,-", "1x1x1", 0},
    {17, "COMPRESSED_RGB_S3TC_DXT1", "C", 0, 0, 0, 0, 0, 8, 4, 3, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {18, "COMPRESSED_RGBA_S3TC_DXT1", "AC", 0, 0, 0, 0, 0, 8, 4, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {19, "COMPRESSED_RGBA_S3TC_DXT3", "AC", 0, 0, 0, 0, 0, 16, 8, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {20, "COMPRESSED_RGBA_S3TC_DXT5", "AC", 0, 0, 0, 0, 0, 16, 8, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {21, "COMPRESSED_RGB_PVRTC_2BPP", "C", 0, 0, 0, 0, 0, 8, 2, 3, "0,0,0,0", "0,0,0,0", "-,-,-,-", "8x4x1", 32},
    {22, "COMPRESSED_RGBA_PVRTC_2BPP", "AC", 0, 0, 0, 0, 0, 8, 2, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "8x4x1", 32},
    {23, "COMPRESSED_RGB_PVRTC_4BPP", "C", 0, 0, 0, 0, 0, 8, 4, 3, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 32},
    {24, "COMPRESSED_RGBA_PVRTC_4BPP", "AC", 0, 0, 0, 0, 0, 8, 4, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 32},
    {25, "RGB16F", "F", 0, 0, 0, 0, 3, 6, 48, 3, "16,16,16,0", "0,0,0,0", "0,1,2,-", "1x1x1", 0},
    {26, "RGBA16F", "AF", 0, 0, 0, 0, 3, 8, 64, 4, "16,16,16,16", "0,0,0,0", "0,1,2,3", "1x1x1", 0},
    {27, "RGB32F", "F", 0, 0, 0, 0, 4, 12, 96, 3, "32,32,32,0", "0,0,0,0", "0,1,2,-", "1x1x1", 0},
    {28, "RGBA32F", "AF", 0, 0, 0, 0, 4, 16, 128, 4, "32,32,32,32", "0,0,0,0", "0,1,2,3", "1x1x1", 0},
    {29, "DEPTH16", "D", 0xFFFF, 0, 0, 0, 1, 2, 16, 1, "16,0,0,0", "0,0,0,0", "0,-,-,-", "1x1x1", 0},
    {30, "DEPTH24", "DP", 0xFFFFFF00, 0, 0, 0, 2, 4, 32, 1, "24,0,0,0", "8,0,0,0", "0,-,-,-", "1x1x1", 0},
    {31, "DEPTH32", "D", 0xFFFFFFFF, 0, 0, 0, 2, 4, 32, 1, "32,0,0,0", "0,0,0,0", "0,-,-,-", "1x1x1", 0},
    {32, "DEPTH24_STENCIL8", "DSP", 0xFFFFFF00, 0xFF, 0, 0, 2, 4, 32, 2, "24,8,0,0", "8,0,0,0", "-,-,-,-", "1x1x1", 0},
    {33, "STENCIL1", "SP", 0x1, 0, 0, 0, 255, 1, 1, 1, "1,0,0,0", "0,0,0,0", "-,-,-,-", "1x1x1", 0},
    {34, "STENCIL4", "SP", 0xF, 0, 0, 0, 255, 1, 4, 1, "4,0,0,0", "0,0,0,0", "-,-,-,-", "1x1x1", 0},
    {35, "STENCIL8", "S", 0xFF, 0, 0, 0, 0, 1, 8, 1, "8,0,0,0", "0,0,0,0", "0,-,-,-", "1x1x1", 0},
    {36, "COMPRESSED_ATC_RGB", "C", 0, 0, 0, 0, 0, 8, 4, 3, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {37, "COMPRESSED_ATC_RGBA", "AC", 0, 0, 0, 0, 0, 16, 8, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {38, "COMPRESSED_ATC_RGBI", "AC", 0, 0, 0, 0, 0, 16, 8, 4, "0,0,0,0", "0,0,0,0", "-,-,-,-", "4x4x1", 0},
    {39, "", "-", 0, 0, 0, 0, 0, 0, 0, 0, "0,0,0,0", "0,0,0,0", "-,-,-,-", "0x0x0", 0},
};

// ORs one flag per letter, so "AP" gives EF_ALPHA | EF_PACKED. A letter outside the switch adds
// nothing, which is how "-" comes to mean no flags.
uint32_t flagsFromLetters(const std::string& letters) {
  uint32_t flags = 0;
  for (char c : letters) {
    switch (c) {
      case 'A': flags |= pf::EF_ALPHA; break;
      case 'F': flags |= pf::EF_FLOAT; break;
      case 'L': flags |= pf::EF_LUMINANCE; break;
      case 'C': flags |= pf::EF_COMPRESSED; break;
      case 'D': flags |= pf::EF_DEPTH; break;
      case 'S': flags |= pf::EF_STENCIL; break;
      case 'P': flags |= pf::EF_PACKED; break;
      default: break;
    }
  }
  return flags;
}

// Splits a row's text into numbers so that it can be compared with the descriptor's arrays.
// "0,1,2,-" with a comma gives {0, 1, 2, 255}; "8x4x1" with an x gives {8, 4, 1}.
std::vector<int> listOf(const char* text, char separator) {
  std::vector<int> values;
  std::string item;
  // The loop has no end condition because the terminating zero must still be handled: it closes
  // the last item, which no separator follows.
  for (const char* p = text;; ++p) {
    if (*p == separator || *p == 0) {
      // 255 is the byte the descriptor stores for an index that is no element.
      values.push_back(item == "-" ? 255 : std::atoi(item.c_str()));
      item.clear();
      if (*p == 0) break;
    } else {
      item += *p;
    }
  }
  return values;
}

// Widens the bytes to int, so both sides of a comparison have the same type and a failure prints
// numbers instead of characters.
std::vector<int> listOf(const uint8_t (&values)[4]) { return {values[0], values[1], values[2], values[3]}; }

}  // namespace

// Holds the engine's table against Rows, field by field. The count is asserted first, so a row
// added or lost here stops the test before the loop.
TEST(PixelFormat, EveryRowOfTheTable) {
  ASSERT_EQ(sizeof(Rows) / sizeof(Rows[0]), 40u);
  // The null pointer is there only for its type, which picks the overload for this enum.
  const char* const* names = getStringsInternal(static_cast<E_PIXEL_FORMAT*>(nullptr));
  for (const SRow& row : Rows) {
    SCOPED_TRACE(row.Value);
    const E_PIXEL_FORMAT format = static_cast<E_PIXEL_FORMAT>(row.Value);
    const pf::SPixelFormatDesc& d = pf::getDesc(format);
    EXPECT_EQ(d.Flags, flagsFromLetters(row.Flags));
    EXPECT_EQ(d.RedMask, row.Red);
    EXPECT_EQ(d.GreenMask, row.Green);
    EXPECT_EQ(d.BlueMask, row.Blue);
    EXPECT_EQ(d.AlphaMask, row.Alpha);
    EXPECT_EQ(d.ComponentType, row.ComponentType);
    EXPECT_EQ(d.Size, row.Bytes);
    EXPECT_EQ(d.BitsPerPixel, row.Bits);
    EXPECT_EQ(d.ChannelCount, row.Channels);
    EXPECT_EQ(listOf(d.ChannelBitSize), listOf(row.ChannelBits, ','));
    EXPECT_EQ(listOf(d.ChannelShift), listOf(row.Shifts, ','));
    EXPECT_EQ(listOf(d.ChannelIndex), listOf(row.Indexes, ','));
    EXPECT_EQ((std::vector<int>{d.BlockWidth, d.BlockHeight, d.BlockDepth}), listOf(row.Block, 'x'));
    EXPECT_EQ(d.MinSize, row.MinBytes);
    // The unknown row, 39, is left out: the name list has its terminating null at that index, and
    // getPixelFormatName answers with a fixed word instead.
    if (row.Value < 39) {
      EXPECT_STREQ(names[row.Value], row.Name);
      EXPECT_STREQ(getPixelFormatName(format), row.Name);
    }
  }
  EXPECT_EQ(names[39], nullptr);
  EXPECT_STREQ(getPixelFormatName(EPF_UNKNOWN), "unknown");
  // A value past the table reads as the unknown row.
  EXPECT_EQ(&pf::getDesc(static_cast<E_PIXEL_FORMAT>(200)), &pf::getDesc(EPF_UNKNOWN));
}

// The packed type follows the pixel size more than ComponentType: A8L8 has component type 0 in
// Rows but packed type 1, as it fills 16 bits. Formats of 24 or 32 bits and the compressed ones
// listed give 2, while float formats and the stencils below 8 bits give 255.
TEST(PixelFormat, PackedType) {
  const struct {
    E_PIXEL_FORMAT Format;
    uint8_t Type;
  } cases[] = {
      {EPF_L8, 0}, {EPF_A8, 0}, {EPF_STENCIL8, 0}, {EPF_L16, 1}, {EPF_A8L8, 1}, {EPF_L8A8, 1},
      {EPF_R5G6B5, 1}, {EPF_A4R4G4B4, 1}, {EPF_R4G4B4A4, 1}, {EPF_A1R5G5B5, 1}, {EPF_R5G5B5A1, 1},
      {EPF_DEPTH16, 1}, {EPF_UNKNOWN, 1}, {EPF_R8G8B8, 2}, {EPF_B8G8R8, 2}, {EPF_A8R8G8B8, 2},
      {EPF_R8G8B8A8, 2}, {EPF_A2B10G10R10, 2}, {EPF_COMPRESSED_RGB_S3TC_DXT1, 2},
      {EPF_COMPRESSED_RGBA_PVRTC_2BPP, 2}, {EPF_COMPRESSED_ATC_RGBI, 2}, {EPF_DEPTH24, 2}, {EPF_DEPTH32, 2},
      {EPF_DEPTH24_STENCIL8, 2}, {EPF_RGB16F, 255}, {EPF_RGBA16F, 255}, {EPF_RGB32F, 255},
      {EPF_RGBA32F, 255}, {EPF_STENCIL1, 255}, {EPF_STENCIL4, 255},
  };
  // The format name goes into the failure message because the loop sets no trace.
  for (const auto& c : cases) EXPECT_EQ(pf::getPackedType(c.Format), c.Type) << getPixelFormatName(c.Format);
}

// Pitches and image sizes are counted in whole blocks, rounded up. The expected numbers below can
// be worked out from Bytes, Block and MinBytes in Rows.
TEST(PixelFormat, PitchAndSizes) {
  EXPECT_EQ(pf::computePitch(EPF_R8G8B8, 3), 9u);
  // Five pixels need two 4-wide blocks of 8 bytes.
  EXPECT_EQ(pf::computePitch(EPF_COMPRESSED_RGB_S3TC_DXT1, 5), 16u);
  // Blocks are 8 pixels wide at 2 bits per pixel, so 9 pixels also need two of them.
  EXPECT_EQ(pf::computePitch(EPF_COMPRESSED_RGBA_PVRTC_2BPP, 9), 16u);
  // The unknown format has a block width of 0, so the rounding must not divide by it.
  EXPECT_EQ(pf::computePitch(EPF_UNKNOWN, 1234), 0u);
  // Ten one-bit pixels count as 1 byte: the pitch keeps whole bytes only.
  EXPECT_EQ(pf::computePitch(EPF_STENCIL1, 10), 1u);

  // 6x6 pixels round up to 2x2 blocks of 16 bytes.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGBA_S3TC_DXT5, 6, 6), 64u);
  // PVRTC images never take less than 32 bytes.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_PVRTC_4BPP, 4, 4), 32u);
  // Four blocks of 8 bytes reach the minimum exactly, so it changes nothing here.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_PVRTC_4BPP, 8, 8), 32u);
  // A single 8x4 block would be 8 bytes and is raised to 32.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_PVRTC_2BPP, 8, 4), 32u);
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_PVRTC_2BPP, 16, 8), 32u);
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_PVRTC_2BPP, 32, 4), 32u);
  // 4x4 blocks of 8 bytes are well above the minimum, which must act as a floor and not as a
  // rounding step.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_PVRTC_2BPP, 32, 16), 128u);
  // DXT1 has no minimum: one 4x4 block is 8 bytes.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_COMPRESSED_RGB_S3TC_DXT1, 1, 1), 8u);
  // The block depth plays no part in the 3D size.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_R8G8B8A8, 4, 4, 3u), 192u);

  // With five arguments the fourth is a level count, not a depth. Three levels of a 4x4 image take
  // 64 + 16 + 4 bytes, and a count of zero takes none.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_R8G8B8A8, 4, 4, static_cast<uint8_t>(3), false), 84u);
  EXPECT_EQ(pf::computeSizeInBytes(EPF_R8G8B8A8, 4, 4, static_cast<uint8_t>(0), false), 0u);
  // Level 8 shifts 256 down to 1 and 64 down to 0. Each side is held at 1 or more, which leaves a
  // single 4-byte pixel.
  EXPECT_EQ(pf::computeMipmapSizeInBytes(EPF_R8G8B8A8, 256, 64, 8, false), 4u);
  // The last argument changes the row length: 1024 is the pitch of the full 256-pixel row, 256 *
  // 4, for the one row left at this level.
  EXPECT_EQ(pf::computeMipmapSizeInBytes(EPF_R8G8B8A8, 256, 64, 8, true), 1024u);
  // Shifts past the word give 1, never an undefined shift.
  EXPECT_EQ(pf::computeMipmapSizeInBytes(EPF_R8G8B8A8, 256, 64, 200, false), 4u);
  // 3D levels halve the depth too: 8x8x8 at level 1 is 4x4x4.
  EXPECT_EQ(pf::computeMipmapSizeInBytes(EPF_L8, 8, 8, 8u, 1, false), 64u);
  // Four levels with edges 8, 4, 2 and 1, each a cube of one-byte pixels.
  EXPECT_EQ(pf::computeSizeInBytes(EPF_L8, 8, 8, 8u, 4, false), 512u + 64u + 8u + 1u);
}

// A format is found only if all four masks agree. 0xFF0000, 0xFF00, 0xFF also belong to B8G8R8A8,
// but the zero alpha mask settles on B8G8R8.
TEST(PixelFormat, FormatByMasks) {
  EXPECT_EQ(pf::getFormat(0xF800, 0x7E0, 0x1F, 0), EPF_R5G6B5);
  EXPECT_EQ(pf::getFormat(0xFF0000, 0xFF00, 0xFF, 0), EPF_B8G8R8);
  // Many rows have four zero masks. The lowest value among them wins, so the order of the table
  // decides this answer.
  EXPECT_EQ(pf::getFormat(0, 0, 0, 0), EPF_COMPRESSED_RGB_S3TC_DXT1);
  EXPECT_EQ(pf::getFormat(0x1, 0x2, 0x4, 0x8), EPF_UNKNOWN);
}

// The first format is the source, the second the destination. For each channel the table entry at
// the destination's index receives the source's index. Red sits at 2 in B8G8R8A8 and at 0 in
// R8G8B8A8, so table[0] becomes 2.
TEST(PixelFormat, SwizzleTable) {
  uint8_t table[4] = {9, 9, 9, 9};
  pf::computeRelativeSwizzleTable(EPF_B8G8R8A8, EPF_R8G8B8A8, table);
  EXPECT_EQ((std::vector<int>{table[0], table[1], table[2], table[3]}), (std::vector<int>{2, 1, 0, 3}));

  // The 9s mark entries that were not written. Luminance is element 0 for all three colours, and
  // R8G8B8 has no alpha element, so the fourth entry keeps its 9.
  uint8_t rgb[4] = {9, 9, 9, 9};
  pf::computeRelativeSwizzleTable(EPF_L8, EPF_R8G8B8, rgb);
  EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2], rgb[3]}), (std::vector<int>{0, 0, 0, 9}));

  uint8_t la[4] = {9, 9, 9, 9};
  pf::computeRelativeSwizzleTable(EPF_A8L8, EPF_L8A8, la);
  EXPECT_EQ(la[0], 1);
  EXPECT_EQ(la[1], 0);
  EXPECT_EQ(la[2], 9);

  // A destination without whole-element channels writes nothing outside the table.
  uint8_t packed[4] = {9, 9, 9, 9};
  // R5G6B5 has 255 for every index, which would land far outside a four-entry table if it were
  // used. The call still returns the array it was given.
  EXPECT_EQ(pf::computeRelativeSwizzleTable(EPF_R8G8B8A8, EPF_R5G6B5, packed), packed);
  EXPECT_EQ((std::vector<int>{packed[0], packed[1], packed[2], packed[3]}), (std::vector<int>{9, 9, 9, 9}));
}

// Reverses the bytes of each component, with the width taken from the format, and reports whether
// anything was swapped.
TEST(PixelFormat, ByteSwap) {
  const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  uint8_t out[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(pf::swapBytes(EPF_R5G6B5, data, 6, false, out));
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{2, 1, 4, 3, 6, 5}));

  // Byte-sized components and compressed blocks are refused, and so is R5G6B5 once the fourth
  // argument is true. A refusal must leave the output alone, hence the 7s.
  uint8_t untouched[6] = {7, 7, 7, 7, 7, 7};
  EXPECT_FALSE(pf::swapBytes(EPF_R8G8B8A8, data, 6, false, untouched));
  EXPECT_FALSE(pf::swapBytes(EPF_COMPRESSED_RGBA_S3TC_DXT5, data, 6, false, untouched));
  EXPECT_FALSE(pf::swapBytes(EPF_R5G6B5, data, 6, true, untouched));
  EXPECT_EQ(std::vector<uint8_t>(untouched, untouched + 6), std::vector<uint8_t>(6, 7));

  // Six bytes hold one whole 4-byte value. The 5 and 6 left over are too few for another and keep
  // their places.
  uint8_t depth[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_TRUE(pf::swapBytes(EPF_DEPTH32, depth, 6, false, depth));  // in place
  EXPECT_EQ(std::vector<uint8_t>(depth, depth + 6), (std::vector<uint8_t>{4, 3, 2, 1, 5, 6}));

  // The unit is the 16-bit component, not the 8-byte pixel, so half a pixel is accepted and
  // swapped in pairs.
  uint8_t half[4] = {1, 2, 3, 4};
  EXPECT_TRUE(pf::swapBytes(EPF_RGBA16F, half, 4, false, half));
  EXPECT_EQ(std::vector<uint8_t>(half, half + 4), (std::vector<uint8_t>{2, 1, 4, 3}));
}
