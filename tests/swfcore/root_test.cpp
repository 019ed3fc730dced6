#include <gtest/gtest.h>

#include <sys/time.h>

#include <cmath>
#include <string>
#include <vector>

#include "IDevice.h"
#include "ITimer.h"
#include "base/bx_file.h"
#include "base/bx_random.h"
#include "createDevice.h"
#include "os/Timer.h"
#include "movie_fixture.h"
#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfWriter.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_key.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/display/precompute_cached_data.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"
#include "video/driver/IVideoDriver.h"

using namespace swfcore;
using kestrtest::SwfHeader;
using kestrtest::SwfTag;

namespace {

std::vector<std::string>* g_events = nullptr;

// A display instance that records what the stage does to it: constructs, advances with
// their time, and events by handler name (prefixed with its label).
class recording_character : public character {
 public:
  recording_character(player* p, character* parent, const char* label, bool track_as_menu = false)
      : character(p, parent, parent ? 1 : -1, KIND_GENERIC), label(label), track(track_as_menu) {
    set_need_advance(false);
  }
  void construct() override { ++constructs; }
  void advance(float dt) override { deltas.push_back(dt); }
  bool on_event(const event_id& id) override {
    std::string entry = label + ":" + id.get_function_name().c_str();
    if (id.m_id == event_id::KEY_PRESS) entry += " " + std::to_string(id.m_key_code);
    if (g_events) g_events->push_back(entry);
    return id.m_id == event_id::SETFOCUS && takes_focus;
  }
  bool get_track_as_menu() override { return track; }
  bool can_handle_mouse_event() override { return true; }
  void display() override {
    if (g_events) g_events->push_back(label + ":display");
  }

  std::string label;
  bool track;
  bool takes_focus = false;
  int constructs = 0;
  std::vector<float> deltas;
};

// Records begin_display's arguments besides the call.
class framing_handler : public kestrtest::RecordingRenderHandler {
 public:
  void begin_display(rgba bg, int vx, int vy, int vw, int vh, float x0, float x1, float y0, float y1) override {
    RecordingRenderHandler::begin_display(bg, vx, vy, vw, vh, x0, x1, y0, y1);
    background = bg;
    viewport = {vx, vy, vw, vh};
    frame = {x0, x1, y0, y1};
  }
  void set_cursor(cursor_type type) override { cursors.push_back(type); }
  int get_orientation() override { return orientation; }
  rgba background;
  std::vector<int> viewport;
  std::vector<float> frame;
  std::vector<int> cursors;
  int orientation = 0;
};

SwfTag show_frame() { return {1, {}}; }
SwfTag do_init_action(int sprite_id, int n) {
  return {59, {static_cast<unsigned char>(sprite_id), 0, 0x81, 0x02, 0x00, static_cast<unsigned char>(n), 0x00, 0x00}};
}

long long g_now_us = 0;
void test_clock(struct timeval* now) {
  now->tv_sec = static_cast<time_t>(g_now_us / 1000000);
  now->tv_usec = static_cast<suseconds_t>(g_now_us % 1000000);
}

class Root : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ensure_loaders_registered();
    g_events = &events;
  }
  void TearDown() override {
    g_events = nullptr;
    MovieFixture::TearDown();
    // A test that set the wall clock gives it back here, also when it failed half way.
    strova::os::Timer::setWallClock(nullptr);
    strova::os::Timer::reset();
  }
  // A movie of width × height pixels at the rate, with the tags (frames counted from the
  // show-frame tags), and its stage.
  void load(float width, float height, float fps, std::vector<SwfTag> tags = {show_frame()}) {
    SwfHeader header;
    header.frame = {0, static_cast<int>(width * 20), 0, static_cast<int>(height * 20)};
    header.frameRate = static_cast<uint16_t>(fps * 256);
    load_movie(std::move(tags), header, false);
    stage = movie->create_instance();
  }
  // The stage with a recording root movie in place of the movie clip.
  recording_character* record_root() {
    recording_character* rec = new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "root");
    stage->set_root_movie(rec);
    return rec;
  }
  as_object* viewport() {
    as_value v;
    p->get_global()->get_member(bx_stringi("Viewport"), &v);
    return v.to_object();
  }
  double number(as_object* o, const char* name) {
    as_value v;
    o->get_member(bx_stringi(name), &v);
    return v.to_number();
  }

  std::vector<std::string> events;
};

