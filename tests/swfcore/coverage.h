// Coverage of tessellated shapes against each other and against cairo: a figure is layers
// of closed contours, one fill colour per layer. It can be drawn on a canvas or written as
// a DefineShape3 body or as the SHAPE records of a morph; the triangles of a mesh set's
// layer are filled by cairo and compared pixel by pixel with another mesh set's and with
// cairo's even-odd fill of the contours (quadratics as their exact cubics). Pixels whose
// centre lies near the outline may differ.
#pragma once

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "cairo_quadratic.h"
#include "support/SwfShapeWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/stream.h"

namespace coverage {

using namespace swfcore;

// Twips, integers so a tag stores them exactly.
struct Edge {
  int cx, cy, ax, ay;
  bool straight() const { return cx == ax && cy == ay; }
};
struct Contour {
  int x, y;
  std::vector<Edge> edges;  // the last anchor is the start
  // Edge indices before which a style record without a move starts a new path.
  std::vector<size_t> splits;
};
struct Layer {
  rgba color;
  std::vector<Contour> contours;
};
struct Figure {
  std::vector<Layer> layers;
};

inline Edge to(int x, int y) { return {x, y, x, y}; }
inline Edge curve(int cx, int cy, int ax, int ay) { return {cx, cy, ax, ay}; }

// A square with a curved side and a square hole, then a triangle that overlaps it on a
// layer of its own.
inline Figure sample_figure() {
  Figure f;
  Layer first;
  first.color = rgba(200, 30, 30, 255);
  first.contours.push_back({400, 400, {to(3000, 400), curve(3900, 1800, 3000, 3200), to(400, 3200), to(400, 400)}, {}});
  first.contours.push_back({1200, 1200, {to(2000, 1200), to(2000, 2000), to(1200, 2000), to(1200, 1200)}, {}});
  f.layers.push_back(first);
  Layer second;
  second.color = rgba(30, 30, 200, 255);
  second.contours.push_back({2500, 2500, {to(3800, 3700), curve(2000, 3900, 2500, 2500)}, {}});
  f.layers.push_back(second);
  return f;
}

inline void draw_on_canvas(canvas* c, const Figure& f) {
  for (const Layer& layer : f.layers) {
    bool first = true;
    for (const Contour& contour : layer.contours) {
      c->move_to(static_cast<float>(contour.x), static_cast<float>(contour.y));
      if (first) c->begin_fill(layer.color);
      first = false;
      for (const Edge& e : contour.edges) {
        if (e.straight())
          c->line_to(static_cast<float>(e.ax), static_cast<float>(e.ay));
        else
          c->curve_to(static_cast<float>(e.cx), static_cast<float>(e.cy), static_cast<float>(e.ax),
                      static_cast<float>(e.ay));
      }
    }
    c->end_fill();
  }
}

// The figure as a shape: each contour moves to its start with its layer's fill as fill
// style 0 (1-based within the layer's styles) and splits into paths at its splits by a
// record that sets the same fill again; each layer after the first begins with a
// new-styles record holding its fill.
inline kestrtest::SwfShape figure_shape(const Figure& f) {
  kestrtest::SwfShape shape;
  shape.tagType = 32;
  shape.bounds = {0, 4000, 0, 4000};
  for (size_t l = 0; l < f.layers.size(); ++l) {
    const Layer& layer = f.layers[l];
    const kestrtest::SwfFillStyle fill = kestrtest::solidFill(layer.color.m_r, layer.color.m_g, layer.color.m_b, layer.color.m_a);
    if (l == 0)
      shape.fills = {fill};
    else
      shape.newStyles({fill}, {});
    for (const Contour& contour : layer.contours) {
      shape.moveTo(contour.x, contour.y).fill0(1);
      for (size_t k = 0; k < contour.edges.size(); ++k) {
        if (std::find(contour.splits.begin(), contour.splits.end(), k) != contour.splits.end()) shape.fill0(1);
        const Edge& e = contour.edges[k];
        if (e.straight())
          shape.lineTo(e.ax, e.ay);
        else
          shape.curveTo(e.cx, e.cy, e.ax, e.ay);
      }
    }
  }
  return shape;
}

// The figure's records as the SHAPE of a morph (one fill bit, no line bits).
inline std::vector<unsigned char> morph_edges(const Figure& f) {
  kestrtest::SwfShape shape = figure_shape(f);
  shape.fillBits = 1;
  shape.lineBits = 0;
  return shape.glyphBody();
}

// The figure read from a DefineShape3 body.
inline shape_character_def* read_shape_tag(player* owner, const Figure& f) {
  std::vector<unsigned char> body = figure_shape(f).body();
  bx_file file(bx_file::memory_buffer, static_cast<int>(body.size()), body.data());
  stream in(&file, false);
  shape_character_def* shape = new (swf::MEMHINT_DEFAULT) shape_character_def(owner);
  shape->read(&in, 32, true, nullptr);
  return shape;
}

// Rasters of 200 × 200 pixels over 0..4000 twips.
const int kSize = 200;
const double kScale = 0.05;

class Raster {
 public:
  Raster() {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    m_cr = cairo_create(m_surface);
    cairo_set_antialias(m_cr, CAIRO_ANTIALIAS_NONE);
    cairo_scale(m_cr, kScale, kScale);
  }
  ~Raster() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
  }
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;
  cairo_t* cr() { return m_cr; }
  bool at(int x, int y) {
    cairo_surface_flush(m_surface);
    return cairo_image_surface_get_data(m_surface)[y * cairo_image_surface_get_stride(m_surface) + x] != 0;
  }

