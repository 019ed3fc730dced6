// What a player reads on the shipped run's step frames, read back by an outside OCR
// reader (tesseract): the title's prompt, the monitor's labels, the loading screen's bonus
// objectives, the countdown's numeral, the HUD's speed, counters and GO, the win page's
// end screen, the result page's first row. No step frame may show a string key (a label of the labels file, or an
// upper-case word joined by '_' as "PRESS_START") or a failed lookup ("ERR"), and the
// frames read here show something readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<std::string> tokens(const std::string& text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text + " ") {
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

class OcrFramesTest : public ::testing::Test {
 protected:
  // One shipped run, as ./run.sh plays it, for all the frames' checks.
  static void SetUpTestSuite() {
    const ShippedRun& run = shippedRun();
    s_dir = run.dir;
    s_launched = run.launched;
    s_launchError = run.outcome.err;
    for (const auto& table : readStringPack(s_dir + "/data/ID.bar"))
      for (const std::string& label : table) s_labels.insert(label);
    const auto english = readStringPack(s_dir + "/data/UK.bar");
    if (english.size() > 2 && !english[2].empty()) s_pressStart = english[2][0];
  }
  void SetUp() override { ASSERT_TRUE(s_launched) << s_launchError; }

  // What tesseract reads on the frame, in two readings whose words are both kept: the
  // frame grown three times in grey with its light text turned dark, and the same with
  // only its light pixels (the text) as black on white. crop ("WxH+X+Y") takes a part
  // first (and then only the first reading); psm is tesseract's page layout mode.
  static std::string ocr(const std::string& frame, const std::string& crop = "", int psm = 11) {
    const std::string png = s_dir + "/frames/" + frame + ".png", cut = crop.empty() ? "" : " -crop " + crop + " +repage";
    const char* const kReadings[] = {" -resize 300% -colorspace Gray -negate",
                                     " -resize 300% -colorspace Gray -threshold 75% -negate"};
    std::string text;
    int n = 0;
    for (const char* reading : kReadings) {
      const std::string image = s_dir + "/ocr_" + frame + std::to_string(n++) + ".png";
      if (std::system(("convert '" + png + "'" + cut + reading + " '" + image + "'").c_str()) != 0) return "";
      text += runCommand("tesseract '" + image + "' - --psm " + std::to_string(psm), s_dir + "/ocr_err.txt").out + "\n";
      if (!crop.empty()) break;
    }
    return text;
  }

