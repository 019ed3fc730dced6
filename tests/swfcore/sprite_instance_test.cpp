#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "movie_fixture.h"
#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfWriter.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/effect.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using kestrtest::SwfHeader;
using kestrtest::SwfPlacement;
using kestrtest::SwfTag;

namespace {

// An action block the run observer knows by its number: WaitForFrame n (which never skips
// and changes nothing when the loop runs it), end.
std::vector<unsigned char> block(int n) { return {0x8A, 0x03, 0x00, static_cast<unsigned char>(n), 0x00, 0x00, 0x00}; }
SwfTag do_action(int n) { return {12, block(n)}; }
SwfTag do_init_action(int sprite_id, int n) {
  std::vector<unsigned char> body = {static_cast<unsigned char>(sprite_id), 0};
  for (unsigned char b : block(n)) body.push_back(b);
  return {59, body};
}
SwfTag show_frame() { return {1, {}}; }
SwfTag picture(int id) {
  kestrtest::SwfLosslessBitmap bitmap;
  bitmap.id = id;
  bitmap.data = {255, 10, 20, 30};
  return {20, kestrtest::writeLosslessBitmap(bitmap), true};
}
SwfTag place(const SwfPlacement& placement) { return {placement.type, kestrtest::writePlacement(placement), true}; }
SwfTag place_at(int depth, int id, const char* name = nullptr) {
  SwfPlacement placement;
  placement.depth = depth;
  placement.characterId = id;
  placement.name = name;
  return place(placement);
}
SwfTag remove_at(int depth) { return {28, {static_cast<unsigned char>(depth), 0}}; }

class SpriteInstance : public scripttest::MovieFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ensure_loaders_registered();
    scripttest::body() = [this](action_buffer* b, as_environment* env, as_value*, const with_stack&) {
      const int n = b->get_length() > 3 ? b->get_bytes()[3] : -1;
      order.push_back("block " + std::to_string(n));
      if (on_block) on_block(n, env);
    };
  }
  void TearDown() override {
    on_block = nullptr;
    MovieFixture::TearDown();
  }
  // The movie of tags (ending with its end tag) and a stage at its frame 0.
  sprite_instance* play(std::vector<SwfTag> tags) {
    load_movie(std::move(tags));
    stage = movie->create_instance();
    return cast_to<sprite_instance>(stage->get_root_movie());
  }
  // Records "onEnterFrame" and "onLoad" on the clip.
  void watch(sprite_instance* clip) {
    static std::vector<std::string>* s_order;
    s_order = &order;
    as_value enter(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), [](const fn_call&) { s_order->push_back("enter"); }));
    clip->set_member(bx_stringi("onEnterFrame"), enter);
    as_value load(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), [](const fn_call&) { s_order->push_back("load"); }));
    clip->set_member(bx_stringi("onLoad"), load);
  }
  std::vector<int> depths(sprite_instance* clip) {
    std::vector<int> out;
    for (int i = 0; i < clip->get_display_list().size(); ++i) out.push_back(clip->get_display_list().get_character(i)->get_depth());
    return out;
  }

  void expect_goto_shows_playback(const std::string& label);

  std::vector<std::string> order;
  std::function<void(int, as_environment*)> on_block;
};

TEST_F(SpriteInstance, RootOfAMovie) {
  sprite_instance* clip = play({picture(1), place_at(1, 1, "pic"), do_action(7), show_frame()});
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->is(AS_SPRITE) && clip->is(AS_CHARACTER) && clip->is(AS_OBJECT));
  EXPECT_FALSE(clip->is(AS_GENERIC_CHARACTER));
  EXPECT_STREQ(clip->_typeof(), "movieclip");
  as_value version;
  EXPECT_TRUE(clip->get_member(bx_stringi("$version"), &version));
  EXPECT_EQ(scripttest::show(version), "LINUX");
  EXPECT_EQ(clip->get_root(), stage.get_ptr());
  EXPECT_EQ(clip->get_root_movie(), clip);
  EXPECT_EQ(clip->get_display_list().size(), 1);  // frame 0 ran
  as_value pic;
  EXPECT_TRUE(clip->get_member(bx_stringi("PIC"), &pic));  // children by name, any case
  EXPECT_EQ(clip->get_action_list().size(), 1);
  EXPECT_TRUE(order.empty());
  // A one-frame clip never runs tags again and ends idle.
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"block 7"}));
  clip->advance(0.1f);
  EXPECT_EQ(order.size(), 1u);
  EXPECT_FALSE(clip->get_need_advance());
  EXPECT_EQ(clip->get_loaded_bytes(), static_cast<int>(bytes.size()));
}

