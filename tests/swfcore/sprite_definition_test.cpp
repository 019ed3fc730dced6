/*
 * Wraps inner tags in DefineSprite bodies, loads them inside a small SWF file and checks the
 * resulting sprite_definition: its frames, labels, lookups passed on to the movie, and the log
 * lines for tags a sprite refuses. Other tests build a sprite without a movie, forge an inner tag
 * length and claim far more frames than are sent. The frame count in a sprite's body is written
 * separately from its ShowFrame tags, which lets tests make the two disagree. Log lines gather in
 * a static list that SetUp empties.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <string>
#include <vector>

#include "base/bx_file.h"
#include "../base/alloc_count.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/do_action.h"
#include "swfcore/execute_tag.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using kestrtest::SwfHeader;
using kestrtest::SwfTag;
using kestrtest::writeSwfFile;

namespace {

std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }
// Matches whole lines, including the trailing newline, and counts them so that a message logged
// twice is noticed.
int count_lines(const std::string& text) {
  int n = 0;
  for (const std::string& line : lines())
    if (line == text) ++n;
  return n;
}

// A DefineSprite body: id, frame count, then the inner tags.
SwfTag sprite_tag(int id, int frames, const std::vector<SwfTag>& inner) {
  SwfBitWriter body;
  body.u16(static_cast<uint16_t>(id));
  // The claimed count is written as given and never checked against the ShowFrame tags in inner;
  // later tests pass 0 and 65535 here.
  body.u16(static_cast<uint16_t>(frames));
  for (const SwfTag& tag : inner) {
    // Each inner tag needs its own header, as in the movie's main tag stream, because the sprite
    // body is read as a nested list of tags.
    body.bytes(kestrtest::tagHeader(tag.type, static_cast<int>(tag.body.size()), tag.longHeader));
    body.bytes(tag.body);
  }
  return {39, body.data(), true};
}

const std::vector<unsigned char> kAction = {0x06, 0};  // Play, end
const std::vector<unsigned char> kStop = {0x07, 0};   // Stop, end

class SpriteDef : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    // Registered after the list is cleared and before any load, so each test sees only its own
    // messages.
    register_log_callback(&capture_all);
    ensure_loaders_registered();
  }
  void TearDown() override {
    clears_tag_loaders();
    ScriptFixture::TearDown();
  }
  smart_ptr<movie_def_impl> load(const std::vector<SwfTag>& tags, bool compressed = false) {
    // Kept in the fixture, so the buffer outlives the call and tests can compare its size; each
    // load overwrites it.
    bytes = writeSwfFile(SwfHeader{}, tags, compressed);
    smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
    m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return m;
  }
  std::vector<unsigned char> bytes;
};

}  // namespace

TEST_F(SpriteDef, FramesLabelsAndForwardedLookups) {
  // Tag 1 closes a frame and tag 12 adds an action block, giving 1, 2, 0, 0 and 1 blocks for the
  // five frames. The two label tags (43) add nothing to the playlists; they differ only in case
  // and name frames 0 and 4.
  std::vector<SwfTag> inner = {{43, {'I', 'n', 't', 'r', 'o', 0}}, {12, kAction}, {1, {}}, {12, kStop},
                               {12, kAction}, {1, {}}, {1, {}}, {1, {}}, {43, {'i', 'N', 'T', 'R', 'O', 0}},
                               {12, kStop}, {1, {}}, {0, {}}};
  for (bool compressed : {false, true}) {
    // Emptied for each pass, since the override message below must appear exactly once per load,
    // plain and compressed alike.
    lines().clear();
    smart_ptr<movie_def_impl> m = load({sprite_tag(7, 5, inner), {1, {}}, {0, {}}}, compressed);
    character_def* def = m->get_character_def(7);
    ASSERT_NE(def, nullptr);
    sprite_definition* sprite = cast_to<sprite_definition>(def);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->is(AS_MOVIE_DEFINITION_SUB) && sprite->is(AS_CHARACTER_DEF));
    EXPECT_FALSE(sprite->is(AS_MOVIE_DEF_IMPL));
    EXPECT_EQ(sprite->get_frame_count(), 5);
    // Counts the ShowFrame tags read, not the frames claimed; here both are 5.
    EXPECT_EQ(sprite->m_loading_frame, 5);
    const int sizes[] = {1, 2, 0, 0, 1};
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(sprite->get_playlist(frame).size(), sizes[frame]);
    EXPECT_TRUE(sprite->get_playlist(0)[0]->is_action_tag());
    // Starts at a value no frame has, so the 4 below must have been written by the lookup. The
    // later label wins, and case is ignored.
    int frame = -1;
    EXPECT_TRUE(sprite->get_labeled_frame(bx_stringi("intro"), &frame));
    EXPECT_EQ(frame, 4);
    // The frame pointer is optional: with null the call only tells whether the label exists.
    EXPECT_TRUE(sprite->get_labeled_frame(bx_stringi("INTRO"), nullptr));
    EXPECT_EQ(count_lines("add_frame_name(4, 'iNTRO') -- frame name already assigned to frame 0; overriding\n"), 1);
    EXPECT_EQ(sprite->get_init_actions(0).size(), 0);
    EXPECT_EQ(sprite->get_version(), 8);
    EXPECT_FLOAT_EQ(sprite->get_frame_rate(), 12.0f);
    EXPECT_EQ(sprite->get_width_pixels(), 1.0f);
    EXPECT_EQ(sprite->get_character_def(7), sprite);  // forwarded to the movie
    // The movie's own frame 0 holds nothing of the sprite's.
    EXPECT_EQ(m->get_playlist(0).size(), 0);
    // Equal sizes show that reading reached the end of the file, past the sprite's own end tag.
    EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
  }
}

TEST_F(SpriteDef, CountZeroDefinitionsRefusedAndUnknownTags) {
  // An empty DefineShape: id 1, an empty bound, no styles, index widths 0, the end record.
  std::vector<SwfTag> inner = {{2, {1, 0, 0, 0, 0, 0, 0}}, {59, {3, 0, 0}}, {56, {1, 0, 7, 0, 'x', 0}}, {78, {0}},
                               {39, {}},         {0, {}}};
  // A nested DefineSprite offers itself to the outer sprite, which refuses it.
  inner[4] = sprite_tag(9, 1, {{1, {}}});
  // The sprite claims 0 frames and has no ShowFrame, yet ends up with one empty frame, so frame 0
  // can always be asked for.
  smart_ptr<movie_def_impl> m = load({sprite_tag(3, 0, inner), {1, {}}, {0, {}}});
  sprite_definition* sprite = cast_to<sprite_definition>(m->get_character_def(3));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->get_frame_count(), 1);
  EXPECT_EQ(sprite->get_playlist(0).size(), 0);
  // The refused inner sprite is not passed up to the movie's dictionary either.
  EXPECT_EQ(m->get_character_def(9), nullptr);
  // The shape and the nested sprite are both refused.
  EXPECT_EQ(count_lines("add_character tag appears in sprite tags!\n"), 2);
  EXPECT_EQ(count_lines("sprite_definition::add_init_action called!  Ignored.\n"), 1);
  EXPECT_EQ(count_lines("*** no tag loader for type 78\n"), 1);
  // DefineShape has a loader, which runs and is turned away only when it offers its character.
  // Type 78 has none and is skipped with a message.
  EXPECT_EQ(count_lines("*** no tag loader for type 2\n"), 0);
  EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
}

TEST_F(SpriteDef, RunTimeClipAndRefusals) {
  // No movie definition stands behind this clip, so there is nothing to forward lookups to: they
  // answer null, and version and frame rate answer 0.
  smart_ptr<sprite_definition> clip(new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr));
  EXPECT_EQ(clip->get_frame_count(), 1);
  // Unlike a loaded sprite with an empty frame, this clip starts with one entry in frame 0, and
  // that entry is not an action.
  ASSERT_EQ(clip->get_playlist(0).size(), 1);
  EXPECT_FALSE(clip->get_playlist(0)[0]->is_action_tag());
  EXPECT_EQ(clip->get_version(), 0);
  EXPECT_EQ(clip->get_frame_rate(), 0.0f);
  EXPECT_EQ(clip->get_character_def(1), nullptr);
  EXPECT_EQ(clip->get_exported_resource(bx_string("a")), nullptr);
  EXPECT_EQ(clip->get_font(1), nullptr);
  EXPECT_EQ(clip->get_bitmap_character(1), nullptr);
  EXPECT_EQ(clip->get_sound_sample(1), nullptr);
  EXPECT_EQ(clip->create_instance(), nullptr);
  EXPECT_FALSE(clip->has_init_actions());
  // Each of these four calls only logs its refusal; null arguments are enough because nothing is
  // stored.
  clip->export_resource(bx_string("a"), nullptr);
  clip->add_bitmap_character(1, nullptr);
  clip->add_sound_sample(1, nullptr);
  clip->add_font(1, nullptr);
  EXPECT_EQ(count_lines("can't export from sprite\n"), 1);
  EXPECT_EQ(count_lines("add_bc appears in sprite tags!\n"), 1);
  EXPECT_EQ(count_lines("add sam appears in sprite tags!\n"), 1);
  EXPECT_EQ(count_lines("add_font tag appears in sprite tags!\n"), 1);
  kestrhost::LogCapture asserts;
  // This call asserts and still returns 0, so the test can check both the answer and the captured
  // message.
  EXPECT_EQ(clip->get_bitmap_info_count(), 0);
  EXPECT_TRUE(asserts.contains("ASSERT", "get_bitmap_info_count"));
}

TEST_F(SpriteDef, InnerTagsThatDoNotFitEndTheSprite) {
  // The second inner tag claims more bytes than the sprite holds: it is not loaded, the walk
  // stops there and the outer movie goes on after the sprite.
  SwfTag forged;
  forged.type = 12;
  forged.forgedLength = true;
  forged.length = 1000;
  std::vector<SwfTag> inner = {{12, kAction}, {1, {}}};
  SwfTag sprite = sprite_tag(4, 2, inner);
  SwfBitWriter extra;
  // The low six bits set to 0x3F select the long header form, with a 32-bit length following. It
  // claims 1000 bytes, but only the 2 bytes of kStop come after it.
  extra.u16(static_cast<uint16_t>((12 << 6) | 0x3F));
  extra.u32(1000);
  extra.bytes(kStop);
  std::vector<unsigned char> tail = extra.data();
  // The tail goes after the sprite's valid inner tags, so frame 0 is complete before the walk
  // meets the bad length.
  sprite.body.insert(sprite.body.end(), tail.begin(), tail.end());
  smart_ptr<movie_def_impl> m = load({sprite, {12, kAction}, {1, {}}, {0, {}}});
  sprite_definition* def = cast_to<sprite_definition>(m->get_character_def(4));
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->get_playlist(0).size(), 1);
  // Frame 1 exists because the sprite claims two frames, but stays empty since the block with the
  // false length was not loaded.
  EXPECT_EQ(def->get_playlist(1).size(), 0);
  EXPECT_EQ(m->get_playlist(0).size(), 1);
  EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
  bool stopped = false;
  for (const std::string& line : lines()) stopped |= line.find("does not fit its sprite") != std::string::npos;
  EXPECT_TRUE(stopped);
}

// Frame lists grow as frames are read: a small movie whose sprites and header claim 65535
// frames each holds memory for the frames it carries, not for the claims; the frames
// claimed and never read play as empty frames.
TEST_F(SpriteDef, FrameListsHoldTheFramesReadNotTheFramesClaimed) {
  std::vector<SwfTag> tags;
  // Each of the 40 sprites claims 65535 frames and carries one.
  for (int id = 1; id <= 40; ++id) tags.push_back(sprite_tag(id, 65535, {{12, kAction}, {1, {}}}));
  tags.push_back({1, {}});
  tags.push_back({0, {}});
  SwfHeader header;
  header.frameCount = 65535;
  bytes = writeSwfFile(header, tags, false);
  // Guards the premise of the test: the file itself must stay tiny for the memory bound below to
  // mean anything.
  ASSERT_LT(bytes.size(), 2500u);
  // Taken right before the movie is created, so the difference covers the definition and
  // everything it loads.
  const size_t before = swfAllocBytes();
  smart_ptr<movie_def_impl> m(new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1));
  m->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
  // The header and sprites together claim 41 * 65535 = 2686935 frames, so even one byte per
  // claimed frame would break the 524288-byte limit.
  EXPECT_LT(swfAllocBytes() - before, 512u * 1024u);
  EXPECT_EQ(m->get_frame_count(), 65535);
  // Frames are numbered from 0, so 65534 is the last one claimed.
  EXPECT_EQ(m->get_playlist(65534).size(), 0);
  sprite_definition* sprite = cast_to<sprite_definition>(m->get_character_def(40));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->get_frame_count(), 65535);
  EXPECT_EQ(sprite->m_loading_frame, 1);
  EXPECT_EQ(sprite->get_playlist(0).size(), 1);
  // Starts capturing just before the unread frames are requested: they must come back empty
  // without tripping a range assert.
  kestrhost::LogCapture asserts;
  EXPECT_EQ(sprite->get_playlist(1).size(), 0);
  EXPECT_EQ(sprite->get_playlist(65534).size(), 0);
  EXPECT_FALSE(asserts.contains("ASSERT", "get_playlist"));
}
