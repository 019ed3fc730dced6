// The pages after the shipped run's race as a player sees them, on the frames of the run the
// program shares (host/scripts/shipped_run.txt in a real JVM on the shipped sample data):
// each car the first win unlocks drawn on its unlock page with its statistics and price,
// the result page's counted prize on one line and what won the takedown event, and the
// trophy pop-up of the win page gone again after a few seconds. Texts are read by tesseract.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// tesseract's reading of a part ("WxH+X+Y") of a frame grown three times in grey with its
// light text turned dark, as one line (psm 7) or as a page of sparse text (11), lower-cased.
std::string readPart(const std::string& png, const std::string& crop, int psm, const std::string& scratch) {
  const std::string image = scratch + "/part.png";
  if (std::system(("convert '" + png + "' -crop " + crop + " +repage -resize 300% -colorspace Gray -negate '" + image +
                   "'")
                      .c_str()) != 0)
    return "";
  std::string text = runCommand("tesseract '" + image + "' - --psm " + std::to_string(psm), scratch + "/ocr.err").out;
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string withoutSpaces(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
             text.end());
  return text;
}

// Money as the game writes it, "$" and groups of three figures after the first ("$15,000"),
// a thousand or more: the whole of text but for the white space around it.
bool isThousands(const std::string& text) {
  const size_t from = text.find_first_not_of(" \t\n"), to = text.find_last_not_of(" \t\n");
  if (from == std::string::npos || text[from] != '$') return false;
  const std::string money = text.substr(from + 1, to - from);
  const size_t comma = money.find(',');
  if (comma == std::string::npos || comma == 0 || comma > 3 || money[0] == '0') return false;
  for (size_t i = 0; i < money.size(); ++i) {
    const bool groupEnd = i > comma && (i - comma) % 4 == 0;
    if (groupEnd ? money[i] != ',' : !std::isdigit(static_cast<unsigned char>(money[i])) && i != comma) return false;
  }
  return (money.size() - comma) % 4 == 0;
}

// Whether text has the words followed by a figure from 1 to 9 ("won by takedowns: 1").
bool hasFigureAfter(const std::string& text, const std::string& words) {
  for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) {
    const size_t figure = at + words.size();
    if (figure < text.size() && text[figure] >= '1' && text[figure] <= '9') return true;
  }
  return false;
}

// Whether one of text's words is a place ("2nd"; the reader may take the 1 of "1st" for an l).
bool hasPlace(const std::string& text) {
  std::istringstream words(text);
  for (std::string w; words >> w;)
    for (const char* place : {"1st", "lst", "2nd", "3rd", "4th", "5th", "6th"})
      if (w == place) return true;
  return false;
}

// A part of the 480 x 320 movies stretched over the 800 x 480 frame, as a crop.
std::string moviePart(int x, int y, int w, int h) {
  return std::to_string(w * 5 / 3) + "x" + std::to_string(h * 3 / 2) + "+" + std::to_string(x * 5 / 3) + "+" +
         std::to_string(y * 3 / 2);
}

// Pixels of the unlock page's stand (the movie's "RenderUnlockedCar" clip, 200 x 140 from
// (140, 90)) in the paint's colour, lit from 0.6 to 1.3 times: within 24 of paint times the
// pixel's own scale in every channel. The placeholder's dark grey and the stand's mid grey
// are below that scale for every paint.
long paintPixels(const Rgb& frame, const int paint[3]) {
  long n = 0;
  const int norm = paint[0] * paint[0] + paint[1] * paint[1] + paint[2] * paint[2];
  for (unsigned y = 90 * 3 / 2; y < 230 * 3 / 2; ++y)
    for (unsigned x = 140 * 5 / 3; x < 340 * 5 / 3; ++x) {
      const unsigned char* p = frame.at(x, y);
      const double k = double(p[0] * paint[0] + p[1] * paint[1] + p[2] * paint[2]) / norm;
      if (k < 0.6 || k > 1.3) continue;
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - k * paint[c]) <= 24;
      n += near ? 1 : 0;
    }
  return n;
}

class ShippedPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run().launched) << run().outcome.err; }
  static const ShippedRun& run() { return shippedRun(); }
  static std::string scratch() { return run().dir; }
};

}  // namespace

