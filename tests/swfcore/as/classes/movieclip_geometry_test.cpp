// Bounds, point conversion and hit tests run as scripts on clips under random parent chains
// (scale, rotation, translation), against glm's products of the clips' own matrices.
#include <glm/glm.hpp>

#include <cstdio>
#include <random>
#include <sstream>

#include "case_table.h"
#include "clip_movie.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;
using scripttest::traced;

class MovieClipGeometry : public scripttest::ClipMovie {};

// Six significant digits put a coordinate below 100 within 5e-5 of the double kept in Chain, a
// tenth of the tolerance in near. Rounded scales and angles do no harm, because the expected
// matrices are read back from the clips.
std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", v);
  return text;
}

// A clip's matrix as glm's column-major 3 x 3 (twips), products taken in double precision.
glm::dmat3 to_glm(const matrix& m) {
  // m_ is indexed by row and then column, while glm's constructor takes whole columns, so each
  // group of three is one column and the translation comes last.
  return glm::dmat3(m.m_[0][0], m.m_[1][0], 0, m.m_[0][1], m.m_[1][1], 0, m.m_[0][2], m.m_[1][2], 1);
}

struct Box {
  double x0, y0, x1, y1;
};

// The axis-aligned box around the four corners of b mapped by m.
Box map_box(const glm::dmat3& m, const Box& b) {
  // The box starts inside out, so the first corner sets all four sides. All four corners are
  // needed because of rotation: the square from 0 to 10 turned by 45 degrees spans about -7.07 to
  // 7.07 in x and 0 to 14.14 in y.
  Box out = {1e300, 1e300, -1e300, -1e300};
  for (double x : {b.x0, b.x1})
    for (double y : {b.y0, b.y1}) {
      const glm::dvec3 p = m * glm::dvec3(x, y, 1);
      out.x0 = std::min<double>(out.x0, p.x);
      out.y0 = std::min<double>(out.y0, p.y);
      out.x1 = std::max<double>(out.x1, p.x);
      out.y1 = std::max<double>(out.y1, p.y);
    }
  return out;
}

// The player multiplies its matrices in single precision, and the stage coordinates of a
// chain reach a few thousand twips, where a float keeps about 1/4000 of a twip; rounding
// through three levels of products and an inverse stays within 1/100 of a twip
// (5e-4 pixels), a hundredth of what any pixel position can show.
::testing::AssertionResult near(double actual, double expected) {
  const double tolerance = 5e-4;
  // A NaN makes this comparison false and so counts as a failure.
  if (std::abs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " vs " << expected << " (tolerance " << tolerance << ")";
}

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> out;
  // Booleans become 1 and 0 so that a mixed trace line fits one vector. Any other word that is no
  // number, such as undefined, makes std::stod throw, which fails the test.
  for (std::string word; in >> word;) out.push_back(word == "true" ? 1 : word == "false" ? 0 : std::stod(word));
  return out;
}

// The random inputs of one chain, kept so that the expected values can be computed after the
// script has run. All lengths are in pixels.
struct Chain {
  int levels;
  Box content;      // pixels, in the innermost clip
  double px, py;    // a local point for localToGlobal
  double gx, gy;    // a stage point for globalToLocal
  double hx, hy;    // a stage point for hitTest
};

