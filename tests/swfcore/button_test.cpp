#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cfloat>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "movie_fixture.h"
#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfButtonWriter.h"
#include "support/SwfFilterWriter.h"
#include "support/SwfWriter.h"
#include "swfcore/as/action_buffer.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/button_character_def.h"
#include "swfcore/display/button_character_instance.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/display/root.h"
#include "swfcore/sound_handler.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/stream.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using kestrtest::SwfButton2;
using kestrtest::SwfButtonCondAction;
using kestrtest::SwfButtonRecord;
using kestrtest::SwfHeader;
using kestrtest::SwfPlacement;
using kestrtest::SwfTag;

namespace {

// An action list the recording interpreter knows by its number: GotoFrame n, end.
std::vector<unsigned char> block(int n) { return {0x81, 0x02, 0x00, static_cast<unsigned char>(n), 0x00, 0x00}; }
int block_number(const action_buffer* b) { return b->get_length() > 3 ? b->get_bytes()[3] : -1; }

SwfTag picture(int id) {
  kestrtest::SwfLosslessBitmap bitmap;
  bitmap.id = id;
  bitmap.data = {255, 10, 20, 30};
  return {20, kestrtest::writeLosslessBitmap(bitmap), true};
}
SwfTag place(int depth, int id, const kestrtest::SwfMatrix* m = nullptr) {
  SwfPlacement placement;
  placement.depth = depth;
  placement.characterId = id;
  if (m) {
    placement.hasMatrix = true;
    placement.matrix = *m;
  }
  return {26, kestrtest::writePlacement(placement), true};
}
SwfTag show_frame() { return {1, {}}; }
SwfButtonRecord record(uint8_t flags, int id, int x = 0, int y = 0) {
  SwfButtonRecord r;
  r.flags = flags;
  r.characterId = id;
  r.matrix.translateX = x;
  r.matrix.translateY = y;
  return r;
}
SwfTag button2(const SwfButton2& b) { return {34, kestrtest::writeButton2(b), true}; }
// Key code k in a condition word.
uint16_t key(int k) { return static_cast<uint16_t>(k << 9); }

// A sound handler that records what buttons ask of it.
struct recording_sounds : sound_handler {
  int make_sound(const void*, int, int, int, int, bool) override { return 40 + ++made; }
  int load_sound(const char*) override { return -1; }
  void append_sound(int, const void*, int) override {}
  void play_sound(int id, int loops) override { calls.push_back("play " + std::to_string(id) + " " + std::to_string(loops)); }
  void set_volume(int, int) override {}
  void stop_sound(int id) override { calls.push_back("stop " + std::to_string(id)); }
  void stop_all_sounds() override {}
  void delete_sound(int) override {}
  bool is_usable() const override { return true; }
  void pause(int, bool) override {}
  int get_position(int) override { return 0; }
  int made = 0;
  std::vector<std::string> calls;
};

class Button : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ensure_loaders_registered();
    scripttest::body() = [this](action_buffer* b, as_environment* env, as_value*, const with_stack&) {
      std::string line = "block " + std::to_string(block_number(b));
      if (watched) line += state_names[watched->get_button_state()];
      ran.push_back(line);
      envs.push_back(env);
    };
  }
  void TearDown() override {
    watched = nullptr;
    set_sound_handler(nullptr);
    MovieFixture::TearDown();
  }
  movie_def_impl* load(std::vector<SwfTag> tags) { return load_movie(std::move(tags)); }
  // The movie and a stage at its frame 0.
  sprite_instance* play(const std::vector<SwfTag>& tags) {
    load(tags);
    stage = movie->create_instance();
    return cast_to<sprite_instance>(stage->get_root_movie());
  }
  button_character_definition* definition(int id) {
    return dynamic_cast<button_character_definition*>(movie->get_character_def(id));
  }
  static button_character_instance* button_at(sprite_instance* clip, int depth) {
    character* ch = clip ? clip->get_display_list().get_character_at_depth(depth) : nullptr;
    return ch && ch->get_kind() == character::KIND_BUTTON ? static_cast<button_character_instance*>(ch) : nullptr;
  }

  std::vector<std::string> ran;
  std::vector<as_environment*> envs;
  button_character_instance* watched = nullptr;  // its state is recorded with each run
  const char* state_names[3] = {" up", " down", " over"};
};

