// The front end's smaller pages walked in the launcher (a real JVM under -Xcheck:jni, the
// shipped sample data folder) and read off the step frames by OCR as a player reads them:
// host/scripts/info_pages.txt (the information menu's credits, its reset question with a
// way back that the back key does not give), music_player.txt (the options' music player)
// and quick_race_desk.txt (the quick-race desk's race type and track, the purchase
// question with the car's price). No step frame shows a string key or a failed
// lookup.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

bool has(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

class FrontPagesTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  // Runs the script for that many frames; its step lines as expected.
  void walk(const std::string& script, int frames, const char* const (*expected)[2], size_t steps) {
    run = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                         "' --data data --out frames --frame-ms 16 --frames " + std::to_string(frames) +
                         " --save-every 0 --script '" + source + "/host/scripts/" + script + "'",
                     dir + "/stderr.txt");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("Exception"), std::string::npos) << run.err;
    ASSERT_NO_FATAL_FAILURE(expectStepLines(lines(run.out), expected, steps)) << run.out << run.err;
    for (size_t i = 0; i < steps; ++i) names.push_back(expected[i][0]);
  }

  std::string frame(const std::string& step) const { return dir + "/frames/" + step + ".png"; }
  // The frame's text, lower-cased, or that of the rectangle w x h at (x, y) of it.
  std::string read(const std::string& step) { return ocrText(frame(step), dir + "/ocr.err"); }
  std::string readIn(const std::string& step, int x, int y, int w, int h) {
    const std::string png = dir + "/crop.png";
    EXPECT_EQ(runCommand("convert '" + frame(step) + "' -crop " + std::to_string(w) + "x" + std::to_string(h) + "+" +
                             std::to_string(x) + "+" + std::to_string(y) + " +repage '" + png + "'",
                         dir + "/im.err")
                  .status,
              0);
    return ocrText(png, dir + "/ocr.err");
  }

  // No step frame shows a failed lookup ("ERR: INDEX OVER LIMIT!!!", "!!NOT LOADED!!"), a
  // string key ("MENU_TEXTS:MUSIC", "PLAY_PAUSE", lower-cased as the reading is) or a text
  // the sample packs have no own words for ("String 7.5").
  void expectNoKeys() {
    static const std::regex kKey("[a-z][a-z0-9]*_[a-z0-9_]*[a-z0-9]|[a-z_]+:[a-z][a-z_]{2,}|string [0-9]+\\.[0-9]+");
    for (const std::string& step : names) {
      const std::string text = read(step);
      EXPECT_FALSE(has(text, "err:") || has(text, "err!") || has(text, "not loaded")) << step << ": " << text;
      std::smatch m;
      EXPECT_FALSE(std::regex_search(text, m, kKey)) << step << " shows " << m.str() << ": " << text;
    }
  }

  Outcome run;
  std::vector<std::string> names;
};

TEST_F(FrontPagesTest, TheInformationPagesShowTheCreditsAndAskBeforeAReset) {
  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},                {"title", "GS_MenuMain page=4"},
      {"menu_main", "GS_MenuMain page=5"},       {"info", "GS_MenuMain page=23"},
      {"info_about", "GS_MenuMain page=23"},     {"reset_question", "GS_MenuMain page=23"},
      {"reset_back_key", "GS_MenuMain page=23"}, {"reset_no", "GS_MenuMain page=23"},
      {"reset_again", "GS_MenuMain page=23"},    {"reset_done", "GS_MenuMain page=23"},
      {"back_key", "GS_MenuMain page=5"}};
  ASSERT_NO_FATAL_FAILURE(walk("info_pages.txt", 700, expected, sizeof expected / sizeof expected[0]));

  // The credits: their title, then the version line with the application's version in
  // place of its mark, then the credits' next line.
  const std::string about = read("info_about");
  EXPECT_TRUE(std::regex_search(about, std::regex("version [0-9]+\\.[0-9]"))) << about;
  EXPECT_FALSE(has(about, "%v")) << about;
  for (const char* line : {"credits", "programming"}) EXPECT_TRUE(has(about, line)) << line << ": " << about;

  // The reset question stays through the back key (the game takes it only once the page
  // has played to its end, after YES: the step lines show the main menu then) and NO
  // closes it without a reset.
  // The answers under the page's box are read alone: beside the question's large line a
  // whole-frame reading skips them.
  for (const char* step : {"reset_question", "reset_back_key"}) {
    const std::string text = read(step), answers = readIn(step, 333, 330, 434, 70);
    EXPECT_TRUE(has(text, "reset the career?")) << step << ": " << text;
    for (const char* word : {"yes", "no"}) EXPECT_TRUE(has(answers, word)) << step << " " << word << ": " << answers;
  }
  EXPECT_FALSE(has(read("reset_no"), "reset the career?"));

  expectNoKeys();
}

