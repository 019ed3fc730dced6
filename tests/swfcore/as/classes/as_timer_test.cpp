// Interval timers run as scripts on the movie's own clock: the root advances them with the
// elapsed time the test hands it (no wall clock, no sleeps).
#include "case_table.h"
#include "clip_movie.h"
#include "swfcore/as/classes/as_timer.h"

namespace {

using namespace swfcore;
using scripttest::traced;

// A script sets the timers while run_clips plays it, and they then fire inside stage->advance, so
// a test decides exactly how much time passes before it reads traced().
class IntervalTimers : public scripttest::ClipMovie {
 protected:
  // Runs the script, then advances the stage by each step and collects what each traced.
  std::vector<std::string> advance_by(const std::string& script, const std::vector<float>& steps) {
    // The root stops on its first frame so the script runs once.
    run_clips("_root.stop(); " + script + " trace('set');");
    // A lone 'set' proves two things: the script ran to its end, and no timer fired before the
    // first measured step, not even one with an interval of 0.
    EXPECT_EQ(traced(), (std::vector<std::string>{"set"})) << script;
    std::vector<std::string> per_step;
    for (float dt : steps) {
      // Clearing before the advance keeps the lines of one step out of the next, so an entry of
      // per_step holds what that step alone traced.
      traced().clear();
      stage->advance(dt, false);
      std::string joined;
      // A step in which nothing fires still adds an entry, the empty string, which keeps per_step
      // aligned with steps. Two timers firing in one step give 'one,two'.
      for (const std::string& line : traced()) joined += (joined.empty() ? "" : ",") + line;
      per_step.push_back(joined);
    }
    return per_step;
  }
};

// steps and expected run in parallel and need the same length: the vectors are compared whole, so
// a missing empty string for a silent step fails the case.
struct TimerCase {
  const char* name;
  std::string script;
  std::vector<float> steps;
  std::vector<std::string> expected;  // what each step traced, lines joined by commas
};

TEST_F(IntervalTimers, FiringOnTheMoviesClock) {
  const std::string f = "function f(a, b) { trace('f ' + a + ' ' + b); }";
  // A timer that fires starts counting from zero and drops the excess. With 100 ms and steps of
  // 0.04 s the sums are 0.04, 0.08 and 0.12, so the third step fires. Had the extra 0.02 been
  // carried over, the fifth step would already reach 0.10, but the table expects the sixth. For
  // the same reason a step of 0.25 s fires once, not twice.
  const std::vector<TimerCase> cases = {
      {"100 ms under 0.25 s advances fires once per advance", f + "setInterval(f, 100);", {0.25f, 0.25f, 0.25f},
       {"f undefined undefined", "f undefined undefined", "f undefined undefined"}},
      {"40 ms steps fire on the third", f + "setInterval(f, 100);", {0.04f, 0.04f, 0.04f, 0.04f, 0.04f, 0.04f},
       {"", "", "f undefined undefined", "", "", "f undefined undefined"}},
      {"extra arguments in their order", f + "setInterval(f, 50, 'a', 'b');", {0.05f}, {"f a b"}},
      {"the object form calls the method on the object",
       "var o = {}; o.n = 'obj'; o.m = function (x) { trace(this.n + ' ' + x); }; setInterval(o, 'm', 10, 3);",
       {0.01f}, {"obj 3"}},
      {"clearInterval inside its own callback",
       "var t; t = setInterval(function () { clearInterval(t); trace('once'); }, 10);", {0.02f, 0.02f, 0.02f},
       {"once", "", ""}},
      {"a callback that clears its timer and drops the last reference to it",
       "var t; t = setInterval(function (a) { clearInterval(t); t = undefined; trace('gone ' + a); }, 10, 'x');",
       {0.02f, 0.02f}, {"gone x", ""}},
      {"clearInterval of anything else does nothing",
       f + "var t = setInterval(f, 10); clearInterval(5); clearInterval(t, 1); clearInterval({});", {0.02f},
       {"f undefined undefined"}},
      {"an interval that is no number never fires", f + "setInterval(f, 'soon'); setInterval(f, 0/0);",
       {1.0f, 100.0f}, {"", ""}},
      {"an interval of 0 or less fires on every advance", f + "setInterval(f, 0, 1); setInterval(f, -5, 2);",
       {0.0f, 0.001f}, {"f 1 undefined,f 2 undefined", "f 1 undefined,f 2 undefined"}},
      {"two timers fire in the order they were set",
       "setInterval(function () { trace('one'); }, 10); setInterval(function () { trace('two'); }, 20);",
       {0.01f, 0.01f}, {"one", "one,two"}},
      {"a timer set by a callback first runs on the next advance",
       "var t; t = setInterval(function () { clearInterval(t); trace('outer');"
       "setInterval(function () { trace('inner'); }, 0); }, 0);",
       {0.01f, 0.01f}, {"outer", "inner"}},
  };
  for (const TimerCase& c : cases) {
    EXPECT_EQ(advance_by(c.script, c.steps), c.expected) << c.name;
    // The fixture is rebuilt by hand between cases, since timers left by one case would go on
    // firing in the next. The SetUp after the last case leaves a live movie for the TearDown that
    // gtest runs itself.
    MovieFixture::TearDown();
    SetUp();
  }
}

TEST_F(IntervalTimers, ResultsOfSetIntervalAndTheTimersFields) {
  const std::vector<scripttest::TraceCase> cases = {
      {"setInterval(f, 100) == null", "false"},
      {"setInterval(f)", "null"},
      {"setInterval()", "null"},
      {"setInterval(o, 'missing', 100)", "null"},
      {"setInterval(o, 'n', 100)", "null"},
      {"setInterval(o, 'm')", "null"},
      {"setInterval(5, 100)", "null"},
      {"setInterval('f', 100)", "null"},
      {"setInterval(o, 'm', 100) == null", "false"},
      {"clearInterval(5)", "undefined"},
  };
  // The set-up goes before the rows, which use its f and o. It also keeps a 250 ms timer on
  // _root.t, where the C++ code below can fetch it. f and o.m trace nothing, so the timers the
  // rows create add no lines.
  run_clips(scripttest::trace_script(
      cases, "function f() {} var o = {}; o.n = 1; o.m = function () {}; _root.t = setInterval(f, 250, 1, 2);"));
  scripttest::expect_traces(cases, traced());
  as_value t;
  ASSERT_TRUE(root_clip()->get_member(bx_stringi("t"), &t));
  as_timer* timer = cast_to<as_timer>(t.to_object());
  ASSERT_NE(timer, nullptr);
  // Scripts give milliseconds and the timer stores seconds: 250 becomes 0.25.
  EXPECT_FLOAT_EQ(timer->get_interval(), 0.25f);
  stage->advance(0.1f, false);
  EXPECT_FLOAT_EQ(timer->get_elapsed(), 0.1f);
  // 0.1 + 0.2 passes 0.25, so the timer fires and its elapsed time returns to 0, not to the 0.05
  // left over.
  stage->advance(0.2f, false);
  EXPECT_FLOAT_EQ(timer->get_elapsed(), 0.0f);
}

// A registered timer lives on whoever holds its id; a cleared one in a cycle with its own
// argument is collected (the timer reports what it holds to the collector).
TEST_F(IntervalTimers, RegisteredTimersLiveAndClearedOnesAreCollected) {
  // o holds the timer in o.t and the timer holds o as its argument, which makes the cycle. After o
  // = undefined, _root.probe is the script's remaining way to the timer. The second timer's id is
  // stored nowhere, so its registration has to keep it alive.
  run_clips(
      "_root.stop(); function f(o) { trace('tick ' + o.n); }"
      "var o = {}; o.n = 1; o.t = setInterval(f, 10, o); _root.probe = o.t; o = undefined;"
      "_root.drop = function () { clearInterval(probe); probe = undefined; };"
      "setInterval(function () { trace('anonymous'); }, 10); trace('set');");
  as_value probe;
  ASSERT_TRUE(root_clip()->get_member(bx_stringi("probe"), &probe));
  // The weak pointer watches the timer without owning it. The as_value is emptied next, so that no
  // reference of the test's own can keep the timer alive through the collections.
  weak_ptr<as_object> timer(probe.to_object());
  probe = as_value();
  collect();
  traced().clear();
  stage->advance(0.02f, false);
  EXPECT_EQ(traced(), (std::vector<std::string>{"tick 1", "anonymous"}));
  // drop unregisters the timer and clears probe, leaving nothing but the cycle with o. Reference
  // counts cannot free that, so the pointer is checked after a collection. The anonymous timer
  // must survive the same collection and fire again below.
  root_clip()->call_method("drop", nullptr, 0);
  collect();
  EXPECT_EQ(timer.get_ptr(), nullptr);
  traced().clear();
  stage->advance(0.02f, false);
  EXPECT_EQ(traced(), (std::vector<std::string>{"anonymous"}));
}

}  // namespace