TEST_F(Button, DefineButton2Tables) {
  SwfButton2 b;
  b.id = 5;
  b.trackAsMenu = 3;
  SwfButtonRecord face = record(kestrtest::kButtonUp | kestrtest::kButtonOver, 1, 40, -60);
  face.depth = 7;
  face.matrix.hasScale = true;
  face.matrix.scaleX = 2 << 16;
  face.matrix.scaleY = 1 << 15;
  face.cxform.hasMultiply = true;
  face.cxform.multiply[3] = 128;
  SwfButtonRecord glow = record(kestrtest::kButtonDown | kestrtest::kButtonHasFilters | kestrtest::kButtonHasBlendMode, 1);
  SwfBitWriter filters;
  filters.u8(1);
  kestrtest::writeBlurFilter(filters, {4.0, 2.0, 3});
  glow.filters = filters.data();
  glow.blendMode = 3;
  b.records = {face, glow, record(kestrtest::kButtonHitTest, 1)};
  b.actions = {{0x0009, block(1)}, {static_cast<uint16_t>(key(13) | 0x0004), block(2)}, {key(65), block(3)}, {key(7), block(4)}};
  load({picture(1), button2(b), show_frame()});
  button_character_definition* def = definition(5);
  ASSERT_NE(def, nullptr);
  EXPECT_TRUE(def->m_track_as_menu);
  EXPECT_EQ(def->m_sounds, nullptr);
  ASSERT_EQ(def->m_records.size(), 3);
  const button_record& r0 = def->m_records[0];
  EXPECT_TRUE(r0.m_up && r0.m_over);
  EXPECT_FALSE(r0.m_down || r0.m_hit_test || r0.m_has_filter_list || r0.m_has_blend_mode);
  EXPECT_EQ(r0.m_character_id, 1);
  EXPECT_EQ(r0.m_character_def, nullptr);  // resolved by the first instance
  EXPECT_EQ(r0.m_depth, 7);
  EXPECT_FLOAT_EQ(r0.m_matrix.m_[0][0], 2.0f);
  EXPECT_FLOAT_EQ(r0.m_matrix.m_[1][1], 0.5f);
  EXPECT_FLOAT_EQ(r0.m_matrix.m_[0][2], 40.0f);
  EXPECT_FLOAT_EQ(r0.m_matrix.m_[1][2], -60.0f);
  EXPECT_FLOAT_EQ(r0.m_cxform.m_[3][0], 0.5f);
  const button_record& r1 = def->m_records[1];
  EXPECT_TRUE(r1.m_down && r1.m_has_filter_list && r1.m_has_blend_mode);
  ASSERT_EQ(r1.m_effect.m_filters.size(), 1);
  EXPECT_EQ(r1.m_effect.m_filters[0].m_id, filter::BLUR);
  EXPECT_FLOAT_EQ(r1.m_effect.m_filters[0].m_blur_x, 4.0f);
  EXPECT_EQ(r1.m_effect.m_blend_mode, 0);  // the record's own blend mode is kept apart
  EXPECT_EQ(r1.m_blend_mode, 3);
  EXPECT_TRUE(def->m_records[2].m_hit_test);
  EXPECT_FALSE(def->m_records[2].m_up);

  ASSERT_EQ(def->m_cond_actions.size(), 4);
  const int conditions[] = {0x0009, key(13) | 0x0004, key(65), key(7)};
  const int key_codes[] = {0, 13, 65, 7};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(def->m_cond_actions[i]->m_conditions, conditions[i]);
    EXPECT_EQ(def->m_cond_actions[i]->key_code(), key_codes[i]);
    ASSERT_EQ(def->m_cond_actions[i]->m_buffers.size(), 1);
    EXPECT_EQ(block_number(def->m_cond_actions[i]->m_buffers[0]), i + 1);
    EXPECT_EQ(def->m_cond_actions[i]->m_buffers[0]->get_length(), 6);
    // Each list keeps its own bytes, not the room for the rest of the tag.
    EXPECT_EQ(def->m_cond_actions[i]->m_buffers[0]->bytes().get_capacity(), 6);
  }
  // The key table: special keys by number, printable codes as themselves, the rest none.
  struct {
    int swf_code, id, key_code;
  } keys[] = {{1, 8, 37},  {2, 8, 39},  {3, 8, 36}, {4, 8, 35},  {5, 8, 45}, {6, 8, 46},  {7, 0, 0},
              {8, 8, 8},   {13, 8, 13}, {14, 8, 38}, {15, 8, 40}, {16, 8, 34}, {17, 8, 33}, {18, 8, 9},
              {19, 0, 0},  {31, 0, 0},  {32, 8, 32}, {65, 8, 65}, {127, 8, 127}, {0, 0, 0}};
  for (const auto& k : keys) {
    const event_id& e = button_character_instance::key_event(k.swf_code);
    EXPECT_EQ(e.m_id, k.id) << k.swf_code;
    EXPECT_EQ(e.m_key_code, k.key_code) << k.swf_code;
  }
}

