// The locks of the network classes. CNetMutex is the one every network class guards its
// state with: recursive, so a layer may call back into itself while holding it.
// CReadWriteLock and CSemaphore exist for the classes that name them and do nothing here.
#pragma once

#include <pthread.h>

class CNetMutex {
 public:
  CNetMutex();
  ~CNetMutex();
  CNetMutex(const CNetMutex&) = delete;
  CNetMutex& operator=(const CNetMutex&) = delete;

  void Lock();
  void Unlock();

 private:
  pthread_mutex_t m_mutex;
};

// Holds a CNetMutex for one scope.
class CNetMutexLock {
 public:
  explicit CNetMutexLock(CNetMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
  ~CNetMutexLock() { m_mutex.Unlock(); }
  CNetMutexLock(const CNetMutexLock&) = delete;
  CNetMutexLock& operator=(const CNetMutexLock&) = delete;

 private:
  CNetMutex& m_mutex;
};

class CReadWriteLock {
 public:
  virtual ~CReadWriteLock() = default;
  void LockRead() {}
  void UnlockRead() {}
  void LockWrite() {}
  void UnlockWrite() {}
};

class CSemaphore {
 public:
  explicit CSemaphore(int count) : m_count(count) {}
  void Wait() {}
  void Release(int) {}

 private:
  [[maybe_unused]] int m_count;  // kept as given; nothing waits on it
};
