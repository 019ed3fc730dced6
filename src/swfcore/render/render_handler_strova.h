// The player's drawing back end over the engine's video driver. Geometry is transformed on
// the CPU by the current matrix into movie coordinates (twips), coloured by the current
// style (colour transforms applied on the CPU) and queued into one vertex batch, drawn when
// its texture, blend mode, primitive type or mask state changes; lines are drawn at once.
// The frame's projection and view map the movie's frame rectangle onto the viewport. Every
// blend mode has its own material from the effect "_1_-_Default-fx" of
// "swfcore_effects.bdae"; solid fills draw with a small white alpha texture, so one material
// serves colour and bitmap fills. Masks live in the depth buffer alone: each mask opened in
// a frame writes its region at a new depth and masked content passes an "Equal" depth test;
// nested masks are intersected with the enclosing one on the CPU.
//
//   render_handler* h = create_render_handler_strova(driver);   // once, then installed
//   h->begin_display(background, 0, 0, w, h, 0, 9600, 0, 6400);
//   ... the player draws ...
//   h->end_display();       // the driver's transforms, viewport and states come back
//
// Render thread only.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "base/array.h"
#include "core/CMatrix4.h"
#include "core/rect.h"
#include "swfcore/render/bitmap_info_ogl.h"
#include "swfcore/render/buffered_renderer.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/point.h"
#include "swfcore/rect.h"
#include "swfcore/render_handler.h"
#include "swfcore/rgba.h"
#include "swfcore/shape/triangle_intersector.h"
#include "video/driver/SDriverRenderState.h"

namespace swfcore {

class render_handler_strova : public render_handler {
 public:
  typedef BufferedRenderer::Vertex Vertex;

  struct fill_style {
    enum mode { NONE = 0, SOLID = 1, BITMAP_REPEAT = 2, BITMAP_CLAMP = 3 };

    // Textures the vertices (positions still in geometry coordinates) and gives them the
    // style's colour; a texture change flushes the batch first.
    void apply(strova::video::IVideoDriver* driver, BufferedRenderer& batch, Vertex* vertices, int count) const;
    // The colour-transform copy, the multipliers as colour and the additive flag.
    void take_cxform(const cxform& cx);

    int32_t m_mode = NONE;
    rgba m_color;
    bitmap_info* m_bitmap = nullptr;  // no reference held
    matrix m_bitmap_matrix;
    cxform m_bitmap_cxform;
    bool m_has_additive = false;
    float m_width = 0.0f;  // line style only, twips
  };

  static const int INITIAL_SCRATCH_VERTICES = 256;
  static const int MASK_BLEND_MODE = 15;
  static const uint8_t s_no_bitmap_data[16];

  explicit render_handler_strova(strova::video::IVideoDriver* driver);
  ~render_handler_strova() override;
  render_handler_strova(const render_handler_strova&) = delete;
  render_handler_strova& operator=(const render_handler_strova&) = delete;

  bitmap_info* create_bitmap_info_empty() override;
  bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char* data) override;
  bitmap_info* create_bitmap_info_rgb(image_rgb* image) override;
  bitmap_info* create_bitmap_info_rgba(image_rgba* image) override;
  bitmap_info* create_bitmap_info_texture(strova::video::ITexture* texture) override;
  bitmap_info* create_bitmap_info_native(int width, int height, const membuf* data) override;
  bitmap_info* create_bitmap_info_target(int width, int height) override;
  void* create_video_handler() override { return nullptr; }