// The frame loop as the game drives it: one device run per game frame on the null driver,
// the frame time read from the engine timer over a test wall clock.
TEST_F(Root, FrameLoopTurnsTheEngineFrameTimeIntoFramesAtTheMovieRate) {
  struct Case {
    const char* name;
    double step_ms;
    bool catch_up;
    std::vector<int> frames;  // per call
    bool each_one_period;     // catch-up advances by the frame period, else by the call's time
  };
  const Case cases[] = {
      {"1/60 s", 1000.0 / 60, false, {1, 0, 1, 0, 1, 0, 1, 0, 1, 0}, false},
      {"0.1 s", 100, false, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
      {"0.1 s with catch-up", 100, true, {32, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true},
      {"1/60 s with catch-up", 1000.0 / 60, true, {30, 0, 1, 0, 1, 0, 1, 0, 1, 0}, true},
  };
  strova::os::Timer::setWallClock(&test_clock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_now_us = 5000000000LL;
    strova::IDevice* device = strova::createDevice(strova::video::EDT_NULL, strova::core::dimension2d<int>(480, 320), 16,
                                                   false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    load(480, 320, 30);
    recording_character* rec = record_root();
    std::vector<int> played;
    unsigned last = device->getTimer()->getTime();
    for (int call = 0; call < 10; ++call) {
      g_now_us = 5000000000LL + static_cast<long long>(std::floor((call + 1) * c.step_ms)) * 1000;
      ASSERT_TRUE(device->run());
      const unsigned now = device->getTimer()->getTime();
      const float dt = (now - last) / 1000.0f;
      last = now;
      const size_t before = rec->deltas.size();
      device->getVideoDriver()->beginScene();
      stage->advance(dt, c.catch_up);
      stage->display();
      device->getVideoDriver()->endScene();
      played.push_back(static_cast<int>(rec->deltas.size() - before));
      for (size_t i = before; i < rec->deltas.size(); ++i)
        EXPECT_FLOAT_EQ(rec->deltas[i], c.each_one_period ? 1.0f / 30 : dt) << call;
    }
    EXPECT_EQ(played, c.frames);
    // The first frame's duties ran once: construct before the first advance, onLoad after.
    EXPECT_EQ(rec->constructs, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "root:onLoad"), 1);
    EXPECT_EQ(events.front(), "root:onLoad");
    events.clear();
    stage = nullptr;
    device->drop();
  }
}

TEST_F(Root, FirstCallPlaysAndCollectsOneRandomDrawPerPlayingCallCollectionsEveryTwoSeconds) {
  load(480, 320, 8);  // 0.125 s per frame, exact in floats
  recording_character* rec = record_root();
  bx_random::seed_random(77);
  bx_random::generator expected;
  expected.seed_random(77);
  // An object nothing reaches leaves the heap at the first collection.
  weak_ptr<as_object> loose(object());
  stage->advance(0.0f, false);
  EXPECT_EQ(rec->deltas.size(), 1u);
  EXPECT_EQ(loose.get_ptr(), nullptr);
  expected.next_random();
  // Half a frame: no frame, no draw, no collection; the other half plays.
  loose = object();
  stage->advance(0.0625f, false);
  EXPECT_EQ(rec->deltas.size(), 1u);
  stage->advance(0.0625f, false);
  EXPECT_EQ(rec->deltas.size(), 2u);
  expected.next_random();
  for (int i = 0; i < 14; ++i) {
    stage->advance(0.125f, false);
    expected.next_random();
  }
  // 1.875 s since the first collection: not yet; the next frame reaches 2 s.
  EXPECT_EQ(rec->deltas.size(), 16u);
  EXPECT_NE(loose.get_ptr(), nullptr);
  stage->advance(0.125f, false);
  expected.next_random();
  EXPECT_EQ(loose.get_ptr(), nullptr);
  EXPECT_EQ(bx_random::next_random(), expected.next_random());
}

// The shipped movie clip: flash variables are members before its init actions run, the
// init actions before construct, and the root clip hears "onLoad" from its own first
// advance and again from the stage.
TEST_F(Root, FirstFrameOfAMovieClipRootAppliesFlashVariablesThenInitActionsThenLoad) {
  p->set_flash_vars(bx_string("a=1,b=two"));
  load(480, 320, 30, {do_init_action(0, 5), show_frame()});
  sprite_instance* clip = cast_to<sprite_instance>(stage->get_root_movie());
  ASSERT_NE(clip, nullptr);
  std::vector<std::string> seen;
  scripttest::body() = [&](action_buffer*, as_environment*, as_value*, const with_stack&) {
    as_value a, b;
    clip->get_member(bx_stringi("a"), &a);
    clip->get_member(bx_stringi("B"), &b);
    seen.push_back(std::string("init a=") + scripttest::show(a) + " b=" + scripttest::show(b));
  };
  static std::vector<std::string>* s_seen;
  s_seen = &seen;
  clip->set_member(bx_stringi("onLoad"),
                   as_value(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), [](const fn_call&) { s_seen->push_back("load"); })));
  stage->advance(1.0f / 30, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"init a=1 b=two", "load", "load"}));
  EXPECT_TRUE(stage->is_first_frame_done());
}

