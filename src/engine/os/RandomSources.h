// The random sources that start from the clock. Each one lists, where it is defined, a
// function that starts it again from a given seed; a run that must repeat itself (the
// desktop launcher's fixed-step run) starts every listed source from one seed after the
// library is loaded, so no draw depends on when the library was loaded.
//
//   namespace {
//   uint32_t s_seed = clockMilliseconds();
//   void restart(uint32_t seed) { s_seed = seed; }
//   [[maybe_unused]] const bool s_listed = strova::os::listRandomSource(&restart);
//   }
//   ...
//   strova::os::restartRandomSources(1);   // every listed source now starts from 1
//
// Each generator also counts its steps under its own name, so that two runs that should
// repeat each other can be compared draw for draw (the launcher's per-frame digest):
//
//   strova::os::RandomDraws s_draws("traffic");          // constant-initialised
//   [[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);
//   ...
//   s_seed = s_seed * 1664525u + 1013904223u;
//   s_draws.count();                                      // one step
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace strova {
namespace os {

typedef void (*RestartRandomSource)(uint32_t seed);

// Lists the source; true, so that a static initialiser can list it. Listing the same
// function twice keeps one entry.
bool listRandomSource(RestartRandomSource restart);
// Calls every listed function with the seed, in the order they were listed, and starts
// every listed draw count again from 0.
void restartRandomSources(uint32_t seed);
// How many sources are listed.
int listedRandomSources();

// The steps one generator has taken since the sources last restarted. Counting is one
// relaxed atomic add: a generator may be drawn from on more than one thread. The object
// needs no constructor at run time, so a draw made by another file's static initialiser
// before this one is listed still counts.
class RandomDraws {
 public:
  // The name is the digest's: no spaces. A path keeps only what follows its last '/'.
  explicit constexpr RandomDraws(const char* name) : m_name(name), m_steps(0) {}
  RandomDraws(const RandomDraws&) = delete;
  RandomDraws& operator=(const RandomDraws&) = delete;

  void count(uint32_t steps = 1) { m_steps.fetch_add(steps, std::memory_order_relaxed); }
  uint64_t steps() const { return m_steps.load(std::memory_order_relaxed); }
  const char* name() const;
  void forget() { m_steps.store(0, std::memory_order_relaxed); }

 private:
  const char* m_name;
  std::atomic<uint64_t> m_steps;
};

// Lists the count (it must outlive every reader: a static); true, for a static initialiser.
// Listing the same count twice keeps one entry; null is refused.
bool listRandomDraws(RandomDraws* draws);
// Every listed count, in the order listed.
std::vector<const RandomDraws*> listedRandomDraws();

// The C library's lrand48, which several parts of the program share, counted as "lrand48".
long drawLrand48();

}  // namespace os
}  // namespace strova
