/*
 * Converts images between pixel formats and expands palettized ones, with an optional vertical
 * flip. The public convert fills in zero pitches, bundles its arguments into one SRect and hands
 * them to the first case that fits: identical formats, compressed sources, luminance, reordered
 * elements, three-byte RGB, and last the packed kernels. The order of those tests matters, because
 * each case relies on the earlier ones having taken or refused formats it cannot handle.
 * Decompression calls convert again on the decoded R8G8B8A8 pixels. No state is kept between
 * calls.
 */
#include "video/image/PixelConversion.h"

#include <cstring>

#include "PVRTCDecompress.h"
#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "os/Printer.h"
#include "video/image/PackedPixelConversion.h"
#include "video/image/PixelConversionRows.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {
namespace pixel_format {

namespace {

typedef SConversionRows SRect;

// Returns false so that a caller can log and give up in one return statement.
bool refuse(const char* text) {
  os::Printer::log(text, ELOG_ERROR);
  return false;
}

bool refuse(const char* text, const char* hint) {
  os::Printer::log(text, hint, ELOG_ERROR);
  return false;
}

// Identical formats: a block copy, row copies, or rows swapped pairwise in place.
bool copySameFormat(E_PIXEL_FORMAT format, const SRect& r) {
  const SPixelFormatDesc& d = getDesc(format);
  // Whole rows of blocks could be swapped, but the pixel rows inside each block would keep their
  // old order.
  if ((d.Flags & EF_COMPRESSED) && r.Flip) return refuse("flipping compressed pixel format not supported");
  const uint32_t rowBytes = computePitch(format, r.Width);
  // Block formats are copied by rows of blocks, rounded up: a height of 5 with blocks 4 high gives
  // (5 + 3) / 4 = 2 rows.
  const uint32_t rows = d.BlockHeight > 1 ? (r.Height + d.BlockHeight - 1) / d.BlockHeight : r.Height;
  if (r.InPlace()) {
    // Within one buffer, a row moved to its place at another pitch could land on rows that have
    // not been read yet.
    if (r.SourcePitch != r.DestinationPitch)
      return refuse("Bad conversion parameters", "in-place conversion with different pitch");
    // Without a flip the bytes already lie where they belong, and a single row is its own mirror
    // image.
    if (!r.Flip || rows < 2) return true;
    // Lives until the end of this block, so it spans both the allocation and the release of the
    // scratch row.
    core::SScopedEnableProcessBufferHeapExcess excess;
    unsigned char* scratch = static_cast<unsigned char*>(core::allocProcessBuffer(int(rowBytes)));
    if (!scratch) return refuse("Bad conversion parameters", "no scratch row");
    unsigned char* upper = r.Destination;
    unsigned char* lower = r.Destination + size_t(rows - 1) * r.DestinationPitch;
    // The pointers close in from both ends. Five rows swap 0 with 4 and 1 with 3, then meet at row
    // 2, which stays; with an even count they cross and the loop ends.
    while (upper < lower) {
      std::memcpy(scratch, upper, rowBytes);
      std::memcpy(upper, lower, rowBytes);
      std::memcpy(lower, scratch, rowBytes);
      upper += r.DestinationPitch;
      lower -= r.DestinationPitch;
    }
    core::releaseProcessBuffer(scratch);
    return true;
  }
  // One block copy is possible only when neither buffer has gaps between its rows and the row
  // order is kept.
  if (!r.Flip && r.SourcePitch == rowBytes && r.DestinationPitch == rowBytes) {
    // Whole images of a compressed format also take their minimum size (a 4 x 4 PVRTC
    // image is 32 bytes, not one 8-byte row of blocks).
    const uint32_t bytes = (d.Flags & EF_COMPRESSED) ? computeSizeInBytes(format, r.Width, r.Height)
                                                     : rows * rowBytes;
    if (r.Width && r.Height) std::memcpy(r.Destination, r.Source, bytes);
    return true;
  }
  const unsigned char* src = r.Source;
  for (uint32_t row = 0; row < rows; ++row, src += r.SourcePitch) {
    const uint32_t target = r.Flip ? rows - 1 - row : row;
    // Copies the row's own bytes only, so padding between destination rows keeps its contents.
    // With a flip of 4 rows, source row 0 lands in row 3.
    std::memcpy(r.Destination + size_t(target) * r.DestinationPitch, src, rowBytes);
  }
  return true;
}

// Depends on the order of the enumerators: every value between these two ends counts as DXT.
bool isDXT(E_PIXEL_FORMAT format) {
  return format >= EPF_COMPRESSED_RGB_S3TC_DXT1 && format <= EPF_COMPRESSED_RGBA_S3TC_DXT5;
}

bool isATC(E_PIXEL_FORMAT format) { return format >= EPF_COMPRESSED_ATC_RGB && format <= EPF_COMPRESSED_ATC_RGBI; }

// PVRTC sources: decoded to R8G8B8A8, straight into a natural-pitch R8G8B8A8 destination,
// through a temporary image into any other.
bool decompress(E_PIXEL_FORMAT sourceFormat, E_PIXEL_FORMAT destinationFormat, const SRect& r) {
  // Whatever passes this test and the next is decoded as PVRTC, so a compressed format added later
  // needs its own test here.
  if (isDXT(sourceFormat)) return refuse("decompression of DXT formats not implemented");
  // ATC blocks are no PVRTC data; decoding them as such would give noise.
  if (isATC(sourceFormat)) return refuse("decompression of ATC formats not implemented");
  // The decoder is given a width and height but no pitch, so the blocks must follow each other
  // without gaps.
  if (r.SourcePitch != computePitch(sourceFormat, r.Width))
    return refuse("decompressing PVRTC formats with non \"natural\" pitch size not supported");
  const int twoBit =
      (sourceFormat == EPF_COMPRESSED_RGB_PVRTC_2BPP || sourceFormat == EPF_COMPRESSED_RGBA_PVRTC_2BPP) ? 1 : 0;
  // The decoder takes no destination pitch either, so it can write directly only where rows are
  // tightly packed.
  if (destinationFormat == EPF_R8G8B8A8 && r.DestinationPitch == computePitch(EPF_R8G8B8A8, r.Width)) {
    PVRTCDecompress(r.Source, twoBit, int(r.Width), int(r.Height), r.Destination);
    if (!r.Flip) return true;
    // The decoder cannot flip, so a second pass does. Source and destination are now the same
    // format, buffer and pitch, which leads to the pairwise row swap in copySameFormat and not
    // back here.
    return convert(EPF_R8G8B8A8, r.Destination, r.DestinationPitch, EPF_R8G8B8A8, r.Destination,
                   r.DestinationPitch, r.Width, r.Height, true);
  }
  os::Printer::log("slow path decompression",
                   "destination is not R8G8B8A8 or does not have the \"natural\" pitch of that format", ELOG_WARNING);
  unsigned char* rgba = new unsigned char[size_t(r.Width) * 4 * r.Height];
  PVRTCDecompress(r.Source, twoBit, int(r.Width), int(r.Height), rgba);
  // The flip is passed on, so this one pass both converts the decoded rows and reverses them. The
  // destination is uncompressed, since convert refuses compressed ones before calling this
  // function.
  const bool ok = convert(EPF_R8G8B8A8, rgba, r.Width * 4, destinationFormat, r.Destination, r.DestinationPitch,
                          r.Width, r.Height, r.Flip);
  delete[] rgba;
  return ok;
}

// Runs a per-pixel function over the rows in the order walkConversionRows gives; each
// pixel is copied out before it is converted, so a row may be converted onto itself.
template <typename F>
void forEachPixel(const SRect& r, uint32_t sourceBytes, uint32_t destinationBytes, F convertPixel) {
  // Sixteen bytes hold four channels of four bytes; neither pixel size may be larger.
  unsigned char held[16];
  walkConversionRows(
      r,
      [&](unsigned char* upper, unsigned char* lower) {
        for (uint32_t i = 0; i < r.Width; ++i) {
          // The source pixel size serves as the step for writing as well: in place, convert
          // demands equal row sizes of both formats.
          unsigned char* u = upper + size_t(i) * sourceBytes;
          unsigned char* l = lower + size_t(i) * sourceBytes;
          unsigned char lowerCopy[16], upperCopy[16];
          // Both pixels are copied before either is written, so that their results can change
          // places.
          std::memcpy(lowerCopy, l, sourceBytes);
          std::memcpy(upperCopy, u, sourceBytes);
          convertPixel(lowerCopy, held);
          convertPixel(upperCopy, l);
          std::memcpy(u, held, destinationBytes);
        }
      },
      [&](const unsigned char* src, unsigned char* dst) {
        for (uint32_t i = 0; i < r.Width; ++i) {
          unsigned char copy[16];
          // A converter may write output before it has read all its input. Turning R, G, B, A into
          // B, G, R, A on the spot would overwrite red with blue and then read that blue back as
          // red.
          std::memcpy(copy, src + size_t(i) * sourceBytes, sourceBytes);
          convertPixel(copy, dst + size_t(i) * destinationBytes);
        }
      });
}

// Same component type, whole elements in another order (or fewer of them).
bool swizzle(E_PIXEL_FORMAT sourceFormat, E_PIXEL_FORMAT destinationFormat, const SRect& r) {
  const SPixelFormatDesc& s = getDesc(sourceFormat);
  const SPixelFormatDesc& d = getDesc(destinationFormat);
  // The table and the pixel buffer below have four entries, which bounds the channel count. This
  // returns false without a log line.
  if (d.ChannelCount < 2 || d.ChannelCount > 4) return false;
  uint8_t table[4] = {0, 1, 2, 3};
  // Entry j tells which source element becomes destination element j. From the order R, G, B, A to
  // B, G, R, A that is 2, 1, 0, 3.
  computeRelativeSwizzleTable(sourceFormat, destinationFormat, table);
  // The source's element size also holds for the destination, because convert comes here only when
  // both component types are equal.
  const uint32_t element = s.ComponentType == ECT_UNSIGNED_INT8                                     ? 1
                           : (s.ComponentType == ECT_UNSIGNED_INT16 || s.ComponentType == ECT_FLOAT16) ? 2
                                                                                                       : 4;
  const uint32_t channels = d.ChannelCount;
  // A source index past the source pixel (never in the format table) reads element 0.
  for (uint32_t j = 0; j < channels; ++j)
    if ((table[j] + 1u) * element > s.Size) table[j] = 0;
  // A flip in place is left to forEachPixel: this loop reads from the top while writing from the
  // bottom, and would overwrite rows before reading them.
  if (element == 1 && !(r.InPlace() && r.Flip)) {
    // Byte elements between buffers or in place without flip: whole rows at a time, each
    // pixel read completely before it is written.
    const uint32_t sourceBytes = s.Size;
    const unsigned char* src = r.Source;
    // A flip starts at the last destination row and walks upwards; the height test keeps height -
    // 1 from wrapping at zero.
    unsigned char* dst = r.Flip && r.Height ? r.Destination + size_t(r.Height - 1) * r.DestinationPitch : r.Destination;
    for (uint32_t row = 0; row < r.Height; ++row) {
      if (channels == 4 && sourceBytes == 4) {
        for (uint32_t i = 0; i < r.Width; ++i) {
          const unsigned char* in = src + size_t(i) * 4;
          // All four bytes are read before the first is written, since both pointers may address
          // the same pixel.
          const unsigned char a = in[table[0]], b = in[table[1]], c = in[table[2]], d = in[table[3]];
          unsigned char* out = dst + size_t(i) * 4;
          out[0] = a, out[1] = b, out[2] = c, out[3] = d;
        }
      } else {
        for (uint32_t i = 0; i < r.Width; ++i) {
          unsigned char pixel[4];
          const unsigned char* in = src + size_t(i) * sourceBytes;
          // The steps may differ: four-byte pixels reduced to three channels are read 4 bytes
          // apart and written 3 apart.
          for (uint32_t j = 0; j < channels; ++j) pixel[j] = in[table[j]];
          std::memcpy(dst + size_t(i) * channels, pixel, channels);
        }
      }
      src += r.SourcePitch;
      if (r.Flip)
        dst -= r.DestinationPitch;
      else
        dst += r.DestinationPitch;
    }
    return true;
  }
  // Takes the wider elements and the byte flips in place. Elements are moved with memcpy, so the
  // pixels need no alignment.
  forEachPixel(r, s.Size, channels * element, [&](const unsigned char* in, unsigned char* out) {
    for (uint32_t j = 0; j < channels; ++j) std::memcpy(out + j * element, in + table[j] * element, element);
  });
  return true;
}

// Luminance from red, green and blue weighted 0.3, 0.59, 0.11; alpha kept for 8-bit
// destinations that have it.
class SPackedRGBtoLuminanceConverterBase {
 public:
  // Works out everything that depends on the formats alone, so that the per-pixel convert is left
  // with masks, shifts and multiplications.
  SPackedRGBtoLuminanceConverterBase(E_PIXEL_FORMAT sourceFormat, E_PIXEL_FORMAT destinationFormat)
      : m_source(getDesc(sourceFormat)), m_destination(getDesc(destinationFormat)) {
    const uint32_t masks[3] = {m_source.RedMask, m_source.GreenMask, m_source.BlueMask};
    const float coefficients[3] = {0.3f, 0.59f, 0.11f};
    for (int c = 0; c < 3; ++c) {
      m_mask[c] = masks[c];
      m_shift[c] = m_source.ChannelShift[c];
      // The channel's largest value: a five-bit mask 0xF800 shifted by 11 gives 31. Dividing the
      // coefficient by it makes a full channel contribute exactly its share, so the weighted sum
      // runs from 0 to about 1.
      const uint32_t maximum = shiftRight(masks[c], m_shift[c]);
      // A channel the source lacks weighs nothing (instead of 0 times infinity).
      m_weight[c] = maximum ? coefficients[c] / float(maximum) : 0.0f;
    }
    m_scale = m_destination.ComponentType == ECT_UNSIGNED_INT16 ? 65535.0f : 255.0f;
    m_alphaMask = m_source.AlphaMask;
    m_alphaShift = m_source.ChannelShift[EC_ALPHA];
    const uint32_t alphaMaximum = shiftRight(m_alphaMask, m_alphaShift);
    // Stretches alpha to eight bits: a four-bit alpha has the maximum 15 and the factor 17, so 15
    // becomes 255.
    m_alphaScale = alphaMaximum ? 255.0f / float(alphaMaximum) : 0.0f;
    m_sourceHasAlpha = (m_source.Flags & EF_ALPHA) != 0 && m_alphaMask != 0;
    m_writeAlpha = m_destination.ComponentType == ECT_UNSIGNED_INT8 && (m_destination.Flags & EF_ALPHA) != 0;
  }

