/*
 * Checks how the player turns a file name into a movie definition or a stage, and when it opens
 * files at all. A file opener registered with the player serves names from an in-memory table and
 * counts its calls, so a test can tell a reused definition from one parsed again. Log lines go to
 * a shared list through a callback. The table, the counter and the list are emptied before each
 * test, and the hooks are reset after it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/player_hooks.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfHeader;
using kestrtest::writeSwfFile;

namespace {

std::map<std::string, std::vector<unsigned char>>& files() {
  static std::map<std::string, std::vector<unsigned char>> s_files;
  return s_files;
}
int& opens() {
  static int s_opens = 0;
  return s_opens;
}
std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }

// Names in the table open as memory files; "broken" opens in error; others fail.
bx_file* open_test_file(const char* url) {
  // Counted before the name is examined, so failed attempts count too.
  ++opens();
  std::string name(url);
  // Gives a file object that is in error, which the player must handle separately from the null
  // returned for unknown names.
  if (name == "broken") return new (swf::MEMHINT_DEFAULT) bx_file("/nonexistent/broken", "rb");
  auto found = files().find(name);
  if (found == files().end()) return nullptr;
  // The file reads straight from the table's bytes, so an entry must not change while a file on it
  // is in use.
  return new (swf::MEMHINT_DEFAULT)
      bx_file(bx_file::memory_buffer, static_cast<int>(found->second.size()), found->second.data());
}

class PlayerMovie : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    register_log_callback(&capture_all);
    lines().clear();
    opens() = 0;
    files().clear();
    register_file_opener_callback(&open_test_file);
  }
  void TearDown() override {
    reset_player_hooks();
    clears_tag_loaders();
    ScriptFixture::TearDown();
    files().clear();
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : lines())
      if (line == text) return true;
    return false;
  }
};

}  // namespace

TEST_F(PlayerMovie, ParsesOnceAndReusesByNameInAnyCase) {
  SwfHeader header;
  header.frameCount = 4;
  files()["menu/Title.swf"] = writeSwfFile(header, {{12, {0}}, {1, {}}, {0, {}}}, true);
  movie_definition* first = p->create_movie("menu/Title.swf");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_frame_count(), 4);
  EXPECT_EQ(static_cast<movie_def_impl*>(first)->get_playlist(0).size(), 1);
  EXPECT_TRUE(get_tag_loader(12, nullptr));
  // The second name differs only in case and gives the same pointer with the opener called once,
  // so the library found it without going to the file.
  EXPECT_EQ(p->create_movie("MENU/title.SWF"), first);
  EXPECT_EQ(opens(), 1);
  // create_movie returns a plain pointer without adding a reference for the caller.
  EXPECT_EQ(first->get_ref_count(), 1);  // the library's

  // A file without a SWF header still gives a definition, empty.
  files()["text.txt"] = {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'};
  movie_definition* text = p->create_movie("text.txt");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_frame_count(), 0);
}

// Null comes back for three reasons, each with its own message: the opener returned null, the file
// it returned is in error, or no opener is registered.
TEST_F(PlayerMovie, FilesThatCannotBeOpenedGiveNull) {
  EXPECT_EQ(p->create_movie("missing.swf"), nullptr);
  EXPECT_TRUE(logged("failed to open 'missing.swf'; can't create movie.\n"));
  EXPECT_EQ(p->create_movie("broken"), nullptr);
  EXPECT_TRUE(logged("error: file opener can't open 'broken'\n"));
  register_file_opener_callback(nullptr);
  EXPECT_EQ(p->create_movie("missing.swf"), nullptr);
  EXPECT_TRUE(
      logged("error: no file opener function; can't create movie.\tSee swfcore::register_file_opener_callback\n"));
  // Failures leave no entry in the library, so a later call would try the file again.
  EXPECT_EQ(p->get_chardef_library()->size(), 0);
}

TEST_F(PlayerMovie, WithoutTheLibraryEveryCallParsesAgain) {
  // The switch is global, so it has to be turned back on at the end for the tests that follow.
  s_use_cached_movie_def = false;
  files()["a.swf"] = writeSwfFile(SwfHeader{}, {{1, {}}}, false);
  smart_ptr<movie_definition> one(p->create_movie("a.swf"));
  smart_ptr<movie_definition> two(p->create_movie("a.swf"));
  EXPECT_NE(one.get_ptr(), two.get_ptr());
  // With the library out of play, the test's own pointer holds the only reference.
  EXPECT_EQ(one->get_ref_count(), 1);
  EXPECT_EQ(opens(), 2);
  s_use_cached_movie_def = true;
}

TEST_F(PlayerMovie, CacheFileIsReadOnlyWhenTheSwitchIsOn) {
  files()["b.swf"] = writeSwfFile(SwfHeader{}, {{1, {}}}, false);
  files()["b.swf.gsc"] = {'g', 's', 'c', 5, 0xFF, 0xFF};
  files()["c.swf"] = files()["b.swf"];
  files()["c.swf.gsc"] = {'g', 's', 'c', 6, 0xFF, 0xFF};
  ASSERT_NE(p->create_movie("b.swf"), nullptr);
  // With the switch off only the movie is opened, though a cache file for it exists.
  EXPECT_EQ(opens(), 1);
  set_use_cache_files(true);
  lines().clear();
  ASSERT_NE(p->create_movie("c.swf"), nullptr);
  // One open from before, then c.swf and c.swf.gsc, makes three. Its version byte is 6, the one
  // required, so nothing is logged.
  EXPECT_EQ(opens(), 3);
  EXPECT_TRUE(lines().empty());
  // b.swf is still in the library from the first call; without clearing it, the next call would
  // return at once and never look at the cache file.
  p->clear_library();
  ASSERT_NE(p->create_movie("b.swf"), nullptr);
  EXPECT_TRUE(logged("cached data is version 5, but we require version 6; skipping\n"));
}

TEST_F(PlayerMovie, LoadFileGivesTheStageAtFrameZeroOrNullWithALineOnStandardError) {
  SwfHeader header;
  header.frameCount = 2;
  files()["menu.swf"] = writeSwfFile(header, {{1, {}}, {1, {}}, {0, {}}}, false);
  smart_ptr<root> stage(p->load_file("menu.swf"));
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(p->get_root(), stage.get_ptr());
  ASSERT_NE(stage->get_root_movie(), nullptr);
  EXPECT_EQ(stage->get_current_frame(), 0);
  EXPECT_EQ(stage->get_movie_definition(), p->create_movie("menu.swf"));
  // The player does not keep the stage alive: once the last outside reference goes, get_root()
  // gives null.
  stage = nullptr;
  EXPECT_EQ(p->get_root(), nullptr);

  // The failure is reported in two places: load_file writes to standard error, and create_movie
  // beneath it goes through the log callback.
  testing::internal::CaptureStderr();
  EXPECT_EQ(p->load_file("missing.swf"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "error: can't create a movie from 'missing.swf'\n");
  EXPECT_TRUE(logged("failed to open 'missing.swf'; can't create movie.\n"));
}
