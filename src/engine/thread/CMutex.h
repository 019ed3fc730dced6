// The engine's mutex over a POSIX mutex: non-recursive by default, recursive on
// request. lock and unlock map straight to the platform calls, so it also works
// with std::lock_guard.
#pragma once

#include <pthread.h>

namespace strova {
namespace thread {

class CMutex {
 public:
  explicit CMutex(bool recursive = false);
  ~CMutex();
  CMutex(const CMutex&) = delete;
  CMutex& operator=(const CMutex&) = delete;

  void lock() { pthread_mutex_lock(&m_mutex); }
  void unlock() { pthread_mutex_unlock(&m_mutex); }

  bool isRecursive() const { return m_recursive != 0; }
  pthread_mutex_t* getNativeHandle() { return &m_mutex; }

 private:
  pthread_mutexattr_t m_attributes;
  pthread_mutex_t m_mutex;
  int m_recursive;  // 1 also means the attributes were initialised
};

}  // namespace thread
}  // namespace strova
