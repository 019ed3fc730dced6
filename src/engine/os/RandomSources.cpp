#include "os/RandomSources.h"

#include <mutex>
#include <vector>

namespace strova {
namespace os {

namespace {

// Built on first use: sources list themselves from other files' static initialisers.
struct Sources {
  std::mutex mutex;
  std::vector<RestartRandomSource> list;
};

Sources& sources() {
  static Sources* s = new Sources;  // never destroyed: static destructors may still list
  return *s;
}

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
  std::vector<RestartRandomSource> copy;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    copy = s.list;
  }
  for (RestartRandomSource r : copy) r(seed);
}

int listedRandomSources() {
  Sources& s = sources();
  std::lock_guard<std::mutex> lock(s.mutex);
  return static_cast<int>(s.list.size());
}

}  // namespace os
}  // namespace strova
