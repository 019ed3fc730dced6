/*
 * Connects libpng to the engine's files through read and write callbacks and moves pixels between
 * libpng's rows and CImage memory. Loading checks the signature, has libpng bring the source to
 * 8-bit RGB or RGBA, then decodes straight into the image through an array of row pointers.
 * Writing picks a layout PNG can express, converts if the image differs, and hands libpng the rows
 * in one call. Errors raised through png_error, by libpng, the callbacks or the functions here,
 * end in the setjmp branch, which frees what is held so far.
 */
#include "video/image/CImageLoaderPNG.h"

#include <png.h>

#include <csetjmp>
#include <new>

#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "os/Printer.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {

namespace {

// libpng's errors: logged, then back to the adapter's jump point.
void png_cpexcept_error(png_structp png, png_const_charp message) {
  os::Printer::log("PNG FATAL ERROR", message, ELOG_ERROR);
  // libpng forbids an error handler to return. The jump goes to the setjmp in loadImage, so
  // nothing after the failing call runs.
  longjmp(png_jmpbuf(png), 1);
}

void png_cpexcept_error_write(png_structp png, png_const_charp message) {
  os::Printer::log("PNG FATAL ERROR", message, ELOG_ERROR);
  longjmp(png_jmpbuf(png), 1);
}

void user_read_data_fcn(png_structp png, png_bytep data, png_size_t length) {
  io::IReadFile* file = static_cast<io::IReadFile*>(png_get_io_ptr(png));
  // libpng expects the full length or an error, so a short or negative result must not return
  // normally.
  if (file->read(data, uint32_t(length)) != int(length)) png_error(png, "Read Error");
}

void user_write_data_fcn(png_structp png, png_bytep data, png_size_t length) {
  io::IWriteFile* file = static_cast<io::IWriteFile*>(png_get_io_ptr(png));
  if (file->write(data, uint32_t(length)) != int(length)) png_error(png, "Write Error");
}

}  // namespace

bool CImageLoaderPng::isALoadableFileExtension(const char* fileName) const {
  return detail::nameEndsIn(fileName, ".PNG") || detail::nameEndsIn(fileName, ".png");
}

bool CImageLoaderPng::isALoadableFileFormat(io::IReadFile* file) const {
  if (!file) return false;
  // Reads from the current position and leaves the file 8 bytes further on. loadImage expects the
  // signature at the position it is given, so a caller has to seek back between the two.
  png_byte signature[8];
  if (file->read(signature, 8) != 8) return false;
  return png_sig_cmp(signature, 0, 8) == 0;
}

