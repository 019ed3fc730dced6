// Timeline, sprite, getURL and loadMovie actions in written movies played on the device's
// frame loop (null driver, test wall clock), with trace lines read from the player's log.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <deque>
#include <string>
#include <vector>

#include "IDevice.h"
#include "ITimer.h"
#include "base/bx_file.h"
#include "createDevice.h"
#include "movie_fixture.h"
#include "os/Timer.h"
#include "support/ActionAssembler.h"
#include "support/SwfWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/player_hooks.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"
#include "video/driver/IVideoDriver.h"

using namespace swfcore;
using kestrtest::ActionAssembler;
using kestrtest::PushValue;
using kestrtest::SwfBitWriter;
using kestrtest::SwfPlacement;
using kestrtest::SwfTag;
namespace ActionOp = kestrtest::ActionOp;

namespace {

// Microseconds on the fake wall clock. Only SetUp and play_frames change it, so the real speed of
// the machine never reaches the device's timer.
long long g_now_us = 0;
void test_clock(struct timeval* now) {
  // Splits the count into whole seconds and the remainder: 7000033333 becomes 7000 s and 33333 us.
  now->tv_sec = static_cast<time_t>(g_now_us / 1000000);
  now->tv_usec = static_cast<suseconds_t>(g_now_us % 1000000);
}

std::vector<std::string> g_log;     // every line
std::vector<std::string> g_traces;  // message lines (trace writes them), without the line feed
// Error lines and text without a closing line feed go to g_log alone, so g_traces holds just the
// complete messages that tests compare in order.
void capture_all(bool error, const char* text) {
  g_log.push_back(text);
  std::string line(text);
  if (!error && !line.empty() && line.back() == '\n') g_traces.push_back(line.substr(0, line.size() - 1));
}

// The strings are copied out of the callback's arguments, while the clip is kept as a bare pointer
// for an identity check.
struct FsCall {
  character* movie;
  std::string command, arg;
};
std::vector<FsCall> g_fscommands;
void record_fscommand(character* movie, const char* command, const char* arg) {
  g_fscommands.push_back({movie, command, arg});
}

std::vector<std::string> g_opened;
// A deque, because push_back leaves references to earlier elements valid. With a vector, a second
// opened file could move the first one's buffer object while a bx_file still points into its
// bytes.
std::deque<std::vector<unsigned char>> g_file_bytes;  // movies read their bytes in place
// Opens real files by their full name, as the game's file layer does inside its folder.
bx_file* open_file(const char* url) {
  // Recorded before the read, so a name whose file turns out empty still counts as an attempt to
  // open it.
  g_opened.push_back(url);
  g_file_bytes.push_back(kestrtest::readWholeFile(url));
  const std::vector<unsigned char>& bytes = g_file_bytes.back();
  if (bytes.empty()) return nullptr;
  return new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
}

// Pushes one string that the Trace action pops again, so it can stand between other actions
// without disturbing their operands.
void trace(ActionAssembler& a, const std::string& text) {
  a.push({PushValue::string(text)});
  a.op(ActionOp::Trace);
}
SwfTag do_action(const ActionAssembler& a) { return {12, a.bytes(true)}; }
SwfTag show_frame() { return {1, {}}; }
SwfTag frame_label(const std::string& label) {
  // The tag body is the label's characters followed by a zero byte, as SWF strings end.
  std::vector<unsigned char> body(label.begin(), label.end());
  body.push_back(0);
  return {43, body};
}
SwfTag place(int id, int depth, const char* name) {
  SwfPlacement placement;
  placement.depth = depth;
  placement.characterId = id;
  placement.name = name;
  return {26, kestrtest::writePlacement(placement), true};
}

class TimelineScripts : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ensure_loaders_registered();
    register_log_callback(&capture_all);
    g_log.clear();
    g_traces.clear();
    g_fscommands.clear();
    g_opened.clear();
    g_file_bytes.clear();
    // The clock and its start value are set before createDevice, so the device's timer sees test
    // time from its first reading.
    strova::os::Timer::setWallClock(&test_clock);
    g_now_us = 7000000000LL;
    device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16, false, true,
                                  false, nullptr);
    ASSERT_NE(device, nullptr);
    // Taking the current device time here makes the first advance cover one frame step and not the
    // whole time since zero.
    last = device->getTimer()->getTime();
  }
  void TearDown() override {
    // The movie goes first, while the device that displayed it still exists, and the wall clock is
    // put back last. The bytes in g_file_bytes are cleared in the next SetUp, so they outlast this
    // teardown.
    MovieFixture::TearDown();
    // TearDown also runs when the ASSERT in SetUp failed, and then there is no device to drop.
    if (device) device->drop();
    reset_player_hooks();
    strova::os::Timer::setWallClock(nullptr);
    strova::os::Timer::reset();
  }
  // Builds and instantiates the movie without advancing it; scripts get their frames from
  // play_frames. The result is null if the root is not a sprite, which is why callers assert on
  // it.
  sprite_instance* start(std::vector<SwfTag> tags) {
    kestrtest::SwfHeader header;
    // SWF sizes are in twips, 20 to a pixel, so 480 pixels are written as 9600. The frame rate is
    // 8.8 fixed point, which puts 30 in the high byte.
    header.frame = {0, 480 * 20, 0, 320 * 20};
    header.frameRate = 30 << 8;
    load_movie(std::move(tags), header);
    stage = movie->create_instance();
    return cast_to<sprite_instance>(stage->get_root_movie());
  }
  // Game frames of 1/30 s: one device run, one stage advance and display each.
  void play_frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Integer division gives 33333 us per step, a hair under a frame. The timer reports
      // milliseconds, so advance receives the measured difference, about 0.033 s, instead of an
      // assumed constant.
      g_now_us += 1000000LL / 30;
      ASSERT_TRUE(device->run());
      const unsigned now = device->getTimer()->getTime();
      device->getVideoDriver()->beginScene();
      stage->advance((now - last) / 1000.0f, false);
      stage->display();
      device->getVideoDriver()->endScene();
      last = now;
    }
  }
  std::vector<std::string> traces() const { return g_traces; }
  int lines_with(const std::string& part) const {
    int n = 0;
    // The comparison adds 1 or 0, so a line that holds the text twice still counts once.
    for (const std::string& line : g_log) n += line.find(part) != std::string::npos;
    return n;
  }

  strova::IDevice* device = nullptr;
  unsigned last = 0;
};

}  // namespace

