// Where the texts of the shipped run's race stand on its frames, as a player sees them: the
// word boxes tesseract reads (its TSV output) and the pixel regions of the panels, boxes and
// buttons they lie on. The tutorial's title stands on its own line above its text inside the
// panel; the win page's skip button reads apart from the end panel's last line; at speed the
// heads-up movie's grown "Time left" box ends left of the pause button; GO stands clear of
// the speed box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// A rectangle of the 800 x 480 frame: x, y, width, height.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  int right() const { return x + w; }
  int bottom() const { return y + h; }
};

bool apart(const Box& a, const Box& b) {
  return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
}

bool inside(const Box& a, const Box& in) {
  return a.x >= in.x && a.y >= in.y && a.right() <= in.right() && a.bottom() <= in.bottom();
}

std::string shown(const Box& b) {
  return "(" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.w) + " x " +
         std::to_string(b.h) + ")";
}

// A word tesseract read, lower-cased and without the punctuation around it, where it stands.
struct Word {
  std::string text;
  Box box;
  std::string raw;  // as read, lower-cased
};

std::string bare(const std::string& word) {
  std::string out;
  for (char c : word)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;)
    if (!bare(word).empty()) out.push_back(bare(word));
  return out;
}

// The words tesseract reads on the part of the frame (the whole frame when part is empty),
// grown three times in grey with its light text turned dark, in the frame's pixels; psm is
// its page layout mode.
std::vector<Word> readWords(const std::string& png, const Box& part, int psm, const std::string& scratch) {
  const std::string image = scratch + "/layout_words.png";
  const std::string crop = part.w > 0 ? " -crop " + std::to_string(part.w) + "x" + std::to_string(part.h) + "+" +
                                            std::to_string(part.x) + "+" + std::to_string(part.y) + " +repage"
                                      : "";
  std::vector<Word> out;
  if (std::system(("convert '" + png + "'" + crop + " -resize 300% -colorspace Gray -negate '" + image + "'").c_str()) != 0)
    return out;
  const Outcome r = runCommand("tesseract '" + image + "' - --psm " + std::to_string(psm) + " tsv", scratch + "/ocr.err");
  for (const std::string& line : lines(r.out)) {
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) f.push_back(field);
    if (f.size() < 12 || f[0] != "5" || bare(f[11]).empty()) continue;
    Box b{part.x + std::atoi(f[6].c_str()) / 3, part.y + std::atoi(f[7].c_str()) / 3, std::atoi(f[8].c_str()) / 3,
          std::atoi(f[9].c_str()) / 3};
    std::string raw = f[11];
    for (char& c : raw) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    out.push_back({bare(f[11]), b, raw});
  }
  return out;
}

// The read words that spell the phrase's words, each taken once, in reading order from the
// first unused match; empty unless every word of the phrase is read.
std::vector<Word> spelled(const std::vector<Word>& read, const std::string& phrase, std::vector<bool>* used) {
  std::vector<Word> out;
  for (const std::string& word : wordsOf(phrase)) {
    size_t i = 0;
    while (i < read.size() && ((*used)[i] || read[i].text != word)) ++i;
    if (i == read.size()) return {};
    (*used)[i] = true;
    out.push_back(read[i]);
  }
  return out;
}

std::string listed(const std::vector<Word>& words) {
  std::string out;
  for (const Word& w : words) out += " " + w.text + shown(w.box);
  return out;
}

// No two of the words' boxes overlap.
void expectApart(const std::vector<Word>& words) {
  for (size_t i = 0; i < words.size(); ++i)
    for (size_t j = i + 1; j < words.size(); ++j)
      EXPECT_TRUE(apart(words[i].box, words[j].box))
          << words[i].text << " " << shown(words[i].box) << " over " << words[j].text << " " << shown(words[j].box);
}

