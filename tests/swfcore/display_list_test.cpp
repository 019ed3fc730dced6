/*
 * Drives a display_list through a real sprite and checks its ordering, lookups, replacement,
 * removal, advancing and render calls. The fixture builds a stage, a root movie sprite whose list
 * is under test, and the definitions that pictures and empty clips are made from. Children stand
 * in ascending depth, and an index means a place in that order. A picture carries its depth as the
 * x of its matrix, which lets the drawing tests turn recorded bitmaps back into depths. Those
 * tests compare the whole call sequence, so the handler's two records have to be emptied together
 * between drawings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/display/display_list.h"
#include "swfcore/display/generic_character.h"
#include "swfcore/display/root.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/display/sprite_instance.h"

using namespace swfcore;
using kestrtest::InstalledRenderHandler;
using kestrtest::RecordedBitmap;
using kestrtest::RecordingRenderHandler;

namespace {

// A child that records its advances and may act on its list while advancing.
class probe : public character {
 public:
  // The log is borrowed, so the vector has to outlive the probe's last advance. The id passed here
  // is the number that lands in it.
  probe(player* p, character* parent, int id, std::vector<int>* log) : character(p, parent, id, KIND_BUTTON), m_log(log) {}
  void advance(float) override {
    // Logging comes before the hook, so a probe that edits the list is recorded ahead of anything
    // its edit causes.
    m_log->push_back(get_id());
    // The hook is optional, and calling an empty std::function would throw.
    if (on_advance) on_advance();
  }
  std::vector<int>* m_log;
  std::function<void()> on_advance;
};

class DisplayList : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    // The base goes first because the objects below are built on the inherited p.
    ScriptFixture::SetUp();
    stage = new (swf::MEMHINT_DEFAULT) root(p.get_ptr());
    empty = new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr);
    // Has no parent of its own and becomes the root movie; its display list is the one list()
    // hands out.
    parent = p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), nullptr, -1);
    stage->set_root_movie(parent.get_ptr());
    texture = new (swf::MEMHINT_DEFAULT) RecordedBitmap(1, 1);
    picture = new (swf::MEMHINT_DEFAULT) bitmap_character(p.get_ptr(), texture.get_ptr());
  }
  void TearDown() override {
    // Children leave while their parent and the stage are still held, and the base is torn down
    // last because these objects were built on its p.
    parent->clear_display_objects();
    parent = nullptr;
    stage = nullptr;
    ScriptFixture::TearDown();
  }

 public:
  // Public because the mask cases call the helpers through a DisplayList pointer, and a class
  // derived from the fixture may not reach protected members that way. The reference is valid only
  // while parent is held.
  display_list& list() { return parent->get_display_list(); }
  // A picture child whose drawing shows its depth as the x of its matrix.
  character* add_picture(int depth, int clip_depth = 0, bool replace = false) {
    // The depth doubles as the character id, so a picture added at depth 4 also has id 4.
    smart_ptr<character> ch(picture->create_character_instance(parent.get_ptr(), depth));
    list().add_display_object(ch.get_ptr(), depth, replace, nullptr, nullptr, nullptr, 0.0f,
                              static_cast<uint16_t>(clip_depth));
    matrix m;
    // The same matrix element that drawing() reads back. It is set after the add, which was given
    // no matrix.
    m.m_[0][2] = static_cast<float>(depth);
    ch->set_matrix(m);
    // The local smart pointer ends here, so the result is borrowed from the list and is good only
    // while something else holds the child.
    return ch.get_ptr();
  }
  character* add_clip(int depth, const char* name = "", bool replace = false) {
    smart_ptr<character> ch(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), parent.get_ptr(), depth));
    // The name has to be set before the add, because the list files a child under the name it has
    // on arrival.
    ch->set_name(bx_string(name));
    list().add_display_object(ch.get_ptr(), depth, replace, nullptr, nullptr, nullptr, 0.0f, 0);
    return ch.get_ptr();
  }
  // The handler's calls with each drawn bitmap as "draw <depth>".
  std::vector<std::string> drawing(const RecordingRenderHandler& h) {
    std::vector<std::string> out;
    // Moves on only at a draw_bitmap call, pairing the n-th such call with the n-th entry of
    // drawn. Clearing calls without drawn would shift the pairs and give wrong depths.
    size_t drawn = 0;
    for (const std::string& call : h.calls) {
      if (call == "draw_bitmap") {
        out.push_back("draw " + std::to_string(static_cast<int>(h.drawn[drawn++].m.m_[0][2])));
      } else {
        out.push_back(call);
      }
    }
    return out;
  }

  // TearDown releases stage and parent itself; the other three go when the fixture object is
  // destroyed.
  smart_ptr<root> stage;
  smart_ptr<sprite_definition> empty;
  smart_ptr<sprite_instance> parent;
  smart_ptr<bitmap_info> texture;
  smart_ptr<bitmap_character> picture;
};

TEST_F(DisplayList, BinarySearchAndHighestDepth) {
  // An empty list gives 0 as the insertion place, 16384 as the highest depth, and false from
  // advance because nothing needs it.
  EXPECT_EQ(list().find_display_index(7), 0);
  EXPECT_EQ(list().get_highest_depth(), 16384);
  EXPECT_FALSE(list().advance(0.1f));
  for (int depth : {2, 4, 9}) add_picture(depth);
  add_picture(4);
  add_picture(4);
  // The depths are now 2, 4, 4, 4, 9. find_display_index gives the first place whose depth is not
  // below the one asked for, get_display_index the same place or -1 without an exact match. Depth
  // 5 lies past the run of fours, so it gives 4 and -1; depth 10 gives 5, the size.
  struct {
    int depth, index, exact;
  } cases[] = {{1, 0, -1}, {2, 0, 0}, {3, 1, -1}, {4, 1, 1}, {5, 4, -1}, {9, 4, 4}, {10, 5, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(list().find_display_index(c.depth), c.index) << c.depth;
    EXPECT_EQ(list().get_display_index(c.depth), c.exact) << c.depth;
  }
  EXPECT_EQ(list().get_highest_depth(), 16384);
  // The result is one above the topmost child, but not less than 16384: a top depth of 9 still
  // gave 16384, and 20000 gives 20001.
  add_picture(20000);
  EXPECT_EQ(list().get_highest_depth(), 20001);
  // Larger lists: every depth is found at the first of its run.
  list().clear();
  for (int depth = 1; depth <= 37; ++depth) add_picture(depth * 3);
  for (int depth = 0; depth <= 115; ++depth) {
    // The depths are 3, 6, up to 111, so the place is the depth divided by 3, rounded up, less
    // one: depth 7 gives 9 / 3 - 1 = 2. Depth 0 would come out as -1 without the first branch, and
    // 115 as 38 without the cap at the size, 37.
    int expected = depth <= 3 ? 0 : (depth + 2) / 3 - 1;
    if (expected > 37) expected = 37;
    EXPECT_EQ(list().find_display_index(depth), expected) << depth;
  }
}

TEST_F(DisplayList, AddReplaceMoveAndRemoval) {
  character* first = add_clip(3, "a");
  character* second = add_clip(3, "b");  // no replace flag: both stay, the new one first
  ASSERT_EQ(list().size(), 2);
  EXPECT_EQ(list().get_character(0), second);
  EXPECT_EQ(list().get_character(1), first);
  EXPECT_EQ(list().get_character_at_depth(3), second);

  // The replace flag sends the child at the depth through the removal protocol: it is
  // unloaded, its depth reads 0 and it goes back to the pool.
  const int pooled = p->m_sprite_pool.size();
  add_clip(3, "c", true);
  EXPECT_EQ(list().size(), 2);
  EXPECT_EQ(p->m_sprite_pool.size(), pooled + 1);
  // Only the first child of the run at depth 3 was replaced, which is the later added "b"; "a"
  // stays.
  EXPECT_EQ(list().get_character_by_name(bx_string("a")), first);
  EXPECT_EQ(list().get_character_by_name(bx_string("b")), nullptr);

  // Replacing a child that has its own scaled matrix, giving none: the new child shows a
  // copy of it, and changing it afterwards touches nobody else.
  character* old = add_picture(8);
  matrix scaled;
  scaled.m_[0][0] = 2.0f;
  old->set_matrix(scaled);
  smart_ptr<character> fresh(picture->create_character_instance(parent.get_ptr(), 9));
  list().replace_display_object(fresh.get_ptr(), 8, nullptr, nullptr, nullptr, 0.5f, 0);
  EXPECT_EQ(list().get_character_at_depth(8), fresh.get_ptr());
  EXPECT_EQ(fresh->get_matrix().m_[0][0], 2.0f);
  EXPECT_EQ(fresh->get_ratio(), 0.5f);
  EXPECT_EQ(old->get_depth(), 0);
  // A shared placement passes by reference.
  matrix shared;
  shared.m_[1][2] = 40.0f;
  // The list keeps the address of the matrix, not a copy, so shared must outlive the children that
  // show it. The clip depth 99 is there to prove that the next replacement does not inherit it.
  list().move_display_object(8, nullptr, &shared, nullptr, 0.25f, 99);
  smart_ptr<character> third(picture->create_character_instance(parent.get_ptr(), 10));
  list().replace_display_object(third.get_ptr(), 8, nullptr, nullptr, nullptr, 0.0f, 0);
  EXPECT_EQ(&third->get_matrix(), &shared);
  EXPECT_EQ(third->get_clip_depth(), 0);
  // Replacing at an empty depth is an add.
  smart_ptr<character> lone(picture->create_character_instance(parent.get_ptr(), 11));
  list().replace_display_object(lone.get_ptr(), 50, nullptr, nullptr, nullptr, 0.0f, 0);
  EXPECT_EQ(list().get_character_at_depth(50), lone.get_ptr());

  scripttest::errors().clear();
  list().move_display_object(51, nullptr, &shared, nullptr, 0.0f, 0);  // beyond the end: silent
  // The search for 49 lands on the child at 50, which is not an exact match, so the move is
  // refused and logged.
  list().move_display_object(49, nullptr, &shared, nullptr, 0.0f, 0);
  EXPECT_TRUE(logged("error: move_display_object() -- no object at depth 49\n"));
  // The id must match as well as the depth. The child at 50 was created with id 11, so 12 leaves
  // it in place and 11 removes it.
  list().remove_display_object(50, 12);
  EXPECT_TRUE(logged("remove_display_object: no character at depth 50 with id 12\n"));
  EXPECT_EQ(list().get_character_at_depth(50), lone.get_ptr());
  list().remove_display_object(50, 11);
  EXPECT_EQ(list().get_character_at_depth(50), nullptr);
  list().clear();
  scripttest::errors().clear();
  list().move_display_object(3, nullptr, nullptr, nullptr, 0.0f, 0);
  EXPECT_TRUE(logged("error: move_display_object() -- no objects on display list\n"));
}

TEST_F(DisplayList, RemovalUnloadsFromTheLeavesUp) {
  std::vector<std::string>* order = new std::vector<std::string>();
  // A lambda can become a plain C function only if it captures nothing, so the handlers reach the
  // vector through a static pointer.
  static std::vector<std::string>* s_order;
  s_order = order;
  character* outer = add_clip(1, "outer");
  sprite_instance* outer_clip = cast_to<sprite_instance>(outer);
  smart_ptr<character> inner(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), outer, 0));
  inner->set_name(bx_string("inner"));
  outer_clip->get_display_list().add_display_object(inner.get_ptr(), 1, false, nullptr, nullptr, nullptr, 0, 0);
  for (character* ch : {outer, inner.get_ptr()}) {
    for (const char* event : {"onKillFocus", "onUnload"}) {
      as_value f;
      f.set_as_c_function([](const fn_call& fn) {
        character* self = cast_to<character>(fn.this_ptr);
        s_order->push_back(std::string(self->get_name().c_str()));
      });
      ch->set_member(bx_stringi(event), f);
    }
  }
  list().remove_display_object(1, -1);
  // Both handlers push just the clip's name, so a clip appears twice, once per event. The inner
  // clip gets both of its events before the outer one gets its first.
  EXPECT_EQ(*order, (std::vector<std::string>{"inner", "inner", "outer", "outer"}));
  EXPECT_EQ(outer_clip->get_display_list().size(), 0);
  delete order;
}

TEST_F(DisplayList, NameIndexFollowsStaysOnTheList) {
  character* lower = add_clip(1, "btn");
  // Differs from the first name only in case, so both want the same case-insensitive key and the
  // child added first keeps it. The case-sensitive lookup still tells them apart.
  character* upper = add_clip(2, "BTN");
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("Btn")), lower);
  EXPECT_EQ(list().get_character_by_name(bx_string("BTN")), upper);
  EXPECT_EQ(list().get_character_by_name(bx_string("Btn")), nullptr);
  // The child that leaves does not own the shared key, so its removal must not take the entry away
  // from lower.
  list().remove_display_object(upper);
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("btn")), lower);
  add_clip(2, "BTN");
  list().remove_display_object(lower);
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("btn")), nullptr);  // the other was never indexed

  // A rename keeps the old key until the child leaves.
  character* named = add_clip(5, "old");
  named->set_name(bx_string("new"));
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("old")), named);
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("new")), nullptr);
  list().remove_display_object(named);
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("old")), nullptr);
  EXPECT_EQ(list().get_character_by_name_i(bx_stringi("new")), nullptr);
}

TEST_F(DisplayList, SwapsAndDepthChanges) {
  character* a = add_picture(3);
  character* b = add_picture(7);
  // swap_characters exchanges places and leaves depths alone, so the depths are exchanged
  // beforehand. Swapping the places of 3 and 7 alone would leave the list out of depth order and
  // break lookups by depth.
  a->set_depth(7);
  b->set_depth(3);
  list().swap_characters(a, b);
  EXPECT_EQ(list().get_character_at_depth(7), a);
  EXPECT_EQ(list().get_character_at_depth(3), b);
  list().swap_characters(a, b);  // values unchanged: only the places move
  EXPECT_EQ(a->get_depth(), 7);
  EXPECT_EQ(list().get_character(0), a);
  // Puts the list back in order, b at 3 and then a at 7, before b moves to 9 and so passes a.
  list().swap_characters(a, b);
  list().change_character_depth(b, 9);
  EXPECT_EQ(list().get_character(1), b);
  EXPECT_EQ(list().get_character_at_depth(9), b);
  EXPECT_EQ(list().get_character_at_depth(3), nullptr);
}

TEST_F(DisplayList, AdvanceRunsOverASnapshot) {
  std::vector<int> log;
  smart_ptr<probe> a(new (swf::MEMHINT_DEFAULT) probe(p.get_ptr(), parent.get_ptr(), 1, &log));
  smart_ptr<probe> b(new (swf::MEMHINT_DEFAULT) probe(p.get_ptr(), parent.get_ptr(), 2, &log));
  smart_ptr<probe> idle(new (swf::MEMHINT_DEFAULT) probe(p.get_ptr(), parent.get_ptr(), 3, &log));
  list().add_display_object(a.get_ptr(), 1, false, nullptr, nullptr, nullptr, 0, 0);
  list().add_display_object(b.get_ptr(), 2, false, nullptr, nullptr, nullptr, 0, 0);
  list().add_display_object(idle.get_ptr(), 3, false, nullptr, nullptr, nullptr, 0, 0);
  idle->set_need_advance(false);
  smart_ptr<probe> late(new (swf::MEMHINT_DEFAULT) probe(p.get_ptr(), parent.get_ptr(), 4, &log));
  a->on_advance = [&]() {
    list().remove_display_object(b.get_ptr());  // the sibling still gets its turn
    list().add_display_object(late.get_ptr(), 4, false, nullptr, nullptr, nullptr, 0, 0);
    a->on_advance = nullptr;
  };
  EXPECT_TRUE(list().advance(0.1f));  // probes keep their flag
  // The removed b still ran, late was not in the snapshot, and idle was skipped for its cleared
  // flag. The next advance sees the changed list and logs 1 and 4.
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(p->m_character_stack.size(), 0);
  log.clear();
  EXPECT_TRUE(list().advance(0.1f));
  EXPECT_EQ(log, (std::vector<int>{1, 4}));
}

TEST_F(DisplayList, MasksInvisibleAndTransparentChildren) {
  RecordingRenderHandler handler;
  InstalledRenderHandler installed(&handler);
  struct Case {
    const char* what;
    std::function<void(DisplayList*)> build;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"empty", [](DisplayList*) {}, {}},
      {"mask 5 to 10",
       [](DisplayList* t) {
         // The clip depth is inclusive: 10 is still masked, and 11 is the first child drawn after
         // the mask is disabled.
         t->add_picture(5, 10);
         for (int d : {6, 10, 11}) t->add_picture(d);
       },
       {"begin_submit_mask", "draw 5", "end_submit_mask", "draw 6", "draw 10", "disable_mask", "draw 11"}},
      {"invisible mask",
       [](DisplayList* t) {
         // An invisible mask opens no region, so the children it would have cut are drawn whole.
         t->add_picture(5, 10)->set_visible(false);
         for (int d : {6, 10, 11}) t->add_picture(d);
       },
       {"draw 6", "draw 10", "draw 11"}},
      {"mask region at the end",
       [](DisplayList* t) {
         // No child lies beyond depth 30, so the mask has to be closed after the last child
         // instead of before a later one.
         t->add_picture(2, 30);
         t->add_picture(4);
       },
       {"begin_submit_mask", "draw 2", "end_submit_mask", "draw 4", "disable_mask"}},
      // A mask met inside a region nests; the region's end closes both.
      {"nested masks",
       [](DisplayList* t) {
         t->add_picture(1, 10);
         t->add_picture(3, 5);
         t->add_picture(4);
         t->add_picture(12);
       },
       {"begin_submit_mask", "draw 1", "end_submit_mask", "begin_submit_mask", "draw 3", "end_submit_mask", "draw 4",
        "disable_mask", "disable_mask", "draw 12"}},
      {"transparent",
       [](DisplayList* t) {
         cxform none;
         none.m_[3][0] = 0.0f;
         t->add_picture(1)->set_cxform(none);
         cxform faint = none;
         // The alpha factor stays 0 but the added term is 0.5, so the child can still show. Only a
         // child with nothing from either term is skipped.
         faint.m_[3][1] = 0.5f;
         t->add_picture(2)->set_cxform(faint);
       },
       {"draw 2"}},
  };
  for (const Case& c : cases) {
    // Starts from an empty list, or the children of the previous case would be drawn again.
    list().clear();
    c.build(this);
    handler.calls.clear();
    handler.drawn.clear();
    list().display();
    EXPECT_EQ(drawing(handler), c.expected) << c.what;
    int opened = 0, closed = 0;
    for (const std::string& call : handler.calls) {
      opened += call == "begin_submit_mask";
      closed += call == "disable_mask";
    }
    EXPECT_EQ(opened, closed) << c.what;
  }
}

TEST_F(DisplayList, KeyPressListenersRegisterWithTheStage) {
  smart_ptr<character> keyed(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), parent.get_ptr(), 1));
  as_value f;
  f.set_as_c_function([](const fn_call&) {});
  // The handler is in place before the add, which is when the stage gains its listener. The plain
  // clip has no handler and leaves the count at 1.
  keyed->set_member(bx_stringi("onKeyPress"), f);
  list().add_display_object(keyed.get_ptr(), 1, false, nullptr, nullptr, nullptr, 0, 0);
  add_clip(2, "plain");
  EXPECT_EQ(stage->m_keypress_listener.size(), 1);
  EXPECT_EQ(stage->m_keypress_listener[0], keyed.get_ptr());
  list().remove_display_object(keyed.get_ptr());
  EXPECT_EQ(stage->m_keypress_listener.size(), 0);
}

TEST_F(DisplayList, ClipDrawsWithItsBlendModeAndAdvancesFirst) {
  RecordingRenderHandler handler;
  InstalledRenderHandler installed(&handler);
  add_picture(1, 3);
  add_picture(2);
  add_picture(5);
  character::custom* record = parent->get_or_make_custom();
  record->m_effect.m_blend_mode = 3;
  parent->m_effect = &record->m_effect;
  EXPECT_FALSE(parent->has_advanced());
  parent->display();
  EXPECT_TRUE(parent->has_advanced());  // displayed before its first advance: advanced first
  // The mask is cut, then the clip's blend mode is set again for the masked children.
  EXPECT_EQ(drawing(handler), (std::vector<std::string>{"set_blend_mode", "begin_submit_mask", "draw 1", "end_submit_mask",
                                                        "set_blend_mode", "draw 2", "disable_mask", "draw 5",
                                                        "set_blend_mode"}));
  // The last set_blend_mode restores 0, and the clip has taken its own entry off the blend stack.
  EXPECT_EQ(handler.blend, 0);
  EXPECT_EQ(p->m_blend_stack.size(), 0);
  // Under an ancestor's blend mode the clip's own is ignored.
  handler.calls.clear();
  handler.drawn.clear();
  // Stands in for an ancestor drawing with mode 2. The clip neither sets its own 3 nor restores
  // anything at the end; after the mask is cut, it is the ancestor's 2 that is set again.
  p->m_blend_stack.push_back(2);
  parent->display();
  EXPECT_EQ(drawing(handler), (std::vector<std::string>{"begin_submit_mask", "draw 1", "end_submit_mask", "set_blend_mode",
                                                        "draw 2", "disable_mask", "draw 5"}));
  EXPECT_EQ(handler.blend, 2);
  p->m_blend_stack.clear();
  parent->set_visible(false);
  handler.calls.clear();
  parent->display();
  EXPECT_TRUE(handler.calls.empty());
}

}  // namespace
