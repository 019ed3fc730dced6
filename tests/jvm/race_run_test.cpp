// The first career event, the takedown race, from the front end to its result in the
// launcher (a real JVM under -Xcheck:jni, the shipped sample data folder,
// host/scripts/race_takedown.txt, the sound log on): one run, and what its steps, log,
// frames, sound log and save files show of the track preview skipped by its button, the
// tutorial paged by touches, the countdown's voices, racing with the pedal held and the
// career's progress in the profile.
#include <gtest/gtest.h>
#include <png.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// A sound log line: "frame <n> state <state> page <page> sound <id> <id name> <file>".
struct Started {
  int frame = -1, page = -1, id = -1;
  std::string state, name;
};

std::vector<Started> soundLog(const std::string& text) {
  std::vector<Started> out;
  for (const std::string& line : lines(text)) {
    Started s;
    char state[64] = {}, name[64] = {}, file[64] = {};
    if (std::sscanf(line.c_str(), "frame %d state %63s page %d sound %d %63s %63s", &s.frame, state, &s.page, &s.id, name,
                    file) != 6)
      return {};
    s.state = state;
    s.name = name;
    out.push_back(s);
  }
  return out;
}

// The number the log line "host: step <name>: speed text "<n> <unit>"" starts with, -1
// without the line.
int speedText(const std::string& err, const std::string& step) {
  const std::string head = "host: step " + step + ": speed text \"";
  const size_t at = err.find(head);
  if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(err[at + head.size()]))) return -1;
  return std::atoi(err.c_str() + at + head.size());
}

// The first little-endian 32-bit number of a file: the row count of the cup and event tables.
int32_t tableCount(const std::string& path) {
  const std::string bytes = readFile(path);
  int32_t n = -1;
  if (bytes.size() >= 4) std::memcpy(&n, bytes.data(), 4);
  return n;
}

class RaceRunTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
  Outcome launch(const std::string& script) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out frames --frame-ms 16 --frames 5000 --save-every 0 --sound-log sounds.txt"
                          " --script '" + source + "/host/scripts/" + script + "'",
                      dir + "/stderr.txt");
  }
  std::string profileRead(const std::string& file) {
    FILE* p = popen(("python3 '" + source + "/tests/game/profile/profile_reader.py' '" + dir + "/data/" + file + "'").c_str(), "r");
    std::string out;
    if (p == nullptr) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }
};

}  // namespace

