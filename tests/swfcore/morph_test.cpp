// Morph shapes: both tag versions read with their checks, the interpolation of bound,
// styles and paths with the fill-side swap and the pairing of edges in running order, the
// one mesh set kept per ratio, and at ratios 0 and 1 the coverage of the start and end
// shapes drawn as plain shapes.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cmath>
#include <string>
#include <vector>

#include "coverage.h"
#include "movie_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfMorphWriter.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/display/character.h"
#include "swfcore/shape/morph2_character_def.h"
#include "swfcore/render.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using coverage::Contour;
using coverage::curve;
using coverage::Figure;
using coverage::Layer;
using coverage::to;
using kestrtest::SwfMorphFillStyle;
using kestrtest::SwfMorphLineStyle;
using kestrtest::SwfMorphShape;

namespace {

// One layer; the end splits its outer contour into two paths with a style record.
Figure start_figure() {
  Figure f;
  Layer l;
  l.color = rgba(255, 0, 0, 255);
  l.contours.push_back({400, 400, {to(3000, 400), curve(3900, 1800, 3000, 3200), to(400, 3200), to(400, 400)}, {}});
  l.contours.push_back({1200, 1200, {to(2000, 1200), to(2000, 2000), to(1200, 2000), to(1200, 1200)}, {}});
  f.layers.push_back(l);
  return f;
}
Figure end_figure() {
  Figure f;
  Layer l;
  l.color = rgba(0, 0, 255, 255);
  l.contours.push_back({200, 800, {to(3600, 200), curve(2600, 2000, 3700, 3700), to(600, 3300), to(200, 800)}, {2}});
  l.contours.push_back({1800, 1500, {to(2400, 1500), to(2400, 2600), to(1800, 2600), to(1800, 1500)}, {}});
  f.layers.push_back(l);
  return f;
}

SwfMorphFillStyle solid(rgba a, rgba b) {
  SwfMorphFillStyle fill;
  fill.startColor = {a.m_r, a.m_g, a.m_b, a.m_a};
  fill.endColor = {b.m_r, b.m_g, b.m_b, b.m_a};
  return fill;
}

class Morph : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    MovieFixture::SetUp();
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
  }
  void TearDown() override {
    instance = nullptr;
    morph = nullptr;
    MovieFixture::TearDown();
  }
  // Reads the body (after its id) inside its tag, as the loader does.
  morph2_character_def* read(const SwfMorphShape& shape) {
    body = kestrtest::writeMorphShape(9, shape);
    std::vector<unsigned char> tag = kestrtest::tagHeader(shape.tagType, static_cast<int>(body.size()), true);
    tag.insert(tag.end(), body.begin(), body.end());
    bytes = tag;
    bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
    stream in(&file, false);
    in.open_tag();
    EXPECT_EQ(in.read_u16(), 9);
    morph = new (swf::MEMHINT_DEFAULT) morph2_character_def(p.get_ptr());
    morph->read(&in, shape.tagType, true, movie.get_ptr());
    end_position = in.get_position();
    tag_end = in.get_tag_end_position();
    in.close_tag();
    instance = p->create_generic_character(morph.get_ptr(), nullptr, 9);
    return morph.get_ptr();
  }
  void show(float ratio, float scale = 1.0f) {
    instance->set_ratio(ratio);
    matrix m;
    m.m_[0][0] = m.m_[1][1] = scale;
    instance->set_matrix(m);
    handler.fills.clear();
    handler.lineWidths.clear();
    handler.lineColors.clear();
    morph->display(instance.get_ptr());
  }
  SwfMorphShape figures(int tag_type = 46) {
    SwfMorphShape shape;
    shape.tagType = tag_type;
    shape.startBounds = {400, 3900, 400, 3200};
    shape.endBounds = {200, 3700, 200, 3700};
    shape.fills = {solid(rgba(255, 0, 0, 255), rgba(0, 0, 255, 255))};
    shape.startEdges = coverage::morph_edges(start_figure());
    shape.endEdges = coverage::morph_edges(end_figure());
    return shape;
  }

  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed{&handler};
  smart_ptr<morph2_character_def> morph;
  smart_ptr<character> instance;
  std::vector<unsigned char> body;
  int end_position = 0, tag_end = 0;
};