// Frame 0 jumps to frame 2, whose script runs frame 3's actions in place, duplicates and
// removes clips, quits through FSCommand and plays on into frame 3, which stops.
TEST_F(TimelineScripts, GotoCallFrameDuplicateRemoveAndFsCommand) {
  register_fscommand_callback(&record_fscommand);
  ActionAssembler f0, f1, f2, f3;
  trace(f0, "f0");
  // The index is zero-based here, unlike callFrame below. The jump passes over frame 1, so "f1"
  // must be missing from the traces.
  f0.gotoFrame(2);
  trace(f1, "f1");
  trace(f2, "f2");
  f2.push({PushValue::integer(4)});  // CallFrame counts frames from 1: frame index 3
  f2.callFrame();
  // Source name, new name and depth, with the depth on top of the stack.
  f2.push({PushValue::string("child"), PushValue::string("copy"), PushValue::integer(5)});
  f2.dupSprite();
  f2.push({PushValue::string("child")});
  f2.remSprite();
  f2.getURL("FSCommand:quit", "bye");
  // Has to follow callFrame: frame 3's actions include a stop, and running them in place stops
  // this same clip. Without the play the playhead would stay on frame 2.
  f2.play();
  trace(f3, "f3");
  f3.stop();
  sprite_instance* clip = start({kestrtest::spriteTag(2, 1, {show_frame()}), place(2, 1, "child"), do_action(f0), show_frame(),
                                 do_action(f1), show_frame(), do_action(f2), show_frame(), do_action(f3), show_frame()});
  ASSERT_NE(clip, nullptr);
  play_frames(8);
  // The first "f3" comes from callFrame during frame 2, the second from the playhead arriving
  // there. The stop then keeps the remaining steps of the eight from adding more.
  EXPECT_EQ(traces(), (std::vector<std::string>{"f0", "f2", "f3", "f3"}));
  EXPECT_EQ(clip->get_current_frame(), 3);
  EXPECT_EQ(clip->get_play_state(), character::STOP);
  ASSERT_EQ(g_fscommands.size(), 1u);
  // The text after "FSCommand:" arrives as the command and the getURL target as its argument; the
  // clip is the one whose script made the call.
  EXPECT_EQ(g_fscommands[0].movie, clip);
  EXPECT_EQ(g_fscommands[0].command, "quit");
  EXPECT_EQ(g_fscommands[0].arg, "bye");
  EXPECT_EQ(clip->get_display_list().get_character_at_depth(1), nullptr);
  // The duplicate stays at depth 5 although its source was removed right after the copy.
  character* copy = clip->get_display_list().get_character_at_depth(5);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->get_name().c_str(), "copy");
}