TEST_F(SpriteInstance, AdvanceOrderAndLoopBack) {
  sprite_instance* clip = play({picture(1), place_at(1, 1), show_frame(), place_at(2, 1), do_action(1), show_frame(),
                                do_action(2), show_frame()});
  watch(clip);
  clip->advance(0.1f);  // first: onLoad, frame 0 stays, no onEnterFrame
  EXPECT_EQ(clip->get_current_frame(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"load"}));
  order.clear();
  clip->advance(0.1f);
  EXPECT_EQ(clip->get_current_frame(), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"enter", "block 1"}));
  EXPECT_EQ(depths(clip), (std::vector<int>{1, 2}));
  clip->advance(0.1f);
  order.clear();
  clip->advance(0.1f);  // back to 0: depth 2 is not placed by frame 0
  EXPECT_EQ(clip->get_current_frame(), 0);
  EXPECT_EQ(depths(clip), (std::vector<int>{1}));
  EXPECT_EQ(order, (std::vector<std::string>{"enter"}));
}

TEST_F(SpriteInstance, GotoQueuesBlocksForTheNextAdvance) {
  sprite_instance* clip = play({show_frame(), do_action(1), show_frame(), do_action(2), show_frame(), do_action(3),
                                show_frame(), do_action(4), show_frame(), do_action(5), show_frame()});
  watch(clip);
  clip->advance(0.1f);
  order.clear();
  EXPECT_TRUE(clip->goto_frame(5));
  EXPECT_EQ(clip->get_play_state(), character::STOP);
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(clip->get_goto_frame_action_list().size(), 1);  // skipped frames queue nothing
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"block 5", "enter"}));
  EXPECT_EQ(clip->get_current_frame(), 5);

  order.clear();
  EXPECT_FALSE(clip->goto_frame(5));  // the current frame: stops, nothing else
  EXPECT_FALSE(clip->goto_frame(6));
  EXPECT_FALSE(clip->goto_frame(-1));
  clip->set_play_state(character::PLAY);
  EXPECT_FALSE(clip->goto_frame(5));
  EXPECT_EQ(clip->get_play_state(), character::STOP);
  EXPECT_TRUE(clip->goto_frame(bx_string("3")));
  EXPECT_EQ(clip->get_current_frame(), 2);
  clip->set_play_state(character::PLAY);
  EXPECT_FALSE(clip->goto_frame(bx_string("nowhere")));
  EXPECT_EQ(clip->get_play_state(), character::PLAY);  // a missing label leaves the state

  // call_frame_actions: a string that is no label is a 0-based frame, a number 1-based,
  // anything else frame 0; the frame does not move.
  struct {
    as_value spec;
    std::string expected;
  } cases[] = {{as_value("3"), "block 3"}, {as_value(3.0), "block 2"}, {as_value("x"), ""}, {as_value(2.9), "block 1"}};
  for (const auto& c : cases) {
    order.clear();
    clip->call_frame_actions(c.spec);
    EXPECT_EQ(order, c.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expected});
    EXPECT_EQ(clip->get_current_frame(), 2);
  }
  scripttest::errors().clear();
  clip->call_frame_actions(as_value(7.0));
  EXPECT_TRUE(logged("error: call_frame('7') -- unknown frame\n"));
}

TEST_F(SpriteInstance, GotoPassesStopAfterTwelve) {
  sprite_instance* clip = play({show_frame(), do_action(1), show_frame(), do_action(2), show_frame()});
  clip->advance(0.1f);
  std::vector<std::string> messages;
  on_block = [clip](int n, as_environment*) { clip->goto_frame(n == 1 ? 2 : 1); };
  clip->goto_frame(1);
  order.clear();
  clip->advance(0.1f);
  EXPECT_EQ(order.size(), 12u);
  EXPECT_EQ(clip->get_goto_frame_action_list().size(), 1);  // waits for the next advance
}

TEST_F(SpriteInstance, InitActionsRunOncePerInstanceBeforeTheFrameBlocks) {
  sprite_instance* clip = play({do_init_action(5, 10), do_action(0), show_frame(), show_frame(), do_init_action(5, 12),
                                do_action(2), show_frame()});
  ASSERT_TRUE(movie->has_init_actions());
  ASSERT_NE(clip->get_init_action_state(), nullptr);
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"block 10", "block 0"}));
  order.clear();
  clip->advance(0.1f);
  clip->advance(0.1f);  // frame 2: its init block first, in the same advance
  EXPECT_EQ(order, (std::vector<std::string>{"block 12", "block 2"}));
  order.clear();
  clip->advance(0.1f);  // frame 0 again: its init block is not queued again
  clip->advance(0.1f);
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"block 0", "block 2"}));

  // A pooled clip given this movie gets its init record again.
  smart_ptr<sprite_definition> empty(new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr));
  smart_ptr<sprite_instance> child(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), clip, 1));
  EXPECT_EQ(child->get_init_action_state(), nullptr);
  clip->get_display_list().add_display_object(child.get_ptr(), 1, false, nullptr, nullptr, nullptr, 0, 0);
  sprite_instance* raw = child.get_ptr();
  child = nullptr;
  clip->get_display_list().remove_display_object(1, -1);
  ASSERT_EQ(p->m_sprite_pool.size(), 1);
  smart_ptr<sprite_instance> reused(p->create_sprite_instance(movie.get_ptr(), stage.get_ptr(), clip, -1));
  EXPECT_EQ(reused.get_ptr(), raw);
  ASSERT_NE(reused->get_init_action_state(), nullptr);
  EXPECT_EQ(reused->get_init_action_state()->m_frame_done.size(), 3);
}

