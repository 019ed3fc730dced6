#include "video/image/PackedPixelConversion.h"

#include <cstring>

#include "video/image/PixelConversionRows.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {
namespace pixel_format {
namespace detail {

const uint16_t SPackedConverterBase::OneBitCvtTable[2] = {0x0000, 0xFFFF};
const uint16_t SPackedConverterBase::TwoBitsCvtTable[4] = {0x0000, 0x5555, 0xAAAA, 0xFFFF};
const uint16_t SPackedConverterBase::FourBitsCvtTable[16] = {
    0x0000, 0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666, 0x7777,
    0x8888, 0x9999, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD, 0xEEEE, 0xFFFF};

namespace {

enum E_RULE { ER_SHIFT, ER_REPLICATE, ER_TABLE };

// Shifts of 32 or more give 0, as the kernels rely on. The converter keeps its shifts
// below 64, so that the pixel loops shift 64-bit values without a branch.
inline uint32_t shr(uint32_t v, uint32_t s) { return s < 32 ? v >> s : 0; }
inline uint32_t shl(uint32_t v, uint32_t s) { return s < 32 ? v << s : 0; }
inline uint32_t shr64(uint32_t v, uint8_t s) { return uint32_t(uint64_t(v) >> s); }
inline uint32_t shl64(uint32_t v, uint8_t s) { return uint32_t(uint64_t(v) << s); }
inline uint8_t below64(uint32_t s) { return uint8_t(s < 63 ? s : 63); }

struct SChannel {
  uint32_t DestinationMask;
  uint32_t SourceMask;
  uint8_t RightShift;
  uint8_t LeftShift;
  // Replicate rule: the source bits that repeat below, their shift, the plain destination shift.
  uint32_t SecondMask;
  uint8_t SecondRightShift;
  uint8_t DestinationShift;
  // Table rule.
  const uint16_t* Table;
  uint8_t TableShift;
  // Sizes, for the table rule on channels no table serves.
  uint8_t SourceBits;
  uint8_t DestinationBits;
};

struct SConverter {
  SChannel Channels[4];
  uint32_t AlphaFill;
  E_RULE ColourRule;
  E_RULE AlphaRule;
  // Five-six-five colour without alpha into four bytes of eight-bit channels with alpha
  // (every 16-bit texture file): its own kernel, the source and destination shifts.
  bool FiveSixFive;
  uint8_t SourceShift[3];
  uint8_t DestinationShift[3];
};

uint32_t sourceMask(const SPixelFormatDesc& d, int c) {
  switch (c) {
    case EC_RED:
      return d.RedMask;
    case EC_GREEN:
      return d.GreenMask;
    case EC_BLUE:
      return d.BlueMask;
    default:
      return d.AlphaMask;
  }
}

E_RULE chooseRule(uint32_t sourceBits, uint32_t destinationBits) {
  if (sourceBits == 0) sourceBits = destinationBits;
  if (destinationBits == 0 || destinationBits <= sourceBits) return ER_SHIFT;
  if (destinationBits > 2 * sourceBits) return ER_TABLE;
  return ER_REPLICATE;
}

void setUp(E_PIXEL_FORMAT sourceFormat, E_PIXEL_FORMAT destinationFormat, SConverter& cv) {
  const SPixelFormatDesc& s = getDesc(sourceFormat);
  const SPixelFormatDesc& d = getDesc(destinationFormat);
  const bool luminance = (s.Flags & EF_LUMINANCE) != 0;
  for (int c = 0; c < 4; ++c) {
    // A luminance source feeds red, green and blue from its luminance (red) channel.
    const int sc = (luminance && c != EC_ALPHA) ? EC_RED : c;
    const uint32_t n = s.ChannelBitSize[sc];
    const uint32_t m = d.ChannelBitSize[c];
    const uint32_t ss = s.ChannelShift[sc];
    const uint32_t ds = d.ChannelShift[c];
    SChannel& ch = cv.Channels[c];
    ch.DestinationMask = sourceMask(d, c);
    ch.SourceMask = sourceMask(s, sc);
    if (m < n) {
      ch.RightShift = uint8_t(ss + n - m);
      ch.LeftShift = uint8_t(ds);
    } else if (m <= 2 * n) {
      ch.RightShift = uint8_t(ss);
      ch.LeftShift = uint8_t(ds + m - n);
    } else {
      ch.RightShift = uint8_t(ss);
      ch.LeftShift = uint8_t(ds);
    }
    const uint8_t k = uint8_t(2 * n - m);  // wraps for m > 2n: the second term vanishes
    ch.SecondMask = ch.SourceMask & shl(ch.SourceMask, k);
    ch.SecondRightShift = uint8_t(ch.RightShift + k);
    ch.DestinationShift = uint8_t(ds);
    ch.Table = n == 1   ? SPackedConverterBase::OneBitCvtTable
               : n == 2 ? SPackedConverterBase::TwoBitsCvtTable
               : n == 4 ? SPackedConverterBase::FourBitsCvtTable
                        : nullptr;
    ch.TableShift = uint8_t(16 - m);
    ch.SourceBits = uint8_t(n);
    ch.DestinationBits = uint8_t(m);
    ch.RightShift = below64(ch.RightShift);
    ch.LeftShift = below64(ch.LeftShift);
    ch.SecondRightShift = below64(ch.SecondRightShift);
    ch.DestinationShift = below64(ch.DestinationShift);
  }
  cv.AlphaFill = ((d.Flags & EF_ALPHA) && !(s.Flags & EF_ALPHA)) ? 0xFFFFFFFFu : 0u;
  const uint32_t sourceGreen = luminance ? s.ChannelBitSize[EC_RED] : s.ChannelBitSize[EC_GREEN];
  cv.ColourRule = chooseRule(sourceGreen, d.ChannelBitSize[EC_GREEN]);
  cv.AlphaRule = cv.ColourRule == ER_TABLE ? ER_SHIFT
                                           : chooseRule(s.ChannelBitSize[EC_ALPHA], d.ChannelBitSize[EC_ALPHA]);
  // The alpha fill sets every destination alpha bit, so what the alpha term adds is lost.
  cv.FiveSixFive = !luminance && s.ChannelBitSize[EC_RED] == 5 && s.ChannelBitSize[EC_GREEN] == 6 &&
                   s.ChannelBitSize[EC_BLUE] == 5 && s.ChannelBitSize[EC_ALPHA] == 0 && getSize(sourceFormat) == 2 &&
                   getSize(destinationFormat) == 4 && d.ChannelBitSize[EC_RED] == 8 &&
                   d.ChannelBitSize[EC_GREEN] == 8 && d.ChannelBitSize[EC_BLUE] == 8 &&
                   d.ChannelBitSize[EC_ALPHA] == 8 && cv.AlphaFill != 0;
  for (int c = 0; c < 3; ++c) {
    cv.SourceShift[c] = uint8_t(s.ChannelShift[c] & 15);
    cv.DestinationShift[c] = uint8_t(d.ChannelShift[c] & 31);
  }
}

// Each channel's bits repeated from the top to fill eight, as the repeat rule gives.
void convertFiveSixFiveRow(const SConverter& cv, const unsigned char* src, unsigned char* dst, uint32_t width) {
  const uint32_t rs = cv.SourceShift[EC_RED], gs = cv.SourceShift[EC_GREEN], bs = cv.SourceShift[EC_BLUE];
  const uint32_t rd = cv.DestinationShift[EC_RED], gd = cv.DestinationShift[EC_GREEN],
                 bd = cv.DestinationShift[EC_BLUE];
  const uint32_t fill = cv.AlphaFill & cv.Channels[EC_ALPHA].DestinationMask;
  for (uint32_t i = 0; i < width; ++i) {
    uint16_t p;
    std::memcpy(&p, src + size_t(i) * 2, 2);
    const uint32_t r = (uint32_t(p) >> rs) & 31, g = (uint32_t(p) >> gs) & 63, b = (uint32_t(p) >> bs) & 31;
    const uint32_t out = fill | (((r << 3) | (r >> 2)) << rd) | (((g << 2) | (g >> 4)) << gd) | (((b << 3) | (b >> 2)) << bd);
    std::memcpy(dst + size_t(i) * 4, &out, 4);
  }
}

// Repeats an n-bit value to fill m bits (m > n): the table rule's result where no table exists.
uint32_t replicateBits(uint32_t x, uint32_t n, uint32_t m) {
  if (n == 0) return 0;
  uint32_t out = 0;
  int filled = 0;
  while (filled < int(m)) {
    out = shl(out, n) | x;
    filled += int(n);
  }
  return shr(out, uint32_t(filled) - m);
}

template <int Rule>
inline uint32_t term(const SChannel& ch, uint32_t p) {
  if (Rule == ER_SHIFT) return shl64(shr64(p, ch.RightShift), ch.LeftShift);
  if (Rule == ER_REPLICATE)
    return shl64(shr64(p & ch.SourceMask, ch.RightShift), ch.LeftShift) |
           shl64(shr64(p & ch.SecondMask, ch.SecondRightShift), ch.DestinationShift);
  const uint32_t x = shr64(p & ch.SourceMask, ch.RightShift);
  if (ch.Table && ch.DestinationBits <= 16) return shl64(uint32_t(ch.Table[x]) >> ch.TableShift, ch.LeftShift);
  return shl64(replicateBits(x, ch.SourceBits, ch.DestinationBits), ch.LeftShift);
}

template <int ColourRule, int AlphaRule>
inline uint32_t convertPixel(const SConverter& cv, uint32_t p) {
  const SChannel* c = cv.Channels;
  return (cv.AlphaFill & c[EC_ALPHA].DestinationMask) | (term<ColourRule>(c[EC_RED], p) & c[EC_RED].DestinationMask) |
         (term<ColourRule>(c[EC_GREEN], p) & c[EC_GREEN].DestinationMask) |
         (term<ColourRule>(c[EC_BLUE], p) & c[EC_BLUE].DestinationMask) |
         (term<AlphaRule>(c[EC_ALPHA], p) & c[EC_ALPHA].DestinationMask);
}

template <typename S>
inline uint32_t readPixel(const unsigned char* p) {
  S v;
  std::memcpy(&v, p, sizeof(S));
  return v;
}

inline void writePixel(unsigned char* p, uint32_t v, uint32_t bytes) {
  // Little-endian: the low bytes first (three for the three-byte formats).
  switch (bytes) {
    case 4:
      std::memcpy(p, &v, 4);
      break;
    case 2: {
      const uint16_t h = static_cast<uint16_t>(v);
      std::memcpy(p, &h, 2);
      break;
    }
    default:
      for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
  }
}

struct SRows : SConversionRows {
  uint32_t SourceBytes;
  uint32_t DestinationBytes;
};

template <typename S, int ColourRule, int AlphaRule>
void convertRow(const SConverter& cv, const unsigned char* src, unsigned char* dst, const SRows& r) {
  for (uint32_t i = 0; i < r.Width; ++i) {
    const uint32_t p = readPixel<S>(src + size_t(i) * r.SourceBytes);
    writePixel(dst + size_t(i) * r.DestinationBytes, convertPixel<ColourRule, AlphaRule>(cv, p), r.DestinationBytes);
  }
}

template <typename S, int ColourRule, int AlphaRule>
void convertRowsDirect(const SConverter& shared, const SRows& r) {
  if (r.Height == 0) return;
  // A private copy: the pixel writes cannot alias it, so it stays in registers.
  const SConverter cv = shared;
  walkConversionRows(
      r,
      [cv, &r](unsigned char* upper, unsigned char* lower) {
        // Each pixel of the lower row is held while the upper one is written over it.
        for (uint32_t i = 0; i < r.Width; ++i) {
          unsigned char* u = upper + size_t(i) * r.SourceBytes;
          unsigned char* l = lower + size_t(i) * r.SourceBytes;
          const uint32_t held = convertPixel<ColourRule, AlphaRule>(cv, readPixel<S>(l));
          writePixel(l, convertPixel<ColourRule, AlphaRule>(cv, readPixel<S>(u)), r.DestinationBytes);
          writePixel(u, held, r.DestinationBytes);
        }
      },
      // In place without flip each pixel is read whole before it is overwritten.
      [cv, &r](const unsigned char* src, unsigned char* dst) { convertRow<S, ColourRule, AlphaRule>(cv, src, dst, r); });
}

// Every rule copies source bits to destination bits (shifts, repeats, the bit tables) and
// ORs in the alpha fill, so a pixel's result is the OR of the results of its bytes on
// their own: a source format's kernel is one table of 256 results per source byte,
// built once per conversion from the rules above.
template <typename S>
struct SByteTables {
  uint32_t Byte[sizeof(S)][256];
};

template <typename S, int ColourRule, int AlphaRule>
void buildByteTables(const SConverter& cv, SByteTables<S>& t) {
  for (uint32_t b = 0; b < sizeof(S); ++b)
    for (uint32_t v = 0; v < 256; ++v) t.Byte[b][v] = convertPixel<ColourRule, AlphaRule>(cv, v << (8 * b));
}

template <typename S>
inline uint32_t lookUp(const SByteTables<S>& t, uint32_t p) {
  uint32_t out = t.Byte[0][p & 0xFF];
  if (sizeof(S) > 1) out |= t.Byte[1][(p >> 8) & 0xFF];
  if (sizeof(S) > 2) out |= t.Byte[2][(p >> 16) & 0xFF] | t.Byte[3][p >> 24];
  return out;
}

// One row, no overlap between source and destination beyond a pixel read whole first.
template <typename S, uint32_t DestinationBytes>
void lookUpRow(const SByteTables<S>& t, const unsigned char* src, unsigned char* dst, uint32_t width) {
  for (uint32_t i = 0; i < width; ++i) {
    writePixel(dst + size_t(i) * DestinationBytes, lookUp(t, readPixel<S>(src + size_t(i) * sizeof(S))),
               DestinationBytes);
  }
}

template <typename S>
void lookUpRows(const SByteTables<S>& t, const SRows& r) {
  walkConversionRows(
      r,
      [&t, &r](unsigned char* upper, unsigned char* lower) {
        // Each pixel of the lower row is held while the upper one is written over it.
        for (uint32_t i = 0; i < r.Width; ++i) {
          unsigned char* u = upper + size_t(i) * r.SourceBytes;
          unsigned char* l = lower + size_t(i) * r.SourceBytes;
          const uint32_t held = lookUp(t, readPixel<S>(l));
          writePixel(l, lookUp(t, readPixel<S>(u)), r.DestinationBytes);
          writePixel(u, held, r.DestinationBytes);
        }
      },
      [&t, &r](const unsigned char* src, unsigned char* dst) {
        switch (r.DestinationBytes) {
          case 4:
            return lookUpRow<S, 4>(t, src, dst, r.Width);
          case 2:
            return lookUpRow<S, 2>(t, src, dst, r.Width);
          case 3:
            return lookUpRow<S, 3>(t, src, dst, r.Width);
          default:
            return lookUpRow<S, 1>(t, src, dst, r.Width);
        }
      });
}

// Images below this many pixels convert pixel by pixel: building the tables would cost
// more than it saves.
const uint64_t TablePixels = 1024;

template <typename S, int ColourRule, int AlphaRule>
void convertRows(const SConverter& cv, const SRows& r) {
  if (r.Height == 0) return;
  if (cv.FiveSixFive && ColourRule == ER_REPLICATE && !r.InPlace()) {
    return walkConversionRows(
        r, [](unsigned char*, unsigned char*) {},
        [&cv, &r](const unsigned char* src, unsigned char* dst) { convertFiveSixFiveRow(cv, src, dst, r.Width); });
  }
  if (uint64_t(r.Width) * r.Height < TablePixels) return convertRowsDirect<S, ColourRule, AlphaRule>(cv, r);
  SByteTables<S> tables;
  buildByteTables<S, ColourRule, AlphaRule>(cv, tables);
  lookUpRows(tables, r);
}

// The source integer's width for one rule combination.
template <typename S>
void convertWithRules(const SConverter& cv, const SRows& r) {
  if (cv.ColourRule == ER_SHIFT) {
    if (cv.AlphaRule == ER_SHIFT) return convertRows<S, ER_SHIFT, ER_SHIFT>(cv, r);
    if (cv.AlphaRule == ER_REPLICATE) return convertRows<S, ER_SHIFT, ER_REPLICATE>(cv, r);
    return convertRows<S, ER_SHIFT, ER_TABLE>(cv, r);
  }
  if (cv.ColourRule == ER_REPLICATE) {
    if (cv.AlphaRule == ER_SHIFT) return convertRows<S, ER_REPLICATE, ER_SHIFT>(cv, r);
    if (cv.AlphaRule == ER_REPLICATE) return convertRows<S, ER_REPLICATE, ER_REPLICATE>(cv, r);
    return convertRows<S, ER_REPLICATE, ER_TABLE>(cv, r);
  }
  return convertRows<S, ER_TABLE, ER_SHIFT>(cv, r);
}

}  // namespace

template <typename S, typename D>
bool convertPackedImpl(E_PIXEL_FORMAT sourceFormat, const S* source, uint32_t sourcePitch,
                       E_PIXEL_FORMAT destinationFormat, D* destination, uint32_t destinationPitch, uint32_t width,
                       uint32_t height, bool flip) {
  SConverter cv;
  setUp(sourceFormat, destinationFormat, cv);
  const SRows rows = {{reinterpret_cast<const unsigned char*>(source), sourcePitch,
                       reinterpret_cast<unsigned char*>(destination), destinationPitch, width, height, flip},
                      sizeof(S),
                      getSize(destinationFormat)};
  convertWithRules<S>(cv, rows);
  return true;
}

bool convertPacked(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch,
                   E_PIXEL_FORMAT destinationFormat, void* destination, uint32_t destinationPitch, uint32_t width,
                   uint32_t height, bool flip) {
  const uint32_t code = 4u * getPackedType(sourceFormat) + getPackedType(destinationFormat);
  const auto* s8 = static_cast<const uint8_t*>(source);
  const auto* s16 = static_cast<const uint16_t*>(source);
  const auto* s32 = static_cast<const uint32_t*>(source);
  auto* d8 = static_cast<uint8_t*>(destination);
  auto* d16 = static_cast<uint16_t*>(destination);
  auto* d32 = static_cast<uint32_t*>(destination);
  const E_PIXEL_FORMAT sf = sourceFormat, df = destinationFormat;
  const uint32_t sp = sourcePitch, dp = destinationPitch, w = width, h = height;
  switch (code) {
    case 0:
      return convertPackedImpl(sf, s8, sp, df, d8, dp, w, h, flip);
    case 1:
      return convertPackedImpl(sf, s8, sp, df, d16, dp, w, h, flip);
    case 2:
      return convertPackedImpl(sf, s8, sp, df, d32, dp, w, h, flip);
    case 4:
      return convertPackedImpl(sf, s16, sp, df, d8, dp, w, h, flip);
    case 5:
      return convertPackedImpl(sf, s16, sp, df, d16, dp, w, h, flip);
    case 6:
      return convertPackedImpl(sf, s16, sp, df, d32, dp, w, h, flip);
    case 8:
      return convertPackedImpl(sf, s32, sp, df, d8, dp, w, h, flip);
    case 9:
      return convertPackedImpl(sf, s32, sp, df, d16, dp, w, h, flip);
    case 10:
      return convertPackedImpl(sf, s32, sp, df, d32, dp, w, h, flip);
    default:
      return false;
  }
}

}  // namespace detail
}  // namespace pixel_format
}  // namespace video
}  // namespace strova