boost::intrusive_ptr<CImage> CImageLoaderPng::loadImage(io::IReadFile* file) const {
  if (!file) return nullptr;
  const char* name = file->getFileName().c_str();
  png_byte signature[8];
  if (file->read(signature, 8) != 8) {
    os::Printer::log("LOAD PNG: can't read file\n", name, ELOG_ERROR);
    return nullptr;
  }
  if (png_sig_cmp(signature, 0, 8) != 0) {
    os::Printer::log("LOAD PNG: not really a png\n", name, ELOG_ERROR);
    return nullptr;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_cpexcept_error, nullptr);
  if (!png) {
    os::Printer::log("LOAD PNG: Internal PNG create read struct failure\n", name, ELOG_ERROR);
    return nullptr;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    os::Printer::log("LOAD PNG: Internal PNG create info struct failure\n", name, ELOG_ERROR);
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  // Set before the jump points and not changed after them, or volatile.
  CImage* volatile image = nullptr;
  png_bytep* volatile rows = nullptr;
  // An error can arrive before image or rows is set; both are then still null and nothing is
  // released for them. A non-null image here already holds the reference taken by grab, so drop is
  // the matching release.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    if (image) image->drop();
    return nullptr;
  }
  png_set_read_fn(png, file, user_read_data_fcn);
  // The signature was consumed above; without this libpng would look for it in the next bytes and
  // reject the file.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width, height;
  int bitDepth, colourType;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  const bool grey = colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
  // The transforms must be requested before png_read_update_info. For example, a 4-bit palette
  // image with a tRNS chunk is unpacked, looked up as RGB and given alpha, and ends as R8G8B8A8.
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (bitDepth < 8) {
    if (grey)
      png_set_expand_gray_1_2_4_to_8(png);
    else
      png_set_packing(png);
  }
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  // Keeps the high byte of each sample: 0x12FF becomes 0x12.
  if (bitDepth == 16) png_set_strip_16(png);
  if (grey) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // Read again because info now describes the transformed output. The colour type is RGB with or
  // without alpha by this point, so one test picks the format.
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  const E_PIXEL_FORMAT format = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? EPF_R8G8B8A8 : EPF_R8G8B8;
  // Deflate gives at most 1032 bytes for one, and a 1-bit pixel widens to 32 bits; a file cut
  // short fails its read, so pixels beyond what the rest of the file can give are refused
  // before they are allocated.
  if (!detail::checkImageSize(format, width, height, 1, name) ||
      !detail::checkWholeDataFits(uint64_t(width) * height * pixel_format::getBitsPerPixel(format) / 8,
                             detail::bytesLeft(file), 1032u * 32u, name)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return nullptr;
  }
  image = new (std::nothrow) CImage(format, core::dimension2d<int>(int(width), int(height)));
  if (!image || !image->getData()) {
    os::Printer::log("LOAD PNG: Internal PNG create image struct failure\n", name, ELOG_ERROR);
    png_destroy_read_struct(&png, &info, nullptr);
    // No reference has been taken yet, so the object is deleted directly rather than dropped.
    delete image;
    return nullptr;
  }
  // Must come before the next png_error: the setjmp branch drops the image and needs a reference
  // to give back.
  image->grab();
  // The rows libpng writes must fit the image's.
  if (png_get_rowbytes(png, info) > image->getPitch()) png_error(png, "unexpected row size");
  rows = new (std::nothrow) png_bytep[height ? height : 1];
  if (!rows) {
    os::Printer::log("LOAD PNG: Internal PNG create row pointers failure\n", name, ELOG_ERROR);
    png_destroy_read_struct(&png, &info, nullptr);
    image->drop();
    return nullptr;
  }
  // Rows are placed by the image's pitch, which may exceed the row size libpng writes.
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = static_cast<png_bytep>(image->getData()) + size_t(y) * image->getPitch();
  png_read_image(png, rows);
  // Reads on to the closing chunk, so a file cut off after its pixels still fails and the image is
  // dropped.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  delete[] rows;
  // The result takes its own reference before the local one goes; in the other order the image
  // could be destroyed in between.
  boost::intrusive_ptr<CImage> result(image);
  image->drop();
  return result;
}

bool CImageWriterPNG::isAWriteableFileExtension(const char* fileName) const {
  return detail::nameContains(fileName, ".png") || detail::nameContains(fileName, ".PNG");
}

