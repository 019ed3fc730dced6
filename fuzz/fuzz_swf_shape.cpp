// DefineShape bodies from outside: the first byte picks the tag type (DefineShape 1 to 4)
// and whether the body is a glyph outline (no bounds, no styles). The shape is read, drawn
// at a few scales into a recording render handler, hit-tested, its cache written and read
// back into a copy; the bytes after the body are read as a cache file into another copy,
// which is drawn too. Small shapes are also fed to both streaming tessellators.
#include <cstddef>
#include <cstdint>

#include "SwfFuzzPlayer.h"
#include "base/bx_file.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/tessellate/mesh_accepter.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/as/player.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/stream.h"
#include "swfcore/tessellate/trapezoid_accepter.h"

using namespace swfcore;

namespace {

// The cache writer does not look at its options.
const cache_options& no_options() {
  alignas(16) static unsigned char storage[16] = {};
  return *reinterpret_cast<const cache_options*>(storage);
}

struct null_trapezoids : tesselate::trapezoid_accepter {
  void emit_trapezoid(int, const tesselate::trapezoid&) override {}
  void emit_line_strip(int, const point*, int) override {}
};

struct null_triangles : tesselate_new::mesh_accepter {
  void begin_triangle_list(int, int) override {}
  void add_triangle_points(const point*, int) override {}
  void end_triangle_list() override {}
  void emit_line_strip(int, const point*, int) override {}
  void finish_shape() override {}
};

void draw(shape_character_def* shape, float scale) {
  matrix m;
  m.m_[0][0] = scale;
  m.m_[1][1] = scale;
  m.m_[0][2] = 100;
  shape->display(m, cxform::identity, 1.0f, shape->m_fill_styles, shape->m_line_styles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  player* s_player = fuzz_player();
  static const int k_tags[] = {2, 22, 32, 83};
  const int tag = k_tags[data[0] & 3];
  const bool with_style = (data[0] & 4) == 0;
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(s_player, 0, 1));

  bx_file file(bx_file::memory_buffer, static_cast<int>(size - 1), const_cast<uint8_t*>(data + 1));
  stream in(&file, false);
  smart_ptr<shape_character_def> shape(new (swf::MEMHINT_DEFAULT) shape_character_def(s_player));
  shape->read(&in, tag, with_style, m.get_ptr());
  const int used = in.get_position();

  for (float scale : {1.0f, 0.1f, 1.0f}) {
    draw(shape.get_ptr(), scale);
    handler.calls.clear();
    handler.fills.clear();
    handler.lineColors.clear();
    handler.lineWidths.clear();
  }
  rect bound;
  shape->compute_bound(&bound);
  shape->point_test_local(bound.m_x_min, bound.m_y_min);
  shape->point_test_local((bound.m_x_min + bound.m_x_max) / 2, (bound.m_y_min + bound.m_y_max) / 2);
  shape->point_test_local(static_cast<float>(data[size - 1]) * 20, static_cast<float>(data[0]) * 20);

  if (size <= 1024) {
    null_trapezoids trapezoids;
    shape->tesselate(15.0f, &trapezoids);
    null_triangles triangles;
    shape->tesselate_new(15.0f, &triangles);
  }

  // Written and read back.
  bx_file out(bx_file::memory_buffer);
  shape->output_cached_data(&out, no_options());
  out.set_position(0);
  smart_ptr<shape_character_def> copy(new (swf::MEMHINT_DEFAULT) shape_character_def(s_player));
  *copy = *shape;
  copy->input_cached_data(&out);
  draw(copy.get_ptr(), 1.0f);
  handler.calls.clear();

  // The rest of the input as a cache file.
  if (used >= 0 && static_cast<size_t>(used) < size - 1) {
    bx_file rest(bx_file::memory_buffer, static_cast<int>(size - 1 - used), const_cast<uint8_t*>(data + 1 + used));
    smart_ptr<shape_character_def> cached(new (swf::MEMHINT_DEFAULT) shape_character_def(s_player));
    *cached = *shape;
    cached->input_cached_data(&rest);
    for (float scale : {1.0f, 0.3f}) draw(cached.get_ptr(), scale);
  }
  return 0;
}