TEST_F(Button, DefineButtonAndTheLoaderTable) {
  int count = 0;
  const tag_table_entry* table = get_tag_table(&count);
  for (int i = 0; i < count; ++i) {
    if (table[i].tag_type == 7 || table[i].tag_type == 34) {
      EXPECT_EQ(table[i].loader, &define_button_loader);
    } else if (table[i].tag_type == 17) {
      EXPECT_EQ(table[i].loader, &define_button_sound_loader);
    }
  }
  // DefineButton: records without colour transforms, whatever their flags say, then one
  // list that runs on release.
  SwfButtonRecord odd = record(kestrtest::kButtonUp | kestrtest::kButtonHasFilters | kestrtest::kButtonHasBlendMode, 1, 20);
  odd.cxform.hasAdd = true;
  odd.cxform.add[0] = 99;  // not written for this tag
  load({picture(1), {7, kestrtest::writeButton(3, {odd, record(kestrtest::kButtonHitTest, 1)}, block(9)), true},
        show_frame()});
  button_character_definition* def = definition(3);
  ASSERT_NE(def, nullptr);
  EXPECT_FALSE(def->m_track_as_menu);
  ASSERT_EQ(def->m_records.size(), 2);
  EXPECT_TRUE(def->m_records[0].m_has_filter_list && def->m_records[0].m_has_blend_mode);
  EXPECT_EQ(def->m_records[0].m_effect.m_filters.size(), 0);
  EXPECT_EQ(def->m_records[0].m_blend_mode, 0);
  EXPECT_FLOAT_EQ(def->m_records[0].m_cxform.m_[0][1], 0.0f);
  EXPECT_FLOAT_EQ(def->m_records[0].m_matrix.m_[0][2], 20.0f);
  ASSERT_EQ(def->m_cond_actions.size(), 1);
  EXPECT_EQ(def->m_cond_actions[0]->m_conditions, 8);
  EXPECT_EQ(block_number(def->m_cond_actions[0]->m_buffers[0]), 9);

  // Other tag types read nothing.
  kestrhost::LogCapture asserts;
  const unsigned char body[] = {1, 1, 0, 1, 0, 0};
  bx_file file(bx_file::memory_buffer, sizeof(body), const_cast<unsigned char*>(body));
  stream in(&file, false);
  smart_ptr<button_character_definition> other(new (swf::MEMHINT_DEFAULT) button_character_definition(p.get_ptr()));
  other->read(&in, 26, movie.get_ptr());
  EXPECT_EQ(other->m_records.size(), 0);
  EXPECT_EQ(in.get_position(), 0);
  EXPECT_TRUE(asserts.contains("ASSERT", "read"));
}

TEST_F(Button, ConditionActionListEnds) {
  SwfButton2 base;
  base.id = 2;
  base.records = {record(kestrtest::kButtonUp, 1)};
  struct Case {
    const char* what;
    SwfButton2 button;
    std::vector<int> blocks;
    bool logged;
  };
  std::vector<Case> cases;
  {
    SwfButton2 b = base;  // offset 0: no actions even with bytes behind the records
    b.actionOffset = 0;
    b.trailing = {0, 0, 4, 0, 0x06, 0};
    cases.push_back({"offset 0", b, {}, false});
  }
  {
    SwfButton2 b = base;  // size 0 ends the list although a further action follows
    b.actions = {{0x4, block(1), 0}, {0x4, block(2)}};
    cases.push_back({"size 0", b, {1}, false});
  }
  {
    SwfButton2 b = base;  // the list reaches the tag's end: whatever the last size says
    b.actions = {{0x4, block(1)}, {0x4, block(2), 40}};
    cases.push_back({"tag end", b, {1, 2}, false});
  }
  {
    SwfButton2 b = base;  // a size that leads past the tag's end ends the list there
    b.actions = {{0x4, block(1), 200}};
    b.trailing = {0, 0};
    cases.push_back({"size outside", b, {1}, true});
  }
  {
    SwfButton2 b = base;  // an offset that leads past the tag's end reads no action
    b.actions = {{0x4, block(1)}};
    b.actionOffset = 300;
    cases.push_back({"offset outside", b, {}, true});
  }
  for (const Case& c : cases) {
    scripttest::errors().clear();
    // A DoAction follows the button: an action list read past the button's tag would take
    // its bytes.
    load({picture(1), button2(c.button), {12, {0x00, 0x20, 0x00, 0x06, 0x00}}, show_frame()});
    button_character_definition* def = definition(2);
    ASSERT_NE(def, nullptr) << c.what;
    std::vector<int> blocks;
    for (int i = 0; i < def->m_cond_actions.size(); ++i) blocks.push_back(block_number(def->m_cond_actions[i]->m_buffers[0]));
    EXPECT_EQ(blocks, c.blocks) << c.what;
    EXPECT_EQ(logged("outside its tag"), c.logged) << c.what;
    EXPECT_EQ(movie->get_playlist(0).size(), 1) << c.what;  // the DoAction is still read as a tag
  }
  // With no action carrying a key code the button is no key listener.
  SwfButton2 quiet = base;
  quiet.actionOffset = 0;
  sprite_instance* clip = play({picture(1), button2(quiet), place(1, 2), show_frame()});
  button_character_instance* b = button_at(clip, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->has_keypress_event());
  EXPECT_EQ(stage->m_keypress_listener.size(), 0);
}

// A button at depth 1 of the root: record 0 is the up and over face (a 20-twip picture at
// the origin), record 1 only the over state (at x 40), record 2 the down state (at x 80),
// record 3 the hit area alone (at x 200).
class ButtonOnStage : public Button {
 protected:
  sprite_instance* play_button(const std::vector<SwfButtonCondAction>& actions, const kestrtest::SwfMatrix* m = nullptr) {
    SwfButton2 b;
    b.id = 4;
    b.records = {record(kestrtest::kButtonUp | kestrtest::kButtonOver, 1), record(kestrtest::kButtonOver, 1, 40),
                 record(kestrtest::kButtonDown, 1, 80), record(kestrtest::kButtonHitTest, 1, 200)};
    b.actions = actions;
    sprite_instance* clip = play({picture(1), button2(b), place(1, 4, m), show_frame()});
    watched = button_at(clip, 1);
    return clip;
  }
};

