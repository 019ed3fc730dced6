/*
 * Counts readers and the writer under one mutex. Each Get call breaks out of its loop with the
 * mutex still locked, so no other thread can get between the test and the count.
 */
#include "system/AccessController.h"

#include "system/WumClock.h"

namespace wum {

void AccessController::GetReadAccess() {
  for (;;) {
    m_mutex.Lock();
    if (m_writer == 0) break;
    m_mutex.Unlock();
    SleepMilliseconds(1);
  }
  ++m_readers;
  m_mutex.Unlock();
}

void AccessController::ReleaseReadAccess() {
  MutexLock lock(m_mutex);
  --m_readers;
}

void AccessController::GetWriteAccess() {
  for (;;) {
    m_mutex.Lock();
    if (m_writer == 0 && m_readers == 0) break;
    m_mutex.Unlock();
    SleepMilliseconds(1);
  }
  m_writer = 1;
  m_mutex.Unlock();
}

void AccessController::ReleaseWriteAccess() {
  MutexLock lock(m_mutex);
  --m_writer;
}

}  // namespace wum
