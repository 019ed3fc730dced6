/*
 * Reads textures that start with a 52-byte PVR header, optionally preceded by an 8-byte tag, and
 * maps their pixel type to an engine format. readPVRHeader is the common entry: it rewinds, checks
 * the header and leaves the file at the pixel data. Streamed textures go through
 * loadTextureHeader, which fills the description and checks the file size, and loadTextureData,
 * which passes the data on to loadData. loadImage accepts fewer pixel types and reads one surface
 * into memory for a CImage.
 */
#include "video/image/CImageLoaderPVR.h"

#include <cstring>
#include <new>

#include "io/IReadFile.h"
#include "os/Printer.h"
#include "video/ITexture.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

const unsigned char WrapperTag[8] = {'B', 'T', 'E', 'X', 'p', 'v', 'r', 0};
const uint32_t HeaderSize = 52;

// Assembles the value byte by byte, so host byte order and alignment do not matter: hex 34 00 00
// 00 gives 52.
uint32_t le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The table lists the fields in file order, so field i sits at offset 4 * i. Tag is number 11 and
// therefore at offset 44, where the "PVR!" checks look.
void parse(const unsigned char* b, SPVRHeader& h) {
  uint32_t* fields[13] = {&h.HeaderSize, &h.Height, &h.Width, &h.MipmapCount, &h.Flags,
                          &h.DataSize,   &h.BitCount, &h.RedMask, &h.GreenMask, &h.BlueMask,
                          &h.AlphaMask,  &h.Tag,    &h.NumSurfaces};
  for (int i = 0; i < 13; ++i) *fields[i] = le32(b + 4 * i);
}

// Index of the highest set bit; 0 gives the largest value.
uint32_t log2OrMax(uint32_t v) {
  // Keeps a side of 0 distinct from a side of 1, whose result is 0.
  if (v == 0) return 0xFFFFFFFFu;
  uint32_t n = 0;
  while (v >>= 1) ++n;
  return n;
}

// The format of a pixel type; imageOnly restricts to the types loadImage takes.
E_PIXEL_FORMAT formatOf(const SPVRHeader& h, bool imageOnly) {
  const bool alpha = (h.Flags & CImageLoaderPVR::EF_ALPHA) != 0;
  // The low byte of Flags is the pixel type; option bits are tested separately. Alpha changes the
  // result only for the PVRTC types and for type 32.
  switch (h.Flags & 0xFF) {
    case 1:
      return EPF_A1R5G5B5;
    case 16:
      return EPF_R4G4B4A4;
    case 17:
      return EPF_R5G5B5A1;
    case 18:
      return EPF_R8G8B8A8;
    case 19:
      return EPF_R5G6B5;
    case 21:
      return EPF_R8G8B8;
    case 22:
      return EPF_L8;
    case 23:
      return EPF_L8A8;
    case 24:
      return alpha ? EPF_COMPRESSED_RGBA_PVRTC_2BPP : EPF_COMPRESSED_RGB_PVRTC_2BPP;
    case 25:
      return alpha ? EPF_COMPRESSED_RGBA_PVRTC_4BPP : EPF_COMPRESSED_RGB_PVRTC_4BPP;
    default:
      break;
  }
  // The types below serve textures only: type 12 streams as 2-bit PVRTC but is unknown to
  // loadImage, while type 24 gives the same formats for both.
  if (imageOnly) return EPF_UNKNOWN;
  switch (h.Flags & 0xFF) {
    case 0:
      return EPF_A4R4G4B4;
    case 2:
      return EPF_R5G6B5;
    case 4:
      return EPF_R8G8B8;
    case 5:
    case 26:
      return EPF_B8G8R8A8;
    case 7:
      return EPF_L8;
    case 8:
      return EPF_L8A8;
    case 12:
      return alpha ? EPF_COMPRESSED_RGBA_PVRTC_2BPP : EPF_COMPRESSED_RGB_PVRTC_2BPP;
    case 13:
      return alpha ? EPF_COMPRESSED_RGBA_PVRTC_4BPP : EPF_COMPRESSED_RGB_PVRTC_4BPP;
    case 32:
      return alpha ? EPF_COMPRESSED_RGBA_S3TC_DXT1 : EPF_COMPRESSED_RGB_S3TC_DXT1;
    case 33:
    case 34:
      return EPF_COMPRESSED_RGBA_S3TC_DXT3;
    case 35:
    case 36:
      return EPF_COMPRESSED_RGBA_S3TC_DXT5;
    case 42:
      return EPF_A2B10G10R10;
    case 57:
      return EPF_A8;
    case 59:
      return EPF_L16;
    case 80:
      return EPF_RGBA32F;
    case 83:
      return EPF_RGB32F;
    case 86:
      return EPF_RGBA16F;
    default:
      return EPF_UNKNOWN;
  }
}

