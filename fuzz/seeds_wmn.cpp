// Seed corpus for fuzz_wmn: PCM and IMA ADPCM containers with cues, random groups,
// states and rules, from the container writer.
#include <string>

#include "support/TempDataFolder.h"
#include "support/WavWriter.h"
#include "support/WmnWriter.h"

using namespace kestrtest;

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  std::string dir = std::string(argv[1]) + "/";
  std::vector<int16_t> a = toneSamples(800, 1, 300, 22050, 9000), b = toneSamples(600, 1, 500, 22050, 9000);
  WmnFile f = simpleWmn({a, b}, 1, 22050);
  f.cues = {{0, 100}, {0, 700}, {1, 50}};
  // The elements at 0 and 1 have to come from simpleWmn, as nothing has been added to the list
  // yet.
  f.elements[1].preEntry = 1;
  f.elements[0].loopCount = 2;
  f.playlists.push_back({1, 2});
  f.groups.push_back({1, 1, -1, 1, -1});
  WmnElement e;
  e.playlist = 1;
  e.segment = 1;
  e.weight = 2;
  f.elements.push_back(e);
  // The first element is already stored as a copy, so e is reused: the second keeps playlist 1 and
  // weight 2 and changes just its position and segment.
  e.position = 1;
  e.segment = 0;
  f.elements.push_back(e);
  f.states.push_back({1, "two"});
  WmnRule fade;
  fade.fadeInLength = 0.01f;
  fade.fadeInEnd = 0.01f;
  fade.fadeOutLength = 0.01f;
  WmnRule wait;
  wait.sync = 6;
  wait.startMode = 1;
  f.rules = {fade, wait};
  // The first two numbers run through each pairing of 0 and 1. The last fits the order of the
  // rules above, 0 for fade and 1 for wait, with -1 in the rows that name neither.
  f.transitions = {{0, 0, -1}, {0, 1, 0}, {1, 0, 1}, {1, 1, -1}};
  writeWholeFile(dir + "pcm.wmn", writeWmn(f));

  // The copy keeps the cues, groups, states and rules, so just the format and the audio are
  // replaced.
  WmnFile g = f;
  g.formatTag = 17;
  g.blockSize = 256;
  g.audio.clear();
  std::vector<uint8_t> ea = encodeImaAdpcm(a, 1, 256), eb = encodeImaAdpcm(b, 1, 256);
  // Compressed sizes differ from PCM, so the offsets and byte counts are worked out again: the
  // second segment starts where the first ends. The sample counts stay 800 and 600.
  g.segments = {{0, static_cast<int32_t>(ea.size()), 800}, {static_cast<int32_t>(ea.size()), static_cast<int32_t>(eb.size()), 600}};
  g.audio = ea;
  g.audio.insert(g.audio.end(), eb.begin(), eb.end());
  writeWholeFile(dir + "adpcm.wmn", writeWmn(g));
  return 0;
}