// At ratio 0 the morph covers what its start shape covers as a plain shape, at ratio 1
// what its end shape covers, in the start and end colours, for both tag versions.
TEST_F(Morph, RatiosZeroAndOneCoverTheStartAndEndShapes) {
  for (int tag_type : {46, 84}) {
    read(figures(tag_type));
    EXPECT_EQ(end_position, tag_end) << tag_type;
    const float tolerance = 15.0f;
    smart_ptr<shape_character_def> start(coverage::read_shape_tag(p.get_ptr(), start_figure()));
    smart_ptr<shape_character_def> end(coverage::read_shape_tag(p.get_ptr(), end_figure()));
    mesh_set start_mesh(start.get_ptr(), tolerance);
    mesh_set end_mesh(end.get_ptr(), tolerance);

    show(0.0f);
    ASSERT_NE(morph->get_mesh(), nullptr);
    EXPECT_EQ(morph->get_mesh()->get_error_tolerance(), tolerance);
    coverage::expect_same_layers(*morph->get_mesh(), start_mesh, start_figure(), "ratio 0");
    ASSERT_FALSE(handler.fills.empty());
    EXPECT_EQ(handler.fills.back().color.m_r, 255);
    EXPECT_EQ(handler.fills.back().color.m_b, 0);

    show(1.0f);
    coverage::expect_same_layers(*morph->get_mesh(), end_mesh, end_figure(), "ratio 1");
    ASSERT_FALSE(handler.fills.empty());
    EXPECT_EQ(handler.fills.back().color.m_r, 0);
    EXPECT_EQ(handler.fills.back().color.m_b, 255);
  }
}

// Edge j of the whole start shape meets edge j of the whole end shape; each start path
// starts toward the start of the end path holding its first paired edge. Fill sides swap.
TEST_F(Morph, EdgesPairInRunningOrderAndFillSidesSwap) {
  Figure start;
  Layer a;
  a.contours.push_back({0, 0, {to(1000, 0), to(1000, 1000), to(0, 1000)}, {}});
  a.contours.push_back({5000, 5000, {to(6000, 5000)}, {}});
  start.layers.push_back(a);
  Figure end;
  Layer b;
  b.contours.push_back({100, 100, {to(2000, 100), curve(3000, 1000, 2000, 2000)}, {}});
  b.contours.push_back({7000, 7000, {to(8000, 7000), to(9000, 9000)}, {}});
  end.layers.push_back(b);
  SwfMorphShape shape;
  shape.startBounds = {0, 6000, 0, 5000};
  shape.endBounds = {100, 9000, 100, 9000};
  shape.fills = {solid(rgba(0, 0, 0, 255), rgba(255, 255, 255, 255))};
  shape.startEdges = coverage::morph_edges(start);
  shape.endEdges = coverage::morph_edges(end);
  read(shape);

  rect bound;
  morph->get_bound(&bound);  // before any display: the start bound
  EXPECT_EQ(bound.m_x_max, 6000);
  EXPECT_EQ(bound.m_y_max, 5000);

  show(0.5f);
  morph->get_bound(&bound);
  EXPECT_EQ(bound.m_x_min, 50);
  EXPECT_EQ(bound.m_x_max, 7500);
  EXPECT_EQ(bound.m_y_max, 7000);
  const array<path>& paths = morph->m_paths;
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(paths[0].m_left_fill, 0);
  EXPECT_EQ(paths[0].m_right_fill, 1);
  EXPECT_FALSE(paths[0].m_new_shape);
  EXPECT_EQ(paths[0].m_start_x, 50);
  EXPECT_EQ(paths[0].m_start_y, 50);
  ASSERT_EQ(paths[0].m_edges.size(), 3);
  const edge& e0 = paths[0].m_edges[0];
  EXPECT_EQ(e0.m_anchor_x, 1500);
  EXPECT_EQ(e0.m_anchor_y, 50);
  const edge& e1 = paths[0].m_edges[1];  // a straight edge toward a curve
  EXPECT_EQ(e1.m_control_x, 2000);
  EXPECT_EQ(e1.m_control_y, 1000);
  EXPECT_EQ(e1.m_anchor_x, 1500);
  EXPECT_EQ(e1.m_anchor_y, 1500);
  const edge& e2 = paths[0].m_edges[2];  // meets the first edge of the second end path
  EXPECT_EQ(e2.m_anchor_x, 4000);
  EXPECT_EQ(e2.m_anchor_y, 4000);
  // The second start path's first edge is the second edge of the second end path, so it
  // starts toward that path's start.
  EXPECT_EQ(paths[1].m_start_x, 6000);
  EXPECT_EQ(paths[1].m_start_y, 6000);
  ASSERT_EQ(paths[1].m_edges.size(), 1);
  EXPECT_EQ(paths[1].m_edges[0].m_anchor_x, 7500);
  EXPECT_EQ(paths[1].m_edges[0].m_anchor_y, 7000);
}