 private:
  cairo_surface_t* m_surface;
  cairo_t* m_cr;
};

// The triangles of one fill slot of one layer (strip and list).
inline void fill_mesh(Raster& r, const mesh_set& set, int layer, int slot) {
  ASSERT_LT(layer, set.get_layer_count());
  const mesh_set::layer& l = set.get_layer(layer);
  ASSERT_LT(slot, l.m_meshes.size());
  const mesh* m = l.m_meshes[slot];
  ASSERT_NE(m, nullptr);
  auto triangle = [&r](const float* a, const float* b, const float* c) {
    cairo_move_to(r.cr(), a[0], a[1]);
    cairo_line_to(r.cr(), b[0], b[1]);
    cairo_line_to(r.cr(), c[0], c[1]);
    cairo_close_path(r.cr());
    cairo_fill(r.cr());
  };
  const array<float>& s = m->m_strip_coords;
  for (int i = 0; i + 5 < s.size(); i += 2) triangle(&s[i], &s[i + 2], &s[i + 4]);
  const array<float>& v = m->m_list_coords;
  const array<uint16_t>& ix = m->m_list_indices;
  for (int i = 0; i + 2 < ix.size(); i += 3) {
    ASSERT_LT(std::max(ix[i], std::max(ix[i + 1], ix[i + 2])) * 2 + 1, v.size());
    triangle(&v[ix[i] * 2], &v[ix[i + 1] * 2], &v[ix[i + 2] * 2]);
  }
}

inline void fill_contours(Raster& r, const std::vector<Contour>& contours) {
  for (const Contour& c : contours) {
    cairo_move_to(r.cr(), c.x, c.y);
    double x0 = c.x, y0 = c.y;
    for (const Edge& e : c.edges) {
      test::cairo_quadratic_to(r.cr(), x0, y0, e.cx, e.cy, e.ax, e.ay);
      x0 = e.ax;
      y0 = e.ay;
    }
    cairo_close_path(r.cr());
  }
  cairo_set_fill_rule(r.cr(), CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(r.cr());
}

// Pixels where a and b differ and whose centre lies farther than 1.5 pixels from every
// contour; the count of pixels covered in b.
inline int far_mismatches(Raster& a, Raster& b, const std::vector<Contour>& contours, int* covered) {
  std::vector<std::pair<double, double>> samples;
  for (const Contour& c : contours) {
    double x0 = c.x, y0 = c.y;
    for (const Edge& e : c.edges) {
      for (int k = 0; k <= 100; ++k) {
        const double t = k / 100.0, u = 1 - t;
        samples.push_back({(u * u * x0 + 2 * u * t * e.cx + t * t * e.ax) * kScale,
                           (u * u * y0 + 2 * u * t * e.cy + t * t * e.ay) * kScale});
      }
      x0 = e.ax;
      y0 = e.ay;
    }
  }
  int far = 0;
  *covered = 0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool want = b.at(x, y);
      *covered += want;
      if (a.at(x, y) == want) continue;
      double best = 1e30;
      for (const auto& s : samples) best = std::min(best, std::hypot(s.first - (x + 0.5), s.second - (y + 0.5)));
      if (best > 1.5) ++far;
    }
  }
  return far;
}

// Layer l of both sets fills with slot l (the figure's l-th fill) what the figure's layer
// l covers, and the two sets cover the same.
inline void expect_same_layers(const mesh_set& got, const mesh_set& want, const Figure& f, const std::string& what) {
  for (size_t l = 0; l < f.layers.size(); ++l) {
    const int layer = static_cast<int>(l);
    Raster a, b, truth;
    fill_mesh(a, got, layer, layer);
    fill_mesh(b, want, layer, layer);
    fill_contours(truth, f.layers[l].contours);
    int covered = 0;
    EXPECT_EQ(far_mismatches(a, b, f.layers[l].contours, &covered), 0) << what << " layer " << l;
    EXPECT_GT(covered, 400) << what << " layer " << l;
    EXPECT_EQ(far_mismatches(a, truth, f.layers[l].contours, &covered), 0) << what << " layer " << l << " against cairo";
  }
}

}  // namespace coverage
