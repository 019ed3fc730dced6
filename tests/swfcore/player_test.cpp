/*
 * Checks a player and what surrounds it: the context that lists it, the global object, the links
 * to its root, the process-wide hooks and the release of its heap. The context test makes its own
 * players and the hook test needs none; the others work on p, which the fixture supplies. Where
 * misuse is provoked, a log capture is opened first, as the ASSERT line is the evidence.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <string>

#include "script_fixture.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/player_context.h"
#include "swfcore/player_hooks.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

class Player : public ScriptFixture {
 protected:
  // The hooks are set through free functions and a global, not through the player, so a value left
  // by one test would show in the next; the hook test begins by expecting the defaults.
  void TearDown() override {
    reset_player_hooks();
    ScriptFixture::TearDown();
  }
};

bx_file* no_file(const char*) { return nullptr; }
bx_file* other_file(const char*) { return nullptr; }
void ignore_command(character*, const char*, const char*) {}

}  // namespace

TEST_F(Player, ContextListsItsLivePlayersInCreationOrder) {
  smart_ptr<player_context> context(new (swf::MEMHINT_DEFAULT) player_context());
  EXPECT_EQ(context->m_next_movie_id, 0);
  EXPECT_EQ(context->m_video_driver, nullptr);
  smart_ptr<player> a(new (swf::MEMHINT_DEFAULT) player(context.get_ptr()));
  smart_ptr<player> b(new (swf::MEMHINT_DEFAULT) player(context.get_ptr()));
  smart_ptr<player> c(new (swf::MEMHINT_DEFAULT) player(context.get_ptr()));
  ASSERT_EQ(context->m_players.size(), 3);
  EXPECT_EQ(context->m_players[0], a.get_ptr());
  EXPECT_EQ(context->m_players[2], c.get_ptr());
  EXPECT_EQ(b->get_context(), context.get_ptr());
  // Releasing the middle player must close the gap: c moves from index 2 to index 1.
  b = nullptr;
  ASSERT_EQ(context->m_players.size(), 2);
  EXPECT_EQ(context->m_players[1], c.get_ptr());
  a = nullptr;
  c = nullptr;
  kestrhost::LogCapture capture;
  context = nullptr;
  EXPECT_FALSE(capture.contains("ASSERT", ""));

  // A context that goes while a player lives is the owner's fault, logged.
  player_context* early = new (swf::MEMHINT_DEFAULT) player_context();
  smart_ptr<player> orphan(new (swf::MEMHINT_DEFAULT) player(early));
  early->m_players.clear();  // so that the player does not reach the freed context
  // Puts the player back by hand, so that the delete meets a list that is not empty, the case it
  // logs.
  early->m_players.push_back(orphan.get_ptr());
  delete early;
  EXPECT_TRUE(capture.contains("ASSERT", "player_context"));
  // The link to the deleted context is cut before orphan dies at the end of the test.
  orphan->m_context = nullptr;
}

TEST_F(Player, GlobalObjectHoldsTheBuiltSubsystemsOnly) {
  as_object* global = p->get_global();
  as_value version;
  ASSERT_TRUE(global->get_member("$version", &version));
  EXPECT_EQ(show(version), "SwfCore");
  as_value object_ctor;
  ASSERT_TRUE(global->get_member("object", &object_ctor));  // names ignore case
  EXPECT_TRUE(object_ctor.is_function());
  // Natives of subsystems not built yet are absent, never stand-ins.
  const bool natives_built = &as_global_trace != nullptr;
  as_value trace;
  // A function's address can be null only if its declaration is weak, so the expected result
  // follows what is linked in: without as_global_trace the lookup must fail.
  EXPECT_EQ(global->get_member("trace", &trace), natives_built);
  EXPECT_EQ(p->m_movieclip_ctor.is_undefined(), &as_global_movieclip_ctor == nullptr);
  EXPECT_STREQ(get_swfcore_version(), "LINUX");
  // "$version" is the player's interned string.
  EXPECT_EQ(p->get_const_string(bx_string("SwfCore")), p->get_const_string(bx_string("SwfCore")));
  EXPECT_FALSE(p->m_render_caching);
  EXPECT_EQ(p->m_userdata, nullptr);
  EXPECT_EQ(p->m_blend_stack.size(), 0);
  EXPECT_EQ(p->get_global()->get_alive_stamp(), p->get_current_stamp());
}

TEST_F(Player, RootLinkAndWorkdirAndFlashVars) {
  {
    smart_ptr<root> r(new (swf::MEMHINT_DEFAULT) root(p.get_ptr()));
    EXPECT_EQ(p->get_root(), r.get_ptr());
  }
  EXPECT_EQ(p->get_root(), nullptr);  // the root died: the link reads null
  kestrhost::LogCapture capture;
  p->set_workdir("movies/");
  // A null workdir must be logged and leave "movies/" in place.
  p->set_workdir(nullptr);
  EXPECT_STREQ(p->get_workdir(), "movies/");
  EXPECT_TRUE(capture.contains("ASSERT", "set_workdir"));
  p->set_flash_vars(bx_string("a=1&b=2"));
  EXPECT_STREQ(p->get_flash_vars().c_str(), "a=1&b=2");
}

TEST_F(Player, HooksKeepTheLastRegistrationAndReset) {
  EXPECT_EQ(get_file_opener_callback(), nullptr);
  EXPECT_EQ(get_fscommand_callback(), nullptr);
  EXPECT_FALSE(get_use_cache_files());
  EXPECT_TRUE(s_use_cached_movie_def);
  register_file_opener_callback(&no_file);
  register_file_opener_callback(&other_file);
  register_fscommand_callback(&ignore_command);
  // Both flags are moved off their defaults, false here and true below, so that the reset has
  // something to undo.
  set_use_cache_files(true);
  s_use_cached_movie_def = false;
  EXPECT_EQ(get_file_opener_callback(), &other_file);
  EXPECT_EQ(get_fscommand_callback(), &ignore_command);
  EXPECT_TRUE(get_use_cache_files());
  reset_player_hooks();
  EXPECT_EQ(get_file_opener_callback(), nullptr);
  EXPECT_EQ(get_fscommand_callback(), nullptr);
  EXPECT_FALSE(get_use_cache_files());
  EXPECT_TRUE(s_use_cached_movie_def);
}

// A chain of a million prototypes that nothing reaches any more is released by the
// collector and by the heap's release without one native stack frame per link.
TEST_F(Player, MillionLinkChainsAreReleasedWithoutRecursion) {
  // Even at 16 bytes a frame, a million nested calls would take 16 MB, more than the usual 8 MB
  // stack on Linux.
  const int kLinks = 1000000;
  for (int by_heap = 0; by_heap < 2; ++by_heap) {
    // The destructors write through a pointer to this local, so the objects of a pass must be gone
    // before it ends.
    int freed = 0;
    struct counted : as_object {
      counted(player* owner, int* freed) : as_object(owner), m_freed(freed) {}
      ~counted() override { ++*m_freed; }
      int* m_freed;
    };
    const int before = p->m_heap.size();
    {
      smart_ptr<as_object> last(new (swf::MEMHINT_DEFAULT) counted(p.get_ptr(), &freed));
      for (int i = 1; i < kLinks; ++i) {
        smart_ptr<as_object> next(new (swf::MEMHINT_DEFAULT) counted(p.get_ptr(), &freed));
        // The newest object holds the one before it, so last alone keeps the chain reachable.
        next->m_proto = last;
        last = next;
      }
    }
    // Losing the last outside reference frees nothing yet; the heap still counts the whole chain.
    ASSERT_EQ(p->m_heap.size(), before + kLinks);
    if (by_heap) {
      p->clear_heap();
    } else {
      p->clear_garbage();
    }
    EXPECT_EQ(freed, kLinks) << (by_heap ? "clear_heap" : "clear_garbage");
  }
}
