/*
 * Wraps a POSIX condition variable that works on the native handle of the bound CMutex, so that
 * mutex must outlive this object. Timed waits turn a relative delay into an absolute deadline
 * through deadlineAfter.
 */
#include "thread/CCondition.h"

namespace strova {
namespace thread {

CCondition::CCondition(CMutex& mutex) : m_mutex(mutex) { pthread_cond_init(&m_condition, nullptr); }

CCondition::~CCondition() { pthread_cond_destroy(&m_condition); }

struct timespec CCondition::deadlineAfter(const struct timeval& now, unsigned milliseconds) {
  struct timespec deadline;
  deadline.tv_sec = now.tv_sec + milliseconds / 1000;
  // One carry is enough, as both parts stay below one second: 10 s and 600000 us plus 1500 ms
  // gives 11 s and 1100000000 ns, which becomes 12 s and 100000000 ns.
  long nanoseconds = static_cast<long>(now.tv_usec) * 1000 + static_cast<long>(milliseconds % 1000) * 1000000;
  if (nanoseconds >= 1000000000) {
    nanoseconds -= 1000000000;
    ++deadline.tv_sec;
  }
  deadline.tv_nsec = nanoseconds;
  return deadline;
}

// The mutex is released while sleeping and held again on return, also after a time-out. POSIX
// allows wake-ups without a signal, so true doesn't prove that the awaited state holds; test it
// again in a loop.
bool CCondition::wait(unsigned milliseconds) {
  if (milliseconds == 0) return pthread_cond_wait(&m_condition, m_mutex.getNativeHandle()) == 0;
  struct timeval now;
  gettimeofday(&now, nullptr);
  struct timespec deadline = deadlineAfter(now, milliseconds);
  return pthread_cond_timedwait(&m_condition, m_mutex.getNativeHandle(), &deadline) == 0;
}

bool CCondition::signal() { return pthread_cond_signal(&m_condition) == 0; }

bool CCondition::broadcast() { return pthread_cond_broadcast(&m_condition) == 0; }

}  // namespace thread
}  // namespace strova
