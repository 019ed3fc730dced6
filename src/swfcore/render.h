// Bitmap creation through the installed render handler. Without one each function returns
// a new bogus_bi placeholder (reference count 0: the caller takes the first reference) and
// ignores its arguments.
#pragma once

#include "swfcore/bitmap_info.h"
#include "swfcore/rect.h"

namespace swfcore {

class image_rgb;
class image_rgba;
class membuf;

namespace render {

// No texture, size 0, draws nothing.
class bogus_bi : public bitmap_info {
 public:
  ~bogus_bi() override {}
};

// With a handler: its 2 × 2 alpha bitmap 255, 0, 0, 0 (only the top-left texel opaque).
bitmap_info* create_bitmap_info_empty();
bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data);
bitmap_info* create_bitmap_info_rgb(image_rgb* image);
bitmap_info* create_bitmap_info_rgba(image_rgba* image);
bitmap_info* create_bitmap_info_texture(strova::video::ITexture* texture);
bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data);
// Null without a handler.
void* create_video_handler();

// One process-wide rectangle, stored and returned.
void set_mask_bound(const rect& bound);
const rect& get_mask_bound();
// Back to the empty rectangle (tests).
void reset_mask_bound();

}  // namespace render
}  // namespace swfcore