TEST_F(ButtonOnStage, StatesThroughMouseEvents) {
  sprite_instance* clip = play_button({{0x0009, block(1)},
                                       {0x0004, block(2)},
                                       {0x0002, block(3)},
                                       {0x0010 | 0x0020 | 0x0040, block(4)},
                                       {key(13), block(5)},
                                       {key(65), block(6)},
                                       {key(7), block(7)}});
  button_character_instance* b = watched;
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->is(AS_CHARACTER) && b->is(AS_OBJECT));
  EXPECT_FALSE(b->is(AS_SPRITE));
  EXPECT_EQ(b->get_button_state(), button_character_instance::UP);
  EXPECT_EQ(b->get_character_def(), definition(4));
  EXPECT_TRUE(b->can_handle_mouse_event() && b->is_enabled() && b->has_keypress_event());
  EXPECT_FALSE(b->get_track_as_menu());
  EXPECT_EQ(b->get_root_movie(), clip);
  EXPECT_EQ(stage->m_keypress_listener.size(), 1);
  EXPECT_EQ(stage->m_keypress_listener[0], b);

  struct Step {
    int event;
    int key_code;
    button_character_instance::button_state state;
    std::vector<std::string> runs;
  } steps[] = {
      {event_id::ROLL_OVER, 0, button_character_instance::OVER, {"block 1 over"}},
      {event_id::PRESS, 0, button_character_instance::DOWN, {"block 2 down"}},  // 0x0009 not on press
      {event_id::RELEASE, 0, button_character_instance::OVER, {"block 1 over"}},
      {event_id::ROLL_OUT, 0, button_character_instance::UP, {"block 3 up"}},
      {event_id::ROLL_OUT, 0, button_character_instance::UP, {"block 3 up"}},  // roll out while up
      {event_id::DRAG_OVER, 0, button_character_instance::DOWN, {"block 4 down"}},
      {event_id::DRAG_OUT, 0, button_character_instance::OVER, {"block 4 over"}},
      {event_id::RELEASE_OUTSIDE, 0, button_character_instance::UP, {"block 4 up"}},
      {event_id::KEY_PRESS, 13, button_character_instance::UP, {"block 5 up"}},
      {event_id::KEY_PRESS, 65, button_character_instance::UP, {"block 6 up"}},
      {event_id::KEY_PRESS, 7, button_character_instance::UP, {}},  // code 7 maps to no key
      {event_id::KEY_PRESS, 66, button_character_instance::UP, {}},
      {event_id::ENTER_FRAME, 0, button_character_instance::UP, {}},
      {event_id::INVALID, 0, button_character_instance::UP, {}},
  };
  for (const Step& s : steps) {
    ran.clear();
    envs.clear();
    const event_id e(s.event, s.key_code);
    EXPECT_EQ(b->on_event(e), !s.runs.empty()) << s.event;
    EXPECT_EQ(b->get_button_state(), s.state) << s.event;
    EXPECT_EQ(ran, s.runs) << s.event;
    for (as_environment* env : envs) EXPECT_EQ(env, clip->get_environment());  // the parent's
  }
  // A key event with arguments is another event.
  array<as_value> args;
  args.push_back(as_value(1.0));
  ran.clear();
  EXPECT_FALSE(b->on_event(event_id(event_id::KEY_PRESS, 13, &args)));
  EXPECT_TRUE(ran.empty());

  // A button whose parent is gone answers nothing and keeps its state.
  smart_ptr<button_character_instance> orphan(b);
  clip->clear_display_objects();
  orphan->set_parent(nullptr);
  watched = nullptr;
  ran.clear();
  for (int e = event_id::PRESS; e <= event_id::DRAG_OUT; ++e) EXPECT_FALSE(orphan->on_event(event_id(e)));
  EXPECT_FALSE(orphan->on_event(event_id(event_id::KEY_PRESS, 13)));
  EXPECT_EQ(orphan->get_button_state(), button_character_instance::UP);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(orphan->get_root_movie(), nullptr);
  int x = 5, y = 5, buttons = 5;
  orphan->get_mouse_state(&x, &y, &buttons);
  EXPECT_EQ(x + y + buttons, 0);
}