TEST_F(Root, FlashVariablesAreNameValuePairsUpToTheFirstPairWithoutEquals) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::string>> members;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {"a=1,b=two", {{"a", "1"}, {"b", "two"}}, {}},
      {"a=1,junk,c=3", {{"a", "1"}}, {"junk", "c"}},
      {"nothing here", {}, {"nothing here"}},
      {"", {}, {}},
      {"url=x%20y=z,", {{"url", "x%20y=z"}}, {}},
  };
  load(480, 320, 30);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    smart_ptr<character> fresh(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "r"));
    stage->set_root_movie(fresh.get_ptr());
    stage->set_flash_vars(bx_string(c.text));
    for (const auto& m : c.members) {
      as_value v;
      ASSERT_TRUE(fresh->get_member(bx_stringi(m.first.c_str()), &v));
      EXPECT_TRUE(v.is_string());
      EXPECT_EQ(scripttest::show(v), m.second);
    }
    for (const std::string& name : c.absent) {
      as_value v;
      EXPECT_FALSE(fresh->get_member(bx_stringi(name.c_str()), &v)) << name;
    }
  }
}

TEST_F(Root, DisplayPlaysTheFirstFrameThenBracketsTheDrawingOnTheHandler) {
  framing_handler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  load(480, 272, 30);
  recording_character* rec = record_root();
  stage->set_background_color(rgba(10, 20, 30, 255));
  stage->display();
  EXPECT_EQ(rec->deltas.size(), 1u);
  EXPECT_FLOAT_EQ(rec->deltas[0], 1.0f);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"set_blend_mode", "set_context", "begin_display", "end_display",
                                                     "set_context"}));
  EXPECT_EQ(events.back(), "root:display");
  EXPECT_EQ(handler.background.m_b, 30);
  // Fitted: a 480 × 272 movie inside a 480 × 320 viewport.
  stage->set_display_viewport(0, 0, 480, 320);
  stage->set_display_bounds(0, 0, 480, 320, root::SCALE_FIT);
  stage->display();
  EXPECT_EQ(handler.viewport, (std::vector<int>{0, 0, 480, 320}));
  ASSERT_EQ(handler.frame.size(), 4u);
  EXPECT_FLOAT_EQ(handler.frame[0], 0.0f);
  EXPECT_FLOAT_EQ(handler.frame[1], 9600.0f);
  EXPECT_FLOAT_EQ(handler.frame[2], -480.0f);
  EXPECT_FLOAT_EQ(handler.frame[3], 320.0f / 272 * 5440 - 480);
  EXPECT_EQ(rec->deltas.size(), 1u);  // drawing plays no frame

  // An invisible root movie draws nothing and begins no frame.
  handler.calls.clear();
  stage->set_visible(false);
  stage->display();
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(Root, BufferedTextsDrawAfterTheMovieInTheOrderMetAndTheListEmpties) {
  load(480, 320, 30);
  record_root();
  smart_ptr<recording_character> one(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "one"));
  smart_ptr<recording_character> two(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "two"));
  stage->m_buffered_texts.push_back(smart_ptr<character>(one.get_ptr()));
  stage->m_buffered_texts.push_back(smart_ptr<character>(two.get_ptr()));
  stage->display();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"root:display", "one:display", "two:display"}));
  EXPECT_EQ(stage->m_buffered_texts.size(), 0);
  EXPECT_EQ(one->get_ref_count(), 1);
}

