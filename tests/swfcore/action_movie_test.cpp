// Scripts of a written movie running on the device's frame loop (null driver, test wall
// clock): frame actions, init actions, clip events, an onEnterFrame handler and button
// actions. Each script leaves a mark by defining a named function on its target.
#include <gtest/gtest.h>

#include <sys/time.h>

#include <string>
#include <vector>

#include "IDevice.h"
#include "ITimer.h"
#include "createDevice.h"
#include "movie_fixture.h"
#include "os/Timer.h"
#include "support/ActionAssembler.h"
#include "support/SwfButtonWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/display/button_character_instance.h"
#include "swfcore/as/event_id.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"
#include "video/driver/IVideoDriver.h"

using namespace swfcore;
using kestrtest::ActionAssembler;
using kestrtest::SwfBitWriter;
using kestrtest::SwfButton2;
using kestrtest::SwfButtonRecord;
using kestrtest::SwfClipAction;
using kestrtest::SwfPlacement;
using kestrtest::SwfTag;

namespace {

long long g_now_us = 0;
// Splits the test's microsecond count into whole seconds and the remainder: 7000033333 gives 7000
// and 33333. Time moves only when the test changes the count.
void test_clock(struct timeval* now) {
  now->tv_sec = static_cast<time_t>(g_now_us / 1000000);
  now->tv_usec = static_cast<suseconds_t>(g_now_us % 1000000);
}

// A block that defines an empty function of the name (and then, when given, more code).
std::vector<unsigned char> marks(const std::string& name, const ActionAssembler& body = ActionAssembler()) {
  ActionAssembler a;
  // The body becomes the new function's own code, so it runs when that function is called and not
  // when the block defines it.
  a.defineFunction(name, {}, body);
  return a.bytes(true);
}

SwfTag picture(int id) {
  kestrtest::SwfLosslessBitmap bitmap;
  bitmap.id = id;
  bitmap.data = {255, 10, 20, 30};
  return {20, kestrtest::writeLosslessBitmap(bitmap), true};
}
SwfTag show_frame() { return {1, {}}; }
SwfButtonRecord record(uint8_t flags, int id) {
  SwfButtonRecord r;
  r.flags = flags;
  r.characterId = id;
  return r;
}

class MovieScripts : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ensure_loaders_registered();
    strova::os::Timer::setWallClock(&test_clock);
    g_now_us = 7000000000LL;
  }
  // The wall clock is state shared by the whole process, so it is put back before the timer is
  // reset; otherwise later tests would still read this file's counter.
  void TearDown() override {
    MovieFixture::TearDown();
    strova::os::Timer::setWallClock(nullptr);
    strova::os::Timer::reset();
  }
  // Null for a null object, a missing member or a value that is no script function, so a non-null
  // answer proves that the mark's script ran on this object.
  static as_s_function* function(as_object* o, const char* name) {
    as_value v;
    if (!o || !o->get_member(bx_stringi(name), &v)) return nullptr;
    return cast_to<as_s_function>(v.to_object());
  }
};

}  // namespace

