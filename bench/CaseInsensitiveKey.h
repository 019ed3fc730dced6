// Case-insensitive string keys for std::unordered_map, as the Flash player's tables compare
// member names: the reference side of the player's lookup benchmarks.
#pragma once

#include <strings.h>

#include <cstddef>
#include <string>

namespace kestrbench {

struct LowerHash {
  size_t operator()(const std::string& s) const {
    size_t h = 5381;
    for (char c : s) h = h * 33 ^ static_cast<unsigned char>(c | 0x20);
    return h;
  }
};

struct CaseEqual {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) == 0; }
};

}  // namespace kestrbench
