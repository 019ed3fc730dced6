// JPEG entry points. This system has no JPEG codec in the player: every entry point logs
// and answers null. The SWF JPEG tags make empty bitmaps instead of calling these.
#pragma once

#include "base/image.h"

namespace swfcore {

class bx_file;

namespace jpeg {

class input {
 public:
  SWF_PLAYER_ALLOCATED
  virtual ~input() {}
  static input* create(bx_file* in);
  static input* create_swf_jpeg2_header_only(bx_file* in);
};

class output {
 public:
  SWF_PLAYER_ALLOCATED
  virtual ~output() {}
  static output* create(bx_file* out, int width, int height, int quality);
};

}  // namespace jpeg

image_rgb* read_jpeg(bx_file* in);
image_rgb* read_jpeg(const char* filename);
image_rgb* read_swf_jpeg2(bx_file* in);
image_rgb* read_swf_jpeg2_with_tables(jpeg::input* loader);
image_rgba* read_swf_jpeg3(bx_file* in);

}  // namespace swfcore
