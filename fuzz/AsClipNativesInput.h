// The input layout of fuzz_as_clip_natives, shared by the target and its seed writer:
// a sequence of calls, each
//   native (1 byte, index into kClipNatives), this (1 byte, index into the subjects),
//   argument count (1 byte, % 7), arguments (kind byte, then its payload),
//   frames to advance afterwards (1 byte, % 4) and the step in milliseconds (1 byte).
// Argument kinds: undefined, null, true, number (8 bytes), special (1 byte index), text
// (length byte + bytes), subject (1 byte index), function (the recorder), plain object.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace clipfuzz {

// Where a native lives: "clip" (built-in table 1), "global", "broadcaster" (an equipped
// object's member), "loader" (a loader's member).
struct NativeName {
  const char* where;
  const char* name;
};

const NativeName kClipNatives[] = {
    {"clip", "play"},           {"clip", "stop"},          {"clip", "gotoAndStop"},
    {"clip", "gotoAndPlay"},    {"clip", "nextFrame"},     {"clip", "prevFrame"},
    {"clip", "getBytesLoaded"}, {"clip", "getBytesTotal"}, {"clip", "swapDepths"},
    {"clip", "duplicateMovieClip"}, {"clip", "getDepth"}, {"clip", "createEmptyMovieClip"},
    {"clip", "removeMovieClip"}, {"clip", "hitTest"},      {"clip", "getBounds"},
    {"clip", "localToGlobal"},  {"clip", "globalToLocal"}, {"clip", "startDrag"},
    {"clip", "stopDrag"},       {"clip", "loadMovie"},     {"clip", "unloadMovie"},
    {"clip", "getNextHighestDepth"}, {"clip", "getInstanceAtDepth"}, {"clip", "attachMovie"},
    {"clip", "beginFill"},      {"clip", "endFill"},       {"clip", "lineTo"},
    {"clip", "moveTo"},         {"clip", "curveTo"},       {"clip", "clear"},
    {"clip", "lineStyle"},      {"clip", "setFPS"},        {"clip", "addFrameScript"},
    {"global", "MovieClip"},    {"global", "setInterval"}, {"global", "clearInterval"},
    {"global", "MovieClipLoader"}, {"broadcaster", "initialize"}, {"broadcaster", "addListener"},
    {"broadcaster", "removeListener"}, {"broadcaster", "broadcastMessage"}, {"loader", "addListener"},
    {"loader", "removeListener"}, {"loader", "loadClip"}, {"loader", "unloadClip"},
    {"loader", "getProgress"},    {"clip", "createTextField"},
};
constexpr int kNativeCount = sizeof(kClipNatives) / sizeof(kClipNatives[0]);

enum Kind { kUndefined, kNull, kTrue, kNumber, kSpecial, kText, kSubject, kFunction, kObject, kKindCount };
const double kSpecials[] = {0.0, -0.0, NAN, INFINITY, -INFINITY, 1e300, -1e300, 2147483648.0, 49152, -16385, 60000, 0.5};
constexpr int kSpecialCount = sizeof(kSpecials) / sizeof(kSpecials[0]);

// Subjects: the root movie, "mc", "other", the clip last made by a call, a plain object,
// the broadcaster-equipped object, the loader, null.
constexpr int kSubjectCount = 8;

inline int native_index(const char* where, const char* name) {
  for (int i = 0; i < kNativeCount; ++i)
    if (std::strcmp(kClipNatives[i].where, where) == 0 && std::strcmp(kClipNatives[i].name, name) == 0) return i;
  return 0;
}

struct Writer {
  std::vector<uint8_t> bytes;
  Writer& call(const char* where, const char* name, int subject, int count) {
    bytes.push_back(static_cast<uint8_t>(native_index(where, name)));
    bytes.push_back(static_cast<uint8_t>(subject));
    bytes.push_back(static_cast<uint8_t>(count));
    return *this;
  }
  Writer& kind(Kind k) {
    bytes.push_back(static_cast<uint8_t>(k));
    return *this;
  }
  Writer& number(double x) {
    kind(kNumber);
    uint8_t raw[8];
    std::memcpy(raw, &x, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
    return *this;
  }
  Writer& special(int i) {
    kind(kSpecial);
    bytes.push_back(static_cast<uint8_t>(i));
    return *this;
  }
  Writer& text(const std::string& s) {
    kind(kText);
    bytes.push_back(static_cast<uint8_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  Writer& subject(int i) {
    kind(kSubject);
    bytes.push_back(static_cast<uint8_t>(i));
    return *this;
  }
  Writer& advance(int frames, int ms) {
    bytes.push_back(static_cast<uint8_t>(frames));
    bytes.push_back(static_cast<uint8_t>(ms));
    return *this;
  }
};

}  // namespace clipfuzz
