/*
 * Turns TGA bytes into a CImage and a CImage back into TGA bytes. Loading runs forward from the
 * file's current position: header, ID field and colour map stepped over, then the pixels, read
 * straight into the image or unpacked by decodeRLE into a scratch array, and last a conversion
 * that also settles the row order. The format test leaves the file at its end, so a caller has to
 * rewind between it and loadImage. Writing converts and stores one row at a time, top row first,
 * and closes with the signature the format test looks for.
 */
#include "video/image/CImageLoaderTGA.h"

#include <cstring>
#include <vector>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// Seventeen characters and the terminating zero make 18 bytes. The zero belongs to the signature,
// so comparing and copying use sizeof and not the string length.
const char Signature[18] = "TRUEVISION-XFILE.";
const int HeaderSize = 18;
// Two 4-byte offsets come before the 18-byte signature: 8 + 18 = 26.
const int FooterSize = 26;

// Decoded copy of the header, filled field by field in parseHeader. It must not be read from the
// file as a block: the compiler pads before the 16-bit fields, so its size is not 18.
struct STGAHeader {
  uint8_t IdLength;
  uint8_t ColourMapType;
  uint8_t ImageType;
  uint16_t ColourMapFirst;
  uint16_t ColourMapLength;
  uint8_t ColourMapEntrySize;
  uint16_t XOrigin, YOrigin;
  uint16_t Width, Height;
  uint8_t PixelDepth;
  uint8_t Descriptor;
};

// Low byte first, whatever the byte order of the machine: 0x2C, 0x01 gives 0x012C = 300.
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

STGAHeader parseHeader(const unsigned char* b) {
  STGAHeader h;
  h.IdLength = b[0];
  h.ColourMapType = b[1];
  h.ImageType = b[2];
  h.ColourMapFirst = le16(b + 3);
  h.ColourMapLength = le16(b + 5);
  h.ColourMapEntrySize = b[7];
  h.XOrigin = le16(b + 8);
  h.YOrigin = le16(b + 10);
  h.Width = le16(b + 12);
  h.Height = le16(b + 14);
  h.PixelDepth = b[16];
  h.Descriptor = b[17];
  return h;
}

// Reads and drops count bytes (what is there of them).
void discard(io::IReadFile* file, uint32_t count) {
  unsigned char scratch[512];
  while (count > 0) {
    // At most 512 bytes per round, so a long map needs no allocation. A read that gives nothing
    // ends the loop early.
    const uint32_t n = count < sizeof(scratch) ? count : uint32_t(sizeof(scratch));
    if (file->read(scratch, n) <= 0) return;
    count -= n;
  }
}

// Run-length packets into exactly size bytes of pixels; packets may cross rows, and what a
// packet holds beyond the array is dropped. A header byte the file lacks counts as a literal
// packet of one pixel (which reads nothing), so decoding ends once the array is full.
void decodeRLE(io::IReadFile* file, unsigned char* out, uint32_t size, uint32_t pixelBytes) {
  // Grows by pixelBytes at a time, and size is a multiple of pixelBytes, so the last pixel ends
  // exactly at size.
  uint32_t done = 0;
  // Room for the largest supported pixel, 32 bits.
  unsigned char pixel[4];
  while (done < size) {
    unsigned char header = 0;
    file->read(&header, 1);
    // The low seven bits hold the count less one: 0x02 is three literal pixels, 0x83 is one pixel
    // repeated four times.
    const uint32_t count = (header & 0x7F) + 1u;
    if (header & 0x80) {
      // Cleared for each packet, so a pixel cut off by the end of the file repeats zeros and not
      // bytes of the packet before.
      std::memset(pixel, 0, sizeof(pixel));
      file->read(pixel, pixelBytes);
      for (uint32_t i = 0; i < count && done < size; ++i, done += pixelBytes) std::memcpy(out + done, pixel, pixelBytes);
    } else {
      for (uint32_t i = 0; i < count && done < size; ++i, done += pixelBytes) file->read(out + done, pixelBytes);
    }
  }
}

}  // namespace

bool CImageLoaderTGA::isALoadableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".tga") || detail::nameContains(fileName, ".TGA");
}