TEST_F(Morph, LineStylesInterpolateWidthAndColour) {
  for (int tag_type : {46, 84}) {
    SwfMorphShape shape = figures(tag_type);
    SwfMorphLineStyle line;
    line.startWidth = 20;
    line.endWidth = 21;
    line.startColor = {0, 100, 200, 255};
    line.endColor = {255, 101, 0, 0};
    line.join = 2;
    line.miterLimit = 3 << 8;
    // A DefineMorphShape2 line with a fill reads the fill and keeps opaque white.
    SwfMorphLineStyle filled;
    filled.startWidth = 100;
    filled.endWidth = 300;
    filled.hasFill = true;
    filled.fill.type = 0x10;
    filled.fill.records = {{{0, {1, 2, 3, 4}}, {0, {5, 6, 7, 8}}}};
    shape.lines = {line};
    if (tag_type == 84) shape.lines.push_back(filled);
    shape.lines.push_back(line);
    read(shape);
    EXPECT_EQ(end_position, tag_end) << tag_type;
    ASSERT_EQ(morph->m_line_style_count, tag_type == 84 ? 3 : 2);
    show(0.5f);
    const array<line_style>& lines = morph->m_line_styles;
    EXPECT_EQ(lines[0].m_width, 21) << tag_type;  // 20.5 + 0.5, truncated
    EXPECT_EQ(lines[0].m_color.m_r, 128);
    EXPECT_EQ(lines[0].m_color.m_g, 101);
    EXPECT_EQ(lines[0].m_color.m_b, 100);
    EXPECT_EQ(lines[0].m_color.m_a, 128);
    if (tag_type == 84) {
      EXPECT_EQ(lines[1].m_width, 200);
      EXPECT_EQ(lines[1].m_color.m_r, 255);
      EXPECT_EQ(lines[1].m_color.m_a, 255);
    }
    EXPECT_EQ(lines[lines.size() - 1].m_width, 21);
  }
}

// The mesh set is kept for its ratio whatever the scale, and rebuilt for another ratio.
TEST_F(Morph, OneMeshSetPerRatio) {
  read(figures());
  EXPECT_EQ(morph->get_last_ratio(), -1.0f);
  EXPECT_EQ(morph->get_mesh(), nullptr);
  show(0.5f);
  const mesh_set* first = morph->get_mesh();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_error_tolerance(), 15.0f);
  const size_t drawn = handler.calls.size();
  show(0.5f, 2.0f);
  EXPECT_EQ(morph->get_mesh(), first);
  EXPECT_EQ(morph->get_mesh()->get_error_tolerance(), 15.0f);
  EXPECT_GT(handler.calls.size(), drawn);
  show(0.5001f, 2.0f);
  ASSERT_NE(morph->get_mesh(), nullptr);
  EXPECT_EQ(morph->get_mesh()->get_error_tolerance(), 7.5f);
  EXPECT_EQ(morph->get_last_ratio(), 0.5001f);
}