// The region of a flat colour on the frame: the columns with at least minColumn of its
// pixels and the rows with at least minRow, from the first to the last of each (a smaller
// patch of the colour elsewhere does not widen it). Empty when none has as many.
Box colourRegion(const Rgb& frame, int r, int g, int b, int minColumn, int minRow) {
  std::vector<int> columns(frame.width), rows(frame.height);
  for (unsigned y = 0; y < frame.height; ++y)
    for (unsigned x = 0; x < frame.width; ++x)
      if (near(frame.at(x, y), r, g, b)) ++columns[x], ++rows[y];
  Box out;
  int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
  for (int x = 0; x < int(frame.width); ++x)
    if (columns[x] >= minColumn) x1 = x, x0 = x0 < 0 ? x : x0;
  for (int y = 0; y < int(frame.height); ++y)
    if (rows[y] >= minRow) y1 = y, y0 = y0 < 0 ? y : y0;
  if (x0 < 0 || y0 < 0) return out;
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The bounding boxes of the connected patches (four neighbours) of the colour within the
// frame's rows [top, bottom), at least minW x minH: the heads-up movie's boxes and buttons.
std::vector<Box> patches(const Rgb& frame, int r, int g, int b, int top, int bottom, int minW, int minH) {
  const int w = int(frame.width);
  std::vector<char> seen(frame.width * frame.height);
  std::vector<Box> out;
  std::vector<int> stack;
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < w; ++x) {
      if (seen[y * w + x] || !near(frame.at(x, y), r, g, b)) continue;
      int x0 = x, x1 = x, y0 = y, y1 = y;
      stack.push_back(y * w + x);
      seen[y * w + x] = 1;
      while (!stack.empty()) {
        const int at = stack.back(), px = at % w, py = at / w;
        stack.pop_back();
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[0] >= w || n[1] < top || n[1] >= bottom || seen[n[1] * w + n[0]]) continue;
          if (!near(frame.at(n[0], n[1]), r, g, b)) continue;
          seen[n[1] * w + n[0]] = 1;
          stack.push_back(n[1] * w + n[0]);
        }
      }
      if (x1 - x0 + 1 >= minW && y1 - y0 + 1 >= minH) out.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    }
  return out;
}

// The words read in the box, one line of text (psm 7), joined by spaces.
std::string readLine(const std::string& png, const Box& box, const std::string& scratch) {
  std::string out;
  for (const Word& w : readWords(png, box, 7, scratch)) out += (out.empty() ? "" : " ") + w.raw;
  return out;
}

// The heads-up movie's dark boxes, its buttons' blue.
const int kHudBox[3] = {24, 32, 48};
const int kButton[3] = {32, 96, 192};

class FrameLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(run().launched) << run().outcome.err; }
  static const ShippedRun& run() { return shippedRun(); }
  static std::string scratch() { return run().dir; }
  static int entered(const std::string& state, int page) { return enteredFrame(run().outcome.err, state, page); }
};

}  // namespace

// Each tutorial page of the first race, on each saved frame that shows its panel (the
// page's blue button over the whole panel): its title and its text (a pair of the English
// pack's tutorial strings, "Tilt to steer" and its text first) read whole, the title's words
// above every word of the text, no two words' boxes overlapping, all inside the panel.
TEST_F(FrameLayoutTest, TheTutorialsTitleStandsAboveItsTextInsideThePanel) {
  const auto english = readStringPack(run().dir + "/data/UK.bar");
  ASSERT_GT(english.size(), 11u);
  ASSERT_GT(english[11].size(), 57u);
  const int start = entered("GS_Race", 26), countdown = entered("GS_Race", 27);
  ASSERT_GT(start, 0) << run().outcome.err;
  ASSERT_GT(countdown, start) << run().outcome.err;
  int panels = 0;
  std::vector<std::string> titles;
  for (int n : run().savedBetween(start, countdown)) {
    Rgb frame;
    ASSERT_TRUE(readRgb(run().numbered(n), &frame));
    const Box panel = colourRegion(frame, kButton[0], kButton[1], kButton[2], 100, 200);
    if (panel.w < 200 || panel.h < 100) continue;
    ++panels;
    SCOPED_TRACE("frame " + std::to_string(n) + ", the panel " + shown(panel));
    const std::vector<Word> read = readWords(run().numbered(n), Box(), 11, scratch());
    std::vector<Word> title, text;
    for (size_t i = 34; i + 1 < english[11].size() && title.empty(); i += 2) {
      std::vector<bool> used(read.size());
      const std::vector<Word> t = spelled(read, english[11][i], &used);
      const std::vector<Word> x = t.empty() ? t : spelled(read, english[11][i + 1], &used);
      if (x.empty()) continue;
      title = t;
      text = x;
      titles.push_back(english[11][i]);
    }
    ASSERT_FALSE(title.empty()) << "no tutorial page's title and text read whole:" << listed(read);
    for (const Word& t : title)
      for (const Word& w : text)
        EXPECT_LE(t.box.bottom(), w.box.y) << "the title's " << t.text << shown(t.box) << " not above " << w.text << shown(w.box);
    std::vector<Word> all = title;
    all.insert(all.end(), text.begin(), text.end());
    expectApart(all);
    for (const Word& w : all) EXPECT_TRUE(inside(w.box, panel)) << w.text << " " << shown(w.box) << " outside the panel";
  }
  EXPECT_GE(panels, 3) << "saved frames showing the tutorial panel";
  EXPECT_NE(std::find(titles.begin(), titles.end(), english[11][34]), titles.end()) << "the tilt page";
}