  void convert(const unsigned char* in, unsigned char* out) const {
    uint32_t p = 0;
    // Assembles the pixel low byte first, the layout that the masks and shifts refer to.
    for (uint32_t i = 0; i < m_source.Size && i < 4; ++i) p |= uint32_t(in[i]) << (8 * i);
    const float r = float(shiftRight(p & m_mask[0], m_shift[0]));
    const float g = float(shiftRight(p & m_mask[1], m_shift[1]));
    const float b = float(shiftRight(p & m_mask[2], m_shift[2]));
    // The cast drops the fraction: full red alone gives 0.3 * 255 = 76.5, stored as 76. Reordering
    // the float additions could change the last bit and with it the truncated result.
    const uint32_t luminance = uint32_t(((g * m_weight[1] + r * m_weight[0]) + b * m_weight[2]) * m_scale);
    const uint32_t element = m_destination.ComponentType == ECT_UNSIGNED_INT16 ? 2 : 1;
    // Channel indices count elements, hence the factor for 16-bit destinations. Alpha below needs
    // none, as it is written for 8-bit destinations only.
    writeElement(out + m_destination.ChannelIndex[EC_RED] * element, luminance, element);
    if (m_writeAlpha) {
      const uint32_t alpha =
          m_sourceHasAlpha ? uint32_t(float(shiftRight(p & m_alphaMask, m_alphaShift)) * m_alphaScale) : 255u;
      writeElement(out + m_destination.ChannelIndex[EC_ALPHA], alpha, 1);
    }
  }

