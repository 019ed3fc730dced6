/*
 * Builds PVR, DDS, BMP and TGA files in memory from plain descriptions and keeps no state between
 * calls. Header size fields go out as given, even when they disagree with the bytes that follow,
 * so malformed files can be made. Integers pass through put16 and put32, little-endian on any
 * host. The BMP writer encodes its rows first, then lays out the header and patches two fields
 * with set32 once the sizes are known. The TGA writer puts the rows in file order before packing,
 * so its packets see one continuous stream.
 */
#include "ImageFileWriters.h"

#include <algorithm>
#include <cstring>

namespace kestrtest {

namespace {

void put16(ByteVector& out, uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(ByteVector& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// Overwrites four bytes that must already exist: at + 4 may not exceed the vector's size, as
// nothing here grows it.
void set32(ByteVector& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The first character lands in the lowest byte, so put32 writes the text in reading order. A
// shorter string leaves the upper bytes 0, and characters after the fourth are ignored.
uint32_t fourCC(const std::string& s) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4 && i < s.size(); ++i) v |= uint32_t(uint8_t(s[i])) << (8 * i);
  return v;
}

// RLE8 of one row: runs, absolute runs of 3 or more, delta packets over runs of index 0.
void encodeRle8Row(const unsigned char* row, uint32_t width, bool deltas, ByteVector& out) {
  uint32_t x = 0;
  while (x < width) {
    if (deltas && row[x] == 0) {
      uint32_t z = 0;
      while (x + z < width && row[x + z] == 0 && z < 255) ++z;
      if (x + z >= width) return;  // zeros to the row's end: the end-of-line packet covers them
      // The packet moves z pixels right and 0 rows down and leaves the skipped pixels unwritten,
      // so it relies on a reader whose pixels start at index 0. One or two zeros fall through and
      // are coded as pixels.
      if (z >= 3) {
        out.insert(out.end(), {0, 2, static_cast<unsigned char>(z), 0});
        x += z;
        continue;
      }
    }
    uint32_t run = 1;
    while (x + run < width && row[x + run] == row[x] && run < 255) ++run;
    if (run >= 2) {
      out.push_back(static_cast<unsigned char>(run));
      out.push_back(row[x]);
      x += run;
      continue;
    }
    uint32_t n = 1;
    // Stops before a repeated pair, which is left for the run code: 5 6 7 8 8 gives n = 3, then a
    // run of two 8s. With deltas a zero also stops it, so that the next pass can try a skip.
    while (x + n < width && n < 255 && !(x + n + 1 < width && row[x + n] == row[x + n + 1]) &&
           !(deltas && row[x + n] == 0))
      ++n;
    // After a leading 0, the counts 0, 1 and 2 mean end of line, end of bitmap and delta, so an
    // absolute run needs at least 3 pixels. Shorter stretches become runs of one.
    if (n >= 3) {
      out.push_back(0);
      out.push_back(static_cast<unsigned char>(n));
      out.insert(out.end(), row + x, row + x + n);
      // Absolute data is padded to an even number of bytes, and the pad is not counted in n.
      if (n & 1) out.push_back(0);
    } else {
      for (uint32_t i = 0; i < n; ++i) out.insert(out.end(), {1, row[x + i]});
    }
    x += n;
  }
}

// RLE4 of one row of 4-bit indexes: runs, absolute runs padded to 16 bits, delta packets
// over even runs of index 0 that start at even pixels.
void encodeRle4Row(const unsigned char* row, uint32_t width, bool deltas, ByteVector& out) {
  uint32_t x = 0;
  while (x < width) {
    if (deltas && row[x] == 0 && (x & 1) == 0) {
      uint32_t z = 0;
      while (x + z < width && row[x + z] == 0 && z < 254) ++z;
      if (x + z >= width) return;
      // Rounding down keeps x even after the skip: 7 zeros give z = 6, and the seventh is coded as
      // a pixel.
      z &= ~1u;
      if (z >= 4) {
        out.insert(out.end(), {0, 2, static_cast<unsigned char>(z), 0});
        x += z;
        continue;
      }
    }
    uint32_t run = 1;
    while (x + run < width && row[x + run] == row[x] && run < 255) ++run;
    if (run >= 2) {
      out.push_back(static_cast<unsigned char>(run));
      // A run alternates between the high and the low nibble, so both hold the index: 5 gives
      // 0x55.
      out.push_back(static_cast<unsigned char>((row[x] << 4) | row[x]));
      x += run;
      continue;
    }
    uint32_t n = 1;
    while (x + n < width && n < 255 && !(x + n + 1 < width && row[x + n] == row[x + n + 1])) ++n;
    if (n >= 3) {
      out.push_back(0);
      out.push_back(static_cast<unsigned char>(n));
      // Two indexes share a byte, the first in the high nibble. Indexes 1 2 3 4 5 pack to 0x12
      // 0x34 0x50, and a zero byte then makes the count even.
      ByteVector packed((n + 1) / 2, 0);
      for (uint32_t i = 0; i < n; ++i) packed[i / 2] |= static_cast<unsigned char>((i & 1) ? row[x + i] : row[x + i] << 4);
      if (packed.size() & 1) packed.push_back(0);
      out.insert(out.end(), packed.begin(), packed.end());
    } else {
      // A run of one: both nibbles the same so that its position does not matter.
      for (uint32_t i = 0; i < n; ++i) out.insert(out.end(), {1, static_cast<unsigned char>((row[x + i] << 4) | row[x + i])});
    }
    x += n;
  }
}

}  // namespace

// The 13 words after the optional 8-byte prefix make 52 bytes, the default HeaderSize. Another
// HeaderSize changes that field only, not the number of words written.
ByteVector writePvr(const SPvrSpec& spec) {
  ByteVector out;
  if (spec.Wrapped) out.insert(out.end(), {'B', 'T', 'E', 'X', 'p', 'v', 'r', 0});
  const uint32_t dataSize = spec.DataSize;
  for (uint32_t v : {spec.HeaderSize, spec.Height, spec.Width, spec.MipmapCount, spec.Flags, dataSize, spec.BitCount,
                     spec.Masks[0], spec.Masks[1], spec.Masks[2], spec.Masks[3]})
    put32(out, v);
  put32(out, fourCC(spec.Tag));
  put32(out, spec.NumSurfaces);
  out.insert(out.end(), spec.Data.begin(), spec.Data.end());
  return out;
}

// After the 4-byte magic come 7, 11 and 13 words, 124 bytes in all, whatever HeaderSize says.
ByteVector writeDds(const SDdsSpec& spec) {
  ByteVector out = {'D', 'D', 'S', ' '};
  for (uint32_t v : {spec.HeaderSize, spec.Flags, spec.Height, spec.Width, spec.PitchOrLinearSize, spec.Depth,
                     spec.MipmapCount})
    put32(out, v);
  for (int i = 0; i < 11; ++i) put32(out, 0);
  for (uint32_t v : {spec.PixelFormatSize, spec.PixelFormatFlags, fourCC(spec.FourCC), spec.BitCount, spec.RedMask,
                     spec.GreenMask, spec.BlueMask, spec.AlphaMask, spec.Caps, spec.Caps2, 0u, 0u, 0u})
    put32(out, v);
  out.insert(out.end(), spec.Data.begin(), spec.Data.end());
  return out;
}

ByteVector writeBmp(const SBmpSpec& spec) {
  const uint32_t width = spec.Width;
  const uint32_t height = spec.Height < 0 ? uint32_t(-spec.Height) : uint32_t(spec.Height);
  // Bits round up to bytes, then bytes to a multiple of 4: 5 pixels of 4 bits need 20 bits, so 3
  // bytes and a pitch of 4. Run-length rows do not use the pitch.
  const uint32_t rowBytes = (width * spec.Bits + 7) / 8;
  const uint32_t pitch = (rowBytes + 3) & ~3u;
  const bool palette = spec.Bits <= 8;
  const uint32_t pixelBytes = palette ? 1 : spec.Bits / 8u;
  // Rows in file order.
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < height; ++i) order.push_back(spec.Height < 0 ? i : height - 1 - i);
  ByteVector data;
  if (spec.Compression == 1 || spec.Compression == 2) {
    for (size_t i = 0; i < order.size(); ++i) {
      const unsigned char* row = &spec.Pixels[size_t(order[i]) * width];
      const bool allZero = std::all_of(row, row + width, [](unsigned char c) { return c == 0; });
      const bool last = i + 1 == order.size();
      // The last row is not skipped this way because it must carry the end-of-bitmap marker. A
      // skipped row gets no end-of-line marker, since the delta already moves down.
      if (spec.UseDeltas && allZero && !last) {
        data.insert(data.end(), {0, 2, 0, 1});  // down one row, same column (0)
        continue;
      }
      if (spec.Compression == 1)
        encodeRle8Row(row, width, spec.UseDeltas, data);
      else
        encodeRle4Row(row, width, spec.UseDeltas, data);
      data.insert(data.end(), {0, static_cast<unsigned char>(last ? 1 : 0)});
    }
  } else {
    for (uint32_t y : order) {
      ByteVector row(pitch, 0);
      if (palette) {
        for (uint32_t x = 0; x < width; ++x) {
          const uint32_t bit = x * spec.Bits;
          // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
          // 0. An index too large for Bits would spill into its neighbour.
          row[bit / 8] |= static_cast<unsigned char>(spec.Pixels[size_t(y) * width + x] << (8 - spec.Bits - bit % 8));
        }
      } else {
        if (width) std::memcpy(row.data(), &spec.Pixels[size_t(y) * width * pixelBytes], size_t(width) * pixelBytes);
      }
      data.insert(data.end(), row.begin(), row.end());
    }
  }
  ByteVector out = {'B', 'M'};
  put32(out, 0);  // file size, set below
  put32(out, 0);
  put32(out, 0);  // pixel data offset, set below
  put32(out, spec.InfoSize);
  put32(out, width);
  put32(out, uint32_t(spec.Height));
  put16(out, 1);
  put16(out, spec.Bits);
  put32(out, spec.Compression);
  put32(out, spec.DataSizeField == 0xFFFFFFFFu ? uint32_t(data.size()) : spec.DataSizeField);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, uint32_t(spec.Palette.size()));
  put32(out, 0);
  if (spec.InfoSize > 40) {
    // The larger headers hold the four masks, then colour space fields left at 0 ("sRGB").
    for (size_t i = 0; i < 4; ++i) put32(out, i < spec.Masks.size() ? spec.Masks[i] : 0);
    put32(out, 0x73524742);
    out.resize(14 + spec.InfoSize, 0);
  } else {
    for (uint32_t m : spec.Masks) put32(out, m);
  }
  for (uint32_t c : spec.Palette) put32(out, c);
  // Here out ends with the palette, so its size is the pixel data offset. This must run before the
  // data is appended, and the file size only after.
  set32(out, 10, uint32_t(out.size()));
  out.insert(out.end(), data.begin(), data.end());
  set32(out, 2, uint32_t(out.size()));
  return out;
}

