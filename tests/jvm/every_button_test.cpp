// Every button of every main-menu page reachable offline, tapped one at a time in the
// launcher (a real JVM under -Xcheck:jni, the shipped sample data folder, no network):
// host/scripts/every_button.txt and every_button_career.txt. The scripts' own step lines
// say where each tap leads: a page, left again with the back key to the page it came from,
// or the same page, which must then look different after the tap than just before it (or,
// for a button that hands over to the platform, leave the platform's line in the log). No
// step frame shows a string key or a failed lookup, as tesseract reads it, nor a pixel of
// the engine's missing-texture colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

struct ScriptStep {
  std::string name, state, page;
};

// The step lines of a launcher script, in order.
std::vector<ScriptStep> scriptSteps(const std::string& path) {
  std::vector<ScriptStep> out;
  for (const std::string& line : lines(readFile(path))) {
    std::istringstream in(line);
    std::string slot, word;
    ScriptStep step;
    if (!(in >> slot >> word) || slot[0] == '#' || word != "step") continue;
    if (in >> step.name >> step.state >> step.page) out.push_back(step);
  }
  return out;
}

// The labels of a string-pack file (ID.bar).
std::set<std::string> packLabels(const std::string& path) {
  std::set<std::string> labels;
  for (const std::vector<std::string>& table : readStringPack(path)) labels.insert(table.begin(), table.end());
  return labels;
}

// The pixels that differ between two frames by more than 24 in a channel, leaving out the
// rectangle [x0, x1) x [y0, y1) (an empty one leaves out nothing); -1 when a frame cannot
// be read or the sizes differ.
long changedPixels(const std::string& a, const std::string& b, int x0 = 0, int y0 = 0, int x1 = 0, int y1 = 0) {
  Rgb first, second;
  if (!readRgb(a, &first) || !readRgb(b, &second)) return -1;
  if (first.width != second.width || first.height != second.height) return -1;
  long changed = 0;
  for (unsigned y = 0; y < first.height; ++y)
    for (unsigned x = 0; x < first.width; ++x) {
      if (int(x) >= x0 && int(x) < x1 && int(y) >= y0 && int(y) < y1) continue;
      const unsigned char *p = first.at(x, y), *q = second.at(x, y);
      changed += std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24;
    }
  return changed;
}

class EveryButtonTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  // The script played without a network: a network namespace of its own (an unprivileged
  // user's) gives the launcher just an idle loopback. Each step line must match the
  // script's step; a step that never came names the tap before it.
  void walk(const std::string& script, int frames) {
    steps = scriptSteps(source + "/host/scripts/" + script);
    ASSERT_FALSE(steps.empty());
    run = runCommand("cd '" + dir + "' && unshare -rn '" + source + "/scripts/launch.sh' '" + build +
                         "' --data data --out frames --frame-ms 16 --frames " + std::to_string(frames) +
                         " --save-every 0 --script '" + source + "/host/scripts/" + script + "'",
                     dir + "/stderr.txt");
    for (const std::string& line : lines(run.err))
      if (line.find(" did not come within ") != std::string::npos) ADD_FAILURE() << "the tap before it: " << line;
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("Exception"), std::string::npos) << run.err;
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), steps.size() + 1) << run.out;
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string head = "step " + steps[i].name + " state=" + steps[i].state + " page=";
      ASSERT_EQ(out[i].rfind(head, 0), 0u) << out[i];
      if (steps[i].page != "-") {
        EXPECT_EQ(out[i].rfind(head + steps[i].page + " ", 0), 0u) << out[i];
      }
    }
    expectNoMissingTexture(dir + "/frames");
  }

  std::string frame(const std::string& step) const { return dir + "/frames/" + step + ".png"; }

  // What tesseract reads on a step frame, in the shipped run's OCR test's two ways: its plain
  // reading, and the frame grown three times in grey with its light text turned dark.
  std::string read(const std::string& step) {
    const std::string png = dir + "/grey.png";
    std::string text = runCommand("tesseract '" + frame(step) + "' -", dir + "/ocr.err").out + "\n";
    if (runCommand("convert '" + frame(step) + "' -resize 300% -colorspace Gray -negate '" + png + "'", dir + "/im.err")
            .status == 0)
      text += runCommand("tesseract '" + png + "' - --psm 11", dir + "/ocr.err").out;
    return text;
  }

  // No string key ("MENU_TEXTS:HELP", a label of the labels file, an upper-case word joined
  // by '_' as "PRESS_START") and no failed lookup ("ERR!!", "ERR: INDEX OVER LIMIT!!!",
  // "!!NOT LOADED!!") on the step's frame.
  void expectNoKeys(const std::string& step, const std::set<std::string>& labels) {
    const std::string text = read(step);
    static const std::regex kKey("[A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9]|[A-Za-z_]+:[A-Z][A-Z_]{2,}");
    EXPECT_EQ(text.find("ERR:"), std::string::npos) << step << ": " << text;
    EXPECT_EQ(text.find("ERR!"), std::string::npos) << step << ": " << text;
    EXPECT_EQ(text.find("NOT LOADED"), std::string::npos) << step << ": " << text;
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, kKey)) << step << " shows a string key " << m.str() << ": " << text;
    std::istringstream words(text);
    for (std::string word; words >> word;) EXPECT_EQ(labels.count(word), 0u) << step << " shows " << word;
  }

  std::vector<ScriptStep> steps;
  Outcome run;
};