TEST_F(ButtonOnStage, StatesThroughTheStagesMouseAndKeys) {
  kestrtest::RecordingRenderHandler handler;  // pictures get their sizes from the handler's bitmaps
  kestrtest::InstalledRenderHandler installed(&handler);
  sprite_instance* clip = play_button({{0x0001, block(1)},
                                       {0x0004, block(2)},
                                       {0x0008, block(3)},
                                       {0x0002, block(4)},
                                       {0x0010, block(5)},
                                       {0x0020, block(6)},
                                       {0x0040, block(7)},
                                       {key(13), block(8)}});
  button_character_instance* b = watched;
  ASSERT_NE(b, nullptr);
  // The pointer over the hit area (x 200..220) or beside it, the mouse button down or up.
  struct Step {
    float x;
    bool down;
    button_character_instance::button_state state;
    std::vector<std::string> runs;
  } steps[] = {
      {210, false, button_character_instance::OVER, {"block 1 over"}},
      {210, true, button_character_instance::DOWN, {"block 2 down"}},
      {300, true, button_character_instance::OVER, {"block 5 over"}},  // dragged out
      {215, true, button_character_instance::DOWN, {"block 6 down"}},  // and back
      {215, false, button_character_instance::OVER, {"block 3 over"}},
      {10, false, button_character_instance::UP, {"block 4 up"}},  // the face is no hit area
      {200, true, button_character_instance::DOWN, {"block 1 over", "block 2 down"}},
      {500, true, button_character_instance::OVER, {"block 5 over"}},
      // Released outside, then rolled out of in the same call.
      {500, false, button_character_instance::UP, {"block 7 up", "block 4 up"}},
  };
  mouse_button_state mouse;
  for (const Step& s : steps) {
    ran.clear();
    mouse.m_topmost_entity = clip->get_topmost_mouse_entity(s.x, 10);
    mouse.m_mouse_button_state_current = s.down;
    stage->generate_mouse_button_events(&mouse);
    EXPECT_EQ(b->get_button_state(), s.state) << s.x;
    EXPECT_EQ(ran, s.runs) << s.x;
  }
  // Key presses reach the button through the stage's key-press listeners.
  ran.clear();
  stage->notify_key_event(p.get_ptr(), 13, true);
  stage->notify_key_event(p.get_ptr(), 13, false);
  stage->notify_key_event(p.get_ptr(), 14, true);
  EXPECT_EQ(ran, (std::vector<std::string>{"block 8 up"}));
}

TEST_F(ButtonOnStage, DisplayHitAreaAndBounds) {
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  kestrtest::SwfMatrix scaled;
  scaled.hasScale = true;
  scaled.scaleX = 2 << 16;
  scaled.scaleY = 2 << 16;
  scaled.translateX = 1000;
  sprite_instance* clip = play_button({}, &scaled);
  button_character_instance* b = watched;
  ASSERT_NE(b, nullptr);
  // Each state draws its records in order; the hit area is never drawn.
  struct {
    int event;
    std::vector<float> xs;  // where the pictures are drawn, twips
  } states[] = {{event_id::RELEASE_OUTSIDE, {1000}}, {event_id::ROLL_OVER, {1000, 1080}}, {event_id::PRESS, {1160}}};
  for (const auto& s : states) {
    b->on_event(event_id(s.event));
    handler.drawn.clear();
    clip->display();
    std::vector<float> xs;
    for (const kestrtest::DrawnBitmap& d : handler.drawn) xs.push_back(d.m.m_[0][2]);
    EXPECT_EQ(xs, s.xs) << s.event;
    for (const kestrtest::DrawnBitmap& d : handler.drawn) EXPECT_FLOAT_EQ(d.m.m_[0][0], 2.0f);
  }

  // The hit area is record 3 alone, whatever the state, through the placement's inverse:
  // its picture covers x 200..220 of the button, 1400..1440 of the stage.
  for (int event : {event_id::RELEASE_OUTSIDE, event_id::PRESS}) {
    b->on_event(event_id(event));
    EXPECT_EQ(b->get_topmost_mouse_entity(1420, 20), b);
    EXPECT_TRUE(b->hit_test(1400, 0));
    EXPECT_EQ(b->get_topmost_mouse_entity(1445, 20), nullptr);
    EXPECT_EQ(b->get_topmost_mouse_entity(1010, 10), nullptr);  // the face is no hit area
    EXPECT_FALSE(b->hit_test(210, 10));                         // the unscaled place
  }
  b->set_visible(false);
  EXPECT_EQ(b->get_topmost_mouse_entity(1420, 20), nullptr);
  b->set_visible(true);

  // Bounds of the current state in the parent's coordinates.
  rect bound;
  b->on_event(event_id(event_id::ROLL_OVER));
  b->get_bound(&bound);
  EXPECT_FLOAT_EQ(bound.m_x_min, 1000.0f);
  EXPECT_FLOAT_EQ(bound.m_x_max, 1120.0f);
  EXPECT_FLOAT_EQ(bound.m_y_min, 0.0f);
  EXPECT_FLOAT_EQ(bound.m_y_max, 40.0f);
  // A state that shows no record: the inverted empty box.
  definition(4)->m_records[2].m_down = false;
  b->on_event(event_id(event_id::PRESS));
  b->get_bound(&bound);
  EXPECT_EQ(bound.m_x_min, 3.4028235e38f);
  EXPECT_EQ(bound.m_x_max, -3.4028235e38f);
  EXPECT_EQ(bound.m_y_min, 3.4028235e38f);
  EXPECT_EQ(bound.m_y_max, -3.4028235e38f);
  handler.drawn.clear();
  clip->display();
  EXPECT_TRUE(handler.drawn.empty());
  // A display callback runs after the states.
  static int s_callbacks;
  s_callbacks = 0;
  b->set_display_callback([](render_state&, void*) { ++s_callbacks; }, nullptr);
  clip->display();
  EXPECT_EQ(s_callbacks, 1);
}

