// The drawing canvas: the paths and styles its calls build, when they close and flush, the
// bound that follows them, and that a figure drawn on it covers what the same figure read
// from a DefineShape tag covers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "coverage.h"
#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/cxform.h"
#include "swfcore/matrix.h"
#include "swfcore/shape/mesh_set.h"

using namespace swfcore;

namespace {

// One expected edge, control point first and then anchor.
struct E {
  float cx, cy, ax, ay;
};
// One expected path. Fill and line numbers count from 1, with 0 for none, and new_shape marks a
// path that begins a new layer.
struct P {
  int left, right, line;
  float x, y;
  bool new_shape;
  std::vector<E> edges;
};

// A straight edge has its control point on its anchor, so line(100, 50) is {100, 50, 100, 50}.
E line(float x, float y) { return {x, y, x, y}; }

class Canvas : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    c = new (swf::MEMHINT_DEFAULT) canvas(p.get_ptr());
  }
  void TearDown() override {
    c = nullptr;
    ScriptFixture::TearDown();
  }
  // Draws with the canvas's own styles. The scale matters to the mesh cache: drawing at 1 and then
  // at 2 leaves two meshes.
  void draw(float scale = 1.0f) {
    matrix m;
    m.m_[0][0] = m.m_[1][1] = scale;
    c->display(m, cxform::identity, 1.0f, c->m_fill_styles, c->m_line_styles);
  }
  // Compares the paths field by field and exactly. The size assertions come first because they
  // keep the indexing in range; a failed one leaves this helper only, and the calling test goes
  // on.
  void expect_paths(const std::vector<P>& want, const std::string& what) {
    ASSERT_EQ(c->m_paths.size(), static_cast<int>(want.size())) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      const path& got = c->m_paths[static_cast<int>(i)];
      const P& w = want[i];
      EXPECT_EQ(got.m_left_fill, w.left) << what << " path " << i;
      EXPECT_EQ(got.m_right_fill, w.right) << what << " path " << i;
      EXPECT_EQ(got.m_line_style, w.line) << what << " path " << i;
      EXPECT_EQ(got.m_start_x, w.x) << what << " path " << i;
      EXPECT_EQ(got.m_start_y, w.y) << what << " path " << i;
      EXPECT_EQ(got.m_new_shape, w.new_shape) << what << " path " << i;
      ASSERT_EQ(got.m_edges.size(), static_cast<int>(w.edges.size())) << what << " path " << i;
      for (size_t j = 0; j < w.edges.size(); ++j) {
        const edge& e = got.m_edges[static_cast<int>(j)];
        EXPECT_EQ(e.m_control_x, w.edges[j].cx) << what << " path " << i << " edge " << j;
        EXPECT_EQ(e.m_control_y, w.edges[j].cy) << what << " path " << i << " edge " << j;
        EXPECT_EQ(e.m_anchor_x, w.edges[j].ax) << what << " path " << i << " edge " << j;
        EXPECT_EQ(e.m_anchor_y, w.edges[j].ay) << what << " path " << i << " edge " << j;
      }
    }
  }

  // Declared before the object that installs it, so it is built first and destroyed last, and the
  // installed pointer stays valid throughout.
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed{&handler};
  smart_ptr<canvas> c;
};

const rgba kRed(255, 0, 0, 255);
const rgba kBlue(0, 0, 255, 128);

