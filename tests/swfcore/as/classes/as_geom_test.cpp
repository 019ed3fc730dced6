// flash.geom.Point and Matrix, the flash package and the mouse-event constants, run as
// scripts of a movie.
#include "case_table.h"
#include "script_movie.h"
#include "swfcore/as/classes/as_event.h"
#include "swfcore/as/classes/as_geom.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;

// Runs scripts that use flash.geom and flash.events inside a movie and checks what they trace. The
// first test pairs each expression with the text it must print. trace_script puts kSetup in front,
// so the objects prepared there exist before the first case reads them. The second test runs no
// script. It walks from the player's global object down through the package members, where class
// ids, member counts and string identity can be checked from C++.
class GeomScripts : public scripttest::ScriptMovie {};

// pt(p) shows a Point; mx(m) shows the six values of a Matrix, found through transformPoint
// since they are not members: "m00 m01 m02; m10 m11 m12".
const char kSetup[] =
    "var P = flash.geom.Point; var M = flash.geom.Matrix;\n"
    "function pt(p) { return p.x + ',' + p.y; }\n"
    "function mx(m) { var o = m.transformPoint(new P(0, 0)); var a = m.transformPoint(new P(1, 0));\n"
    "  var b = m.transformPoint(new P(0, 1));\n"
    "  return (a.x - o.x) + ' ' + (b.x - o.x) + ' ' + o.x + '; ' + (a.y - o.y) + ' ' + (b.y - o.y) + ' ' + o.y; }\n"
    "var n = new P(3, 4); n.normalize(10);\n"
    "var z = new P(3, 4); z.normalize(0);\n"
    "var q = new P(0, 0); q.normalize(1);\n"
    "var plain = new P(3, 4); var added = plain.add({x: 1, y: 2});\n"
    "var r = new M(); r.rotate(Math.PI / 2); var rp = r.transformPoint(new P(1, 0));\n"
    "var st = new M(); st.scale(2, 2); st.translate(10, 20);\n"
    "var ts = new M(); ts.translate(10, 20); ts.scale(2, 2);\n"
    "var tu = new M(); tu.translate(undefined, 5);\n"
    "var rn = new M(2, 0, 0, 3, 7, 8); rn.rotate(0/0);\n"
    "var iv = new M(2, 0, 0, 4, 10, 20); iv.invert();\n"
    "var iz = new M(0, 0, 0, 0, 3, 4); iz.invert();\n"
    "var cc = new M(1, 0, 0, 1, 5, 0); cc.concat(new M(2, 0, 0, 2, 0, 0));\n"
    "var cw = new M(); cw.concat(new P(1, 1)); cw.translate(1);\n";

TEST_F(GeomScripts, PointAndMatrixEdgeCases) {
  // Call order matters in the matrix cases: scaling by 2 and then moving by 10, 20 leaves the
  // offset at 10, 20 (st), while moving first scales it to 20, 40 (ts). Inverting scales 2 and 4
  // with offset 10, 20 gives 0.5 and 0.25 with offsets -10/2 = -5 and -20/4 = -5 (iv). With all
  // four scale values 0, the expected result is the identity with the offset negated (iz).
  const std::vector<TraceCase> cases = {
      {"pt(new P(3))", "0,0"},
      {"pt(new P(1, 2, 3))", "0,0"},
      {"pt(new P())", "0,0"},
      {"new P(3, 4).length", "5"},
      {"pt(n)", "6,8"},
      {"pt(z)", "3,4"},
      {"pt(q)", "NaN,NaN"},
      {"added", "undefined"},
      {"pt(plain)", "3,4"},
      {"pt(plain.add(new P(1, 1)))", "4,5"},
      {"pt(plain.subtract(new P(1, 1)))", "2,3"},
      {"mx(new M(1, 2))", "1 2 0; 0 1 0"},
      {"pt(new M(1, 2).transformPoint(new P(1, 1)))", "3,1"},
      {"mx(new M(1, 2, 3, 4, 5, 6))", "1 2 5; 3 4 6"},
      {"mx(new M(1/0, 0, 0, 1, 0/0, 5))", "0 0 0; 0 1 5"},
      {"Math.round(rp.x * 1000) + ',' + Math.round(rp.y * 1000)", "0,1000"},
      {"mx(st)", "2 0 10; 0 2 20"},
      {"mx(ts)", "2 0 20; 0 2 40"},
      {"mx(tu)", "1 0 0; 0 1 0"},
      {"mx(rn)", "0 0 0; 0 0 0"},
      {"mx(iv)", "0.5 0 -5; 0 0.25 -5"},
      {"mx(iz)", "1 0 -3; 0 1 -4"},
      {"mx(cc)", "2 0 10; 0 2 0"},
      {"mx(cw)", "1 0 0; 0 1 0"},
      {"mx(new M(1, 2, 3, 4, 5, 6).clone())", "1 2 5; 3 4 6"},
      {"new M().a", "undefined"},
      {"new M().b", "undefined"},
      {"new M().tx", "undefined"},
      {"new M().ty", "undefined"},
      {"new P(1, 2).distance", "undefined"},
      {"Point", "undefined"},
      {"Matrix", "undefined"},
      {"flash.Events.MouseEvent.CLICK", "click"},
      {"flash.events", "[object Object]"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, kSetup)));
}

TEST_F(GeomScripts, PackageObjectsAndClassIds) {
  as_value flash;
  ASSERT_TRUE(p->get_global()->get_member(bx_stringi("flash"), &flash));
  as_value events, mouse, click;
  ASSERT_TRUE(flash.to_object()->get_member(bx_stringi("Events"), &events));
  ASSERT_TRUE(events.to_object()->get_member(bx_stringi("MouseEvent"), &mouse));
  as_object* m = mouse.to_object();
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(mouse.is_function());
  // An object answers to its own id and to AS_OBJECT. AS_EVENT belongs to the enclosing Events
  // object, so the constants object must deny it.
  EXPECT_TRUE(m->is(AS_MOUSE_EVENT));
  EXPECT_TRUE(m->is(AS_OBJECT));
  EXPECT_FALSE(m->is(AS_EVENT));
  EXPECT_TRUE(events.to_object()->is(AS_EVENT));
  EXPECT_EQ(m->m_members.size(), 1);
  // The check on click compares two char pointers, so equal text in separate storage would fail
  // it.
  ASSERT_TRUE(m->get_member(bx_stringi("CLICK"), &click));
  // The permanent string of the player: every use shares it.
  EXPECT_EQ(click.to_bx_string().c_str(), p->get_const_string(bx_string("click"))->c_str());
  as_value geom;
  ASSERT_TRUE(flash.to_object()->get_member(bx_stringi("geom"), &geom));
  // An exact count: adding or removing a member of flash.geom means changing this number.
  EXPECT_EQ(geom.to_object()->m_members.size(), 4);
}

}  // namespace