TEST_F(SpriteInstance, FrameScriptsRunAfterTheBlocks) {
  sprite_instance* clip = play({do_action(0), show_frame(), do_action(1), show_frame()});
  static std::vector<std::string>* s_order;
  s_order = &order;
  smart_ptr<as_function> script(
      new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), [](const fn_call&) { s_order->push_back("script"); }));
  clip->add_script(0, script.get_ptr());
  clip->add_script(2, script.get_ptr());  // outside: nothing
  clip->add_script(-1, script.get_ptr());
  clip->add_script(1, script.get_ptr());
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"block 0", "script"}));
  order.clear();
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"block 1", "script"}));
}

TEST_F(SpriteInstance, InvisibleClipConstructsThenRests) {
  sprite_instance* clip = play({show_frame(), do_action(1), show_frame()});
  watch(clip);
  clip->set_visible(false);
  clip->advance(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"load"}));
  EXPECT_TRUE(clip->is_constructed());
  clip->advance(0.1f);
  EXPECT_EQ(clip->get_current_frame(), 0);
  EXPECT_EQ(order.size(), 1u);
}

// The goto invariant: on any timeline, jumping to k from any j, reached by playing or by
// jumping, leaves the children that playing from the start to k shows (nested clips play on
// while their parent plays, so only the clip's own children are compared).
void describe(character* ch, std::string* out, int indent, bool nested = true) {
  char line[512];
  const matrix& m = ch->get_matrix();
  const cxform& c = ch->get_cxform();
  std::snprintf(line, sizeof line, "%*sd%d id%d '%s' m[%g %g %g; %g %g %g] c[%g %g %g %g %g %g %g %g] r%g cd%d bm%d",
                indent, "", ch->get_depth(), ch->get_id(), ch->get_name().c_str(), m.m_[0][0], m.m_[0][1], m.m_[0][2],
                m.m_[1][0], m.m_[1][1], m.m_[1][2], c.m_[0][0], c.m_[0][1], c.m_[1][0], c.m_[1][1], c.m_[2][0],
                c.m_[2][1], c.m_[3][0], c.m_[3][1], ch->get_ratio(), ch->get_clip_depth(), ch->get_effect().m_blend_mode);
  *out += line;
  for (int i = 0; i < ch->get_effect().m_filters.size(); ++i) {
    const filter& f = ch->get_effect().m_filters[i];
    std::snprintf(line, sizeof line, " f%d[%g %g %d]", f.m_id, f.m_blur_x, f.m_blur_y, f.m_passes);
    *out += line;
  }
  *out += "\n";
  sprite_instance* clip = cast_to<sprite_instance>(ch);
  if (!clip || (!nested && indent > 0)) return;
  *out += std::string(indent, ' ') + "frame " + std::to_string(clip->get_current_frame()) + "\n";
  for (int i = 0; i < clip->get_display_list().size(); ++i)
    describe(clip->get_display_list().get_character(i), out, indent + 2, nested);
}