bool CImageLoaderTGA::isALoadableFileFormat(io::IReadFile* file) const {
  // A file shorter than the 26-byte footer would make the seek target negative.
  if (!file || file->getSize() <= 25) return false;
  unsigned char footer[FooterSize];
  if (!file->seek(file->getSize() - FooterSize)) return false;
  if (file->read(footer, FooterSize) != FooterSize) return false;
  // The first eight footer bytes are offsets that differ between files, so they are left out of
  // the comparison.
  return std::memcmp(footer + 8, Signature, sizeof(Signature)) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderTGA::loadImage(io::IReadFile* file) const {
  if (!file) return nullptr;
  // Zeroed first: a file too short for a header then shows a pixel depth of 0 and is refused in
  // the switch.
  unsigned char bytes[HeaderSize] = {};
  file->read(bytes, HeaderSize);
  const STGAHeader header = parseHeader(bytes);
  // The ID field has a length of 0 to 255 bytes and lies directly behind the header.
  if (header.IdLength) file->seek(header.IdLength, true);
  // Colour-mapped pixels are not supported; the map is only stepped over.
  if (header.ColourMapType) discard(file, uint32_t(header.ColourMapEntrySize / 8) * header.ColourMapLength);

  // In each supported case both formats have the same pixel size, which lets type 2 data be read
  // into the image's own memory and converted there.
  E_PIXEL_FORMAT fileFormat, imageFormat;
  switch (header.PixelDepth) {
    case 24:
      fileFormat = EPF_B8G8R8;
      imageFormat = EPF_R8G8B8;
      break;
    case 32:
      fileFormat = imageFormat = EPF_B8G8R8A8;
      break;
    case 16:
      fileFormat = imageFormat = EPF_A1R5G5B5;
      break;
    default:
      os::Printer::log("Unsupported TGA format", file->getFileName().c_str(), ELOG_ERROR);
      return nullptr;
  }
  if (header.ImageType != 2 && header.ImageType != 10) {
    os::Printer::log("Unsupported TGA file type", file->getFileName().c_str(), ELOG_ERROR);
    return nullptr;
  }
  // Must come before the image is made and before size is computed: 65535 x 65535 at 4 bytes is
  // about 17 GB, which would wrap the 32-bit product below.
  if (!detail::checkImageSize(imageFormat, header.Width, header.Height, 1, file->getFileName().c_str()))
    return nullptr;
  boost::intrusive_ptr<CImage> image(new CImage(imageFormat, core::dimension2d<int>(header.Width, header.Height)));
  const uint32_t pixelBytes = header.PixelDepth / 8u;
  const uint32_t size = uint32_t(header.Width) * header.Height * pixelBytes;
  // A set bit 0x20 in the descriptor means the top row comes first. When it is clear the rows are
  // stored bottom up and the conversion turns them over.
  const bool flip = (header.Descriptor & 0x20) == 0;
  if (header.ImageType == 2) {
    file->read(image->getData(), size);
    pixel_format::convert(fileFormat, image->getData(), 0, imageFormat, image->getData(), 0, header.Width,
                          header.Height, flip);
  } else {
    // Packets are unpacked into a separate array, so the conversion here has distinct source and
    // target memory.
    unsigned char* decoded = new unsigned char[size ? size : 1];
    decodeRLE(file, decoded, size, pixelBytes);
    pixel_format::convert(fileFormat, decoded, 0, imageFormat, image->getData(), 0, header.Width, header.Height, flip);
    delete[] decoded;
  }
  return image;
}

bool CImageWriterTGA::isAWriteableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".tga") || detail::nameContains(fileName, ".TGA");
}

bool CImageWriterTGA::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image, uint32_t) const {
  if (!file || !image) return false;
  // The header holds 16-bit sizes: a larger image is refused rather than written cut.
  if (image->getWidth() < 0 || image->getHeight() < 0 || image->getWidth() > 0xFFFF || image->getHeight() > 0xFFFF)
    return false;
  E_PIXEL_FORMAT fileFormat;
  uint8_t descriptor;
  // Chosen by pixel size alone; sizes other than 16 and 24 bits are written as 32-bit BGRA.
  switch (pixel_format::getBitsPerPixel(image->getPixelFormat())) {
    case 16:
      fileFormat = EPF_A1R5G5B5;
      // 0x20 marks the top row as first, and the low bits give the number of alpha bits, one in
      // this format.
      descriptor = 0x21;
      break;
    case 24:
      fileFormat = EPF_B8G8R8;
      descriptor = 0x20;
      break;
    default:
      fileFormat = EPF_B8G8R8A8;
      descriptor = 0x20;
      break;
  }
  const uint32_t width = uint32_t(image->getWidth()), height = uint32_t(image->getHeight());
  unsigned char header[HeaderSize] = {};
  // Type 2, uncompressed true colour. Fields left at zero mean no ID field, no colour map and an
  // origin of 0, 0.
  header[2] = 2;
  header[12] = static_cast<unsigned char>(width);
  header[13] = static_cast<unsigned char>(width >> 8);
  header[14] = static_cast<unsigned char>(height);
  header[15] = static_cast<unsigned char>(height >> 8);
  header[16] = pixel_format::getBitsPerPixel(fileFormat);
  header[17] = descriptor;
  if (file->write(header, HeaderSize) != HeaderSize) return false;
  // Tested after the header went out, so a failure here leaves an 18-byte file behind; the caller
  // has to treat the output as unusable.
  if (!image->getData()) return false;

  // Declared ahead of the allocation, so it is still alive when the row is released at the end.
  core::SScopedEnableProcessBufferHeapExcess excess;
  const uint32_t pitch = pixel_format::computePitch(fileFormat, width);
  unsigned char* row = static_cast<unsigned char*>(core::allocProcessBuffer(int(pitch ? pitch : 1)));
  if (!row) return false;
  bool ok = true;
  const unsigned char* source = static_cast<const unsigned char*>(image->getData());
  // The source moves by the image's own pitch, which may differ from the file's row size. Rows go
  // out in memory order without a flip, matching the descriptor.
  for (uint32_t y = 0; y < height && ok; ++y, source += image->getPitch()) {
    // A row the conversion refuses would write whatever the scratch row held.
    ok = pixel_format::convert(image->getPixelFormat(), source, image->getPitch(), fileFormat, row, pitch, width, 1,
                               false) &&
         file->write(row, pitch) == int(pitch);
  }
  if (ok) {
    // The two leading offsets stay zero, which tells readers that there is no extension area and
    // no developer directory.
    unsigned char footer[FooterSize] = {};
    std::memcpy(footer + 8, Signature, sizeof(Signature));
    ok = file->write(footer, FooterSize) == FooterSize;
  }
  // Reached on success and on failure alike: the loop and the footer record errors in ok and do
  // not return early.
  core::releaseProcessBuffer(row);
  return ok;
}

IImageLoader* createImageLoaderTGA() { return new CImageLoaderTGA(); }
IImageWriter* createImageWriterTGA() { return new CImageWriterTGA(); }

}  // namespace video
}  // namespace strova
