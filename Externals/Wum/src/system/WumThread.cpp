/*
 * Runs a callback in passes, either in a loop on a pthread of its own or, while stepping is on,
 * through RunPass on the stepping caller's thread. The constructor chooses between the two. Both
 * paths copy the flags under the mutex and release it before the callback runs, so Stop can clear
 * them during a pass.
 */
#include "system/WumThread.h"

#include <cstring>

#include "system/Console.h"
#include "system/WumClock.h"
#include "system/WumStep.h"

namespace wum {

WumThread::WumThread(Callback callback, void* caller, void* param, const char* name)
    : m_callback(callback), m_caller(caller), m_param(param), m_active(true), m_running(true) {
  const char* source = name ? name : "WumThread";
  std::strncpy(m_name, source, sizeof m_name - 1);
  m_name[sizeof m_name - 1] = '\0';
  if (!callback) {
    ReportAssertion("WumThread", __LINE__, "No callback defined, no thread created\n");
    m_running = false;
    return;
  }
  if (IsSteppedAudio()) {
    m_stepped = true;
    AddSteppedThread(this);
    return;
  }
  StartOwnThread();
}

void WumThread::StartOwnThread() {
  m_stepped = false;
  if (pthread_create(&m_thread, nullptr, funcUpdate, this) != 0) {
    Console* console = Console::GetInstance();
    if (console) console->Print(1, "Error in Creating thread\n\n");
    return;
  }
  // Set only after a successful create, so Stop never joins a thread that does not exist.
  m_hasThread = true;
}

void WumThread::RunPass() {
  bool active;
  {
    MutexLock lock(m_mutex);
    active = m_running && m_active;
  }
  if (active) m_callback(m_caller, m_param);
}

WumThread::~WumThread() { Stop(); }

void WumThread::Stop() {
  {
    MutexLock lock(m_mutex);
    m_active = false;
    m_running = false;
  }
  if (m_stepped) {
    // Takes the lock StepAudio holds during its passes, so a round in progress finishes before
    // this returns.
    RemoveSteppedThread(this);
    m_stepped = false;
  }
  if (m_hasThread) {
    pthread_join(m_thread, nullptr);
    m_hasThread = false;
  }
}

void WumThread::Sleep(unsigned ms) { SleepMilliseconds(ms); }

pthread_t WumThread::GetCurThreadId() { return pthread_self(); }

unsigned WumThread::PassSleep(double previousStart, double t0, double t1) {
  // Spans of 40 and 10 ms give 66 - 40 - 10 = 16; spans of 60 and 20 give -14, which is raised to
  // 1.
  long sleep = 66 - static_cast<long>((t0 - previousStart) * 1000.0) - static_cast<long>((t1 - t0) * 1000.0);
  if (sleep <= 0) sleep = 1;
  if (sleep >= 33) sleep = 33;
  return static_cast<unsigned>(sleep);
}

void* WumThread::funcUpdate(void* self) {
  static_cast<WumThread*>(self)->Update(nullptr);
  return nullptr;
}

void WumThread::Update(void*) { _Update(); }

void WumThread::_Update() {
  for (;;) {
    bool running, active;
    {
      MutexLock lock(m_mutex);
      running = m_running;
      active = m_active;
    }
    if (!running) return;
    double t0 = GetEngineTime();
    if (active) m_callback(m_caller, m_param);
    double t1 = GetEngineTime();
    unsigned sleep = PassSleep(m_previousStart, t0, t1);
    // Stored after PassSleep, which needs the previous pass's start.
    m_previousStart = t0;
    Sleep(sleep);
  }
}

}  // namespace wum
