/*
 * Checks how a definition becomes placed instances: the base defaults, a bitmap definition's
 * bounds, hit area and drawing, and the class lookup that gives an instance its prototype and runs
 * its constructor. The fixture supplies the player and a root movie that parents the instances.
 * Drawing is observed through a recording handler, asserts through a log capture, and constructor
 * runs through a static list that outlives each test. Bounds, hit points and matrix translations
 * are in twips, 20 to a pixel, while script properties such as _x take pixels.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <vector>

#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/display/generic_character.h"
#include "swfcore/rect.h"
#include "swfcore/render.h"

using namespace swfcore;
using kestrtest::InstalledRenderHandler;
using kestrtest::RecordedBitmap;
using kestrtest::RecordingRenderHandler;
using scripttest::root_movie;
using scripttest::ScriptFixture;

namespace {

class CharacterDef : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // The base SetUp has to run first, since the movie is built on its player.
    movie = new (swf::MEMHINT_DEFAULT) root_movie(p.get_ptr());
  }
  void TearDown() override {
    // Let go before the base teardown, the reverse of the order in SetUp.
    movie = nullptr;
    ScriptFixture::TearDown();
  }
  smart_ptr<root_movie> movie;
};

// Constructor calls land here because the native function is a plain function with no test object
// to write to. The pointers hold no reference, so compare them only while the characters are
// alive.
std::vector<as_object*>& constructed() {
  static std::vector<as_object*> s_this;
  return s_this;
}

void record_construction(const fn_call& fn) { constructed().push_back(fn.this_ptr); }

// A definition whose movie names an ActionScript class for it.
class classed_def : public character_def {
 public:
  explicit classed_def(player* p) : character_def(p) {}
  // Counts each question, so a test can tell a lookup in the movie from a constructor that was
  // already registered. A null answer means that the movie names no class.
  as_function* instanciate_class(character*) override {
    ++asked;
    return answer;
  }
  // Holds no reference; the test must keep the function alive as long as the definition may hand
  // it out.
  as_function* answer = nullptr;
  int asked = 0;
};

}  // namespace

TEST_F(CharacterDef, BaseDefaultsAndPlainInstances) {
  // Capturing starts before the definition is made, so the empty log below covers the constructor
  // too.
  kestrhost::LogCapture capture;
  smart_ptr<character_def> def(new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr()));
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(def->get_id(), -1);
  EXPECT_TRUE(def->is(AS_CHARACTER_DEF));
  EXPECT_FALSE(def->is(AS_OBJECT));
  EXPECT_FALSE(def->point_test_local(0, 0));
  EXPECT_EQ(def->instanciate_class(nullptr), nullptr);
  // The arguments run x_min, x_max, y_min, y_max, so the 2 is the x_max that must survive the base
  // get_bound, which asserts and writes nothing.
  rect r(1, 2, 3, 4);
  def->get_bound(&r);
  EXPECT_EQ(r.m_x_max, 2.0f);  // left alone
  EXPECT_TRUE(capture.contains("ASSERT", "get_bound"));
  def->csm_textsetting(nullptr, 37);
  EXPECT_TRUE(capture.contains("ASSERT", "csm_textsetting"));

  // A plain instance comes from the player with class number 3 and no advance needed.
  smart_ptr<character> ch(def->create_character_instance(movie.get_ptr(), 12));
  ASSERT_NE(ch.get_ptr(), nullptr);
  EXPECT_TRUE(ch->is(AS_GENERIC_CHARACTER));
  EXPECT_TRUE(ch->is(AS_CHARACTER));
  EXPECT_EQ(ch->get_kind(), character::KIND_GENERIC);
  EXPECT_EQ(ch->get_id(), 12);
  EXPECT_EQ(ch->get_parent(), movie.get_ptr());
  EXPECT_FALSE(ch->get_need_advance());
  EXPECT_EQ(ch->get_character_def(), def.get_ptr());
  // One count is the local smart pointer, the other the instance's.
  EXPECT_EQ(def->get_ref_count(), 2);  // the instance holds its definition

  // Earlier asserts are dropped so that only the null player can account for the next match.
  capture.clear();
  smart_ptr<character_def> orphan(new (swf::MEMHINT_DEFAULT) character_def(nullptr));
  EXPECT_TRUE(capture.contains("ASSERT", "character_def"));
}

TEST_F(CharacterDef, BitmapCharacterBoundsHitsAndDrawing) {
  smart_ptr<bitmap_info> texture(new (swf::MEMHINT_DEFAULT) RecordedBitmap(64, 32));
  smart_ptr<bitmap_character> def(new (swf::MEMHINT_DEFAULT) bitmap_character(p.get_ptr(), texture.get_ptr()));
  EXPECT_TRUE(def->is(AS_BITMAP_CHARACTER));
  EXPECT_TRUE(def->is(AS_CHARACTER_DEF));
  EXPECT_FALSE(def->is(AS_FONT));
  rect bound;
  // The texture's 64 by 32 pixels become 64 · 20 = 1280 by 32 · 20 = 640 twips.
  def->get_bound(&bound);
  EXPECT_EQ(bound.m_x_min, 0.0f);
  EXPECT_EQ(bound.m_x_max, 1280.0f);
  EXPECT_EQ(bound.m_y_min, 0.0f);
  EXPECT_EQ(bound.m_y_max, 640.0f);
  EXPECT_EQ(def->get_bitmap_info(), texture.get_ptr());

  smart_ptr<character> ch(def->create_character_instance(movie.get_ptr(), 3));
  EXPECT_TRUE(ch->hit_test(1280, 320));  // on the right edge
  EXPECT_FALSE(ch->hit_test(1281, 320));
  EXPECT_TRUE(ch->hit_test(0, 0));
  EXPECT_FALSE(ch->hit_test(-1, 0));
  // Ten pixels move the shape by 200 twips: parent point 1480 is local 1280, still on the edge,
  // and parent point 0 is local -200, outside.
  ch->set_member("_x", as_value(10));  // points are in the parent's coordinates
  EXPECT_FALSE(ch->hit_test(0, 0));
  EXPECT_TRUE(ch->hit_test(1480, 640));
  EXPECT_EQ(ch->get_topmost_mouse_entity(1480, 640), ch.get_ptr());
  EXPECT_EQ(ch->get_width(), 1280.0f);

  // Without a handler nothing is drawn; with one, one quad through the world placement.
  movie->set_member("_y", as_value(5));
  cxform tint;
  // Rows are red, green, blue and alpha; column 0 is the multiplier and column 1 the added term.
  tint.m_[1][0] = 0.5f;
  tint.m_[3][0] = 0.25f;
  movie->set_cxform(tint);
  ch->display();
  RecordingRenderHandler handler;
  // Declared after the handler, so it is destroyed first, while the handler still exists.
  InstalledRenderHandler installed(&handler);
  ch->display();
  ASSERT_EQ(handler.calls, (std::vector<std::string>{"draw_bitmap"}));
  const kestrtest::DrawnBitmap& drawn = handler.drawn[0];
  // The x shift is the instance's own 10 pixels and the y shift the movie's 5, which shows that
  // both placements are joined.
  EXPECT_EQ(drawn.m.m_[0][2], 200.0f);
  EXPECT_EQ(drawn.m.m_[1][2], 100.0f);
  EXPECT_EQ(drawn.m.m_[0][0], 1.0f);
  EXPECT_EQ(drawn.bitmap, texture.get_ptr());
  EXPECT_EQ(drawn.coords.m_x_max, 1280.0f);
  EXPECT_EQ(drawn.coords.m_y_max, 640.0f);
  EXPECT_EQ(drawn.uv.m_x_min, 0.0f);
  EXPECT_EQ(drawn.uv.m_x_max, 1.0f);
  EXPECT_EQ(drawn.uv.m_y_min, 0.0f);
  EXPECT_EQ(drawn.uv.m_y_max, 1.0f);
  // Products are truncated: 255 · 0.5 = 127.5 gives 127, and 255 · 0.25 = 63.75 gives 63.
  EXPECT_EQ(drawn.color.m_r, 255);
  EXPECT_EQ(drawn.color.m_g, 127);
  EXPECT_EQ(drawn.color.m_b, 255);
  EXPECT_EQ(drawn.color.m_a, 63);
}

TEST_F(CharacterDef, EmptyBitmapsWithAndWithoutAHandler) {
  // Made with no handler installed, the empty bitmap has no size; made under the recording handler
  // further down, it spans 40 twips, or 2 pixels, each way.
  smart_ptr<bitmap_info> bogus(render::create_bitmap_info_empty());
  EXPECT_EQ(bogus->get_width(), 0);
  smart_ptr<bitmap_character> from_bogus(new (swf::MEMHINT_DEFAULT) bitmap_character(p.get_ptr(), bogus.get_ptr()));
  rect bound;
  from_bogus->get_bound(&bound);
  EXPECT_EQ(bound.m_x_max, 0.0f);

  RecordingRenderHandler handler;
  InstalledRenderHandler installed(&handler);
  smart_ptr<bitmap_info> empty(render::create_bitmap_info_empty());
  smart_ptr<bitmap_character> from_empty(new (swf::MEMHINT_DEFAULT) bitmap_character(p.get_ptr(), empty.get_ptr()));
  from_empty->get_bound(&bound);
  EXPECT_EQ(bound.m_x_max, 40.0f);
  EXPECT_EQ(bound.m_y_max, 40.0f);
}

TEST_F(CharacterDef, RegisteredClassGivesThePrototypeAndRunsTheConstructor) {
  // The list is static and may still hold entries from an earlier run in the same process.
  constructed().clear();
  smart_ptr<classed_def> def(new (swf::MEMHINT_DEFAULT) classed_def(p.get_ptr()));
  smart_ptr<character> ch(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 2, character::KIND_SPRITE));

  // A value that is not a function registers nothing; the movie is asked and has none.
  def->set_registered_class_constructor(as_value(5));
  EXPECT_EQ(def->get_registered_class_constructor(), nullptr);
  def->instanciate_registered_class(ch.get_ptr());
  EXPECT_EQ(def->asked, 1);
  EXPECT_TRUE(constructed().empty());
  EXPECT_EQ(ch->get_proto(), nullptr);

  smart_ptr<as_c_function> ctor(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &record_construction));
  ctor->m_prototype->set_member("greeting", as_value("hello"));
  def->set_registered_class_constructor(as_value(static_cast<as_object*>(ctor.get_ptr())));
  EXPECT_EQ(def->get_registered_class_constructor(), ctor.get_ptr());
  def->instanciate_registered_class(ch.get_ptr());
  EXPECT_EQ(def->asked, 1);  // a live registration is not asked again
  ASSERT_EQ(constructed().size(), 1u);
  EXPECT_EQ(constructed()[0], ch.get_ptr());
  as_value greeting;
  // The instance was never given this member itself, so finding it proves that the constructor's
  // prototype was linked in.
  EXPECT_TRUE(ch->get_member(bx_stringi("greeting"), &greeting));
  EXPECT_STREQ(greeting.to_string(), "hello");
  EXPECT_EQ(ch->m_this_ptr.get_ptr(), ch.get_ptr());

  // The registration is weak: once the constructor dies the movie is asked again.
  ctor = nullptr;
  // Clears the instance's constructor slot, then marks and sweeps the player's heap, so that no
  // strong reference keeps the old function alive.
  ch->set_ctor(as_value());
  p->set_as_garbage();
  p->clear_garbage();
  smart_ptr<as_c_function> from_movie(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &record_construction));
  // Only the movie can supply this function, as it is never registered; the second construction
  // therefore proves the fallback.
  def->answer = from_movie.get_ptr();
  smart_ptr<character> second(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 3, character::KIND_SPRITE));
  def->instanciate_registered_class(second.get_ptr());
  EXPECT_EQ(def->asked, 2);
  ASSERT_EQ(constructed().size(), 2u);
  EXPECT_EQ(constructed()[1], second.get_ptr());
}