TEST_F(Root, DisplayBoundsFitOrCoverTheViewportAndRebuildTheViewportObject) {
  framing_handler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  load(480, 272, 30);
  // Until the host places it, the stage is the movie's own size.
  EXPECT_EQ(stage->get_display_width(), 480);
  EXPECT_EQ(stage->get_display_height(), 272);
  ASSERT_NE(viewport(), nullptr);
  EXPECT_DOUBLE_EQ(number(viewport(), "xMax"), 480);

  stage->set_display_viewport(0, 0, 480, 320);
  EXPECT_EQ(stage->get_display_height(), 320);  // stretched

  struct Case {
    int mode;
    int x, y, w, h;
    float pixel_scale;
    double y_min, y_max, x_min, x_max;
  };
  const float r = 320.0f / 272;
  const Case cases[] = {
      {root::SCALE_FIT, 0, 24, 480, 272, 1.0f, -24, 296, 0, 480},
      {root::SCALE_COVER, -42, 0, 564, 320, r, 0, 272, 42 * 480.0 / 564, (480 + 42) * 480.0 / 564},
      {root::SCALE_STRETCH, 0, 0, 480, 320, r, 0, 272, 0, 480},
      {7, 0, 0, 480, 320, r, 0, 272, 0, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    stage->set_display_bounds(0, 0, 480, 320, c.mode);
    EXPECT_EQ(stage->get_display_x0(), c.x);
    EXPECT_EQ(stage->get_display_y0(), c.y);
    EXPECT_EQ(stage->get_display_width(), c.w);
    EXPECT_EQ(stage->get_display_height(), c.h);
    EXPECT_FLOAT_EQ(stage->get_pixel_scale(), c.pixel_scale);
    as_object* v = viewport();
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(number(v, "xMin"), c.x_min, 1e-3);
    EXPECT_NEAR(number(v, "xMax"), c.x_max, 1e-3);
    EXPECT_NEAR(number(v, "yMin"), c.y_min, 1e-3);
    EXPECT_NEAR(number(v, "yMax"), c.y_max, 1e-3);
  }
  // The same call again leaves the object alone.
  stage->set_display_bounds(0, 0, 480, 320, root::SCALE_FIT);
  as_object* fitted = viewport();
  stage->set_display_bounds(0, 0, 480, 320, root::SCALE_FIT);
  EXPECT_EQ(viewport(), fitted);
  // A changed viewport stretches to it again.
  stage->set_display_viewport(0, 0, 960, 544);
  EXPECT_EQ(stage->get_display_width(), 960);
  EXPECT_EQ(stage->get_display_height(), 544);
  EXPECT_FLOAT_EQ(stage->get_pixel_scale(), 2.0f);
  EXPECT_NE(viewport(), fitted);

  // Screen points back to movie pixels; a quarter-turned handler swaps the axes.
  stage->set_display_bounds(0, 24, 480, 272, root::SCALE_STRETCH);
  point touch(240, 160);
  stage->screen_to_logical(touch);
  EXPECT_FLOAT_EQ(touch.m_x, 240 / (480.0f / 480));
  EXPECT_FLOAT_EQ(touch.m_y, 136);
  handler.orientation = 1;
  point turned(160, 240);
  stage->screen_to_logical(turned);
  EXPECT_FLOAT_EQ(turned.m_x, (160 - 24) / (272.0f / 480));
  EXPECT_FLOAT_EQ(turned.m_y, 240 / (480.0f / 272));
}

TEST_F(Root, ModesKeepTheAspectOfMoviesWithoutAnAreaFromMakingUndefinedSizes) {
  load(0, 272, 30);
  for (int mode : {root::SCALE_COVER, root::SCALE_FIT}) {
    stage->set_display_bounds(5, 6, 480, 320, mode);
    EXPECT_EQ(stage->get_display_x0(), 5);
    EXPECT_EQ(stage->get_display_width(), 480);
    EXPECT_EQ(stage->get_display_height(), 320);
    EXPECT_TRUE(std::isfinite(stage->get_pixel_scale()));
  }
}

TEST_F(Root, BackgroundAlphaAndFrameRateKeepTheirRanges) {
  load(480, 320, 30);
  const std::pair<float, int> alphas[] = {{1.0f, 255}, {-0.2f, 0}, {0.5f, 128}, {1.5f, 255}, {0.998f, 254}, {NAN, 0}};
  for (const auto& a : alphas) {
    stage->set_background_alpha(a.first);
    EXPECT_EQ(stage->get_background_color().m_a, a.second) << a.first;
  }
  EXPECT_FLOAT_EQ(stage->get_frame_time(), 1.0f / 30);
  for (float ignored : {0.5f, 121.0f, NAN}) {
    stage->set_frame_rate(ignored);
    EXPECT_FLOAT_EQ(stage->get_frame_time(), 1.0f / 30) << ignored;
  }
  stage->set_frame_rate(60);
  EXPECT_FLOAT_EQ(stage->get_frame_time(), 1.0f / 60);
  EXPECT_FLOAT_EQ(stage->get_movie_fps(), 60);
  // setFPS of any clip sets the stage's rate and the movie's.
  cast_to<sprite_instance>(stage->get_root_movie())->set_fps(24);
  EXPECT_FLOAT_EQ(stage->get_frame_time(), 1.0f / 24);
  EXPECT_FLOAT_EQ(movie->get_frame_rate(), 24);
}

TEST_F(Root, KeyPressesReachTheKeyObjectAndTheListenersReleasesOnlyTheKeyObject) {
  load(480, 320, 30);
  smart_ptr<as_key> key(new (swf::MEMHINT_DEFAULT) as_key(p.get_ptr()));
  p->get_global()->set_member(bx_stringi("Key"), as_value(key.get_ptr()));
  smart_ptr<recording_character> button(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "button"));
  stage->m_keypress_listener.add(button.get_ptr());

  p->notify_key_event(65, true);
  EXPECT_TRUE(key->is_key_down(65));
  EXPECT_EQ(key->get_last_key_pressed(), 65);
  EXPECT_EQ(events, (std::vector<std::string>{"button:onKeyPress 65"}));
  p->notify_key_event(65, false);
  EXPECT_FALSE(key->is_key_down(65));
  EXPECT_EQ(events.size(), 1u);
  // Codes past the Key object's table reach only the listeners.
  p->notify_key_event(300, true);
  EXPECT_EQ(key->get_last_key_pressed(), 65);
  EXPECT_EQ(events.back(), "button:onKeyPress 300");

  // Without a Key object the player says so, and the listeners still hear the press.
  p->get_global()->set_member(bx_stringi("Key"), as_value());
  p->notify_key_event(13, true);
  EXPECT_TRUE(logged("swfcore::notify_key_event(): no Key built-in\n"));
  EXPECT_EQ(events.back(), "button:onKeyPress 13");
}

