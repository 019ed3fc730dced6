// Task handlers take tasks from the task manager. Each owns one id bit from a
// process-wide mask (taken under UsedIDMutex); a task may go to a handler whose id
// bit is in the task's affinity mask.
#pragma once

#include "thread/CMutex.h"

namespace strova {
namespace task {

class CTask;

class CTaskHandler {
 public:
  explicit CTaskHandler(unsigned taskType);
  virtual ~CTaskHandler();
  CTaskHandler(const CTaskHandler&) = delete;
  CTaskHandler& operator=(const CTaskHandler&) = delete;

  virtual void setTask(CTask* task) = 0;

  // One bit; 0 when all 32 ids were taken.
  unsigned getId() const { return m_id; }
  unsigned getTaskType() const { return m_taskType; }

  static unsigned getUsedIDs();
  static int getTaskHandlesCount();

  static thread::CMutex UsedIDMutex;

 private:
  unsigned init();
  void unInit();

  unsigned m_id;
  unsigned m_taskType;

  static unsigned UsedID;  // guarded by UsedIDMutex
  static int TaskHandlesCount;  // guarded by UsedIDMutex
};

}  // namespace task
}  // namespace strova