// A timeline over frames whose placements and moves carry any subset of their parts
// (matrix, colour transform, ratio, name, clip depth, blend mode and filters): places on
// free depths, moves of
// occupied and of empty depths, replaces, removals, and a removal followed by a new
// placement at the same depth in the same frame.
std::vector<SwfTag> timeline(std::mt19937* rng, int frames, const std::vector<int>& ids) {
  std::vector<SwfTag> tags;
  const int kDepths = 6;
  std::vector<bool> used(kDepths + 1, false);
  auto pick = [rng](int n) { return static_cast<int>((*rng)() % static_cast<unsigned>(n)); };
  auto parts = [&](SwfPlacement* pl) {
    if (pick(2) == 0) {
      pl->hasMatrix = true;
      pl->matrix.translateX = pick(4000) - 2000;
      pl->matrix.translateY = pick(4000) - 2000;
      pl->matrix.hasScale = pick(2) == 0;
      pl->matrix.scaleX = 65536 + pick(65536);
      pl->matrix.scaleY = 32768 + pick(65536);
    }
    if (pick(2) == 0) {
      pl->hasCxform = true;
      pl->cxform.hasMultiply = true;
      pl->cxform.multiply[3] = 128 + pick(128);
      pl->cxform.hasAdd = pick(2) == 0;
      pl->cxform.add[0] = pick(100);
    }
    if (pick(2) == 0) pl->ratio = pick(1000);
    // An effect needs a PlaceObject3: a blend mode, filters or both.
    const int fx = pick(4);
    if (fx != 0) {
      pl->type = 70;
      if (fx & 1) pl->blendMode = 1 + pick(14);
      if (fx & 2) {
        pl->hasFilters = true;
        for (int n = pick(3); n > 0; --n) pl->blurs.push_back(1 + pick(8));
      }
    }
  };
  static const char* kNames[] = {"a", "b", "c"};
  auto new_placement = [&](int depth) {
    SwfPlacement pl;
    pl.depth = depth;
    pl.characterId = ids[pick(static_cast<int>(ids.size()))];
    parts(&pl);
    if (pick(3) == 0) pl.name = kNames[pick(3)];
    if (pick(6) == 0) pl.clipDepth = depth + 1 + pick(3);
    used[depth] = true;
    return place(pl);
  };
  for (int f = 0; f < frames; ++f) {
    for (int depth = 1; depth <= kDepths; ++depth) {
      const int roll = pick(12);
      if (!used[depth]) {
        if (roll < 4) {
          tags.push_back(new_placement(depth));
        } else if (roll < 5) {
          SwfPlacement pl;
          pl.depth = depth;
          pl.move = true;
          parts(&pl);
          tags.push_back(place(pl));
        }
        continue;
      }
      if (roll < 4) {
        SwfPlacement pl;
        pl.depth = depth;
        pl.move = true;
        parts(&pl);
        tags.push_back(place(pl));
      } else if (roll < 6) {
        SwfPlacement pl;
        pl.depth = depth;
        pl.move = true;
        pl.characterId = ids[pick(static_cast<int>(ids.size()))];
        parts(&pl);
        tags.push_back(place(pl));
      } else if (roll < 7) {
        tags.push_back(remove_at(depth));
        used[depth] = false;
      } else if (roll < 8) {
        tags.push_back(remove_at(depth));
        tags.push_back(new_placement(depth));
      }
    }
    tags.push_back(show_frame());
  }
  return tags;
}

SwfTag export_as(int id, const char* name) {
  std::vector<unsigned char> body = {1, 0, static_cast<unsigned char>(id), 0};
  for (const char* c = name; *c; ++c) body.push_back(static_cast<unsigned char>(*c));
  body.push_back(0);
  return {56, body};
}

TEST_F(SpriteInstance, ClipOperations) {
  sprite_instance* clip = play({picture(1), kestrtest::spriteTag(3, 1, {place_at(1, 1), do_action(9), show_frame()}), export_as(3, "Menu"),
                                export_as(1, "Pic"), place_at(1, 3, "holder"), show_frame()});
  // attachMovie: only DefineSprite exports; the new clip is advanced at once and starts
  // with copies of the attaching clip's placement.
  EXPECT_EQ(clip->attach_movie(bx_string("Pic"), bx_string("p"), 5), nullptr);
  EXPECT_EQ(clip->attach_movie(bx_string("Nothing"), bx_string("p"), 5), nullptr);
  sprite_instance* holder = cast_to<sprite_instance>(clip->get_display_list().get_character_at_depth(1));
  ASSERT_NE(holder, nullptr);
  matrix own;
  own.m_[0][2] = 123.0f;
  holder->set_matrix(own);
  order.clear();
  sprite_instance* attached = cast_to<sprite_instance>(holder->attach_movie(bx_string("Menu"), bx_string("menu"), 7));
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->get_id(), -1);
  EXPECT_EQ(holder->get_display_list().get_character_at_depth(7), attached);
  EXPECT_TRUE(attached->has_advanced());
  EXPECT_EQ(order, (std::vector<std::string>{"block 9"}));
  EXPECT_EQ(attached->get_matrix().m_[0][2], 123.0f);
  matrix moved;
  moved.m_[0][2] = 5.0f;
  holder->set_matrix(moved);
  EXPECT_EQ(attached->get_matrix().m_[0][2], 123.0f);  // its own copy, not the holder's
  EXPECT_NE(&attached->get_matrix(), &holder->get_matrix());

  // duplicateMovieClip: refused for the root; a copy with id 0, the placement and members.
  scripttest::errors().clear();
  EXPECT_EQ(clip->clone_display_object(bx_string("copy"), 2), nullptr);
  EXPECT_TRUE(logged("can't clone _root\n"));
  holder->set_member(bx_stringi("score"), as_value(4.0));
  sprite_instance* copy = cast_to<sprite_instance>(holder->clone_display_object(bx_string("copy"), 2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(clip->get_display_list().get_character_at_depth(2), copy);
  EXPECT_EQ(copy->get_id(), 0);
  EXPECT_EQ(copy->get_matrix().m_[0][2], 5.0f);
  as_value score;
  EXPECT_TRUE(copy->get_member(bx_stringi("score"), &score));
  EXPECT_EQ(score.to_number(), 4.0);

  sprite_instance* blank = cast_to<sprite_instance>(clip->add_empty_movieclip(bx_string("blank"), 16384));
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->get_frame_count(), 1);
  EXPECT_EQ(clip->get_highest_depth(), 16385);

  // Replacing a clip by another definition keeps its depth and name.
  scripttest::errors().clear();
  EXPECT_EQ(clip->replace_me(static_cast<character_def*>(movie->get_character_def(1))), nullptr);
  EXPECT_TRUE(logged("character can't replace _root\n"));
  character* replaced = copy->replace_me(movie->get_character_def(1));
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(clip->get_display_list().get_character_at_depth(2), replaced);
  EXPECT_EQ(replaced->get_name(), bx_string("copy"));
  EXPECT_EQ(clip->get_id_at_depth(2), 0);
  EXPECT_EQ(clip->get_id_at_depth(3), -1);
}

