// Finding characters: the breadth-first path search, the walk with its flags and the name
// index, on a menu movie and against a python model over random name trees.
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "vivozu_fixture.h"

namespace vivozutest {
namespace {

using swfcore::character;

class VivozuSearch : public VivozuFixture {
 protected:
  void SetUp() override {
    VivozuFixture::SetUp();
    kestrtest::MenuMovieWriter w(256, 256, 30);
    w.clip("a", 0, 0);
    w.clip("a..b", 0, 0);        // b under an unnamed clip below a
    w.clip("s", 0, 0);
    w.clip("s.first", 0, 0);
    w.clip("s.second", 0, 0);    // siblings: "first.second" leads nowhere
    w.clip("p1", 0, 0);
    w.clip("p1.q", 0, 0);
    w.clip("p1.q.dup", 0, 0);    // depth 3, queued first
    w.clip("p2", 0, 0);
    w.clip("p2.dup", 0, 0);      // depth 2, queued later
    w.clip("btn1", 0, 0);
    w.clip("row", 0, 0);
    w.clip("row.btn", 0, 0);
    w.clip("menu", 0, 0);
    w.clip("menu.btn_ok", 0, 0, 10, 10);
    w.clip("menu.btn_back", 0, 20, 10, 10);
    w.clip("menu.locked", 0, 40);
    w.clip("menu.locked.btn_in", 0, 0, 10, 10);
    w.clip("x", 0, 0);
    w.clip("x.a", 0, 0);
    w.clip("x.a.b2", 0, 0);
    w.clip("c1", 0, 0);
    w.clip("c1.c", 0, 0);
    ASSERT_TRUE(load(w));
    frames(1);
  }

