// PVRTC1 decoding.
//
// Every block carries two low-resolution colours, A and B, and a modulation value per pixel.
// A and B are stored once per block and upscaled bilinearly between the block centres, so
// each pixel depends on the 2 x 2 blocks whose centres surround it; the image wraps around
// at its edges. The decoder walks those 2 x 2 groups: for each it upscales A and B over the
// block-sized area between the four centres, looks up each pixel's modulation and blends.
//
// Colours work at 5 bits per channel and 4 bits of alpha; upscaling keeps the sums exact and
// converts to 8 bits by bit replication folded into the final shifts.
#include "PVRTCDecompress.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct SColour {
  int r, g, b, a;
};

struct SBlock {
  uint32_t modulation;
  uint32_t colour;
};

uint32_t readLE32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Colour A: the colour word's bits 1 to 15. Opaque (bit 15): RGB 5-5-4; translucent:
// alpha 3, RGB 4-4-3. Channels are widened to 5 bits by replication, alpha to 4 by a 0 bit.
SColour colourA(uint32_t word) {
  const uint32_t c = word & 0xFFFF;
  if (c & 0x8000) {
    return {int((c >> 10) & 0x1F), int((c >> 5) & 0x1F), int((c & 0x1E) | ((c & 0x1E) >> 4)), 0xF};
  }
  return {int(((c & 0xF00) >> 7) | ((c & 0xF00) >> 11)), int(((c & 0xF0) >> 3) | ((c & 0xF0) >> 7)),
          int(((c & 0xE) << 1) | ((c & 0xE) >> 2)), int((c >> 11) & 0xE)};
}

// Colour B: the colour word's bits 16 to 31. Opaque (bit 31): RGB 5-5-5; translucent:
// alpha 3, RGB 4-4-4.
SColour colourB(uint32_t word) {
  const uint32_t c = word >> 16;
  if (c & 0x8000) return {int((c >> 10) & 0x1F), int((c >> 5) & 0x1F), int(c & 0x1F), 0xF};
  return {int(((c & 0xF00) >> 7) | ((c & 0xF00) >> 11)), int(((c & 0xF0) >> 3) | ((c & 0xF0) >> 7)),
          int(((c & 0xF) << 1) | ((c & 0xF) >> 3)), int((c >> 11) & 0xE)};
}

// Morton index of block (x, y) among xSize x ySize blocks: y's bits in the even positions,
// x's in the odd ones, as far as the smaller dimension reaches; the larger dimension's
// remaining bits follow above.
uint32_t twiddle(uint32_t xSize, uint32_t ySize, uint32_t x, uint32_t y) {
  uint32_t minimum = xSize;
  uint32_t rest = y;
  if (ySize < xSize) {
    minimum = ySize;
    rest = x;
  }
  uint32_t result = 0;
  uint32_t source = 1;
  uint32_t destination = 1;
  int shift = 0;
  while (source < minimum) {
    if (y & source) result |= destination;
    if (x & source) result |= destination << 1;
    source <<= 1;
    destination <<= 2;
    ++shift;
  }
  return result | ((rest >> shift) << (2 * shift));
}

// Weight of B (out of 8) for each 2-bit modulation value.
const int StandardWeights[4] = {0, 3, 5, 8};
const int PunchThroughWeights[4] = {0, 4, 4, 8};

class CDecoder {
 public:
  // width x height is the padded size; dataBytes what the caller's data holds.
  CDecoder(const unsigned char* data, size_t dataBytes, bool twoBit, uint32_t width, uint32_t height)
      : m_data(data),
        m_dataBytes(dataBytes),
        m_twoBit(twoBit),
        m_blockWidth(twoBit ? 8 : 4),
        m_width(width),
        m_blocksX(width / m_blockWidth),
        m_blocksY(height / BlockHeight) {}

  void decode(unsigned char* out) const {
    for (int by = -1; by < int(m_blocksY) - 1; ++by)
      for (int bx = -1; bx < int(m_blocksX) - 1; ++bx) decodeGroup(bx, by, out);
  }

 private:
  static const int BlockHeight = 4;
  static const int MaxGridWidth = 16;
  static const int GridHeight = 8;

  // Modulation of a 2 x 2 group: B's weight (0 to 8) per pixel of the group's blocks, with
  // a flag for punch-through alpha; for 2 bpp also the raw values and each block's mode,
  // from which the pixels without a stored value are interpolated.
  struct SGrid {
    int weight[GridHeight][MaxGridWidth];
    bool punch[GridHeight][MaxGridWidth];
    int raw[GridHeight][MaxGridWidth];
    int mode[GridHeight][MaxGridWidth];
  };

