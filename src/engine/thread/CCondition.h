// A condition variable bound to one CMutex. Timed waits end at an absolute wall-clock
// deadline (the platform's timed wait measures CLOCK_REALTIME).
//
//   mutex.lock();
//   while (!ready) condition.wait(1000);   // the caller holds the mutex
//   mutex.unlock();
#pragma once

#include <pthread.h>
#include <sys/time.h>
#include <time.h>

#include "thread/CMutex.h"

namespace strova {
namespace thread {

class CCondition {
 public:
  explicit CCondition(CMutex& mutex);
  ~CCondition();
  CCondition(const CCondition&) = delete;
  CCondition& operator=(const CCondition&) = delete;

  // The bound mutex must be held. 0 waits without limit. True when woken, false on
  // time-out or error.
  bool wait(unsigned milliseconds);
  bool signal();
  bool broadcast();

  // The absolute deadline ms milliseconds after the wall-clock time now.
  static struct timespec deadlineAfter(const struct timeval& now, unsigned milliseconds);

 private:
  CMutex& m_mutex;
  pthread_cond_t m_condition;
};

}  // namespace thread
}  // namespace strova