// A damaged movie whose clips contain each other places the inner one no further.
TEST_F(SpriteInstance, ClipsThatContainThemselvesAreRefused) {
  sprite_instance* clip = play({kestrtest::spriteTag(4, 1, {place_at(1, 5), show_frame()}), kestrtest::spriteTag(5, 1, {place_at(1, 4), show_frame()}),
                                place_at(1, 4), show_frame()});
  sprite_instance* outer = cast_to<sprite_instance>(clip->get_display_list().get_character_at_depth(1));
  ASSERT_NE(outer, nullptr);
  sprite_instance* inner = cast_to<sprite_instance>(outer->get_display_list().get_character_at_depth(1));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->get_display_list().size(), 0);
  EXPECT_TRUE(logged("sprite: character 4 would nest its clips without end; not placed\n"));
}

// Twenty sprites, each placing the next at two depths, would make a million clips from a
// few hundred bytes; the timeline stops placing them at the player's limit.
TEST_F(SpriteInstance, ATimelinePlacesNoClipPastTheLiveLimit) {
  std::vector<kestrtest::SwfTag> tags;
  const int levels = 20;
  for (int id = levels + 1; id > 1; --id) {
    std::vector<kestrtest::SwfTag> inner = {show_frame()};
    if (id <= levels) inner = {place_at(1, id + 1), place_at(2, id + 1), show_frame()};
    tags.push_back(kestrtest::spriteTag(id, 1, inner));
  }
  tags.push_back(place_at(1, 2));
  tags.push_back(show_frame());
  sprite_instance* clip = play(tags);
  ASSERT_NE(clip, nullptr);
  EXPECT_LE(p->live_clips(), player::kMaxLiveClips);
  EXPECT_GT(p->live_clips(), player::kMaxLiveClips / 2);
  EXPECT_TRUE(logged("clips are alive; character"));
}