  void begin_display(rgba background, int viewport_x, int viewport_y, int viewport_width, int viewport_height,
                     float x0, float x1, float y0, float y1) override;
  void end_display() override;
  void set_blend_mode(blend_mode::id mode) override;
  void set_target(bitmap_info* target) override;
  void clear_frame_buffer() override {}
  void read_frame_buffer(int, int, int, int, unsigned char*) override {}
  void set_wire_frame(bool on) override { m_batch.set_wire_frame(on); }
  void set_buffer_capacity(buffer_mode mode, int vertex_count) override {
    m_batch.set_buffer_capacity(mode, vertex_count);
  }
  void set_context(player_context* context) override;
  void set_render_cache(render_cache* cache) override;
  void set_matrix(const matrix& m) override { m_matrix = m; }
  void set_cxform(const cxform& cx) override { m_cxform = cx; }
  void draw_mesh_strip(const void* coords, int vertex_count) override;
  void draw_triangle_list(const void* coords, int vertex_count, const unsigned short* indices,
                          int index_count) override;
  void draw_line_strip(const void* coords, int vertex_count) override;
  void draw(render_cache* cache) override;
  void fill_style_disable(int fill_side) override;
  void fill_style_color(int fill_side, const rgba& color) override;
  void fill_style_bitmap(int fill_side, bitmap_info* bitmap, const matrix& m, bitmap_wrap_mode wrap) override;
  void line_style_disable() override { m_line_style.m_mode = fill_style::NONE; }
  void line_style_color(rgba color) override;
  void line_style_width(float width) override { m_line_style.m_width = width; }
  void draw_bitmap(const matrix& m, bitmap_info* bitmap, const rect& coords, const rect& uv, rgba color) override;
  void set_antialiased(bool) override {}
  void begin_submit_mask() override;
  void end_submit_mask() override;
  void disable_mask() override;
  void flush() override { m_batch.flush(); }
  bool is_visible(const rect& bound) override;
  void open() override {}
  void reset() override;
  orientation_mode get_orientation() override { return 0; }
  void set_snap_to_pixels(bool on) override { m_snap_to_pixels = on; }
  void begin_display_callback() override { m_batch.flush(); }
  void end_display_callback() override;

  // Transforms, colours and queues one mesh of fill side 0 (through the mask collection).
  void draw_mesh_primitive(strova::video::E_PRIMITIVE_TYPE type, const void* coords, int count,
                           const unsigned short* indices, int index_count);
  // While a mask is submitted, collects the geometry's triangles; true when an inner mask's
  // geometry was taken over (intersected with the enclosing region) and must not be queued.
  bool process_mask_intersection(const Vertex* vertices, int count, const unsigned short* indices, int index_count,
                                 strova::video::E_PRIMITIVE_TYPE type);
  // Writes the current mask level's region into the depth buffer.
  void render_mask_intersection();
  // Mask state 0 (none), 1 (submitting) or 2 (masked content) on the batch's material.
  void apply_mask_state(int state);

  bool m_snap_to_pixels;
  player_context* m_context;
  render_cache* m_render_cache;
  strova::video::IVideoDriver* m_driver;
  strova::video::detail::driver::SRenderState m_saved_render_state;
  strova::core::CMatrix4<float> m_saved_projection, m_saved_view, m_saved_world;
  strova::core::rect<int> m_saved_viewport;
  strova::core::CMatrix4<float> m_projection, m_view, m_world;
  BufferedRenderer m_batch;
  bool m_saved_batching;
  float m_frame_width, m_frame_height;
  matrix m_matrix;
  cxform m_cxform;
  int32_t m_mask_level;
  float m_mask_depth;
  array<array<point>> m_mask_triangles;
  array<point> m_new_mask_triangles;
  triangle_intersector m_intersector;
  int32_t m_scratch_capacity;
  Vertex* m_scratch_vertices;
  boost::intrusive_ptr<strova::video::CVertexStreams> m_scratch_streams;
  bitmap_info_ogl m_no_bitmap;
  fill_style m_fill_styles[2];
  fill_style m_line_style;

 private:
  void grow_scratch(int vertex_count);
  void load_blend_materials();
  // The flushed batch's texture becomes the bitmap's (laid out first when asked).
  void use_texture(bitmap_info* bitmap, bool lay_out);
};

// A handler over the driver (an IVideoDriver* passed as void*).
render_handler* create_render_handler_strova(void* driver);

}  // namespace swfcore
