// The drawing methods run as scripts: what they leave in the clip's canvas (styles in
// twips and 8-bit colours, edges, the canvas's depth).
#include "clip_movie.h"
#include "swfcore/shape/canvas.h"

namespace {

using namespace swfcore;
using scripttest::traced;

// The tests run one script and then inspect the player's own objects through these helpers, so
// they see stored styles and edges rather than pixels.
class MovieClipDrawing : public scripttest::ClipMovie {
 protected:
  // The canvas character among the clip's children, or null.
  character* canvas_child(sprite_instance* c) {
    // The canvas is recognised by the type of its definition and not by its depth, because the
    // depth depends on what the clip held when drawing began.
    display_list& list = c->get_display_list();
    for (int i = 0; i < list.size(); ++i)
      if (cast_to<canvas>(list.get_character(i)->get_character_def())) return list.get_character(i);
    return nullptr;
  }
  // Gives null when the clip is missing or holds no canvas, so callers assert on the result before
  // they use it.
  canvas* drawing(const char* name) {
    sprite_instance* c = clip(name);
    character* child = c ? canvas_child(c) : nullptr;
    return child ? cast_to<canvas>(child->get_character_def()) : nullptr;
  }
};

struct ColourCase {
  std::string call;  // on a fresh clip
  rgba expected;
};

void expect_colour(const rgba& actual, const rgba& expected, const std::string& call) {
  EXPECT_EQ(actual.m_r, expected.m_r) << call;
  EXPECT_EQ(actual.m_g, expected.m_g) << call;
  EXPECT_EQ(actual.m_b, expected.m_b) << call;
  EXPECT_EQ(actual.m_a, expected.m_a) << call;
}

TEST_F(MovieClipDrawing, FillColoursAndAlpha) {
  // Alpha is a percentage held to 0 to 100, then scaled to 255 and truncated: 50 gives 127.5,
  // stored as 127, while 150 gives 255 and -5 gives 0. An omitted alpha means opaque, but NaN
  // means 0. Colour bits above the low 24 are dropped, so 0x1FFFFFF is white.
  const std::vector<ColourCase> cases = {
      {"beginFill(0xFF8040, 100)", rgba(255, 128, 64, 255)},
      {"beginFill(0xFF8040, 150)", rgba(255, 128, 64, 255)},
      {"beginFill(0x123456, 50)", rgba(0x12, 0x34, 0x56, 127)},
      {"beginFill(0x123456, 0)", rgba(0x12, 0x34, 0x56, 0)},
      {"beginFill(0x123456, -5)", rgba(0x12, 0x34, 0x56, 0)},
      {"beginFill(0x123456)", rgba(0x12, 0x34, 0x56, 255)},
      {"beginFill()", rgba(0, 0, 0, 255)},
      {"beginFill(0x1FFFFFF, 1e300)", rgba(255, 255, 255, 255)},
      {"beginFill(0/0, 0/0)", rgba(0, 0, 0, 0)},
  };
  // Each case draws in its own clip, c0, c1 and so on, at its own depth, so one run of one script
  // covers the table without the styles mixing.
  std::string script;
  for (size_t i = 0; i < cases.size(); ++i)
    script += "_root.createEmptyMovieClip('c" + std::to_string(i) + "', " + std::to_string(i) + ")." + cases[i].call + ";";
  run_clips(script + "trace('drawn');");
  for (size_t i = 0; i < cases.size(); ++i) {
    canvas* c = drawing(("c" + std::to_string(i)).c_str());
    ASSERT_NE(c, nullptr) << cases[i].call;
    ASSERT_GT(c->m_fill_styles.size(), 0) << cases[i].call;
    // The newest style is the one the call added; the size check above keeps the index from
    // becoming -1.
    expect_colour(c->m_fill_styles[c->m_fill_styles.size() - 1].m_color, cases[i].expected, cases[i].call);
  }
}

struct LineCase {
  std::string call;
  int width;  // twips
  rgba colour;
};

TEST_F(MovieClipDrawing, LineWidthsAndColours) {
  // Thickness is held to 0 to 255 pixels and stored times 20: 1.5 gives 30, -3 gives 0 and 300
  // gives 5100. Text that is no number ends at the maximum, not at zero. Alpha follows the same
  // rules as for fills.
  const std::vector<LineCase> cases = {
      {"lineStyle(300)", 5100, rgba(0, 0, 0, 255)},
      {"lineStyle(2, 0xFF0000, 50)", 40, rgba(255, 0, 0, 127)},
      {"lineStyle(1.5, 0x00FF00)", 30, rgba(0, 255, 0, 255)},
      {"lineStyle('thick')", 5100, rgba(0, 0, 0, 255)},
      {"lineStyle(-3, 0x0000FF, 200)", 0, rgba(0, 0, 255, 255)},
      {"lineStyle(1, 0xFF, -1)", 20, rgba(0, 0, 255, 0)},
      {"lineStyle(1, 0xFF, 0/0)", 20, rgba(0, 0, 255, 0)},
  };
  std::string script;
  for (size_t i = 0; i < cases.size(); ++i)
    script += "_root.createEmptyMovieClip('c" + std::to_string(i) + "', " + std::to_string(i) + ")." + cases[i].call + ";";
  run_clips(script + "trace('drawn');");
  for (size_t i = 0; i < cases.size(); ++i) {
    canvas* c = drawing(("c" + std::to_string(i)).c_str());
    ASSERT_NE(c, nullptr) << cases[i].call;
    ASSERT_GT(c->m_current_line, 0) << cases[i].call;
    // m_current_line counts from 1 and 0 means no line, hence the check above and the subtraction
    // here.
    const line_style& style = c->m_line_styles[c->m_current_line - 1];
    EXPECT_EQ(style.m_width, cases[i].width) << cases[i].call;
    expect_colour(style.m_color, cases[i].colour, cases[i].call);
  }
}

TEST_F(MovieClipDrawing, PathsInTwipsAndTheMissingArgumentsThatDrawNothing) {
  // lineTo(30), the three-argument curveTo and moveTo() lack arguments and must leave the pen
  // alone. What remains is a move to (10, 20), a line to (30, 20), a curve to (30, 40) and, after
  // lineStyle() has ended the line, an edge to (10, 40).
  run_clips(
      "var c = _root.createEmptyMovieClip('c', 1); c.lineStyle(1); c.moveTo(10, 20); c.lineTo(30); c.curveTo(1, 2, 3);"
      "c.lineTo(30, 20); c.curveTo(40, 30, 30, 40); c.moveTo(); c.lineStyle(); c.lineTo(10, 40); trace('drawn');");
  canvas* c = drawing("c");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_current_line, 0);
  // The pen rests at the last edge's end, (10, 40) in pixels, which is (200, 800) in twips.
  EXPECT_FLOAT_EQ(c->m_pen_x, 200.0f);
  EXPECT_FLOAT_EQ(c->m_pen_y, 800.0f);
  // The lined path: from (200, 400) a straight edge and a curve; the unlined one after it.
  int lined = -1;
  // Paths without edges are passed over, and the last lined path that has some is kept.
  for (int i = 0; i < c->m_paths.size(); ++i)
    if (c->m_paths[i].m_line_style != 0 && !c->m_paths[i].is_empty()) lined = i;
  ASSERT_GE(lined, 0);
  const path& p = c->m_paths[lined];
  EXPECT_FLOAT_EQ(p.m_start_x, 200.0f);
  EXPECT_FLOAT_EQ(p.m_start_y, 400.0f);
  // Exactly two edges shows that neither incomplete call added one of its own.
  ASSERT_EQ(p.m_edges.size(), 2);
  EXPECT_TRUE(p.m_edges[0].is_straight());
  EXPECT_FLOAT_EQ(p.m_edges[0].m_anchor_x, 600.0f);
  EXPECT_FLOAT_EQ(p.m_edges[1].m_control_x, 800.0f);
  EXPECT_FLOAT_EQ(p.m_edges[1].m_control_y, 600.0f);
  EXPECT_FLOAT_EQ(p.m_edges[1].m_anchor_x, 600.0f);
  EXPECT_FLOAT_EQ(p.m_edges[1].m_anchor_y, 800.0f);
  // Dropping the line style started a new path, so the last edge stands alone there with style 0.
  const path& last = c->m_paths[c->m_paths.size() - 1];
  EXPECT_EQ(last.m_line_style, 0);
  ASSERT_EQ(last.m_edges.size(), 1);
  EXPECT_FLOAT_EQ(last.m_edges[0].m_anchor_y, 800.0f);
}