  uint32_t sourceBytes() const { return m_source.Size; }
  uint32_t destinationBytes() const { return m_destination.Size; }

 private:
  // Shifting a 32-bit value by 32 or more is undefined in C++; here it yields 0, and the channel
  // then weighs nothing.
  static uint32_t shiftRight(uint32_t v, uint32_t s) { return s < 32 ? v >> s : 0; }
  static void writeElement(unsigned char* out, uint32_t v, uint32_t bytes) {
    out[0] = static_cast<unsigned char>(v);
    if (bytes == 2) out[1] = static_cast<unsigned char>(v >> 8);
  }

  // References to the format descriptions, not copies, so these must outlive the converter.
  const SPixelFormatDesc& m_source;
  const SPixelFormatDesc& m_destination;
  uint32_t m_mask[3];
  uint32_t m_shift[3];
  float m_weight[3];
  float m_scale;
  uint32_t m_alphaMask;
  uint32_t m_alphaShift;
  float m_alphaScale;
  bool m_sourceHasAlpha;
  bool m_writeAlpha;
};

bool toLuminance(E_PIXEL_FORMAT sourceFormat, E_PIXEL_FORMAT destinationFormat, const SRect& r) {
  const uint8_t sourceType = getPackedType(sourceFormat);
  const uint8_t destinationType = getComponentType(destinationFormat);
  // The converter gathers a pixel into one 32-bit integer, so the source has to be packed in 16 or
  // 32 bits.
  const bool sourceOk = sourceType == ECT_UNSIGNED_INT16 || sourceType == ECT_UNSIGNED_INT32;
  const bool destinationOk = destinationType == ECT_UNSIGNED_INT8 || destinationType == ECT_UNSIGNED_INT16;
  if (!sourceOk || !destinationOk || isFloat(sourceFormat))
    return refuse("conversion to luminance from float format not implemented yet");
  const SPackedRGBtoLuminanceConverterBase converter(sourceFormat, destinationFormat);
  forEachPixel(r, converter.sourceBytes(), converter.destinationBytes(),
               [&](const unsigned char* in, unsigned char* out) { converter.convert(in, out); });
  return true;
}

// Three-byte RGB into packed destinations, channel rules of the packed kernels for an
// 8-bit source; alpha opaque.
bool convertPackedFromRGB8(E_PIXEL_FORMAT sourceFormat, E_PIXEL_FORMAT destinationFormat, const SRect& r) {
  const uint8_t type = getPackedType(destinationFormat);
  if (type != ECT_UNSIGNED_INT8 && type != ECT_UNSIGNED_INT16 && type != ECT_UNSIGNED_INT32) return false;
  const SPixelFormatDesc& s = getDesc(sourceFormat);
  const SPixelFormatDesc& d = getDesc(destinationFormat);
  const uint32_t sourceMasks[3] = {s.RedMask, s.GreenMask, s.BlueMask};
  // Green's size decides for all three colours, as it does for the colour rule of the packed
  // kernels.
  const bool repeatBelow = d.ChannelBitSize[EC_GREEN] > 8;
  struct SChannelRule {
    uint32_t sourceMask, sourceShift, bits, shift;
  } rules[3];
  for (int c = 0; c < 3; ++c) rules[c] = {sourceMasks[c], s.ChannelShift[c], d.ChannelBitSize[c], d.ChannelShift[c]};
  // The source has no alpha, so each pixel starts with all destination alpha bits set; for a
  // format without alpha the mask adds nothing.
  const uint32_t alpha = d.AlphaMask;
  const uint32_t bytes = d.Size;
  forEachPixel(r, 3, bytes, [&](const unsigned char* in, unsigned char* out) {
    // Both three-byte formats are read alike; only their masks and shifts tell red from blue.
    const uint32_t p = uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16);
    uint32_t v = alpha;
    for (const SChannelRule& c : rules) {
      if (c.bits == 0) continue;
      const uint32_t x = (p & c.sourceMask) >> c.sourceShift;
      // Narrowing keeps the top bits: 200 in five bits is 200 >> 3 = 25. Widening to ten bits
      // repeats the top bits below: 128 becomes 512 | 2 = 514, and 255 becomes 1020 | 3 = 1023,
      // the full value.
      uint32_t field;
      if (c.bits <= 8)
        field = x >> (8 - c.bits);
      else if (c.bits <= 16)
        field = (x << (c.bits - 8)) | (repeatBelow ? x >> (16 - c.bits) : 0);
      else
        field = x;
      v |= c.shift < 32 ? field << c.shift : 0;
    }
    for (uint32_t i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
  });
  return true;
}

// The unsigned cast turns negative values into huge ones, so one comparison covers both ends of
// the range.
bool knownFormat(E_PIXEL_FORMAT format) { return unsigned(format) < unsigned(EPF_COUNT); }

}  // namespace

// Buffer sizes are not passed in, so the caller must provide room for every row at the given
// pitch. An empty image succeeds without touching either buffer.
bool convert(E_PIXEL_FORMAT sourceFormat, const void* source, uint32_t sourcePitch, E_PIXEL_FORMAT destinationFormat,
             void* destination, uint32_t destinationPitch, uint32_t width, uint32_t height, bool flip) {
  // No format: there are no pixels to address (its rows have no bytes).
  if (!knownFormat(sourceFormat) || !knownFormat(destinationFormat))
    return refuse("Bad conversion parameters", "unknown pixel format");
  // No pixels, nothing to convert: a height of millions of empty rows is not walked.
  if (width == 0 || height == 0) return true;
  // Zero stands for tightly packed rows. It is replaced before SRect is filled, because the later
  // cases compare pitches and step by them.
  if (sourcePitch == 0) sourcePitch = computePitch(sourceFormat, width);
  if (destinationPitch == 0) destinationPitch = computePitch(destinationFormat, width);
  const SRect r = {static_cast<const unsigned char*>(source),
                   sourcePitch,
                   static_cast<unsigned char*>(destination),
                   destinationPitch,
                   width,
                   height,
                   flip};
  // Comes first so that compressed and floating point images can still be copied to their own
  // format; the tests below would refuse them.
  if (sourceFormat == destinationFormat) return copySameFormat(sourceFormat, r);
  // In place, each pixel must take as many bytes after conversion as before. Larger ones would
  // overwrite neighbours not yet read.
  if (r.InPlace() && (computePitch(sourceFormat, width) != computePitch(destinationFormat, width) ||
                      sourcePitch != destinationPitch))
    return refuse("in place conversion with different format pitches not supported");
  if (isCompressed(destinationFormat))
    return refuse("Compressed destination format not supported", getPixelFormatName(destinationFormat));
  // From here on both formats are uncompressed, so the remaining cases can address single pixels.
  if (isCompressed(sourceFormat)) return decompress(sourceFormat, destinationFormat, r);
  // A luminance source skips this, having no separate colours to weigh, and goes on to the cases
  // below.
  if (isLuminance(destinationFormat) && !isLuminance(sourceFormat))
    return toLuminance(sourceFormat, destinationFormat, r);
  // Reordering elements cannot supply an alpha that the source lacks, so such pairs go on to the
  // conversions that fill it in as opaque.
  const bool addsAlpha = hasAlpha(destinationFormat) && !hasAlpha(sourceFormat);
  if (getComponentType(sourceFormat) == getComponentType(destinationFormat) && !isPacked(sourceFormat) &&
      !isPacked(destinationFormat) && !addsAlpha && sourceFormat != EPF_A8 && destinationFormat != EPF_A8)
    return swizzle(sourceFormat, destinationFormat, r);
  // The remaining conversions shift and mask integers, which would garble floating point bits.
  if (isFloat(sourceFormat) || isFloat(destinationFormat))
    return refuse(
        "handling floating point conversion (except swizzle from RGBA to RGB with same component type) not implemented "
        "yet");
  // The packed kernels read pixels as integers of one, two or four bytes, so three-byte sources
  // need their own reader.
  if (sourceFormat == EPF_R8G8B8 || sourceFormat == EPF_B8G8R8)
    return convertPackedFromRGB8(sourceFormat, destinationFormat, r);
  return detail::convertPacked(sourceFormat, source, sourcePitch, destinationFormat, destination, destinationPitch,
                               width, height, flip);
}

// Copies whole palette entries, so the result is in the palette's format. Indices are not checked
// against a palette size: with 4 bits per index the palette must cover every index the image uses,
// up to 15.
bool unpackPalettized(const void* source, uint32_t sourcePitch, uint8_t bitsPerIndex, E_PIXEL_FORMAT paletteFormat,
                      const void* palette, void* destination, uint32_t destinationPitch, uint32_t width,
                      uint32_t height, bool flip) {
  // Entries can be wider than indices, so writing pixels into the same buffer could destroy
  // indices still to be read.
  if (source == destination) return refuse("in-place unpacking of palettized image not supported");
  // Clearing the lowest set bit leaves zero for powers of two: 4 & 3 is 0, while 6 & 5 is 4 and
  // gets refused. Zero bits pass as well and are handled in the loop.
  if ((bitsPerIndex & (bitsPerIndex - 1)) != 0 || bitsPerIndex > 8)
    return refuse("invalid bpp value", "should be 1, 2, 4 or 8");
  const uint32_t entry = getSize(paletteFormat);
  if (!knownFormat(paletteFormat) || (entry != 1 && entry != 2 && entry != 4))
    return refuse("palette format not supported", getPixelFormatName(paletteFormat));
  // No pixels, nothing to unpack.
  if (width == 0 || height == 0) return true;
  if (destinationPitch == 0) destinationPitch = computePitch(paletteFormat, width);
  const unsigned char* src = static_cast<const unsigned char*>(source);
  const unsigned char* colours = static_cast<const unsigned char*>(palette);
  unsigned char* dst = static_cast<unsigned char*>(destination);
  if (flip && height > 0) dst += size_t(height - 1) * destinationPitch;
  const uint32_t mask = (1u << bitsPerIndex) - 1;
  for (uint32_t row = 0; row < height; ++row) {
    const unsigned char* byte = src;
    // The leftmost pixel sits in the highest bits. With 4 bits per index the shift goes 4, 0, then
    // below zero, which moves on to the next byte: 0xA3 yields index 10, then 3.
    int shift = 8 - bitsPerIndex;
    for (uint32_t i = 0; i < width; ++i) {
      // An index of 0 bits selects entry 0 and reads nothing.
      const uint32_t index = bitsPerIndex ? (uint32_t(*byte) >> shift) & mask : 0;
      std::memcpy(dst + size_t(i) * entry, colours + size_t(index) * entry, entry);
      shift -= bitsPerIndex;
      if (bitsPerIndex && shift < 0) {
        ++byte;
        shift = 8 - bitsPerIndex;
      }
    }
    // Each row starts on a fresh byte, so leftover bits are dropped: three 4-bit indices use two
    // bytes and ignore the low half of the second.
    src += sourcePitch;
    if (flip)
      dst -= destinationPitch;
    else
      dst += destinationPitch;
  }
  return true;
}

}  // namespace pixel_format
}  // namespace video
}  // namespace strova