TEST_F(Canvas, DrawingCallsBuildPathsAndStyles) {
  // The calls are captureless lambdas, which convert to plain function pointers. A current path of
  // -1 means that no path is open.
  struct Case {
    const char* what;
    void (*calls)(canvas*);
    std::vector<P> paths;
    int current_path, current_fill;
  };
  const std::vector<Case> cases = {
      {"line_to on a new canvas starts a new layer at the origin without styles",
       [](canvas* c) { c->line_to(100, 50); },
       {{0, 0, 0, 0, 0, true, {line(100, 50)}}}, 0, 0},
      {"line_to after end_fill starts a new layer with the current line style",
       [](canvas* c) {
         // Setting the line style already opens an empty path at the pen. After end_fill no path
         // is open, so line_to has to start a second one, at index 1.
         c->set_line_style(40, kRed);
         c->end_fill();
         c->line_to(100, 50);
       },
       {{0, 0, 1, 0, 0, false, {}}, {0, 0, 1, 0, 0, true, {line(100, 50)}}}, 1, 0},
      {"move_to the pen adds nothing, elsewhere a path",
       [](canvas* c) {
         // The pen starts at (0, 0), so this call and the last one go nowhere, and only the move
         // to (5, 7) adds a path.
         c->move_to(0, 0);
         c->move_to(5, 7);
         c->move_to(5, 7);
       },
       {{0, 0, 0, 5, 7, false, {}}}, 0, 0},
      {"end_fill closes the outline back to its start",
       [](canvas* c) {
         c->begin_fill(kRed);
         c->line_to(100, 0);
         c->line_to(100, 100);
         c->end_fill();
       },
       {{1, 0, 0, 0, 0, true, {line(100, 0), line(100, 100), line(0, 0)}}}, -1, 0},
      {"move_to closes an open filled path",
       [](canvas* c) {
         // The open path has a fill, so move_to first adds the edge back to (0, 0). The path at
         // (200, 200) keeps fill 1 and stays in the same layer.
         c->begin_fill(kRed);
         c->line_to(100, 0);
         c->line_to(100, 100);
         c->move_to(200, 200);
       },
       {{1, 0, 0, 0, 0, true, {line(100, 0), line(100, 100), line(0, 0)}}, {1, 0, 0, 200, 200, false, {}}}, 1, 1},
      {"move_to leaves a stroke open",
       [](canvas* c) {
         c->set_line_style(20, kRed);
         c->line_to(100, 0);
         c->line_to(100, 100);
         c->move_to(200, 200);
       },
       {{0, 0, 1, 0, 0, false, {line(100, 0), line(100, 100)}}, {0, 0, 1, 200, 200, false, {}}}, 1, 0},
      {"begin_fill closes a stroke-only path",
       [](canvas* c) {
         // Here even a path without a fill gets its closing edge, unlike with move_to. The pen
         // does not follow that edge: the new path starts at (100, 100).
         c->set_line_style(20, kRed);
         c->line_to(100, 0);
         c->line_to(100, 100);
         c->begin_fill(kBlue);
       },
       {{0, 0, 1, 0, 0, false, {line(100, 0), line(100, 100), line(0, 0)}}, {1, 0, 1, 100, 100, true, {}}}, 1, 1},
      {"two fills are styles 1 and 2",
       [](canvas* c) {
         // The second begin_fill closes the first outline with an edge to (0, 0) and opens its own
         // path at the pen, (10, 0).
         c->begin_fill(kRed);
         c->line_to(10, 0);
         c->begin_fill(kBlue);
         c->line_to(10, 10);
       },
       {{1, 0, 0, 0, 0, true, {line(10, 0), line(0, 0)}}, {2, 0, 0, 10, 0, true, {line(10, 10)}}}, 1, 2},
      {"curve_to stores control and anchor",
       [](canvas* c) {
         c->move_to(10, 10);
         c->curve_to(50, -20, 90, 10);
       },
       {{0, 0, 0, 10, 10, false, {{50, -20, 90, 10}}}}, 0, 0},
  };
  for (const Case& k : cases) {
    // A fresh canvas for each case makes path indexes and style numbers start over.
    c = new (swf::MEMHINT_DEFAULT) canvas(p.get_ptr());
    k.calls(c.get_ptr());
    expect_paths(k.paths, k.what);
    EXPECT_EQ(c->m_current_path, k.current_path) << k.what;
    EXPECT_EQ(c->m_current_fill, k.current_fill) << k.what;
  }
  EXPECT_TRUE(c->is(AS_CANVAS));
  EXPECT_TRUE(c->is(AS_CHARACTER_DEF));
  EXPECT_FALSE(c->is(AS_SPRITE));
}

TEST_F(Canvas, StylesAreSolidFillsAndPlainLines) {
  c->begin_fill(kBlue);
  c->set_line_style(60, kRed);
  ASSERT_EQ(c->m_fill_styles.size(), 1);
  EXPECT_EQ(c->m_fill_styles[0].m_type, fill_style::SOLID);
  EXPECT_EQ(c->m_fill_styles[0].m_color.m_a, 128);
  ASSERT_EQ(c->m_line_styles.size(), 1);
  EXPECT_EQ(c->m_line_styles[0].m_width, 60);
  EXPECT_EQ(c->m_line_styles[0].m_color.m_r, 255);
  // Style numbers count from 1, so line style 1 is the entry at index 0.
  EXPECT_EQ(c->m_current_line, 1);
}

// Edges store a coordinate that is not finite as 0, while the pen keeps what it was given;
// a path started at such a pen starts at 0 on that axis, as its edges would.
TEST_F(Canvas, NonFiniteCoordinates) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  c->line_to(inf, nan);
  EXPECT_EQ(c->m_pen_x, inf);
  // NaN compares unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(c->m_pen_y));
  c->curve_to(nan, 3, -inf, 4);
  EXPECT_EQ(c->m_pen_x, -inf);
  // The new path starts at the pen, (-inf, 4), which is stored as (0, 4): only the axis that is
  // not finite becomes 0.
  c->set_line_style(20, kRed);
  expect_paths({{0, 0, 0, 0, 0, true, {line(0, 0), {0, 3, 0, 4}}}, {0, 0, 1, 0, 4, false, {}}}, "non-finite");
  EXPECT_TRUE(std::isfinite(c->m_bound.m_x_min) && std::isfinite(c->m_bound.m_x_max));
}