  // tesseract's plain reading of the whole frame as it is, its lines joined by spaces.
  static std::string plainOcr(const std::string& frame) {
    const Outcome r = runCommand("tesseract '" + s_dir + "/frames/" + frame + ".png' -", s_dir + "/ocr_err.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string text;
    for (char c : r.out) text += c == '\n' ? ' ' : c;
    return text;
  }

  // The checks every frame shares: something read, no string key, no error text.
  static void expectReadable(const std::string& frame, const std::string& text) {
    std::vector<std::string> keys;
    bool anything = false;
    for (const std::string& token : tokens(text)) {
      if (s_labels.count(token)) keys.push_back(token);
      anything |= std::any_of(token.begin(), token.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    }
    EXPECT_TRUE(anything) << frame << ": nothing read";
    EXPECT_EQ(keys, std::vector<std::string>()) << frame << " shows string keys: " << text;
    EXPECT_EQ(text.find("ERR:"), std::string::npos) << frame << ": " << text;
  }

  static std::string s_dir, s_launchError, s_pressStart;
  static bool s_launched;
  static std::set<std::string> s_labels;
};

std::string OcrFramesTest::s_dir, OcrFramesTest::s_launchError, OcrFramesTest::s_pressStart = "Touch to start";
bool OcrFramesTest::s_launched = false;
std::set<std::string> OcrFramesTest::s_labels;

TEST_F(OcrFramesTest, TheTitleShowsItsPrompt) {
  const std::string text = ocr("title");
  expectReadable("title", text);
  EXPECT_NE(lower(text).find(lower(s_pressStart)), std::string::npos) << text;
  EXPECT_NE(plainOcr("title").find("Touch to start"), std::string::npos) << plainOcr("title");
}

// The skip button of the track preview and of the start cut scene says what it does, on
// both pages: the race hides the prompt with every HUD handle at its reset.
TEST_F(OcrFramesTest, TheSkipButtonSaysTouchToSkipOnThePreviewAndTheStart) {
  for (const char* step : {"race_flyover", "race_intro"}) {
    const std::string text = ocr(step);
    expectReadable(step, text);
    EXPECT_NE(lower(text).find("touch to skip"), std::string::npos) << step << ": " << text;
  }
}

// The race's loading screen names the bonus objectives over its race type, track and tip.
TEST_F(OcrFramesTest, TheLoadingScreenNamesTheBonusObjectives) {
  const std::string text = ocr("race_start");
  expectReadable("race_start", text);
  EXPECT_NE(plainOcr("race_start").find("Bonus objectives"), std::string::npos) << plainOcr("race_start");
  EXPECT_NE(text.find("Beat 'em all"), std::string::npos) << "the race type: " << text;
  EXPECT_NE(text.find("Riverside"), std::string::npos) << "the track: " << text;
  EXPECT_NE(text.find("Tip: boost out of corners"), std::string::npos) << "the tip: " << text;
}

// No step frame of the run shows a string key or a failed lookup, in either reading.
TEST_F(OcrFramesTest, NoStepFrameShowsAStringKeyOrAnErrorText) {
  for (const char* step : {"boot", "title", "menu_main", "career", "car_select", "race_start", "race_flyover",
                           "race_intro", "race_countdown", "race_drive", "race_end", "race_result", "race_next",
                           "menu_back"}) {
    const std::string text = plainOcr(step) + " " + ocr(step);
    EXPECT_EQ(text.find("ERR"), std::string::npos) << step << ": " << text;
    std::vector<std::string> keys;
    for (const std::string& token : tokens(text))
      if (s_labels.count(token)) keys.push_back(token);
    EXPECT_EQ(keys, std::vector<std::string>()) << step << " shows string keys: " << text;
    for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_', at + 1)) {
      const bool keyBefore = at > 0 && std::isupper(static_cast<unsigned char>(text[at - 1]));
      const bool keyAfter = at + 1 < text.size() && std::isalnum(static_cast<unsigned char>(text[at + 1]));
      EXPECT_FALSE(keyBefore && keyAfter) << step << " shows a string key: " << text;
    }
  }
}

TEST_F(OcrFramesTest, TheMonitorShowsAtLeastFourOfTheMainMenusLabels) {
  const std::string text = ocr("menu_main");
  expectReadable("menu_main", text);
  int found = 0;
  for (const char* label : {"career", "quick race", "garage", "multiplayer", "options"})
    found += lower(text).find(label) != std::string::npos;
  EXPECT_GE(found, 4) << text;
}

// The numeral is read in the countdown's panel, the middle of the HUD: 140 x 86 from
// (170, 90) of the 480 x 320 movie, stretched over the 800 x 480 frame.
TEST_F(OcrFramesTest, TheCountdownShowsANumeralAndTheDriveGo) {
  Rgb frame;
  ASSERT_TRUE(readRgb(s_dir + "/frames/race_countdown.png", &frame));
  const int x = 175 * frame.width / 480, y = 95 * frame.height / 320;
  const int w = 130 * frame.width / 480, h = 80 * frame.height / 320;
  const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
  const std::string numeral = ocr("race_countdown", crop, 7);
  const std::vector<std::string> read = tokens(numeral);
  EXPECT_TRUE(read.size() == 1 && (read[0] == "3" || read[0] == "2" || read[0] == "1")) << numeral;
  expectReadable("race_countdown", ocr("race_countdown"));
  EXPECT_NE(ocr("race_drive", crop, 7).find("GO"), std::string::npos) << "the frame after the countdown";
}

TEST_F(OcrFramesTest, TheDriveShowsTheSpeedWithItsUnitAndTheRaceCounters) {
  const std::string text = ocr("race_drive");
  expectReadable("race_drive", text);
  EXPECT_TRUE(std::regex_search(text, std::regex("[0-9]+ ?km/h"))) << text;
  // The takedown race's counters, each read in its box (where the rain and the minimap behind
  // them, or the countdown's GO beside them, leave the whole frame's reading unsure): the
  // takedowns of the target ("0/1") at the top left, 124 x 40 from (15, 43) of the 480 x 320
  // movie, and the time left at the top right, 120 x 36 from (300, 45).
  Rgb frame;
  ASSERT_TRUE(readRgb(s_dir + "/frames/race_drive.png", &frame));
  auto part = [&](int x, int y, int w, int h) {
    return std::to_string(w * frame.width / 480) + "x" + std::to_string(h * frame.height / 320) + "+" +
           std::to_string(x * frame.width / 480) + "+" + std::to_string(y * frame.height / 320);
  };
  const std::string counter = ocr("race_drive", part(15, 43, 124, 40), 7);
  EXPECT_TRUE(std::regex_search(counter, std::regex("[0-9OQo] ?/ ?[0-9lI]+"))) << counter;
  const std::string timeLeft = ocr("race_drive", part(300, 45, 120, 36), 7);
  EXPECT_TRUE(std::regex_search(timeLeft, std::regex("[0-9]:[0-9]{2}\\.[0-9]{2}"))) << timeLeft;
}

TEST_F(OcrFramesTest, TheResultPageShowsThePlayersRow) {
  const std::string text = ocr("race_result");
  expectReadable("race_result", text);
  EXPECT_TRUE(std::regex_search(text, std::regex("(^|\\s)([1l]st|2nd|3rd|[4-6]th)(\\s|$)"))) << "a position: " << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("[A-Z][a-z]{3,}"))) << "a name: " << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("[$S][0-9]"))) << "a prize: " << text;
}

