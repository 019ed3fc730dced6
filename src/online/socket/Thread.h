// A worker thread whose subclass fills in the steps of one loop:
//
//   Start():  Prepare() (negative refuses), then a thread runs Kernel() until Stop()
//   Stop():   asks the loop to end, waits for the thread, then Finish()
//
// The stop flag and the running state are atomics shared with the worker. A stopped thread
// can be started again; Stop on a thread that is not running returns 0 and does nothing.
#pragma once

#include <pthread.h>

#include <atomic>

class Thread {
 public:
  Thread();
  virtual ~Thread();
  virtual int Prepare() = 0;
  virtual void Kernel() = 0;
  virtual void Finish() = 0;

  int Start();
  void Run();
  int Stop();
  bool IsCurrectThreadRunning() const;

  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

 private:
  static void* entry(void* self);

  pthread_t m_thread;
  std::atomic<bool> m_stop;
  std::atomic<bool> m_running;
  bool m_joinable;  // a started thread not yet waited for (controlling thread only)
};