TEST_F(MovieScripts, FrameInitClipEventEnterFrameAndButtonScriptsRunOnTheFrameLoop) {
  ActionAssembler entered;
  entered.defineFunction("entered", {}, ActionAssembler());
  std::vector<unsigned char> frame = marks("onEnterFrame", entered);
  // Drops the closing 0x00, which would end the run before the second definition is reached.
  frame.pop_back();  // one block: both definitions
  for (unsigned char b : marks("frameRan")) frame.push_back(b);

  SwfButton2 button;
  button.id = 4;
  button.records = {record(kestrtest::kButtonUp | kestrtest::kButtonOver | kestrtest::kButtonDown, 1),
                    record(kestrtest::kButtonHitTest, 1)};
  button.actions = {{0x0008, marks("buttonReleased")}};  // over-down to over-up: a release

  SwfPlacement child;
  child.depth = 2;
  child.characterId = 2;
  child.name = "child";
  child.hasActions = true;
  SwfClipAction load, enter;
  load.flags = 0x01;  // load
  load.actions = marks("loaded");
  enter.flags = 0x02;  // enterFrame
  enter.actions = marks("clipEntered");
  // Both marks must land on this placed child; the root clip is checked for "loaded" further down
  // and must not have it.
  child.actions = {load, enter};
  SwfPlacement place_button;
  place_button.depth = 1;
  place_button.characterId = 4;

  // The init tag begins with a sprite id, low byte first, here 2 for the child's sprite; the code
  // follows it.
  std::vector<unsigned char> init = {2, 0};
  for (unsigned char b : marks("initRan")) init.push_back(b);

  kestrtest::SwfHeader header;
  // Sizes are in twips, 20 to a pixel, so 480 by 320 becomes 9600 by 6400. The rate is 8.8 fixed
  // point: 30 << 8 is 30.0 frames a second.
  header.frame = {0, 480 * 20, 0, 320 * 20};
  header.frameRate = 30 << 8;
  // Definitions come before the placements that use their ids. The second, empty frame gives the
  // movie something to loop over.
  load_movie({picture(1), kestrtest::spriteTag(2, 1, {show_frame()}), {34, kestrtest::writeButton2(button), true},
              {59, init}, {26, kestrtest::writePlacement(place_button), true},
              {26, kestrtest::writePlacement(child), true}, {12, frame}, show_frame(), show_frame()},
             header);
  stage = movie->create_instance();
  sprite_instance* clip = cast_to<sprite_instance>(stage->get_root_movie());
  ASSERT_NE(clip, nullptr);

  strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16,
                                                 false, true, false, nullptr);
  ASSERT_NE(device, nullptr);
  unsigned last = device->getTimer()->getTime();
  as_s_function* first_frame_ran = nullptr;
  for (int step = 1; step <= 6; ++step) {
    // Computed from the start each time so that rounding does not add up: step 6 gives 200000 us,
    // where six additions of 33333 would give 199998.
    g_now_us = 7000000000LL + step * 1000000LL / 30;
    ASSERT_TRUE(device->run());
    const unsigned now = device->getTimer()->getTime();
    device->getVideoDriver()->beginScene();
    stage->advance((now - last) / 1000.0f, false);
    stage->display();
    device->getVideoDriver()->endScene();
    last = now;
    if (step == 1) {
      first_frame_ran = function(clip, "frameRan");
      ASSERT_NE(first_frame_ran, nullptr);
    }
  }
  // The frame script ran again when the two frames looped, and kept its functions.
  int frame_runs = 0;
  // Matches the frame block by its start and full length. A function body cut from the same bytes
  // starts later, and the other blocks are shorter.
  for (const scripttest::RecordedRun& run : scripttest::runs())
    frame_runs += run.start_pc == 0 && run.exec_bytes == static_cast<int>(frame.size());
  EXPECT_GE(frame_runs, 2);
  // Same pointer, not just same name: running the definition again must keep the function made in
  // the first step.
  EXPECT_EQ(function(clip, "frameRan"), first_frame_ran);
  EXPECT_NE(function(clip, "initRan"), nullptr);
  EXPECT_NE(function(clip, "onEnterFrame"), nullptr);
  EXPECT_NE(function(clip, "entered"), nullptr);  // the handler's body ran on the clip
  character* placed = clip->get_display_list().get_character_at_depth(2);
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(function(placed, "loaded"), nullptr);
  EXPECT_NE(function(placed, "clipEntered"), nullptr);
  EXPECT_EQ(function(clip, "loaded"), nullptr);

  character* b = clip->get_display_list().get_character_at_depth(1);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->get_kind(), character::KIND_BUTTON);
  // Absent before the events, so finding it afterwards can only come from them.
  EXPECT_EQ(function(clip, "buttonReleased"), nullptr);
  // The order matters: the action's condition is a change from over-down to over-up, so the button
  // must be entered and pressed before the release.
  b->on_event(event_id(event_id::ROLL_OVER));
  b->on_event(event_id(event_id::PRESS));
  b->on_event(event_id(event_id::RELEASE));
  g_now_us += 1000000LL / 30;
  ASSERT_TRUE(device->run());
  stage->advance(1.0f / 30, false);
  EXPECT_NE(function(clip, "buttonReleased"), nullptr);
  // Let go of the movie instance while the device it was displayed with still exists.
  stage = nullptr;
  device->drop();
}