// The buttons that hand over to the platform, by the step of their tap, and the line the
// launcher logs for each.
const std::map<std::string, std::string> kPlatformButtons = {
    {"more_games", "OpenQPX"}, {"online_community", "OpenVexna"}, {"follow_us", "OpenBrowser"}};

TEST_F(EveryButtonTest, EveryTapLeadsSomewhereAndTheBackKeyReturnsAndNoFrameShowsAStringKey) {
  ASSERT_NO_FATAL_FAILURE(walk("every_button.txt", 12000));

  // The taps that keep their page: the frame after against the one just before. On the car
  // selection the turning car is left out: only the page's own change counts there.
  std::set<std::string> names;
  for (const ScriptStep& s : steps) names.insert(s.name);
  int samePage = 0;
  for (const ScriptStep& s : steps) {
    if (!names.count(s.name + "_pre")) continue;
    SCOPED_TRACE(s.name);
    ++samePage;
    const auto platform = kPlatformButtons.find(s.name);
    if (platform != kPlatformButtons.end()) {
      EXPECT_NE(run.err.find("host: " + platform->second), std::string::npos) << run.err;
      continue;
    }
    const bool carousel = s.page == "11";
    const long changed = carousel ? changedPixels(frame(s.name + "_pre"), frame(s.name), 190, 140, 610, 360)
                                  : changedPixels(frame(s.name + "_pre"), frame(s.name));
    EXPECT_GT(changed, 40) << "the tap on " << s.name << " changed nothing on its page";
  }
  EXPECT_GT(samePage, 20);

  // Every page as the walk left it, and every tap that kept its page.
  const std::set<std::string> labels = packLabels(dir + "/data/ID.bar");
  ASSERT_GT(labels.size(), 100u);
  for (const ScriptStep& s : steps) {
    const bool shown = s.name.size() > 6 && s.name.compare(s.name.size() - 6, 6, "_shown") == 0;
    if (shown || names.count(s.name + "_pre")) expectNoKeys(s.name, labels);
  }
}

TEST_F(EveryButtonTest, TheCareerMenusStartRaceStartsTheRace) {
  ASSERT_NO_FATAL_FAILURE(walk("every_button_career.txt", 1000));
  expectNoKeys("career_shown", packLabels(dir + "/data/ID.bar"));
}

}  // namespace
