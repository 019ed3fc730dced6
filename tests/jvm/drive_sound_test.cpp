// What the shipped run sounds like, measured as a player would hear it: the launcher plays
// host/scripts/shipped_run.txt twice on one data folder (a first launch, then a second one
// from its saves) with its --audio file, --sound-log and --audio-marks. The marks place the
// file's frames against the game's frames, so each second of the file is matched to the
// race's speed whatever the machine's pace; sox measures each second's level and spectrum,
// from the countdown through the race to the win page and its music.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

const int kRate = 44100;  // the sound output's rate, stereo

// "frame <n> state <state> page <page> audio <frames> speed <text>" lines.
struct Mark {
  int frame = 0, page = 0;
  std::string state;
  long audio = 0;
  double speed = -1;  // -1 without a speed
};

// "frame <n> state <state> page <page> sound <id> <id name> <file name>" lines.
struct Start {
  int frame = 0, page = 0, id = -1;
  std::string name;
};

struct SoundLog {
  std::vector<Mark> marks;
  std::vector<Start> starts;
  // The file's frame at the first mark of the page (-1 when none).
  long audioAtPage(int page) const {
    for (const Mark& m : marks)
      if (m.page == page && m.state == "GS_Race") return m.audio;
    return -1;
  }
  // The file's frame at the last mark of the page's first stay (-1 when none).
  long audioAtPageEnd(int page) const {
    long last = -1;
    for (const Mark& m : marks) {
      if (m.page == page && m.state == "GS_Race") last = m.audio;
      else if (last >= 0) break;
    }
    return last;
  }
};

SoundLog readSoundLog(const std::string& sounds, const std::string& marks) {
  SoundLog log;
  for (const std::string& line : lines(readFile(sounds) + readFile(marks))) {
    std::istringstream in(line);
    std::string frameWord, stateWord, pageWord, kind;
    int frame = 0, page = 0;
    std::string state;
    in >> frameWord >> frame >> stateWord >> state >> pageWord >> page >> kind;
    if (kind == "audio") {
      Mark m;
      m.frame = frame, m.page = page, m.state = state;
      std::string speedWord, speed;
      in >> m.audio >> speedWord >> speed;
      if (!speed.empty()) m.speed = std::atof(speed.c_str());
      log.marks.push_back(m);
    } else if (kind == "sound") {
      Start s;
      s.frame = frame, s.page = page;
      in >> s.id >> s.name;
      log.starts.push_back(s);
    }
  }
  return log;
}

// The stereo samples of the launcher's WAV file (its 44-byte header skipped).
std::vector<int16_t> readSamples(const std::string& wav) {
  const std::string bytes = readFile(wav);
  std::vector<int16_t> samples;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2)
    samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
  return samples;
}

// The longest run of stereo frames of digital silence from frame `from` to frame `to`.
long longestSilence(const std::vector<int16_t>& samples, long from, long to) {
  long longest = 0, run = 0;
  for (long f = from; f < to && 2 * f + 1 < static_cast<long>(samples.size()); ++f) {
    run = samples[2 * f] == 0 && samples[2 * f + 1] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::string trim(long from, long frames) {
  return "trim " + std::to_string(from) + "s " + std::to_string(frames) + "s remix -";
}

// The frequency of the strongest bin of sox's spectrum of a part of the file.
double strongestFrequency(const std::string& wav, long from, long frames) {
  double best = -1.0, at = -1.0;
  if (FILE* p = popen(("sox '" + wav + "' -n " + trim(from, frames) + " stat -freq 2>&1").c_str(), "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, p)) {
      double f = 0.0, power = 0.0;
      if (std::sscanf(line, "%lf %lf", &f, &power) == 2 && f > 30.0 && power > best) {
        best = power;
        at = f;
      }
    }
    pclose(p);
  }
  return at;
}

double rms(const std::string& wav, long from, long frames) { return soxStat(wav, trim(from, frames), "RMS     amplitude"); }

// Pearson's correlation.
double correlation(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) mx += x[i] / n, my += y[i] / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

class DriveSoundTest : public RunFolderTest {
 protected:
  Outcome launch(const std::string& tag) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out " + tag + "_frames --frame-ms 16 --frames 5000 --save-every 0 --audio " +
                          tag + ".wav --sound-log " + tag + ".log --audio-marks " + tag + ".marks --script '" + source + "/host/scripts/shipped_run.txt'",
                      dir + "/" + tag + "_err.txt");
  }
};

