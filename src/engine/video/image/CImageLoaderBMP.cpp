/*
 * Turns a Windows bitmap, read from the file's current position, into a CImage. loadImage checks
 * the header, reads the words between header and pixels (a palette or channel masks), loads the
 * pixel bytes and, for run-length data, decodes them into plain rows. Past that point both kinds
 * of data are rows rowPitch bytes apart, which are unpacked through the palette or converted
 * directly. The working buffers are raw pointers freed by hand before each return that follows
 * their allocation, so a new early return must do the same. Refused files give a null pointer.
 */
#include "video/image/CImageLoaderBMP.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

const uint32_t HeaderSize = 54;

// Builds the value byte by byte, so it depends neither on the host's byte order nor on the
// alignment of p.
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Reads compressed bytes with a bound.
struct SReader {
  const unsigned char* Data;
  uint32_t Size;
  uint32_t Pos;
  // The subtraction wraps when Pos is beyond Size, which is why the second test is needed. next()
  // checks nothing itself, so each call must be covered by has().
  bool has(uint32_t n) const { return Size - Pos >= n && Pos <= Size; }
  unsigned char next() { return Data[Pos++]; }
};

// Forces the alpha bits on in every pixel of every row.
void forceAlpha(unsigned char* data, uint32_t rowPitch, uint32_t width, uint32_t height, uint32_t bytes,
                uint32_t mask) {
  for (uint32_t y = 0; y < height; ++y) {
    unsigned char* row = data + size_t(y) * rowPitch;
    for (uint32_t x = 0; x < width; ++x) {
      unsigned char* p = row + size_t(x) * bytes;
      // The mask is taken lowest byte first, as pixels are stored: 0x8000 on a two-byte pixel
      // leaves byte 0 alone and sets the top bit of byte 1.
      for (uint32_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(p[i] | (mask >> (8 * i)));
    }
  }
}

}  // namespace

void CImageLoaderBMP::decompress8BitRLE(const unsigned char* data, uint32_t dataSize, unsigned char* out, uint32_t size,
                                        uint32_t rowPitch) {
  SReader in = {data, dataSize, 0};
  // p is the write position and lineStart the first byte of its row. A move starts with p below
  // size and adds at most 255 + 255 * rowPitch, which 64 bits hold without wrapping.
  uint64_t p = 0, lineStart = 0;
  while (in.has(2) && p < size) {
    const unsigned char count = in.next();
    const unsigned char value = in.next();
    if (count > 0) {
      for (uint32_t i = 0; i < count && p < size; ++i) out[p++] = value;
      continue;
    }
    // A zero count makes the second byte a command: 0 ends the row, 1 ends the bitmap, 2 moves the
    // position, and 3 or more gives the number of literal bytes that follow.
    if (value == 0) {
      // Stepping from lineStart instead of p skips the row padding. With a width of 5 and a pitch
      // of 8, p is 5 after a full row and both become 8.
      lineStart += rowPitch;
      p = lineStart;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (!in.has(2)) return;
      const unsigned char dx = in.next(), dy = in.next();
      // The position moves dx pixels along and dy rows on, while lineStart takes only the rows.
      // With dx 3, dy 2 and a pitch of 8, p grows by 19 and lineStart by 16.
      p += dx + uint64_t(dy) * rowPitch;
      lineStart += uint64_t(dy) * rowPitch;
    } else {
      for (uint32_t i = 0; i < value && in.has(1); ++i) {
        const unsigned char v = in.next();
        // Literals that no longer fit are still consumed and counted, but not stored.
        if (p < size) out[p] = v;
        ++p;
      }
      // Literal runs are padded to an even length: 3 literals take 4 bytes. Without this step the
      // next pair would be read one byte off.
      if ((value & 1) && in.has(1)) in.next();
    }
  }
}

