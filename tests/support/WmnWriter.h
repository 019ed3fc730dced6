// Interactive-music containers (".wmn", magic "WumN") written from the format's tables:
// a 16-byte header holding the audio data offset, tagged chunks (tables of equal-length
// records), then the audio data that the segment records point into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

struct WmnSegment {
  int32_t dataOffset;
  int32_t dataSize;
  int32_t frames;
};
struct WmnCue {
  int32_t segment;
  int32_t position;
};
struct WmnState {
  int32_t playlist;
  std::string name;
};
struct WmnPlaylist {
  int32_t mode = 0;
  int32_t loopCount = 1;
};
struct WmnGroup {
  int32_t playlist = 0;
  int32_t selectMode = 0;
  int32_t noRepeat = -1;
  int32_t loopCount = 1;
  int32_t playCount = -1;
};
struct WmnElement {
  int32_t playlist = 0;
  int32_t position = 0;
  int32_t group = 0;
  int32_t segment = 0;
  int32_t preEntry = 0;
  int32_t postExit = 0;
  int32_t loopCount = 1;
  int32_t weight = 1;
};
struct WmnTransition {
  int32_t source;
  int32_t destination;
  int32_t rule;
  uint8_t resetDestination = 0;
};
struct WmnRule {
  int32_t startMode = 0;
  int32_t sync = 0;
  int32_t destinationPreEntry = 0;
  int32_t sourcePostExit = 0;
  float fadeInLength = 0;
  float fadeInEnd = 0;
  float fadeOutLength = 0;
  float fadeOutStart = 0;
};

struct WmnFile {
  uint16_t formatTag = 1;
  uint16_t channels = 1;
  int32_t sampleRate = 22050;
  uint16_t blockSize = 2;
  std::vector<WmnSegment> segments;
  std::vector<WmnCue> cues;
  std::vector<WmnState> states;
  std::vector<WmnPlaylist> playlists;
  std::vector<WmnGroup> groups;
  std::vector<WmnElement> elements;
  std::vector<WmnTransition> transitions;  // written ordered by source, then destination
  std::vector<WmnRule> rules;
  std::vector<uint8_t> audio;
  // Chunks in the order written; the default order keeps every ordering rule.
  std::vector<std::string> order = {"Afmt", "Plst", "Grps", "Grpe", "Segm", "Cues", "Stat", "Trsn", "Rule"};
  std::vector<std::vector<uint8_t>> extraChunks;  // written first, as they are
};

// One chunk: tag, size, bytes.
std::vector<uint8_t> wmnChunk(const std::string& tag, const std::vector<uint8_t>& bytes);
// One table chunk: count, then the records, each padded or cut to recordLength.
std::vector<uint8_t> wmnTable(const std::string& tag, const std::vector<std::vector<uint8_t>>& records, int recordLength);
// The whole file from its chunks and audio data.
std::vector<uint8_t> wmnContainer(const std::vector<std::vector<uint8_t>>& chunks, const std::vector<uint8_t>& audio);
// The chunks of a file description, by tag.
std::vector<uint8_t> wmnChunkFor(const WmnFile& file, const std::string& tag);
std::vector<uint8_t> writeWmn(const WmnFile& file);

// A file of one state, one playlist, one sequential group holding one element per
// segment in order; segments are the given sample blocks laid end to end.
WmnFile simpleWmn(const std::vector<std::vector<int16_t>>& segments, int channels, int rate);

}  // namespace kestrtest
