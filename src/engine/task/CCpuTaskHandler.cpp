/*
 * Starts worker threads, each looping over a handler of its own until the task manager quits. In
 * each pass CTaskManager::dispatchTask may deliver a task through setTask, and run then executes
 * it. The quit flag must be set before joinWorkers, or the join waits on workers that keep
 * looping.
 */
#include "task/CCpuTaskHandler.h"

#include "task/CCpuTask.h"
#include "task/CTaskManager.h"
#include "thread/CThread.h"

namespace strova {
namespace task {

namespace {

// A worker thread's function: run its handler until the manager quits.
struct SWorker {
  CCpuTaskHandler* Handler;
  void operator()() const {
    while (Handler->run(true)) {
    }
    // The handler ends with its thread, which frees its id bit for another handler.
    delete Handler;
  }
};

}  // namespace

std::atomic<unsigned> CCpuTaskHandler::HandlersMask(0);
int CCpuTaskHandler::ThreadsCount = 0;
thread::IThread* CCpuTaskHandler::Threads[CCpuTaskHandler::MaxThreads];

CCpuTaskHandler::CCpuTaskHandler(unsigned taskType) : CTaskHandler(taskType), m_task(nullptr) {
  HandlersMask.fetch_or(getId());
}

CCpuTaskHandler::CCpuTaskHandler() : CCpuTaskHandler(CCpuTask::TaskType) {}

CCpuTaskHandler::~CCpuTaskHandler() { HandlersMask.fetch_and(~getId()); }

void CCpuTaskHandler::setTask(CTask* task) { m_task = task; }

bool CCpuTaskHandler::run(bool wait) {
  CTaskManager& manager = CTaskManager::getInstance();
  manager.dispatchTask(this, wait);
  if (m_task) {
    // Read first: an unmanaged task may be destroyed by its owner once it is done.
    bool managed = m_task->isManaged();
    m_task->run();
    if (managed) delete m_task;
    m_task = nullptr;
  }
  // Without waiting the result is false even when a task ran, so it does not tell whether there
  // was work.
  return manager.isQuitting() ? false : wait;
}

void CCpuTaskHandler::init(int n) {
  int count = n > 15 ? MaxThreads : n;
  if (count < 1) return;
  ThreadsCount = count;
  for (int i = 0; i < count; ++i) {
    SWorker worker = {new CCpuTaskHandler()};
    Threads[i] = new thread::CThread<>(worker);
    Threads[i]->run();
  }
}

void CCpuTaskHandler::joinWorkers() {
  for (int i = 0; i < ThreadsCount; ++i) {
    Threads[i]->join(0);
    delete Threads[i];
    Threads[i] = nullptr;
  }
  ThreadsCount = 0;
}

}  // namespace task
}  // namespace strova