void CImageLoaderBMP::decompress4BitRLE(const unsigned char* data, uint32_t dataSize, unsigned char* out, uint32_t size,
                                        uint32_t rowPitch) {
  SReader in = {data, dataSize, 0};
  uint64_t p = 0, lineStart = 0;
  // Two pixels share a byte, so the position is p plus this flag; true means the upper, left-hand
  // nibble is next.
  bool high = true;
  // Writes one pixel and keeps the other half of its byte: on a zero byte, 0xA and then 0x3 give
  // 0xA0 and then 0xA3. The position advances even when nothing is stored.
  auto put = [&](unsigned nibble) {
    if (p < size) {
      out[p] = high ? static_cast<unsigned char>((out[p] & 0x0F) | (nibble << 4))
                    : static_cast<unsigned char>((out[p] & 0xF0) | nibble);
    }
    if (high) {
      high = false;
    } else {
      high = true;
      ++p;
    }
  };
  while (in.has(2) && p < size) {
    const unsigned char count = in.next();
    const unsigned char value = in.next();
    if (count > 0) {
      // Here count is in pixels, not bytes. A count of 5 with value 0xA3, begun on a byte
      // boundary, writes A, 3, A, 3, A.
      for (uint32_t i = 0; i < count && p < size; ++i) put(high ? value >> 4 : value & 0x0F);
      continue;
    }
    if (value == 0) {
      lineStart += rowPitch;
      p = lineStart;
      high = true;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (!in.has(2)) return;
      const unsigned char dx = in.next(), dy = in.next();
      p += dx / 2 + uint64_t(dy) * rowPitch;
      lineStart += uint64_t(dy) * rowPitch;
      high = (dx & 1) == 0;
    } else {
      // Literals are addressed from this fixed start, two to a byte with the upper nibble first;
      // the reader is moved past them in one step afterwards.
      const uint32_t start = in.Pos;
      for (uint32_t i = 0; i < value; ++i) {
        const uint32_t at = start + i / 2;
        if (at >= dataSize) break;
        put((i & 1) ? data[at] & 0x0F : data[at] >> 4);
      }
      // The data goes on at the next 16-bit boundary.
      const uint32_t used = (value + 3u) / 4u * 2u;
      // Comparing with what is left avoids overflowing the sum. A cut run puts the reader at the
      // end, which stops the loop.
      in.Pos = dataSize - start >= used ? start + used : dataSize;
    }
  }
}

bool CImageLoaderBMP::isALoadableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".bmp") || detail::nameContains(fileName, ".BMP");
}

bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const {
  // This moves the file two bytes on. loadImage takes the current position as the bitmap's start,
  // so a caller must seek back between the two calls.
  unsigned char magic[2] = {};
  return file->read(magic, 2) == 2 && magic[0] == 0x42 && magic[1] == 0x4D;
}