// The four cars the first event's bronze star unlocks, in the catalogue's order: the sample
// catalogue's make and model, body paint and price (tests/support/CareerSample.cpp), and the
// statistics every sample car has (a top speed of 210 km/h and 240 km/h with nitro, 4.10 s
// from 0 to 100 km/h, a grip of 0.95 g).
TEST_F(ShippedPagesTest, EachUnlockedCarStandsOnItsPageWithItsStatisticsAndPrice) {
  const struct {
    const char* name;
    int paint[3];
    const char* price;
  } kCars[] = {{"aston martin dbs volante", {0x20, 0x40, 0x80}, "$20,000"},
               {"audi r8 gt", {0xE0, 0xE0, 0xD0}, "$30,000"},
               {"bmw m3 gts", {0xE0, 0x60, 0x10}, "$25,000"},
               {"nissan gt-r", {0x10, 0xA0, 0x40}, "$35,000"}};
  const int unlock = enteredFrame(run().outcome.err, "BaseState", 37);
  const int next = enteredFrame(run().outcome.err, "BaseState", 38);
  ASSERT_GT(unlock, 0) << run().outcome.err;
  ASSERT_GT(next, unlock) << run().outcome.err;
  // Each frame read in full once: the car it names.
  std::vector<std::pair<int, std::string>> frames;
  for (int n : run().savedBetween(unlock + 1, next))
    frames.emplace_back(n, ocrText(run().numbered(n), scratch() + "/ocr.err"));
  for (const auto& car : kCars) {
    SCOPED_TRACE(car.name);
    int pages = 0;
    for (const auto& shown : frames) {
      const std::string& text = shown.second;
      if (text.find(car.name) == std::string::npos) continue;
      ++pages;
      SCOPED_TRACE("frame " + std::to_string(shown.first));
      const std::string png = run().numbered(shown.first);
      Rgb frame;
      ASSERT_TRUE(readRgb(png, &frame));
      EXPECT_GT(paintPixels(frame, car.paint), 1000) << "the car's paint on the stand";
      // The price left of the stand, the statistics right of it, each under its title
      // (compared without spaces, which the reader may drop before a unit).
      const std::string price = readPart(png, moviePart(6, 88, 134, 54), 11, scratch());
      EXPECT_NE(price.find("price"), std::string::npos) << price;
      EXPECT_NE(price.find(car.price), std::string::npos) << price;
      const std::string stats = withoutSpaces(readPart(png, moviePart(342, 88, 138, 144), 11, scratch()));
      for (const char* title : {"top speed", "210 km/h", "0 - 100 km/h", "4.10 s", "handling", "0.95 g",
                                "nitro top speed", "240 km/h"})
        EXPECT_NE(stats.find(withoutSpaces(title)), std::string::npos) << title << " in " << stats;
      EXPECT_NE(text.find("career cash: $"), std::string::npos) << text;
    }
    EXPECT_GE(pages, 2) << "the page shows the car a couple of seconds";
  }
}

// The result page's step frame comes once its rows have counted up: the prize in its cell
// (106 x 24 from (350, 94)) on one line, the same as the race total counted after it.
TEST_F(ShippedPagesTest, TheResultStepFrameShowsTheCountedPrizeOnOneLine) {
  // The script's step asks for the page's 120th frame, two seconds in.
  EXPECT_EQ(stepFrame(run().out, "race_result"), enteredFrame(run().outcome.err, "BaseState", 35) + 120)
      << run().outcome.out;
  const std::string png = run().step("race_result");
  const std::string prize = readPart(png, moviePart(350, 94, 108, 26), 7, scratch());
  const std::string total = readPart(png, moviePart(350, 156, 108, 26), 7, scratch());
  ASSERT_TRUE(isThousands(prize)) << prize;
  EXPECT_EQ(withoutSpaces(total), withoutSpaces(prize)) << "the race total";
}

// A takedown event ends with the player's place in the race, whatever it is: the result
// page says, under the player's row, that the takedowns won the event.
TEST_F(ShippedPagesTest, TheResultPageOfTheTakedownEventSaysTheTakedownsWonIt) {
  const std::string text = ocrText(run().step("race_result"), scratch() + "/ocr.err");
  EXPECT_TRUE(hasFigureAfter(text, "won by takedowns: ")) << text;
  EXPECT_TRUE(hasPlace(text)) << text;
}

// The trophy the race earned pops up on the win page (in its line across the middle, 240 x
// 18 from (120, 230)) for a few seconds, and the page's frames from five seconds after it
// first showed up to the result page show none.
TEST_F(ShippedPagesTest, TheTrophyPopUpOfTheWinPageGoesAfterAFewSeconds) {
  const int win = enteredFrame(run().outcome.err, "GS_Race", 33);
  const int result = enteredFrame(run().outcome.err, "BaseState", 35);
  ASSERT_GT(win, 0) << run().outcome.err;
  ASSERT_GT(result, win) << run().outcome.err;
  int first = -1, after = 0;
  std::string seen;
  for (int n : run().savedBetween(win + 1, result)) {
    const std::string line = readPart(run().numbered(n), moviePart(108, 226, 264, 26), 7, scratch());
    const bool shown = line.find("trophy") != std::string::npos || line.find("touchab") != std::string::npos;
    seen += std::to_string(n) + ": " + line;
    if (shown && first < 0) first = n;
    if (first < 0 || n < first + 300) continue;
    ++after;
    EXPECT_FALSE(shown) << "frame " << n << ": " << line;
  }
  EXPECT_GE(first, 0) << seen;
  EXPECT_GE(after, 2) << "the win page stays on after the pop-up: " << seen;
}