TEST_F(SpriteInstance, MouseTargetsBoundsAndMembers) {
  // Pictures are 20 twips square; clip 3 holds one at its origin.
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  sprite_instance* clip = play({picture(1), kestrtest::spriteTag(3, 1, {place_at(1, 1), show_frame()}), place_at(1, 3, "low"),
                                place_at(2, 1, "play"), show_frame()});
  sprite_instance* low = cast_to<sprite_instance>(clip->get_display_list().get_character_at_depth(1));
  ASSERT_NE(low, nullptr);
  character* top = clip->get_display_list().get_character_at_depth(2);
  // Handler names: "on" exactly, the rest in any case; others mark nothing.
  struct {
    const char* name;
    bool marks;
  } names[] = {{"OnRelease", false}, {"onMouseMove", false}, {"onrelease", true}};
  for (const auto& n : names) {
    smart_ptr<sprite_definition> def(new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr));
    smart_ptr<sprite_instance> probe(p->create_sprite_instance(def.get_ptr(), stage.get_ptr(), nullptr, -1));
    probe->set_member(bx_stringi(n.name), as_value(1.0));
    EXPECT_EQ(probe->can_handle_mouse_event(), n.marks) << n.name;
  }
  // The upper picture takes no events, the lower clip does: the clip under both is the answer.
  // Nobody takes events: the last answer of the walk, the picture inside the lower clip.
  EXPECT_EQ(clip->get_topmost_mouse_entity(10, 10), low->get_display_list().get_character(0));
  low->set_member(bx_stringi("onPress"), as_value(1.0));
  EXPECT_EQ(clip->get_topmost_mouse_entity(10, 10), low);
  EXPECT_EQ(clip->get_topmost_mouse_entity(30, 30), nullptr);
  low->set_member(M_ENABLED, as_value(false));
  EXPECT_FALSE(low->can_handle_mouse_event());
  clip->set_member(bx_stringi("enabled"), as_value(false));
  low->set_member(M_ENABLED, as_value(true));
  EXPECT_FALSE(low->can_handle_mouse_event());  // a disabled ancestor disables the subtree
  clip->set_member(bx_stringi("enabled"), as_value(true));
  // A hit zone on top hides what lies below it.
  top->set_name(bx_string("hitzone"));
  EXPECT_EQ(clip->get_topmost_mouse_entity(10, 10), top);  // the zone's own answer
  EXPECT_EQ(clip->get_topmost_mouse_entity(30, 30), nullptr);

  // Members: children before methods, frames 1-based.
  as_value v;
  ASSERT_TRUE(clip->get_member(bx_stringi("play"), &v));
  EXPECT_EQ(v.to_object(), top);
  ASSERT_TRUE(clip->get_member(bx_stringi("_currentframe"), &v));
  EXPECT_EQ(v.to_number(), 1.0);
  ASSERT_TRUE(clip->get_member(bx_stringi("_totalframes"), &v));
  EXPECT_EQ(v.to_number(), 1.0);
  // "transform" is the clip's own member: its one Transform object; a value that is no
  // Transform object changes nothing and still succeeds.
  v = as_value(5.0);
  ASSERT_TRUE(low->get_member(bx_stringi("transform"), &v));
  ASSERT_TRUE(v.to_object() && v.to_object()->is(AS_TRANSFORM));
  as_object* own = v.to_object();
  const matrix before = low->get_matrix();
  smart_ptr<as_object> plain(new (swf::MEMHINT_DEFAULT) as_object(p.get_ptr()));
  EXPECT_TRUE(low->set_member(M_TRANSFORM, as_value(plain.get_ptr())));
  EXPECT_TRUE(low->set_member(bx_stringi("transform"), as_value(2.0)));
  EXPECT_EQ(std::memcmp(&before, &low->get_matrix(), sizeof before), 0);
  ASSERT_TRUE(low->get_member(bx_stringi("transform"), &v));
  EXPECT_EQ(v.to_object(), own);

  // Bounds: an empty clip answers the empty rectangle; touching edges hit.
  smart_ptr<sprite_definition> def(new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr));
  smart_ptr<sprite_instance> empty_clip(p->create_sprite_instance(def.get_ptr(), stage.get_ptr(), nullptr, -1));
  rect bound;
  empty_clip->get_bound(&bound);
  EXPECT_GT(bound.m_x_min, bound.m_x_max);
  low->get_bound(&bound);
  EXPECT_EQ(bound.m_x_max, 20.0f);
  EXPECT_TRUE(low->hit_test(20, 20, false));
  EXPECT_FALSE(low->hit_test(21, 20, false));
  sprite_instance* twin = cast_to<sprite_instance>(low->clone_display_object(bx_string("twin"), 5));
  ASSERT_NE(twin, nullptr);
  matrix shifted;
  shifted.m_[0][2] = 20.0f;
  twin->set_matrix(shifted);
  EXPECT_TRUE(low->hit_test(twin));
  shifted.m_[0][2] = 21.0f;
  twin->set_matrix(shifted);
  EXPECT_FALSE(low->hit_test(twin));

  // Variables by path share one returned text.
  clip->set_variable("score", "12");
  clip->set_variable("name", L"caf\u00e9");
  EXPECT_STREQ(clip->get_variable("score"), "12");
  EXPECT_STREQ(clip->get_variable("name"), "caf\xc3\xa9");
  scripttest::errors().clear();
  clip->set_variable(nullptr, "1");
  clip->set_variable("x", static_cast<const char*>(nullptr));
  EXPECT_TRUE(logged("error: NULL path_to_var passed to set_variable()\n"));
  EXPECT_TRUE(logged("error: NULL passed to set_variable('x', NULL)\n"));
}

TEST_F(SpriteInstance, MethodsByNameRunInTheClipsEnvironment) {
  sprite_instance* clip = play({show_frame()});
  static double s_arg;
  static as_object* s_this;
  as_value f(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), [](const fn_call& fn) {
    s_arg = fn.nargs > 0 ? fn.arg(0).to_number() : -1;
    s_this = fn.this_ptr;
    *fn.result = as_value("done");
  }));
  clip->set_member(bx_stringi("twice"), f);
  as_value args[1] = {as_value(21.0)};
  EXPECT_EQ(clip->call_method("twice", args, 1), bx_string("done"));
  EXPECT_EQ(s_arg, 21.0);
  EXPECT_EQ(s_this, clip);
  EXPECT_STREQ(clip->call_method("twice", "%d", 4), "done");
  EXPECT_EQ(s_arg, 4.0);
  EXPECT_EQ(clip->get_environment()->stack_size(), 0);
}

