// Engine threads: a thin layer over POSIX threads.
//
//   CThread<> worker(functionObject);   // created suspended, registered
//   worker.run();                       // starts the function
//   worker.join(0);                     // waits for it to end
//
// Every platform thread that uses the engine has a thread object, found through
// this_thread::get() (thread/this_thread.h); a thread the engine did not start gets a
// wrapper object on its first call. The object carries per-thread engine state: the
// process-buffer heap and the material renderer builder's slots.
//
// Not done here: sleeping and yielding (this_thread::sleep and yield do nothing), stack
// sizes (threads get the platform default), and setPriority only moves a priority by
// the thread's own priority field, which stays EPRI_NORMAL.
#pragma once

#include <atomic>

#include "core/CProcessBufferHeap.h"

namespace strova {
namespace thread {

enum E_PRIORITY : int {
  EPRI_LOWEST = 0,   // 2 lower
  EPRI_LOW = 1,      // 1 lower
  EPRI_NORMAL = 2,   // unchanged
  EPRI_HIGH = 3,     // 1 higher
  EPRI_HIGHEST = 4,  // 2 higher
  EPRI_MIN = 5,      // the policy's minimum
  EPRI_MAX = 6       // the policy's maximum
};

enum E_THREAD_STATE : int {
  ETS_CREATED = 0,
  ETS_RUNNING = 1,
  ETS_SUSPENDED = 2,  // waiting at its start
  ETS_FINISHED = 3,
  ETS_DETACHED = 4
};

class IThread {
 public:
  IThread()
      : m_priority(EPRI_NORMAL),
        m_state(ETS_CREATED),
        m_processBufferHeap(0),
        m_materialRendererCreationState(nullptr),
        m_existingRendererID(0xffff) {}
  virtual ~IThread() {}
  IThread(const IThread&) = delete;
  IThread& operator=(const IThread&) = delete;

  virtual bool setPriority(E_PRIORITY priority) = 0;
  virtual bool join(unsigned milliseconds) = 0;
  virtual void suspend() = 0;
  virtual void resume() = 0;
  virtual bool run() = 0;
  virtual void detach() = 0;
  virtual unsigned getStackSize() const = 0;

  E_PRIORITY getPriority() const { return m_priority; }
  E_THREAD_STATE getState() const { return m_state.load(); }
  core::CProcessBufferHeap& getProcessBufferHeap() { return m_processBufferHeap; }

  // The material renderer builder's construction in progress on this thread (owned by
  // the builder; null when none) and the id of a renderer whose exact name was found
  // already registered (0xffff when none). The thread object only stores them.
  void* getMaterialRendererCreationState() const { return m_materialRendererCreationState; }
  void setMaterialRendererCreationState(void* state) { m_materialRendererCreationState = state; }
  unsigned short getExistingRendererID() const { return m_existingRendererID; }
  void setExistingRendererID(unsigned short id) { m_existingRendererID = id; }

 protected:
  void setState(E_THREAD_STATE state) { m_state.store(state); }

  E_PRIORITY m_priority;

 private:
  // Written by the thread itself and by its owner.
  std::atomic<E_THREAD_STATE> m_state;
  core::CProcessBufferHeap m_processBufferHeap;
  void* m_materialRendererCreationState;
  unsigned short m_existingRendererID;
};

}  // namespace thread
}  // namespace strova