TEST_F(DriveSoundTest, TheRaceIsHeardFromGoToTheFinishFollowingThePlayersSpeedAtOneVolumeOnEveryLaunch) {
  copyData("data");
  double titleLevel[2] = {0, 0};
  for (int n = 0; n < 2; ++n) {
    const std::string tag = n == 0 ? "first" : "second";
    SCOPED_TRACE(tag);
    const Outcome r = launch(tag);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string wav = dir + "/" + tag + ".wav";
    const SoundLog log = readSoundLog(dir + "/" + tag + ".log", dir + "/" + tag + ".marks");
    const std::vector<int16_t> samples = readSamples(wav);
    // GO is the racing page, the finish the won page.
    const long countdown = log.audioAtPage(27), go = log.audioAtPage(28), finish = log.audioAtPage(33);
    ASSERT_GT(countdown, 0);
    ASSERT_GT(go, countdown);
    ASSERT_GT(finish, go + 10 * kRate) << "a race of ten seconds at least";

    // No second of digital silence while racing.
    EXPECT_LT(longestSilence(samples, go, finish), kRate) << "silent frames from GO to the finish";
    // The win music holds while the win page shows: no tenth of a second of silence, and
    // every second of the page at least a tenth of the race's level.
    const long won = log.audioAtPageEnd(33);
    ASSERT_GT(won, finish + 2 * kRate) << "the win page shows for two seconds at least";
    EXPECT_LT(longestSilence(samples, finish, won), kRate / 10) << "silent frames on the win page";
    const double raceLevel = rms(wav, go, finish - go);
    for (long from = finish; from + kRate <= won; from += kRate)
      EXPECT_GT(rms(wav, from, kRate), 0.1 * raceLevel) << "the win page's second from " << from;

    // The sound log: the engine loops (the player's and the opponents'), a collision and
    // a nitro sound while racing.
    int engine = 0, crash = 0, nitro = 0;
    std::string started;
    for (const Start& s : log.starts) {
      if (s.page != 28) continue;
      started += s.name + " ";
      engine += s.id >= 256 && s.id <= 544;
      crash += s.id >= 26 && s.id <= 48;
      nitro += s.id >= 49 && s.id <= 59;
    }
    EXPECT_GT(engine, 0) << started;
    EXPECT_GT(crash, 0) << started;
    EXPECT_GT(nitro, 0) << started;

    // The race's own music, one of the twelve race tracks, and its voice-overs (calls on
    // the road, the result; the intro on the first launch only) on the race's pages.
    int music = 0, voices = 0;
    std::string raceStarts;
    for (const Start& s : log.starts) {
      if (s.page < 24 || s.page > 33) continue;
      raceStarts += s.name + " ";
      music += s.id >= 590 && s.id <= 601;
      voices += s.id >= 90 && s.id <= 255;
    }
    EXPECT_EQ(music, 1) << raceStarts;
    EXPECT_GT(voices, 0) << raceStarts;

    // The title music, the same notes on both launches: its level.
    long titleFrom = -1, titleTo = -1;
    for (const Mark& m : log.marks) {
      if (m.frame == 30) titleFrom = m.audio;
      if (m.frame == 120) titleTo = m.audio;
    }
    ASSERT_GT(titleFrom, 0);
    ASSERT_GT(titleTo, titleFrom);
    titleLevel[n] = rms(wav, titleFrom, titleTo - titleFrom);
    EXPECT_GT(titleLevel[n], 0.0);

    if (n == 1) break;
    // Each second from the countdown to the finish against the speed the HUD showed in it:
    // standing on the grid the engines idle, racing they rev, and the road's sounds grow.
    // (The sample car runs near its rev limit in every gear, and in top gear the player's
    // engine sound climbs and drops as if changing gears: above 100 km/h the pitch stays
    // high rather than tracking the speed.)
    std::vector<double> speeds, pitches, levels;
    std::vector<double> standingPitch, racingPitch, standingLevel, racingLevel;
    for (long from = countdown; from + kRate <= finish; from += kRate) {
      double sum = 0;
      int count = 0;
      for (const Mark& m : log.marks)
        if (m.audio >= from && m.audio < from + kRate && m.speed >= 0) sum += m.speed, ++count;
      if (count == 0) continue;
      // The second's pitch is its quarters' middle one: a countdown beep or a crash is
      // stronger than the engines for a quarter of a second, not for the second.
      std::vector<double> quarters;
      for (int q = 0; q < 4; ++q) quarters.push_back(strongestFrequency(wav, from + q * kRate / 4, kRate / 4));
      std::sort(quarters.begin(), quarters.end());
      const double speed = sum / count, pitch = (quarters[1] + quarters[2]) / 2, level = rms(wav, from, kRate);
      speeds.push_back(speed);
      pitches.push_back(pitch);
      levels.push_back(level);
      if (speed < 5) standingPitch.push_back(pitch), standingLevel.push_back(level);
      if (speed > 100) racingPitch.push_back(pitch), racingLevel.push_back(level);
    }
    ASSERT_GE(standingPitch.size(), 2u);
    ASSERT_GE(racingPitch.size(), 5u);
    std::ostringstream seconds;
    for (size_t i = 0; i < speeds.size(); ++i) seconds << speeds[i] << " km/h: " << pitches[i] << " Hz " << levels[i] << "\n";
    EXPECT_GT(correlation(speeds, pitches), 0.4) << seconds.str();
    EXPECT_GT(median(racingPitch), 2.0 * median(standingPitch)) << seconds.str();
    EXPECT_GT(median(racingLevel), median(standingLevel)) << seconds.str();
  }
  // The second launch plays at the first's volume, within 1 dB.
  EXPECT_LT(std::fabs(20.0 * std::log10(titleLevel[1] / titleLevel[0])), 1.0) << titleLevel[0] << " " << titleLevel[1];
}

}  // namespace
