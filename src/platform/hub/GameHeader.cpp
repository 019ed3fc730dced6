/*
 * Holds the one replaceable wall clock behind S_GetTime, atomic so that installing and reading it
 * may overlap between threads.
 */
#include "platform/hub/GameHeader.h"

#include <atomic>

namespace {
std::atomic<GameHeaderWallClock> s_wallClock{nullptr};
}

void SetGameHeaderWallClock(GameHeaderWallClock clock) { s_wallClock.store(clock); }

void ReadGameHeaderWallClock(struct timeval* now) {
  GameHeaderWallClock clock = s_wallClock.load();
  if (clock) {
    clock(now);
  } else {
    gettimeofday(now, nullptr);
  }
}
