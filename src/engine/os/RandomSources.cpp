/*
 * Keeps two lists behind one mutex: functions that reseed a generator, and counters of the steps
 * taken. Both are filled by static initialisers, so they live in an object built on first call. A
 * restart runs the functions first and then zeroes the counters.
 */
#include "os/RandomSources.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace strova {
namespace os {

namespace {

// Built on first use: sources list themselves from other files' static initialisers.
struct Sources {
  std::mutex mutex;
  std::vector<RestartRandomSource> list;
  std::vector<RandomDraws*> draws;
};

Sources& sources() {
  static Sources* s = new Sources;  // never destroyed: static destructors may still list
  return *s;
}

RandomDraws s_lrand48Draws("lrand48");
[[maybe_unused]] const bool s_lrand48Listed = listRandomDraws(&s_lrand48Draws);

}  // namespace

bool listRandomSource(RestartRandomSource restart) {
  if (restart == nullptr) return false;
  Sources& s = sources();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (RestartRandomSource r : s.list)
    if (r == restart) return true;
  s.list.push_back(restart);
  return true;
}

void restartRandomSources(uint32_t seed) {
  Sources& s = sources();
  // The functions run from a copy with the mutex released, because it is not recursive: one that
  // listed a source while it was held would deadlock.
  std::vector<RestartRandomSource> copy;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    copy = s.list;
  }
  for (RestartRandomSource r : copy) r(seed);
  std::lock_guard<std::mutex> lock(s.mutex);
  // Cleared last, so steps counted by the restart functions themselves do not remain.
  for (RandomDraws* d : s.draws) d->forget();
}

int listedRandomSources() {
  Sources& s = sources();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int>(s.list.size());
}

const char* RandomDraws::name() const {
  const char* slash = std::strrchr(m_name, '/');
  return slash ? slash + 1 : m_name;
}

bool listRandomDraws(RandomDraws* draws) {
  if (draws == nullptr) return false;
  Sources& s = sources();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (RandomDraws* d : s.draws)
    if (d == draws) return true;
  s.draws.push_back(draws);
  return true;
}

std::vector<const RandomDraws*> listedRandomDraws() {
  Sources& s = sources();
  std::lock_guard<std::mutex> lock(s.mutex);
  // The vector is a snapshot, but its pointers lead to the live counters, which keep counting.
  return std::vector<const RandomDraws*>(s.draws.begin(), s.draws.end());
}

long drawLrand48() {
  s_lrand48Draws.count();
  return lrand48();
}

}  // namespace os
}  // namespace strova
