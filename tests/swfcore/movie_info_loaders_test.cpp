/*
 * Builds small movies in memory, loads them through the player and checks what the export, import,
 * scene, symbol class and debug id tags leave in the movie definition. Each test stores its movies
 * by name in files() and opens them with open(); it then reads the definition, the list of
 * requested urls and the captured log. These three stores are function-local statics because the
 * hooks that use them are plain functions with no context argument. They outlive a single test, so
 * SetUp empties them before it registers the hooks.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/bx_log.h"
#include "script_fixture.h"
#include "support/SwfWriter.h"
#include "swfcore/movie/font.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/movie/movie_info_loaders.h"
#include "swfcore/player_hooks.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/movie/tag_table.h"

using namespace swfcore;
using kestrtest::SwfBitWriter;
using kestrtest::SwfHeader;
using kestrtest::SwfTag;
using kestrtest::writeSwfFile;

namespace {

std::map<std::string, std::vector<unsigned char>>& files() {
  static std::map<std::string, std::vector<unsigned char>> s_files;
  return s_files;
}
std::vector<std::string>& opened() {
  static std::vector<std::string> s_opened;
  return s_opened;
}
std::vector<std::string>& lines() {
  static std::vector<std::string> s_lines;
  return s_lines;
}
void capture_all(bool, const char* text) { lines().push_back(text); }
// Compares whole messages, so the expected text must carry the trailing newline of the logged one.
bool said(const std::string& text) {
  for (const std::string& line : lines())
    if (line == text) return true;
  return false;
}
// Notes the url before the lookup, so failed attempts show up in opened() too. The lookup is exact
// and case-sensitive. The returned file points into the stored vector, which must stay unchanged
// while a movie may still read it; adding other names is fine, since map nodes don't move.
bx_file* open_test_file(const char* url) {
  opened().push_back(url);
  auto found = files().find(url);
  if (found == files().end()) return nullptr;
  return new (swf::MEMHINT_DEFAULT)
      bx_file(bx_file::memory_buffer, static_cast<int>(found->second.size()), found->second.data());
}

// Body shared by the export (56), import (57) and symbol class (76) tags: a 16-bit count, then an
// id and a name for each entry. Only the import passes a url, which goes before the count.
std::vector<unsigned char> entries(const std::vector<std::pair<int, std::string>>& list, const char* url = nullptr) {
  SwfBitWriter out;
  if (url) out.text(url);
  out.u16(static_cast<uint16_t>(list.size()));
  for (const auto& e : list) {
    out.u16(static_cast<uint16_t>(e.first));
    out.text(e.second.c_str());
  }
  return out.data();
}

// Smallest sprite the tests can export: id, a frame count of 1 and the one show-frame header that
// matches it.
SwfTag sprite_tag(int id) {
  SwfBitWriter body;
  body.u16(static_cast<uint16_t>(id));
  body.u16(1);
  body.bytes(kestrtest::tagHeader(1, 0));
  return {39, body.data()};
}

class InfoLoaders : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    lines().clear();
    opened().clear();
    files().clear();
    register_log_callback(&capture_all);
    register_file_opener_callback(&open_test_file);
  }
  // The stored bytes go last, after the base teardown, because memory files handed to the player
  // point into them.
  void TearDown() override {
    reset_player_hooks();
    clears_tag_loaders();
    ScriptFixture::TearDown();
    files().clear();
  }
  movie_def_impl* open(const char* name) { return static_cast<movie_def_impl*>(p->create_movie(name)); }
};

}  // namespace

// Id 20 asks for "clip" while the library exports "Clip", so names must match without regard to
// case. Export 9 has no character behind it and is only logged; import 21 finds no such export and
// its id stays empty.
TEST_F(InfoLoaders, ExportsAndImportsThroughThePlayer) {
  files()["lib.swf"] = writeSwfFile(SwfHeader{}, {sprite_tag(3), {56, entries({{3, "Clip"}, {9, "Ghost"}})}, {1, {}}},
                                    false);
  files()["main.swf"] = writeSwfFile(SwfHeader{}, {{57, entries({{20, "clip"}, {21, "Nothing"}}, "lib.swf")}, {1, {}}},
                                     false);
  movie_def_impl* main = open("main.swf");
  ASSERT_NE(main, nullptr);
  movie_def_impl* lib = open("lib.swf");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(opened(), (std::vector<std::string>{"main.swf", "lib.swf"}));  // the library served the second
  EXPECT_TRUE(said("export error: don't know how to export resource 'Ghost'\n"));
  EXPECT_EQ(main->get_character_def(20), lib->get_character_def(3));
  EXPECT_NE(main->get_character_def(20), nullptr);
  EXPECT_EQ(main->get_character_def(21), nullptr);
  EXPECT_EQ(main->get_bitmap_character(20), nullptr);
}

TEST_F(InfoLoaders, ImportFromTheWorkingDirectoryAndRefusedUrls) {
  files()["menus/lib.swf"] = writeSwfFile(SwfHeader{}, {sprite_tag(3), {56, entries({{3, "Clip"}})}, {1, {}}}, false);
  files()["a.swf"] = writeSwfFile(SwfHeader{}, {{57, entries({{5, "Clip"}}, "lib.swf")}, {1, {}}}, false);
  p->set_workdir("menus/");
  movie_def_impl* a = open("a.swf");
  ASSERT_NE(a->get_character_def(5), nullptr);
  // The url is tried as written first and with the working directory in front only after that
  // fails.
  EXPECT_EQ(opened(), (std::vector<std::string>{"a.swf", "lib.swf", "menus/lib.swf"}));

  // A movie never picks a file outside the data folder, and nothing is opened for it.
  for (const char* url : {"/etc/passwd", "\\share\\x.swf", "../secret.swf", "menus/../../x.swf", "a/..", ""}) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(is_safe_import_url(url));
  }
  // Two dots are refused only as a whole path segment: "a/.." ends in one, while "..a.swf" and
  // "a..b/c.swf" merely contain dots in a name.
  for (const char* url : {"lib.swf", "menus/lib.swf", "..a.swf", "a..b/c.swf"}) EXPECT_TRUE(is_safe_import_url(url));
  files()["b.swf"] = writeSwfFile(SwfHeader{}, {{57, entries({{5, "Clip"}}, "../menus/lib.swf")}, {1, {}}}, false);
  opened().clear();
  movie_def_impl* b = open("b.swf");
  EXPECT_EQ(b->get_character_def(5), nullptr);
  EXPECT_TRUE(said("can't import movie from url ../menus/lib.swf\n"));
  EXPECT_EQ(opened(), (std::vector<std::string>{"b.swf"}));
}

// Loading x starts y, and y asks for "X.SWF" while x is still unfinished. The loader must know it
// as x.swf despite the case, or the request would reach the opener instead. Only that inner import
// is dropped: y finishes with id 2 empty, then x takes y's sprite as its own id 2.
TEST_F(InfoLoaders, ImportCycleIsRefusedWhileItsMovieLoads) {
  files()["x.swf"] = writeSwfFile(SwfHeader{}, {sprite_tag(1), {56, entries({{1, "X"}})},
                                                {57, entries({{2, "Y"}}, "y.swf")}, {1, {}}}, false);
  files()["y.swf"] = writeSwfFile(SwfHeader{}, {sprite_tag(1), {56, entries({{1, "Y"}})},
                                                {57, entries({{2, "X"}}, "X.SWF")}, {1, {}}}, false);
  movie_def_impl* x = open("x.swf");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(said("error: 'X.SWF' is imported while it loads; refused\n"));
  EXPECT_TRUE(said("can't import movie from url X.SWF\n"));
  EXPECT_NE(x->get_character_def(2), nullptr);  // y's sprite
  movie_def_impl* y = open("y.swf");
  EXPECT_EQ(y->get_character_def(2), nullptr);
}

TEST_F(InfoLoaders, ScenesClassesAttributesAndDebugId) {
  // Two scenes starting at frames 0 and 3, then one label on frame 2. The definition keys both
  // tables by frame number, hence get(3) for "Scene 2" and get(2) for "middle".
  SwfBitWriter scenes;
  scenes.u8(2);
  scenes.u8(0);
  scenes.text("Scene 1");
  scenes.u8(3);
  scenes.text("Scene 2");
  scenes.u8(1);
  scenes.u8(2);
  scenes.text("middle");
  std::vector<unsigned char> debug_id;
  for (int i = 0; i < 16; ++i) debug_id.push_back(static_cast<unsigned char>(i + 1));
  // A sprite carrying its own debug id tag of 0xEE bytes. It comes after the movie's id in the
  // file, so a loader that accepted it would overwrite the values 1 to 16.
  SwfBitWriter sprite_with_id;
  sprite_with_id.u16(4);
  sprite_with_id.u16(1);
  sprite_with_id.bytes(kestrtest::tagHeader(63, 16));
  sprite_with_id.bytes(std::vector<unsigned char>(16, 0xEE));
  files()["m.swf"] = writeSwfFile(
      SwfHeader{},
      {{69, {0x18, 0, 0, 0}}, {86, scenes.data()}, {76, entries({{0, "Main"}, {4, "Button"}})}, {63, debug_id},
       {39, sprite_with_id.data()}, {77, {'<', 'x', '/', '>', 0}}, {64, {0, 0, 'p', 0}}, {66, {1, 0, 2, 0}},
       {1, {}}},
      true);
  movie_def_impl* m = open("m.swf");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_file_attributes[0], 1);
  EXPECT_EQ(m->m_file_attributes[1], 1);
  EXPECT_EQ(m->m_file_attributes[2], 1);
  bx_string value;
  EXPECT_TRUE(m->m_scene.get(3, &value));
  EXPECT_STREQ(value.c_str(), "Scene 2");
  EXPECT_TRUE(m->m_frame_label.get(2, &value));
  EXPECT_STREQ(value.c_str(), "middle");
  EXPECT_TRUE(m->m_symbol_class.get(4, &value));
  EXPECT_STREQ(value.c_str(), "Button");
  EXPECT_EQ(std::vector<unsigned char>(m->m_debug_id, m->m_debug_id + 16), debug_id);  // the sprite's is ignored
  EXPECT_EQ(m->get_loaded_bytes(), m->get_file_bytes());
  // Tags 77, 64 and 66 have no value checks above; for them this loop shows that a loader was
  // registered.
  for (const std::string& line : lines()) EXPECT_EQ(line.find("no tag loader"), std::string::npos) << line;
}