TEST_F(Root, StartDragReplacesTheDragAndFlagsTheCharacterAndItsAncestors) {
  load(480, 320, 30);
  recording_character* top = record_root();
  smart_ptr<recording_character> mid(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), top, "mid"));
  smart_ptr<recording_character> leaf(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), mid.get_ptr(), "leaf"));
  smart_ptr<recording_character> other(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), top, "other"));
  top->set_need_advance(false);
  stage->start_drag(other.get_ptr(), false, false, rect(0, 1, 0, 1));
  EXPECT_TRUE(other->get_need_advance());
  top->set_need_advance(false);

  stage->start_drag(leaf.get_ptr(), true, true, rect(1, 2, 3, 4));
  character::drag_state drag;
  stage->get_drag_state(&drag);
  EXPECT_EQ(drag.m_character, leaf.get_ptr());
  EXPECT_TRUE(drag.m_lock_center);
  EXPECT_TRUE(drag.m_bound);
  EXPECT_FALSE(drag.m_origin_set);
  EXPECT_EQ(std::vector<float>({drag.m_bound_x0, drag.m_bound_y0, drag.m_bound_x1, drag.m_bound_y1}),
            std::vector<float>({1, 3, 2, 4}));
  EXPECT_TRUE(leaf->get_need_advance());
  EXPECT_TRUE(mid->get_need_advance());
  EXPECT_TRUE(top->get_need_advance());
  stage->stop_drag();
  stage->get_drag_state(&drag);
  EXPECT_EQ(drag.m_character, nullptr);
  EXPECT_TRUE(drag.m_bound);  // only the character goes
}

