// Shape definitions read from DefineShape tags that the test writer makes: the records as
// paths, the triangles drawn against what cairo fills even-odd for the same outlines
// (quadratics as their exact cubics), line strips against their curves, the hit test
// against cairo_in_fill, the choice of cached mesh sets by scale, and the cache file.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "cairo_quadratic.h"
#include "movie_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfShapeWriter.h"
#include "swfcore/display/character.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/stream.h"
#include "swfcore/movie/tag_table.h"
#include "swfcore/tessellate/mesh_accepter.h"
#include "swfcore/tessellate/trapezoid_accepter.h"

using namespace swfcore;
using kestrtest::SwfShape;
using kestrtest::SwfShapeRecord;
using Bytes = std::vector<unsigned char>;

namespace {

// Every draw with the geometry and the colour in force.
class GeometryHandler : public kestrtest::RecordingRenderHandler {
 public:
  // One recorded draw call. The colour is the style in force when the call came: the last fill for
  // strips and lists, the last line colour for line strips. Coordinates are flat x, y pairs.
  struct Draw {
    std::string kind;
    rgba color;
    std::vector<float> coords;
    std::vector<unsigned short> indices;
  };
  // Grows with each draw until a test clears it, so a test that draws several times clears it
  // before the draw it wants to check.
  std::vector<Draw> draws;
  rgba fill, line;
  matrix m;

  // The base class is called first so that its record of call names, which the cache test reads as
  // calls[0] and calls[1], keeps its order. The last matrix set stays in m after the draw.
  void set_matrix(const matrix& mm) override {
    RecordingRenderHandler::set_matrix(mm);
    m = mm;
  }
  // The side is not kept: whichever side was set last gives the colour of the following strips and
  // triangle lists.
  void fill_style_color(int side, const rgba& c) override {
    RecordingRenderHandler::fill_style_color(side, c);
    fill = c;
  }
  void line_style_color(rgba c) override {
    RecordingRenderHandler::line_style_color(c);
    line = c;
  }
  // n counts points, so the copy takes n * 2 floats.
  void draw_mesh_strip(const void* coords, int n) override {
    RecordingRenderHandler::draw_mesh_strip(coords, n);
    draws.push_back({"strip", fill, floats(coords, n * 2), {}});
  }
  // n counts vertices and ni indices. Both arrays are copied, with the indices still relative to
  // this call's own vertices.
  void draw_triangle_list(const void* coords, int n, const unsigned short* ix, int ni) override {
    RecordingRenderHandler::draw_triangle_list(coords, n, ix, ni);
    draws.push_back({"list", fill, floats(coords, n * 2), std::vector<unsigned short>(ix, ix + ni)});
  }
  void draw_line_strip(const void* coords, int n) override {
    RecordingRenderHandler::draw_line_strip(coords, n);
    draws.push_back({"line", line, floats(coords, n * 2), {}});
  }

 private:
  // Copies the floats, so a recorded draw stays valid after the caller's buffer is gone.
  static std::vector<float> floats(const void* p, int n) {
    const float* f = static_cast<const float*>(p);
    return std::vector<float>(f, f + n);
  }
};

// Compares the four channels one by one, alpha included.
bool same(const rgba& a, const rgba& b) {
  return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
}

// A closed outline in twips, quadratic or straight edges.
struct Seg {
  // (cx, cy) is the control point and (x, y) the end point. Straight segments made by polygon()
  // have the control point on the end point.
  int32_t cx, cy, x, y;
  bool curve;
};
// A start point and the segments that follow it, each beginning where the one before ends. The
// last segment must return to (x, y), since nothing else closes the outline.
struct Outline {
  int32_t x, y;
  std::vector<Seg> segs;
};

// Approximates a circle by quadratic arcs whose control points lie where the tangents at both ends
// meet, at radius r / cos(step / 2). For circle(2000, 2000, 1400, 8) the step is 45 degrees and
// that radius about 1515, so the first arc runs from (3400, 2000) by control (3400, 2580) to
// (2990, 2990). The clockwise flag only negates the step; the cosine is the same for both
// directions.
Outline circle(double cx, double cy, double r, int arcs, bool clockwise = false) {
  Outline o;
  o.x = static_cast<int32_t>(std::lround(cx + r));
  o.y = static_cast<int32_t>(std::lround(cy));
  const double step = (clockwise ? -2.0 : 2.0) * M_PI / arcs;
  for (int i = 1; i <= arcs; ++i) {
    const double rc = r / std::cos(step / 2);
    const double am = step * (i - 0.5), a1 = step * i;
    Seg s;
    s.curve = true;
    s.cx = static_cast<int32_t>(std::lround(cx + rc * std::cos(am)));
    s.cy = static_cast<int32_t>(std::lround(cy + rc * std::sin(am)));
    // The last arc takes the start point itself, so rounding cannot leave a gap in the outline.
    s.x = i == arcs ? o.x : static_cast<int32_t>(std::lround(cx + r * std::cos(a1)));
    s.y = i == arcs ? o.y : static_cast<int32_t>(std::lround(cy + r * std::sin(a1)));
    o.segs.push_back(s);
  }
  return o;
}

// Joins the points by straight segments and adds the closing one, so four points give four
// segments. The list must not be empty, as pts[0] is read at once.
Outline polygon(const std::vector<std::pair<int32_t, int32_t>>& pts) {
  Outline o;
  o.x = pts[0].first;
  o.y = pts[0].second;
  for (size_t i = 1; i <= pts.size(); ++i) {
    // The modulo turns the last step, i == pts.size(), into the edge back to pts[0].
    const auto& p = pts[i % pts.size()];
    o.segs.push_back({p.first, p.second, p.first, p.second, false});
  }
  return o;
}

// The outline's edges after a move to its start.
void write_outline(SwfShape& shape, const Outline& o) {
  // Only a move and edges are written, so the outline takes the fill and line indices that the
  // caller set on the shape before.
  shape.moveTo(o.x, o.y);
  for (const Seg& s : o.segs) {
    if (s.curve) {
      shape.curveTo(s.cx, s.cy, s.x, s.y);
    } else {
      shape.lineTo(s.x, s.y);
    }
  }
}

// Both fill flags are set even for an index of 0, so 0 clears that side; without the flag the side
// would keep its previous fill.
SwfShapeRecord fills_record(uint32_t f0, uint32_t f1) {
  SwfShapeRecord r;
  r.setFill0 = r.setFill1 = true;
  r.fill0 = f0;
  r.fill1 = f1;
  return r;
}

// One stream over the bytes; position() is how many the reads took.
struct Reader {
  explicit Reader(Bytes data)
      : bytes(std::move(data)), file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()),
        in(&file, false) {}
  // The order of these members matters: file is built from the data pointer of bytes and in from
  // the address of file, and members are initialised in the order of declaration.
  Bytes bytes;
  bx_file file;
  stream in;
};

// The canvas therefore spans 0 to 4000 twips on both axes, and the test outlines are laid out to
// fit inside it.
const int kSize = 200;  // pixels; shapes are drawn in twips at 1/20

// A one-byte-per-pixel cairo surface that takes coordinates in twips. The comparison test draws
// the expected fill on one and the recorded triangles on another, then compares them pixel by
// pixel.
struct Canvas {
  cairo_surface_t* surface;
  cairo_t* cr;
  Canvas() {
    surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cr = cairo_create(surface);
    // With antialiasing, pixels on an edge would get partial alpha, and at() would count each of
    // them as covered. Without it a pixel is either in or out.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_scale(cr, 1.0 / 20, 1.0 / 20);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Tells whether a pixel is covered. cairo wants a flush before its memory is read directly, and
  // rows are stride bytes apart, which may be more than the width.
  bool at(int x, int y) {
    cairo_surface_flush(surface);
    return cairo_image_surface_get_data(surface)[y * cairo_image_surface_get_stride(surface) + x] != 0;
  }
};

// Adds the edges to cairo's current path from the given start. Filling or hit testing that path is
// left to the caller.
void trace_edges(cairo_t* cr, double x0, double y0, const array<edge>& edges) {
  test::cairo_trace_edges(cr, x0, y0, edges);
}

// Builds the engine's path with fill 1 on the left, no right fill and no line. The curve flag can
// be dropped: a quadratic whose control point lies on its end point traces the same straight line.
path as_path(const Outline& o) {
  path p(static_cast<float>(o.x), static_cast<float>(o.y), 1, 0, 0);
  for (const Seg& s : o.segs) p.m_edges.push_back(edge(s.cx, s.cy, s.x, s.y));
  return p;
}

// Evaluates each edge as a quadratic at per_edge + 1 evenly spaced parameters, both ends included,
// so joints appear twice. From (2000, 400) by control (2800, 2000) to (2000, 3600), the middle
// sample at t = 0.5 is (2400, 2000).
std::vector<std::pair<double, double>> samples_of(double x0, double y0, const array<edge>& edges, int per_edge) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < edges.size(); ++i) {
    const edge& e = edges[i];
    for (int k = 0; k <= per_edge; ++k) {
      const double t = static_cast<double>(k) / per_edge, u = 1 - t;
      out.push_back({u * u * x0 + 2 * u * t * e.m_control_x + t * t * e.m_anchor_x,
                     u * u * y0 + 2 * u * t * e.m_control_y + t * t * e.m_anchor_y});
    }
    // An edge stores no start point of its own; the next one begins at this anchor.
    x0 = e.m_anchor_x;
    y0 = e.m_anchor_y;
  }
  return out;
}

