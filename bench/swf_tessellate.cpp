// A menu-sized shape (rounded panels with curved holes and outlines) tessellated into a
// mesh set against GLU alone on the same flattened contours, the same odd winding rule and
// plain callbacks that only count. Prints the ratio (mesh set / raw GLU): the cost of
// chaining the edges, the vertex pool, the hand-over into meshes and the outlines' strips.
// Then the same shape as a shape definition drawn at a scale its cache covers against
// drawing it with the cache emptied before every frame (tessellating anew each time); that
// ratio (anew / cached) is how many cached frames one re-tessellated frame costs.
#include <GL/glu.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchRatio.h"
#include "swfcore/tessellate/curve_flatten.h"
#include "swfcore/shape/execute_tesselate.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/as/player.h"
#include "swfcore/shape/shape_character_def.h"

using namespace swfcore;

namespace {

const float kTolerance = 15.0f;

// A panel with rounded corners (quadratic corners) and a circular hole, in twips.
void add_panel(array<path>& paths, float x, float y, float w, float h, float r, int fill, int line) {
  path p(x + r, y, fill, 0, line);
  p.m_edges.push_back(edge(x + w - r, y, x + w - r, y));
  p.m_edges.push_back(edge(x + w, y, x + w, y + r));
  p.m_edges.push_back(edge(x + w, y + h - r, x + w, y + h - r));
  p.m_edges.push_back(edge(x + w, y + h, x + w - r, y + h));
  p.m_edges.push_back(edge(x + r, y + h, x + r, y + h));
  p.m_edges.push_back(edge(x, y + h, x, y + h - r));
  p.m_edges.push_back(edge(x, y + r, x, y + r));
  p.m_edges.push_back(edge(x, y, x + r, y));
  paths.push_back(p);
  const float cx = x + w * 0.8f, cy = y + h * 0.5f, cr = h * 0.3f;
  path hole(cx + cr, cy, 0, fill, 0);
  const int arcs = 8;
  const double step = 2 * M_PI / arcs;
  for (int i = 1; i <= arcs; ++i) {
    double rc = cr / std::cos(step / 2);
    hole.m_edges.push_back(edge(static_cast<float>(cx + rc * std::cos(step * (i - 0.5))),
                                static_cast<float>(cy + rc * std::sin(step * (i - 0.5))),
                                static_cast<float>(cx + cr * std::cos(step * i)),
                                static_cast<float>(cy + cr * std::sin(step * i))));
  }
  paths.push_back(hole);
}

array<path> menu_shape() {
  array<path> paths;
  for (int i = 0; i < 12; ++i) add_panel(paths, 400, 400 + i * 1400.0f, 9000, 1200, 300, 1 + i % 3, 1);
  return paths;
}

// The shape's contours flattened by the same subdivision, one closed contour per path.
std::vector<std::vector<double>> flattened(const array<path>& paths) {
  std::vector<std::vector<double>> contours;
  for (int i = 0; i < paths.size(); ++i) {
    const path& p = paths[i];
    std::vector<double> c;
    float x = p.m_start_x, y = p.m_start_y;
    auto emit = [&c](float ex, float ey) {
      c.push_back(ex);
      c.push_back(ey);
      c.push_back(0);
    };
    for (int e = 0; e < p.m_edges.size(); ++e) {
      const edge& ed = p.m_edges[e];
      if (ed.is_straight()) {
        emit(ed.m_anchor_x, ed.m_anchor_y);
      } else {
        flatten_curve(x, y, ed.m_control_x, ed.m_control_y, ed.m_anchor_x, ed.m_anchor_y, kTolerance, emit);
      }
      x = ed.m_anchor_x;
      y = ed.m_anchor_y;
    }
    // A closed contour goes to GLU without its repeated start, as the mesh set feeds it.
    if (c.size() >= 6 && c[c.size() - 3] == p.m_start_x && c[c.size() - 2] == p.m_start_y) c.resize(c.size() - 3);
    contours.push_back(c);
  }
  return contours;
}

void BM_ExecuteTesselate(benchmark::State& state) {
  array<path> paths = menu_shape();
  for (auto _ : state) {
    mesh_set set(kTolerance);
    execute_tesselate(&set, 3, 1, paths, kTolerance);
    benchmark::DoNotOptimize(set.get_layer_count());
  }
  // Triangles made, beside the vertices that GLU alone hands out.
  mesh_set set(kTolerance);
  execute_tesselate(&set, 3, 1, paths, kTolerance);
  int indices = 0;
  for (int l = 0; l < set.get_layer_count(); ++l) {
    const mesh_set::layer& layer = set.get_layer(l);
    for (int m = 0; m < layer.m_meshes.size(); ++m) indices += layer.m_meshes[m] ? layer.m_meshes[m]->m_list_indices.size() : 0;
  }
  state.counters["triangles"] = indices / 3;
}
BENCHMARK(BM_ExecuteTesselate);

int g_vertices = 0;
void GLAPIENTRY count_vertex(void*) { ++g_vertices; }
void GLAPIENTRY ignore_begin(GLenum) {}
void GLAPIENTRY ignore_end() {}
void GLAPIENTRY combine(GLdouble c[3], void*[4], GLfloat[4], void** out, void* data) {
  std::vector<std::vector<double>>* extra = static_cast<std::vector<std::vector<double>>*>(data);
  extra->push_back({c[0], c[1], c[2]});
  *out = extra->back().data();
}

void BM_RawGluSameContours(benchmark::State& state) {
  std::vector<std::vector<double>> contours = flattened(menu_shape());
  // Per fill style, as the mesh set does: three polygons of four contours each.
  g_vertices = 0;
  GLUtesselator* tess = gluNewTess();
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
  gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&ignore_begin));
  gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&count_vertex));
  gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&ignore_end));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&combine));
  for (auto _ : state) {
    std::vector<std::vector<double>> extra;
    extra.reserve(1024);
    for (int style = 0; style < 3; ++style) {
      gluTessBeginPolygon(tess, &extra);
      for (size_t i = 0; i < contours.size(); ++i) {
        if (static_cast<int>(i / 2) % 3 != style) continue;
        gluTessBeginContour(tess);
        std::vector<double>& c = contours[i];
        for (size_t v = 0; v + 2 < c.size(); v += 3) gluTessVertex(tess, &c[v], &c[v]);
        gluTessEndContour(tess);
      }
      gluTessEndPolygon(tess);
    }
    benchmark::DoNotOptimize(g_vertices);
  }
  gluDeleteTess(tess);
  state.counters["vertices_per_pass"] = static_cast<double>(g_vertices) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RawGluSameContours);

