// Color, flash.geom.ColorTransform and flash.geom.Transform run as scripts of a movie on its
// root clip and a child clip, and the setRGB/getRGB round trip.
#include <limits>

#include "case_table.h"
#include "script_movie.h"
#include "swfcore/as/classes/as_color.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;

// One long setup script acts on several clips and keeps what it finds in variables, and the table
// then traces those variables along with a few fresh expressions. Results are captured during the
// setup because later steps change some of the same clips. The round trip is checked twice, first
// on the byte conversion alone and then by calling setRGB and getRGB from C++, which needs the
// Color object a script leaves on the root clip. The last test covers multipliers outside 0 to 1.
class ColorScripts : public scripttest::ScriptMovie {};

// ct(x) shows a ColorTransform's multipliers and offsets; mx(m) a Matrix's translation.
const char kSetup[] =
    "var P = flash.geom.Point; var M = flash.geom.Matrix; var CT = flash.geom.ColorTransform;\n"
    "var T = flash.geom.Transform;\n"
    "function ct(x) { return x.redMultiplier + ' ' + x.greenMultiplier + ' ' + x.blueMultiplier + ' ' +\n"
    "  x.alphaMultiplier + ' / ' + x.redOffset + ' ' + x.greenOffset + ' ' + x.blueOffset + ' ' + x.alphaOffset; }\n"
    "function mx(m) { var o = m.transformPoint(new P(0, 0)); return o.x + ',' + o.y; }\n"
    "function own(mc) { return new T(mc).colorTransform; }\n"
    "var a = this.createEmptyMovieClip('a', 1);\n"
    "var c = new Color(a);\n"
    "var untouched = c.getTransform();\n"
    "var rgb0 = c.getRGB();\n"
    "c.setRGB(0x123456); var rgb1 = c.getRGB();\n"
    "var b = this.createEmptyMovieClip('b', 2);\n"
    "var withOffsets = new CT(1, 1, 1, 1, 10, 20, 30, 40); b.transform.colorTransform = withOffsets;\n"
    "var cb = new Color(b); cb.setRGB(0); var afterSet = ct(own(b)); var rgbOffsets = new Color(b).getRGB();\n"
    "var d = this.createEmptyMovieClip('d', 3); var cd = new Color(d);\n"
    "cd.setTransform({ra: 50}); var half1 = own(d).redMultiplier;\n"
    "cd.setTransform({ra: 50}); var half2 = own(d).redMultiplier;\n"
    "cd.setTransform({rb: 128}); var byteOnly = Math.round(own(d).redMultiplier * 255 * 1000);\n"
    "cd.setTransform({ra: 50, rb: 128}); var both = own(d).redMultiplier;\n"
    "var red = new CT(); red.rgb = 0xFF0000;\n"
    "var e = this.createEmptyMovieClip('e', 4);\n"
    "var t = e.transform; e._x = 100; var kept = mx(t.matrix); var fresh = mx(e.transform.matrix);\n"
    "var before = t.matrix; t.matrix = {a: 2}; t.matrix = 5; t.matrix = new CT(); var stays = t.matrix == before;\n"
    "var cm = t.concatenatedMatrix; t.concatenatedMatrix = new M(); var cmStays = t.concatenatedMatrix == cm;\n"
    "var moved = new M(1, 0, 0, 1, 400, 600); t.matrix = moved; var movedX = e._x;\n"
    "var f = a.createEmptyMovieClip('f', 1); var tf = f.transform; a._alpha = 50;\n"
    "var followed = tf.concatenatedColorTransform.alphaMultiplier;\n"
    "var g = this.createEmptyMovieClip('g', 5); var tg = g.transform; g.removeMovieClip();\n"
    "var late = new M(); tg.matrix = late; var lateStored = tg.matrix == late;\n"
    "var h = this.createEmptyMovieClip('h', 6); h.transform = new T(e); var hx = h._x + ',' + h._y;\n"
    "h.transform = 5; h.transform = {matrix: new M(1, 0, 0, 1, 0, 0)}; var hkept = h._x;\n"
    "";