// Distance to the nearest sample, not to the curve between samples, so it can come out slightly
// too large, and less so with denser samples. An empty list gives 1e30.
double distance_to(const std::vector<std::pair<double, double>>& samples, double x, double y) {
  double best = 1e30;
  for (const auto& s : samples) best = std::min(best, std::hypot(s.first - x, s.second - y));
  return best;
}

// Reads shapes written by the test writer and records what they draw. Each test starts with a
// fresh movie and an empty handler.
class Shapes : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    MovieFixture::SetUp();
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
  }
  void TearDown() override {
    // The curve error is shared by the whole process. Resetting it here also covers a test that
    // stops at a failed ASSERT after changing it, as the cache test could between setting 2 and
    // setting 1.
    set_curve_max_pixel_error(1.0f);
    MovieFixture::TearDown();
  }
  // Writes the shape to bytes and reads it back through the engine, with styles. If asked,
  // read_all tells whether the reader stopped exactly at the last byte; a wrong bit width
  // somewhere would usually leave it short or past the end.
  smart_ptr<shape_character_def> read(const SwfShape& written, bool* read_all = nullptr) {
    Reader r(written.body());
    smart_ptr<shape_character_def> shape(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
    shape->read(&r.in, written.tagType, true, movie.get_ptr());
    if (read_all) *read_all = r.in.get_position() == static_cast<int>(r.bytes.size());
    return shape;
  }
  // Displays the shape with its own styles under a uniform scale. The tolerance a draw needs is 20
  // twips / scale / pixel_scale times the curve error allowed, and a newly built mesh set gets
  // 0.75 of that: 15 at scale 1.
  void draw(shape_character_def* shape, float scale, float pixel_scale = 1.0f) {
    matrix m;
    m.m_[0][0] = scale;
    m.m_[1][1] = scale;
    shape->display(m, cxform::identity, pixel_scale, shape->m_fill_styles, shape->m_line_styles);
  }
  // Declared before the installer, which takes its address, and so also destroyed after it.
  GeometryHandler handler;
  kestrtest::InstalledRenderHandler installed{&handler};
};

// The expected paths of a read, edges as control and anchor.
struct WantPath {
  // Style indices count from 1, with 0 for none and -1 for a side not set since new styles began.
  // Each edge is control x, control y, anchor x, anchor y; a straight edge repeats its end point.
  int left, right, line;
  float x, y;
  std::vector<std::vector<float>> edges;
  bool marker;
};

// The entry expected where new styles begin: no edges, all indices 0 and the new-shape flag set.
WantPath marker() { return {0, 0, 0, 0, 0, {}, true}; }

}  // namespace