// The win page once its skip button has come up (three seconds in): the button's blue stands
// below the end panel's dark, "Touch to skip" reads whole on the button and the panel's last
// line "Single player race" on the panel, every word of one apart from and under every word
// of the other.
TEST_F(FrameLayoutTest, TheWinPagesSkipButtonReadsApartFromTheEndPanelsLastLine) {
  const auto english = readStringPack(run().dir + "/data/UK.bar");
  ASSERT_GT(english.size(), 6u);
  ASSERT_GT(english[6].size(), 333u);
  const std::string single = english[6][333];
  const int win = entered("GS_Race", 33), result = entered("BaseState", 35);
  ASSERT_GT(win, 0) << run().outcome.err;
  ASSERT_GT(result, win) << run().outcome.err;
  int shownButton = 0;
  for (int n : run().savedBetween(win + 200, result)) {
    Rgb frame;
    ASSERT_TRUE(readRgb(run().numbered(n), &frame));
    const Box panel = colourRegion(frame, kHudBox[0], kHudBox[1], kHudBox[2], 50, 200);
    ASSERT_GT(panel.w, 200) << "frame " << n << ": the end panel";
    // The button: its blue columns in the middle of the screen, under the pause button's rows.
    Box below{panel.x, 60, panel.w, int(frame.height) - 60};
    int blue = 0;
    for (int y = below.y; y < below.bottom(); ++y)
      for (int x = below.x; x < below.right(); ++x) blue += near(frame.at(x, y), kButton[0], kButton[1], kButton[2]);
    if (blue < 2000) continue;
    ++shownButton;
    Box button;
    for (const Box& b : patches(frame, kButton[0], kButton[1], kButton[2], 60, int(frame.height), 100, 10))
      if (b.x >= panel.x && b.right() <= panel.right()) button = b;
    SCOPED_TRACE("frame " + std::to_string(n) + ", the end panel " + shown(panel) + ", the button " + shown(button));
    ASSERT_GT(button.w, 0) << "the skip button's blue";
    EXPECT_GE(button.y, panel.bottom()) << "the button " << shown(button) << " under the panel";
    // The panel and the button read each on its own (tesseract drops a line whose ground
    // differs from the rest of its part), their words' boxes in the frame's pixels.
    const std::vector<Word> onPanel = readWords(run().numbered(n), panel, 6, scratch());
    const std::vector<Word> onButton = readWords(run().numbered(n), button, 7, scratch());
    std::vector<bool> panelUsed(onPanel.size()), buttonUsed(onButton.size());
    const std::vector<Word> line = spelled(onPanel, single, &panelUsed);
    const std::vector<Word> skip = spelled(onButton, "Touch to skip", &buttonUsed);
    EXPECT_FALSE(skip.empty()) << "the button's text not read whole:" << listed(onButton);
    EXPECT_FALSE(line.empty()) << "\"" << single << "\" not read whole:" << listed(onPanel);
    for (const Word& s : skip)
      for (const Word& l : line) {
        EXPECT_TRUE(apart(s.box, l.box)) << s.text << shown(s.box) << " over " << l.text << shown(l.box);
        EXPECT_GE(s.box.y, l.box.bottom()) << s.text << shown(s.box) << " not under " << l.text << shown(l.box);
      }
    for (const Word& s : skip) EXPECT_TRUE(inside(s.box, button)) << s.text << shown(s.box) << " off the button";
    for (const Word& l : line) EXPECT_TRUE(inside(l.box, panel)) << l.text << shown(l.box) << " off the panel";
  }
  EXPECT_GE(shownButton, 2) << "saved frames of the win page showing its skip button";
}

