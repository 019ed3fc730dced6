// Tasks: work that can leave the render thread.
//
//   CCpuTask* t = new CCpuTask(functor, true);     // managed: the runner deletes it
//   t->push();                                     // a CPU worker runs it
//
//   CCpuGraphicsTask g(functor, false);            // unmanaged: the owner keeps it
//   g.push();                                      // the render thread runs it at
//   g.wait(0);                                     // its next device pass
//
// A task's affinity mask names the handlers that may run it (a handler's id is one
// bit). Completion is remembered: wait returns at once for a task that already
// finished, however late it is called. Dispatch is CTaskManager's; handlers are in
// CTaskHandler.h. Not done here: dependency counts are kept but dispatch does not
// look at them, and a task's type mask is not consulted either.
#pragma once

#include <atomic>

#include "core/SAllocator.h"
#include "thread/CCondition.h"
#include "thread/CMutex.h"

namespace strova {
namespace task {

class CTask {
 public:
  CTask();
  virtual ~CTask();
  CTask(const CTask&) = delete;
  CTask& operator=(const CTask&) = delete;

  // Queues the task (again) in the task manager.
  virtual void push();
  // Waits until the task is done; 0 means without limit. True when it is done.
  virtual bool wait(unsigned milliseconds);
  virtual unsigned getTaskHandlerAffinityMask() const;
  virtual bool isManaged() const;
  virtual void run() = 0;
  virtual void onDone() {}

  // Makes task wait for this one: its count of unfinished dependencies goes up now
  // and down when this task is done.
  void addDependent(CTask* task);
  int getUnfinishedDependencyCount() const { return m_unfinishedDependencies.load(); }
  bool isDone();

  // Task type bits: the lowest free one, 0 when all 32 are taken.
  static unsigned registerTaskType();
  static void unregisterTaskType(unsigned mask);

 protected:
  // Called by the runner when the work is over: onDone, the dependents, the signal.
  void done();

  unsigned m_affinityMask;
  bool m_managed;

 private:
  std::atomic<int> m_unfinishedDependencies;
  core::vector<CTask*> m_dependents;
  thread::CMutex m_mutex;
  thread::CCondition m_condition;
  bool m_done;  // guarded by m_mutex

  static unsigned UsedMaskID;
};

}  // namespace task
}  // namespace strova