// clear drops the canvas; the next drawing lands above everything the clip then holds.
TEST_F(MovieClipDrawing, ClearDropsTheCanvasAndTheNextOneGoesOnTop) {
  // The canvas takes depth 0, so the next free depth is 1. The child at 40 raises that to 41, and
  // it outlives clear, so 41 is still the answer afterwards. The second clear finds no canvas and
  // must change nothing.
  run_clips(
      "var c = _root.createEmptyMovieClip('c', 1); c.beginFill(0xFF); c.lineTo(10, 10);"
      "_root.firstDepth = c.getNextHighestDepth(); c.createEmptyMovieClip('kid', 40); c.clear(); c.clear();"
      "_root.between = c.getNextHighestDepth(); c.beginFill(0xFF00); trace(firstDepth + ' ' + between);");
  EXPECT_EQ(traced(), (std::vector<std::string>{"1 41"}));
  character* drawn = canvas_child(clip("c"));
  ASSERT_NE(drawn, nullptr);
  // The display list keeps script depths shifted up by 16384, so the shift is removed before
  // comparing.
  EXPECT_EQ(drawn->get_depth() - 16384, 41);
  canvas* c = drawing("c");
  ASSERT_NE(c, nullptr);
  // A single style shows that the new canvas inherited nothing from the one that was cleared.
  EXPECT_EQ(c->m_fill_styles.size(), 1);
  expect_colour(c->m_fill_styles[0].m_color, rgba(0, 255, 0, 255), "beginFill after clear");
}

}  // namespace