// Every jump j -> k of the loaded movie, from j reached by playing and by jumping, against
// playing from the start to k.
void SpriteInstance::expect_goto_shows_playback(const std::string& label) {
  const int frames = movie->get_frame_count();
  std::vector<std::string> played(frames);
  for (int k = 0; k < frames; ++k) {
    smart_ptr<root> s(movie->create_instance());
    sprite_instance* clip = cast_to<sprite_instance>(s->get_root_movie());
    for (int step = 0; step <= k; ++step) clip->advance(0.1f);
    ASSERT_EQ(clip->get_current_frame(), k);
    describe(clip, &played[k], 0, false);
    clip->clear_display_objects();
  }
  for (int by_play = 0; by_play < 2; ++by_play) {
    for (int j = 0; j < frames; ++j) {
      for (int k = 0; k < frames; ++k) {
        smart_ptr<root> s(movie->create_instance());
        sprite_instance* clip = cast_to<sprite_instance>(s->get_root_movie());
        if (by_play) {
          for (int step = 0; step <= j; ++step) clip->advance(0.1f);
        } else if (j > 0) {
          clip->goto_frame(j);
        }
        if (k != j) clip->goto_frame(k);
        std::string shown;
        describe(clip, &shown, 0, false);
        EXPECT_EQ(shown, played[k]) << label << (by_play ? " played to " : " jumped to ") << j << ", then to " << k;
        clip->clear_display_objects();
        if (HasFailure()) return;
      }
    }
  }
}

TEST_F(SpriteInstance, GotoShowsWhatPlayingShowsOnGeneratedTimelines) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    std::mt19937 rng(seed);
    std::vector<SwfTag> tags = {picture(1), picture(2)};
    tags.push_back(kestrtest::spriteTag(10, 4, timeline(&rng, 4, {1, 2})));
    tags.push_back(kestrtest::spriteTag(11, 3, timeline(&rng, 3, {1, 10})));
    std::vector<SwfTag> main = timeline(&rng, 20, {1, 2, 10, 11});
    tags.insert(tags.end(), main.begin(), main.end());
    play(tags);
    ASSERT_EQ(movie->get_frame_count(), 20);
    stage->get_root_movie()->clear_display_objects();
    expect_goto_shows_playback("seed " + std::to_string(seed));
    if (HasFailure()) return;
  }
}

// A new object at a depth starts from its own placement: going back never gives it the
// colour transform or matrix of the object that stood there before it; undoing a move
// gives back the ratio that was played, also when the move carries none, and the effect
// (blend mode, filters) the depth showed before the move, not the move's own.
TEST_F(SpriteInstance, GotoBackKeepsEachObjectsOwnPlacement) {
  SwfPlacement red;
  red.depth = 1;
  red.characterId = 1;
  red.hasCxform = true;
  red.cxform.hasMultiply = true;
  red.cxform.multiply[1] = 0;
  red.cxform.multiply[2] = 0;
  red.hasMatrix = true;
  red.matrix.translateX = 400;
  SwfPlacement plain;
  plain.depth = 1;
  plain.characterId = 2;
  SwfPlacement shift;
  shift.depth = 1;
  shift.move = true;
  shift.hasMatrix = true;
  shift.matrix.translateX = 800;
  SwfPlacement ratio_500 = plain;
  ratio_500.ratio = 500;
  SwfPlacement move_700 = shift;
  move_700.ratio = 700;
  SwfPlacement glowing = plain;
  glowing.type = 70;
  glowing.blendMode = 4;
  glowing.hasFilters = true;
  glowing.blurs = {2};
  SwfPlacement multiply = shift;
  multiply.type = 70;
  multiply.blendMode = 3;
  multiply.hasFilters = true;
  multiply.blurs = {5, 6};
  struct Case {
    const char* what;
    std::vector<SwfTag> frames;
  };
  const Case cases[] = {
      {"move after a new object", {place(red), show_frame(), remove_at(1), place(plain), show_frame(), place(shift), show_frame()}},
      {"removal of a new object",
       {place(red), show_frame(), remove_at(1), show_frame(), place(plain), show_frame(), remove_at(1), show_frame()}},
      {"replace of a new object",
       {place(red), show_frame(), remove_at(1), place(plain), show_frame(), [] {
          SwfPlacement to1;
          to1.depth = 1;
          to1.move = true;
          to1.characterId = 1;
          return place(to1);
        }(), show_frame()}},
      {"moves without and with a ratio", {place(ratio_500), show_frame(), place(move_700), show_frame(), place(shift), show_frame()}},
      {"a move with an effect over none", {place(plain), show_frame(), place(multiply), show_frame(), place(shift), show_frame()}},
      {"a move with an effect over another", {place(glowing), show_frame(), place(multiply), show_frame(), place(shift), show_frame()}},
      {"removal after a move with an effect",
       {place(glowing), show_frame(), place(multiply), show_frame(), remove_at(1), show_frame()}},
  };
  for (const Case& c : cases) {
    std::vector<SwfTag> tags = {picture(1), picture(2)};
    tags.insert(tags.end(), c.frames.begin(), c.frames.end());
    play(tags);
    stage->get_root_movie()->clear_display_objects();
    expect_goto_shows_playback(c.what);
    if (HasFailure()) return;
  }
}

}  // namespace