// GotoFrame2 takes a zero-based frame index, a label, or a string that is no label but a
// number; its flag picks the play state.
TEST_F(TimelineScripts, GotoFrameExpressionIsZeroBased) {
  // Five frames, indices 0 to 4, with the label on index 1. The string "4" therefore names the
  // last frame.
  sprite_instance* clip = start({show_frame(), frame_label("lbl"), show_frame(), show_frame(), show_frame(),
                                 show_frame()});
  ASSERT_NE(clip, nullptr);
  play_frames(1);
  struct Case {
    PushValue frame;
    bool play;
    int expected;
    character::play_state state;
  };
  // The cases share one clip, so their order matters: undefined is expected to leave the clip
  // where the row before it put it, playing on frame 2.
  const Case cases[] = {{PushValue::integer(3), false, 3, character::STOP},
                        {PushValue::string("lbl"), true, 1, character::PLAY},
                        {PushValue::string("4"), false, 4, character::STOP},
                        {PushValue::floating(2.0f), true, 2, character::PLAY},
                        {PushValue::undefined(), true, 2, character::PLAY}};
  for (const Case& c : cases) {
    ActionAssembler a;
    a.push({c.frame});
    a.gotoFrameExp(c.play);
    action_buffer block;
    for (unsigned char b : a.bytes(true)) block.bytes().append(b);
    // Run directly on the clip's environment with no stage advance in between, so a clip left
    // playing is still on the target frame when it is checked.
    block.execute(clip->get_environment());
    EXPECT_EQ(clip->get_current_frame(), c.expected);
    EXPECT_EQ(clip->get_play_state(), c.state);
  }
  EXPECT_EQ(clip->get_environment()->stack_size(), 0);
}

// loadMovie replaces a clip with a movie from the data folder; names that climb out of it
// or point elsewhere are refused before anything is opened.
TEST_F(TimelineScripts, LoadMovieInsideTheDataFolder) {
  kestrtest::TempDataFolder folder;
  ActionAssembler inner_script;
  trace(inner_script, "inner");
  inner_script.stop();
  kestrtest::SwfHeader inner_header;
  inner_header.frameCount = 1;
  // The file really exists one level above the work folder, so a missing file cannot be the reason
  // it is not opened.
  folder.write("secret.swf", kestrtest::writeSwfFile(inner_header, {do_action(inner_script), show_frame(), {0, {}}},
                                                     false));
  register_file_opener_callback(&open_file);
  p->set_workdir((folder.path() + "menus/").c_str());
  // The folder has to exist before inner.swf is written into it.
  kestrtest::runCommand("mkdir -p " + folder.path() + "menus");
  folder.write("menus/inner.swf", kestrtest::writeSwfFile(inner_header, {do_action(inner_script), show_frame(), {0, {}}},
                                                          false));

  ActionAssembler f0;
  f0.getURL("../secret.swf", "child");
  // URL first and target on top, the order getURL2 pops them. The two bad names thus cover both
  // the fixed and the stack form of the action, one refusal line each.
  f0.push({PushValue::string("/etc/passwd.swf"), PushValue::string("child")});
  f0.getURL2();
  f0.getURL("inner.swf", "child");
  f0.stop();
  sprite_instance* clip = start({kestrtest::spriteTag(2, 1, {show_frame()}), place(2, 1, "child"), do_action(f0), show_frame()});
  ASSERT_NE(clip, nullptr);
  play_frames(3);
  EXPECT_EQ(lines_with("refused: the name leaves the data folder"), 2);
  // Comparing the whole list shows that one file was opened, under its full name, and that neither
  // refused name reached the opener.
  EXPECT_EQ(g_opened, std::vector<std::string>{folder.path() + "menus/inner.swf"});
  sprite_instance* loaded = cast_to<sprite_instance>(clip->get_display_list().get_character_at_depth(1));
  ASSERT_NE(loaded, nullptr);
  // The loaded movie takes over the old clip's depth and its instance name, so scripts can still
  // reach it as "child".
  EXPECT_STREQ(loaded->get_name().c_str(), "child");
  EXPECT_NE(cast_to<movie_def_impl>(loaded->get_definition()), nullptr);  // the loaded movie, not the sprite
  EXPECT_EQ(traces(), std::vector<std::string>{"inner"});

  // An empty URL unloads: the clip leaves its parent's display list.
  ActionAssembler unload;
  unload.getURL("", "child");
  action_buffer block;
  for (unsigned char b : unload.bytes(true)) block.bytes().append(b);
  block.execute(clip->get_environment());
  EXPECT_EQ(clip->get_display_list().get_character_at_depth(1), nullptr);
}

