// A render handler for tests: every call is appended to calls by name; bitmaps it makes
// are RecordedBitmap objects keeping their size and texels (alpha, RGB or RGBA, rows packed); draw_bitmap,
// the fills and the line colours and widths keep their arguments. Install it with InstalledRenderHandler, which puts the previous one back.
#pragma once

#include <string>
#include <vector>

#include "swfcore/bitmap_info.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/rect.h"
#include "swfcore/render_handler.h"
#include "swfcore/rgba.h"

namespace kestrtest {

// A bitmap held in plain memory. The members are public so that a test can read them directly, or
// prepare them before passing the bitmap to the code under test.
class RecordedBitmap : public swfcore::bitmap_info {
 public:
  RecordedBitmap(int width, int height) : width(width), height(height) {}
  int get_width() const override { return width; }
  int get_height() const override { return height; }
  // Changes the size alone; the texels keep their old length until the next lock().
  void set_dimension(int w, int h) override { width = w, height = h; }
  // Stored as a raw pointer, with no reference taken on the texture.
  void set_texture(strova::video::ITexture* t) override { texture = t; }
  void set_writable() override { writable = true; }
  // The texels, sized to the bitmap at bytesPerPixel, written in place.
  unsigned char* lock() override {
    // A 4 by 2 bitmap at 4 bytes a pixel gets 32 bytes. Resizing keeps the existing leading bytes
    // and zeroes added ones, so a second lock() at the same size shows what was written before.
    // The cast comes first so that the product is computed in size_t.
    texels.resize(static_cast<size_t>(width) * height * bytesPerPixel);
    ++locks;
    // A bitmap of zero area gives null, so callers must check before writing. Otherwise the
    // pointer holds until texels is next resized or reassigned.
    return texels.empty() ? nullptr : texels.data();
  }
  // Just counts; comparing unlocks with locks shows whether the code under test paired them.
  void unlock() override { ++unlocks; }
  int width, height;
  // Used by lock() to size the texels; the alpha and RGB factories change it to 1 and 3.
  int bytesPerPixel = 4;
  int locks = 0, unlocks = 0;
  bool writable = false;
  strova::video::ITexture* texture = nullptr;
  std::vector<unsigned char> texels;
};

// The arguments of one draw_bitmap call. The bitmap is a bare pointer, good for comparing identity
// even when its contents are not needed.
struct DrawnBitmap {
  swfcore::matrix m;
  swfcore::bitmap_info* bitmap;
  swfcore::rect coords, uv;
  swfcore::rgba color;
};

// One fill set by fill_style_color (bitmap null) or fill_style_bitmap.
struct SetFill {
  // The side number exactly as the caller passed it.
  int side;
  swfcore::rgba color;
  swfcore::bitmap_info* bitmap;
  swfcore::matrix m;
  // The bitmap_wrap_mode as an int, or -1 for a colour fill.
  int wrap;
};

// The vectors grow for the life of the handler and nothing here empties them, so a test that
// checks one phase clears them first or compares from a remembered size.
class RecordingRenderHandler : public swfcore::render_handler {
 public:
  // Gives the order across different kinds of call. The argument vectors keep the order within
  // their own kind: the second "draw_bitmap" in here belongs to drawn[1].
  std::vector<std::string> calls;
  std::vector<DrawnBitmap> drawn;
  std::vector<SetFill> fills;
  std::vector<swfcore::rgba> lineColors;
  std::vector<float> lineWidths;
  // The context last set, or null before the first set_context; not owned.
  swfcore::player_context* context = nullptr;
  // The id of the last blend mode set; -1 means set_blend_mode has not been called yet.
  int blend = -1;

  swfcore::bitmap_info* create_bitmap_info_empty() override;
  swfcore::bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) override;
  swfcore::bitmap_info* create_bitmap_info_rgb(swfcore::image_rgb* image) override;
  swfcore::bitmap_info* create_bitmap_info_rgba(swfcore::image_rgba* image) override;
  swfcore::bitmap_info* create_bitmap_info_texture(strova::video::ITexture* texture) override;
  swfcore::bitmap_info* create_bitmap_info_native(int width, int height, const swfcore::membuf* data) override;
  swfcore::bitmap_info* create_bitmap_info_target(int width, int height) override;
  void* create_video_handler() override;
  void begin_display(swfcore::rgba, int, int, int, int, float, float, float, float) override;
  void end_display() override;
  void set_blend_mode(swfcore::blend_mode::id mode) override;
  void set_target(swfcore::bitmap_info*) override;
  void clear_frame_buffer() override;
  void read_frame_buffer(int, int, int, int, unsigned char*) override;
  void set_wire_frame(bool) override;
  void set_buffer_capacity(buffer_mode, int) override;
  void set_context(swfcore::player_context* c) override;
  void set_render_cache(swfcore::render_cache*) override;
  void set_matrix(const swfcore::matrix&) override;
  void set_cxform(const swfcore::cxform&) override;
  void draw_mesh_strip(const void*, int) override;
  void draw_triangle_list(const void*, int, const unsigned short*, int) override;
  void draw_line_strip(const void*, int) override;
  void draw(swfcore::render_cache*) override;
  void fill_style_disable(int) override;
  void fill_style_color(int, const swfcore::rgba&) override;
  void fill_style_bitmap(int, swfcore::bitmap_info*, const swfcore::matrix&, bitmap_wrap_mode) override;
  void line_style_disable() override;
  void line_style_color(swfcore::rgba) override;
  void line_style_width(float) override;
  void draw_bitmap(const swfcore::matrix& m, swfcore::bitmap_info* bitmap, const swfcore::rect& coords,
                   const swfcore::rect& uv, swfcore::rgba color) override;
  void set_antialiased(bool) override;
  void begin_submit_mask() override;
  void end_submit_mask() override;
  void disable_mask() override;
  bool is_visible(const swfcore::rect&) override;
  void open() override;
};

// Installs a handler as s_render_handler for a scope.
class InstalledRenderHandler {
 public:
  // The old handler is saved in the initialiser, before the body overwrites the global. The new
  // one is not owned and must outlive this object.
  explicit InstalledRenderHandler(swfcore::render_handler* handler) : m_previous(swfcore::s_render_handler) {
    swfcore::s_render_handler = handler;
  }
  // Nested scopes must end in reverse order: with A installed and then B, ending B brings back A,
  // and ending A brings back what came before. Destroying them the other way round would leave A
  // installed.
  ~InstalledRenderHandler() { swfcore::s_render_handler = m_previous; }
  // Copying is off because a copy would put the previous handler back a second time, at the end of
  // its own scope.
  InstalledRenderHandler(const InstalledRenderHandler&) = delete;
  InstalledRenderHandler& operator=(const InstalledRenderHandler&) = delete;

 private:
  swfcore::render_handler* m_previous;
};

}  // namespace kestrtest
