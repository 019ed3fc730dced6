// A thread that calls one callback in a self-timed loop of about 33 ms per pass, on the
// engine clock (replaceable, see WumClock.h).
#pragma once

#include <pthread.h>

#include "system/Mutex.h"
#include "system/WumMemory.h"

namespace wum {

class WumThread : public WumObject {
 public:
  using Callback = void (*)(void* caller, void* param);

  WumThread(Callback callback, void* caller, void* param, const char* name);
  ~WumThread();
  WumThread(const WumThread&) = delete;
  WumThread& operator=(const WumThread&) = delete;

  // Clears both flags and joins the thread: returns after the running pass and its sleep.
  void Stop();

  // Stepped audio (system/WumStep.h): a thread made while stepping is on has no thread of
  // its own; StepAudio runs its passes. StartOwnThread gives it one when stepping ends.
  void RunPass();
  void StartOwnThread();

  static void Sleep(unsigned ms);
  static pthread_t GetCurThreadId();

  // The sleep after a pass that started at t0 and ended at t1, the previous one having
  // started at previousStart: 66 ms less both spans, limited to 1..33.
  static unsigned PassSleep(double previousStart, double t0, double t1);

  const char* GetName() const { return m_name; }
  bool HasThread() const { return m_hasThread; }

 private:
  static void* funcUpdate(void* self);
  void Update(void*);
  void _Update();

  Callback m_callback;
  void* m_caller;
  void* m_param;
  Mutex m_mutex;
  bool m_active;
  bool m_running;
  double m_previousStart = 0.0;
  char m_name[64];
  pthread_t m_thread;
  bool m_hasThread = false;
  bool m_stepped = false;
};

}  // namespace wum