// Reads and checks the header from the start of the file and leaves the file at the data.
bool readPVRHeader(io::IReadFile* file, SPVRHeader& header, bool& wrapped) {
  wrapped = false;
  if (!file || !file->seek(0)) return false;
  unsigned char bytes[HeaderSize];
  // Eight bytes are enough to recognise the tag. With it, the header is read afresh over these
  // bytes and the data starts at 60; otherwise they are the header's first 8 bytes, the other 44
  // follow and the data starts at 52.
  if (file->read(bytes, 8) != 8) return false;
  if (std::memcmp(bytes, WrapperTag, 8) == 0) {
    wrapped = true;
    if (file->read(bytes, HeaderSize) != int(HeaderSize)) return false;
  } else if (file->read(bytes + 8, HeaderSize - 8) != int(HeaderSize - 8)) {
    return false;
  }
  parse(bytes, header);
  if (std::memcmp(bytes + 44, "PVR!", 4) != 0 || header.HeaderSize != HeaderSize) return false;
  if ((header.Flags & CImageLoaderPVR::EF_MIPMAPS) && header.MipmapCount == 0) return false;
  if ((header.Flags & CImageLoaderPVR::EF_CUBE_MAP) && header.NumSurfaces != 6) return false;
  // Without the mipmap flag MipmapCount goes unchecked here, so loadImage limits it itself.
  if (!(header.Flags & CImageLoaderPVR::EF_MIPMAPS)) return true;
  const uint32_t depth = (header.Flags & CImageLoaderPVR::EF_VOLUME) ? header.NumSurfaces : 1;
  uint32_t largest = log2OrMax(header.Width);
  if (log2OrMax(header.Height) > largest) largest = log2OrMax(header.Height);
  if (log2OrMax(depth) > largest) largest = log2OrMax(depth);
  // MipmapCount leaves out the largest level: 256x64 gives 8 and needs a count of 8, for 9 levels
  // in all.
  if (largest != header.MipmapCount) {
    os::Printer::logf(ELOG_ERROR, "loading %s: incomplete mipmap chain not supported", file->getFileName().c_str());
    return false;
  }
  return true;
}

}  // namespace

bool CImageLoaderPVR::isALoadableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".pvr") || detail::nameContains(fileName, ".btex");
}

bool CImageLoaderPVR::isALoadableFileFormat(io::IReadFile* file) const {
  if (!file) return false;
  // The probe puts the position back. The plain form needs a full header, while the 8 tag bytes
  // alone are enough for the wrapped one.
  const long position = file->getPos();
  unsigned char bytes[HeaderSize] = {};
  const int got = file->read(bytes, HeaderSize);
  file->seek(position);
  if (got == int(HeaderSize) && le32(bytes) == HeaderSize && std::memcmp(bytes + 44, "PVR!", 4) == 0) return true;
  return got >= 8 && std::memcmp(bytes, WrapperTag, 8) == 0;
}

bool CImageLoaderPVR::loadTextureHeader(io::IReadFile* file, STextureDesc& desc) const {
  SPVRHeader header;
  bool wrapped;
  if (!readPVRHeader(file, header, wrapped)) return false;
  const char* name = file->getFileName().c_str();
  const bool cube = (header.Flags & EF_CUBE_MAP) != 0;
  const bool volume = !cube && (header.Flags & EF_VOLUME) != 0;
  // The cube flag wins when both are set; NumSurfaces becomes the depth only for a volume.
  desc.Type = cube ? ETT_CUBE_MAP : volume ? ETT_3D : ETT_2D;
  desc.Layout = ETL_LINEAR;
  desc.Width = header.Width;
  desc.Height = header.Height;
  desc.Depth = volume ? header.NumSurfaces : 1;
  desc.HasMipmaps = (header.Flags & EF_MIPMAPS) != 0;
  // DataSize covers one face of a cube map but the whole of any other texture. A wrapped cube map
  // with a DataSize of 1000 must be 6 * 1000 + 52 + 8 = 6060 bytes long; extra bytes are refused
  // like missing ones.
  const uint64_t expected = uint64_t(header.DataSize) * (cube ? 6 : 1);
  if (uint64_t(file->getSize()) - HeaderSize - (wrapped ? 8 : 0) != expected) {
    os::Printer::logf(ELOG_ERROR, "loading %s: file size mismatches header info", name);
    return false;
  }
  const E_PIXEL_FORMAT format = formatOf(header, false);
  if (format == EPF_UNKNOWN) {
    os::Printer::logf(ELOG_ERROR, "loading %s: pixel format %0x02u not supported", name, header.Flags & 0xFF);
    return false;
  }
  desc.PixelFormat = format;
  if ((header.Flags & EF_TWIDDLED) && !pixel_format::isCompressed(format)) {
    os::Printer::logf(ELOG_ERROR, "loading %s: twiddled format not supported", name);
    return false;
  }
  // No pixels: the texture would have no levels.
  if (desc.Width == 0 || desc.Height == 0 || desc.Depth == 0) return false;
  return detail::checkImageSize(format, header.Width, uint64_t(header.Height) * desc.Depth, header.MipmapCount + 1, name);
}

