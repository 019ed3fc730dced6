#include "online/socket/Thread.h"

Thread::Thread() : m_thread(), m_stop(true), m_running(false), m_joinable(false) {}

// A subclass stops its thread in its own destructor (Kernel is gone by now); this only
// makes sure no thread is left unjoined.
Thread::~Thread() {
  m_stop.store(true);
  if (m_joinable) pthread_join(m_thread, nullptr);
}

void* Thread::entry(void* self) {
  Thread* thread = static_cast<Thread*>(self);
  thread->Run();
  thread->m_running.store(false);
  return nullptr;
}

int Thread::Start() {
  if (Prepare() < 0) return -1;
  if (m_joinable) {
    // A thread that ended on its own is waited for before the next one starts.
    pthread_join(m_thread, nullptr);
    m_joinable = false;
  }
  m_stop.store(false);
  m_running.store(true);
  if (pthread_create(&m_thread, nullptr, &Thread::entry, this) != 0) {
    m_running.store(false);
    m_stop.store(true);
    return -1;
  }
  m_joinable = true;
  return 0;
}

void Thread::Run() {
  while (!m_stop.load()) Kernel();
}

int Thread::Stop() {
  if (m_stop.exchange(true)) return 0;
  int result = 0;
  if (m_joinable) {
    if (pthread_join(m_thread, nullptr) != 0) result = -1;
    m_joinable = false;
  }
  Finish();
  return result;
}

bool Thread::IsCurrectThreadRunning() const { return m_running.load(); }
