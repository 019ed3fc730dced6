// JPEG files through libjpeg (6b API): decoded to R8G8B8 from memory, written from any
// uncompressed format at a quality of 1 to 100 (0: 75). libjpeg's error exit jumps back to
// the adapter (setjmp/longjmp), which frees what it holds; truncated data ends with an
// end-of-image marker that the source supplies itself.
#pragma once

#include <cstddef>

#include "video/image/IImageLoader.h"
#include "video/image/IImageWriter.h"

struct jpeg_decompress_struct;
struct jpeg_common_struct;

namespace strova {
namespace video {

class CImageLoaderJPG : public IImageLoader {
 public:
  bool isALoadableFileExtension(const char* fileName) const override;
  bool isALoadableFileFormat(io::IReadFile* file) const override;
  boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;

  // The memory source's callbacks.
  static void init_source(jpeg_decompress_struct* cinfo);
  static int fill_input_buffer(jpeg_decompress_struct* cinfo);
  static void skip_input_data(jpeg_decompress_struct* cinfo, long count);
  static void term_source(jpeg_decompress_struct* cinfo);
  // The error manager's callbacks.
  static void output_message(jpeg_common_struct* cinfo);
  static void error_exit(jpeg_common_struct* cinfo);
};

namespace detail {
// Blocks of libjpeg's memory pools currently held; 0 whenever no codec is running.
uint32_t jpegBackendBlockCount();
// Blocks handed out since the program started.
uint32_t jpegBackendAllocationCount();
}  // namespace detail

class CImageWriterJPG : public IImageWriter {
 public:
  bool isAWriteableFileExtension(const char* fileName) const override;
  bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image, uint32_t quality) const override;
};

}  // namespace video
}  // namespace strova