TEST_F(MovieClipGeometry, RandomParentChainsAgreeWithGlm) {
  // The fixed seed repeats the same chains on every run, so a reported chain number can be looked
  // at again.
  std::mt19937 random(20261228);
  std::uniform_real_distribution<double> unit(0, 1);
  auto in = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };
  const int kMovies = 4, kChains = 250;
  int hits = 0, misses = 0;
  for (int movie_index = 0; movie_index < kMovies; ++movie_index) {
    std::vector<Chain> chains;
    std::string script = "_root.stop();";
    for (int k = 0; k < kChains; ++k) {
      Chain c;
      // unit stays below 1, so this gives 1, 2 or 3 levels; 0.5, for example, gives 2.
      c.levels = 1 + static_cast<int>(unit(random) * 3);
      const double x0 = in(-20, 20), y0 = in(-20, 20);
      c.content = {x0, y0, x0 + in(1, 30), y0 + in(1, 30)};
      c.px = in(-40, 40), c.py = in(-40, 40), c.gx = in(-80, 80), c.gy = in(-80, 80);
      c.hx = in(-40, 40), c.hy = in(-40, 40);
      chains.push_back(c);
      std::string parent = "_root";
      for (int level = 0; level < c.levels; ++level) {
        // Only the outermost clip needs a unique name and depth, since all chains share the root.
        // Inner clips can reuse q1 and q2 at depth 1 because each parent holds one child.
        const std::string name = level == 0 ? "p" + std::to_string(k) : "q" + std::to_string(level);
        // The script variable m is read as the parent before it is assigned the new child, so
        // repeating the statement walks down the chain and leaves m on the innermost clip.
        script += "var m = " + parent + ".createEmptyMovieClip('" + name + "', " + std::to_string(level == 0 ? k : 1) +
                  "); m._x = " + num(in(-30, 30)) + "; m._y = " + num(in(-30, 30)) + "; m._xscale = " +
                  num(in(50, 150)) + "; m._yscale = " + num(in(50, 150)) + "; m._rotation = " + num(in(-180, 180)) +
                  ";";
        parent = "m";
      }
      const Box& b = c.content;
      script += "m.moveTo(" + num(b.x0) + ", " + num(b.y0) + "); m.beginFill(0); m.lineTo(" + num(b.x1) + ", " +
                num(b.y0) + "); m.lineTo(" + num(b.x1) + ", " + num(b.y1) + "); m.lineTo(" + num(b.x0) + ", " +
                num(b.y1) + "); m.endFill();";
      // Each chain traces five lines in a fixed order: bounds on the root, own bounds,
      // localToGlobal, globalToLocal and hitTest. The checks below find them at 5 * k to 5 * k +
      // 4, so a trace added here must change that stride too.
      script += "var r = m.getBounds(_root); trace(r.xMin + ' ' + r.yMin + ' ' + r.xMax + ' ' + r.yMax);";
      // getBounds without an argument must equal getBounds of the clip itself; the two comparisons
      // are traced as booleans after the four numbers.
      script += "r = m.getBounds(); var s = m.getBounds(m); trace(r.xMin + ' ' + r.yMin + ' ' + r.xMax + ' ' + r.yMax +"
                "' ' + (r.xMin == s.xMin) + ' ' + (r.yMax == s.yMax));";
      script += "var pt = {x: " + num(c.px) + ", y: " + num(c.py) + "}; m.localToGlobal(pt); trace(pt.x + ' ' + pt.y);";
      script += "pt = {x: " + num(c.gx) + ", y: " + num(c.gy) + "}; m.globalToLocal(pt); trace(pt.x + ' ' + pt.y);";
      script += "trace(m.hitTest(" + num(c.hx) + ", " + num(c.hy) + "));";
    }
    const std::vector<std::string> lines = run_clips(script);
    // A missing line would shift all later chains and let the indexing run past the end, so a
    // wrong count stops the test.
    ASSERT_EQ(lines.size(), static_cast<size_t>(5 * kChains));
    for (int k = 0; k < kChains; ++k) {
      const Chain& c = chains[k];
      glm::dmat3 world(1.0), parent_world(1.0);
      sprite_instance* m = clip(("p" + std::to_string(k)).c_str());
      for (int level = 0; level < c.levels; ++level) {
        ASSERT_NE(m, nullptr);
        parent_world = world;
        // Points are column vectors, so parents multiply from the left and the innermost matrix
        // acts first. parent_world stays one level behind: with a single level it is the identity.
        world = world * to_glm(m->get_matrix());
        if (level + 1 < c.levels)
          m = cast_to<sprite_instance>(
              m->get_display_list().get_character_by_name(bx_string(("q" + std::to_string(level + 1)).c_str())));
      }
      const Box twips = {c.content.x0 * 20, c.content.y0 * 20, c.content.x1 * 20, c.content.y1 * 20};
      const glm::dmat3 local = to_glm(m->get_matrix());
      // The box is enclosed twice, once in the parent's space and again on the stage, so under
      // rotation it can be larger than the tightest box around the drawing.
      const Box stage_box = map_box(parent_world, map_box(local, twips));
      // The clip's own bounds are the stage box mapped back and enclosed once more, not the drawn
      // rectangle. With one level turned by 45 degrees, a square of side 10 gives a stage box of
      // side 14.14 and own bounds of side 20.
      const Box own_box = map_box(glm::inverse(world), stage_box);
      const std::vector<double> bounds = numbers(lines[5 * k]);
      const std::vector<double> own = numbers(lines[5 * k + 1]);
      const std::vector<double> global = numbers(lines[5 * k + 2]);
      const std::vector<double> to_local = numbers(lines[5 * k + 3]);
      ASSERT_EQ(bounds.size(), 4u);
      ASSERT_EQ(own.size(), 6u);
      const double expected_bounds[] = {stage_box.x0, stage_box.y0, stage_box.x1, stage_box.y1};
      const double expected_own[] = {own_box.x0, own_box.y0, own_box.x1, own_box.y1};
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(bounds[i], expected_bounds[i] / 20)) << "chain " << k << " bound " << i;
        EXPECT_TRUE(near(own[i], expected_own[i] / 20)) << "chain " << k << " own bound " << i;
      }
      EXPECT_EQ(own[4], 1);
      EXPECT_EQ(own[5], 1);
      const glm::dvec3 g = world * glm::dvec3(c.px * 20, c.py * 20, 1);
      EXPECT_TRUE(near(global[0], g.x / 20)) << "chain " << k;
      EXPECT_TRUE(near(global[1], g.y / 20)) << "chain " << k;
      // The inverse exists because each level's scales lie between 50 and 150 percent, never zero.
      const glm::dvec3 l = glm::inverse(world) * glm::dvec3(c.gx * 20, c.gy * 20, 1);
      EXPECT_TRUE(near(to_local[0], l.x / 20)) << "chain " << k;
      EXPECT_TRUE(near(to_local[1], l.y / 20)) << "chain " << k;
      const double hx = c.hx * 20, hy = c.hy * 20;
      const double margin = 0.05;  // twips: points this close to an edge are left out
      // hitTest with two arguments tests the enclosing box and not the shape, so the expected
      // answer comes from stage_box.
      const bool inside = stage_box.x0 <= hx && hx <= stage_box.x1 && stage_box.y0 <= hy && hy <= stage_box.y1;
      const bool near_edge = std::abs(hx - stage_box.x0) < margin || std::abs(hx - stage_box.x1) < margin ||
                             std::abs(hy - stage_box.y0) < margin || std::abs(hy - stage_box.y1) < margin;
      // Within 0.05 twips of an edge, single-precision rounding could tip the answer either way,
      // so the comparison is skipped there.
      if (!near_edge) {
        EXPECT_EQ(lines[5 * k + 4], inside ? "true" : "false") << "chain " << k;
      }
      (inside ? hits : misses) += 1;
    }
    // Each movie gets a fresh player, which lets the names p0 onwards be used again. SetUp also
    // runs after the last movie, so the fixture's closing TearDown finds a complete state.
    MovieFixture::TearDown();
    SetUp();
  }
  // Both answers of the point test were exercised.
  EXPECT_GT(hits, 50);
  // With 1000 chains, more than 50 of each answer rules out a hit test that gives one constant
  // reply.
  EXPECT_GT(misses, 50);
}