TEST_F(Morph, ReadChecks) {
  {
    // Counts of 255 are followed by the real count, for fills and lines alike.
    SwfMorphShape shape = figures();
    shape.fills.push_back(solid(rgba(1, 2, 3, 4), rgba(5, 6, 7, 8)));
    shape.longFillCount = true;
    SwfMorphLineStyle line;
    line.startWidth = 7;
    shape.lines = {line};
    shape.longLineCount = true;
    read(shape);
    EXPECT_EQ(morph->m_fill_style_count, 2);
    EXPECT_EQ(morph->m_line_style_count, 1);
    EXPECT_EQ(morph->get_start_shape()->m_fill_styles.size(), 2);
    EXPECT_EQ(morph->get_end_shape()->m_fill_styles[1].m_color.m_r, 5);
    EXPECT_EQ(morph->get_start_shape()->m_line_styles[0].m_width, 7);
    EXPECT_EQ(morph->m_fill_styles.size(), 2);
    EXPECT_EQ(end_position, tag_end);
  }
  {
    // A gradient without records: logged, the fills keep their default colour.
    SwfMorphShape shape = figures();
    shape.fills[0].type = 0x12;
    kestrhost::LogCapture asserts;
    read(shape);
    EXPECT_TRUE(asserts.contains("ASSERT", "read_morph_fill"));
    const fill_style& f = morph->get_start_shape()->m_fill_styles[0];
    EXPECT_EQ(f.m_type, 0x12);
    EXPECT_EQ(f.m_gradients.size(), 0);
    EXPECT_EQ(f.m_color.m_r, 255);
    EXPECT_EQ(f.m_color.m_g, 255);
    EXPECT_EQ(end_position, tag_end);
  }
  {
    // Gradients: the image square through each side's inverse matrix, and the colour of
    // the first record; bitmaps hold the bitmap and each side's inverse matrix.
    movie->add_bitmap_character(
        3, new (swf::MEMHINT_DEFAULT) bitmap_character(p.get_ptr(), render::create_bitmap_info_empty()));
    SwfMorphShape shape = figures();
    SwfMorphFillStyle gradient;
    gradient.type = 0x10;
    gradient.startMatrix.translateX = 1280;
    gradient.endMatrix.hasScale = true;
    gradient.endMatrix.scaleX = gradient.endMatrix.scaleY = 2 << 16;
    gradient.records = {{{0, {10, 20, 30, 40}}, {0, {50, 60, 70, 80}}}, {{255, {0, 0, 0, 0}}, {255, {1, 1, 1, 1}}}};
    SwfMorphFillStyle bitmap;
    bitmap.type = 0x41;
    bitmap.bitmapId = 3;
    bitmap.startMatrix.hasScale = true;
    bitmap.startMatrix.scaleX = bitmap.startMatrix.scaleY = 20 << 16;
    bitmap.endMatrix.translateX = 100;
    SwfMorphFillStyle unknown;
    unknown.type = 0x33;
    shape.fills = {gradient, bitmap, unknown, solid(rgba(9, 9, 9, 9), rgba(8, 8, 8, 8))};
    read(shape);
    EXPECT_EQ(end_position, tag_end);
    const array<fill_style>& s = morph->get_start_shape()->m_fill_styles;
    const array<fill_style>& e = morph->get_end_shape()->m_fill_styles;
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s[0].m_color.m_r, 10);
    EXPECT_EQ(e[0].m_color.m_r, 50);
    EXPECT_FLOAT_EQ(s[0].m_gradient_matrix.m_[0][0], 1.0f / 128);
    EXPECT_FLOAT_EQ(s[0].m_gradient_matrix.m_[0][2], 128.0f - 10.0f);
    EXPECT_FLOAT_EQ(e[0].m_gradient_matrix.m_[0][0], 1.0f / 256);
    EXPECT_EQ(s[1].m_bitmap_character.get_ptr(), movie->get_bitmap_character(3));
    EXPECT_EQ(e[1].m_bitmap_character.get_ptr(), movie->get_bitmap_character(3));
    EXPECT_FLOAT_EQ(s[1].m_bitmap_matrix.m_[0][0], 1.0f / 20);
    EXPECT_FLOAT_EQ(e[1].m_bitmap_matrix.m_[0][2], -100.0f);
    EXPECT_EQ(s[2].m_type, 0x33);
    EXPECT_EQ(s[3].m_color.m_r, 9);
    EXPECT_EQ(e[3].m_color.m_r, 8);
    show(0.25f);
  }
  {
    // DefineMorphShape2: edge bounds dropped, reserved bits logged, the stroke flags kept.
    SwfMorphShape shape = figures(84);
    shape.startEdgeBounds = {1, 2, 3, 4};
    shape.endEdgeBounds = {-5000, 7, 0, 3};
    shape.reserved = 5;
    shape.usesNonScalingStrokes = true;
    kestrhost::LogCapture asserts;
    read(shape);
    EXPECT_TRUE(asserts.contains("ASSERT", "read"));
    EXPECT_TRUE(morph->m_uses_non_scaling_strokes);
    EXPECT_FALSE(morph->m_uses_scaling_strokes);
    EXPECT_EQ(morph->get_start_shape()->m_bound.m_x_max, 3900);
    EXPECT_EQ(end_position, tag_end);
  }
}