TEST_F(FrontPagesTest, TheOptionsMusicPlayerListsScrollsAndPlaysTheDevicesLibrary) {
  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},                  {"title", "GS_MenuMain page=4"},
      {"menu_main", "GS_MenuMain page=5"},         {"options_table", "GS_MenuMain page=18"},
      {"music_songs", "GS_MenuMain page=18"},      {"music_down", "GS_MenuMain page=18"},
      {"music_playing", "GS_MenuMain page=18"},    {"music_play_tapped", "GS_MenuMain page=18"},
      {"music_artists", "GS_MenuMain page=18"}};
  ASSERT_NO_FATAL_FAILURE(walk("music_player.txt", 500, expected, sizeof expected / sizeof expected[0]));

  // No rows before a collection is chosen; then the songs' count and first four rows
  // (tesseract reads some zeros as the letter o), a row down, the first row played, PLAY
  // answered with the player's state, then the three artists.
  const struct {
    const char* step;
    std::vector<const char*> shown, hidden;
  } music[] = {{"options_table", {"music", "songs"}, {"song 02", "30 songs"}},
               {"music_songs", {"30 songs", "song 02", "song 04"}, {"song 05", "now playing"}},
               {"music_down", {"song 02", "song 05"}, {"song 01", "song o1", "song 06"}},
               {"music_playing", {"now playing title", "song 05"}, {"paused"}},
               {"music_play_tapped", {"paused"}, {"now playing"}},
               {"music_artists", {"3 artists", "artist 02", "artist 03"}, {"song 02", "paused"}}};
  for (const auto& page : music) {
    const std::string text = read(page.step);
    for (const char* word : page.shown) EXPECT_TRUE(has(text, word)) << page.step << " " << word << ": " << text;
    for (const char* word : page.hidden) EXPECT_FALSE(has(text, word)) << page.step << " " << word << ": " << text;
  }
  expectNoKeys();
}

TEST_F(FrontPagesTest, TheQuickRaceDeskShowsTheRaceHeldAndThePurchaseQuestionThePrice) {
  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},                {"title", "GS_MenuMain page=4"},
      {"menu_main", "GS_MenuMain page=5"},       {"quick_race", "GS_MenuMain page=21"},
      {"quick_race_shown", "GS_MenuMain page=21"}, {"time_attack", "GS_MenuMain page=11"},
      {"time_attack_shown", "GS_MenuMain page=11"}, {"next_car", "GS_MenuMain page=11"},
      {"buy_question", "GS_MenuMain page=11"},   {"buy_closed", "GS_MenuMain page=11"},
      {"desk_back", "GS_MenuMain page=21"},      {"desk_time_attack", "GS_MenuMain page=21"}};
  ASSERT_NO_FATAL_FAILURE(walk("quick_race_desk.txt", 880, expected, sizeof expected / sizeof expected[0]));

  // The desk's panel, left of the race-type buttons (which name every type): the type the
  // game holds, first a normal race, after TIME ATTACK that; and the name of the track of
  // the data base, the first track's in the shipped packs.
  const std::vector<std::vector<std::string>> english = readStringPack(dir + "/data/UK.bar");
  ASSERT_GT(english.size(), 5u);
  ASSERT_GT(english[5].size(), 12u);
  std::string track = english[5][12];
  for (char& c : track) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string before = readIn("quick_race_shown", 200, 125, 200, 70);
  const std::string after = readIn("desk_time_attack", 200, 125, 200, 70);
  EXPECT_TRUE(has(before, "normal race")) << before;
  EXPECT_TRUE(has(after, "time attack")) << after;
  EXPECT_FALSE(has(after, "normal race")) << after;
  for (const std::string& desk : {before, after}) EXPECT_TRUE(has(desk, track)) << track << ": " << desk;

  // The question names the car's price in the currency; the back key closes it.
  const std::string question = read("buy_question");
  EXPECT_TRUE(std::regex_search(question, std::regex("buy this car for \\$[0-9][0-9,]*\\?"))) << question;
  EXPECT_FALSE(has(read("buy_closed"), "buy this car")) << read("buy_closed");
  expectNoKeys();
}

}  // namespace
