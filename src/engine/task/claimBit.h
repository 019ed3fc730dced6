// Identifiers handed out as single bits of a 32-bit mask (task types, task handlers), so
// that a set of them fits in one unsigned.
#pragma once

namespace strova {
namespace task {

// Marks the lowest bit that used does not hold yet as taken and returns it as a mask;
// 0 when all 32 are taken. The caller guards used where several threads claim from it.
inline unsigned claimLowestFreeBit(unsigned& used) {
  for (unsigned bit = 0; bit < 32; ++bit) {
    unsigned mask = 1u << bit;
    if (!(used & mask)) {
      used |= mask;
      return mask;
    }
  }
  return 0;
}

}  // namespace task
}  // namespace strova
