// The tuning shop's sponsor page in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder): host/scripts/sponsor_walk.txt unlocks every sponsor by the options'
// hidden corner taps, opens the page from the shop, goes round the list both ways, chooses
// the sixth sponsor, browses on and goes back; host/scripts/sponsor_again.txt, after a
// restart on the same data folder, opens the page again. Tesseract reads each sponsor's
// texts (those of the data folder's English string pack) off the step frames; the profile's
// python3 reader reads the choice out of the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class SponsorWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
    english = readStringPack(dir + "/data/UK.bar");
    for (const auto& table : readStringPack(dir + "/data/ID.bar")) labels.insert(table.begin(), table.end());
    ASSERT_GT(english.size(), 10u);
    ASSERT_GT(english[10].size(), 62u);
  }

  Outcome run(const char* script, const char* frames, int count) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data data --out " +
                          frames + " --frame-ms 16 --frames " + std::to_string(count) + " --save-every 0 --script '" +
                          source + "/host/scripts/" + script + "'",
                      dir + "/stderr.txt");
  }

  // What tesseract reads on a step frame: its plain reading, and the frame grown three
  // times in grey with its light text turned dark. Spaces and line ends are kept as read.
  std::string read(const std::string& frames, const std::string& step) {
    const std::string png = dir + "/" + frames + "/" + step + ".png", grey = dir + "/grey.png";
    std::string text = runCommand("tesseract '" + png + "' -", dir + "/ocr.err").out + "\n";
    if (runCommand("convert '" + png + "' -resize 300% -colorspace Gray -negate '" + grey + "'", dir + "/im.err")
            .status == 0)
      text += runCommand("tesseract '" + grey + "' - --psm 11", dir + "/ocr.err").out;
    return text;
  }

  // The text without its blanks, for the page's place "6 / 7" however the reader spaces it.
  static std::string packed(const std::string& text) {
    std::string out;
    for (char c : text)
      if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
  }

  // The step frame shows sponsor n (its company, brand, slogan and description lines, as
  // the natives read them: ids 0xA0001 + n, 0xA000F + n, 0xA0008 + n, 0xA0017 + 2n and
  // 0xA0018 + 2n) at its place of seven, with the chosen mark or without it; no string key
  // and no failed lookup.
  void expectSponsor(const std::string& frames, const std::string& step, int n, bool chosen) {
    const std::string text = read(frames, step), flat = packed(text);
    for (int index : {1 + n, 15 + n, 8 + n, 23 + 2 * n, 24 + 2 * n})
      EXPECT_NE(flat.find(packed(english[10][index])), std::string::npos)
          << step << " lacks \"" << english[10][index] << "\": " << text;
    EXPECT_NE(flat.find(std::to_string(n + 1) + "/7"), std::string::npos) << step << ": " << text;
    EXPECT_EQ(flat.find(packed(english[10][61])) != std::string::npos, chosen) << step << ": " << text;
    for (int other = 0; other < 7; ++other) {
      if (other == n) continue;
      EXPECT_EQ(flat.find(packed(english[10][1 + other])), std::string::npos) << step << ": " << text;
    }
    expectNoKeys(step, text);
  }

  void expectNoKeys(const std::string& step, const std::string& text) {
    static const std::regex kKey("[A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9]|[A-Za-z_]+:[A-Z][A-Z_]{2,}");
    EXPECT_EQ(text.find("ERR:"), std::string::npos) << step << ": " << text;
    EXPECT_EQ(text.find("ERR!"), std::string::npos) << step << ": " << text;
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, kKey)) << step << " shows a string key " << m.str() << ": " << text;
    std::istringstream words(text);
    for (std::string word; words >> word;) EXPECT_EQ(labels.count(word), 0u) << step << " shows " << word;
  }

  // The sponsor states the save holds, "n:state" joined by spaces, as python3 reads them.
  std::string savedSponsors() {
    const Outcome r = runCommand("python3 '" + source + "/tests/game/profile/profile_reader.py' '" + dir +
                                     "/data/profile1.sav'",
                                 dir + "/reader.err");
    std::string out;
    for (const std::string& line : lines(r.out))
      if (line.rfind("sponsor ", 0) == 0) out += (out.empty() ? "" : " ") + line.substr(8, line.find(' ', 8) - 8) + ":" +
                                                 line.substr(line.rfind(' ') + 1);
    return out;
  }

  std::vector<std::vector<std::string>> english;
  std::set<std::string> labels;
};