// A clip's canvas is made once, above its children at the first free depth at or above
// 16384. duplicateMovieClip copies it, shape and drawing state, for a clip whose id is not
// -1 only; the copy is the duplicate's own and draws like the original.
TEST_F(SpriteInstance, CanvasAndItsCopyByDuplicateMovieClip) {
  sprite_instance* clip = play({picture(1), kestrtest::spriteTag(3, 1, {place_at(1, 1), show_frame()}), export_as(3, "Menu"),
                                place_at(1, 3, "holder"), show_frame()});
  sprite_instance* holder = cast_to<sprite_instance>(clip->get_display_list().get_character_at_depth(1));
  ASSERT_NE(holder, nullptr);
  canvas* drawing = holder->get_canvas();
  ASSERT_NE(drawing, nullptr);
  EXPECT_EQ(holder->get_canvas(), drawing);
  EXPECT_EQ(depths(holder), (std::vector<int>{1, 16384}));
  character* shown = holder->get_display_list().get_character_at_depth(16384);
  EXPECT_EQ(shown->get_character_def(), drawing);
  EXPECT_EQ(shown->get_id(), -1);
  clip->add_empty_movieclip(bx_string("pad"), 16390);
  ASSERT_NE(clip->get_canvas(), nullptr);
  EXPECT_EQ(depths(clip).back(), 16391);

  const rgba red(255, 0, 0, 255);
  drawing->begin_fill(red);
  drawing->line_to(2000, 0);
  drawing->line_to(2000, 2000);
  drawing->set_line_style(40, rgba(0, 0, 255, 255));
  drawing->line_to(0, 2000);  // open, with a fill and a line current

  sprite_instance* copy = cast_to<sprite_instance>(holder->clone_display_object(bx_string("copy"), 2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(depths(copy), (std::vector<int>{1, 16384}));
  canvas* copied = copy->get_canvas();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied, drawing);
  ASSERT_EQ(copied->m_paths.size(), drawing->m_paths.size());
  for (int i = 0; i < drawing->m_paths.size(); ++i) {
    EXPECT_EQ(copied->m_paths[i].m_edges.size(), drawing->m_paths[i].m_edges.size());
    EXPECT_EQ(copied->m_paths[i].m_left_fill, drawing->m_paths[i].m_left_fill);
    EXPECT_EQ(copied->m_paths[i].m_new_shape, drawing->m_paths[i].m_new_shape);
  }
  EXPECT_EQ(copied->m_fill_styles.size(), 1);
  EXPECT_EQ(copied->m_line_styles.size(), 1);
  EXPECT_EQ(copied->m_pen_x, 0);
  EXPECT_EQ(copied->m_pen_y, 2000);
  EXPECT_EQ(copied->m_current_fill, 1);
  EXPECT_EQ(copied->m_current_line, 1);
  EXPECT_EQ(copied->m_current_path, drawing->m_current_path);
  EXPECT_EQ(copied->m_bound.m_x_max, 2000);
  // The copy goes on from the copied state by itself.
  copied->end_fill();
  EXPECT_EQ(copied->m_paths[1].m_edges.size(), 2);
  EXPECT_EQ(drawing->m_paths[1].m_edges.size(), 1);
  EXPECT_EQ(drawing->m_current_fill, 1);

  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  stage->display();
  int red_fills = 0;
  for (const kestrtest::SetFill& fill : handler.fills) red_fills += fill.color.m_r == 255 && fill.color.m_g == 0;
  EXPECT_GE(red_fills, 2);

  // A clip with id -1 (attached) leaves its drawing behind.
  sprite_instance* attached = cast_to<sprite_instance>(holder->attach_movie(bx_string("Menu"), bx_string("menu"), 7));
  ASSERT_NE(attached, nullptr);
  ASSERT_EQ(attached->get_id(), -1);
  attached->get_canvas()->line_to(100, 100);
  sprite_instance* second = cast_to<sprite_instance>(attached->clone_display_object(bx_string("again"), 8));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->get_display_list().get_character_at_depth(16384), nullptr);
}
