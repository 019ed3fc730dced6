// Waiting in tests for another thread's work without sleeping.
#pragma once

#include <thread>

namespace kestrtest {

// Spins (yielding, never sleeping) until the condition holds or a generous bound passes;
// tells whether it held at the end.
template <typename Pred>
bool eventually(Pred pred) {
  for (long i = 0; i < 50000000; ++i) {
    if (pred()) return true;
    std::this_thread::yield();
  }
  return pred();
}

}  // namespace kestrtest