ByteVector writeTga(const STgaSpec& spec) {
  const uint32_t bytes = spec.Depth / 8u;
  ByteVector out = {static_cast<unsigned char>(spec.Id.size()), spec.ColourMapType, spec.ImageType};
  put16(out, 0);
  put16(out, spec.ColourMapLength);
  out.push_back(spec.ColourMapEntrySize);
  put16(out, 0);
  put16(out, 0);
  put16(out, spec.Width);
  put16(out, spec.Height);
  out.push_back(spec.Depth);
  // Bit 0x20 marks rows stored top first. The low bits give the alpha bits per pixel: 8 at depth
  // 32, 1 at 16, otherwise 0.
  out.push_back(static_cast<unsigned char>((spec.TopFirst ? 0x20 : 0x00) | (spec.Depth == 32 ? 8 : spec.Depth == 16 ? 1 : 0)));
  out.insert(out.end(), spec.Id.begin(), spec.Id.end());
  out.insert(out.end(), size_t(spec.ColourMapEntrySize / 8) * spec.ColourMapLength, 0);
  // Pixels in file order.
  ByteVector pixels;
  const size_t rowSize = size_t(spec.Width) * bytes;
  for (uint32_t i = 0; i < spec.Height; ++i) {
    const uint32_t y = spec.TopFirst ? i : spec.Height - 1 - i;
    pixels.insert(pixels.end(), spec.Pixels.begin() + y * rowSize, spec.Pixels.begin() + (y + 1) * rowSize);
  }
  if (spec.ImageType == 10) {
    const size_t count = pixels.size() / bytes;
    auto same = [&](size_t a, size_t b) { return std::memcmp(&pixels[a * bytes], &pixels[b * bytes], bytes) == 0; };
    size_t i = 0;
    while (i < count) {
      size_t run = 1;
      while (i + run < count && run < 128 && same(i, i + run)) ++run;
      if (run >= 2) {
        // The high bit marks a run and the low seven hold its length less one, so 128 equal pixels
        // become 0xFF and one pixel.
        out.push_back(static_cast<unsigned char>(0x80 | (run - 1)));
        out.insert(out.end(), pixels.begin() + i * bytes, pixels.begin() + (i + 1) * bytes);
        i += run;
        continue;
      }
      size_t n = 1;
      while (i + n < count && n < 128 && !(i + n + 1 < count && same(i + n, i + n + 1))) ++n;
      out.push_back(static_cast<unsigned char>(n - 1));
      out.insert(out.end(), pixels.begin() + i * bytes, pixels.begin() + (i + n) * bytes);
      i += n;
    }
  } else {
    out.insert(out.end(), pixels.begin(), pixels.end());
  }
  if (spec.Footer) {
    out.insert(out.end(), 8, 0);
    // The 17 characters and the terminating zero fill all 18 bytes. With the 8 zeros before them
    // the footer takes 26.
    const char signature[18] = "TRUEVISION-XFILE.";
    out.insert(out.end(), signature, signature + 18);
  }
  return out;
}

ByteVector rgbaPattern(int width, int height, bool opaque, unsigned step, unsigned start) {
  ByteVector rgba(size_t(width) * height * 4);
  // The cast keeps the low byte: with step 7 and start 3, byte 36 is 255 and byte 37 wraps to 6.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>(i * step + start);
  if (opaque)
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

}  // namespace kestrtest