TEST_F(Button, StateCharactersAdvanceAndStayAlive) {
  // Sprite 7 (two frames, a block in its second) is the over state; a picture the up state.
  SwfButton2 b;
  b.id = 4;
  b.records = {record(kestrtest::kButtonUp, 1), record(kestrtest::kButtonOver, 7, 100)};
  sprite_instance* clip = play({picture(1), kestrtest::spriteTag(7, 2, {place(1, 1), show_frame(), {12, block(8)}, show_frame()}),
                                button2(b), place(1, 4), show_frame()});
  button_character_instance* button = button_at(clip, 1);
  ASSERT_NE(button, nullptr);
  sprite_instance* over = cast_to<sprite_instance>(button->get_state_character(1));
  ASSERT_NE(over, nullptr);
  // Placed with the record's values, under the button, with the button's id, frame 0 run.
  EXPECT_EQ(over->get_parent(), button);
  EXPECT_EQ(over->get_id(), 4);
  EXPECT_FLOAT_EQ(over->get_matrix().m_[0][2], 100.0f);
  EXPECT_NE(over->get_custom(), nullptr);
  EXPECT_EQ(over->get_display_list().size(), 1);
  EXPECT_EQ(over->get_root_movie(), clip);
  over->set_member(bx_stringi("kept"), as_value(5.0));

  // Hidden: not advanced, yet alive through collections.
  for (int i = 0; i < 3; ++i) {
    clip->advance(0.1f);
    p->set_as_garbage();
    clip->this_alive();
    p->clear_garbage();
  }
  EXPECT_TRUE(button->get_need_advance());
  EXPECT_FALSE(over->has_advanced());
  EXPECT_EQ(over->get_current_frame(), 0);
  as_value kept;
  ASSERT_TRUE(over->get_member(bx_stringi("kept"), &kept));
  EXPECT_EQ(kept.to_number(), 5.0);
  bool in_heap = false;
  for (int i = 0; i < p->m_heap.size(); ++i) in_heap |= p->m_heap[i].get_ptr() == over;
  EXPECT_TRUE(in_heap);

  // Shown: advanced with the button.
  button->on_event(event_id(event_id::ROLL_OVER));
  ran.clear();
  clip->advance(0.1f);  // the clip's first advance
  clip->advance(0.1f);
  EXPECT_EQ(over->get_current_frame(), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"block 8"}));

  // Frame tags are passed on for frame 0 only.
  kestrhost::LogCapture asserts;
  button->execute_frame_tags(3, false);
  EXPECT_TRUE(asserts.contains("ASSERT", "execute_frame_tags"));
}

