/*
 * Pins the behaviour of a single placed character: script properties, names and paths, cached
 * world transforms, recycling, display callbacks and dragging. Script reads and writes go through
 * get_member and set_member in pixels and percent, and land in a matrix in twips and a colour
 * transform in fractions. World transforms are cached with a dirty flag: setting a local one marks
 * the cache, and a later read refreshes it from the topmost stale ancestor down. Several tests
 * compare addresses rather than values, because unchanged names, matrices and effects are shared
 * objects, and a side record is made only when a character needs storage of its own.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/display/generic_character.h"
#include "swfcore/as/property_numbers.h"
#include "swfcore/rect.h"

using namespace swfcore;
using scripttest::root_movie;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

// A definition with a fixed bound in twips.
class box_def : public character_def {
 public:
  box_def(player* p, const rect& bound) : character_def(p), bound(bound) {}
  void get_bound(rect* r) override { *r = bound; }
  // All four edges count as inside, in the same twips as the bound.
  bool point_test_local(float x, float y) override {
    return x >= bound.m_x_min && x <= bound.m_x_max && y >= bound.m_y_min && y <= bound.m_y_max;
  }
  rect bound;
};

// A movie clip's stand-in for world transforms: refreshing it refreshes its children.
class clip : public character {
 public:
  clip(player* p, character* parent) : character(p, parent, 1, KIND_SPRITE) {}
  // The parent's own matrix is refreshed first, since each child multiplies its local matrix onto
  // the parent's world matrix. Reversing the order would build the children from a stale parent.
  void update_world_matrix() override {
    character::update_world_matrix();
    for (character* c : children) c->update_world_matrix();
  }
  void update_world_cxform() override {
    character::update_world_cxform();
    for (character* c : children) c->update_world_cxform();
  }
  // Bare pointers that own nothing; a test must empty the list before it lets the children go.
  std::vector<character*> children;
};

class Character : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    movie = new (swf::MEMHINT_DEFAULT) root_movie(p.get_ptr());
    // 100 × 10.9 pixels.
    def = new (swf::MEMHINT_DEFAULT) box_def(p.get_ptr(), rect(0, 2000, 0, 218));
  }
  // Both are released before the base teardown, as they were made on its player.
  void TearDown() override {
    movie = nullptr;
    def = nullptr;
    ScriptFixture::TearDown();
  }
  // Hands back a bare pointer, which the tests put straight into a smart_ptr. The id is 7 each
  // time, so ids do not tell instances apart.
  character* instance(character* parent) { return p->create_generic_character(def.get_ptr(), parent, 7); }
  // A missing member fails the test but does not stop it; the caller then goes on with an
  // undefined value.
  as_value read(character* ch, const char* name) {
    as_value v;
    EXPECT_TRUE(ch->get_member(bx_stringi(name), &v)) << name;
    return v;
  }

  smart_ptr<root_movie> movie;
  smart_ptr<box_def> def;
};

// The glm constructor takes its values column by column, while matrix is indexed row first and has
// no bottom row. The fixed 0, 0, 1 entries supply that row, so translations take part in the
// products.
glm::mat3 to_glm(const matrix& m) {
  return glm::mat3(m.m_[0][0], m.m_[1][0], 0, m.m_[0][1], m.m_[1][1], 0, m.m_[0][2], m.m_[1][2], 1);
}

}  // namespace

// Each row on a fresh instance: an optional write, then the text that the read gives.
TEST_F(Character, StandardPropertyReadsAndWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A null write_name makes the row a plain read of the default.
  struct Case {
    const char* write_name;
    as_value value;
    const char* read_name;
    const char* expected;
  };
  // Size writes work by scaling the definition's bound: width 200 over 100 gives _xscale 200, and
  // height 21.8 over 10.9 gives _yscale 200. A width of 0 or below changes nothing. NaN, infinity
  // and 1e300, which no float can hold, are stored as 0. A negative _xscale leaves _yscale
  // positive, so a mirrored clip reads back as it was written.
  const Case cases[] = {
      {"_x", as_value(12.5), "_x", "12.5"},
      {"_Y", as_value(-3), "_y", "-3"},
      {"_alpha", as_value(150), "_ALPHA", "150"},  // not clamped
      {"_xscale", as_value(-100), "_xscale", "-100"},
      {"_xscale", as_value(-100), "_yscale", "100"},
      {"_yscale", as_value(50), "_yscale", "50"},
      {"_visible", as_value(false), "_visible", "false"},
      {"_x", as_value(inf), "_x", "0"},
      {"_y", as_value(nan), "_y", "0"},
      {"_x", as_value(1e300), "_x", "0"},
      {"_alpha", as_value(nan), "_alpha", "0"},
      {nullptr, as_value(), "_droptarget", "/_root"},
      {nullptr, as_value(), "_url", "swfcore"},
      {"_highquality", as_value(false), "_highquality", "true"},
      {"_focusrect", as_value(true), "_focusrect", "false"},
      {"_soundbuftime", as_value(5), "_soundbuftime", "0"},
      {nullptr, as_value(), "_width", "100"},
      {nullptr, as_value(), "_height", "10"},  // 10.9 pixels, truncated
      {"_width", as_value(200), "_width", "200"},
      {"_width", as_value(200), "_xscale", "200"},
      {"_height", as_value(21.8), "_yscale", "200"},
      {"_width", as_value(0), "_width", "100"},
      {"_width", as_value(-50), "_xscale", "100"},
      {"_target", as_value("written"), "_target", "written"},  // a plain member shadows it
      {"_droptarget", as_value("here"), "_droptarget", "here"},
      {"_name", as_value(3), "_name", ""},  // not a string: the empty name
      {"_name", as_value("menu"), "_NAME", "menu"},
  };
  for (const Case& c : cases) {
    smart_ptr<character> ch(instance(movie.get_ptr()));
    if (c.write_name) {
      // The write reports success even where it has no effect, as with _highquality or a zero
      // _width; only the read that follows tells the difference.
      EXPECT_TRUE(ch->set_member(bx_stringi(c.write_name), c.value)) << c.write_name;
    }
    EXPECT_EQ(show(read(ch.get_ptr(), c.read_name)), c.expected) << c.write_name << " then " << c.read_name;
  }

  smart_ptr<character> ch(instance(movie.get_ptr()));
  ch->set_member("_x", as_value(12.5));
  // 12.5 pixels · 20 = 250 twips.
  EXPECT_EQ(ch->get_matrix().m_[0][2], 250.0f);
  ch->set_member("_alpha", as_value(150));
  // Percent becomes a fraction, and 1.5 is kept unclamped in the alpha multiplier.
  EXPECT_EQ(ch->get_cxform().m_[3][0], 1.5f);
  ch->set_member("_rotation", as_value(90));
  EXPECT_NEAR(read(ch.get_ptr(), "_rotation").to_number(), 90.0, 1e-4);
  // This entry is the sine of the angle, 1 at 90 degrees, with a margin for float rounding.
  EXPECT_NEAR(ch->get_matrix().m_[1][0], 1.0f, 1e-6);
  EXPECT_EQ(ch->get_matrix().m_[0][2], 250.0f);  // the translation stays
}

TEST_F(Character, NamesTargetsAndReferences) {
  smart_ptr<character> menu(instance(movie.get_ptr()));
  smart_ptr<character> inner(instance(menu.get_ptr()));
  EXPECT_EQ(show(read(movie.get_ptr(), "_target")), "/");
  menu->set_member("_name", as_value("menu"));
  EXPECT_EQ(show(read(menu.get_ptr(), "_target")), "/menu");
  // A character without a name still needs a path segment, and "noname" stands in for it.
  EXPECT_EQ(show(read(inner.get_ptr(), "_target")), "/menu/noname");

  // A permanent name is shared; any other is copied into the side record.
  smart_ptr<character> named(instance(movie.get_ptr()));
  const bx_string* permanent = p->get_const_string(bx_string("shared"));
  named->set_member("_name", as_value(permanent));
  // Comparing addresses proves that the player's string itself is used; equal text would also pass
  // for a copy. With nothing to store, no side record is made.
  EXPECT_EQ(&named->get_name(), permanent);
  EXPECT_EQ(named->get_custom(), nullptr);
  bx_string source("copied");
  named->set_name(source);
  // Changing the source after the call shows that the name does not refer to the caller's string.
  source = "changed";
  EXPECT_EQ(named->get_name(), "copied");
  ASSERT_NE(named->get_custom(), nullptr);
  EXPECT_EQ(named->get_name().get_hashi(), bx_string("copied").get_hashi());

  EXPECT_EQ(read(inner.get_ptr(), "_parent").to_object(), menu.get_ptr());
  EXPECT_EQ(read(inner.get_ptr(), "..").to_object(), menu.get_ptr());
  EXPECT_EQ(read(inner.get_ptr(), "_this").to_object(), inner.get_ptr());
  EXPECT_EQ(read(inner.get_ptr(), ".").to_object(), inner.get_ptr());
  EXPECT_EQ(read(inner.get_ptr(), "_root").to_object(), movie.get_ptr());
  EXPECT_EQ(read(inner.get_ptr(), "_level0").to_object(), movie.get_ptr());
  EXPECT_EQ(read(inner.get_ptr(), "_global").to_object(), p->get_global());
  EXPECT_EQ(read(inner.get_ptr(), "Stage").to_object(), p->get_stage());
  as_value v;
  // "_this" and "." answer the character, but the bare word "this" is not a member here.
  EXPECT_FALSE(inner->get_member(bx_stringi("this"), &v));
  EXPECT_FALSE(inner->get_member(bx_stringi("_currentframe"), &v));  // a clip's, not a plain instance's
  // The root does have the member, and its value is a null object rather than undefined, so both
  // halves are checked.
  EXPECT_TRUE(read(movie.get_ptr(), "_parent").is_object());
  EXPECT_EQ(read(movie.get_ptr(), "_parent").to_object(), nullptr);
}

// The fixed texts (the drop target, the URL, the root's path) are one shared string each:
// every read answers the same text without a copy, and nothing done with a value read
// changes what the next read answers.
TEST_F(Character, FixedTextsAreSharedAndStayFixed) {
  smart_ptr<character> menu(instance(movie.get_ptr()));
  const struct {
    character* ch;
    const char* name;
    const char* text;
  } cases[] = {{menu.get_ptr(), "_droptarget", "/_root"}, {menu.get_ptr(), "_url", "swfcore"},
               {movie.get_ptr(), "_target", "/"}};
  for (const auto& c : cases) {
    // Two reads are taken up front: one is altered below, while the other shows whether the shared
    // string was touched.
    as_value first = read(c.ch, c.name), second = read(c.ch, c.name);
    ASSERT_TRUE(first.is_string()) << c.name;
    EXPECT_EQ(&first.to_bx_string(), &second.to_bx_string()) << c.name;
    EXPECT_EQ(first.get_flags(), 0) << c.name;
    // The text must not be mistaken for a standard property name, or the write on the next line
    // would set that property instead of a plain member.
    EXPECT_EQ(get_standard_member(bx_stringi(first.to_bx_string())), M_INVALID_MEMBER);
    menu->set_member(bx_stringi(first.to_bx_string()), as_value(1));  // the text as a member name
    // Writing to the value has to detach it from the shared string; otherwise every later read
    // would answer "changed".
    first.set_string("changed");
    EXPECT_EQ(show(first), "changed");
    EXPECT_EQ(show(second), c.text) << c.name;
    EXPECT_EQ(show(read(c.ch, c.name)), c.text) << c.name;
  }
  // A parent's own _target member shadows its computed path in its children's paths too.
  smart_ptr<character> inner(instance(menu.get_ptr()));
  menu->set_member("_target", as_value("written"));
  EXPECT_EQ(show(read(inner.get_ptr(), "_target")), "written/noname");
  movie->set_member("_target", as_value("top"));
  EXPECT_EQ(show(read(movie.get_ptr(), "_target")), "top");
  // The nearest written _target wins: menu keeps its own text and takes no prefix from the root's
  // "top".
  EXPECT_EQ(show(read(menu.get_ptr(), "_target")), "written");
}

TEST_F(Character, MouseInLocalCoordinates) {
  movie->mouse_x = 10;
  movie->mouse_y = 5;
  smart_ptr<character> ch(instance(movie.get_ptr()));
  ch->set_member("_x", as_value(4));
  ch->set_member("_xscale", as_value(200));
  EXPECT_EQ(read(ch.get_ptr(), "_xmouse").to_number(), 3);  // (10 - 4) / 2
  EXPECT_EQ(read(ch.get_ptr(), "_ymouse").to_number(), 5);
}

// GetProperty and SetProperty reach the computed properties through the numbered names.
TEST_F(Character, PropertyNumbersReachTheStandardProperties) {
  movie->mouse_x = 8;
  smart_ptr<character> ch(instance(movie.get_ptr()));
  // Number 0 is the x position, so 2 pixels become 40 twips; 13 is the name and 11 the path built
  // from it.
  set_property(ch.get_ptr(), 0, as_value(2));
  set_property(ch.get_ptr(), 13, as_value("menu"));
  EXPECT_EQ(ch->get_matrix().m_[0][2], 40.0f);
  EXPECT_EQ(show(get_property(ch.get_ptr(), 13)), "menu");
  EXPECT_EQ(show(get_property(ch.get_ptr(), 11)), "/menu");
  // The mouse at 8 less the placement at 2 gives 6.
  EXPECT_EQ(get_property(ch.get_ptr(), 20).to_number(), 6);  // _xmouse
  EXPECT_TRUE(get_property(ch.get_ptr(), 19).is_undefined());
  EXPECT_TRUE(get_property(ch.get_ptr(), 4).is_undefined());  // _currentframe: a clip's
}

// Six levels; matrices change at random levels, and every read matches the glm product of
// the local matrices from the top.
TEST_F(Character, WorldMatricesOfADeepChainMatchProducts) {
  std::vector<smart_ptr<clip> > chain;
  for (int i = 0; i < 6; ++i) {
    clip* parent = i ? chain.back().get_ptr() : nullptr;
    chain.push_back(new (swf::MEMHINT_DEFAULT) clip(p.get_ptr(), parent));
    if (parent) parent->children.push_back(chain.back().get_ptr());
  }
  // A fixed seed gives the same sequence on each run of a build, so a failing round can be
  // replayed.
  std::mt19937 random(20261227);
  std::uniform_real_distribution<float> scale(0.25f, 3.0f), angle(-3.1f, 3.1f), shift(-2000.0f, 2000.0f);
  std::uniform_int_distribution<int> level(0, 5);
  for (int round = 0; round < 200; ++round) {
    const int changed = level(random);
    // Odd rounds start with every cache fresh, which makes the root-change answers below
    // predictable. Even rounds let several stale levels pile up, so a refresh must start at the
    // highest of them.
    if (round % 2) chain[5]->get_world_matrix();  // else stale levels of the last round stay
    matrix m;
    m.set_scale_rotation(scale(random), scale(random), angle(random));
    m.m_[0][2] = shift(random);
    m.m_[1][2] = shift(random);
    chain[changed]->set_matrix(m);
    if (round % 2) {
      // With all else fresh, the changed level is the topmost stale one seen from the leaf, and
      // the level above it sees none.
      EXPECT_EQ(chain[5]->get_world_matrix_root_change(), chain[changed].get_ptr());
      if (changed > 0) {
        EXPECT_EQ(chain[changed - 1]->get_world_matrix_root_change(), nullptr);
      }
    }

    const int reader = level(random);
    const matrix& world = chain[reader]->get_world_matrix();
    glm::mat3 expected(1.0f);
    // Parents multiply from the left: the world matrix of level 2 is M0 · M1 · M2.
    for (int i = 0; i <= reader; ++i) expected = expected * to_glm(chain[i]->get_matrix());
    const glm::mat3 got = to_glm(world);
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 2; ++r)
        ASSERT_NEAR(got[c][r], expected[c][r], 1e-3f * (1.0f + std::fabs(expected[c][r])))
            << "round " << round << " level " << reader;
    // The refresh of the topmost stale ancestor left the whole chain fresh.
    if (round % 2 && reader >= changed) {
      // Refreshing the changed level also runs down through its children, so levels below the
      // reader are fresh too. A reader above the changed level would not have touched it, hence
      // the condition.
      for (int i = 0; i < 6; ++i) EXPECT_FALSE(chain[i]->m_world_matrix_dirty);
    }
  }

  // A shared matrix marks the cache only when the pointer changes.
  const matrix shared = chain[3]->get_matrix();
  // Clears the flags first, so the next check sees only what set_const_matrix does.
  chain[5]->get_world_matrix();
  chain[3]->set_const_matrix(&shared);
  EXPECT_TRUE(chain[3]->m_world_matrix_dirty);
  chain[5]->get_world_matrix();
  chain[3]->set_const_matrix(&shared);
  EXPECT_FALSE(chain[3]->m_world_matrix_dirty);

  // Colour transforms concatenate the same way; identity levels add nothing.
  cxform half;
  half.m_[0][0] = 0.5f;
  half.m_[0][1] = 10.0f;
  chain[1]->set_cxform(half);
  chain[4]->set_cxform(half);
  const cxform& world = chain[5]->get_world_cxform();
  // Two halves multiply to 0.25, while the untouched alpha row stays at 1.
  EXPECT_FLOAT_EQ(world.m_[0][0], 0.25f);
  EXPECT_FLOAT_EQ(world.m_[0][1], 15.0f);  // 10 + 0.5 · 10
  EXPECT_FLOAT_EQ(world.m_[3][0], 1.0f);

  // The lists own nothing, so they are emptied before the chain is released and no clip is left
  // pointing at a dead child.
  for (auto& c : chain) c->children.clear();
}

TEST_F(Character, NonFiniteWorldProductsBecomeZero) {
  smart_ptr<character> parent(instance(movie.get_ptr()));
  smart_ptr<character> child(instance(parent.get_ptr()));
  matrix huge;
  // 3e38 is still a valid float, but times 10 it passes the float limit of about 3.4e38 and
  // becomes infinite. The world matrix must store 0 instead, so that the infinity does not spread
  // to further products.
  huge.m_[0][0] = 3e38f;
  parent->set_matrix(huge);
  matrix more;
  more.m_[0][0] = 10.0f;
  child->set_matrix(more);
  EXPECT_EQ(child->get_world_matrix().m_[0][0], 0.0f);
}

TEST_F(Character, RecycleStartsANewLifeAndKeepsTheCallback) {
  smart_ptr<character> ch(instance(movie.get_ptr()));
  smart_ptr<character> other_parent(instance(movie.get_ptr()));
  int user = 0;
  ch->set_display_callback([](render_state&, void*) {}, &user);
  ch->set_member("_name", as_value("old"));
  ch->set_member("_x", as_value(5));
  ch->set_member("_alpha", as_value(50));
  ch->set_member("_visible", as_value(false));
  ch->set_depth(12);
  ch->set_clip_depth(20);
  ch->set_ratio(0.5f);
  effect fx;
  fx.m_blend_mode = 3;
  ch->set_const_effect(&fx);
  // Both caches are made fresh and the advance flag cleared, so that finding them set again
  // afterwards can only be the work of recycle.
  ch->get_world_matrix();
  ch->get_world_cxform();
  ch->set_need_advance(false);

  ch->recycle(other_parent.get_ptr(), 9);
  EXPECT_EQ(ch->get_id(), 9);
  EXPECT_EQ(ch->get_parent(), other_parent.get_ptr());
  EXPECT_EQ(ch->get_depth(), 0);
  EXPECT_EQ(ch->get_clip_depth(), 0);
  EXPECT_EQ(ch->get_ratio(), 0.0f);
  // Addresses are compared here: the recycled character must be back on the shared defaults, not
  // merely hold equal values of its own.
  EXPECT_EQ(&ch->get_name(), &character::empty_name());
  EXPECT_EQ(&ch->get_matrix(), &matrix::identity);
  EXPECT_EQ(&ch->get_cxform(), &cxform::identity);
  EXPECT_EQ(&ch->get_effect(), &effect::identity);
  EXPECT_TRUE(ch->get_visible());
  EXPECT_TRUE(ch->get_need_advance());
  EXPECT_TRUE(ch->m_world_matrix_dirty);
  EXPECT_TRUE(ch->m_world_cxform_dirty);
  EXPECT_FALSE(ch->m_has_mouse_handler);
  // The side record outlives the recycling because the callback and its user pointer are stored in
  // it.
  ASSERT_NE(ch->get_custom(), nullptr);
  EXPECT_EQ(ch->get_custom()->m_display_callback_user, &user);
  EXPECT_NE(ch->get_custom()->m_display_callback, nullptr);
}

TEST_F(Character, DefaultsOfAPlainInstance) {
  smart_ptr<character> ch(instance(movie.get_ptr()));
  kestrhost::LogCapture capture;
  EXPECT_EQ(ch->get_current_frame(), -1);
  EXPECT_EQ(ch->get_frame_count(), -1);
  EXPECT_EQ(ch->get_loading_frame(), -1);
  EXPECT_FALSE(ch->goto_frame(3));
  EXPECT_EQ(ch->get_movie_definition(), nullptr);
  EXPECT_EQ(ch->add_display_object(1, nullptr, nullptr, 1, false, nullptr, nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(ch->get_background_alpha(), 1.0f);
  EXPECT_EQ(ch->get_pixel_scale(), 1.0f);
  EXPECT_TRUE(ch->get_accept_anim_moves());
  EXPECT_TRUE(ch->is_enabled());
  EXPECT_FALSE(ch->has_keypress_event());
  EXPECT_EQ(ch->get_movie_width(), 0);
  // All the defaults so far are silent; the queries that follow give a neutral answer but log an
  // assert as well.
  EXPECT_TRUE(capture.lines().empty());

  EXPECT_EQ(ch->get_play_state(), character::STOP);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("ASSERT", "get_play_state"));
  capture.clear();
  EXPECT_EQ(ch->clone_display_object("x", 3), nullptr);
  EXPECT_STREQ(ch->get_variable("a.b"), "");
  EXPECT_EQ(ch->call_method("f", "%d", 1), nullptr);
  EXPECT_EQ(ch->call_method("f", nullptr, 0), bx_string());
  // One line for each of the four calls above.
  EXPECT_EQ(capture.lines().size(), 4u);

  // A plain instance has nothing to play, so one advance takes it off the list of those needing
  // more.
  ch->advance(0.1f);
  EXPECT_FALSE(ch->get_need_advance());
  EXPECT_TRUE(ch->is(AS_CHARACTER));
  EXPECT_TRUE(ch->is(AS_OBJECT));
  EXPECT_FALSE(movie->is(AS_GENERIC_CHARACTER));

  // The side record is made by the first own matrix; name and colour read as before.
  smart_ptr<character> fresh(instance(movie.get_ptr()));
  EXPECT_EQ(fresh->get_custom(), nullptr);
  matrix m;
  m.m_[0][2] = 40;
  fresh->set_matrix(m);
  ASSERT_NE(fresh->get_custom(), nullptr);
  EXPECT_EQ(fresh->get_name(), "");
  EXPECT_EQ(&fresh->get_cxform(), &cxform::identity);
  // The side record's own colour transform starts as the identity, even though get_cxform still
  // answers the shared one.
  EXPECT_EQ(fresh->get_custom()->m_cxform.m_[0][0], 1.0f);
  EXPECT_EQ(fresh->get_custom()->m_effect.m_filters.size(), 0);

  // Shared values: a null pointer asserts and changes nothing.
  capture.clear();
  fresh->set_const_matrix(nullptr);
  EXPECT_EQ(fresh->get_matrix().m_[0][2], 40.0f);
  EXPECT_TRUE(capture.contains("ASSERT", "set_const_matrix"));
}

namespace {

// Adds the two bracket calls to the recorded list, so their order against the callback can be
// checked.
class CallbackHandler : public kestrtest::RecordingRenderHandler {
 public:
  void begin_display_callback() override { calls.push_back("begin_display_callback"); }
  void end_display_callback() override { calls.push_back("end_display_callback"); }
};

// Carries what the callback saw back to the test. The count of handler calls made so far tells
// where between the brackets it ran.
struct SeenPlacement {
  character* ch = nullptr;
  float tx = 0;
  float alpha = 0;
  std::vector<std::string>* calls = nullptr;
  size_t calls_at_callback = 0;
};

}  // namespace

TEST_F(Character, DisplayCallbackGetsTheWorldPlacementBetweenTheHandlerBrackets) {
  CallbackHandler handler;
  kestrtest::InstalledRenderHandler installed(&handler);
  smart_ptr<character> parent(instance(movie.get_ptr()));
  smart_ptr<character> ch(instance(parent.get_ptr()));
  parent->set_member("_x", as_value(10));
  ch->set_member("_x", as_value(5));
  parent->set_member("_alpha", as_value(50));
  SeenPlacement seen;
  seen.calls = &handler.calls;
  // The lambda captures nothing, so that it can serve as a plain function pointer; its results
  // travel through the user pointer, and seen must outlive the display call.
  ch->set_display_callback(
      [](render_state& state, void* user) {
        SeenPlacement* s = static_cast<SeenPlacement*>(user);
        s->ch = state.m_character;
        s->tx = state.m_matrix.m_[0][2];
        s->alpha = state.m_cxform.m_[3][0];
        s->calls_at_callback = s->calls->size();
      },
      &seen);
  ch->display();  // a plain instance draws its definition, then calls back
  EXPECT_EQ(seen.ch, ch.get_ptr());
  // Parent and child shifts add up: (10 + 5) · 20 = 300 twips. The alpha is the parent's alone, as
  // the child keeps the identity.
  EXPECT_EQ(seen.tx, 300.0f);
  EXPECT_EQ(seen.alpha, 0.5f);
  // One call so far means that the begin bracket has been recorded and the end bracket has not.
  EXPECT_EQ(seen.calls_at_callback, 1u);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"begin_display_callback", "end_display_callback"}));
}

namespace {

// Movie clips store the drag state back through the root movie to the stage.
class draggable : public character {
 public:
  draggable(player* p, character* parent) : character(p, parent, 4, KIND_SPRITE) {}
  void set_drag_state(const drag_state& state) override { get_root_movie()->set_drag_state(state); }
};

}  // namespace

// Drag steps against the stage's drag state, which the root movie's stand-in keeps.
TEST_F(Character, DraggingFollowsTheMouse) {
  smart_ptr<character> parent(instance(movie.get_ptr()));
  matrix scaled;
  // A scaled and shifted parent keeps local and world coordinates apart, so a mix-up between them
  // shows in the numbers below.
  scaled.m_[0][0] = scaled.m_[1][1] = 2.0f;
  scaled.m_[0][2] = 1000.0f;
  parent->set_matrix(scaled);
  smart_ptr<character> ch(new (swf::MEMHINT_DEFAULT) draggable(p.get_ptr(), parent.get_ptr()));
  matrix start;
  start.m_[0][2] = 100;
  start.m_[1][2] = 60;
  ch->set_matrix(start);

  // Not the dragged one: nothing moves and nothing is flagged.
  ch->set_need_advance(false);
  ch->do_mouse_drag();
  EXPECT_FALSE(ch->get_need_advance());

  movie->drag.m_character = ch.get_ptr();
  movie->mouse_x = 30;
  movie->mouse_y = 40;
  // The first step only records where the mouse and the character started; movement is measured
  // from there.
  ch->do_mouse_drag();
  EXPECT_TRUE(ch->get_need_advance());
  EXPECT_EQ(ch->get_matrix().m_[0][2], 100.0f);  // no jump at the first step
  EXPECT_EQ(ch->get_matrix().m_[1][2], 60.0f);
  EXPECT_TRUE(movie->drag.m_origin_set);
  movie->mouse_x = 40;
  movie->mouse_y = 45;
  ch->do_mouse_drag();
  // The mouse went 10 pixels right and 5 down, or 200 and 100 twips, so 100 becomes 300 and 60
  // becomes 160. The parent's scale of 2 does not halve the distance.
  EXPECT_EQ(ch->get_matrix().m_[0][2], 300.0f);  // the mouse's own distance, whatever the parent's scale
  EXPECT_EQ(ch->get_matrix().m_[1][2], 160.0f);

  // Lock centre: the origin sits under the mouse.
  movie->drag = character::drag_state();
  movie->drag.m_character = ch.get_ptr();
  movie->drag.m_lock_center = true;
  ch->do_mouse_drag();
  // The mouse at 40, 45 pixels is 800, 900 in twips.
  EXPECT_EQ(ch->get_world_matrix().m_[0][2], 800.0f);
  EXPECT_EQ(ch->get_world_matrix().m_[1][2], 900.0f);
  EXPECT_EQ(ch->get_matrix().m_[0][2], -100.0f);  // (800 - 1000) / 2
  // Lock centre follows the mouse's position itself and needs no starting point.
  EXPECT_FALSE(movie->drag.m_origin_set);

  // Bounds (0, 0, 100, 50) pixels.
  movie->drag.m_bound = true;
  movie->drag.m_bound_x0 = 0;
  movie->drag.m_bound_y0 = 0;
  movie->drag.m_bound_x1 = 100;
  movie->drag.m_bound_y1 = 50;
  movie->mouse_x = 5000;
  movie->mouse_y = 5000;
  ch->do_mouse_drag();
  // The bound applies to the local position in the parent's coordinates, 100 · 20 = 2000 and 50 ·
  // 20 = 1000, not to the world position, which is 2 · 2000 + 1000 = 5000 here.
  EXPECT_EQ(ch->get_matrix().m_[0][2], 2000.0f);
  EXPECT_EQ(ch->get_matrix().m_[1][2], 1000.0f);
  movie->mouse_x = -5000;
  movie->mouse_y = -5000;
  ch->do_mouse_drag();
  EXPECT_EQ(ch->get_matrix().m_[0][2], 0.0f);
  EXPECT_EQ(ch->get_matrix().m_[1][2], 0.0f);
}

TEST_F(Character, QueriesWithoutAParentAnswerWithoutFailing) {
  smart_ptr<character> orphan(instance(nullptr));
  kestrhost::LogCapture capture;
  // Starting at 7 shows that the call writes zeros rather than leaving its outputs alone.
  int x = 7, y = 7, buttons = 7;
  orphan->get_mouse_state(&x, &y, &buttons);
  EXPECT_EQ(x + y + buttons, 0);
  EXPECT_EQ(orphan->get_root_movie(), nullptr);
  character::drag_state state;
  orphan->get_drag_state(&state);
  EXPECT_EQ(state.m_character, nullptr);
  // Has no root to ask for a drag state, and must return without following a null pointer.
  orphan->do_mouse_drag();
  EXPECT_TRUE(capture.contains("ASSERT", "get_root_movie"));
  EXPECT_EQ(orphan->find_exported_resource("x"), nullptr);
}
