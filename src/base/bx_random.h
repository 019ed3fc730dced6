// The player's random numbers: a multiply-with-carry generator over a table of eight
// words. The free functions draw from one process-wide generator seeded with 987654321
// when the library loads; ActionScript's random opcode and Math.random draw from it.
#pragma once

#include <cstdint>

namespace swfcore {
namespace bx_random {

class generator {
 public:
  generator();
  // A seed of 0 counts as 12345.
  void seed_random(uint32_t seed);
  uint32_t next_random();
  // (next_random() >> 8) / 16777215: 0.0 to 1.0 inclusive.
  float get_unit_float();

 private:
  uint32_t m_q[8];
  uint32_t m_carry;
  uint32_t m_index;
};

// The process-wide generator (guarded: the loading thread may draw too).
void seed_random(uint32_t seed);
uint32_t next_random();
float get_unit_float();

}  // namespace bx_random
}  // namespace swfcore
