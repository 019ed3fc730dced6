/*
 * Runs the ear clip over the caller's arrays. One adapter hands out the outlines through a
 * forward-only cursor and appends triangles to the result. A working record loads and joins the
 * outlines once, then cuts one ear per call until a search fails or the halt count runs out.
 */
#include "swfcore/tessellate/ear_clip_triangulate.h"

#include "swfcore/tessellate/ear_clip_wrapper.h"

namespace swfcore {
namespace ear_clip_triangulate {

long long ear_clip_array_io::get_total_float_count() const {
  long long total = 0;
  for (int i = 0; i < m_path_count; ++i) total += m_paths[i].size();
  return total;
}

const array<float>* ear_clip_array_io::read_next_path() {
  if (m_next_path >= m_path_count) return nullptr;
  return &m_paths[m_next_path++];
}

void ear_clip_array_io::reserve_triangles(int triangle_count) {
  BX_ASSERT(m_result);
  if (!m_result || triangle_count <= 0) return;
  // Triangles are appended, so the room needed starts from the current size: 12 floats held and 7
  // triangles to come make 54. The sum is taken in long long because six times the count can
  // exceed an int.
  long long wanted = static_cast<long long>(m_result->size()) + static_cast<long long>(triangle_count) * 6;
  if (wanted > m_result->capacity() && wanted < 0x40000000) m_result->reserve(static_cast<int>(wanted));
}

void ear_clip_array_io::add_triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  BX_ASSERT(m_result);
  if (!m_result) return;
  m_result->push_back(ax);
  m_result->push_back(ay);
  m_result->push_back(bx);
  m_result->push_back(by);
  m_result->push_back(cx);
  m_result->push_back(cy);
}

namespace {

// The input and the output are the same adapter.
void compute_triangulation_impl(ear_clip_array_io* input, ear_clip_array_io* output, int halt_step,
                                array<float>* debug_lines) {
  BX_ASSERT(input && output);
  if (!input || !output) return;
  ear_clip_wrapper::tristate state(input, halt_step, debug_lines);
  if (!state.init()) return;
  while (state.find_and_clip_ear()) {
    if (state.m_halt_step > 0) {
      // A halt step of 3 breaks after the third ear, before the clearing below can wipe the loop
      // just written; zero or less never halts.
      if (--state.m_halt_step == 0) {
        state.fill_debug_out();
        break;
      }
    }
    // The debug lines keep only the marks of the search that follows.
    if (state.m_debug_lines) state.m_debug_lines->clear();
  }
}

}  // namespace

void compute(array<float>* result, int path_count, const array<float>* paths, int debug_halt_step,
             array<float>* debug_lines) {
  ear_clip_array_io io(result, path_count, paths);
  compute_triangulation_impl(&io, &io, debug_halt_step, debug_lines);
}

}  // namespace ear_clip_triangulate
}  // namespace swfcore
