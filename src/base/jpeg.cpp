/*
 * Answers JPEG requests with null: the factories assert and create nothing, and the readers that
 * call them pass the null on.
 */
#include "base/jpeg.h"

#include "base/bx_assert.h"
#include "base/bx_file.h"

namespace swfcore {
namespace jpeg {

input* input::create(bx_file*) {
  BX_ASSERT(false);  // no JPEG decoder in the player
  return nullptr;
}

input* input::create_swf_jpeg2_header_only(bx_file*) {
  BX_ASSERT(false);  // no JPEG decoder in the player
  return nullptr;
}

output* output::create(bx_file*, int, int, int) {
  BX_ASSERT(false);  // no JPEG encoder in the player
  return nullptr;
}

}  // namespace jpeg

image_rgb* read_jpeg(bx_file* in) {
  jpeg::input* decoder = jpeg::input::create(in);
  if (!decoder) return nullptr;
  // Any decoder obtained belongs to this function, which deletes it without reading pixels.
  delete decoder;
  return nullptr;
}

image_rgb* read_jpeg(const char* filename) {
  bx_file in(filename, "rb");
  // A file that failed to open returns here, before the assertion in input::create is reached.
  if (in.get_error() != bx_file::NO_ERROR) return nullptr;
  return read_jpeg(&in);
}

image_rgb* read_swf_jpeg2(bx_file* in) {
  jpeg::input* decoder = jpeg::input::create_swf_jpeg2_header_only(in);
  if (!decoder) return nullptr;
  delete decoder;
  return nullptr;
}

image_rgb* read_swf_jpeg2_with_tables(jpeg::input* loader) {
  // The loader is only checked for null; it is not deleted, so it stays with the caller.
  BX_ASSERT(loader);
  return nullptr;
}

image_rgba* read_swf_jpeg3(bx_file* in) {
  jpeg::input* decoder = jpeg::input::create_swf_jpeg2_header_only(in);
  if (!decoder) return nullptr;
  delete decoder;
  return nullptr;
}

}  // namespace swfcore
