// Key, Selection, Sound and TextFormat run as scripts in written movies; key presses come
// in through the player's key notification, sounds go to a recording handler.
#include "case_table.h"
#include "script_movie.h"
#include "support/RecordingSoundHandler.h"
#include "swfcore/as/classes/as_sound.h"
#include "swfcore/sound_handler.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;
using scripttest::traced;

// Key state enters through p->notify_key_object and is read back by scripts, while sound calls
// leave through the global handler and are read from its list of calls.
class KeyAndSound : public scripttest::ScriptMovie {
 protected:
  void TearDown() override {
    // The recording handler is a local of the test body and already destroyed when gtest calls
    // this. The global pointer has to be cleared before the base releases the movie, whose sounds
    // might still reach for the handler.
    set_sound_handler(nullptr);
    ScriptMovie::TearDown();
  }
};

TEST_F(KeyAndSound, KeyConstantsAndAnEmptyKeyState) {
  // With no key pressed yet, getCode gives 0 while getAscii gives undefined. isDown without an
  // argument is a misuse, giving undefined and a log line, whereas a key that is simply up gives
  // false.
  const std::vector<TraceCase> cases = {
      {"Key.BACKSPACE + ' ' + Key.CAPSLOCK + ' ' + Key.CONTROL + ' ' + Key.DELETEKEY", "8 20 17 46"},
      {"Key.DOWN + ' ' + Key.END + ' ' + Key.ENTER + ' ' + Key.ESCAPE + ' ' + Key.HOME", "40 35 13 27 36"},
      {"Key.INSERT + ' ' + Key.LEFT + ' ' + Key.PGDN + ' ' + Key.PGUP + ' ' + Key.RIGHT", "45 37 34 33 39"},
      {"Key.SHIFT + ' ' + Key.SPACE + ' ' + Key.TAB + ' ' + Key.UP", "16 32 9 38"},
      {"Key.getCode()", "0"},
      {"Key.getAscii()", "undefined"},
      {"Key.isDown(40)", "false"},
      {"Key.isToggled(20)", "false"},
      {"Key.isDown()", "undefined"},
      {"Key.getCode.call(5)", "undefined"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
  EXPECT_TRUE(logged("key_is_down needs one argument (the key code)"));
}

TEST_F(KeyAndSound, PressesReachTheKeyObjectAndItsListeners) {
  // The same listener is added twice on purpose: one press must still call it once. The calls with
  // a missing or null argument must log and leave that registration intact.
  run("var o = {}; o.onKeyDown = function () { trace('down ' + Key.getCode()); };"
      "o.onKeyUp = function () { trace('up'); }; Key.addListener(o); Key.addListener(o); _root.keep = o;"
      "Key.addListener(); Key.addListener(null); Key.removeListener(); trace('set');");
  EXPECT_TRUE(logged("key_add_listener needs one argument (the listener object)"));
  EXPECT_TRUE(logged("key_add_listener passed a NULL object; ignored"));
  EXPECT_TRUE(logged("key_remove_listener needs one argument (the listener object)"));
  traced().clear();
  p->notify_key_object(223, true);
  p->notify_key_object(-1, true);
  EXPECT_TRUE(traced().empty());  // ignored altogether
  // Neither key is released before the next script, so both count as down, while getCode reports
  // the later one, 65.
  p->notify_key_object(40, true);
  p->notify_key_object(65, true);
  EXPECT_EQ(traced(), (std::vector<std::string>{"down 40", "down 65"}));  // one call per press
  // The string '40' is converted to a key code. An undefined argument counts as given and answers
  // false, unlike the call with no argument, which answers undefined.
  const std::vector<TraceCase> held = {
      {"Key.isDown('40')", "true"}, {"Key.isDown(65)", "true"}, {"Key.isDown()", "undefined"},
      {"Key.isDown(undefined)", "false"}, {"Key.getCode()", "65"}};
  scripttest::expect_traces(held, run(scripttest::trace_script(held)));
  traced().clear();
  // Releasing the key clears isDown but not the last key: getCode stays 65, and getAscii gives its
  // character, 'A', rather than a number.
  p->notify_key_object(65, false);
  const std::vector<TraceCase> released = {
      {"Key.isDown(65)", "false"}, {"Key.getCode()", "65"}, {"Key.getAscii()", "A"}};
  scripttest::expect_traces(released, run(scripttest::trace_script(released)));
}

TEST_F(KeyAndSound, SelectionSetFocusSendsTheEventOnly) {
  // The result tells whether the argument led to a clip, given directly or as a path. A path to
  // nothing, a plain object and a missing argument all give false.
  const std::vector<TraceCase> cases = {
      {"Selection.setFocus('_root.nothing')", "false"},
      {"Selection.setFocus()", "false"},
      {"Selection.setFocus({})", "false"},
      {"Selection.setFocus(_root)", "true"},
      {"Selection.setFocus('_root')", "true"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
}

TEST_F(KeyAndSound, SoundWithoutAHandlerAnswersAndDoesNothing) {
  const std::vector<TraceCase> cases = {
      {"s.position", "undefined"}, {"s.start()", "undefined"}, {"s.setVolume(50)", "undefined"},
      {"s.attachSound('x')", "undefined"}, {"s.setVolume()", "undefined"}, {"s.stop == undefined", "false"}};
  // The set-up calls attachSound without an argument so that its message is logged without needing
  // a row.
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, "var s = new Sound(); s.attachSound();")));
  EXPECT_TRUE(logged("set volume of sound needs one argument"));
  EXPECT_TRUE(logged("attach sound needs one argument"));
}

TEST_F(KeyAndSound, SoundWithAHandler) {
  kestrtest::RecordingSoundHandler handler;
  struct Case {
    const char* script;
    std::vector<std::string> calls;
  };
  // A volume of 100.9 is accepted as 100, so the fraction is cut before the range check, while 101
  // and -1 never reach the handler. -1 in the play calls is the id of a sound with nothing loaded.
  // loadSound needs both arguments to act. A second load reaches the handler before the old sound
  // is deleted, so a load that fails can leave the old one in place.
  const std::vector<Case> cases = {
      {"s.setVolume(101); s.setVolume(-1); s.setVolume(100.9);", {"volume -1 100"}},
      {"s.start(0, 3); s.start(5); s.start();", {"play -1 3", "play -1 0", "play -1 0"}},
      {"s.loadSound('a.mp3');", {}},
      {"s.loadSound('a.mp3', false); s.stop(); trace(s.position);", {"load a.mp3", "stop 5"}},
      {"s.loadSound('/abs/a.mp3', true); s.loadSound('b.mp3', true);",
       {"load /abs/a.mp3", "load b.mp3", "delete 5"}},
      {"s.stop.call({}); s.start.call(3);", {}},
  };
  for (const Case& c : cases) {
    // TearDown at the end of a turn takes the handler away again, so it is set anew for each case,
    // and once more after the loop.
    set_sound_handler(&handler);
    handler.calls.clear();
    run(std::string("var s = new Sound(); ") + c.script);
    EXPECT_EQ(handler.calls, c.calls) << c.script;
    TearDown();
    SetUp();
  }
  set_sound_handler(&handler);
  traced().clear();
  // Storing the sound on _root lets the C++ code below fetch the same object and inspect its
  // fields.
  EXPECT_EQ(run("var s = new Sound(); _root.s = s; s.loadSound('a.mp3', false); trace(s.position);"),
            (std::vector<std::string>{"57"}));
  // A failed load keeps the sound loaded before and its flag.
  as_value held;
  ASSERT_TRUE(stage->get_root_movie()->get_member(bx_stringi("s"), &held));
  as_sound* sound = cast_to<as_sound>(held.to_object());
  ASSERT_NE(nullptr, sound);
  // From here the handler reports failure for a load. The earlier successful load left id 5 and
  // the loaded flag, and both must still be there after the call.
  handler.load_result = -1;
  as_value load;
  ASSERT_TRUE(sound->get_member(bx_stringi("loadSound"), &load));
  as_environment env(p.get_ptr());
  // Arguments go on the stack last first, so this is loadSound('b.mp3', false). The top index then
  // points at the first argument, and the count of 2 tells the callee how far to read.
  env.push(as_value(false));
  env.push(as_value("b.mp3"));
  call_method(load, &env, as_value(static_cast<as_object*>(sound)), 2, env.get_top_index(), "loadSound");
  EXPECT_EQ(5, sound->m_id);
  EXPECT_TRUE(sound->m_is_loaded);
  // An installed handler that is not usable must be treated like none: start() may not reach it.
  handler.usable = false;
  handler.calls.clear();
  run("var s = new Sound(); s.start(0, 2);");
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(KeyAndSound, TextFormatTakesItsPositionalParameters) {
  // For g the nth argument has the value n, so a field shows which position filled it: url 7,
  // target 8, align 9, indent 12, leading 13. Values keep their type: g.size is the string '2', so
  // adding 1 gives '21', while f.size is a number and gives 13.
  const std::vector<TraceCase> cases = {
      {"f.font + ' ' + f.size + ' ' + (f.size + 1) + ' ' + f.color", "Vera 12 13 undefined"},
      {"g.leading + ' ' + g.indent + ' ' + g.align + ' ' + g.url + ' ' + g.target", "13 12 9 7 8"},
      {"(g.size + 1) + ' ' + g.size", "21 2"},
      {"h.bold + ' ' + h.italic", "undefined undefined"},
  };
  scripttest::expect_traces(
      cases, run(scripttest::trace_script(cases, "var f = new TextFormat('Vera', 12);"
                                                 "var g = new TextFormat(1, '2', 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);"
                                                 "var h = new TextFormat();")));
}

}  // namespace