// Each case is written, read back and compared path by path, together with the bytes consumed, the
// style totals and whether an assertion was logged.
TEST_F(Shapes, RecordsReadIntoPaths) {
  std::vector<kestrtest::SwfFillStyle> one = {kestrtest::solidFill(255, 0, 0)};
  std::vector<kestrtest::SwfLineStyle> lines = {kestrtest::solidLine(20, 0, 0, 255)};
  struct Case {
    const char* name;
    SwfShape shape;
    std::vector<WantPath> paths;
    const char* assertion;  // the function named by an assertion the read logs, or none
  };
  std::vector<Case> cases;
  {
    SwfShape s;
    cases.push_back({"a single end record", s, {}, nullptr});
  }
  {
    SwfShape s;
    s.fills = one;
    // The move to (5, 5) has no edges when the next move comes, so it leaves no path behind; the
    // stored path starts at (100, 200).
    s.moveTo(5, 5).moveTo(100, 200).fill0(1).lineTo(300, 200);
    cases.push_back({"moves before any edge store no path", s, {{1, 0, 0, 100, 200, {{300, 200, 300, 200}}, false}}, nullptr});
  }
  {
    SwfShape s;
    s.fills = one;
    // The last edge goes from x = 100 to x = -40000, a delta of -40100 twips that must come back
    // as a single edge.
    s.fill1(1).lineTo(0, 500).lineTo(300, 500).lineTo(100, 100).lineTo(100, 300, true).lineTo(-40000, 300);
    cases.push_back({"vertical, horizontal and general straight edges",
                     s,
                     {{0, 1, 0, 0, 0, {{0, 500, 0, 500}, {300, 500, 300, 500}, {100, 100, 100, 100}, {100, 300, 100, 300},
                                       {-40000, 300, -40000, 300}}, false}},
                     nullptr});
  }
  {
    SwfShape s;
    s.lines = lines;
    // The second curve has its control point on its own start, (90, 10), so its control delta is
    // zero while its anchor delta is not.
    s.moveTo(10, 10).line(1).curveTo(50, -30, 90, 10).curveTo(90, 10, 200, 10);
    cases.push_back({"curves keep absolute control and anchor points",
                     s, {{0, 0, 1, 10, 10, {{50, -30, 90, 10}, {90, 10, 200, 10}}, false}}, nullptr});
  }
  {
    // No fill styles: the fill index width is 0, so the fill flag reads no bits.
    SwfShape s;
    s.lines = lines;
    s.fill0(1).fill1(1).line(1).moveTo(7, 8).lineTo(7, 100);
    cases.push_back({"fill flags with index width 0 read nothing", s, {{0, 0, 1, 7, 8, {{7, 100, 7, 100}}, false}}, nullptr});
  }
  {
    SwfShape s;
    // Setting fill 1 to 2 after an edge stores the open path and starts another at the pen, (100,
    // 0), with left fill 1 carried over. The line change reads no index, so the last two edges
    // stay in one path.
    s.fills = {one[0], one[0]};
    // No line styles: the line flag has width 0 and leaves the path alone.
    s.moveTo(0, 0).fill0(1).lineTo(100, 0).fill1(2).lineTo(100, 100).line(1).lineTo(0, 0);
    cases.push_back({"a style change stores the open path and goes on from the pen",
                     s,
                     {{1, 0, 0, 0, 0, {{100, 0, 100, 0}}, false},
                      {1, 2, 0, 100, 0, {{100, 100, 100, 100}, {0, 0, 0, 0}}, false}},
                     nullptr});
  }
  // One fill, then two new fills and a line. After the marker an edge with no style change has -1
  // for each index. Then fill0(2) becomes 1 + 2 = 3, as one fill came before, and line(1) becomes
  // 0 + 1 = 1, as no line did; the right side stays -1.
  auto layered = [&](int tag) {
    SwfShape s;
    s.tagType = tag;
    s.fills = one;
    s.moveTo(0, 0).fill0(1).lineTo(100, 0);
    s.newStyles({one[0], one[0]}, lines).lineTo(100, 100).fill0(2).line(1).lineTo(0, 100);
    return s;
  };
  const std::vector<WantPath> layered_paths = {{1, 0, 0, 0, 0, {{100, 0, 100, 0}}, false},
                                               marker(),
                                               {-1, -1, -1, 100, 0, {{100, 100, 100, 100}}, false},
                                               {3, -1, 1, 100, 100, {{0, 100, 0, 100}}, false}};
  cases.push_back({"new styles after edges: a marker, indices -1, then the new bases", layered(22), layered_paths, nullptr});
  // The same records under tag type 2 must give the same paths; only the logged assertion differs.
  cases.push_back({"new styles in a DefineShape are logged and read", layered(2), layered_paths, "read"});
  {
    SwfShape s;
    s.tagType = 32;
    s.fills = one;
    s.moveTo(0, 0).fill0(1).lineTo(100, 0);
    // Here the fill indices and the new styles arrive in one record. Index 1 stays 1 instead of
    // becoming 1 + 1 = 2, and the expected line index is 0, not the -1 of the layered case.
    SwfShapeRecord r = fills_record(1, 0);
    r.newStyles = true;
    r.fills = {one[0]};
    s.add(r).lineTo(100, 100);
    cases.push_back({"indices set with new styles use the bases before them",
                     s,
                     {{1, 0, 0, 0, 0, {{100, 0, 100, 0}}, false}, marker(), {1, 0, 0, 100, 0, {{100, 100, 100, 100}}, false}},
                     nullptr});
  }
  {
    SwfShape s;
    s.tagType = 22;
    // 300 does not fit in one byte, so both the count and the index of the last fill depend on the
    // extended form being read.
    s.fills.assign(300, one[0]);
    s.moveTo(1, 1).fill0(300).lineTo(2, 2);
    cases.push_back({"a fill count of 255 announces 16 bits after DefineShape", s, {{300, 0, 0, 1, 1, {{2, 2, 2, 2}}, false}}, nullptr});
  }
  {
    SwfShape s;
    s.tagType = 2;
    s.fills.assign(255, one[0]);
    s.lines.assign(256, lines[0]);
    s.moveTo(1, 1).fill0(255).line(256).lineTo(2, 2);
    cases.push_back({"DefineShape: 255 fills in 8 bits, line counts extend in every version",
                     s, {{255, 0, 256, 1, 1, {{2, 2, 2, 2}}, false}}, nullptr});
  }
  {
    SwfShape s;
    s.tagType = 83;
    s.flags = 0xff;
    s.moveTo(3, 4).lineTo(5, 4);
    cases.push_back({"DefineShape4 reserved flag bits are logged and read", s, {{0, 0, 0, 3, 4, {{5, 4, 5, 4}}, false}}, "read"});
  }

  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These values differ from the edge bounds below, so mixing up the two rectangles would show
    // in the checks on m_bound.
    c.shape.bounds = {-10, 20, -30, 40};
    c.shape.edgeBounds = {1, 2, 3, 4};
    // Must exist before the read, since it has to catch the assertions logged during it.
    kestrhost::LogCapture capture;
    bool read_all = false;
    smart_ptr<shape_character_def> shape = read(c.shape, &read_all);
    EXPECT_TRUE(read_all);
    if (c.assertion) {
      // Looks for the function name between ": " and ":" in the logged text, for example ":
      // read:".
      EXPECT_TRUE(capture.contains("ASSERT", std::string(": ") + c.assertion + ":"));
    } else {
      EXPECT_FALSE(capture.contains("ASSERT", ""));
    }
    EXPECT_EQ(shape->m_bound.m_x_min, -10);
    EXPECT_EQ(shape->m_bound.m_y_max, 40);
    // The shape keeps a single list of fills and one of lines, so the expected size is the first
    // styles plus those of every new-styles record. The layered case gives 1 + 2 = 3 fills.
    int fills = static_cast<int>(c.shape.fills.size()), line_count = static_cast<int>(c.shape.lines.size());
    for (const SwfShapeRecord& r : c.shape.records) {
      fills += static_cast<int>(r.fills.size());
      line_count += static_cast<int>(r.lines.size());
    }
    EXPECT_EQ(shape->m_fill_styles.size(), fills);
    EXPECT_EQ(shape->m_line_styles.size(), line_count);
    // An ASSERT, because the loop below indexes both lists by the expected count.
    ASSERT_EQ(shape->m_paths.size(), static_cast<int>(c.paths.size()));
    for (size_t i = 0; i < c.paths.size(); ++i) {
      const path& got = shape->m_paths[static_cast<int>(i)];
      const WantPath& want = c.paths[i];
      EXPECT_EQ(got.m_new_shape, want.marker) << i;
      EXPECT_EQ(got.m_left_fill, want.left) << i;
      EXPECT_EQ(got.m_right_fill, want.right) << i;
      EXPECT_EQ(got.m_line_style, want.line) << i;
      EXPECT_EQ(got.m_start_x, want.x) << i;
      EXPECT_EQ(got.m_start_y, want.y) << i;
      ASSERT_EQ(got.m_edges.size(), static_cast<int>(want.edges.size())) << i;
      for (size_t k = 0; k < want.edges.size(); ++k) {
        const edge& e = got.m_edges[static_cast<int>(k)];
        EXPECT_EQ(std::vector<float>({e.m_control_x, e.m_control_y, e.m_anchor_x, e.m_anchor_y}), want.edges[k])
            << i << "." << k;
      }
    }
  }
}

// Reads one DefineShape4 directly, then loads the same shape under each of the four shape tag
// types to see which fields each version carries.
TEST_F(Shapes, DefineShape4FlagsBoundsAndTheLoader) {
  SwfShape s;
  s.tagType = 83;
  s.bounds = {0, 100, 0, 50};
  s.edgeBounds = {10, 90, 5, 45};
  // This bit sets the non-scaling strokes flag and must leave the scaling strokes flag clear.
  s.flags = 0x02;
  s.fills = {kestrtest::solidFill(1, 2, 3, 4)};
  s.moveTo(0, 0).fill0(1).lineTo(100, 0).lineTo(100, 50).lineTo(0, 0);
  smart_ptr<shape_character_def> shape = read(s);
  EXPECT_TRUE(shape->m_uses_non_scaling_strokes);
  EXPECT_FALSE(shape->m_uses_scaling_strokes);
  EXPECT_EQ(shape->m_edge_bound.m_x_min, 10);
  EXPECT_EQ(shape->m_edge_bound.m_y_max, 45);
  rect bound;
  // Gives the shape's bounds, 100 by 50, not the edge bounds, which end at 90 and 45.
  shape->get_bound(&bound);
  EXPECT_EQ(bound.m_x_max, 100);
  EXPECT_EQ(bound.m_y_max, 50);
  EXPECT_EQ(shape->m_fill_styles[0].m_color.m_a, 4);

  // The movie loads every shape tag under its id.
  std::vector<kestrtest::SwfTag> tags;
  // The tag types of DefineShape versions 1 to 4. They get the ids 10 to 13, so each loaded
  // definition can be looked up on its own.
  const int types[] = {2, 22, 32, 83};
  for (int i = 0; i < 4; ++i) {
    SwfShape t = s;
    t.tagType = types[i];
    tags.push_back({types[i], t.tagBody(static_cast<uint16_t>(10 + i))});
  }
  tags.push_back({1, {}});
  ensure_loaders_registered();
  movie_def_impl* m = load_movie(tags);
  for (int i = 0; i < 4; ++i) {
    shape_character_def* loaded = dynamic_cast<shape_character_def*>(m->get_character_def(10 + i));
    ASSERT_NE(loaded, nullptr) << types[i];
    EXPECT_EQ(loaded->m_paths.size(), 1) << types[i];
    EXPECT_EQ(loaded->m_paths[0].m_edges.size(), 3) << types[i];
    // Fill alpha is read from version 3 on, so 4 survives in types 32 and 83; in 2 and 22 the
    // colour is opaque.
    EXPECT_EQ(loaded->m_fill_styles[0].m_color.m_a, types[i] >= 32 ? 4 : 255) << types[i];
    // The flags belong to DefineShape4 alone; the 0x02 set on the shared shape has no effect in
    // the other versions.
    EXPECT_EQ(loaded->m_uses_non_scaling_strokes, types[i] == 83) << types[i];
  }
}

