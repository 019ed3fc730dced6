// The shipped data folder's race music and voice-overs, as sox reads them: every row of
// the race tracks (590 to 601) and of the voice-overs (90 to 255) names a file of the
// "Audio" folder that sox opens as mono 16-bit PCM. Each race track is a loop of a few
// seconds whose strongest frequency is a note of the equal-tempered scale and whose ends
// meet without a click, no two alike; each voice-over row is a short call of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/sound/Audio.h"

namespace {

std::string audioFile(int id) { return std::string(KESTR_SAMPLE_DATA "/Audio/") + Audio::AUDIO_FILENAME[id]; }

// The text of a command's standard output and error.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// A number of sox's "stat" (the value after the label), -1 when absent.
double stat(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  const size_t colon = text.find(':', at);
  return colon == std::string::npos ? -1 : std::atof(text.c_str() + colon + 1);
}

// The frequency of the strongest bin of sox's spectrum.
double strongestFrequency(const std::string& statFreqText) {
  double best = -1.0, at = -1.0;
  size_t start = 0;
  while (start < statFreqText.size()) {
    size_t end = statFreqText.find('\n', start);
    if (end == std::string::npos) end = statFreqText.size();
    double f = 0.0, power = 0.0;
    if (std::sscanf(statFreqText.substr(start, end - start).c_str(), "%lf %lf", &f, &power) == 2 && f > 20.0 &&
        power > best)
      best = power, at = f;
    start = end + 1;
  }
  return at;
}

}  // namespace

TEST(SampleRaceSounds, TheRaceTracksAreLoopsOfNotesEachItsOwnTune) {
  std::set<std::string> tunes;
  for (int id = 590; id <= 601; ++id) {
    SCOPED_TRACE(Audio::AUDIO_FILENAME[id]);
    const std::string file = audioFile(id);
    EXPECT_NE(run("soxi '" + file + "'").find("Sample Encoding: 16-bit Signed Integer PCM"), std::string::npos);
    EXPECT_EQ(run("soxi -c '" + file + "'"), "1\n");
    const std::string text = run("sox '" + file + "' -n stat -freq");
    const double seconds = stat(text, "Length (seconds)");
    EXPECT_GT(seconds, 2.5);
    EXPECT_LT(seconds, 6.0);
    EXPECT_GT(stat(text, "RMS     amplitude"), 0.02) << "heard under the engines";
    // sox's bins are rate / 4096 wide (about 5.4 Hz): the strongest one lies within a bin
    // of an equal-tempered note.
    const double f = strongestFrequency(text);
    ASSERT_GT(f, 50.0);
    const double semitones = 12.0 * std::log2(f / 440.0);
    const double note = 440.0 * std::pow(2.0, std::round(semitones) / 12.0);
    EXPECT_LT(std::fabs(f - note), 22050.0 / 4096) << f << " Hz against the note at " << note << " Hz";
    // The loop's last and first half millisecond are near silence (its notes rise from
    // nothing and have died away), so it wraps without a click.
    for (const char* end : {"trim 0 0.0005", "reverse trim 0 0.0005"})
      EXPECT_LT(stat(run("sox '" + file + "' -n " + end + " stat"), "Maximum amplitude"), 0.04) << end;
    tunes.insert(run("md5sum < '" + file + "'"));
  }
  EXPECT_EQ(tunes.size(), 12u);
}

TEST(SampleRaceSounds, EveryVoiceOverRowIsACallOfItsOwn) {
  std::set<std::string> calls;
  for (int id = 90; id <= 255; ++id) {
    SCOPED_TRACE(Audio::AUDIO_FILENAME[id]);
    const std::string file = audioFile(id);
    const std::string text = run("sox '" + file + "' -n stat");
    const double seconds = stat(text, "Length (seconds)");
    EXPECT_GT(seconds, 0.3);
    EXPECT_LT(seconds, 1.0) << "short enough not to hold a page that waits for it";
    EXPECT_GT(stat(text, "RMS     amplitude"), 0.05);
    EXPECT_EQ(run("soxi -c '" + file + "'"), "1\n");
    EXPECT_EQ(run("soxi -r '" + file + "'"), "16000\n");
    calls.insert(run("md5sum < '" + file + "'"));
  }
  EXPECT_EQ(calls.size(), 166u) << "rows that sound the same";
}
