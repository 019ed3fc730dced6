// The player's one drawing back end. The player never draws by itself: every step of a
// frame (transforms, styles, strips, triangle lists, lines, textured quads, masks, blend
// modes) is a call on the installed handler, s_render_handler, and every caller skips its
// call when none is installed. Bitmaps come from the same handler, or are placeholders
// (render::bogus_bi) without one.
#pragma once

#include "swfcore/effect.h"

namespace strova {
namespace video {
class ITexture;
}
}  // namespace strova

namespace swfcore {

class bitmap_info;
class image_rgb;
class image_rgba;
class membuf;
class player_context;
class render_cache;
struct cxform;
struct matrix;
struct rect;
struct rgba;

class render_handler {
 public:
  // How the vertex batch is reused: 0 starts again at vertex 0 after each flush, 1 appends
  // so that nothing drawn in a frame is overwritten.
  enum buffer_mode { BUFFER_RESTART = 0, BUFFER_APPEND = 1 };
  enum bitmap_wrap_mode { WRAP_REPEAT = 0, WRAP_CLAMP = 1 };
  enum cursor_type { SYSTEM_CURSOR = 0, ACTIVE_CURSOR = 1 };
  typedef int orientation_mode;

  virtual ~render_handler() {}

  virtual bitmap_info* create_bitmap_info_empty() = 0;
  // width × height bytes in rows of width, copied at once; data may be null.
  virtual bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) = 0;
  virtual bitmap_info* create_bitmap_info_rgb(image_rgb* image) = 0;
  virtual bitmap_info* create_bitmap_info_rgba(image_rgba* image) = 0;
  // Takes a reference to the texture; the size is the texture's.
  virtual bitmap_info* create_bitmap_info_texture(strova::video::ITexture* texture) = 0;
  // Over an image file held in memory, decoded when first laid out.
  virtual bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data) = 0;
  // A bitmap that can be drawn into (set_target).
  virtual bitmap_info* create_bitmap_info_target(int width, int height) = 0;
  // The back end's video decoder; null when video is not supported.
  virtual void* create_video_handler() = 0;

  // Starts a frame in the given pixel rectangle of the current target; movie coordinates
  // x0..x1, y0..y1 (twips) fill it.
  virtual void begin_display(rgba background, int viewport_x, int viewport_y, int viewport_width,
                             int viewport_height, float x0, float x1, float y0, float y1) = 0;
  virtual void end_display() = 0;
  virtual void set_blend_mode(blend_mode::id mode) = 0;
  // A target bitmap: draw into it from now on; null: back to the previous target.
  virtual void set_target(bitmap_info* target) = 0;
  virtual void clear_frame_buffer() = 0;
  // width × height pixels of 4 bytes from the current target into out.
  virtual void read_frame_buffer(int x, int y, int width, int height, unsigned char* out) = 0;
  virtual void set_wire_frame(bool on) = 0;
  virtual void set_buffer_capacity(buffer_mode mode, int vertex_count) = 0;
  // The context of the player about to draw; null after its frame.
  virtual void set_context(player_context* context) = 0;
  // Every draw_bitmap from now on is also recorded into cache, emptied first; null stops.
  virtual void set_render_cache(render_cache* cache) = 0;
  // Geometry coordinates (twips) to movie coordinates.
  virtual void set_matrix(const matrix& m) = 0;
  // Applied by the following fill_style_color, fill_style_bitmap and line_style_color.
  virtual void set_cxform(const cxform& cx) = 0;
  // Pairs of 32-bit floats x, y in twips, painted with fill side 0.
  virtual void draw_mesh_strip(const void* coords, int vertex_count) = 0;
  virtual void draw_triangle_list(const void* coords, int vertex_count, const unsigned short* indices,
                                  int index_count) = 0;
  virtual void draw_line_strip(const void* coords, int vertex_count) = 0;
  virtual void draw(render_cache* cache) = 0;
  virtual void fill_style_disable(int fill_side) = 0;
  virtual void fill_style_color(int fill_side, const rgba& color) = 0;
  // The matrix maps geometry coordinates to bitmap pixels.
  virtual void fill_style_bitmap(int fill_side, bitmap_info* bitmap, const matrix& m, bitmap_wrap_mode wrap) = 0;
  virtual void line_style_disable() = 0;
  virtual void line_style_color(rgba color) = 0;
  virtual void line_style_width(float width) = 0;
  // One textured quad: the corners of coords (twips, through m) take the corners of uv;
  // the colour modulates the texture.
  virtual void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv,
                           rgba color) = 0;
  virtual void set_antialiased(bool on) = 0;
  virtual void begin_submit_mask() = 0;
  virtual void end_submit_mask() = 0;
  virtual void disable_mask() = 0;
  virtual void flush() {}
  virtual void set_cursor(cursor_type) {}
  virtual bool is_visible(const rect& bound) = 0;
  virtual void open() = 0;
  // Releases every texture the back end still refers to.
  virtual void reset() {}
  virtual void set_orientation(orientation_mode) {}
  virtual orientation_mode get_orientation() { return 0; }
  // Whether mesh vertices are snapped to whole pixels (text fields set it before drawing).
  virtual void set_snap_to_pixels(bool) {}
  virtual void begin_display_callback() {}
  virtual void end_display_callback() {}
};

// The installed back end, null when none; not owned by the player.
extern render_handler* s_render_handler;

}  // namespace swfcore