TEST_F(Root, MovieClipsReadTheStageMouseDragAndBackground) {
  load(480, 320, 30);
  sprite_instance* clip = cast_to<sprite_instance>(stage->get_root_movie());
  stage->notify_mouse_state(12, 34, 1);
  int x = 0, y = 0, buttons = 0;
  clip->get_mouse_state(&x, &y, &buttons);
  EXPECT_EQ(std::vector<int>({x, y, buttons}), std::vector<int>({12, 34, 1}));
  stage->set_display_bounds(0, 0, 960, 640, root::SCALE_STRETCH);
  EXPECT_FLOAT_EQ(clip->get_pixel_scale(), 2.0f);
  clip->set_background_color(rgba(1, 2, 3, 4));
  EXPECT_EQ(stage->get_background_color().m_g, 2);
  EXPECT_NEAR(clip->get_background_alpha(), 4 / 255.0, 1e-6);

  character::drag_state drag;
  drag.m_character = clip;
  clip->set_need_advance(false);
  clip->set_drag_state(drag);
  EXPECT_TRUE(clip->get_need_advance());
  clip->stop_drag();
  stage->get_drag_state(&drag);
  EXPECT_EQ(drag.m_character, nullptr);
}

// The mouse-button state machine, one call per row, with the topmost entity and the
// button as the caller fills them, and the events each call sends.
TEST_F(Root, MouseButtonStateMachine) {
  framing_handler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  load(480, 320, 30);
  smart_ptr<recording_character> a(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "A"));
  smart_ptr<recording_character> b(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "B"));
  smart_ptr<recording_character> m1(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "M1", true));
  smart_ptr<recording_character> m2(new (swf::MEMHINT_DEFAULT) recording_character(p.get_ptr(), nullptr, "M2", true));
  a->takes_focus = true;
  b->takes_focus = true;
  struct Row {
    character* topmost;
    bool down;
    std::vector<std::string> sent;
  };
  character* none = nullptr;
  const std::vector<std::vector<Row>> scenarios = {
      // Click inside.
      {{a.get_ptr(), false, {"A:onRoll_Over"}},
       {a.get_ptr(), true, {"A:onSetFocus", "A:onPress"}},
       {a.get_ptr(), true, {}},
       {a.get_ptr(), false, {"A:onRelease"}},
       {none, false, {"A:onRoll_Out"}}},
      // Drag out, back in, out again, release outside; the focus moves to B on its press.
      {{a.get_ptr(), false, {"A:onRoll_Over"}},
       {a.get_ptr(), true, {"A:onPress"}},
       {none, true, {"A:onDrag_Out"}},
       {a.get_ptr(), true, {"A:onDrag_Over"}},
       {none, true, {"A:onDrag_Out"}},
       {none, false, {"A:onRelease_Outside", "A:onRoll_Out"}},
       {b.get_ptr(), true, {"B:onRoll_Over", "A:onKillFocus", "B:onSetFocus", "B:onPress"}},
       {b.get_ptr(), false, {"B:onRelease"}}},
      // Menus: a held button passes to the next menu entry; release outside a menu is silent.
      {{m1.get_ptr(), false, {"B:onRoll_Out", "M1:onRoll_Over"}},
       {m1.get_ptr(), true, {"B:onKillFocus", "M1:onSetFocus", "M1:onPress"}},
       {m2.get_ptr(), true, {"M2:onDrag_Over"}},
       {m2.get_ptr(), false, {"M2:onRelease"}},
       {m2.get_ptr(), true, {"M2:onSetFocus", "M2:onPress"}},
       {none, true, {"M2:onDrag_Out"}},
       {none, false, {"M2:onRoll_Out"}}},
  };
  mouse_button_state& ms = stage->m_mouse_button_state;
  for (size_t s = 0; s < scenarios.size(); ++s) {
    for (size_t i = 0; i < scenarios[s].size(); ++i) {
      const Row& row = scenarios[s][i];
      events.clear();
      ms.m_topmost_entity = row.topmost;
      ms.m_mouse_button_state_current = row.down;
      stage->generate_mouse_button_events(&ms);
      EXPECT_EQ(events, row.sent) << "scenario " << s << " row " << i;
    }
  }
  EXPECT_EQ(stage->m_current_active_entity, nullptr);  // M2 did not take the focus
  EXPECT_EQ(ms.m_active_entity, nullptr);
  // The cursor shows whether the entity that owned the mouse at the call handles it.
  EXPECT_EQ(handler.cursors.front(), render_handler::SYSTEM_CURSOR);
  EXPECT_EQ(handler.cursors[1], render_handler::ACTIVE_CURSOR);

  // Setting the same focus twice keeps one reference and sends nothing.
  events.clear();
  const int refs = a->get_ref_count();
  stage->set_active_entity(a.get_ptr());
  stage->set_active_entity(a.get_ptr());
  EXPECT_EQ(a->get_ref_count(), refs + 1);
  EXPECT_TRUE(events.empty());
  stage->set_active_entity(nullptr);
}