bool CImageWriterPNG::writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image, uint32_t) const {
  if (!file || !image) return false;
  const E_PIXEL_FORMAT format = image->getPixelFormat();
  const uint32_t flags = pixel_format::getFlags(format);
  if ((flags & (pixel_format::EF_FLOAT | pixel_format::EF_COMPRESSED | pixel_format::EF_DEPTH |
                pixel_format::EF_STENCIL)) ||
      format == EPF_UNKNOWN || !image->getData()) {
    os::Printer::log("PGNWriter: can only handle fixed bit width RGB/L+A formats", ELOG_ERROR);
    return false;
  }
  const char* name = file->getFileName().c_str();
  // Layouts PNG has no order for are converted first: packed formats, B8G8R8, A8B8G8R8,
  // A8L8 and alpha alone (which PNG stores as RGBA).
  E_PIXEL_FORMAT work = format;
  if ((flags & pixel_format::EF_PACKED) || format == EPF_A8B8G8R8 || format == EPF_A8)
    work = (flags & pixel_format::EF_ALPHA) ? EPF_R8G8B8A8 : EPF_R8G8B8;
  else if (format == EPF_B8G8R8)
    work = EPF_R8G8B8;
  else if (format == EPF_A8L8)
    work = EPF_L8A8;
  const uint32_t width = uint32_t(image->getWidth()), height = uint32_t(image->getHeight());
  // Taken from work, which may differ from format: A8L8 has become L8A8, hence grey with alpha, 2
  // channels of 8 bits, which matches its 16 bits a pixel in the check below.
  const uint32_t workFlags = pixel_format::getFlags(work);
  const bool alpha = (workFlags & pixel_format::EF_ALPHA) != 0, luminance = (workFlags & pixel_format::EF_LUMINANCE) != 0;
  const int colourType = alpha && luminance ? PNG_COLOR_TYPE_GRAY_ALPHA
                         : alpha            ? PNG_COLOR_TYPE_RGB_ALPHA
                         : luminance        ? PNG_COLOR_TYPE_GRAY
                                            : PNG_COLOR_TYPE_RGB;
  const int depth = work == EPF_L16 ? 16 : 8;
  const uint32_t channels = colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                            : colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                            : colourType == PNG_COLOR_TYPE_GRAY      ? 1
                                                                     : 3;
  // libpng reads channels x depth bits a pixel: the source must hold exactly that.
  if (channels * depth != pixel_format::getBitsPerPixel(work)) {
    os::Printer::log("PGNWriter: can only handle fixed bit width RGB/L+A formats", ELOG_ERROR);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_cpexcept_error_write, nullptr);
  if (!png) {
    os::Printer::log("PNGWriter: Internal PNG create write struct failure\n", name, ELOG_ERROR);
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    os::Printer::log("PNGWriter: Internal PNG create info struct failure\n", name, ELOG_ERROR);
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  unsigned char* volatile converted = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    delete[] rows;
    delete[] converted;
    return false;
  }
  png_set_write_fn(png, file, user_write_data_fcn, nullptr);
  const unsigned char* pixels = static_cast<const unsigned char*>(image->getData());
  uint32_t pitch = image->getPitch();
  if (work != format) {
    pitch = pixel_format::computePitch(work, width);
    converted = new (std::nothrow) unsigned char[size_t(pitch) * height + 1];
    if (!converted) {
      os::Printer::log("PNGWriter: Internal PNG create image failure\n", name, ELOG_ERROR);
      png_destroy_write_struct(&png, &info);
      return false;
    }
    if (!pixel_format::convert(format, pixels, image->getPitch(), work, converted, pitch, width, height, false))
      png_error(png, "conversion failed");
    // Points into converted, so that buffer has to live until png_write_png has returned.
    pixels = converted;
  }
  png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  rows = new (std::nothrow) png_bytep[height ? height : 1];
  if (!rows) {
    os::Printer::log("PNGWriter: Internal PNG create row pointers failure\n", name, ELOG_ERROR);
    png_destroy_write_struct(&png, &info);
    delete[] converted;
    return false;
  }
  // The cast only satisfies libpng's row type: writing copies each row into libpng's own buffer
  // before transforming it, so the image is not altered.
  for (uint32_t y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(pixels + size_t(y) * pitch);
  // Stores the pointer without copying the array or taking ownership, so rows is freed here, after
  // the write.
  png_set_rows(png, info, rows);
  // The transforms reorder bytes during the write: for A8R8G8B8, FF 10 20 30 goes out as 10 20 30
  // FF, and for B8G8R8A8 blue and red are exchanged.
  int transforms = PNG_TRANSFORM_IDENTITY;
  if (work == EPF_A8R8G8B8) transforms = PNG_TRANSFORM_SWAP_ALPHA;
  if (work == EPF_B8G8R8A8) transforms = PNG_TRANSFORM_BGR;
  // The engine's 16-bit samples are little-endian; PNG's are big-endian.
  if (work == EPF_L16) transforms = PNG_TRANSFORM_SWAP_ENDIAN;
  // Writes the header, the rows and the end chunk in one call, so all settings must be in place. A
  // failure jumps away and leaves the bytes already written in the file.
  png_write_png(png, info, transforms, nullptr);
  png_destroy_write_struct(&png, &info);
  delete[] rows;
  delete[] converted;
  return true;
}

IImageLoader* createImageLoaderPNG() { return new CImageLoaderPng(); }
IImageWriter* createImageWriterPNG() { return new CImageWriterPNG(); }

}  // namespace video
}  // namespace strova
