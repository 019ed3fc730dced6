// A plain POSIX mutex (not recursive: a thread never locks a mutex it holds).
#pragma once

#include <pthread.h>

namespace wum {

class Mutex {
 public:
  Mutex();
  // A copy is a fresh mutex: the engine never copies a locked one, so this equals
  // copying the value of an unlocked mutex.
  Mutex(const Mutex&);
  Mutex& operator=(const Mutex&) = delete;
  ~Mutex();

  void Lock();
  void Unlock();
  bool TryLock();  // true when the mutex was free and is now held by the caller

 private:
  pthread_mutex_t m_mutex;
};

// Holds a mutex for a scope.
class MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
  ~MutexLock() { m_mutex.Unlock(); }
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

 private:
  Mutex& m_mutex;
};

}  // namespace wum