TEST_F(SponsorWalkTest, ThePageGoesRoundTheSponsorsChooseSelectsAndTheChoiceOutlivesARestart) {
  const Outcome r = run("sponsor_walk.txt", "frames", 1400);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"options", "GS_MenuMain page=18"},
                                     {"options_back", "GS_MenuMain page=6"},
                                     {"career", "GS_MenuMain page=7"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"car_select_shown", "GS_MenuMain page=11"},
                                     {"tuning", "GS_MenuMain page=14"},
                                     {"tuning_shown", "GS_MenuMain page=14"},
                                     {"sponsor_first", "GS_MenuMain page=14"},
                                     {"sponsor_last", "GS_MenuMain page=14"},
                                     {"sponsor_sixth", "GS_MenuMain page=14"},
                                     {"sponsor_chosen", "GS_MenuMain page=14"},
                                     {"sponsor_seventh", "GS_MenuMain page=14"},
                                     {"sponsor_round", "GS_MenuMain page=14"},
                                     {"sponsor_closed", "GS_MenuMain page=14"},
                                     {"shop_back", "GS_MenuMain page=7"}};
  // The heads-up movie's back reports its release and its click: out of the shop to the car
  // selection, and on to the career menu, or the car selection when it reports once.
  std::vector<std::string> out = lines(r.out);
  for (std::string& line : out) {
    const std::string selection = "step shop_back state=GS_MenuMain page=11 ";
    if (line.rfind(selection, 0) == 0) line = "step shop_back state=GS_MenuMain page=7 " + line.substr(selection.size());
  }
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;

  // The page opens on the first of the seven; PREV goes round to the seventh, then the
  // sixth, which CHOOSE marks; NEXT shows the seventh unmarked and goes round to the first.
  expectSponsor("frames", "sponsor_first", 0, false);
  expectSponsor("frames", "sponsor_last", 6, false);
  expectSponsor("frames", "sponsor_sixth", 5, false);
  expectSponsor("frames", "sponsor_chosen", 5, true);
  expectSponsor("frames", "sponsor_seventh", 6, false);
  expectSponsor("frames", "sponsor_round", 0, false);
  // BACK shows the shop's title and kit rows again (the first kit's price at level 0),
  // without the page.
  const std::string closed = read("frames", "sponsor_closed");
  EXPECT_NE(closed.find(english[10][54]), std::string::npos) << "the shop's title: " << closed;
  // Over the marker of the selected row tesseract may read the dollar sign as a plus.
  EXPECT_TRUE(closed.find("$500") != std::string::npos || closed.find("+500") != std::string::npos)
      << "the first kit's row: " << closed;
  EXPECT_EQ(packed(closed).find(packed(english[10][1])), std::string::npos) << closed;
  expectNoKeys("sponsor_closed", closed);

  // Browsing on after CHOOSE left the choice alone: the save holds sponsor 5 chosen (5), the
  // others unlocked by the hidden taps (1).
  EXPECT_EQ(savedSponsors(), "0:1 1:1 2:1 3:1 4:1 5:5 6:1");

  // A restart on the same data folder: the page opens on the chosen sponsor.
  const Outcome again = run("sponsor_again.txt", "frames_again", 800);
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  const char* const expectedAgain[][2] = {{"boot", "GS_Init page=1"},          {"title", "GS_MenuMain page=4"},
                                          {"menu_main", "GS_MenuMain page=5"}, {"career", "GS_MenuMain page=7"},
                                          {"car_select", "GS_MenuMain page=11"},
                                          {"car_select_shown", "GS_MenuMain page=11"},
                                          {"tuning", "GS_MenuMain page=14"},  {"tuning_shown", "GS_MenuMain page=14"},
                                          {"sponsor_kept", "GS_MenuMain page=14"}};
  ASSERT_NO_FATAL_FAILURE(
      expectStepLines(lines(again.out), expectedAgain, sizeof expectedAgain / sizeof expectedAgain[0]))
      << again.out << again.err;
  expectSponsor("frames_again", "sponsor_kept", 5, true);
}

}  // namespace
