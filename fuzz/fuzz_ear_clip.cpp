// Outlines from outside bytes through the ear clip and through both streaming
// tessellators. The first byte picks how coordinates are read (16-bit integers or raw
// floats, which may be huge or not numbers) and the tolerance; the second the outline
// count. Each outline is a float count byte and its coordinates; each coordinate pair of
// the tessellator's paths is a straight edge or, on integer coordinates, a curve.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/array.h"
#include "swfcore/tessellate/ear_clip_triangulate.h"
#include "swfcore/tessellate/mesh_accepter.h"
#include "swfcore/tessellate/tesselate_trapezoids.h"
#include "swfcore/tessellate/tesselate_triangles.h"
#include "swfcore/tessellate/trapezoid_accepter.h"

using namespace swfcore;

namespace {

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at;
  bool u8(uint8_t* v) {
    if (at >= size) return false;
    *v = data[at++];
    return true;
  }
  bool coord(bool raw, float* v) {
    if (raw) {
      if (size - at < 4) return false;
      std::memcpy(v, data + at, 4);
      at += 4;
      return true;
    }
    if (size - at < 2) return false;
    int16_t i;
    std::memcpy(&i, data + at, 2);
    at += 2;
    *v = static_cast<float>(i) / 16.0f;
    return true;
  }
};

// Checks what it is handed without keeping it.
class CountingAccepter : public tesselate_new::mesh_accepter {
 public:
  float sum = 0;
  void begin_triangle_list(int, int) override {}
  void add_triangle_points(const point* points, int count) override {
    for (int i = 0; i < count; ++i) sum += points[i].m_x + points[i].m_y;
  }
  void end_triangle_list() override {}
  void emit_line_strip(int, const point* points, int count) override {
    for (int i = 0; i < count; ++i) sum += points[i].m_x;
  }
  void finish_shape() override {}
};

class CountingTrapezoids : public tesselate::trapezoid_accepter {
 public:
  float sum = 0;
  void emit_trapezoid(int, const tesselate::trapezoid& t) override { sum += t.m_y_bottom - t.m_y_top; }
  void emit_line_strip(int, const point* points, int count) override {
    for (int i = 0; i < count; ++i) sum += points[i].m_y;
  }
};

// Feeds the outlines as paths, in the namespace of one of the tessellators.
template <class Accepter>
void feed(Accepter* accepter, float tolerance, bool raw, const std::vector<array<float>>& outlines,
          const std::vector<std::vector<uint8_t>>& kinds,
          void (*begin_shape)(Accepter*, float), void (*begin_path)(int, int, int, float, float),
          void (*add_line)(float, float), void (*add_curve)(float, float, float, float), void (*end_path)(),
          void (*end_shape)()) {
  begin_shape(accepter, tolerance);
  for (size_t i = 0; i < outlines.size(); ++i) {
    const array<float>& o = outlines[i];
    if (o.size() < 2) continue;
    const uint8_t styles = kinds[i].empty() ? 0x06 : kinds[i][0];
    begin_path(styles % 4 - 1, (styles / 4) % 4 - 1, (styles / 16) % 3 - 1, o[0], o[1]);
    int pair = 1;
    for (int e = 0; 2 * pair + 1 < o.size(); ++e) {
      const uint8_t kind = kinds[i].size() > 1 ? kinds[i][1 + e % (kinds[i].size() - 1)] >> (e % 8) : 0;
      if (!raw && (kind & 1) && 2 * pair + 3 < o.size()) {
        add_curve(o[2 * pair], o[2 * pair + 1], o[2 * pair + 2], o[2 * pair + 3]);
        pair += 2;
      } else {
        add_line(o[2 * pair], o[2 * pair + 1]);
        pair += 1;
      }
    }
    // Closing back to the start lets the outline be filled.
    if (!kinds[i].empty() && (kinds[i][0] & 0x80)) add_line(o[0], o[1]);
    end_path();
  }
  end_shape();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Reader in{data, size, 2};
  const bool raw = (data[0] & 1) != 0;
  const float tolerances[4] = {1.0f, 0.5f, 4.0f, -1.0f};
  const float tolerance = tolerances[(data[0] >> 1) & 3];
  const int outline_count = data[1] % 17;

  std::vector<array<float>> outlines(outline_count);
  std::vector<std::vector<uint8_t>> kinds(outline_count);
  for (int i = 0; i < outline_count; ++i) {
    uint8_t floats = 0;
    if (!in.u8(&floats)) break;
    for (int k = 0; k < floats; ++k) {
      float v;
      if (!in.coord(raw, &v)) break;
      outlines[i].push_back(v);
    }
  }
  // The rest picks each path's styles and its edge kinds.
  for (int i = 0; i < outline_count; ++i) {
    uint8_t b = 0;
    for (int k = 0; k < 8 && in.u8(&b); ++k) kinds[i].push_back(b);
  }

  array<float> result, debug;
  ear_clip_triangulate::compute(&result, outline_count, outlines.empty() ? nullptr : outlines.data(),
                                (data[0] & 8) ? (data[0] >> 4) : -1, (data[0] & 8) ? &debug : nullptr);
  float sum = 0;
  for (int i = 0; i < result.size(); ++i) sum += result[i];

  CountingAccepter accepter;
  feed<tesselate_new::mesh_accepter>(&accepter, tolerance, raw, outlines, kinds, tesselate_new::begin_shape,
                                     tesselate_new::begin_path, tesselate_new::add_line_segment,
                                     tesselate_new::add_curve_segment, tesselate_new::end_path, tesselate_new::end_shape);
  CountingTrapezoids trapezoids;
  feed<tesselate::trapezoid_accepter>(&trapezoids, tolerance, raw, outlines, kinds, tesselate::begin_shape,
                                      tesselate::begin_path, tesselate::add_line_segment, tesselate::add_curve_segment,
                                      tesselate::end_path, tesselate::end_shape);
  volatile float keep = sum + accepter.sum + trapezoids.sum;
  (void)keep;
  return 0;
}