TEST_F(Shapes, BoundsCopiesAndTheCurveErrorClamp) {
  smart_ptr<shape_character_def> empty(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
  rect b;
  // With no paths the box stays inverted, minimum above maximum. Any point added to such a box
  // would become its first extent.
  empty->compute_bound(&b);
  EXPECT_EQ(b.m_x_min, 1e10f);
  EXPECT_EQ(b.m_y_min, 1e10f);
  EXPECT_EQ(b.m_x_max, -1e10f);
  EXPECT_EQ(b.m_y_max, -1e10f);
  // A shape that never read bounds starts with the same empty box, which nothing hits.
  empty->get_bound(&b);
  EXPECT_EQ(b.m_x_min, 1e10f);
  EXPECT_FALSE(empty->point_test_local(0, 0));

  SwfShape s;
  s.bounds = {0, 4000, 0, 4000};
  s.fills = {kestrtest::solidFill(9, 9, 9)};
  s.lines = {kestrtest::solidLine(40, 1, 1, 1)};
  // The anchors are (100, 200), (300, 250) and (50, 60), so the computed box is 50 to 300 by 60 to
  // 250. The control point (-500, 9000) lies far outside it, and would show at once if it were
  // counted.
  s.moveTo(100, 200).fill0(1).line(1).curveTo(-500, 9000, 300, 250).lineTo(50, 60);
  smart_ptr<shape_character_def> shape = read(s);
  shape->compute_bound(&b);  // control points are left out
  EXPECT_EQ(b.m_x_min, 50);
  EXPECT_EQ(b.m_x_max, 300);
  EXPECT_EQ(b.m_y_min, 60);
  EXPECT_EQ(b.m_y_max, 250);

  // Puts a mesh set in the original's cache first; otherwise the copy's count of 0 would prove
  // nothing.
  draw(shape.get_ptr(), 1);
  ASSERT_EQ(shape->get_cached_mesh_count(), 1);
  smart_ptr<shape_character_def> copy(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
  *copy = *shape;
  EXPECT_EQ(copy->get_cached_mesh_count(), 0);
  ASSERT_EQ(copy->m_paths.size(), 1);
  EXPECT_EQ(copy->m_paths[0].m_edges.size(), 2);
  EXPECT_EQ(copy->m_paths[0].m_edges[0].m_control_y, 9000);
  EXPECT_EQ(copy->m_line_styles[0].m_width, 40);
  EXPECT_EQ(copy->m_bound.m_x_max, 4000);
  shape->m_paths[0].m_edges[0].m_control_y = 1;  // deep copy
  EXPECT_EQ(copy->m_paths[0].m_edges[0].m_control_y, 9000);
  shape->flush_cache();
  EXPECT_EQ(shape->get_cached_mesh_count(), 0);

  // The stored value is held between 1e-6 and 1e6, so 0 and -3 both become 1e-6. NaN, which no
  // range check can order, becomes the default 1.
  const struct {
    float in, stored;
  } clamps[] = {{0, 1e-6f}, {1e9f, 1e6f}, {-3, 1e-6f}, {0.5f, 0.5f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  for (const auto& c : clamps) {
    set_curve_max_pixel_error(c.in);
    EXPECT_EQ(get_curve_max_pixel_error(), c.stored) << c.in;
  }

  const float inf = std::numeric_limits<float>::infinity();
  // The edge constructor replaces infinities and NaN by 0 but keeps the largest finite float as it
  // is.
  edge e(inf, -inf, std::numeric_limits<float>::quiet_NaN(), 3.4028235e38f);
  EXPECT_EQ(e.m_control_x, 0);
  EXPECT_EQ(e.m_control_y, 0);
  EXPECT_EQ(e.m_anchor_x, 0);
  EXPECT_EQ(e.m_anchor_y, 3.4028235e38f);
}

namespace {

const rgba kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255);

// Each point is joined to the next but one around the star, so the outline crosses itself. The
// middle is enclosed twice, which the even-odd rule leaves empty.
Outline star() { return polygon({{2000, 200}, {3060, 3460}, {300, 1440}, {3700, 1440}, {940, 3460}}); }
Outline square(int32_t a, int32_t b) { return polygon({{a, a}, {b, a}, {b, b}, {a, b}}); }

// Fills the recorded triangles of one colour, skipping strips and other colours. An ASSERT here
// ends only this helper; the caller goes on and compares what was filled so far.
void fill_drawn(Canvas& canvas, const std::vector<GeometryHandler::Draw>& draws, const rgba& color) {
  for (const GeometryHandler::Draw& d : draws) {
    if (d.kind != "list" || !same(d.color, color)) continue;
    ASSERT_EQ(d.indices.size() % 3, 0u);
    for (size_t i = 0; i < d.indices.size(); i += 3) {
      for (int k = 0; k < 3; ++k) {
        const size_t v = d.indices[i + k];
        ASSERT_LT(v * 2 + 1, d.coords.size());
        if (k == 0) {
          cairo_move_to(canvas.cr, d.coords[v * 2], d.coords[v * 2 + 1]);
        } else {
          cairo_line_to(canvas.cr, d.coords[v * 2], d.coords[v * 2 + 1]);
        }
      }
      // Each triangle is filled on its own. In one common path, overlapping triangles of opposite
      // direction could cancel each other and hide an error.
      cairo_close_path(canvas.cr);
      cairo_fill(canvas.cr);
    }
  }
}

}  // namespace

// For each colour, the triangles drawn by the engine and cairo's even-odd fill of the same
// outlines must agree, except for pixels close to an outline, where flattening a curve may move
// the edge.
TEST_F(Shapes, DrawnTrianglesCoverWhatCairoFillsEvenOdd) {
  struct Region {
    rgba color;
    std::vector<Outline> outlines;
  };
  struct Case {
    const char* name;
    SwfShape shape;
    std::vector<Region> regions;
    int layers;
  };
  std::vector<Case> cases;
  // All outlines share one fill on the left side, so they act together under the even-odd rule.
  auto plain = [](std::vector<Outline> outlines) {
    SwfShape s;
    s.tagType = 32;
    s.fills = {kestrtest::solidFill(255, 0, 0)};
    s.fill0(1);
    for (const Outline& o : outlines) write_outline(s, o);
    return s;
  };
  cases.push_back({"curved circle", plain({circle(2000, 2000, 1400, 8)}), {{kRed, {circle(2000, 2000, 1400, 8)}}}, 1});
  cases.push_back({"coarse arcs", plain({circle(2000, 2000, 1600, 3)}), {{kRed, {circle(2000, 2000, 1600, 3)}}}, 1});
  // A point in the hole lies inside both outlines, two crossings, so it is empty whichever way the
  // circle runs.
  cases.push_back({"square with a curved hole", plain({square(400, 3600), circle(2000, 2000, 800, 6, true)}),
                   {{kRed, {square(400, 3600), circle(2000, 2000, 800, 6, true)}}}, 1});
  cases.push_back({"self-crossing star", plain({star()}), {{kRed, {star()}}}, 1});
  cases.push_back({"overlapping circles", plain({circle(1600, 2000, 1000, 8), circle(2400, 2000, 1000, 8)}),
                   {{kRed, {circle(1600, 2000, 1000, 8), circle(2400, 2000, 1000, 8)}}}, 1});
  {
    // A square split by a curve: fill 1 on its left, fill 2 on its right, outer sides apart.
    SwfShape s;
    s.tagType = 22;
    s.fills = {kestrtest::solidFill(255, 0, 0), kestrtest::solidFill(0, 255, 0)};
    // The shared curve is written once with both fills, while the outer edges carry one fill each.
    // Each run begins where the last ended, at (2000, 3600) and then (2000, 400), so no further
    // moves are needed.
    s.add(fills_record(1, 2)).moveTo(2000, 400).curveTo(2800, 2000, 2000, 3600);
    s.add(fills_record(0, 1)).lineTo(400, 3600).lineTo(400, 400).lineTo(2000, 400);
    s.add(fills_record(2, 0)).lineTo(3600, 400).lineTo(3600, 3600).lineTo(2000, 3600);
    Outline left = polygon({{2000, 3600}, {400, 3600}, {400, 400}, {2000, 400}});
    // The closing edge from (2000, 400) to (2000, 3600) is replaced by the shared curve. The right
    // region below runs it backwards: the ends are swapped and the control point kept, which gives
    // the same curve.
    left.segs.back() = {2800, 2000, 2000, 3600, true};
    Outline right = polygon({{2000, 400}, {3600, 400}, {3600, 3600}, {2000, 3600}});
    right.segs.back() = {2800, 2000, 2000, 400, true};
    cases.push_back({"two fill styles either side of a curve", s, {{kRed, {left}}, {kGreen, {right}}}, 1});
  }
  {
    SwfShape s;
    s.tagType = 22;
    s.fills = {kestrtest::solidFill(255, 0, 0)};
    s.fill0(1);
    write_outline(s, square(600, 2600));
    // The indices that follow count from the new fills: fill1(2) is blue and fill1(1) green,
    // stored as 3 and 2 because one fill came before. Red alone belongs to the first layer, hence
    // two layers.
    s.newStyles({kestrtest::solidFill(0, 255, 0), kestrtest::solidFill(0, 0, 255)}, {});
    s.fill1(2);
    write_outline(s, circle(2400, 2400, 1000, 8));
    s.fill1(1);
    write_outline(s, square(3000, 3800));
    cases.push_back({"new-styles layers", s,
                     {{kRed, {square(600, 2600)}}, {kBlue, {circle(2400, 2400, 1000, 8)}}, {kGreen, {square(3000, 3800)}}},
                     2});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    smart_ptr<shape_character_def> shape = read(c.shape);
    // The handler is shared by all cases, and draws left from the one before would be filled too.
    handler.draws.clear();
    draw(shape.get_ptr(), 1);  // tolerance 20 twips: a set at 15, 0.75 pixels
    ASSERT_EQ(shape->get_cached_mesh_count(), 1);
    EXPECT_EQ(shape->get_cached_mesh(0)->get_layer_count(), c.layers);
    for (const Region& r : c.regions) {
      // Each colour gets its own pair of canvases, so regions that overlap, such as the red square
      // and the blue circle, are compared whole whatever the drawing order.
      Canvas got, want;
      fill_drawn(got, handler.draws, r.color);
      for (const Outline& o : r.outlines) {
        path p = as_path(o);
        trace_edges(want.cr, p.m_start_x, p.m_start_y, p.m_edges);
      }
      cairo_set_fill_rule(want.cr, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(want.cr);

      std::vector<std::pair<double, double>> samples;
      for (const Outline& o : r.outlines) {
        path p = as_path(o);
        std::vector<std::pair<double, double>> s = samples_of(p.m_start_x, p.m_start_y, p.m_edges, 200);
        samples.insert(samples.end(), s.begin(), s.end());
      }
      // The count of covered pixels guards against two empty canvases that agree.
      int covered = 0, far_mismatches = 0;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const bool w = want.at(x, y);
          covered += w;
          // Only pixels that differ go through the slow distance search. The pixel's centre is
          // used, so pixel 0 lies at 10 twips, and the limit of 35 twips is 1.75 pixels of 20.
          if (w == got.at(x, y)) continue;
          // Pixels whose centre lies within 0.75 + 1 pixels of the outline may differ.
          if (distance_to(samples, (x + 0.5) * 20, (y + 0.5) * 20) > 35) ++far_mismatches;
        }
      }
      EXPECT_GT(covered, 200);
      EXPECT_EQ(far_mismatches, 0);
    }
  }
}

// Compares each strip with its curve in both directions, at a fine and at a coarse scale, and
// requires the strip's ends to be those of the path.
TEST_F(Shapes, LineStripsFollowTheirCurvesWithinTheTolerance) {
  SwfShape s;
  s.tagType = 32;
  s.lines = {kestrtest::solidLine(20, 0, 0, 255)};
  // The line index set here also holds for the circle written next, which becomes the second path
  // and so the second strip.
  s.line(1).moveTo(200, 2000).curveTo(1000, 200, 2000, 2000).curveTo(3000, 3800, 3800, 2000).lineTo(3800, 3000);
  write_outline(s, circle(2000, 2000, 1500, 5));
  smart_ptr<shape_character_def> shape = read(s);
  for (float scale : {1.0f, 0.2f}) {
    handler.draws.clear();
    // Empties the cache, so each scale draws from a set built for it.
    shape->flush_cache();
    draw(shape.get_ptr(), scale);
    // The tolerance the new set is built with, in twips: 15 at scale 1 and 75 at scale 0.2.
    const double tolerance = 20 / scale * 0.75;
    std::vector<const GeometryHandler::Draw*> strips;
    for (const GeometryHandler::Draw& d : handler.draws)
      if (d.kind == "line") strips.push_back(&d);
    // Strip i is taken to belong to path i below, which relies on one strip for each of the two
    // paths.
    ASSERT_EQ(strips.size(), 2u) << scale;
    for (size_t i = 0; i < strips.size(); ++i) {
      const path& p = shape->m_paths[static_cast<int>(i)];
      const std::vector<float>& v = strips[i]->coords;
      EXPECT_TRUE(same(strips[i]->color, kBlue));
      ASSERT_GE(v.size(), 4u);
      // Both ends must be exact, not just within the tolerance, or strips that share an end point
      // would not meet.
      EXPECT_EQ(v[0], p.m_start_x);
      EXPECT_EQ(v[1], p.m_start_y);
      EXPECT_EQ(v[v.size() - 2], p.m_edges.back().m_anchor_x);
      EXPECT_EQ(v[v.size() - 1], p.m_edges.back().m_anchor_y);
      std::vector<std::pair<double, double>> curve = samples_of(p.m_start_x, p.m_start_y, p.m_edges, 2000);
      // Points along the strip, and the distance to the strip itself (segment by segment).
      std::vector<std::pair<double, double>> strip;
      for (size_t k = 0; k + 3 < v.size(); k += 2)
        for (int t = 0; t <= 20; ++t)
          strip.push_back({v[k] + (v[k + 2] - v[k]) * t / 20.0, v[k + 1] + (v[k + 3] - v[k + 1]) * t / 20.0});
      // Projects the point on each segment and clamps it to the ends. For the segment (0, 0) to
      // (10, 0) and the point (15, 3), t = 1.5 becomes 1 and the distance is about 5.83. len is
      // the squared length; a segment of length 0 counts as its start point.
      auto to_strip = [&v](double x, double y) {
        double best = 1e30;
        for (size_t k = 0; k + 3 < v.size(); k += 2) {
          const double ax = v[k], ay = v[k + 1], dx = v[k + 2] - ax, dy = v[k + 3] - ay;
          const double len = dx * dx + dy * dy;
          const double t = len > 0 ? std::max(0.0, std::min(1.0, ((x - ax) * dx + (y - ay) * dy) / len)) : 0;
          best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
        }
        return best;
      };
      // The first distance finds a strip that strays from the curve, the second a strip that cuts
      // off part of it. One direction alone would miss the other fault.
      double worst = 0, worst_back = 0;
      for (const auto& q : strip) worst = std::max(worst, distance_to(curve, q.first, q.second));
      for (const auto& c : curve) worst_back = std::max(worst_back, to_strip(c.first, c.second));
      // The extra twip allows for measuring against samples instead of the curve itself.
      EXPECT_LT(worst, tolerance + 1) << scale << " strip " << i;
      EXPECT_LT(worst_back, tolerance + 1) << scale << " strip " << i;
      // More than eight floats means at least five points, so the curves were really subdivided.
      EXPECT_GT(v.size(), 8u);
    }
  }
}

// A shape is hit when some path with a left fill of 0 or more contains the point by the even-odd
// rule and the point is within the bounds. cairo answers each path separately, and the expected
// results are joined by or.
TEST_F(Shapes, HitTestAgreesWithCairoPathByPath) {
  SwfShape s;
  s.tagType = 22;
  s.bounds = {0, 4000, 0, 4000};
  s.fills = {kestrtest::solidFill(255, 0, 0)};
  s.fill0(1);
  write_outline(s, circle(1500, 1500, 1000, 7));
  s.add(fills_record(0, 1));  // no fill on the left: still tested
  write_outline(s, star());
  s.add(fills_record(1, 0));
  Outline curved = polygon({{2200, 2200}, {3800, 2600}, {2600, 3800}});
  // The first and last sides become curves that keep their end points, so the triangle stays
  // closed.
  curved.segs[0] = {3400, 1800, 3800, 2600, true};
  curved.segs[2] = {2000, 3000, 2200, 2200, true};
  write_outline(s, curved);
  // After new styles without a style change: indices -1, never hit.
  s.newStyles({kestrtest::solidFill(0, 0, 255)}, {});
  write_outline(s, square(100, 900));
  smart_ptr<shape_character_def> shape = read(s);
  // Circle, star, curved triangle, the new-styles marker, and the square whose indices are -1.
  ASSERT_EQ(shape->m_paths.size(), 5);
  ASSERT_EQ(shape->m_paths[4].m_left_fill, -1);

  // A 1 x 1 surface is enough: cairo_in_fill works on the path's geometry and ignores the size of
  // the surface.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  std::vector<std::pair<double, double>> outline;
  for (int i = 0; i < shape->m_paths.size(); ++i) {
    const path& p = shape->m_paths[i];
    std::vector<std::pair<double, double>> k = samples_of(p.m_start_x, p.m_start_y, p.m_edges, 400);
    outline.insert(outline.end(), k.begin(), k.end());
  }
  // The fixed seed makes a failing point come up again in the next run.
  std::mt19937 rng(5);
  // Reaches 300 twips beyond the bounds on each side, so the cut at the bounds is tested as well.
  std::uniform_real_distribution<float> coord(-300, 4300);
  int hits = 0, tested = 0;
  for (int n = 0; n < 3000; ++n) {
    const float x = coord(rng), y = coord(rng);
    // Within 2 twips of an outline, rounding could decide the answer either way, so such points
    // are left out.
    if (distance_to(outline, x, y) < 2) continue;
    bool want = false;
    for (int i = 0; i < shape->m_paths.size() && !want; ++i) {
      const path& p = shape->m_paths[i];
      // The same choice the engine makes: -1 excludes a path and 0 does not. The marker has no
      // edges to trace.
      if (p.m_left_fill < 0 || p.is_empty()) continue;
      cairo_new_path(cr);
      trace_edges(cr, p.m_start_x, p.m_start_y, p.m_edges);
      want = cairo_in_fill(cr, x, y);
    }
    want = want && x >= 0 && x <= 4000 && y >= 0 && y <= 4000;
    ASSERT_EQ(shape->point_test_local(x, y), want) << x << ", " << y;
    hits += want;
    ++tested;
  }
  // Both answers must be common, or a test that returned one constant would pass almost unnoticed.
  EXPECT_GT(hits, 300);
  EXPECT_GT(tested - hits, 300);
  // The square after new styles lies inside its outline but never hits.
  EXPECT_FALSE(shape->point_test_local(500, 500));
  cairo_destroy(cr);
  cairo_surface_destroy(surface);

  // The bound cuts first, its edges counting as inside.
  shape->m_bound = rect(0, 1500, 0, 4000);
  EXPECT_TRUE(shape->point_test_local(1500, 1500));
  EXPECT_FALSE(shape->point_test_local(1501, 1500));
  // The arguments are x minimum, x maximum, y minimum, y maximum. This box has no height, yet y =
  // 1500 lies on both its edges and counts as inside.
  shape->m_bound = rect(500, 2500, 1500, 1500);
  EXPECT_TRUE(shape->point_test_local(1500, 1500));
}

// The point test counts crossings of a ray going towards larger x; an odd count is a hit. The
// cases fix which end of an edge counts, so that a joint between two edges is not counted twice.
TEST_F(Shapes, CrossingRulesAtEndPoints) {
  struct Case {
    const char* name;
    path p;
    float x, y;
    bool hit;
  };
  // An open path of a single edge, so the result is just whether that edge is crossed an odd
  // number of times.
  auto one_edge = [](float x0, float y0, float cx, float cy, float x1, float y1, int left = 1) {
    path p(x0, y0, left, 0, 0);
    p.m_edges.push_back(edge(cx, cy, x1, y1));
    return p;
  };
  // Lines count their end height and not their start; curves count their start and not their end.
  // In the bulge cases the curve meets y = 12 at x of about 19.9 and 14.3: from x = 0 both are
  // crossed, an even count and no hit, while from x = 17 only the first lies ahead, a hit.
  const Case cases[] = {
      {"upward line at its end height", one_edge(10, 0, 10, 10, 10, 10), 0, 10, true},
      {"upward line at its start height", one_edge(10, 0, 10, 10, 10, 10), 0, 0, false},
      {"downward line at its end height", one_edge(10, 10, 10, 0, 10, 0), 0, 0, true},
      {"downward line at its start height", one_edge(10, 10, 10, 0, 10, 0), 0, 10, false},
      {"line on the ray's height", one_edge(10, 5, 20, 5, 20, 5), 0, 5, false},
      {"line left of the point", one_edge(10, 0, 10, 10, 10, 10), 11, 5, false},
      {"curve at its start", one_edge(10, 0, 20, 5, 10, 10), 0, 0, true},
      {"curve at its end", one_edge(10, 0, 20, 5, 10, 10), 0, 10, false},
      {"curve crossed twice", one_edge(10, 0, 30, 20, 10, 10), 0, 12, false},
      {"curve crossed once inside its bulge", one_edge(10, 0, 30, 20, 10, 10), 17, 12, true},
      {"no fill on the left is still tested", one_edge(10, 0, 10, 10, 10, 10, 0), 0, 5, true},
      {"left fill -1 never hits", one_edge(10, 0, 10, 10, 10, 10, -1), 0, 5, false},
      {"no edges never hit", path(0, 0, 1, 0, 0), -5, 0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.p.point_test(c.x, c.y), c.hit) << c.name;
}

// Follows the cache through a series of scales: which sets exist after each draw, and which one
// was drawn.
TEST_F(Shapes, CacheBuildsAndReusesSetsByTolerance) {
  SwfShape s;
  s.fills = {kestrtest::solidFill(255, 0, 0)};
  s.fill0(1);
  write_outline(s, circle(2000, 2000, 1900, 5));
  smart_ptr<shape_character_def> shape = read(s);
  // The vertex count that the set of a tolerance draws.
  auto vertices_of = [&](float t) {
    for (int i = 0; i < shape->get_cached_mesh_count(); ++i) {
      const mesh_set* set = shape->get_cached_mesh(i);
      if (set->get_error_tolerance() == t) return set->get_layer(0).m_meshes[0]->m_list_coords.size() / 2;
    }
    // No set has this tolerance. The value cannot equal a real vertex count, so the comparison
    // fails.
    return -1;
  };
  // The tolerance needed is 20 / scale. Scale 2 needs 10, so 15 is too coarse and 7.5 is built.
  // Back at scale 1 both sets qualify and the coarser is drawn. Scale 1.5 needs 13.3 and reuses
  // 7.5. Scale 0.25 needs 80, where 15 would be far finer than necessary, so 60 is built and put
  // first.
  const struct {
    float scale;
    std::vector<float> cache;  // tolerances, coarsest first
    float drawn;
  } steps[] = {
      {1, {15}, 15}, {2, {15, 7.5f}, 7.5f}, {1, {15, 7.5f}, 15}, {1.5f, {15, 7.5f}, 7.5f}, {0.25f, {60, 15, 7.5f}, 60},
  };
  std::vector<int> drawn_counts;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.scale);
    handler.draws.clear();
    handler.calls.clear();
    draw(shape.get_ptr(), step.scale);
    std::vector<float> cache;
    for (int i = 0; i < shape->get_cached_mesh_count(); ++i) cache.push_back(shape->get_cached_mesh(i)->get_error_tolerance());
    EXPECT_EQ(cache, step.cache);
    ASSERT_EQ(handler.draws.size(), 1u);
    EXPECT_EQ(static_cast<int>(handler.draws[0].coords.size() / 2), vertices_of(step.drawn));
    // The matrix and colour transform are handed over before any mesh is drawn, since the handler
    // applies them to what follows.
    EXPECT_EQ(handler.calls[0], "set_matrix");
    EXPECT_EQ(handler.calls[1], "set_cxform");
    EXPECT_EQ(handler.m.m_[0][0], step.scale);
    drawn_counts.push_back(static_cast<int>(handler.draws[0].coords.size()));
  }
  // The sets differ, so the counts show which one was drawn.
  EXPECT_NE(vertices_of(60), vertices_of(15));
  EXPECT_NE(vertices_of(15), vertices_of(7.5f));

  // A larger curve error allowed makes coarser sets.
  shape->flush_cache();
  set_curve_max_pixel_error(2);
  draw(shape.get_ptr(), 1);
  ASSERT_EQ(shape->get_cached_mesh_count(), 1);
  // An allowed error of 2 pixels doubles the tolerance at scale 1: 2 x 20 x 0.75 = 30.
  EXPECT_EQ(shape->get_cached_mesh(0)->get_error_tolerance(), 30);
  set_curve_max_pixel_error(1);

  // Scale 0 draws nothing and adds no set; so do scales and pixel scales that are not finite
  // positive numbers, which would otherwise add a set at every call.
  shape->flush_cache();
  handler.calls.clear();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // 1e-7 is finite and positive but counts as 0 here. The last three rows have a usable scale and
  // an unusable pixel scale, so both factors are checked.
  const struct {
    float scale, pixel_scale;
  } nothing[] = {{0, 1}, {1e-7f, 1}, {nan, 1}, {inf, 1}, {1, 0}, {1, nan}, {1, -1}};
  for (const auto& n : nothing) {
    for (int k = 0; k < 3; ++k) draw(shape.get_ptr(), n.scale, n.pixel_scale);
    EXPECT_EQ(shape->get_cached_mesh_count(), 0) << n.scale << " " << n.pixel_scale;
  }
  // Not even a matrix may be set: the draw returns before it touches the handler.
  EXPECT_TRUE(handler.calls.empty());
}

namespace {

// A parent that reports twice the pixel scale, so a tolerance halved in the test below shows that
// the instance asked its parent.
class scaled_parent : public scripttest::root_movie {
 public:
  explicit scaled_parent(player* p) : root_movie(p) {}
  float get_pixel_scale() override { return 2.0f; }
};

}  // namespace

TEST_F(Shapes, InstancesDrawAtTheirWorldMatrixAndTheirParentsPixelScale) {
  SwfShape s;
  s.bounds = {0, 4000, 0, 4000};
  s.fills = {kestrtest::solidFill(255, 0, 0)};
  s.fill0(1);
  write_outline(s, square(0, 4000));
  smart_ptr<shape_character_def> shape = read(s);
  smart_ptr<scaled_parent> parent(new (swf::MEMHINT_DEFAULT) scaled_parent(p.get_ptr()));
  smart_ptr<character> instance(shape->create_character_instance(parent.get_ptr(), 5));
  ASSERT_NE(instance.get_ptr(), nullptr);
  EXPECT_EQ(instance->get_parent(), parent.get_ptr());
  matrix placed;
  // Only a shift, which must reach the handler's matrix without changing the scale from which the
  // tolerance is worked out.
  placed.m_[0][2] = 100;
  instance->set_matrix(placed);
  instance->display();
  ASSERT_EQ(shape->get_cached_mesh_count(), 1);
  EXPECT_EQ(shape->get_cached_mesh(0)->get_error_tolerance(), 7.5f);  // 20 / 1 / 2 × 0.75
  EXPECT_EQ(handler.m.m_[0][2], 100);
}

namespace {

// The cache writer ignores its options; the type has no members to give.
const cache_options& no_options() {
  alignas(16) static unsigned char storage[16] = {};
  return *reinterpret_cast<const cache_options*>(storage);
}

// Writes the shape's cached sets to a memory file and returns the bytes.
Bytes written_cache(shape_character_def* shape) {
  bx_file out(bx_file::memory_buffer);
  shape->output_cached_data(&out, no_options());
  // The position after writing is the size, so it has to be taken before the rewind below.
  const int size = out.get_position();
  Bytes bytes(static_cast<size_t>(size));
  out.set_position(0);
  EXPECT_EQ(out.read_bytes(bytes.data(), size), size);
  return bytes;
}

void read_cache(shape_character_def* shape, const Bytes& bytes) {
  bx_file in(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
  shape->input_cached_data(&in);
}

}  // namespace

// Two sets of two layers go through the cache file and must come back the same in geometry, in
// drawing and when written again. Cut and altered data must then be refused set by set.
TEST_F(Shapes, CachedSetsReadBackTheSame) {
  SwfShape s;
  s.tagType = 22;
  s.fills = {kestrtest::solidFill(255, 0, 0), kestrtest::solidFill(0, 255, 0)};
  s.lines = {kestrtest::solidLine(20, 0, 0, 255)};
  s.fill0(1).line(1);
  write_outline(s, circle(2000, 2000, 1500, 6));
  s.newStyles({kestrtest::solidFill(0, 0, 255)}, {kestrtest::solidLine(40, 9, 9, 9)});
  s.fill0(1).line(1);
  write_outline(s, star());
  smart_ptr<shape_character_def> shape = read(s);
  draw(shape.get_ptr(), 1);
  // Scale 4 needs a tolerance of 5, for which the set at 15 is too coarse, so a second set at 3.75
  // is added.
  draw(shape.get_ptr(), 4);
  ASSERT_EQ(shape->get_cached_mesh_count(), 2);
  const Bytes bytes = written_cache(shape.get_ptr());

  smart_ptr<shape_character_def> copy(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
  *copy = *shape;
  // Assignment copied the paths and styles but no sets, so the copy's sets can come only from
  // these bytes.
  read_cache(copy.get_ptr(), bytes);
  ASSERT_EQ(copy->get_cached_mesh_count(), 2);
  for (int i = 0; i < 2; ++i) {
    const mesh_set& a = *shape->get_cached_mesh(i);
    const mesh_set& b = *copy->get_cached_mesh(i);
    EXPECT_EQ(a.get_error_tolerance(), b.get_error_tolerance());
    ASSERT_EQ(a.get_layer_count(), 2);
    ASSERT_EQ(b.get_layer_count(), 2);
    for (int l = 0; l < 2; ++l) {
      const mesh_set::layer& la = a.get_layer(l);
      const mesh_set::layer& lb = b.get_layer(l);
      ASSERT_EQ(la.m_meshes.size(), lb.m_meshes.size());
      for (int j = 0; j < la.m_meshes.size(); ++j) {
        // A slot may hold no mesh, and then it must be empty in both sets; only filled slots are
        // compared further.
        ASSERT_EQ(la.m_meshes[j] == nullptr, lb.m_meshes[j] == nullptr);
        if (!la.m_meshes[j]) continue;
        const mesh& ma = *la.m_meshes[j];
        const mesh& mb = *lb.m_meshes[j];
        EXPECT_GT(ma.m_list_indices.size(), 0);
        ASSERT_EQ(ma.m_list_indices.size(), mb.m_list_indices.size());
        for (int k = 0; k < ma.m_list_indices.size(); ++k) ASSERT_EQ(ma.m_list_indices[k], mb.m_list_indices[k]);
        ASSERT_EQ(ma.m_list_coords.size(), mb.m_list_coords.size());
        for (int k = 0; k < ma.m_list_coords.size(); ++k) ASSERT_EQ(ma.m_list_coords[k], mb.m_list_coords[k]);
        EXPECT_EQ(ma.m_strip_coords.size(), mb.m_strip_coords.size());
      }
      ASSERT_EQ(la.m_line_strips.size(), lb.m_line_strips.size());
      for (int j = 0; j < la.m_line_strips.size(); ++j) {
        EXPECT_EQ(la.m_line_strips[j]->m_style, lb.m_line_strips[j]->m_style);
        ASSERT_EQ(la.m_line_strips[j]->m_coords.size(), lb.m_line_strips[j]->m_coords.size());
      }
    }
  }
  // Drawn from the cache read back, the copy hands the handler what the shape does and
  // builds nothing.
  for (float scale : {1.0f, 4.0f}) {
    handler.draws.clear();
    draw(shape.get_ptr(), scale);
    std::vector<GeometryHandler::Draw> original = handler.draws;
    handler.draws.clear();
    draw(copy.get_ptr(), scale);
    ASSERT_EQ(original.size(), handler.draws.size());
    for (size_t i = 0; i < original.size(); ++i) {
      EXPECT_EQ(original[i].kind, handler.draws[i].kind);
      EXPECT_EQ(original[i].coords, handler.draws[i].coords);
      EXPECT_EQ(original[i].indices, handler.draws[i].indices);
      EXPECT_TRUE(same(original[i].color, handler.draws[i].color));
    }
  }
  // Still two: both scales found a fitting set among those read back, and drawing added none.
  EXPECT_EQ(copy->get_cached_mesh_count(), 2);
  EXPECT_EQ(written_cache(copy.get_ptr()), bytes);

  // Cut short anywhere, or with an index past its vertices, the data gives only whole sets
  // that can be drawn.
  kestrhost::LogCapture capture;
  // Tries every length up to 8 bytes, then steps that grow with the length (8, 10, 12, 14, 16,
  // 19), so the headers are covered densely and the long coordinate data quickly.
  for (size_t cut = 0; cut < bytes.size(); cut += 1 + cut / 8) {
    smart_ptr<shape_character_def> partial(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
    *partial = *shape;
    read_cache(partial.get_ptr(), Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
    // Every cut is shorter than the whole file, so at least the second of the two sets is
    // incomplete and must be dropped.
    EXPECT_LE(partial->get_cached_mesh_count(), 1) << cut;
    draw(partial.get_ptr(), 1);
  }
  Bytes damaged = bytes;
  const mesh& first = *shape->get_cached_mesh(0)->get_layer(0).m_meshes[0];
  // count, tolerance, layers, slots, flag, strip count, list count, list floats, index count
  const size_t at = 4 + 4 + 4 + 4 + 1 + 4 + 4 + first.m_list_coords.size() * 4 + 4;
  ASSERT_LT(at + 1, damaged.size());
  // Both bytes of the mesh's first index become 0xff, making it 65535, far beyond its vertices.
  // The offset holds because this mesh has no strip coordinates, only their count.
  damaged[at] = 0xff;
  damaged[at + 1] = 0xff;
  smart_ptr<shape_character_def> refused(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
  read_cache(refused.get_ptr(), damaged);
  // The undamaged second set is not taken either: reading ends at the first set that is refused.
  EXPECT_EQ(refused->get_cached_mesh_count(), 0);
  EXPECT_TRUE(logged("whole triangles"));
}

namespace {

// Sums the trapezoid areas by style. A trapezoid 10 high, 4 wide at the top and 6 at the bottom
// adds 10 x (4 + 6) / 2 = 50. Styles must lie within 0 to 3, the size of the array.
struct AreaTrapezoids : tesselate::trapezoid_accepter {
  std::vector<double> area = std::vector<double>(4, 0.0);
  std::vector<int> lines;
  void emit_trapezoid(int style, const tesselate::trapezoid& t) override {
    ASSERT_GE(style, 0);
    ASSERT_LT(style, 4);
    area[style] += (t.m_y_bottom - t.m_y_top) *
                   ((t.m_right_top_x - t.m_left_top_x) + (t.m_right_bottom_x - t.m_left_bottom_x)) / 2;
  }
  void emit_line_strip(int style, const point*, int count) override {
    lines.push_back(style);
    EXPECT_GE(count, 2);
  }
};

// The same sums from triangle lists. The style is valid only between begin_triangle_list and
// end_triangle_list; outside them it is -1, so points sent there fail the first check.
struct AreaTriangles : tesselate_new::mesh_accepter {
  std::vector<double> area = std::vector<double>(4, 0.0);
  std::vector<int> lines;
  int style = -1, shapes = 0;
  void begin_triangle_list(int s, int) override { style = s; }
  void add_triangle_points(const point* p, int count) override {
    ASSERT_GE(style, 0);
    ASSERT_LT(style, 4);
    // The points come in threes, one triangle each. The absolute value makes the area independent
    // of the triangle's direction.
    for (int i = 0; i + 2 < count; i += 3)
      area[style] += std::fabs((p[i + 1].m_x - p[i].m_x) * (p[i + 2].m_y - p[i].m_y) -
                               (p[i + 2].m_x - p[i].m_x) * (p[i + 1].m_y - p[i].m_y)) / 2;
  }
  void end_triangle_list() override { style = -1; }
  void emit_line_strip(int s, const point*, int count) override {
    lines.push_back(s);
    EXPECT_GE(count, 2);
  }
  void finish_shape() override { ++shapes; }
};

}  // namespace

TEST_F(Shapes, StreamingTessellatorsGetEveryLayerWithZeroBasedStyles) {
  // Fills on the right of each edge (y grows downwards): a square with a square hole and a
  // stroked outline, then after new styles a triangle of the third fill.
  SwfShape s;
  s.tagType = 22;
  s.fills = {kestrtest::solidFill(255, 0, 0), kestrtest::solidFill(0, 255, 0)};
  s.lines = {kestrtest::solidLine(20, 0, 0, 255)};
  s.fill1(1).line(1);
  write_outline(s, polygon({{0, 0}, {2000, 0}, {2000, 2000}, {0, 2000}}));
  s.line(0);
  write_outline(s, polygon({{500, 500}, {500, 1500}, {1500, 1500}, {1500, 500}}));
  s.newStyles({kestrtest::solidFill(0, 0, 255)}, {});
  s.fill1(1);
  write_outline(s, polygon({{3000, 0}, {4000, 0}, {3000, 1000}}));
  smart_ptr<shape_character_def> shape = read(s);

  AreaTrapezoids trapezoids;
  // All edges are straight, so this tolerance does not affect the areas.
  shape->tesselate(10.0f, &trapezoids);
  AreaTriangles triangles;
  shape->tesselate_new(10.0f, &triangles);
  for (const std::vector<double>* area : {&trapezoids.area, &triangles.area}) {
    // 2000 x 2000 less the hole of 1000 x 1000 is 3e6. The second fill is unused, and the triangle
    // of 1000 x 1000 / 2 belongs to fill 3, which is style 2 counted from 0.
    EXPECT_NEAR((*area)[0], 3e6, 1);
    EXPECT_NEAR((*area)[1], 0, 1e-9);
    EXPECT_NEAR((*area)[2], 0.5e6, 1);
  }
  EXPECT_EQ(trapezoids.lines, std::vector<int>({0}));
  EXPECT_EQ(triangles.lines, std::vector<int>({0}));
  // finish_shape comes once for each layer: the one before the new styles and the one after.
  EXPECT_EQ(triangles.shapes, 2);
}

TEST_F(Shapes, LayersDrawInOrderMeshesBySlotThenStrips) {
  SwfShape s;
  s.tagType = 32;
  s.fills = {kestrtest::solidFill(255, 0, 0)};
  s.lines = {kestrtest::solidLine(20, 1, 1, 1)};
  s.fill0(1).line(1);
  write_outline(s, square(100, 900));
  s.newStyles({kestrtest::solidFill(0, 255, 0), kestrtest::solidFill(0, 0, 255)}, {kestrtest::solidLine(20, 2, 2, 2)});
  s.fill0(2).line(1);  // the second new fill first
  write_outline(s, square(1000, 1900));
  // The stroke is switched off for the last square, so the second layer has a single strip, that
  // of the blue square.
  s.fill0(1).line(0);
  write_outline(s, square(2000, 2900));
  smart_ptr<shape_character_def> shape = read(s);
  draw(shape.get_ptr(), 1);
  std::vector<std::string> got;
  for (const GeometryHandler::Draw& d : handler.draws)
    got.push_back(d.kind + " " + std::to_string(d.color.m_r) + "," + std::to_string(d.color.m_g) + "," + std::to_string(d.color.m_b));
  // A layer is finished, strips included, before the next begins. Within the second layer green
  // precedes blue because its slot is lower, although its square was written later.
  EXPECT_EQ(got, std::vector<std::string>({"list 255,0,0", "line 1,1,1", "list 0,255,0", "list 0,0,255", "line 2,2,2"}));
}

TEST_F(Shapes, GlyphOutlinesReadWithoutStylesAndDrawWithTheCallersStyles) {
  SwfShape glyph;
  glyph.tagType = 2;
  glyph.fill0(1).moveTo(0, 0).lineTo(1000, 0).curveTo(1000, 1000, 0, 1000).lineTo(0, 0);
  Reader r(glyph.glyphBody());
  smart_ptr<shape_character_def> shape(new (swf::MEMHINT_DEFAULT) shape_character_def(p.get_ptr()));
  // Passing false leaves out the bounds and style lists, which glyph data does not contain, while
  // the records still carry fill indices.
  shape->read(&r.in, 2, false, movie.get_ptr());
  EXPECT_EQ(r.in.get_position(), static_cast<int>(r.bytes.size()));
  EXPECT_EQ(shape->m_fill_styles.size(), 0);
  ASSERT_EQ(shape->m_paths.size(), 1);
  EXPECT_EQ(shape->m_paths[0].m_left_fill, 1);
  EXPECT_EQ(shape->m_paths[0].m_edges.size(), 3);

  // Text hands its own styles: the glyph's fill 1 is the caller's first fill.
  array<fill_style> fills(1);
  // The fill and line lists passed to display replace the shape's own, which are empty here.
  fills[0].m_color = rgba(7, 8, 9, 255);
  array<line_style> lines;
  matrix m;
  m.m_[0][0] = m.m_[1][1] = 0.05f;  // a glyph of 1000 units drawn 50 pixels high
  shape->display(m, cxform::identity, 1.0f, fills, lines);
  ASSERT_EQ(handler.draws.size(), 1u);
  EXPECT_TRUE(same(handler.draws[0].color, rgba(7, 8, 9, 255)));
  ASSERT_EQ(shape->get_cached_mesh_count(), 1);
  EXPECT_EQ(shape->get_cached_mesh(0)->get_error_tolerance(), 300);  // 20 / 0.05 × 0.75
}
