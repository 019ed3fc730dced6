/*
 * Reads DDS files in two ways. For textures, loadTextureHeader turns the header into a description
 * (type, size, mipmaps, format) and loadTextureData later parses the header again and passes the
 * pixels on to loadData. loadImage is a separate, narrower path that takes only some FourCC
 * formats and builds a CImage itself. All three start with readDDSHeader, which seeks to a fixed
 * offset, so they do not depend on the file's position or on each other's reads.
 */
#include "video/image/CImageLoaderDDS.h"

#include <cstring>

#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/ITexture.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// The header size leaves out the 4-byte magic before it, hence pixels at 4 + 124 = 128.
const uint32_t HeaderBytes = 124;
const uint32_t DataOffset = 128;

// Each prefix belongs to one header field: DDSD_ to Flags, DDPF_ to PixelFormatFlags, DDSCAPS_ to
// Caps and DDSCAPS2_ to Caps2. The same bit means different things in different fields.
enum : uint32_t {
  DDSD_CAPS = 0x1,
  DDSD_PIXELFORMAT = 0x1000,
  DDSD_PITCH = 0x8,
  DDSD_LINEARSIZE = 0x80000,
  DDSD_DEPTH = 0x800000,
  DDPF_ALPHAPIXELS = 0x1,
  DDPF_ALPHA = 0x2,
  DDPF_FOURCC = 0x4,
  DDPF_RGB = 0x40,
  DDPF_LUMINANCE = 0x20000,
  DDSCAPS_MIPMAP = 0x400000,
  DDSCAPS2_CUBEMAP = 0x200,
  DDSCAPS2_ALL_FACES = 0xFC00,
  DDSCAPS2_VOLUME = 0x200000
};

// Puts the first character in the lowest byte, matching how the header words are assembled, so
// "DXT1" is 0x31545844. The uint8_t casts stop a negative char from spreading its sign bits.
uint32_t fourCC(const char* code) {
  return uint32_t(uint8_t(code[0])) | (uint32_t(uint8_t(code[1])) << 8) | (uint32_t(uint8_t(code[2])) << 16) |
         (uint32_t(uint8_t(code[3])) << 24);
}

// Rounds down, so 640 gives 9 and 1 gives 0. Zero has no logarithm and gives the largest value,
// which callers have to handle before adding one.
uint32_t log2OrMax(uint32_t v) {
  if (v == 0) return 0xFFFFFFFFu;
  uint32_t n = 0;
  while (v >>= 1) ++n;
  return n;
}

// Seeks to offset 4 and reads the header; true when the size fields are right. The file
// is left at the pixel data.
bool readDDSHeader(io::IReadFile* file, SDDSSurfaceFormatHeader& header) {
  if (!file || !file->seek(4)) return false;
  // Cleared so that a short read leaves zeros in the missing fields.
  unsigned char bytes[HeaderBytes] = {};
  const int got = file->read(bytes, HeaderBytes);
  uint32_t words[HeaderBytes / 4];
  for (uint32_t i = 0; i < HeaderBytes / 4; ++i)
    words[i] = uint32_t(bytes[4 * i]) | (uint32_t(bytes[4 * i + 1]) << 8) | (uint32_t(bytes[4 * i + 2]) << 16) |
               (uint32_t(bytes[4 * i + 3]) << 24);
  // The pointer walks the words in file order, so the order of these assignments is the header
  // layout; moving one shifts the fields after it.
  const uint32_t* w = words;
  header.Size = *w++;
  header.Flags = *w++;
  header.Height = *w++;
  header.Width = *w++;
  header.PitchOrLinearSize = *w++;
  header.Depth = *w++;
  header.MipmapCount = *w++;
  for (uint32_t& r : header.Reserved1) r = *w++;
  header.PixelFormatSize = *w++;
  header.PixelFormatFlags = *w++;
  header.FourCC = *w++;
  header.BitCount = *w++;
  header.RedMask = *w++;
  header.GreenMask = *w++;
  header.BlueMask = *w++;
  header.AlphaMask = *w++;
  header.Caps = *w++;
  header.Caps2 = *w++;
  header.Caps3 = *w++;
  header.Caps4 = *w++;
  header.Reserved2 = *w++;
  // The size field must equal the bytes actually read, at most 124. The sign test comes first so
  // that a negative result is not compared as a huge number.
  return got >= 0 && uint32_t(got) == header.Size && header.PixelFormatSize == 32;
}

