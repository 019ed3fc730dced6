/*
 * Checks CMutex and CCondition with real threads: deadline arithmetic, recursive and plain
 * locking, and waits ended by time, signal or broadcast. A condition is tied to one mutex, which
 * is held on entry to wait() and again on return. In the wake-up tests a plain flag guarded by
 * that mutex is what the waiters loop on, so a wake-up without cause does no harm.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "thread/CCondition.h"
#include "thread/CMutex.h"

using strova::thread::CCondition;
using strova::thread::CMutex;

namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

TEST(Condition, DeadlineCarriesNanosecondsIntoSeconds) {
  struct Case {
    long seconds, micros;
    unsigned ms;
    long wantSeconds, wantNanos;
  };
  // First case: 10.8 s plus 1500 ms is 11 s and 1300000000 ns, which carries to 12 s and 300000000
  // ns. In the fourth the fractions add up to exactly one second and must leave 0 ns. The last
  // uses the largest 32-bit limit, 4294967 s and 295 ms.
  const Case cases[] = {
      {10, 800000, 1500, 12, 300000000},
      {10, 0, 1, 10, 1000000},
      {10, 999999, 1, 11, 999000},
      {10, 200000, 800, 11, 0},
      {0, 0, 4294967295u, 4294967, 295000000},
  };
  for (const Case& c : cases) {
    struct timeval now;
    now.tv_sec = c.seconds;
    now.tv_usec = c.micros;
    struct timespec deadline = CCondition::deadlineAfter(now, c.ms);
    EXPECT_EQ(deadline.tv_sec, c.wantSeconds) << c.ms;
    EXPECT_EQ(deadline.tv_nsec, c.wantNanos) << c.ms;
  }
}

TEST(Mutex, RecursiveMutexReentersAndOthersWait) {
  CMutex recursive(true);
  EXPECT_TRUE(recursive.isRecursive());
  recursive.lock();
  recursive.lock();
  std::atomic<int> otherLocked{0};
  std::thread other([&] {
    // Tried from another thread, since the owner would simply get in again, and with trylock so
    // that a held mutex gives an error instead of blocking.
    otherLocked = pthread_mutex_trylock(recursive.getNativeHandle()) == 0 ? 1 : -1;
  });
  other.join();
  EXPECT_EQ(otherLocked, -1);
  // Two locks need two unlocks before the next thread can get in.
  recursive.unlock();
  recursive.unlock();
  std::thread again([&] {
    recursive.lock();
    otherLocked = 2;
    recursive.unlock();
  });
  again.join();
  EXPECT_EQ(otherLocked, 2);

  CMutex plain;
  EXPECT_FALSE(plain.isRecursive());
  plain.lock();
  EXPECT_NE(pthread_mutex_trylock(plain.getNativeHandle()), 0);  // not re-entrant
  plain.unlock();
}

TEST(Mutex, GuardsACounterAcrossThreads) {
  CMutex mutex;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        std::lock_guard<CMutex> hold(mutex);
        // A plain long, so increments lost to missing exclusion would leave less than 4 * 20000 =
        // 80000.
        ++counter;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
}

// These use real short waits: what is tested is the wait itself.
TEST(Condition, TimedWaitEndsAtItsDeadline) {
  CMutex mutex;
  CCondition condition(mutex);
  mutex.lock();
  Clock::time_point start = Clock::now();
  bool woken = condition.wait(60);
  long elapsed = msSince(start);
  mutex.unlock();
  EXPECT_FALSE(woken);
  // The lower bound allows 5 ms for rounding, the upper one leaves room for a busy machine.
  EXPECT_GE(elapsed, 55);
  EXPECT_LT(elapsed, 2000);
}

TEST(Condition, SignalWakesATimedAndAnUnlimitedWaiter) {
  // 0 waits without limit. With 10000 ms, an elapsed time under 5000 proves that the signal ended
  // the wait and not the deadline.
  for (unsigned limit : {0u, 10000u}) {
    CMutex mutex;
    CCondition condition(mutex);
    bool ready = false, waiting = false;
    bool result = false;
    long elapsed = 0;
    std::thread waiter([&] {
      mutex.lock();
      Clock::time_point start = Clock::now();
      waiting = true;
      while (!ready) result = condition.wait(limit);
      elapsed = msSince(start);
      mutex.unlock();
    });
    // Once the waiter has said it waits, taking the mutex means it is inside wait.
    for (;;) {
      mutex.lock();
      // Leaves the loop with the mutex still held, so ready is set and signalled before the waiter
      // can go on.
      if (waiting) break;
      mutex.unlock();
    }
    ready = true;
    EXPECT_TRUE(condition.signal());
    mutex.unlock();
    waiter.join();
    EXPECT_TRUE(result) << limit;
    EXPECT_LT(elapsed, 5000) << limit;
  }
}

TEST(Condition, BroadcastWakesEveryWaiter) {
  CMutex mutex;
  CCondition condition(mutex);
  bool go = false;
  int waiting = 0, woken = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([&] {
      mutex.lock();
      ++waiting;
      while (!go) condition.wait(0);
      ++woken;
      mutex.unlock();
    });
  }
  for (;;) {
    std::lock_guard<CMutex> hold(mutex);
    // Each waiter counts itself under the mutex and lets go of it only inside wait(), so a count
    // of 3 means all three are waiting. The guard unlocks on break, hence the separate lock below.
    if (waiting == 3) break;
  }
  mutex.lock();
  go = true;
  EXPECT_TRUE(condition.broadcast());
  mutex.unlock();
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(woken, 3);
}
