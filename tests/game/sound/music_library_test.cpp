// The music-player page's natives called from a sample movie: the placeholder library's
// edge cases and 1,000 random browsing steps against a python3 model of the page table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../menu/natives/FrontEndNativesFixture.h"
#include "game/sound/SoundManager.h"

using namespace nativetest;

namespace {

// Each step goes through the movie: step() calls the script function, which runs one native, asks
// IpodGetInfo for the browse state and pushes a line starting with "R ". step() then reads that
// line back.
class MusicLibraryTest : public FrontEndNativesTest {
 protected:
  std::vector<Probe> probes() override {
    const std::string show = "x.index + ':' + x.type + ':' + x.name";
    // The operation letter picks the native. r starts as '-', so an undefined item or page leaves
    // the dash in the answer, while the two selecting calls, which have no result to show, set it
    // to an empty string.
    return {{2, "ip", {"op", "a", "b"},
             "var r = '-'; var x;"
             "if (op == 'c') { IpodSelectCollectionType(a); r = ''; }"
             "if (op == 'i') { IpodSelectItem(a); r = ''; }"
             "if (op == 'n') { x = IpodGetNext(); if (x == undefined) { } else { r = " + show + "; } }"
             "if (op == 'p') { x = IpodGetPrevious(a); if (x == undefined) { } else { r = " + show + "; } }"
             "if (op == 'P') { var pg = IpodGetPage(a, b); if (pg == undefined) { } else { r = ''; var i = 0;"
             "  while (i < pg.length) { x = pg[i]; if (i > 0) { r = r + ','; } r = r + " + show + "; i = i + 1; } } }"
             "if (op == 'S') { r = '' + IpodPlayStopClicked(); }"
             "var o = {}; IpodGetInfo(o); _root.calls.push('R ' + r + '|' + o.browse_index + '|' + o.current_collection_count);"}};
  }
  void SetUp() override {
    FrontEndNativesTest::SetUp();
    // Goes through the menus until one has loaded movie 2, which holds the probe; the check below
    // stops the test if none did.
    for (int m = 0; m < 42 && !movieOf(2); ++m) enter(m);
    ASSERT_NE(movieOf(2), nullptr);
  }
  // The step's answer, its browse index and the collection's count.
  std::string step(const std::string& op, int a = 0, int b = 0) {
    calls(movieOf(2));
    call(2, "ip", {swfcore::as_value(op.c_str()), swfcore::as_value(a), swfcore::as_value(b)});
    const std::string r = last(2, "R ");
    return r.empty() ? "<no answer>" : r.substr(2);
  }
};

}  // namespace

TEST_F(MusicLibraryTest, TheLibrarysEdgeCases) {
  EXPECT_EQ(step("P", 2, 8), "-|0|0") << "collection type 4 shows nothing";
  EXPECT_EQ(step("S"), "1|0|0") << "the placeholder always plays";
  step("c", 0);
  EXPECT_EQ(step("P", 2, 8),
            "0:0:Song 01,1:0:Song 02,2:0:Song 03,3:0:Song 04,4:0:Song 05,5:0:Song 06,6:0:Song 07,7:0:Song 08|8|30");
  // The page before left the browse index at 8. Direction 0 starts at index 7, just before it, and
  // direction 3 starts at 22, which is 30 - 8. Indexes count from 0 and song names from 1.
  EXPECT_EQ(step("P", 0, 8).substr(0, 12), "7:0:Song 08,");
  EXPECT_EQ(step("P", 3, 8).substr(0, 12), "22:0:Song 23");
  step("c", 2);
  // Eight were asked for but only two exist, so the page is short and the index stops at the
  // count. Selecting the collection put the index back to 0.
  EXPECT_EQ(step("P", 2, 8), "0:2:Playlist 01,1:2:Playlist 02|2|2");
  step("c", 1);
  step("i", 1);
  EXPECT_EQ(step("n"), "0:0:Song 01|1|3") << "after a selection items are built as songs";
  // Going back by 5 from index 1 would pass the start, so nothing is returned and the index stays
  // at 1.
  EXPECT_EQ(step("p", 5), "-|1|3");
}

TEST_F(MusicLibraryTest, AThousandRandomStepsFollowThePageTable) {
  const std::string out = data.path() + "/steps.txt";
  ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/sound/music_library_model.py 7 1000 > '" +
                                     out + "'"));
  std::ifstream in(out);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string op;
    int a = 0, b = 0;
    fields >> op >> a >> b;
    // The expected answer is all that follows the third space. It cannot be read with >> because
    // names such as "Song 01" contain spaces themselves.
    std::string expected = line.substr(line.find(' ', line.find(' ', line.find(' ') + 1) + 1) + 1);
    const std::string got = step(op, a, b);
    // The model gives no collection count, so the part after the last '|' is cut from the answer.
    // The first mismatch ends the test, as every later step builds on the same browse index.
    ASSERT_EQ(got.substr(0, got.rfind('|')), expected) << "step " << n << ": " << line;
    ++n;
  }
  // Without this, an empty or short model output would pass with few or no steps compared.
  EXPECT_EQ(n, 1000);
}
