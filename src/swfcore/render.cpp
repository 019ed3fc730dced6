/*
 * Passes each bitmap request to the current s_render_handler, looked up at every call, and returns
 * what the handler gives. The mask rectangle is separate state that does not depend on a handler.
 */
#include "swfcore/render.h"

#include "base/membuf.h"
#include "swfcore/render_handler.h"

namespace swfcore {
namespace render {

namespace {

rect s_mask_bound;

bitmap_info* placeholder() { return new (swf::MEMHINT_DEFAULT) bogus_bi(); }

}  // namespace

bitmap_info* create_bitmap_info_empty() {
  if (!s_render_handler) return placeholder();
  // The texels live on the stack, so the handler has to copy them before it returns.
  unsigned char texels[4] = {255, 0, 0, 0};
  return s_render_handler->create_bitmap_info_alpha(2, 2, texels);
}

bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) {
  if (!s_render_handler) return placeholder();
  return s_render_handler->create_bitmap_info_alpha(width, height, data);
}

bitmap_info* create_bitmap_info_rgb(image_rgb* image) {
  if (!s_render_handler) return placeholder();
  return s_render_handler->create_bitmap_info_rgb(image);
}

bitmap_info* create_bitmap_info_rgba(image_rgba* image) {
  if (!s_render_handler) return placeholder();
  return s_render_handler->create_bitmap_info_rgba(image);
}

bitmap_info* create_bitmap_info_texture(strova::video::ITexture* texture) {
  if (!s_render_handler) return placeholder();
  return s_render_handler->create_bitmap_info_texture(texture);
}

// Ownership of data passes in on both paths, so the caller must not delete it afterwards, even
// when it gets a placeholder.
bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data) {
  if (!s_render_handler) {
    delete data;  // the bitmap takes the image file over; a placeholder has no use for it
    return placeholder();
  }
  return s_render_handler->create_bitmap_info_native(width, height, data);
}

void* create_video_handler() { return s_render_handler ? s_render_handler->create_video_handler() : nullptr; }

void set_mask_bound(const rect& bound) { s_mask_bound = bound; }
// Returns a reference to the shared rectangle: a later set or reset changes what the holder of the
// reference sees.
const rect& get_mask_bound() { return s_mask_bound; }
void reset_mask_bound() { s_mask_bound = rect(); }

}  // namespace render
}  // namespace swfcore