  SBlock block(int bx, int by) const {
    const uint32_t x = uint32_t((bx + int(m_blocksX)) % int(m_blocksX));
    const uint32_t y = uint32_t((by + int(m_blocksY)) % int(m_blocksY));
    const uint32_t index = twiddle(m_blocksX, m_blocksY, x, y);
    if (index >= m_blocksX * m_blocksY || (size_t(index) + 1) * 8 > m_dataBytes) return {0, 0};
    const unsigned char* p = m_data + size_t(index) * 8;
    return {readLE32(p), readLE32(p + 4)};
  }

  void unpack4(const SBlock& b, int ox, int oy, SGrid& grid) const {
    const bool punchMode = (b.colour & 1) != 0;
    uint32_t bits = b.modulation;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x, bits >>= 2) {
        const uint32_t v = bits & 3;
        grid.weight[oy + y][ox + x] = punchMode ? PunchThroughWeights[v] : StandardWeights[v];
        grid.punch[oy + y][ox + x] = punchMode && v == 2;
      }
  }

  // 2 bpp: with the colour word's mode bit clear, one bit per pixel (weight 0 or 8). With
  // it set, 2-bit values for the pixels of a checkerboard (x + y even); the others are
  // interpolated from their neighbours, horizontally and vertically (modulation bit 0
  // clear), horizontally only or vertically only (bit 0 set; bit 20, the low bit of the
  // centre pixel's value, chooses: set for vertical). Those two bits then belong to the
  // stored values of the first and the centre pixel, which keep only their high bit.
  void unpack2(const SBlock& b, int ox, int oy, SGrid& grid) const {
    uint32_t bits = b.modulation;
    if ((b.colour & 1) == 0) {
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x, bits >>= 1) {
          grid.mode[oy + y][ox + x] = 0;
          grid.raw[oy + y][ox + x] = (bits & 1) ? 3 : 0;
        }
      return;
    }
    int mode = 1;
    if (bits & 1) {
      mode = (bits & (1u << 20)) ? 3 : 2;
      if (bits & (1u << 21))
        bits |= 1u << 20;
      else
        bits &= ~(1u << 20);
    }
    if (bits & 2)
      bits |= 1;
    else
      bits &= ~1u;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) {
        grid.mode[oy + y][ox + x] = mode;
        if (((x ^ y) & 1) == 0) {
          grid.raw[oy + y][ox + x] = int(bits & 3);
          bits >>= 2;
        } else {
          grid.raw[oy + y][ox + x] = 0;
        }
      }
  }

  static int weight2(const SGrid& g, int x, int y) {
    const int mode = g.mode[y][x];
    if (mode == 0 || ((x ^ y) & 1) == 0) return StandardWeights[g.raw[y][x]];
    const int left = StandardWeights[g.raw[y][x - 1]];
    const int right = StandardWeights[g.raw[y][x + 1]];
    const int up = StandardWeights[g.raw[y - 1][x]];
    const int down = StandardWeights[g.raw[y + 1][x]];
    if (mode == 1) return (up + down + left + right + 2) / 4;
    if (mode == 2) return (left + right + 1) / 2;
    return (up + down + 1) / 2;
  }

  void decodeGroup(int bx, int by, unsigned char* out) const {
    const int w = m_blockWidth;
    const int h = BlockHeight;
    const SBlock p = block(bx, by), q = block(bx + 1, by), r = block(bx, by + 1), s = block(bx + 1, by + 1);
    SGrid grid;
    if (m_twoBit) {
      unpack2(p, 0, 0, grid);
      unpack2(q, w, 0, grid);
      unpack2(r, 0, h, grid);
      unpack2(s, w, h, grid);
    } else {
      unpack4(p, 0, 0, grid);
      unpack4(q, w, 0, grid);
      unpack4(r, 0, h, grid);
      unpack4(s, w, h, grid);
    }
    const SColour pa = colourA(p.colour), qa = colourA(q.colour), ra = colourA(r.colour), sa = colourA(s.colour);
    const SColour pb = colourB(p.colour), qb = colourB(q.colour), rb = colourB(r.colour), sb = colourB(s.colour);
    const int totalW = int(m_blocksX) * w;
    const int totalH = int(m_blocksY) * h;
    // Output columns of the area, wrapped once (the area starts at most half a block left).
    int columns[MaxGridWidth];
    for (int x = 0; x < w; ++x) {
      int gx = bx * w + w / 2 + x;
      if (gx < 0) gx += totalW;
      if (gx >= totalW) gx -= totalW;
      columns[x] = gx;
    }
    // Channels 0 to 3 of colour A and 4 to 7 of colour B in each block. A pixel (x, y) of the
    // area takes (h - y)((w - x) P + x Q) + y((w - x) R + x S): w h times the value, which
    // grows by a fixed step from one pixel of a row to the next.
    const int cp[8] = {pa.r, pa.g, pa.b, pa.a, pb.r, pb.g, pb.b, pb.a};
    const int cq[8] = {qa.r, qa.g, qa.b, qa.a, qb.r, qb.g, qb.b, qb.a};
    const int cr[8] = {ra.r, ra.g, ra.b, ra.a, rb.r, rb.g, rb.b, rb.a};
    const int cs[8] = {sa.r, sa.g, sa.b, sa.a, sb.r, sb.g, sb.b, sb.a};
    // Widening of those sums to 8 bits by replication: colour from 5 bits, alpha from 4.
    const int colourHigh = m_twoBit ? 7 : 6, colourLow = m_twoBit ? 2 : 1;
    const int alphaHigh = m_twoBit ? 5 : 4, alphaLow = m_twoBit ? 1 : 0;
    for (int y = 0; y < h; ++y) {
      int gy = by * h + h / 2 + y;
      if (gy < 0) gy += totalH;
      if (gy >= totalH) gy -= totalH;
      unsigned char* row = out + size_t(gy) * m_width * 4;
      int sum[8], step[8];
      for (int c = 0; c < 8; ++c) {
        sum[c] = (h - y) * w * cp[c] + y * w * cr[c];
        step[c] = (h - y) * (cq[c] - cp[c]) + y * (cs[c] - cr[c]);
      }
      const int my = y + h / 2;
      for (int x = 0; x < w; ++x) {
        const int mx = x + w / 2;
        const int weight = m_twoBit ? weight2(grid, mx, my) : grid.weight[my][mx];
        const bool punch = !m_twoBit && grid.punch[my][mx];
        int v[8];
        for (int c = 0; c < 8; ++c) {
          v[c] = (c & 3) == 3 ? (sum[c] >> alphaHigh) + (sum[c] >> alphaLow) : (sum[c] >> colourHigh) + (sum[c] >> colourLow);
          sum[c] += step[c];
        }
        unsigned char* pixel = row + size_t(columns[x]) * 4;
        // Sums are never negative: the shift is the division by 8.
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<unsigned char>((v[c] * (8 - weight) + v[c + 4] * weight) >> 3);
        pixel[3] = punch ? 0 : static_cast<unsigned char>((v[3] * (8 - weight) + v[7] * weight) >> 3);
      }
    }
  }

  const unsigned char* m_data;
  size_t m_dataBytes;
  bool m_twoBit;
  int m_blockWidth;
  uint32_t m_width;
  uint32_t m_blocksX;
  uint32_t m_blocksY;
};

}  // namespace

