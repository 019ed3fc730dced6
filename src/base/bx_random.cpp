/*
 * Each draw advances one table word and the carry, so a seed fixes the whole sequence. The
 * namespace functions run the same steps on one shared generator under a mutex. Draws made through
 * them are also counted in s_draws; seeding is not.
 */
#include "base/bx_random.h"

#include <mutex>

#include "os/RandomSources.h"

namespace swfcore {
namespace bx_random {

generator::generator() { seed_random(987654321u); }

void generator::seed_random(uint32_t seed) {
  // The shifts and xors below turn 0 into 0, which would fill the table with zeros.
  if (seed == 0) seed = 12345;
  for (uint32_t& entry : m_q) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    entry = seed;
  }
  m_carry = 362436;
  m_index = 7;
}

uint32_t generator::next_random() {
  const uint64_t a = 716514398u;
  // Seeding leaves 7 here, so the first draw uses word 0.
  m_index = (m_index + 1) & 7;
  uint64_t t = a * m_q[m_index] + m_carry;
  m_carry = static_cast<uint32_t>(t >> 32);
  uint32_t low = static_cast<uint32_t>(t);
  uint32_t x = low + m_carry;
  if (x < m_carry) {  // the addition wrapped
    ++x;
    ++m_carry;
  }
  m_q[m_index] = 0xFFFFFFFEu - x;
  return m_q[m_index];
}

float generator::get_unit_float() {
  // Keeps 24 bits, which a float holds exactly; the largest, 16777215, gives 1.0.
  uint32_t r = next_random() >> 8;
  return static_cast<float>(r) / 16777215.0f;
}

namespace {
std::mutex s_mutex;
generator s_generator;
strova::os::RandomDraws s_draws("flash");
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);
}  // namespace

void seed_random(uint32_t seed) {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_generator.seed_random(seed);
}

uint32_t next_random() {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_draws.count();
  return s_generator.next_random();
}

float get_unit_float() {
  std::lock_guard<std::mutex> lock(s_mutex);
  s_draws.count();
  return s_generator.get_unit_float();
}

}  // namespace bx_random
}  // namespace swfcore
