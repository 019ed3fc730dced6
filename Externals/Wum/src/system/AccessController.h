// Shared/exclusive access by polling: the mutex is held only to test and update the
// counters, and every wait is a 1 ms sleep. Readers may nest; a holder of either side
// must not ask for the write side; writers get no priority over arriving readers.
#pragma once

#include "system/Mutex.h"

namespace wum {

class AccessController {
 public:
  void GetReadAccess();
  void ReleaseReadAccess();
  void GetWriteAccess();
  void ReleaseWriteAccess();

 private:
  int m_readers = 0;
  int m_writer = 0;
  Mutex m_mutex;
};

}  // namespace wum
