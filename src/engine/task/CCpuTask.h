// A task that runs a function object on a CPU worker thread.
#pragma once

#include "task/CCpuTaskHandler.h"
#include "task/CTask.h"
#include "task/IRunnable.h"

namespace strova {
namespace task {

class CCpuTask : public CTask {
 public:
  // The function object is copied; the affinity is the CPU workers of this moment.
  template <typename T>
  CCpuTask(const T& function, bool managed) : m_function(new SFunction<T>(function)) {
    m_managed = managed;
    m_affinityMask = CCpuTaskHandler::HandlersMask.load();
  }
  ~CCpuTask() override;

  // Runs the function, then marks the task done.
  void run() override;

  static unsigned TaskType;

 private:
  IRunnable* m_function;
};

}  // namespace task
}  // namespace strova
