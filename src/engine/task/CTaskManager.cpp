/*
 * Keeps pushed tasks in one queue, oldest first, behind one mutex. A handler calling dispatchTask
 * gets the first task whose affinity mask contains its id bit, and the task leaves the queue
 * before it runs. The queue holds plain pointers and deletes no task.
 */
#include "task/CTaskManager.h"

#include <mutex>

#include "task/CCpuTaskHandler.h"
#include "task/CTask.h"
#include "task/CTaskHandler.h"

namespace strova {
namespace task {

namespace {
const unsigned WaitSliceMilliseconds = 1000;
}

CTaskManager& CTaskManager::getInstance() {
  static CTaskManager* instance = new CTaskManager;
  return *instance;
}

CTaskManager::CTaskManager() : m_quit(false), m_condition(m_mutex), m_waitingHandlers(0) {}

void CTaskManager::push(CTask* task) {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  m_queue.push_back(task);
  m_condition.signal();
}

bool CTaskManager::dispatchTask(CTaskHandler* handler, bool wait) {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  if (m_quit) return false;
  if (wait) {
    // Any queued task ends the wait, even one meant for another handler; the search below then
    // finds nothing and the caller has to ask again.
    while (m_queue.empty()) {
      ++m_waitingHandlers;
      m_condition.wait(WaitSliceMilliseconds);
      if (m_quit) return false;  // the waiting count keeps the increase
      --m_waitingHandlers;
    }
  }
  for (core::vector<CTask*>::iterator it = m_queue.begin(); it != m_queue.end(); ++it) {
    if ((*it)->getTaskHandlerAffinityMask() & handler->getId()) {
      handler->setTask(*it);
      m_queue.erase(it);
      return true;
    }
  }
  return false;
}

void CTaskManager::pop(CTask* task) {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  for (core::vector<CTask*>::iterator it = m_queue.begin(); it != m_queue.end(); ++it) {
    if (*it == task) {
      m_queue.erase(it);
      return;
    }
  }
}

bool CTaskManager::hasPendingTask() {
  std::lock_guard<thread::CMutex> hold(m_mutex);
  if (!m_queue.empty()) {
    m_condition.signal();
    return true;
  }
  return m_waitingHandlers != 1;
}

void CTaskManager::quit() { m_quit = true; }

void CTaskManager::reset() {
  {
    std::lock_guard<thread::CMutex> hold(m_mutex);
    m_quit = true;
    m_condition.broadcast();
  }
  // The lock is released before this, since a waiting worker must retake the mutex to see the quit
  // flag and end.
  CCpuTaskHandler::joinWorkers();
  std::lock_guard<thread::CMutex> hold(m_mutex);
  m_queue.clear();
  m_waitingHandlers = 0;
  m_quit = false;
}

}  // namespace task
}  // namespace strova
