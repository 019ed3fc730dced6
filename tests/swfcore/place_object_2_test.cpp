/*
 * Builds small SWF files in memory, loads them, and runs the resulting display-list tags forward
 * and backward against a clip that only records what it is told. Each test describes its tags with
 * the writer types, load() parses them into a movie definition, and the tags of frame 0 are
 * executed on the recording clip. The checks then compare the recorded calls, often by pointer,
 * since a tag passes its own matrix and colour transform. Log lines are gathered through a
 * callback into one shared list, which SetUp empties before it registers the callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/cxform.h"
#include "swfcore/effect.h"
#include "swfcore/matrix.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/place_object_2.h"
#include "swfcore/as/swf_event.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using kestrtest::SwfClipAction;
using kestrtest::SwfHeader;
using kestrtest::SwfPlacement;
using kestrtest::SwfTag;
using kestrtest::writePlacement;
using kestrtest::writeSwfFile;

namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }
// The whole line must match, including its closing newline.
bool said(const std::string& text) {
  for (const std::string& line : lines())
    if (line == text) return true;
  return false;
}

// The display-list calls a clip receives, with the pointers it was handed.
struct Call {
  std::string op;
  int id = -1, depth = -1;
  // Kept as pointers, not copies, so a test can check that a tag handed over its own part or that
  // of an earlier tag. They are valid only while the loaded movie is.
  const cxform* cx = nullptr;
  const matrix* m = nullptr;
  const effect* fx = nullptr;
  std::string name;
  bool replace = false;
  // Stays -1 when no list was passed, which keeps a null list apart from an empty one, recorded as
  // 0.
  int events = -1;
  float ratio = 0;
  int clip_depth = 0;
};

// Stands in for the sprite whose display list the tags change. It overrides the calls the tags
// make and answers searches and the background alpha from fields that a test sets, so no real
// display list is needed.
class recording_clip : public character {
 public:
  explicit recording_clip(player* p) : character(p, nullptr, -1, KIND_SPRITE) {}
  character* add_display_object(uint16_t id, const bx_string* name, const array<swf_event*>* events, int depth,
                                bool replace, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                                uint16_t clip_depth) override {
    Call c;
    c.op = "add";
    c.id = id;
    c.name = name ? name->c_str() : "(null)";
    c.events = events ? events->size() : -1;
    c.depth = depth;
    c.replace = replace;
    c.cx = cx;
    c.m = m;
    c.fx = fx;
    c.ratio = ratio;
    c.clip_depth = clip_depth;
    calls.push_back(c);
    // Nothing is really placed, so there is no character to return.
    return nullptr;
  }
  void move_display_object(int depth, const cxform* cx, const matrix* m, const effect* fx, float ratio,
                           uint16_t clip_depth) override {
    Call c;
    c.op = "move";
    c.depth = depth;
    c.cx = cx;
    c.m = m;
    c.fx = fx;
    c.ratio = ratio;
    c.clip_depth = clip_depth;
    calls.push_back(c);
  }
  void replace_display_object(uint16_t id, const bx_string* name, int depth, const cxform* cx, const matrix* m,
                              const effect* fx, float ratio, uint16_t clip_depth) override {
    Call c;
    c.op = "replace";
    c.id = id;
    c.name = name ? name->c_str() : "(null)";
    c.depth = depth;
    c.cx = cx;
    c.m = m;
    c.fx = fx;
    c.ratio = ratio;
    c.clip_depth = clip_depth;
    calls.push_back(c);
  }
  void remove_display_object(int depth, int id) override {
    Call c;
    c.op = "remove";
    c.depth = depth;
    c.id = id;
    calls.push_back(c);
  }
  // Records what was asked for, then returns whatever the test planted. With the default null the
  // search fails, which is the case that logs a message.
  execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id) override {
    searches.push_back({frame, depth, id});
    return previous;
  }
  void set_background_color(const rgba& color) override { background = color; }
  float get_background_alpha() override { return alpha; }

  std::vector<Call> calls;
  std::vector<std::vector<int>> searches;
  execute_tag* previous = nullptr;
  rgba background = rgba(0, 0, 0, 0);
  float alpha = 1.0f;
};

// Each test gets a fresh clip, an empty log and the tag loaders registered, which load() needs
// before it can parse anything.
class Placement : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    register_log_callback(&capture_all);
    ensure_loaders_registered();
    clip = new (swf::MEMHINT_DEFAULT) recording_clip(p.get_ptr());
  }
  void TearDown() override {
    clip = nullptr;
    // Takes the loaders away again, so the next SetUp registers them anew.
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }
  // The file reads from the bytes member, so its memory outlives this call; the next load replaces
  // it. The version goes into the file header and decides how clip actions are read, so a
  // placement with actions must be written for the same version.
  smart_ptr<movie_def_impl> load(const std::vector<SwfTag>& tags, int version = 8) {
    SwfHeader header;
    header.version = version;
    bytes = writeSwfFile(header, tags, false);
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return m;
  }
  // The cast is unchecked: the index must be that of a placement tag in frame 0, not a remove,
  // background or action tag.
  static place_object_2* tag_at(movie_def_impl* m, int index) {
    return static_cast<place_object_2*>(m->get_playlist(0)[index]);
  }
  std::vector<unsigned char> bytes;
  smart_ptr<recording_clip> clip;
};

// Body of the older PlaceObject tag: character, depth, matrix, then a colour transform that may be
// missing. No flag announces the transform; only the length of the tag shows whether it is there.
std::vector<unsigned char> place_object_1(int id, int depth, int tx, bool with_cxform) {
  SwfBitWriter out;
  out.u16(static_cast<uint16_t>(id));
  out.u16(static_cast<uint16_t>(depth));
  kestrtest::SwfMatrix m;
  m.translateX = tx;
  kestrtest::writeMatrix(out, m);
  if (with_cxform) {
    kestrtest::SwfCxform c;
    c.hasAdd = true;
    c.add[0] = 10;
    kestrtest::writeCxform(out, c, false);
  }
  return out.data();
}

}  // namespace

// Whether a tag adds, moves or replaces depends on two flags: a character alone adds, move alone
// moves, both together replace, and neither adds character 0. All five tags come before the one
// ShowFrame, so they share frame 0.
TEST_F(Placement, PlaceMoveAndReplaceCarryTheirOwnParts) {
  SwfPlacement add;  // has-character alone: a place that replaces what sits at the depth
  add.characterId = 5;
  add.depth = 3;
  add.hasMatrix = true;
  add.matrix.translateX = 200;
  add.name = "hero";
  // The ratio is stored as 16 bits and scaled to 0..1, so 65535 reaches the clip as 1.0.
  add.ratio = 65535;
  add.clipDepth = 9;
  SwfPlacement move;  // move alone with a new matrix
  move.depth = 3;
  move.move = true;
  move.hasMatrix = true;
  move.matrix.translateX = 400;
  SwfPlacement replace;
  // Tag 70 is PlaceObject3, the form that can carry a blend mode; tag 26 has no room for one.
  replace.type = 70;
  replace.characterId = 6;
  replace.depth = 3;
  replace.move = true;
  replace.blendMode = 3;
  replace.hasCxform = true;
  replace.cxform.hasMultiply = true;
  replace.cxform.multiply[3] = 128;
  SwfPlacement bare;  // neither character nor move: places character 0
  bare.depth = 4;
  smart_ptr<movie_def_impl> m = load({{26, writePlacement(add)},
                                      {26, writePlacement(move)},
                                      {70, writePlacement(replace)},
                                      {26, writePlacement(bare)},
                                      {4, place_object_1(8, 5, 60, false)},
                                      {1, {}}});
  ASSERT_EQ(m->get_playlist(0).size(), 5);
  for (int i = 0; i < 5; ++i) tag_at(m.get_ptr(), i)->execute(clip.get_ptr());
  ASSERT_EQ(clip->calls.size(), 5u);

  place_object_2* t0 = tag_at(m.get_ptr(), 0);
  const Call& c0 = clip->calls[0];
  EXPECT_EQ(c0.op, "add");
  EXPECT_EQ(c0.id, 5);
  EXPECT_EQ(c0.depth, 3);
  EXPECT_EQ(c0.name, "hero");
  EXPECT_TRUE(c0.replace);
  // Same pointer, not merely equal values: the clip receives the matrix the tag owns.
  EXPECT_EQ(c0.m, t0->get_matrix());
  EXPECT_FLOAT_EQ(c0.m->m_[0][2], 200.0f);
  EXPECT_EQ(c0.cx, nullptr);
  EXPECT_EQ(c0.fx, nullptr);
  EXPECT_FLOAT_EQ(c0.ratio, 1.0f);
  EXPECT_EQ(c0.clip_depth, 9);
  // A placement without clip actions passes an empty list, not null, which would have been
  // recorded as -1.
  EXPECT_EQ(c0.events, 0);
  EXPECT_EQ(t0->get_name(), p->get_const_string(bx_string("hero")));  // interned
  // The key holds the depth in the high half and the character in the low half. A placement that
  // replaces whatever is at its depth has 0xFFFF there instead of a character, so depth 3 gives
  // 0x3FFFF.
  EXPECT_EQ(t0->get_depth_id_of_replace_or_add_tag(), (3 << 16) | 0xFFFF);

  const Call& c1 = clip->calls[1];
  EXPECT_EQ(c1.op, "move");
  EXPECT_FLOAT_EQ(c1.m->m_[0][2], 400.0f);
  // A move neither adds nor replaces, so it has no key and gives -1.
  EXPECT_EQ(tag_at(m.get_ptr(), 1)->get_depth_id_of_replace_or_add_tag(), -1);
  // Loading already linked the move to the matrix in force at depth 3 before it, which is what
  // reverse playback will need. The first tag had no colour transform, so that link is null.
  EXPECT_EQ(tag_at(m.get_ptr(), 1)->get_prev_matrix(), t0->get_matrix());
  EXPECT_EQ(tag_at(m.get_ptr(), 1)->get_prev_cxform(), nullptr);

  const Call& c2 = clip->calls[2];
  EXPECT_EQ(c2.op, "replace");
  EXPECT_EQ(c2.id, 6);
  // A missing name reaches the clip as an empty string, not as a null pointer.
  EXPECT_EQ(c2.name, "");
  ASSERT_NE(c2.fx, nullptr);
  EXPECT_EQ(c2.fx->m_blend_mode, 3);
  ASSERT_NE(c2.cx, nullptr);
  // Parts absent from the tag are passed as null, here the matrix, while the effect and colour
  // transform it does carry are not.
  EXPECT_EQ(c2.m, nullptr);

  EXPECT_EQ(clip->calls[3].op, "add");
  EXPECT_EQ(clip->calls[3].id, 0);
  EXPECT_EQ(clip->calls[3].name, "");

  // PlaceObject without a colour transform: identity, no replacing, keyed by its character.
  const Call& c4 = clip->calls[4];
  EXPECT_EQ(c4.op, "add");
  EXPECT_FALSE(c4.replace);
  ASSERT_NE(c4.cx, nullptr);
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_EQ(c4.cx->m_[ch][0], 1.0f);
    EXPECT_EQ(c4.cx->m_[ch][1], 0.0f);
  }
  // PlaceObject does not replace, so its key names its character: depth 5 and character 8 give
  // 0x50008.
  EXPECT_EQ(tag_at(m.get_ptr(), 4)->get_depth_id_of_replace_or_add_tag(), (5 << 16) | 8);
}

// Undoing a move needs only the parts remembered at load, and undoing an add is a removal. Undoing
// a replace or a removal must ask the clip for the earlier tag that put something at that depth.
TEST_F(Placement, ReversePlaybackRestoresPreviousPartsAndSearchesEarlierTags) {
  SwfPlacement move;
  move.depth = 2;
  move.move = true;
  move.hasMatrix = true;
  move.matrix.translateX = 999;
  SwfPlacement replace;
  replace.characterId = 4;
  replace.depth = 2;
  replace.move = true;
  SwfBitWriter remove2;
  remove2.u16(2);
  SwfBitWriter remove1;
  remove1.u16(8);
  remove1.u16(2);
  smart_ptr<movie_def_impl> m = load({{4, place_object_1(8, 2, 60, false)},
                                      {26, writePlacement(move)},
                                      {26, writePlacement(replace)},
                                      {28, remove2.data()},
                                      {5, remove1.data()},
                                      {9, {10, 20, 30}},
                                      {1, {}}});
  const movie_definition_sub::tag_list& tags = m->get_playlist(0);
  ASSERT_EQ(tags.size(), 6);
  place_object_2* first = tag_at(m.get_ptr(), 0);

  // The move had set 999; going back must pass the first tag's matrix, with its 60, and its colour
  // transform.
  tags[1]->execute_state_reverse(clip.get_ptr(), 0);
  ASSERT_EQ(clip->calls.size(), 1u);
  EXPECT_EQ(clip->calls[0].op, "move");
  EXPECT_EQ(clip->calls[0].m, first->get_matrix());
  EXPECT_EQ(clip->calls[0].cx, first->get_cxform());  // the identity PlaceObject recorded

  tags[0]->execute_state_reverse(clip.get_ptr(), 0);
  EXPECT_EQ(clip->calls[1].op, "remove");
  // PlaceObject knows its character, so its reversal removes id 8 and not just whatever is at the
  // depth.
  EXPECT_EQ(clip->calls[1].id, 8);

  // No earlier tag is planted yet, so the search returns null and the tag can only log the frame
  // and depth, 7 and 2.
  tags[2]->execute_state_reverse(clip.get_ptr(), 7);
  EXPECT_TRUE(said("reverse REPLACE can't find previous replace or add tag(7, 2)\n"));
  tags[3]->execute_state_reverse(clip.get_ptr(), 7);
  EXPECT_TRUE(said("reverse REMOVE can't find previous replace or add tag(7, 2)\n"));
  // The replace and the RemoveObject2 both search with id -1, which stands for any character at
  // that depth.
  EXPECT_EQ(clip->searches, (std::vector<std::vector<int>>{{7, 2, -1}, {7, 2, -1}}));
  clip->previous = first;
  size_t before = clip->calls.size();
  tags[4]->execute_state_reverse(clip.get_ptr(), 3);
  // RemoveObject stores the character as well as the depth, so this search asks for character 8
  // exactly.
  EXPECT_EQ(clip->searches.back(), (std::vector<int>{3, 2, 8}));
  // The earlier placement again, then the placement that was in force before the removal.
  ASSERT_EQ(clip->calls.size(), before + 2);
  EXPECT_EQ(clip->calls[before].op, "add");
  EXPECT_EQ(clip->calls.back().op, "move");

  tags[3]->execute(clip.get_ptr());
  EXPECT_EQ(clip->calls.back().op, "remove");
  // Run forward, RemoveObject2 has only a depth to give, so the id is -1.
  EXPECT_EQ(clip->calls.back().id, -1);
  EXPECT_TRUE(tags[3]->is_remove_tag());

  // The tag's three bytes hold only red, green and blue; alpha comes from the clip, and 0.5 turns
  // into 128.
  clip->alpha = 0.5f;
  tags[5]->execute(clip.get_ptr());
  EXPECT_EQ(clip->background.m_r, 10);
  EXPECT_EQ(clip->background.m_b, 30);
  EXPECT_EQ(clip->background.m_a, 128);
}

// One record may name several events, and each set flag bit becomes its own handler. The record
// for press and release gives two and the load record one, so version 5 has three, and the key
// record makes four in version 8.
TEST_F(Placement, ClipActionsOneFunctionPerBitOverSharedBytes) {
  for (int version : {5, 8}) {
    SwfPlacement add;
    add.characterId = 1;
    add.hasActions = true;
    add.version = version;
    SwfClipAction press_release;
    press_release.flags = (1u << 10) | (1u << 11);
    press_release.actions = {0x06, 0};
    add.actions.push_back(press_release);
    SwfClipAction load_action;
    load_action.flags = 1u << 0;
    load_action.actions = {0x07, 0};
    add.actions.push_back(load_action);
    // Event flags are 16 bits wide up to version 5 and 32 bits after it, so bit 17, the key press,
    // can only be written in the newer form. It also brings a key code.
    if (version > 5) {
      SwfClipAction key;
      key.flags = 1u << 17;
      key.keyCode = 13;
      key.actions = {0x07, 0};
      add.actions.push_back(key);
    }
    smart_ptr<movie_def_impl> m = load({{26, writePlacement(add)}, {1, {}}}, version);
    const array<swf_event*>* events = tag_at(m.get_ptr(), 0)->get_event_list();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->size(), version > 5 ? 4 : 3);
    EXPECT_EQ((*events)[0]->m_event.m_id, event_id::PRESS);
    EXPECT_EQ((*events)[1]->m_event.m_id, event_id::RELEASE);
    EXPECT_EQ((*events)[2]->m_event.m_id, event_id::LOAD);
    as_s_function* press = cast_to<as_s_function>((*events)[0]->m_method.to_object());
    as_s_function* release = cast_to<as_s_function>((*events)[1]->m_method.to_object());
    ASSERT_TRUE(press && release);
    EXPECT_NE(press, release);
    // The two handlers are separate function objects, but the two bytes of actions behind them are
    // stored once.
    EXPECT_TRUE(press->m_action_buffer.shares_bytes_with(release->m_action_buffer));
    EXPECT_EQ(press->m_length, 2);
    if (version > 5) {
      EXPECT_EQ((*events)[3]->m_event.m_id, event_id::KEY_PRESS);
      EXPECT_EQ((*events)[3]->m_event.m_key_code, 13);
    }
    tag_at(m.get_ptr(), 0)->execute(clip.get_ptr());
    EXPECT_EQ(clip->calls.back().events, events->size());
  }
  // Neither version may log anything, so both flag widths were read without complaint.
  EXPECT_TRUE(lines().empty());
}

TEST_F(Placement, DamagedClipActionsKeepTheHandlersReadBefore) {
  SwfPlacement add;
  add.characterId = 1;
  add.hasActions = true;
  SwfClipAction good;
  // Bits 1 and 22 together are 0x400002, the number in the expected message. The unknown bit is
  // reported, but the known one still gives its handler.
  good.flags = (1u << 1) | (1u << 22);  // EnterFrame and an unknown bit
  good.actions = {0x06, 0};
  SwfClipAction bad;
  bad.flags = 1u << 2;
  bad.actions = {0x06, 0};
  // The record claims 2 + 3 = 5 bytes of actions while only 2 follow, and the message reports both
  // numbers.
  bad.lengthDelta = 3;
  add.actions = {good, bad, good};
  smart_ptr<movie_def_impl> m = load({{26, writePlacement(add)}, {1, {}}});
  const array<swf_event*>* events = tag_at(m.get_ptr(), 0)->get_event_list();
  // The second record is dropped and reading ends there, so the intact third record adds nothing.
  ASSERT_EQ(events->size(), 1);
  EXPECT_EQ((*events)[0]->m_event.m_id, event_id::ENTER_FRAME);
  EXPECT_TRUE(said("swf_event::read() -- unknown event type received, flags = 0x400002\n"));
  EXPECT_TRUE(said("swf_event::read(), event_length = 5, but read 2\n"));

  // Records that run to the tag's end without their end flags: reading stops there.
  std::vector<unsigned char> body = writePlacement(add);
  SwfPlacement cut = add;
  cut.actions = {good};
  std::vector<unsigned char> short_body = writePlacement(cut);
  short_body.resize(short_body.size() - 4);  // drop the end flags
  lines().clear();
  // The action tag after the shortened one checks that the loader goes on at the next tag's start,
  // wherever reading of the records stopped.
  smart_ptr<movie_def_impl> m2 = load({{26, short_body}, {12, {0x06, 0}}, {1, {}}});
  ASSERT_EQ(m2->get_playlist(0).size(), 2);
  EXPECT_EQ(tag_at(m2.get_ptr(), 0)->get_event_list()->size(), 1);
  EXPECT_TRUE(m2->get_playlist(0)[1]->is_action_tag());
}