boost::intrusive_ptr<CImage> CImageLoaderBMP::loadImage(io::IReadFile* file) const {
  if (!file) return nullptr;
  const long start = file->getPos();
  unsigned char h[HeaderSize] = {};
  if (file->read(h, HeaderSize) != int(HeaderSize) || h[0] != 0x42 || h[1] != 0x4D) return nullptr;
  const uint32_t dataOffset = le32(h + 10);
  const uint32_t infoSize = le32(h + 14);
  const uint32_t width = le32(h + 18);
  const int32_t rawHeight = int32_t(le32(h + 22));
  const uint16_t bits = le16(h + 28);
  const uint32_t compression = le32(h + 30);
  uint32_t dataSize = le32(h + 34);
  if (compression > 3) {
    os::Printer::log("Compression mode not supported.", ELOG_ERROR);
    return nullptr;
  }
  // The palette and the pixels lie after the header and inside the file.
  const uint64_t fileEnd = uint64_t(file->getSize() - start);
  if (dataOffset < HeaderSize || dataOffset > fileEnd) return nullptr;
  // A negative height marks rows stored top first.
  const bool topFirst = rawHeight < 0;
  // Negating as unsigned is defined even for the lowest int32 value, where a signed negation would
  // overflow. A raw height of -480 gives 480.
  const uint32_t height = topFirst ? uint32_t(0) - uint32_t(rawHeight) : uint32_t(rawHeight);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return nullptr;
  // A bitmap without pixels is no image (and its rows would be stepped one by one).
  if (width == 0 || height == 0) return nullptr;
  // Rows are rounded up to whole bytes and then to a multiple of four: 5 pixels of 24 bits need 15
  // bytes and take 16.
  const uint64_t rowBytes = (uint64_t(width) * bits + 7) / 8;
  const uint64_t rowPitch64 = (rowBytes + 3) & ~uint64_t(3);
  if (rowPitch64 * height > 0xFFFFFFFFull ||
      !detail::checkImageSize(EPF_B8G8R8A8, width, height, 1, file->getFileName().c_str()))
    return nullptr;
  const uint32_t rowPitch = uint32_t(rowPitch64);
  const uint32_t pixelBytes = rowPitch * height;

  core::SScopedEnableProcessBufferHeapExcess excess;
  // Counts whole 32-bit words between header and pixels. An offset of 1078 leaves 256 palette
  // entries, 66 leaves three masks, and 54 leaves none, so words stays null.
  const uint32_t wordCount = (dataOffset - HeaderSize) / 4;
  uint32_t* words = nullptr;
  if (wordCount) {
    words = static_cast<uint32_t*>(core::allocProcessBuffer(int(wordCount * 4)));
    unsigned char* bytes = reinterpret_cast<unsigned char*>(words);
    std::memset(bytes, 0, wordCount * 4);
    file->read(bytes, wordCount * 4);
    // Converting in place works because le32 has read all four bytes of a word before that word is
    // overwritten.
    for (uint32_t i = 0; i < wordCount; ++i) words[i] = le32(bytes + 4 * i);
  }
  // Words the file does not have read as zero, so the mask code below can ask for them without
  // testing wordCount.
  auto word = [&](uint32_t i) { return i < wordCount ? words[i] : 0u; };

  const char* name = file->getFileName().c_str();
  const bool runLength = compression == 1 || compression == 2;
  const uint64_t inFile = fileEnd - dataOffset;
  // A run-length pair of two bytes stands for up to 255 pixels (a delta for whole rows);
  // plain rows stand for themselves.
  const uint64_t expansion = runLength ? 255u * 8u / (compression == 1 ? 8u : 4u) : 1u;
  if (!detail::checkDataFits(pixelBytes, inFile, expansion, name)) {
    core::releaseProcessBuffer(words);
    return nullptr;
  }
  // Plain rows the file lacks are padded, and run-length data cut before the size its header
  // gives decodes as far as it goes: either is said once.
  if (!runLength && inFile < pixelBytes) detail::warnTruncated(name, pixelBytes - inFile, pixelBytes);
  if (runLength && dataSize > inFile) detail::warnTruncated(name, dataSize - inFile, dataSize);
  // A missing or too large size means everything up to the end of the file.
  if (dataSize == 0 || dataSize > inFile) dataSize = uint32_t(inFile);
  dataSize = (dataSize + 3) & ~3u;
  // Pixel data shorter than its rows gets zero rows after it.
  const uint32_t arraySize = runLength ? dataSize : (dataSize > pixelBytes ? dataSize : pixelBytes);
  unsigned char* data = new (std::nothrow) unsigned char[arraySize ? arraySize : 1];
  if (!data) {
    core::releaseProcessBuffer(words);
    return nullptr;
  }
  std::memset(data, 0, arraySize ? arraySize : 1);
  // An explicit seek is needed: the palette read covers whole words only and can stop up to three
  // bytes short of the pixels.
  file->seek(start + long(dataOffset));
  file->read(data, dataSize);
  if (runLength) {
    unsigned char* decoded = new (std::nothrow) unsigned char[pixelBytes ? pixelBytes : 1];
    if (!decoded) {
      delete[] data;
      core::releaseProcessBuffer(words);
      return nullptr;
    }
    // Pixels that the packets skip or never reach keep index 0.
    std::memset(decoded, 0, pixelBytes ? pixelBytes : 1);
    if (compression == 1)
      decompress8BitRLE(data, dataSize, decoded, pixelBytes, rowPitch);
    else
      decompress4BitRLE(data, dataSize, decoded, pixelBytes, rowPitch);
    delete[] data;
    data = decoded;
  }
  const bool flip = !topFirst;
  boost::intrusive_ptr<CImage> image;
  const core::dimension2d<int> size(static_cast<int>(width), static_cast<int>(height));
  if (bits <= 8) {
    image = new CImage(EPF_R5G5B5A1, size);
    if (!image->getData()) {
      delete[] data;
      core::releaseProcessBuffer(words);
      return nullptr;
    }
    // One entry for every index the bits can hold; entries the file lacks are opaque black.
    const uint32_t entries = 1u << bits;
    // Sized for the larger of the two, since the conversion below writes one entry for each colour
    // in the file, even beyond what the bits can index.
    const uint32_t count = entries > wordCount ? entries : wordCount;
    uint16_t* palette = static_cast<uint16_t*>(core::allocProcessBuffer(int(count * 2)));
    for (uint32_t i = 0; i < count; ++i) palette[i] = 0x0001;
    // The palette follows the information header, whatever its size; 1-bit files carry
    // theirs like the other depths (white then black is as common as black then white).
    const uint32_t skip = infoSize > 40 && (infoSize - 40) / 4 < wordCount ? (infoSize - 40) / 4 : 0;
    const uint32_t colours = wordCount - skip;
    // The extra four bytes keep the request above zero when the file has no palette.
    unsigned char* bgra = static_cast<unsigned char*>(core::allocProcessBuffer(int(colours * 4 + 4)));
    for (uint32_t i = 0; i < colours; ++i) {
      // The fourth byte of an entry is overwritten with full alpha, so palette colours come out
      // opaque.
      const uint32_t w = word(skip + i) | 0xFF000000u;
      std::memcpy(bgra + 4 * i, &w, 4);
    }
    pixel_format::convert(EPF_B8G8R8A8, bgra, 0, EPF_R5G5B5A1, palette, 0, colours, 1, false);
    core::releaseProcessBuffer(bgra);
    pixel_format::unpackPalettized(data, rowPitch, static_cast<uint8_t>(bits), EPF_R5G5B5A1, palette, image->getData(),
                                   0, width, height, flip);
    core::releaseProcessBuffer(palette);
  } else {
    E_PIXEL_FORMAT fileFormat = EPF_UNKNOWN, imageFormat = EPF_UNKNOWN;
    uint32_t alphaMask = 0;
    bool force = false;
    if (compression == 3 && bits != 24) {
      // The masks directly follow the first 54 bytes, either behind a 40-byte information header
      // or as part of a longer one.
      const uint32_t r = word(0), g = word(1), b = word(2);
      const uint32_t all = bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
      // Alpha is whatever the colour masks leave over: 0x7C00, 0x03E0 and 0x001F in 16 bits leave
      // 0x8000, while a 5-6-5 layout leaves 0.
      alphaMask = ~(r | g | b) & all;
      // Spare bits in 16-bit pixels count as real alpha only if a fourth mask names exactly them;
      // otherwise they are set to opaque. 32-bit pixels keep their stored bits unless a fourth
      // word is present and differs.
      force = bits == 16 ? alphaMask != 0 && (wordCount <= 3 || word(3) != alphaMask)
                         : wordCount > 3 && word(3) != alphaMask && alphaMask != 0;
      fileFormat = pixel_format::getFormat(r, g, b, alphaMask);
      // A named layout of another pixel size would be read past its rows.
      if (fileFormat != EPF_UNKNOWN && pixel_format::getBitsPerPixel(fileFormat) != bits) fileFormat = EPF_UNKNOWN;
      if (fileFormat == EPF_UNKNOWN) {
        os::Printer::log("BMP format not supported", ELOG_ERROR);
        delete[] data;
        core::releaseProcessBuffer(words);
        return nullptr;
      }
      imageFormat = fileFormat == EPF_A1R5G5B5   ? EPF_R5G5B5A1
                    : fileFormat == EPF_A4R4G4B4 ? EPF_R4G4B4A4
                                                 : fileFormat;
    } else if (bits == 16) {
      fileFormat = EPF_A1R5G5B5;
      imageFormat = EPF_R5G5B5A1;
      alphaMask = 0x8000;
      // Without masks the top bit carries no alpha, so it is set: 0x7FFF becomes 0xFFFF.
      force = true;
    } else if (bits == 24) {
      fileFormat = EPF_B8G8R8;
      imageFormat = EPF_R8G8B8;
    } else {
      fileFormat = imageFormat = EPF_B8G8R8A8;
    }
    // This has to come before the conversion, because alphaMask describes the file's layout and
    // not the image's.
    if (force) forceAlpha(data, rowPitch, width, height, bits / 8u, alphaMask);
    image = new CImage(imageFormat, size);
    if (!image->getData()) {
      delete[] data;
      core::releaseProcessBuffer(words);
      return nullptr;
    }
    pixel_format::convert(fileFormat, data, rowPitch, imageFormat, image->getData(), image->getPitch(), width, height,
                          flip);
  }
  delete[] data;
  core::releaseProcessBuffer(words);
  return image;
}

IImageLoader* createImageLoaderBMP() { return new CImageLoaderBMP(); }

}  // namespace video
}  // namespace strova
