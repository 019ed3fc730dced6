/*
 * Implements a renderer that draws nothing: a method logs its name first and then, for some calls,
 * stores the arguments for a test to inspect. The bitmap factories all go through make(), so what
 * they return can be cast down to RecordedBitmap to read its size and texels. Pixel data is copied
 * into the bitmap, so a test can look at it after the source image is gone. The handler keeps no
 * list of the bitmaps it creates; they belong to whoever asked for them.
 */
#include "RecordingRenderHandler.h"

#include "base/image.h"
#include "base/membuf.h"

using namespace swfcore;

namespace kestrtest {

namespace {
// The static_cast to RecordedBitmap in the factories below relies on this function creating no
// other type.
bitmap_info* make(int width, int height) { return new (swf::MEMHINT_DEFAULT) RecordedBitmap(width, height); }

// The image's pixels, rows packed.
bitmap_info* make_from(image_base* image, int bytes_per_pixel) {
  RecordedBitmap* b = static_cast<RecordedBitmap*>(make(image->m_width, image->m_height));
  // Set to match the source format, so that a later lock() computes the same size as the texels
  // copied here.
  b->bytesPerPixel = bytes_per_pixel;
  // An image without pixels still gives a bitmap of its size, with texels left empty.
  if (!image->m_data) return b;
  for (int y = 0; y < image->m_height; ++y) {
    // Rows are fetched one at a time because the image may pad them. Copying width times
    // bytes_per_pixel drops the padding: an RGB image 3 pixels wide adds 9 bytes a row.
    const unsigned char* row = scanline(image, y);
    b->texels.insert(b->texels.end(), row, row + image->m_width * bytes_per_pixel);
  }
  return b;
}
}  // namespace

bitmap_info* RecordingRenderHandler::create_bitmap_info_empty() {
  calls.push_back("create_bitmap_info_empty");
  return make(0, 0);
}

bitmap_info* RecordingRenderHandler::create_bitmap_info_alpha(int width, int height, unsigned char* data) {
  calls.push_back("create_bitmap_info_alpha");
  RecordedBitmap* b = static_cast<RecordedBitmap*>(make(width, height));
  // One byte a pixel; with the default of 4, a later lock() would grow the texels to four times
  // the alpha data.
  b->bytesPerPixel = 1;
  // Null data or an empty size leaves the texels empty, while the bitmap keeps the width and
  // height it was given.
  if (data && width > 0 && height > 0) b->texels.assign(data, data + width * height);
  return b;
}

bitmap_info* RecordingRenderHandler::create_bitmap_info_rgb(image_rgb* image) {
  calls.push_back("create_bitmap_info_rgb");
  return make_from(image, 3);
}

bitmap_info* RecordingRenderHandler::create_bitmap_info_rgba(image_rgba* image) {
  calls.push_back("create_bitmap_info_rgba");
  return make_from(image, 4);
}

// The texture is not looked at: the result is a 0 by 0 bitmap whose texture member stays null
// until set_texture.
bitmap_info* RecordingRenderHandler::create_bitmap_info_texture(strova::video::ITexture*) {
  calls.push_back("create_bitmap_info_texture");
  return make(0, 0);
}

// The texels hold data->size() bytes of the file as it came, a count unrelated to width and
// height. A lock() on such a bitmap would resize them to width * height * 4, cutting or
// zero-extending the file.
bitmap_info* RecordingRenderHandler::create_bitmap_info_native(int width, int height, const membuf* data) {
  calls.push_back("create_bitmap_info_native");
  RecordedBitmap* bitmap = static_cast<RecordedBitmap*>(make(width, height));
  // The bitmap takes the image file over: its bytes are kept as the texels.
  if (data) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data->data());
    bitmap->texels.assign(bytes, bytes + data->size());
    // Ownership passes to this call, so the caller must not use data afterwards; the bytes have
    // been copied by now.
    delete data;
  }
  return bitmap;
}

// The texels stay empty until the first lock() sizes them.
bitmap_info* RecordingRenderHandler::create_bitmap_info_target(int width, int height) {
  calls.push_back("create_bitmap_info_target");
  return make(width, height);
}

// Callers get null, so there is no video handler to work with under this renderer.
void* RecordingRenderHandler::create_video_handler() {
  calls.push_back("create_video_handler");
  return nullptr;
}