// The menu shape as a definition with three solid fills and one line style. No render
// handler is installed: the styles are applied and nothing reaches a driver, so the two
// cases differ only by the cache.
smart_ptr<shape_character_def> menu_definition(player* owner) {
  smart_ptr<shape_character_def> shape(new (swf::MEMHINT_DEFAULT) shape_character_def(owner));
  shape->m_fill_styles.resize(3);
  shape->m_line_styles.resize(1);
  shape->m_paths = menu_shape();
  shape->m_bound = rect(0, 10000, 0, 17500);
  return shape;
}

void display_frame(shape_character_def* shape) {
  matrix m;
  m.m_[0][0] = m.m_[1][1] = 0.75f;
  shape->display(m, cxform::identity, 1.0f, shape->m_fill_styles, shape->m_line_styles);
}

void BM_ShapeDisplayCached(benchmark::State& state) {
  smart_ptr<player> owner(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<shape_character_def> shape = menu_definition(owner.get_ptr());
  display_frame(shape.get_ptr());
  for (auto _ : state) display_frame(shape.get_ptr());
  state.counters["cached_sets"] = shape->get_cached_mesh_count();
}
BENCHMARK(BM_ShapeDisplayCached);

void BM_ShapeDisplayTessellatedEachFrame(benchmark::State& state) {
  smart_ptr<player> owner(new (swf::MEMHINT_DEFAULT) player(nullptr));
  smart_ptr<shape_character_def> shape = menu_definition(owner.get_ptr());
  for (auto _ : state) {
    shape->flush_cache();
    display_frame(shape.get_ptr());
  }
}
BENCHMARK(BM_ShapeDisplayTessellatedEachFrame);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_ExecuteTesselate", "BM_RawGluSameContours", 0},
                                                    {"BM_ShapeDisplayTessellatedEachFrame", "BM_ShapeDisplayCached", 0}});
}
