// The names of lists stored inside an attribute set: the word followed by the item's
// number in decimal, counted from 1 ("Point1", "Point2", ...).
#pragma once

#include <string>

namespace strova {
namespace scene {

inline std::string numberedAttributeName(const char* word, unsigned int number) {
  return std::string(word) + std::to_string(number);
}

// The read/write option that asks for one empty slot after each saved list.
const unsigned int kAttributeEditorSlot = 2;

}  // namespace scene
}  // namespace strova