TEST_F(Button, TwoInstancesLookTheRecordUpOnce) {
  SwfButton2 b;
  b.id = 4;
  b.records = {record(kestrtest::kButtonUp | kestrtest::kButtonHitTest, 1)};
  sprite_instance* clip = play({picture(1), picture(2), button2(b), place(1, 4), show_frame()});
  button_character_definition* def = definition(4);
  character_def* first = movie->get_character_def(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(def->m_records[0].m_character_def, first);
  // The movie's id 1 now names another picture: the second instance keeps the first lookup.
  movie->add_character(1, movie->get_character_def(2));
  smart_ptr<character> second(def->create_character_instance(clip, 9));
  button_character_instance* twin = static_cast<button_character_instance*>(second.get_ptr());
  ASSERT_NE(twin->get_state_character(0), nullptr);
  EXPECT_EQ(twin->get_state_character(0)->get_character_def(), first);
  EXPECT_EQ(twin->get_state_character(0)->get_id(), 9);
}

TEST_F(Button, SoundsOfTransitions) {
  recording_sounds sounds;
  set_sound_handler(&sounds);
  SwfBitWriter sound;  // 8-bit mono raw samples
  sound.u16(9);
  sound.ub(4, 0);
  sound.ub(2, 1);
  sound.ub(1, 0);
  sound.ub(1, 0);
  sound.u32(2);
  sound.bytes({1, 2});
  SwfButton2 b;
  b.id = 4;
  b.records = {record(kestrtest::kButtonUp, 1)};
  kestrtest::SwfButtonSound entries[4];
  entries[1].soundId = 9;  // roll over: loops 3, with in point and envelope
  entries[1].hasLoops = true;
  entries[1].loopCount = 3;
  entries[1].hasInPoint = true;
  entries[1].inPoint = 44;
  entries[1].hasEnvelope = true;
  entries[1].envelopes = {{10, 20, 30}, {40, 50, 60}};
  entries[2].soundId = 9;  // press: stops it
  entries[2].stopPlayback = true;
  entries[2].noMultiple = true;
  entries[3].soundId = 12;  // release: a sound the movie does not have
  sprite_instance* clip = play({picture(1), {14, sound.data()}, button2(b), {17, kestrtest::writeButtonSound(4, entries)},
                                {17, kestrtest::writeButtonSound(77, entries)}, place(1, 4), show_frame()});
  EXPECT_TRUE(logged("character 77, which is no button"));
  button_character_definition* def = definition(4);
  ASSERT_NE(def->m_sounds, nullptr);
  const button_character_definition::button_sound_entry* e = def->m_sounds;
  EXPECT_EQ(e[0].m_sound_id, 0);
  EXPECT_EQ(e[0].m_sample, nullptr);
  EXPECT_EQ(e[1].m_sound_id, 9);
  ASSERT_NE(e[1].m_sample, nullptr);
  EXPECT_TRUE(e[1].m_info.m_has_loops && e[1].m_info.m_has_in_point && e[1].m_info.m_has_envelope);
  EXPECT_FALSE(e[1].m_info.m_stop_playback || e[1].m_info.m_has_out_point);
  EXPECT_EQ(e[1].m_info.m_loop_count, 3);
  EXPECT_EQ(e[1].m_info.m_in_point, 44u);
  EXPECT_EQ(e[1].m_info.m_out_point, 0u);
  ASSERT_EQ(e[1].m_info.m_envelopes.size(), 2);
  EXPECT_EQ(e[1].m_info.m_envelopes[1].m_mark44, 40u);
  EXPECT_EQ(e[1].m_info.m_envelopes[1].m_level1, 60);
  EXPECT_TRUE(e[2].m_info.m_stop_playback && e[2].m_info.m_no_multiple);
  EXPECT_EQ(e[3].m_sound_id, 12);
  EXPECT_EQ(e[3].m_sample, nullptr);

  button_character_instance* button = button_at(clip, 1);
  ASSERT_NE(button, nullptr);
  kestrhost::LogCapture asserts;
  for (int event : {event_id::ROLL_OVER, event_id::PRESS, event_id::DRAG_OUT, event_id::RELEASE, event_id::ROLL_OUT})
    button->on_event(event_id(event));
  EXPECT_EQ(sounds.calls, (std::vector<std::string>{"play 41 3", "stop 41"}));
  EXPECT_TRUE(asserts.contains("ASSERT", "play_sound"));  // release names no sample
  // Without a sound handler buttons are silent.
  set_sound_handler(nullptr);
  sounds.calls.clear();
  button->on_event(event_id(event_id::ROLL_OVER));
  EXPECT_TRUE(sounds.calls.empty());

  // A second DefineButtonSound replaces the four entries.
  kestrtest::SwfButtonSound quiet[4];
  const std::vector<unsigned char> body = kestrtest::writeButtonSound(4, quiet);
  bx_file file(bx_file::memory_buffer, static_cast<int>(body.size()) - 2, const_cast<unsigned char*>(body.data()) + 2);
  stream in(&file, false);
  asserts.clear();
  def->read(&in, 17, movie.get_ptr());
  EXPECT_TRUE(asserts.contains("ASSERT", "read_sounds"));
  EXPECT_EQ(def->m_sounds[1].m_sound_id, 0);
}

TEST_F(Button, InertButtons) {
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  SwfButton2 b;
  b.id = 4;
  // Record 1 names a character the movie does not have.
  b.records = {record(kestrtest::kButtonUp | kestrtest::kButtonHitTest, 1), record(kestrtest::kButtonUp | kestrtest::kButtonHitTest, 30, 500)};
  b.actions = {{static_cast<uint16_t>(0x0004 | key(13)), block(1)}};
  kestrhost::LogCapture asserts;
  sprite_instance* clip = play({picture(1), button2(b), place(1, 4), show_frame()});
  button_character_instance* button = button_at(clip, 1);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(asserts.contains("ASSERT", "button_character_instance"));
  EXPECT_NE(button->get_state_character(0), nullptr);
  EXPECT_EQ(button->get_state_character(1), nullptr);
  clip->advance(0.1f);
  clip->display();
  EXPECT_EQ(handler.drawn.size(), 1u);
  EXPECT_EQ(button->get_topmost_mouse_entity(510, 10), nullptr);
  EXPECT_EQ(button->get_topmost_mouse_entity(10, 10), button);
  EXPECT_TRUE(button->on_event(event_id(event_id::PRESS)));

  // No definition, or a parent without a movie definition: nothing shown, hit or run.
  asserts.clear();
  smart_ptr<character> stand_in(new (swf::MEMHINT_DEFAULT) scripttest::root_movie(p.get_ptr()));
  smart_ptr<button_character_instance> no_def(
      new (swf::MEMHINT_DEFAULT) button_character_instance(p.get_ptr(), nullptr, clip, 3));
  smart_ptr<button_character_instance> no_movie(
      new (swf::MEMHINT_DEFAULT) button_character_instance(p.get_ptr(), definition(4), stand_in.get_ptr(), 3));
  EXPECT_TRUE(asserts.contains("ASSERT", "button_character_instance"));
  for (button_character_instance* inert : {no_def.get_ptr(), no_movie.get_ptr()}) {
    ran.clear();
    handler.drawn.clear();
    EXPECT_EQ(inert->get_state_character(0), nullptr);
    for (int e = event_id::PRESS; e <= event_id::DRAG_OUT; ++e) EXPECT_FALSE(inert->on_event(event_id(e)));
    EXPECT_FALSE(inert->on_event(event_id(event_id::KEY_PRESS, 13)));
    EXPECT_EQ(inert->get_button_state(), button_character_instance::UP);
    EXPECT_FALSE(inert->has_keypress_event());
    EXPECT_EQ(inert->get_topmost_mouse_entity(10, 10), nullptr);
    inert->advance(0.1f);
    inert->execute_frame_tags(0, false);
    inert->display();
    rect bound(1, 2, 3, 4);
    inert->get_bound(&bound);
    EXPECT_EQ(bound.m_x_min, 1.0f);
    EXPECT_EQ(bound.m_y_max, 4.0f);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(handler.drawn.empty());
  }
  EXPECT_EQ(no_def->get_character_def(), nullptr);
  EXPECT_EQ(no_movie->get_character_def(), definition(4));
}

TEST_F(Button, DamagedNestsAreRefused) {
  // Button 4 shows itself; button 5 shows sprite 6, which places button 5.
  SwfButton2 self;
  self.id = 4;
  self.records = {record(kestrtest::kButtonUp, 1), record(kestrtest::kButtonUp, 4)};
  SwfButton2 loop;
  loop.id = 5;
  loop.records = {record(kestrtest::kButtonUp, 6)};
  sprite_instance* clip = play({picture(1), button2(self), button2(loop), kestrtest::spriteTag(6, 1, {place(1, 5), show_frame()}),
                                place(1, 4), place(2, 5), show_frame()});
  button_character_instance* a = button_at(clip, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a->get_state_character(0), nullptr);
  EXPECT_EQ(a->get_state_character(1), nullptr);
  EXPECT_TRUE(logged("character 4 would nest its instances without end"));
  button_character_instance* b = button_at(clip, 2);
  ASSERT_NE(b, nullptr);
  sprite_instance* inner = cast_to<sprite_instance>(b->get_state_character(0));
  ASSERT_NE(inner, nullptr);
  // The sprite places the button again, whose sprite would be the first one's kind.
  button_character_instance* again = button_at(inner, 1);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->get_state_character(0), nullptr);
  EXPECT_TRUE(logged("character 6 would nest its instances without end"));
}