TEST_F(RaceRunTest, TheTakedownEventRunsFromThePreviewsSkipThroughTheCountdownVoicesToItsResultAndSaves) {
  const Outcome r = launch("race_takedown.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {
      {"boot", "GS_Init page=1"},           {"title", "GS_MenuMain page=4"},      {"menu_main", "GS_MenuMain page=5"},
      {"career", "GS_MenuMain page=7"},     {"car_select", "GS_MenuMain page=11"}, {"race_preview", "GS_Race page=24"},
      {"race_flyover", "GS_Race page=24"},  {"race_start", "GS_Race page=26"},    {"tutorial", "GS_Race page=26"},
      {"countdown", "GS_Race page=27"},     {"racing", "GS_Race page=28"},        {"racing_later", "GS_Race page=28"},
      {"race_end", "GS_Race page=33"},      {"race_result", "BaseState page=35"}, {"race_next", "BaseState page=38"},
      {"menu_back", "GS_MenuMain page=7"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;
  const std::vector<Started> sounds = soundLog(readFile(dir + "/sounds.txt"));
  ASSERT_FALSE(sounds.empty()) << readFile(dir + "/sounds.txt");

  // The preview's skip: the release on its button plays the skip's confirmation (616) on
  // page 24 and starts the 1000 ms fade, at whose hold (250 ms on) the start page comes.
  // Left alone, the preview runs its fly-over (its first shot alone 3000 ms) after the
  // loading steps (15 frames at least) and then fades: no start page before
  // 15 + (3000 + 1000) / 16 frames after page 24.
  int skip = -1;
  for (const Started& s : sounds)
    if (s.id == 616 && s.page == 24 && skip < 0) skip = s.frame;
  const int preview = stepFrame(out, "race_preview"), start = stepFrame(out, "race_start");
  ASSERT_GT(skip, stepFrame(out, "race_flyover")) << "the skip sound on page 24";
  EXPECT_GE(start - skip, 1000 / 16) << "the fade from the skip";
  EXPECT_LE(start - skip, (1000 + 250) / 16 + 4) << "the start page at the fade's hold";
  EXPECT_LT(start - preview, 15 + (3000 + 1000) / 16) << "the preview ended before its fly-over could";

  // The countdown's voices, three, two, one, go (631 to 634), once each on page 27, a
  // second apart (a frame is 16 ms), each with the counter's beep (613, the go's 614).
  std::vector<const Started*> voices;
  for (const Started& s : sounds)
    if (s.id >= 631 && s.id <= 634) voices.push_back(&s);
  ASSERT_EQ(voices.size(), 4u) << readFile(dir + "/sounds.txt");
  const char* const names[4] = {"VFX_COUNTDOWN_3", "VFX_COUNTDOWN_2", "VFX_COUNTDOWN_1", "VFX_COUNTDOWN_GO"};
  for (size_t i = 0; i < voices.size(); ++i) {
    EXPECT_EQ(voices[i]->id, 631 + static_cast<int>(i));
    EXPECT_EQ(voices[i]->name, names[i]);
    EXPECT_EQ(voices[i]->state, "GS_Race");
    EXPECT_EQ(voices[i]->page, 27);
    if (i > 0) {
      EXPECT_GE(voices[i]->frame - voices[i - 1]->frame, 1000 / 16);
      EXPECT_LE(voices[i]->frame - voices[i - 1]->frame, 1000 / 16 + 2);
    }
    int beeps = 0;
    for (const Started& s : sounds) beeps += s.frame == voices[i]->frame && s.id == (i == 3 ? 614 : 613);
    EXPECT_EQ(beeps, 1) << names[i];
  }
  EXPECT_LT(voices[3]->frame, stepFrame(out, "racing"));

  // Racing with the pedal held: the HUD's speed text is above 0 on both racing steps.
  EXPECT_GT(speedText(r.err, "racing"), 0) << r.err;
  EXPECT_GT(speedText(r.err, "racing_later"), 0) << r.err;

  // The tutorial panel's page button (the sample buttons' blue, 32 96 192) covers the
  // middle of the screen while the start page waits for its pages; the start page's close
  // hides it, so racing shows the track there.
  Rgb tutorial, racing;
  ASSERT_TRUE(readRgb(dir + "/frames/tutorial.png", &tutorial));
  ASSERT_TRUE(readRgb(dir + "/frames/racing.png", &racing));
  ASSERT_EQ(tutorial.width, 800u);
  ASSERT_EQ(tutorial.height, 480u);
  EXPECT_TRUE(near(tutorial.at(400, 300), 32, 96, 192));
  EXPECT_TRUE(near(tutorial.at(200, 150), 32, 96, 192));
  EXPECT_FALSE(near(racing.at(200, 150), 32, 96, 192));

  // The fly-over and racing draw the sample track under the HUD: racing has the sky dome
  // (light blue) in its top third, and both have ground (green field or grey road) in the
  // bottom third, never the black of an empty scene. The chase camera swings with the car
  // (a crash turns it towards the crash side), so each is counted over its third, not read
  // at one point. The pedal button (bottom right) and the camera button (top right) stay
  // over racing; the skip button sits in the middle of the fly-over.
  Rgb flyover;
  ASSERT_TRUE(readRgb(dir + "/frames/race_flyover.png", &flyover));
  auto lit = [](const unsigned char* p) { return p[0] + p[1] + p[2] > 150; };
  auto sky = [&](const unsigned char* p) { return lit(p) && p[2] > p[0] + 40; };
  auto field = [&](const unsigned char* p) { return lit(p) && p[1] > p[0] + 40 && p[1] > p[2] + 40; };
  auto road = [&](const unsigned char* p) {
    return lit(p) && std::abs(p[0] - p[1]) < 16 && std::abs(p[1] - p[2]) < 16 && p[0] < 200;
  };
  auto ground = [&](const unsigned char* p) { return field(p) || road(p); };
  auto share = [](const Rgb& image, unsigned top, unsigned bottom, auto kind) {
    unsigned hits = 0, all = 0;
    for (unsigned y = top; y < bottom; y += 4)
      for (unsigned x = 0; x < image.width; x += 4, ++all) hits += kind(image.at(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hits) / all : 0.0;
  };
  // The sky is looked for over the later racing step, once the chase camera has settled
  // behind the car.
  Rgb racingLater;
  ASSERT_TRUE(readRgb(dir + "/frames/racing_later.png", &racingLater));
  for (const Rgb* frame : {&tutorial, &racingLater})
    EXPECT_GT(share(*frame, 0, frame->height / 3, sky), 0.1) << "sky in the top third";
  for (const Rgb* frame : {&flyover, &racing})
    EXPECT_GT(share(*frame, frame->height * 2 / 3, frame->height, ground), 0.1) << "ground in the bottom third";
  EXPECT_TRUE(near(flyover.at(400, 228), 32, 96, 192)) << "the skip button";
  EXPECT_TRUE(near(racing.at(515, 390), 32, 96, 192)) << "the pedal";
  EXPECT_TRUE(near(racing.at(760, 28), 32, 96, 192)) << "the camera button";

  // The saves after the result: the profile and its backup each 2792 + 12 E + 8 U bytes,
  // E and U the event and cup tables' counts; the python reader of the layout finds one
  // race finished and the first cup's first event (the takedown race) completed (state 4)
  // with its stars, in both.
  const int32_t events = tableCount(dir + "/data/file01e.bin"), cups = tableCount(dir + "/data/file01c.bin");
  ASSERT_GT(events, 0);
  ASSERT_GT(cups, 0);
  const std::string cupTable = readFile(dir + "/data/file01c.bin");
  ASSERT_GE(cupTable.size(), 28u);
  int32_t firstEvent;
  std::memcpy(&firstEvent, cupTable.data() + 24, 4);  // count, then id, state, name, stars, n, first event
  const size_t size = 2792 + 12 * static_cast<size_t>(events) + 8 * static_cast<size_t>(cups);
  for (const char* file : {"profile1.sav", "profile1.bak"}) {
    EXPECT_EQ(readFile(dir + "/data/" + file).size(), size) << file;
    const std::vector<std::string> read = lines(profileRead(file));
    ASSERT_FALSE(read.empty()) << file;
    EXPECT_EQ(read.back(), "end " + std::to_string(size) + " " + std::to_string(size)) << file;
    int finished = -1, state = -1, stars = -1;
    for (const std::string& line : read) {
      std::sscanf(line.c_str(), "stats %d", &finished);
      int id, s, n;
      if (std::sscanf(line.c_str(), "eventstate %d %d %d", &id, &s, &n) == 3 && id == firstEvent) state = s, stars = n;
    }
    EXPECT_EQ(finished, 1) << file;
    EXPECT_EQ(state, 4) << file;
    EXPECT_GE(stars, 1) << file;
    EXPECT_LE(stars, 3) << file;
  }
}
