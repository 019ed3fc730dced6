// The names of lists stored inside an attribute set: the word followed by the item's
// number in decimal, counted from 1 ("Point1", "Point2", ...).
#pragma once

#include <cstdio>

#include "core/SAllocator.h"

namespace strova {
namespace scene {

inline core::stringc numberedAttributeName(const char* word, unsigned int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", number);
  return core::stringc(word) + digits;
}

// The read/write option that asks for one empty slot after each saved list.
const unsigned int kAttributeEditorSlot = 2;

}  // namespace scene
}  // namespace strova