// The drive's frames above 200 km/h, where the heads-up movie's boxes grow towards 120 %: the
// "Time left" box (a dark box of the top rows whose line reads so) ends left of the pause
// button's blue at the top right, on the screen. The speed is read in its own box.
TEST_F(FrameLayoutTest, AtSpeedTheTimeLeftBoxEndsLeftOfThePauseButton) {
  const int drive = entered("GS_Race", 28), end = entered("GS_Race", 33);
  ASSERT_GT(drive, 0) << run().outcome.err;
  ASSERT_GT(end, drive) << run().outcome.err;
  const std::regex speed("([0-9]+) ?km ?/ ?h");
  int fast = 0;
  for (int n : run().savedBetween(drive, end)) {
    const std::string png = run().numbered(n);
    Rgb frame;
    ASSERT_TRUE(readRgb(png, &frame));
    const std::vector<Box> boxes = patches(frame, kHudBox[0], kHudBox[1], kHudBox[2], 0, 160, 60, 20);
    int kmh = -1;
    Box timeLeft;
    for (const Box& b : boxes) {
      const std::string text = readLine(png, b, scratch());
      std::smatch m;
      if (std::regex_search(text, m, speed)) kmh = std::atoi(m[1].str().c_str());
      if (text.find("time") != std::string::npos) timeLeft = b;
    }
    if (kmh <= 200) continue;
    ++fast;
    SCOPED_TRACE("frame " + std::to_string(n) + " at " + std::to_string(kmh) + " km/h");
    ASSERT_GT(timeLeft.w, 0) << "no box reads \"Time left\"";
    Box pause;
    for (const Box& b : patches(frame, kButton[0], kButton[1], kButton[2], 0, 80, 20, 20))
      if (b.x >= int(frame.width) / 2) pause = b;
    ASSERT_GT(pause.w, 0) << "the pause button";
    EXPECT_LE(timeLeft.right(), pause.x) << "the box " << shown(timeLeft) << ", the pause button " << shown(pause);
    EXPECT_LT(timeLeft.right(), int(frame.width)) << "the box " << shown(timeLeft) << " runs off the screen";
  }
  EXPECT_GE(fast, 3) << "saved frames of the drive above 200 km/h";
}

// The drive's step frame, GO of the countdown still up: GO's dark box is one of its own
// (a box it touched or overlapped would make one patch with it), apart from the box that
// reads the speed and from every other box of the top two thirds of the screen.
TEST_F(FrameLayoutTest, TheCountdownsGoStandsClearOfTheSpeedBox) {
  const std::string png = run().step("race_drive");
  Rgb frame;
  ASSERT_TRUE(readRgb(png, &frame));
  const std::vector<Box> boxes = patches(frame, kHudBox[0], kHudBox[1], kHudBox[2], 0, int(frame.height) * 2 / 3, 60, 20);
  size_t go = boxes.size(), speed = boxes.size();
  std::string read;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const std::string text = readLine(png, boxes[i], scratch());
    read += " " + shown(boxes[i]) + " \"" + text + "\"";
    if (std::regex_search(text, std::regex("[0-9]+ ?km ?/ ?h"))) speed = i;
    if (text == "go") go = i;
  }
  ASSERT_LT(speed, boxes.size()) << "no box reads the speed:" << read;
  ASSERT_LT(go, boxes.size()) << "no box reads GO alone:" << read;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (i == go) continue;
    EXPECT_TRUE(apart(boxes[go], boxes[i])) << "GO " << shown(boxes[go]) << " over " << shown(boxes[i]);
  }
  EXPECT_LE(boxes[speed].bottom(), boxes[go].y) << "the speed above GO";
}