// The win page's end screen, read in its panel at the top of the HUD (280 x 102 from
// (120, 18) of the 480 x 320 movie): the result, the race's stars with their medal, the
// event's stars and the kind of game, each figure with its words of the English pack.
TEST_F(OcrFramesTest, TheWinPageShowsItsFiguresWithTheirWords) {
  Rgb frame;
  ASSERT_TRUE(readRgb(s_dir + "/frames/race_end.png", &frame));
  const int x = 120 * frame.width / 480, y = 18 * frame.height / 320;
  const int w = 280 * frame.width / 480, h = 102 * frame.height / 320;
  const std::string crop = std::to_string(w) + "x" + std::to_string(h) + "+" + std::to_string(x) + "+" + std::to_string(y);
  const std::string text = ocr("race_end", crop, 6);
  expectReadable("race_end", text);
  const auto english = readStringPack(s_dir + "/data/UK.bar");
  ASSERT_GT(english.size(), 9u);
  ASSERT_GT(english[6].size(), 371u);
  const std::string won = english[9][2], stars = english[6][330], total = english[6][332], single = english[6][333];
  EXPECT_NE(text.find(won), std::string::npos) << text;
  const std::string medal = "(" + english[6][369] + "|" + english[6][370] + "|" + english[6][371] + ")";
  EXPECT_TRUE(std::regex_search(text, std::regex(medal + ": [1-3] " + english[6][331] + "s?"))) << text;
  EXPECT_NE(text.find(stars), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex(total + " [0-9]+"))) << text;
  EXPECT_NE(text.find(single), std::string::npos) << text;
}

// A step's frame shows its own page, not the one before: the next-event page's button
// column, which the result page before it does not have. It offers what the page takes,
// each once: the next event, a retry and the career menu.
TEST_F(OcrFramesTest, TheNextEventFrameShowsTheNextEventPage) {
  const std::string text = lower(ocr("race_next"));
  EXPECT_EQ(text.find("$"), std::string::npos) << "the result page's cash: " << text;
  const auto count = [&](const std::string& word) {
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  // The text holds the frame's two readings: each label as often as the next event's.
  EXPECT_GE(count("next event"), 1u) << text;
  EXPECT_EQ(count("retry"), count("next event")) << text;
  EXPECT_EQ(count("career"), count("next event")) << text;
  EXPECT_EQ(count("main menu"), 0u) << text;
}

}  // namespace