void RecordingRenderHandler::begin_display(rgba, int, int, int, int, float, float, float, float) {
  calls.push_back("begin_display");
}
void RecordingRenderHandler::end_display() { calls.push_back("end_display"); }
void RecordingRenderHandler::set_blend_mode(blend_mode::id mode) {
  calls.push_back("set_blend_mode");
  // Just the latest mode is kept; earlier changes show up as repeated names in calls.
  blend = mode;
}
void RecordingRenderHandler::set_target(bitmap_info*) { calls.push_back("set_target"); }
void RecordingRenderHandler::clear_frame_buffer() { calls.push_back("clear_frame_buffer"); }
// The output buffer is left as it was, so a test must not expect pixels in it.
void RecordingRenderHandler::read_frame_buffer(int, int, int, int, unsigned char*) {
  calls.push_back("read_frame_buffer");
}
void RecordingRenderHandler::set_wire_frame(bool) { calls.push_back("set_wire_frame"); }
void RecordingRenderHandler::set_buffer_capacity(buffer_mode, int) { calls.push_back("set_buffer_capacity"); }
void RecordingRenderHandler::set_context(player_context* c) {
  calls.push_back("set_context");
  // The pointer is stored as given and not owned.
  context = c;
}
void RecordingRenderHandler::set_render_cache(render_cache*) { calls.push_back("set_render_cache"); }
void RecordingRenderHandler::set_matrix(const matrix&) { calls.push_back("set_matrix"); }
void RecordingRenderHandler::set_cxform(const cxform&) { calls.push_back("set_cxform"); }
void RecordingRenderHandler::draw_mesh_strip(const void*, int) { calls.push_back("draw_mesh_strip"); }
void RecordingRenderHandler::draw_triangle_list(const void*, int, const unsigned short*, int) {
  calls.push_back("draw_triangle_list");
}
void RecordingRenderHandler::draw_line_strip(const void*, int) { calls.push_back("draw_line_strip"); }
void RecordingRenderHandler::draw(render_cache*) { calls.push_back("draw"); }
// Adds nothing to fills and removes nothing, so a disabled side is visible in calls alone.
void RecordingRenderHandler::fill_style_disable(int) { calls.push_back("fill_style_disable"); }
void RecordingRenderHandler::fill_style_color(int side, const rgba& color) {
  calls.push_back("fill_style_color");
  // The null bitmap marks a colour fill, and the wrap of -1 fills the slot that has no meaning for
  // it.
  fills.push_back({side, color, nullptr, matrix(), -1});
}
void RecordingRenderHandler::fill_style_bitmap(int side, bitmap_info* bitmap, const matrix& m, bitmap_wrap_mode wrap) {
  calls.push_back("fill_style_bitmap");
  // The colour is a default rgba here; the bitmap pointer is stored raw, so it must still be alive
  // when a test follows it.
  fills.push_back({side, rgba(), bitmap, m, wrap});
}
void RecordingRenderHandler::line_style_disable() { calls.push_back("line_style_disable"); }
void RecordingRenderHandler::line_style_color(rgba color) {
  calls.push_back("line_style_color");
  lineColors.push_back(color);
}
void RecordingRenderHandler::line_style_width(float width) {
  calls.push_back("line_style_width");
  lineWidths.push_back(width);
}
void RecordingRenderHandler::draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv,
                                         rgba color) {
  calls.push_back("draw_bitmap");
  // The matrix, rectangles and colour are copied, so the caller may reuse its own for the next
  // draw.
  drawn.push_back({m, bitmap, coords, uv, color});
}
void RecordingRenderHandler::set_antialiased(bool) { calls.push_back("set_antialiased"); }
void RecordingRenderHandler::begin_submit_mask() { calls.push_back("begin_submit_mask"); }
void RecordingRenderHandler::end_submit_mask() { calls.push_back("end_submit_mask"); }
void RecordingRenderHandler::disable_mask() { calls.push_back("disable_mask"); }
// Answers true for any rectangle, so code that skips invisible shapes goes on to draw and its
// calls get recorded.
bool RecordingRenderHandler::is_visible(const rect&) {
  calls.push_back("is_visible");
  return true;
}
void RecordingRenderHandler::open() { calls.push_back("open"); }

}  // namespace kestrtest