// The FourCC formats; imageOnly keeps those loadImage takes, logging the DXT ones.
E_PIXEL_FORMAT fourCCFormat(uint32_t code, bool imageOnly) {
  if (code == fourCC("DXT1")) {
    if (imageOnly) os::Printer::log("DDS : EPF_DXT1 format", ELOG_INFORMATION);
    return EPF_COMPRESSED_RGBA_S3TC_DXT1;
  }
  // DXT2 and DXT3 share one block layout, as do DXT4 and DXT5, so each pair maps to a single
  // format.
  if (code == fourCC("DXT2") || code == fourCC("DXT3")) {
    if (imageOnly) os::Printer::log("DDS : EPF_DXT3 format", ELOG_INFORMATION);
    return EPF_COMPRESSED_RGBA_S3TC_DXT3;
  }
  if (code == fourCC("DXT4") || code == fourCC("DXT5")) {
    if (imageOnly) os::Printer::log("DDS : EPF_DXT5 format", ELOG_INFORMATION);
    return EPF_COMPRESSED_RGBA_S3TC_DXT5;
  }
  if (code == fourCC("ATC ")) return EPF_COMPRESSED_ATC_RGB;
  if (code == fourCC("ATCA")) return EPF_COMPRESSED_ATC_RGBA;
  if (code == fourCC("ATCI")) return EPF_COMPRESSED_ATC_RGBI;
  // Formats below this line are available to textures only; loadImage refuses them.
  if (imageOnly) return EPF_UNKNOWN;
  if (code == fourCC("PTC2")) return EPF_COMPRESSED_RGBA_PVRTC_2BPP;
  if (code == fourCC("PTC4")) return EPF_COMPRESSED_RGBA_PVRTC_4BPP;
  return EPF_UNKNOWN;
}

}  // namespace

bool CImageLoaderDDS::isALoadableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".dds");
}

bool CImageLoaderDDS::isALoadableFileFormat(io::IReadFile* file) const {
  if (!file) return false;
  unsigned char magic[4];
  // Reads from the current position and leaves the file four bytes further on.
  return file->read(magic, 4) == 4 && std::memcmp(magic, "DDS ", 4) == 0;
}

// Fills desc step by step, so after a false result it may be partly written and should not be
// used.
bool CImageLoaderDDS::loadTextureHeader(io::IReadFile* file, STextureDesc& desc) const {
  SDDSSurfaceFormatHeader header;
  if (!readDDSHeader(file, header)) return false;
  const char* name = file->getFileName().c_str();
  if (header.Caps2 & DDSCAPS2_CUBEMAP) {
    // A cube map needs all six face bits; one missing face refuses the file.
    if ((header.Caps2 & DDSCAPS2_ALL_FACES) != DDSCAPS2_ALL_FACES) {
      os::Printer::logf(ELOG_ERROR, "loading %s: partial cube map not supported", name);
      return false;
    }
    desc.Type = ETT_CUBE_MAP;
  } else {
    desc.Type = (header.Caps2 & DDSCAPS2_VOLUME) ? ETT_3D : ETT_2D;
  }
  desc.Layout = ETL_LINEAR;
  desc.Width = header.Width;
  desc.Height = header.Height;
  // The depth field counts only when its flag is set; otherwise the texture is one slice deep.
  desc.Depth = (header.Flags & DDSD_DEPTH) ? header.Depth : 1;
  desc.HasMipmaps = (header.Caps & DDSCAPS_MIPMAP) != 0;
  uint32_t chain = 1;
  if (desc.HasMipmaps) {
    uint32_t largest = log2OrMax(desc.Width);
    if (log2OrMax(desc.Height) > largest) largest = log2OrMax(desc.Height);
    if (log2OrMax(desc.Depth) > largest) largest = log2OrMax(desc.Depth);
    // A full chain halves the largest side down to 1: 256 x 64 x 1 has 1 + 8 = 9 levels. A zero
    // side makes this sum wrap to 0, and the zero-size test further down refuses such a file.
    chain = 1 + largest;
    if (header.MipmapCount != chain) {
      // A single level despite the mipmap flag is accepted as a texture without mipmaps.
      if (header.MipmapCount == 1) {
        desc.HasMipmaps = false;
        chain = 1;
      } else {
        os::Printer::logf(ELOG_ERROR, "loading %s: only complete mipmap chains are supported; expected %u, got %u", name,
                          chain, header.MipmapCount);
        return false;
      }
    }
  }
  if (header.PixelFormatFlags & DDPF_FOURCC) {
    desc.PixelFormat = fourCCFormat(header.FourCC, false);
    if (desc.PixelFormat == EPF_UNKNOWN) {
      const uint32_t c = header.FourCC;
      os::Printer::logf(ELOG_ERROR, "loading %s: unknown FourCC -- %c%c%c%c", name, char(c & 0xFF),
                        char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char((c >> 24) & 0xFF));
      return false;
    }
  } else {
    // Alpha-only formats leave the three colour masks at zero.
    uint32_t red = 0, green = 0, blue = 0;
    const bool luminance = (header.PixelFormatFlags & DDPF_LUMINANCE) != 0;
    if ((header.PixelFormatFlags & DDPF_RGB) || luminance) {
      red = header.RedMask;
      // Luminance has one channel, so its mask stands in for all three colours in the format
      // lookup.
      green = luminance ? header.RedMask : header.GreenMask;
      blue = luminance ? header.RedMask : header.BlueMask;
    }
    // The alpha mask is ignored unless a flag declares it.
    const uint32_t alpha = (header.PixelFormatFlags & (DDPF_ALPHAPIXELS | DDPF_ALPHA)) ? header.AlphaMask : 0;
    desc.PixelFormat = pixel_format::getFormat(red, green, blue, alpha);
    if (desc.PixelFormat == EPF_UNKNOWN) {
      os::Printer::logf(ELOG_ERROR, "loading %s: unknown pixel format (0x%08x, 0x%08x, 0x%08x, 0x%08x)", name, red, green,
                        blue, alpha);
      return false;
    }
  }
  // No pixels: the texture would have no levels.
  if (desc.Width == 0 || desc.Height == 0 || desc.Depth == 0) return false;
  // Depth is folded into the height in 64 bits, and a cube map counts its chain once for each
  // face: 9 levels make 54.
  return detail::checkImageSize(desc.PixelFormat, desc.Width, uint64_t(desc.Height) * desc.Depth,
                                chain * (desc.Type == ETT_CUBE_MAP ? 6 : 1), name);
}

