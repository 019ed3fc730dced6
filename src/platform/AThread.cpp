/*
 * Runs a subclass's Run on a pthread and tracks it with two atomic flags and a mark for a handle
 * still to be joined. Start passes the object to the thread, which calls Run and then clears both
 * flags. Cancelling only changes flags, so Join waits until Run returns by itself.
 */
#include "AThread.h"

#include <sched.h>

AThread::AThread() : m_running(false), m_cancelRequested(false), m_thread(), m_hasThread(false) {}

AThread::~AThread() {
  if (m_running) ForceCancel();
  // Also a thread whose Run has returned is joined, or its resources would stay.
  Join();
}

int AThread::Start() {
  // Set before the thread exists: a short Run could otherwise clear the flag first and leave it
  // true for good.
  m_running = true;
  int result = pthread_create(&m_thread, nullptr, &AThread::LoadThreadRoutine, this);
  if (result != 0) {
    m_running = false;
    return result;
  }
  m_hasThread = true;
  return 0;
}

void* AThread::LoadThreadRoutine(void* thread) {
  static_cast<AThread*>(thread)->BaseRun();
  return nullptr;
}

void AThread::BaseRun() {
  Run();
  m_cancelRequested = false;
  m_running = false;
}

void AThread::TryToCancel() {
  if (m_running) m_cancelRequested = true;
}

void AThread::ForceCancel() {
  if (m_running) m_running = false;
}

void AThread::Join() {
  if (!m_hasThread) return;
  pthread_join(m_thread, nullptr);
  m_hasThread = false;
}

int AThread::SetPriority(float p) {
  if (!m_hasThread) return 0;
  struct sched_param parameters;
  parameters.sched_priority = PriorityFor(p);
  return pthread_setschedparam(m_thread, SCHED_RR, &parameters);
}

void AThread::SleepThread(unsigned) {}

void AThread::YieldThread() {}