// Every change of the paths drops the cached meshes; closing a path that already ends at
// its start changes nothing and keeps them.
TEST_F(Canvas, ChangesFlushTheCache) {
  c->begin_fill(kRed);
  c->line_to(1000, 0);
  c->line_to(1000, 1000);
  // Returns to the start by hand, so end_fill has no edge to add: the count stays at 3 and the
  // mesh survives.
  c->line_to(0, 0);
  draw();
  ASSERT_EQ(c->get_cached_mesh_count(), 1);
  c->end_fill();
  EXPECT_EQ(c->get_cached_mesh_count(), 1);
  EXPECT_EQ(c->m_paths[0].m_edges.size(), 3);

  c->begin_fill(kRed);
  c->line_to(500, 0);
  c->line_to(500, 500);
  draw();
  // A second scale needs a mesh of its own. The total of 2 also shows that the mesh from the first
  // figure was dropped.
  draw(2.0f);
  EXPECT_EQ(c->get_cached_mesh_count(), 2);
  c->end_fill();  // adds the closing edge
  EXPECT_EQ(c->get_cached_mesh_count(), 0);

  // These run in order on one canvas, each building on the paths the previous one left. The
  // move_to target must differ from the pen, since a move to the pen changes nothing.
  const std::vector<std::pair<const char*, void (*)(canvas*)>> changes = {
      {"begin_fill", [](canvas* c) { c->begin_fill(kBlue); }},
      {"set_line_style", [](canvas* c) { c->set_line_style(1, kBlue); }},
      {"move_to", [](canvas* c) { c->move_to(7, 7); }},
      {"line_to", [](canvas* c) { c->line_to(3, 9); }},
      {"curve_to", [](canvas* c) { c->curve_to(3, 9, 40, 2); }},
      {"add_path", [](canvas* c) { c->add_path(false); }},
  };
  for (const auto& change : changes) {
    draw();
    // Without a mesh in the cache beforehand, the zero below would prove nothing.
    ASSERT_EQ(c->get_cached_mesh_count(), 1) << change.first;
    change.second(c.get_ptr());
    EXPECT_EQ(c->get_cached_mesh_count(), 0) << change.first;
  }
}

// The bound follows the paths after every call: start points, anchors and where curves
// bulge past them, so a hit inside the bulge is found.
TEST_F(Canvas, BoundFollowsThePaths) {
  c->move_to(300, 200);
  // A path without edges still counts, and the bound is exactly its start point rather than a box
  // stretched to the origin.
  EXPECT_EQ(c->m_bound.m_x_min, 300);
  EXPECT_EQ(c->m_bound.m_x_max, 300);
  EXPECT_EQ(c->m_bound.m_y_min, 200);
  EXPECT_EQ(c->m_bound.m_y_max, 200);
  c->begin_fill(kRed);
  c->line_to(1000, 200);
  c->curve_to(2000, 700, 1000, 1200);  // reaches x 1500 at its middle
  c->line_to(300, 1200);
  c->end_fill();
  rect bound;
  c->get_bound(&bound);
  EXPECT_EQ(bound.m_x_min, 300);
  // Halfway along the curve x is 1000/4 + 2000/2 + 1000/4 = 1500 and y is 200/4 + 700/2 + 1200/4 =
  // 700. The control point at 2000 lies outside the bound.
  EXPECT_EQ(bound.m_x_max, 1500);
  EXPECT_EQ(bound.m_y_min, 200);
  EXPECT_EQ(bound.m_y_max, 1200);
  rect anchors;
  // This bound takes no account of the bulge, so it ends at the anchors' 1000 where the other
  // reaches 1500.
  c->compute_bound(&anchors);
  EXPECT_EQ(anchors.m_x_max, 1000);
  // At the height of the bulge's tip, 1400 lies past the anchors but inside the curve, and 1600 is
  // beyond it.
  EXPECT_TRUE(c->point_test_local(1400, 700));
  EXPECT_FALSE(c->point_test_local(1600, 700));
  EXPECT_TRUE(c->point_test_local(500, 500));
  // Drawing after end_fill opens another path, and the bound must grow to include it at once.
  c->line_to(-50, 5000);
  c->get_bound(&bound);
  EXPECT_EQ(bound.m_x_min, -50);
  EXPECT_EQ(bound.m_y_max, 5000);
}

// A figure with a curved side, a hole and a second fill on a layer of its own, drawn on a
// canvas and written as a DefineShape3: both tessellate to the same coverage, which cairo
// agrees with.
TEST_F(Canvas, FigureCoversWhatTheSameShapeTagCovers) {
  using coverage::Figure;
  Figure figure = coverage::sample_figure();
  coverage::draw_on_canvas(c.get_ptr(), figure);
  smart_ptr<shape_character_def> tag_shape(coverage::read_shape_tag(p.get_ptr(), figure));
  // Stops here if the tag gave no shape, before the pointer is used to build a mesh.
  ASSERT_TRUE(tag_shape);
  // Both meshes use the same tolerance, so a difference in coverage cannot come from flattening
  // the curves differently.
  const float tolerance = 2.0f;
  mesh_set from_canvas(c.get_ptr(), tolerance);
  mesh_set from_tag(tag_shape.get_ptr(), tolerance);
  coverage::expect_same_layers(from_canvas, from_tag, figure, "canvas against tag");
}

}  // namespace