TEST_F(MovieClipGeometry, HitTestFormsAndPointMembers) {
  // In stage pixels, a covers 0 to 20 both ways, b covers x from 10 to 20, and far starts at x =
  // 300. So a and b overlap, and seen from b, which is shifted by 10, a runs from -10 to 10.
  const std::vector<TraceCase> cases = {
      {"a.hitTest(b)", "true"},
      {"a.hitTest('b')", "true"},
      {"a.hitTest(far)", "false"},
      {"a.hitTest('nothing')", "false"},
      {"a.hitTest()", "false"},
      {"a.hitTest(5, 5)", "true"},
      {"a.hitTest('10', '20')", "true"},
      {"far.hitTest('10', '20')", "false"},
      {"a.hitTest(-1, 5)", "false"},
      // The shape flag counts with exactly three arguments: a hidden drawing hits no shape.
      {"a.hitTest(5, 5, true)", "false"},
      {"a.hitTest(5, 5, true, 1)", "true"},
      {"a.hitTest(5, 5, false)", "true"},
      {"b.hitTest(15, 15, true)", "true"},
      {"b.hitTest(25, 25, true)", "false"},
      {"pt.x + ' ' + pt.y", "15 0"},
      {"typeof(a.getBounds(b))", "undefined"},
      {"a.getBounds(b).xMin + ' ' + a.getBounds(b).xMax", "-10 10"},
      // The empty rectangle's corners, mapped and enclosed again, span the whole float range.
      {"e.getBounds().xMin + ' ' + e.getBounds().xMax", "-1.7014117331926e+37 1.7014117331926e+37"},
  };
  // Clip a stays visible while its canvas at depth 0 is hidden, which separates the box test from
  // the shape test. The point lacks y, which counts as 0, and one conversion through b gives 15
  // and 0. The calls with no argument, two arguments or a number must change nothing: a second
  // conversion would give 25.
  run_clips(scripttest::trace_script(
      cases,
      "var a = _root.createEmptyMovieClip('a', 1); a.beginFill(0); a.lineTo(20, 0); a.lineTo(20, 20); a.lineTo(0, 20);"
      "a.endFill(); a._visible = true; a.getInstanceAtDepth(0)._visible = false;"
      "var b = _root.createEmptyMovieClip('b', 2); b._x = 10; b.beginFill(0); b.moveTo(0, 0); b.lineTo(10, 0);"
      "b.lineTo(10, 20); b.lineTo(0, 20); b.endFill();"
      "var far = _root.createEmptyMovieClip('far', 3); far._x = 300; far.beginFill(0); far.lineTo(5, 5);"
      "far.lineTo(0, 5); far.endFill(); var e = _root.createEmptyMovieClip('e', 4);"
      "var pt = {x: 5}; b.localToGlobal(pt); b.localToGlobal(); b.localToGlobal(pt, 1); b.localToGlobal(3);"
      "b.globalToLocal({});"));
  scripttest::expect_traces(cases, traced());
  EXPECT_TRUE(logged("hitTest: can't find target"));
  EXPECT_TRUE(logged("hitTest() wrong parameters"));
}

}  // namespace