TEST_F(Button, PartsAreBounded) {
  // Button 3 shows 300 copies of button 2, which shows 300 pictures: 90,300 parts asked.
  SwfButton2 leaf;
  leaf.id = 2;
  leaf.records.assign(300, record(kestrtest::kButtonUp, 1));
  SwfButton2 fan;
  fan.id = 3;
  fan.records.assign(300, record(kestrtest::kButtonUp, 2));
  sprite_instance* clip = play({picture(1), button2(leaf), button2(fan), place(1, 3), show_frame()});
  ASSERT_NE(button_at(clip, 1), nullptr);
  EXPECT_EQ(p->m_button_parts, player::kMaxButtonParts);
  EXPECT_TRUE(logged("button parts are alive"));
  clip->clear_display_objects();
  p->set_as_garbage();
  p->clear_garbage();
  EXPECT_EQ(p->m_button_parts, 0);
}

TEST_F(Button, AMovieWithButtonsPlays) {
  recording_sounds sounds;
  set_sound_handler(&sounds);
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  std::vector<SwfTag> tags = kestrtest::buttonMovieTags();
  tags.pop_back();  // play() ends the movie itself
  sprite_instance* clip = play(tags);
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(scripttest::errors().empty());
  button_character_instance* plain = button_at(clip, 1);
  button_character_instance* fancy = button_at(clip, 2);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(fancy, nullptr);
  EXPECT_EQ(definition(4)->m_cond_actions.size(), 1);
  EXPECT_EQ(definition(5)->m_cond_actions.size(), 4);
  EXPECT_EQ(definition(5)->m_records[0].m_effect.m_filters.size(), 1);
  EXPECT_EQ(definition(5)->m_records[0].m_blend_mode, 2);
  ASSERT_NE(definition(5)->m_sounds, nullptr);
  EXPECT_EQ(stage->m_keypress_listener.size(), 1);  // the DefineButton2 alone has key codes
  // The press of the DefineButton2 runs its one press action and stops its sound.
  ran.clear();
  EXPECT_TRUE(fancy->on_event(event_id(event_id::PRESS)));
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(sounds.calls, (std::vector<std::string>{"stop 41"}));
  EXPECT_TRUE(fancy->on_event(event_id(event_id::KEY_PRESS, 65)));
  for (int step = 0; step < 3; ++step) {  // the first advance stays on frame 0
    clip->advance(0.1f);
    clip->display();
  }
  EXPECT_EQ(clip->get_current_frame(), 2);
  // Frame 1 placed the clip buttons and moved the fancy one; frame 2 removed the plain one.
  EXPECT_EQ(button_at(clip, 1), nullptr);
  button_character_instance* shows_clip = button_at(clip, 3);
  ASSERT_NE(shows_clip, nullptr);
  sprite_instance* face = cast_to<sprite_instance>(shows_clip->get_state_character(0));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_display_list().size(), 1);
  sprite_instance* holder = cast_to<sprite_instance>(clip->get_display_list().get_character_at_depth(4));
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(button_at(holder, 1), nullptr);
  EXPECT_FALSE(handler.drawn.empty());
}

}  // namespace