  std::string pathOf(character* ch) {
    if (!ch) return "null";
    if (ch == m_movie->GetFlashRoot()) return "_root";
    std::string path;
    for (character* up = ch; up && up != m_movie->GetFlashRoot(); up = up->get_parent())
      path = std::string(up->get_name().c_str()) + (path.empty() ? "" : "." + path);
    return path;
  }
};

TEST_F(VivozuSearch, PathsFollowTheBreadthFirstRules) {
  struct Case {
    const char* query;
    const char* found;  // dotted names from the root ("." for an unnamed clip between)
  };
  const Case cases[] = {
      {"a.b", "a..b"},            // an unnamed clip between the components
      {"first.second", "null"},   // second is a sibling of first, not below it
      {"dup", "p2.dup"},          // the shallower of two, whatever the display order
      {"_root", "_root"},         // the player's target path, at the last stage
      {"BTN", "null"},            // case counts
      {"btn", "row.btn"},         // btn1 only starts with the component
      {"q.dup", "p1.q.dup"},
      {"menu.locked.btn_in", "menu.locked.btn_in"},
      {"", "_root"},             // the empty component is the context's own empty name
  };
  for (const Case& c : cases) EXPECT_EQ(pathOf(m_movie->Find(c.query)), c.found) << c.query;
  // The start takes part: it can match the first component.
  EXPECT_EQ(pathOf(m_movie->Find("menu.btn_ok", find("menu"))), "menu.btn_ok");
  EXPECT_EQ(m_movie->Find("first.second", m_movie->GetContext()), nullptr);
  EXPECT_EQ(m_movie->Find(nullptr, m_movie->GetContext()), nullptr);
  EXPECT_EQ(m_movie->Find("a", nullptr), nullptr);
}

TEST_F(VivozuSearch, TheWalkSkipsHiddenAndDisabledBranches) {
  ASSERT_NE(m_movie->SetVisible("menu.btn_back", false), nullptr);
  m_movie->SetInputBehavior(VivozuVE::INPUT_NO_ANIMATIONS);
  ASSERT_NE(m_movie->SetEnabled("menu.locked", false), nullptr);
  auto names = [&](int flags, const char* pattern) {
    std::vector<std::string> out;
    swfcore::array<character*>& found = m_movie->FindCharacters(find("menu"), pattern, flags);
    for (int i = 0; i < found.size(); ++i) out.push_back(pathOf(found[i]));
    return out;
  };
  EXPECT_EQ(names(3, "btn"), (std::vector<std::string>{"menu.btn_ok"}));
  EXPECT_EQ(names(0, "btn"), (std::vector<std::string>{"menu.btn_ok", "menu.btn_back", "menu.locked.btn_in"}));
  // Without a pattern the unnamed shapes of the rectangles are listed too, unless flag 4.
  const std::vector<std::string> named = names(4, nullptr);
  EXPECT_EQ(named, (std::vector<std::string>{"menu", "menu.btn_ok", "menu.btn_back", "menu.locked",
                                             "menu.locked.btn_in"}));
  EXPECT_GT(names(0, nullptr).size(), named.size());
  // CollectCharacters appends; FindCharacters empties first.
  m_movie->CollectCharacters(find("row"), nullptr, 4);
  EXPECT_EQ(m_movie->FindCharacters(find("row"), nullptr, 4).size(), 2);
}

TEST_F(VivozuSearch, TheIndexMatchesComponentsFromThePreviousEnd) {
  VivozuVE::SearchIndex& index = m_movie->GetSearchIndex();
  EXPECT_EQ(pathOf(index.Find("a.b2")), "x.a.b2");  // a.b2 inside the entry x.a.b2
  EXPECT_EQ(pathOf(index.Find("dup")), "p1.q.dup");  // the first indexed of that name
  EXPECT_EQ(pathOf(index.Find("p2.dup")), "p2.dup");
  EXPECT_EQ(pathOf(index.Find("b")), "a..b");        // the entry "a.b"
  EXPECT_EQ(index.Find("c"), nullptr);               // c1.c: the first c does not end the text
  EXPECT_EQ(index.Find("nothing"), nullptr);
  EXPECT_EQ(index.Find("btn_ok.menu"), nullptr);     // components run out of order
}

// A name path of more than 255 characters or 32 names is not indexed; a component of 128
// bytes or more matches nothing.
TEST_F(VivozuSearch, TheIndexRefusesWhatItsTextsCannotHold) {
  const int before = m_movie->GetSearchIndex().Size();
  swfcore::sprite_instance* parent = clip("menu");
  const std::string fits(250, 'n'), tooLong(251, 'm'), component(127, 'k');
  parent->add_empty_movieclip(swfcore::bx_string(fits.c_str()), 50);     // "menu." + 250 = 255
  parent->add_empty_movieclip(swfcore::bx_string(tooLong.c_str()), 51);  // 256: not indexed
  parent->add_empty_movieclip(swfcore::bx_string(component.c_str()), 52);
  character* deep = parent;
  for (int level = 0; level < 32; ++level)  // menu and 32 d's: the last has 33 names
    deep = swfcore::cast_to<swfcore::sprite_instance>(deep)->add_empty_movieclip(swfcore::bx_string("d"), 60);
  VivozuVE::SearchIndex& index = m_movie->GetSearchIndex();
  EXPECT_EQ(index.Size(), before + 1 + 1 + 31);
  EXPECT_EQ(index.Find(tooLong.c_str()), nullptr);
  EXPECT_EQ(index.Find(fits.c_str()), nullptr);  // indexed, but the query's component is too long
  EXPECT_EQ(pathOf(index.Find(component.c_str())), "menu." + component);
  EXPECT_EQ(pathOf(m_movie->Find(fits.c_str())), "menu." + fits);  // the search itself finds it
}

// The model of the rules in python, over random trees built in the player: every query's
// answer by Find and by the index is written out with the tree and checked there.
class VivozuRandomTrees : public VivozuFixture {};

struct TreeWriter {
  std::ostringstream json;
  std::map<const character*, int> ids;
  int next = 0;
  void node(character* ch) {
    const int id = next++;
    ids[ch] = id;
    json << "{\"id\":" << id << ",\"name\":\"" << ch->get_name().c_str() << "\",\"children\":[";
    swfcore::sprite_instance* c = swfcore::cast_to<swfcore::sprite_instance>(ch);
    bool first = true;
    for (int i = 0; c && i < c->get_display_list().size(); ++i) {
      json << (first ? "" : ",");
      first = false;
      node(c->get_display_list().get_character(i));
    }
    json << "]}";
  }
};

TEST_F(VivozuRandomTrees, FindAndTheIndexAgreeWithAPythonModel) {
  kestrtest::MenuMovieWriter w(64, 64, 30);
  w.clip("holder", 0, 0);
  ASSERT_TRUE(load(w));
  frames(1);
  const char* const kNames[] = {"", "", "a", "b", "c", "ab", "ba", "a1", "cc", "b"};
  std::mt19937 random(1);
  std::ostringstream all;
  all << "[";
  for (int t = 0; t < 200; ++t) {
    swfcore::sprite_instance* root = swfcore::cast_to<swfcore::sprite_instance>(m_movie->GetFlashRoot());
    if (character* old = find("holder")) root->remove_display_object(old);
    swfcore::sprite_instance* holder =
        swfcore::cast_to<swfcore::sprite_instance>(root->add_empty_movieclip(swfcore::bx_string("holder"), 10));
    std::vector<swfcore::sprite_instance*> clips{holder};
    const int count = 5 + static_cast<int>(random() % 25);
    for (int i = 0; i < count; ++i) {
      swfcore::sprite_instance* parent = clips[random() % clips.size()];
      // Depths in a scrambled order, each used once: display order is not making order.
      character* made = parent->add_empty_movieclip(swfcore::bx_string(kNames[random() % 10]), (i * 7919) % 1000);
      if (swfcore::sprite_instance* c = swfcore::cast_to<swfcore::sprite_instance>(made)) clips.push_back(c);
    }
    m_movie->SetContext(holder);
    TreeWriter tree;
    tree.node(holder);
    VivozuVE::SearchIndex& index = m_movie->GetSearchIndex();
    all << (t ? "," : "") << "{\"tree\":" << tree.json.str() << ",\"queries\":[";
    for (int q = 0; q < 12; ++q) {
      std::string path = kNames[2 + random() % 8];
      const int more = static_cast<int>(random() % 3);
      for (int m = 0; m < more; ++m) path += std::string(".") + kNames[2 + random() % 8];
      character* found = m_movie->Find(path.c_str(), holder);
      character* indexed = index.Find(path.c_str());
      auto id = [&](character* ch) { return ch ? tree.ids[ch] : -1; };
      all << (q ? "," : "") << "{\"path\":\"" << path << "\",\"find\":" << id(found) << ",\"index\":" << id(indexed)
          << "}";
    }
    all << "]}";
  }
  all << "]";
  m_data.write("trees.json", all.str());
  const std::string command = "python3 " KESTR_SOURCE_DIR "/tests/menu/flash/find_model.py " + m_data.file("trees.json");
  EXPECT_EQ(kestrtest::runCommand(command), 0) << command;
}

}  // namespace
}  // namespace vivozutest
