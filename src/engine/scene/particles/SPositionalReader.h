// Reads an affector's settings from consecutive attributes: each expected name in turn
// must stand at the next index, and the first one that does not (or a missing attribute)
// ends the reading.
//
//   SPositionalReader reader(in, startIndex);
//   if (reader.at("FadeOutTime")) FadeOutTime = in->getFloat(reader.take());
//   return reader.index();
#pragma once

#include <cstdint>
#include <cstring>

#include "io/IAttributes.h"

namespace strova {
namespace scene {

class SPositionalReader {
 public:
  SPositionalReader(io::IAttributes* in, int32_t startIndex) : In(in), Index(startIndex), Stopped(!in) {}

  bool at(const char* name) {
    if (Stopped) return false;
    const char* found = In->getAttributeName(Index);
    Stopped = !found || std::strcmp(found, name) != 0;
    return !Stopped;
  }
  // The index of the attribute just matched; moves past it.
  int32_t take() { return Index++; }
  int32_t index() const { return Index; }

 private:
  io::IAttributes* In;
  int32_t Index;
  bool Stopped;
};

}  // namespace scene
}  // namespace strova