TEST_F(Root, LoadingAMovieOverTheRootClipGivesItAStageOfItsOwn) {
  load(480, 320, 30);
  smart_ptr<movie_def_impl> first(movie);
  sprite_instance* old_clip = cast_to<sprite_instance>(stage->get_root_movie());
  load(320, 240, 12, {show_frame(), show_frame()});
  smart_ptr<root> second_stage(stage);
  stage = nullptr;
  ASSERT_EQ(p->get_root(), second_stage.get_ptr());
  // Back to the first stage as the owner would hold it; its clip loads the second movie.
  smart_ptr<root> keep(first->create_instance());
  old_clip = cast_to<sprite_instance>(keep->get_root_movie());
  character* loaded = old_clip->replace_me(static_cast<movie_definition*>(movie.get_ptr()));
  ASSERT_NE(loaded, nullptr);
  root* current = p->get_root();
  ASSERT_NE(current, nullptr);
  EXPECT_NE(current, keep.get_ptr());
  EXPECT_EQ(current->get_root_movie(), loaded);
  EXPECT_EQ(current->get_movie_width(), 320);
  EXPECT_EQ(current, keep->get_replacement());
  // The new stage plays and draws on its own.
  current->advance(1.0f / 12, false);
  current->display();
  EXPECT_TRUE(current->is_first_frame_done());
  loaded->clear_display_objects();
  old_clip->clear_display_objects();
  keep = nullptr;
  EXPECT_EQ(p->get_root(), nullptr);
  second_stage->get_root_movie()->clear_display_objects();
}

TEST_F(Root, PrecomputePlaysTheMovieThroughWithoutHandlersAndAlwaysEnds) {
  framing_handler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  load(480, 320, 30, {show_frame(), show_frame(), show_frame()});
  precompute_cached_data(movie.get_ptr());
  EXPECT_EQ(s_render_handler, &handler);
  EXPECT_TRUE(handler.calls.empty());
  // A movie without frames, and one whose rate lets no frame pass, never reach a last
  // frame: the play-through still ends.
  load(480, 320, 30, {});
  precompute_cached_data(movie.get_ptr());
  load(480, 320, 0, {show_frame(), show_frame()});
  precompute_cached_data(movie.get_ptr());
  EXPECT_EQ(s_render_handler, &handler);
}

}  // namespace