bool CImageLoaderDDS::loadTextureData(io::IReadFile* file, const boost::intrusive_ptr<ITexture>& texture,
                                      const STextureDesc& desc, const STextureDesc*, uint32_t) const {
  SDDSSurfaceFormatHeader header;
  // A texture without levels has no level 0 to compare or fill.
  if (!readDDSHeader(file, header) || !texture || texture->getMipmapCount() == 0) return false;
  // The sizes are comparable only when the texture has the format of the description; in another
  // format its level 0 would differ without any error in the file.
  if ((header.Flags & DDSD_LINEARSIZE) && desc.PixelFormat == texture->getPixelFormat()) {
    const uint32_t* table = texture->getLevelTable();
    if (header.PitchOrLinearSize != table[1] - table[0]) {
      os::Printer::logf(ELOG_ERROR, "loading %s: level 0 size mismatch", file->getFileName().c_str());
      return false;
    }
  }
  const long size = file->getSize() - long(DataOffset);
  // Has to precede the cast below, where a negative size would become a huge one. A file of
  // exactly 128 bytes passes with size 0.
  if (size < 0) return false;
  // This receives the addresses of the local header and of desc, both of which outlive the
  // loadData call. The file already stands at the first pixel byte.
  const CDataInfo info(&header, &desc, uint32_t(size));
  return loadData(file, info, desc, texture);
}

boost::intrusive_ptr<CImage> CImageLoaderDDS::loadImage(io::IReadFile* file) const {
  SDDSSurfaceFormatHeader header;
  // Stricter than readDDSHeader, which lets a shorter header through if its size field agrees with
  // the bytes read.
  if (!readDDSHeader(file, header) || header.Size != HeaderBytes) return nullptr;
  if ((header.Flags & (DDSD_CAPS | DDSD_PIXELFORMAT)) != (DDSD_CAPS | DDSD_PIXELFORMAT)) return nullptr;
  if (header.Depth != 0 && (header.Flags & DDSD_DEPTH)) {
    os::Printer::log("UNSUPORTED DDS FORMAT TEXTURE", ELOG_ERROR);
    return nullptr;
  }
  if (!(header.PixelFormatFlags & DDPF_FOURCC)) {
    os::Printer::log("UNKNOWN DDS FORMAT TEXTURE", ELOG_ERROR);
    return nullptr;
  }
  const E_PIXEL_FORMAT format = fourCCFormat(header.FourCC, true);
  if (format == EPF_UNKNOWN) return nullptr;
  // A count of zero means there is just the base level.
  uint32_t count = header.MipmapCount ? header.MipmapCount : 1;
  // A count past the full chain would grow the data and the level table without end.
  uint32_t largest = log2OrMax(header.Width);
  if (log2OrMax(header.Height) > largest) largest = log2OrMax(header.Height);
  // A zero side gives the largest value, and adding one would wrap to 0, so the chain is set to 1
  // instead.
  const uint32_t chain = largest == 0xFFFFFFFFu ? 1 : largest + 1;
  // For 256 x 256 the chain is 9, so a stated count of 20 is cut to 9.
  if (count > chain) count = chain;
  if (!detail::checkImageSize(format, header.Width, header.Height, count, file->getFileName().c_str())) return nullptr;
  // Reserves the base size for every level, an upper bound because later levels are no larger.
  // Four levels of 64 x 64 DXT1 reserve 4 * 2048 = 8192 bytes, though the chain itself fills 2720.
  const uint32_t size = count * pixel_format::computeSizeInBytes(format, header.Width, header.Height);
  unsigned char* data = new unsigned char[size ? size : 1];
  file->read(data, size);
  // The image is given the number of levels after the base one, hence count - 1.
  return new CImage(format, core::dimension2d<int>(int(header.Width), int(header.Height)), data, size, count - 1, true,
                    true);
}

IImageLoader* createImageLoaderDDS() { return new CImageLoaderDDS(); }

}  // namespace video
}  // namespace strova
