/*
 * Exercises the recycling of character instances: an instance reported as unused loses its weak
 * links, and the poolable kinds are emptied and kept for a later create call. The pool tests hand
 * an instance back with notify_unused_instance and then compare pool size, heap entries and
 * reference counts, since pool and heap each hold their own reference. The remaining tests use the
 * same fixture for the definition library, the stage object, the verbose switches and the render
 * cache.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <string>

#include "script_fixture.h"
#include "swfcore/as/as_stage.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/display/generic_character.h"
#include "swfcore/player_hooks.h"
#include "swfcore/render/render_cache.h"

using namespace swfcore;
using scripttest::root_movie;
using scripttest::ScriptFixture;

namespace {

class InstancePool : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    movie = new (swf::MEMHINT_DEFAULT) root_movie(p.get_ptr());
    // Being a member of the global object keeps the movie, and whatever is stored on it, reachable
    // when collect() sweeps.
    p->get_global()->set_member("movie", as_value(movie.get_ptr()));
    shape = new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr());
    other = new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr());
  }
  void TearDown() override {
    // The references go before the base class tears down the player these objects were made for.
    // Resetting the hooks keeps a verbose switch set in one test from reaching the next.
    movie = nullptr;
    shape = nullptr;
    other = nullptr;
    reset_player_hooks();
    ScriptFixture::TearDown();
  }
  // Runs over the whole heap instead of stopping at the first match, so an object entered twice
  // gives 2.
  int heap_count(as_object* o) const {
    int n = 0;
    for (int i = 0; i < p->m_heap.size(); ++i) n += p->m_heap[i].get_ptr() == o;
    return n;
  }
  // The order matters: set_as_garbage begins a new round in which reached objects get the current
  // stamp, and clear_garbage then drops from the heap what was not reached.
  void collect() {
    p->set_as_garbage();
    p->clear_garbage();
  }

  smart_ptr<root_movie> movie;
  smart_ptr<character_def> shape, other;
};

}  // namespace

TEST_F(InstancePool, AnyDefinitionReusesThePooledInstance) {
  character* first = p->create_generic_character(shape.get_ptr(), movie.get_ptr(), 5);
  // Taken before the instance is given back, to show that links from the first life are cut
  // although the object itself survives in the pool.
  weak_ptr<character> old_link(first);
  // The member, the position and the depth each leave a trace that the reuse has to remove; all
  // three are checked after the second create call.
  first->set_member("x", as_value(1));
  first->set_member("_x", as_value(3));
  first->set_depth(20);
  p->notify_unused_instance(first);
  EXPECT_EQ(old_link.get_ptr(), nullptr);  // old references cannot reach the new life
  ASSERT_EQ(p->m_generic_pool.size(), 1);
  EXPECT_EQ(static_cast<generic_character*>(first)->get_character_def(), nullptr);
  EXPECT_EQ(shape->get_ref_count(), 1);  // the pool gave the definition up

  // Definition, parent and id all differ from the first call, so a value left over from the first
  // life would show.
  character* again = p->create_generic_character(other.get_ptr(), nullptr, 9);
  EXPECT_EQ(again, first);
  EXPECT_EQ(p->m_generic_pool.size(), 0);
  EXPECT_EQ(again->get_character_def(), other.get_ptr());
  EXPECT_EQ(again->get_id(), 9);
  EXPECT_EQ(again->get_parent(), nullptr);
  EXPECT_EQ(again->get_depth(), 0);
  // Compares addresses, not contents: the reused instance must refer to the shared identity matrix
  // and keep none of its own.
  EXPECT_EQ(&again->get_matrix(), &matrix::identity);
  as_value v;
  EXPECT_FALSE(again->get_member(bx_stringi("x"), &v));
  EXPECT_EQ(again->m_members.size(), 0);
  EXPECT_EQ(again->get_alive_stamp(), p->get_current_stamp());
  EXPECT_EQ(heap_count(again), 1);  // still in the heap: not added twice

  // The pool is the last holder; an empty pool makes a fresh instance.
  character* fresh = p->create_generic_character(shape.get_ptr(), nullptr, 1);
  // The heap still holds the reused instance, so the allocator cannot hand out its address again
  // and the comparison is reliable.
  EXPECT_NE(fresh, again);
}

TEST_F(InstancePool, ACollectedPooledInstanceReentersTheHeapOnce) {
  character* ch = p->create_generic_character(shape.get_ptr(), movie.get_ptr(), 5);
  p->notify_unused_instance(ch);
  collect();  // nothing reaches it but the pool
  EXPECT_EQ(heap_count(ch), 0);
  ASSERT_EQ(p->m_generic_pool.size(), 1);
  // The one reference left is the pool's, as the sweep dropped the heap's.
  EXPECT_EQ(ch->get_ref_count(), 1);

  character* back = p->create_generic_character(shape.get_ptr(), movie.get_ptr(), 6);
  EXPECT_EQ(back, ch);
  EXPECT_EQ(heap_count(back), 1);
  EXPECT_EQ(back->get_ref_count(), 1);  // the heap's
  // Gives the instance a path from the global object through the movie. Without it the next sweep
  // would take it out of the heap as the first one did.
  movie->set_member("child", as_value(back));
  collect();
  EXPECT_EQ(heap_count(back), 1);  // alive again, reached from the global object
}

TEST_F(InstancePool, ButtonsAreNeverPooledAndMoviesKeepTheirDefinition) {
  smart_ptr<character> button(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 4, character::KIND_BUTTON));
  weak_ptr<character> link(button.get_ptr());
  button->set_member("x", as_value(1));
  p->notify_unused_instance(button.get_ptr());
  // Sizes are not negative, so a sum of 0 proves that each of the three pools is empty.
  EXPECT_EQ(p->m_generic_pool.size() + p->m_sprite_pool.size() + p->m_edit_text_pool.size(), 0);
  // Weak links are cut even for a kind that is not pooled, while its members stay.
  EXPECT_EQ(link.get_ptr(), nullptr);
  EXPECT_EQ(button->m_members.size(), 1);  // nothing more happens to it

  smart_ptr<character> clip(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 4, character::KIND_SPRITE));
  clip->set_member("x", as_value(1));
  p->notify_unused_instance(clip.get_ptr());
  ASSERT_EQ(p->m_sprite_pool.size(), 1);
  EXPECT_EQ(p->m_sprite_pool[0].get_ptr(), clip.get_ptr());
  EXPECT_EQ(clip->m_members.size(), 0);

  p->clear_unused_instances();
  EXPECT_EQ(p->m_sprite_pool.size(), 0);
}

// After its members are gone, what the pooled instance still reaches (its prototype) loses
// the references back to it.
TEST_F(InstancePool, APooledInstanceLosesItsBackReferences) {
  character* ch = p->create_generic_character(shape.get_ptr(), movie.get_ptr(), 5);
  smart_ptr<as_object> holder(object());
  // Builds a cycle: the instance reaches the holder as its prototype, and the holder reaches the
  // instance through "back".
  holder->set_member("back", as_value(ch));
  ch->m_proto = holder.get_ptr();
  p->notify_unused_instance(ch);
  as_value v;
  // The member is still found; its value alone has become undefined.
  EXPECT_TRUE(holder->get_member(bx_stringi("back"), &v));
  EXPECT_TRUE(v.is_undefined());
}

TEST_F(InstancePool, NullDefinitionMakesNoInstance) {
  kestrhost::LogCapture capture;
  const int heap = p->m_heap.size();
  EXPECT_EQ(p->create_generic_character(nullptr, movie.get_ptr(), 1), nullptr);
  EXPECT_TRUE(capture.contains("ASSERT", "create_generic_character"));
  EXPECT_EQ(p->m_heap.size(), heap);
  // Not even from a pool.
  p->notify_unused_instance(p->create_generic_character(shape.get_ptr(), nullptr, 2));
  // A pooled instance is available now, and the pool size of 1 below shows that the refused call
  // did not use it up.
  EXPECT_EQ(p->create_generic_character(nullptr, movie.get_ptr(), 1), nullptr);
  EXPECT_EQ(p->m_generic_pool.size(), 1);
}

// The shape is held by the fixture and the library, so clearing reports it with a count of 2. The
// definition under "alone.swf" has the library as its one holder and must not appear in the
// output.
TEST_F(InstancePool, LibraryClearReportsSharedDefinitions) {
  (*p->get_chardef_library()).add(bx_stringi("menu.swf"), shape);
  (*p->get_chardef_library()).add(bx_stringi("alone.swf"), smart_ptr<character_def>(
                                                                new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr())));
  smart_ptr<character_def> found;
  EXPECT_TRUE(p->get_chardef_library()->get(bx_stringi("MENU.SWF"), &found));
  EXPECT_EQ(found.get_ptr(), shape.get_ptr());
  // This reference would raise the reported count to 3.
  found = nullptr;
  testing::internal::CaptureStdout();
  p->clear_library();
  const std::string out = testing::internal::GetCapturedStdout();
  char expected[160];
  std::snprintf(expected, sizeof(expected),
                "memory leaks is found out: on exit movie_definition_sub ref_count > 1\nthis = 0x%p, ref_count = 2\n",
                static_cast<void*>(shape.get_ptr()));
  EXPECT_EQ(out, expected);
  EXPECT_EQ(p->get_chardef_library()->size(), 0);
  EXPECT_EQ(shape->get_ref_count(), 1);
}

TEST_F(InstancePool, TheStageObject) {
  as_stage* stage = p->get_stage();
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->is(AS_STAGE));
  EXPECT_TRUE(stage->is(AS_OBJECT));
  EXPECT_FALSE(stage->is(AS_CHARACTER));
  // Starts from the base pointer, so the cast has to find the stage type at run time.
  EXPECT_EQ(cast_to<as_stage>(static_cast<as_object*>(stage)), stage);
  as_value v;
  // Stored members are never read through its lookup, the construction's included.
  EXPECT_EQ(stage->m_members.size(), 2);
  stage->set_member("scaleMode", as_value("noScale"));
  EXPECT_EQ(stage->m_members.size(), 3);
  EXPECT_FALSE(stage->get_member(bx_stringi("scaleMode"), &v));
  EXPECT_FALSE(stage->get_member(bx_stringi("addProperty"), &v));  // nor the Object built-ins
  EXPECT_EQ(heap_count(stage), 1);
  collect();
  EXPECT_EQ(heap_count(stage), 0);  // not a member of the global object
  // The player keeps its own hold on the stage, so leaving the heap does not end it.
  EXPECT_EQ(p->get_stage(), stage);
}

TEST_F(InstancePool, VerboseSwitchesAndRenderCacheValidity) {
  EXPECT_FALSE(get_verbose_parse());
  p->verbose_parse(true);
  p->verbose_action(true);
  EXPECT_TRUE(get_verbose_parse());
  EXPECT_TRUE(get_verbose_action());
  reset_player_hooks();
  EXPECT_FALSE(get_verbose_action());

  // Without glyph caches a recording stays valid; the check refreshes the world placement.
  smart_ptr<character> text(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 3, 32));
  // Moves the character, so that the flags checked below show whether is_valid brought its world
  // placement up to date.
  text->set_member("_x", as_value(2));
  render_cache cache;
  EXPECT_TRUE(cache.is_valid(text.get_ptr()));
  EXPECT_FALSE(text->m_world_matrix_dirty);
  EXPECT_FALSE(text->m_world_cxform_dirty);
  EXPECT_EQ(cache.m_glyph_cache_generation, 0u);
}
