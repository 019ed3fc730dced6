// The one process-wide task queue. Pushing wakes one waiting handler; a handler takes
// the oldest task whose affinity mask shares a bit with its id.
#pragma once

#include <atomic>

#include "core/SAllocator.h"
#include "thread/CCondition.h"
#include "thread/CMutex.h"

namespace strova {
namespace task {

class CTask;
class CTaskHandler;

class CTaskManager {
 public:
  // Made on first use and kept to the very end: workers still wait on it while the
  // process exits.
  static CTaskManager& getInstance();

  void push(CTask* task);
  // Gives the handler its task; with wait, sleeps in 1000 ms slices while the queue is
  // empty. False when no task was given or the manager quits.
  bool dispatchTask(CTaskHandler* handler, bool wait);
  // Takes the first queued occurrence of the task out without running it.
  void pop(CTask* task);
  // True when tasks are queued (one waiting handler is woken) or when the number of
  // waiting handlers is not exactly 1 (this program's one worker, idle).
  bool hasPendingTask();
  void quit();
  bool isQuitting() const { return m_quit.load(); }

  // For tests: stops and joins the CPU workers, then empties the queue and clears the
  // quit flag and the waiting count.
  void reset();

 private:
  CTaskManager();

  std::atomic<bool> m_quit;
  core::vector<CTask*> m_queue;
  thread::CMutex m_mutex;
  thread::CCondition m_condition;
  int m_waitingHandlers;
};

}  // namespace task
}  // namespace strova