// Frames that call each other, and a getter that reads itself, stop at the nesting limits
// with one log line each.
TEST_F(TimelineScripts, RecursionThroughCallFrameAndAGetterStops) {
  ActionAssembler f0, f1;
  // Keeps the second played frame from moving on to frame 1, whose script would start the
  // recursion again and log a second line.
  f0.stop();
  f0.push({PushValue::integer(2)});
  f0.callFrame();
  trace(f0, "after frames");
  // Counted from 1, this is frame index 1, the frame holding this script, so it keeps calling
  // itself until the limit. Control then returns to f0, which traces "after frames" once.
  f1.push({PushValue::integer(2)});
  f1.callFrame();
  sprite_instance* clip = start({do_action(f0), show_frame(), do_action(f1), show_frame()});
  ASSERT_NE(clip, nullptr);
  play_frames(2);
  EXPECT_EQ(lines_with("nested deeper"), 1);
  EXPECT_EQ(traces(), std::vector<std::string>{"after frames"});

  // this.addProperty("x", g, null) where g returns this.x.
  g_log.clear();
  g_traces.clear();
  ActionAssembler getter, script;
  getter.push({PushValue::string("this")});
  getter.getVar();
  getter.push({PushValue::string("x")});
  getter.getMember();
  getter.returnValue();
  script.defineFunction("g", {}, getter);
  // Arguments go on in reverse: null, the getter, then "x" on top, followed by the count 3, the
  // object and the method name. getVar swaps the name "g" for the function before "x" covers it.
  script.push({PushValue::null(), PushValue::string("g")});
  script.getVar();
  script.push({PushValue::string("x"), PushValue::integer(3), PushValue::string("this")});
  script.getVar();
  script.push({PushValue::string("addProperty")});
  script.callMethod();
  script.op(ActionOp::Pop);
  script.push({PushValue::string("this")});
  script.getVar();
  script.push({PushValue::string("x")});
  script.getMember();
  script.op(ActionOp::Trace);
  action_buffer block;
  for (unsigned char b : script.bytes(true)) block.bytes().append(b);
  block.execute(clip->get_environment());
  EXPECT_EQ(lines_with("nested deeper"), 1);
  // The read refused at the limit yields undefined, and each getter above it returns that value
  // unchanged to the trace.
  EXPECT_EQ(traces(), std::vector<std::string>{"undefined"});
  EXPECT_EQ(clip->get_environment()->stack_size(), 0);
}

namespace {

// Emits a function whose body sets this[member] to value, calling super first if asked. The
// definition leaves nothing on the caller's stack.
void define_class(ActionAssembler& a, const std::string& name, const std::string& member, int value,
                  bool call_super) {
  ActionAssembler body;
  if (call_super) {
    body.push({PushValue::integer(0), PushValue::string("super")});
    body.callFunc();
    // Drops the superclass constructor's result, which the body has no use for.
    body.op(ActionOp::Pop);
  }
  body.push({PushValue::string("this")});
  body.getVar();
  body.push({PushValue::string(member), PushValue::integer(value)});
  body.setMember();
  a.defineFunction(name, {}, body);
}

}  // namespace