void PVRTCDecompress(const void* compressedData, int do2bitMode, int width, int height, unsigned char* resultImage) {
  if (!compressedData || !resultImage || width <= 0 || height <= 0) return;
  const bool twoBit = do2bitMode == 1;
  // Smaller images are decoded at the smallest size of 2 x 2 blocks and cut.
  const uint32_t trueWidth = width < (twoBit ? 16 : 8) ? (twoBit ? 16 : 8) : uint32_t(width);
  const uint32_t trueHeight = height < 8 ? 8 : uint32_t(height);
  // The data holds a block for every started block of the image, at least 32 bytes.
  const uint32_t blockWidth = twoBit ? 8 : 4;
  const size_t blocks = size_t((uint32_t(width) + blockWidth - 1) / blockWidth) * ((uint32_t(height) + 3) / 4);
  const size_t dataBytes = blocks * 8 > 32 ? blocks * 8 : 32;
  const CDecoder decoder(static_cast<const unsigned char*>(compressedData), dataBytes, twoBit, trueWidth, trueHeight);
  if (trueWidth == uint32_t(width) && trueHeight == uint32_t(height)) {
    decoder.decode(resultImage);
    return;
  }
  std::vector<unsigned char> padded(size_t(trueWidth) * trueHeight * 4);
  decoder.decode(padded.data());
  for (int y = 0; y < height; ++y)
    std::memcpy(resultImage + size_t(y) * width * 4, padded.data() + size_t(y) * trueWidth * 4, size_t(width) * 4);
}
