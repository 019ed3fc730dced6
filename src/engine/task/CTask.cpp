#include "task/CTask.h"

#include <mutex>

#include "task/CCpuGraphicsTask.h"
#include "task/CCpuTask.h"
#include "task/CTaskManager.h"
#include "task/claimBit.h"

namespace strova {
namespace task {

unsigned CTask::UsedMaskID = 0;
// The graphics task type is registered first (1), the CPU task type second (2); both
// are defined here so the order holds.
unsigned CCpuGraphicsTask::TaskType = CTask::registerTaskType();
unsigned CCpuTask::TaskType = CTask::registerTaskType();

CTask::CTask()
    : m_affinityMask(0xffffffffu),
      m_managed(false),
      m_unfinishedDependencies(0),
      m_condition(m_mutex),
      m_done(false) {}

CTask::~CTask() {}

void CTask::push() {
  {
    std::lock_guard<thread::CMutex> hold(m_mutex);
    m_done = false;
  }
  CTaskManager::getInstance().push(this);
}

bool CTask::wait(unsigned milliseconds) {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  // The flag catches a completion that came before the wait (or between wake-ups).
  while (!m_done) {
    if (!m_condition.wait(milliseconds) && milliseconds != 0) break;
  }
  return m_done;
}

unsigned CTask::getTaskHandlerAffinityMask() const { return m_affinityMask; }

bool CTask::isManaged() const { return m_managed; }

void CTask::addDependent(CTask* task) {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  ++task->m_unfinishedDependencies;
  m_dependents.push_back(task);
}

bool CTask::isDone() {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  return m_done;
}

void CTask::done() {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  onDone();
  for (CTask* dependent : m_dependents) --dependent->m_unfinishedDependencies;
  m_done = true;
  m_condition.signal();
}

unsigned CTask::registerTaskType() {
  return claimLowestFreeBit(UsedMaskID);
}

void CTask::unregisterTaskType(unsigned mask) { UsedMaskID &= ~mask; }

}  // namespace task
}  // namespace strova