bool CImageLoaderPVR::loadTextureData(io::IReadFile* file, const boost::intrusive_ptr<ITexture>& texture,
                                      const STextureDesc& desc, const STextureDesc* secondDesc,
                                      uint32_t levelCount) const {
  SPVRHeader header;
  bool wrapped;
  // Nothing is carried over from loadTextureHeader; reading the header again also puts the file at
  // the data.
  if (!readPVRHeader(file, header, wrapped)) return false;
  // The largest levels of each surface may be skipped on request (no caller asks).
  uint32_t skipped = 0;
  if (secondDesc && header.MipmapCount != 0 && header.MipmapCount != levelCount && header.MipmapCount > levelCount) {
    uint32_t w = header.Width, h = header.Height;
    for (uint32_t l = 0; l < header.MipmapCount - levelCount; ++l) {
      skipped += header.BitCount * w * h / 8;
      w = w > 1 ? w >> 1 : 1;
      h = h > 1 ? h >> 1 : 1;
    }
  }
  // Signed, so that a file shorter than the parts taken off shows as negative; the test must come
  // before the cast to uint32_t.
  const long size = file->getSize() - long(HeaderSize) - (wrapped ? 8 : 0) - long(skipped);
  if (size < 0) return false;
  const CDataInfo info(&header, &desc, uint32_t(size), skipped);
  return loadData(file, info, desc, texture);
}

boost::intrusive_ptr<CImage> CImageLoaderPVR::loadImage(io::IReadFile* file) const {
  SPVRHeader header;
  bool wrapped;
  if (!readPVRHeader(file, header, wrapped)) return nullptr;
  const char* name = file->getFileName().c_str();
  // A data size the file cannot hold is refused before anything is allocated for it.
  if (uint64_t(header.DataSize) > uint64_t(file->getSize() - file->getPos())) {
    os::Printer::log("corrupt PVR file", name, ELOG_ERROR);
    return nullptr;
  }
  // DataSize is one surface, so a cube map yields its first face only.
  unsigned char* data = new unsigned char[header.DataSize ? header.DataSize : 1];
  if (file->read(data, header.DataSize) != int(header.DataSize)) {
    os::Printer::log("corrupt PVR file", name, ELOG_ERROR);
    delete[] data;
    return nullptr;
  }
  const E_PIXEL_FORMAT format = formatOf(header, true);
  if (format == EPF_UNKNOWN) {
    os::Printer::log("PVR loader", "unsupported format", ELOG_ERROR);
    delete[] data;
    return nullptr;
  }
  // Every level the header announces must lie inside the data read.
  const uint64_t levels = uint64_t(header.MipmapCount) + 1;
  // Level sizes of 64, 16 and 4 bytes add up to 84, and a DataSize of 80 would then be refused.
  uint64_t chain = 0;
  // The cap of 64 bounds the loop for a huge MipmapCount and keeps l within uint8_t; longer chains
  // are refused below. The sum for levels is 64-bit, so a count of 0xFFFFFFFF does not wrap to 0.
  for (uint64_t l = 0; l < levels && l < 64; ++l)
    chain += pixel_format::computeMipmapSizeInBytes(format, header.Width, header.Height, static_cast<uint8_t>(l), false);
  if (levels > 64 || chain > header.DataSize ||
      !detail::checkImageSize(format, header.Width, header.Height, 1, name)) {
    os::Printer::log("corrupt PVR file", name, ELOG_ERROR);
    delete[] data;
    return nullptr;
  }
  // The image receives data here; the failing returns above free it themselves.
  return new CImage(format, core::dimension2d<int>(int(header.Width), int(header.Height)), data, header.DataSize,
                    header.MipmapCount, true, true);
}

IImageLoader* createImageLoaderPVR() { return new CImageLoaderPVR(); }

}  // namespace video
}  // namespace strova
