/*
 * Sets up and destroys the POSIX mutex; a recursive one also needs an attribute object, which
 * lives as long as the mutex and is destroyed after it.
 */
#include "thread/CMutex.h"

namespace strova {
namespace thread {

CMutex::CMutex(bool recursive) : m_recursive(recursive ? 1 : 0) {
  if (m_recursive) {
    pthread_mutexattr_init(&m_attributes);
    pthread_mutexattr_settype(&m_attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_mutex, &m_attributes);
  } else {
    pthread_mutex_init(&m_mutex, nullptr);
  }
}

CMutex::~CMutex() {
  pthread_mutex_destroy(&m_mutex);
  if (m_recursive) pthread_mutexattr_destroy(&m_attributes);
}

}  // namespace thread
}  // namespace strova