TEST_F(ColorScripts, EdgeCases) {
  // setRGB writes multipliers and leaves offsets, so 10 20 30 40 survive and getRGB still reads 0.
  // ra is a percentage, 50 giving 0.5, set and not multiplied in, as the repeat shows; rb is a
  // byte, 128 giving 128/255, and ra wins when both are present. Matrices hold twips, 20 to a
  // pixel: _x = 100 shows as 2000, and a translation of 400 moves the clip to 20. The transform
  // taken before the move still shows 0,0, yet the concatenated alpha follows the parent's change
  // to 0.5.
  const std::vector<TraceCase> cases = {
      {"rgb0", "16777215"},
      {"rgb1", "1193046"},
      {"untouched.ra + ' ' + untouched.rb + ' ' + untouched.ga + ' ' + untouched.gb", "100 255 100 255"},
      {"untouched.ba + ' ' + untouched.bb + ' ' + untouched.aa + ' ' + untouched.ab", "100 255 100 255"},
      {"afterSet", "0 0 0 1 / 10 20 30 40"},
      {"rgbOffsets", "0"},
      {"half1", "0.5"},
      {"half2", "0.5"},
      {"byteOnly", "128000"},
      {"both", "0.5"},
      {"new Color('_root')", "undefined"},
      {"new Color()", "undefined"},
      {"new Color(a, a)", "undefined"},
      {"ct(new CT(1, 1, 1, 1, 10))", "1 1 1 1 / 10 0 0 0"},
      {"ct(new CT(2, 3, 4, 5, 6, 7, 8, 9, 10))", "1 1 1 1 / 0 0 0 0"},
      {"ct(new CT(0/0, 1/0))", "0 0 1 1 / 0 0 0 0"},
      {"ct(red)", "0 0 0 0 / 255 0 0 255"},
      {"red.rgb", "16711680"},
      {"red.REDOFFSET", "255"},
      {"new CT().concat", "undefined"},
      {"this.transform.matrix == this.transform.matrix", "false"},
      {"this.transform == this.transform", "true"},
      {"kept", "0,0"},
      {"fresh", "2000,0"},
      {"stays", "true"},
      {"cmStays", "true"},
      {"movedX", "20"},
      {"followed", "0.5"},
      {"lateStored", "true"},
      {"hx", "20,30"},
      {"hkept", "20"},
      {"new T()", "null"},
      {"new T(5)", "null"},
      {"new T(a, a)", "null"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, kSetup)));
}

// Every value of each channel survives setRGB then getRGB; the channels are independent, so
// this covers every 24-bit value. A spread of whole 24-bit values runs through the natives.
TEST_F(ColorScripts, SetRgbRoundTripIsExact) {
  // Division by 255 is inexact in float, so a conversion that cut off the fraction could come back
  // one lower.
  for (uint32_t v = 0; v < 256; ++v) ASSERT_EQ(multiplier_to_byte(static_cast<float>(v) / 255.0f), v);
  // Stored as a member of the root clip so that get_member finds it below.
  EXPECT_EQ(run("this.c = new Color(this); trace('made');"), std::vector<std::string>{"made"});
  character* clip = stage->get_root_movie();
  ASSERT_NE(clip, nullptr);
  as_value color, set_rgb, get_rgb;
  ASSERT_TRUE(clip->get_member(bx_stringi("c"), &color));
  ASSERT_TRUE(color.to_object()->get_member(bx_stringi("setRGB"), &set_rgb));
  ASSERT_TRUE(color.to_object()->get_member(bx_stringi("getRGB"), &get_rgb));
  as_environment env(p.get_ptr());
  int wrong = 0;
  // 251 is odd, so the low byte takes all 256 values as v climbs, and about 66,800 colours are
  // tried instead of 16.7 million.
  for (uint32_t v = 0; v < 0x1000000; v += 251) {
    env.push(as_value(static_cast<double>(v)));
    // The argument is on top of the stack, so the top index is where the call's arguments start.
    call_method(set_rgb, &env, color, 1, env.get_top_index(), "setRGB");
    // Takes the argument off again, so the stack does not grow from round to round.
    env.pop();
    if (call_method(get_rgb, &env, color, 0, env.get_top_index(), "getRGB").to_number() != v) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(ColorConversion, HugeAndNegativeMultipliersSaturate) {
  EXPECT_EQ(multiplier_to_byte(1e30f), 0xFFu);
  EXPECT_EQ(multiplier_to_byte(std::numeric_limits<float>::infinity()), 0xFFu);
  EXPECT_EQ(multiplier_to_byte(-2.0f), 0u);
  EXPECT_EQ(multiplier_to_byte(std::numeric_limits<float>::quiet_NaN()), 0u);
  // 2 * 255 = 510 is cut to its low byte, 254, so a multiplier of 2 wraps while 1e30 and infinity
  // give 255.
  EXPECT_EQ(multiplier_to_byte(2.0f), 510u & 0xFF);
}

}  // namespace
