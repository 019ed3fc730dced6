// A handler that runs CPU tasks: on a worker thread it waits for work in 1000 ms
// slices and runs what it is given. init(n) starts the workers.
#pragma once

#include <atomic>

#include "task/CTaskHandler.h"
#include "thread/IThread.h"

namespace strova {
namespace task {

class CCpuTaskHandler : public CTaskHandler {
 public:
  static const int MaxThreads = 16;

  // The default task type is CCpuTask::TaskType.
  explicit CCpuTaskHandler(unsigned taskType);
  CCpuTaskHandler();
  ~CCpuTaskHandler() override;

  void setTask(CTask* task) override;
  // Takes one task (waiting for one when wait is true) and runs it, destroying it
  // when it is managed. False once the task manager quits, else wait.
  virtual bool run(bool wait);

  // Starts n workers (16 when n is above 15; none when n is below 1).
  static void init(int n);
  // For tests: after the task manager quit, waits for every worker to end.
  static void joinWorkers();

  // Ids of every CPU task handler.
  static std::atomic<unsigned> HandlersMask;
  static int ThreadsCount;
  static thread::IThread* Threads[MaxThreads];

 private:
  CTask* m_task;
};

}  // namespace task
}  // namespace strova
