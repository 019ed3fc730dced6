// The game's own thread: a subclass supplies Run, the owner starts it, may ask it to
// stop, and joins it. The Flash menu loader runs on one.
//
//   class Loader : public AThread { void Run() override { ... poll IsCancelRequested() } };
//   loader.Start();        // 0 on success, else the thread-creation error
//   loader.TryToCancel();  // optional: Run ends early when it polls the flag
//   loader.Join();         // hands Run's results over to the owner
//
// A subclass whose Run touches its own members must Join in its own destructor: by
// the time ~AThread waits, the subclass part is already gone.
#pragma once

#include <pthread.h>

#include <atomic>

class AThread {
 public:
  AThread();
  virtual ~AThread();
  AThread(const AThread&) = delete;
  AThread& operator=(const AThread&) = delete;

  virtual void Run() = 0;

  int Start();
  static void* LoadThreadRoutine(void* thread);
  void BaseRun();
  void TryToCancel();
  void ForceCancel();
  void Join();
  // Round-robin scheduling at priority p * 31 (p from 0 to 1); returns the platform
  // call's result. Nothing happens without a thread.
  int SetPriority(float p);
  void SleepThread(unsigned ms);
  void YieldThread();

  bool IsRunning() const { return m_running.load(); }
  bool IsCancelRequested() const { return m_cancelRequested.load(); }
  bool HasThread() const { return m_hasThread; }

  // The round-robin priority SetPriority asks for.
  static int PriorityFor(float p) { return static_cast<int>(p * 31.0f); }

 private:
  std::atomic<bool> m_running;
  std::atomic<bool> m_cancelRequested;
  pthread_t m_thread;
  bool m_hasThread;  // a handle that was started and not yet joined
};