// new of a script class runs the constructor on the new object and records the
// constructor afterwards; "super" inside a subclass constructor runs the superclass
// constructor on the same object; new through a method finds the constructor as a member.
TEST_F(TimelineScripts, ScriptClassesSuperAndNewByMethod) {
  sprite_instance* clip = start({show_frame()});
  ASSERT_NE(clip, nullptr);
  play_frames(1);
  ActionAssembler a;
  define_class(a, "A", "fromA", 1, false);
  define_class(a, "B", "fromB", 2, true);
  a.push({PushValue::string("B")});
  a.getVar();
  a.push({PushValue::string("A")});
  a.getVar();
  // Takes the subclass B below and the superclass A on top. It runs before B is instantiated,
  // since B's constructor relies on super.
  a.extendsClass();
  // "o" lies beneath the argument count and class name. swfNew uses up those two and leaves the
  // object, so setVar finds the name and value it needs.
  a.push({PushValue::string("o"), PushValue::integer(0), PushValue::string("B")});
  a.swfNew();
  a.setVar();
  // holder.K = A; m = new holder.K()
  a.push({PushValue::string("holder"), PushValue::integer(0)});
  a.declObj();
  a.setVar();
  a.push({PushValue::string("holder")});
  a.getVar();
  a.push({PushValue::string("K"), PushValue::string("A")});
  a.getVar();
  a.setMember();
  a.push({PushValue::string("m"), PushValue::integer(0), PushValue::string("holder")});
  a.getVar();
  a.push({PushValue::string("K")});
  a.newMethod();
  a.setVar();
  action_buffer block;
  for (unsigned char b : a.bytes(true)) block.bytes().append(b);
  block.execute(clip->get_environment());

  as_value o, m, b_class, a_class;
  ASSERT_TRUE(clip->get_member("o", &o));
  ASSERT_TRUE(clip->get_member("m", &m));
  clip->get_member("B", &b_class);
  clip->get_member("A", &a_class);
  ASSERT_NE(o.to_object(), nullptr);
  as_value v;
  EXPECT_TRUE(o.to_object()->get_member("fromA", &v));
  EXPECT_EQ(v.to_number(), 1);
  EXPECT_TRUE(o.to_object()->get_member("fromB", &v));
  EXPECT_EQ(v.to_number(), 2);
  as_value ctor;
  ASSERT_TRUE(o.to_object()->get_ctor(&ctor));
  // A's constructor also ran on this object through super, yet the recorded constructor must be B,
  // the class named in the new.
  EXPECT_EQ(ctor.to_object(), b_class.to_object());
  EXPECT_TRUE(o.is_instance_of(a_class.to_function()));
  ASSERT_NE(m.to_object(), nullptr);
  EXPECT_TRUE(m.to_object()->get_member("fromA", &v));
  EXPECT_EQ(v.to_number(), 1);
  EXPECT_EQ(clip->get_environment()->stack_size(), 0);
  EXPECT_EQ(lines_with("error"), 0);
}

// startDrag hands the stage the drag state (bounds from the stack, left first); stopDrag
// ends it; an unknown target logs.
TEST_F(TimelineScripts, DragsGoToTheStage) {
  sprite_instance* clip = start({kestrtest::spriteTag(2, 1, {show_frame()}), place(2, 1, "child"), show_frame()});
  ASSERT_NE(clip, nullptr);
  play_frames(1);
  character* child = clip->get_display_list().get_character_at_depth(1);
  ASSERT_NE(child, nullptr);
  ActionAssembler a;
  // Left, top, right and bottom lie deepest, then the two flags, with the target on top.
  a.push({PushValue::integer(1), PushValue::integer(2), PushValue::integer(30), PushValue::integer(40),
          PushValue::boolean(true), PushValue::boolean(true), PushValue::string("child")});
  a.startDrag();
  action_buffer block;
  for (unsigned char b : a.bytes(true)) block.bytes().append(b);
  block.execute(clip->get_environment());
  character::drag_state state;
  clip->get_drag_state(&state);
  EXPECT_EQ(state.m_character, child);
  EXPECT_TRUE(state.m_lock_center);
  EXPECT_TRUE(state.m_bound);
  EXPECT_EQ(std::vector<float>({state.m_bound_x0, state.m_bound_y0, state.m_bound_x1, state.m_bound_y1}),
            std::vector<float>({1, 2, 30, 40}));
  EXPECT_EQ(clip->get_environment()->stack_size(), 0);

  ActionAssembler stop, bad;
  stop.stopDrag();
  action_buffer stop_block;
  for (unsigned char b : stop.bytes(true)) stop_block.bytes().append(b);
  stop_block.execute(clip->get_environment());
  // state still holds the child from the first read, so a null here shows that stopDrag's effect
  // was written into it.
  clip->get_drag_state(&state);
  EXPECT_EQ(state.m_character, nullptr);

  // With the bounds flag false no rectangle is pushed. The final stack check shows that these
  // three operands are popped even though the target is not found.
  bad.push({PushValue::boolean(false), PushValue::boolean(false), PushValue::string("nobody")});
  bad.startDrag();
  action_buffer bad_block;
  for (unsigned char b : bad.bytes(true)) bad_block.bytes().append(b);
  bad_block.execute(clip->get_environment());
  EXPECT_EQ(lines_with("error: start_drag of invalid target 'nobody'.\n"), 1);
  clip->get_drag_state(&state);
  EXPECT_EQ(state.m_character, nullptr);
  EXPECT_EQ(clip->get_environment()->stack_size(), 0);
}