// A style count the tag cannot hold (each morph fill takes at least a byte, each line at
// least its two widths) is logged and cut to what the tag holds: a few bytes never ask for
// 65535 styles.
TEST_F(Morph, CountsPastTheTagAreCut) {
  SwfMorphShape shape;
  shape.fills = {solid(rgba(1, 1, 1, 1), rgba(2, 2, 2, 2))};
  shape.startEdges = {0x10, 0x00};  // one fill bit, no line bits, end record
  shape.endEdges = {0x10, 0x00};
  std::vector<unsigned char> written = kestrtest::writeMorphShape(9, shape);
  // The fill count byte comes before the fill (9 bytes), the line count and both edges:
  // make it 255 with a UI16 of 65535, and end the tag one byte later.
  const size_t at = written.size() - 4 - 1 - 9 - 1;
  ASSERT_EQ(written[at], 1);
  std::vector<unsigned char> cut(written.begin(), written.begin() + static_cast<long>(at));
  cut.insert(cut.end(), {255, 0xff, 0xff, 0x10});
  std::vector<unsigned char> tag = kestrtest::tagHeader(46, static_cast<int>(cut.size() - 2), true);
  tag.insert(tag.end(), cut.begin() + 2, cut.end());
  bx_file file(bx_file::memory_buffer, static_cast<int>(tag.size()), tag.data());
  stream in(&file, false);
  in.open_tag();
  kestrhost::LogCapture asserts;
  morph = new (swf::MEMHINT_DEFAULT) morph2_character_def(p.get_ptr());
  morph->read(&in, 46, true, movie.get_ptr());
  in.close_tag();
  EXPECT_EQ(morph->m_fill_style_count, 1);
  EXPECT_EQ(morph->get_start_shape()->m_fill_styles.size(), 1);
  EXPECT_EQ(morph->m_line_style_count, 0);
  EXPECT_TRUE(asserts.contains("ASSERT", "read_style_count"));
}

// An end shape with fewer edges than the start shape is logged at read; display never
// reads past it and draws the unpaired rest of the start shape as it starts.
TEST_F(Morph, ShortEndShapeDrawsTheRestAsItStarts) {
  Figure end;
  Layer b;
  b.contours.push_back({100, 100, {to(2000, 100)}, {}});
  end.layers.push_back(b);
  SwfMorphShape shape = figures();
  shape.endEdges = coverage::morph_edges(end);
  kestrhost::LogCapture asserts;
  read(shape);
  EXPECT_TRUE(asserts.contains("ASSERT", "read"));
  show(1.0f);
  const array<path>& paths = morph->m_paths;
  ASSERT_EQ(paths.size(), 2);
  EXPECT_EQ(paths[0].m_start_x, 100);
  EXPECT_EQ(paths[0].m_edges[0].m_anchor_x, 2000);
  EXPECT_EQ(paths[0].m_edges[1].m_anchor_x, 3000);  // unpaired: the start edge
  EXPECT_EQ(paths[0].m_edges[1].m_control_x, 3900);
  EXPECT_EQ(paths[1].m_start_x, 1200);
  EXPECT_EQ(paths[1].m_edges[2].m_anchor_y, 2000);
  ASSERT_NE(morph->get_mesh(), nullptr);

  // No end edges at all.
  shape.endEdges = coverage::morph_edges(Figure());
  read(shape);
  show(0.5f);
  EXPECT_EQ(morph->m_paths[0].m_start_x, 400);
}

// Both tags through a movie: the loader registers the morph under its id and a placement's
// ratio draws it interpolated.
TEST_F(Morph, TagsThroughAMovie) {
  ensure_loaders_registered();
  kestrtest::SwfPlacement first;
  first.depth = 1;
  first.characterId = 5;
  first.ratio = 0;
  kestrtest::SwfPlacement second;
  second.depth = 2;
  second.characterId = 6;
  second.ratio = 65535;
  load_movie({{46, kestrtest::writeMorphShape(5, figures(46)), true},
              {84, kestrtest::writeMorphShape(6, figures(84)), true},
              {26, kestrtest::writePlacement(first), true},
              {26, kestrtest::writePlacement(second), true},
              {1, {}}});
  morph2_character_def* a = dynamic_cast<morph2_character_def*>(movie->get_character_def(5));
  morph2_character_def* b = dynamic_cast<morph2_character_def*>(movie->get_character_def(6));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  stage = movie->create_instance();
  handler.fills.clear();
  stage->display();
  ASSERT_NE(a->get_mesh(), nullptr);
  ASSERT_NE(b->get_mesh(), nullptr);
  EXPECT_EQ(a->get_last_ratio(), 0.0f);
  EXPECT_EQ(b->get_last_ratio(), 1.0f);
  ASSERT_GE(handler.fills.size(), 2u);
  EXPECT_EQ(handler.fills.front().color.m_r, 255);
  EXPECT_EQ(handler.fills.back().color.m_b, 255);
}

}  // namespace