namespace {

class MovieClipDrag : public scripttest::ClipMovie {};

TEST_F(MovieClipDrag, StartDragConstrainsInPixelsAndOnlyTheDraggedClipStops) {
  // Stopping the drag of other must not end that of mc. The two functions are only defined here,
  // so the test can look at the drag state between the calls.
  run_clips(
      "mc.startDrag(true, 10, 20); other.stopDrag(); _root.stopIt = function () { mc.stopDrag(); };"
      "_root.free = function () { other.startDrag(true); }; trace('dragging');");
  character::drag_state drag;
  stage->get_drag_state(&drag);
  EXPECT_EQ(drag.m_character, clip("mc"));
  EXPECT_TRUE(drag.m_lock_center);
  EXPECT_TRUE(drag.m_bound);
  // The bounds stay in pixels: 10 is kept as 10 and not as 200 twips. The omitted right and bottom
  // sides become 199980.
  EXPECT_FLOAT_EQ(drag.m_bound_x0, 10.0f);
  EXPECT_FLOAT_EQ(drag.m_bound_y0, 20.0f);
  EXPECT_FLOAT_EQ(drag.m_bound_x1, 199980.0f);
  EXPECT_FLOAT_EQ(drag.m_bound_y1, 199980.0f);
  root_clip()->call_method("stopIt", nullptr, 0);
  stage->get_drag_state(&drag);
  EXPECT_EQ(drag.m_character, nullptr);
  root_clip()->call_method("free", nullptr, 0);
  stage->get_drag_state(&drag);
  EXPECT_EQ(drag.m_character, clip("other"));
  // A drag started without a rectangle is unbounded, so the limits given for mc do not carry over.
  EXPECT_FALSE(drag.m_bound);
}

}  // namespace
