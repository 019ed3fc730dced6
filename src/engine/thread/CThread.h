// A platform thread running one function object. Construction creates the thread
// suspended at its start and registers it; run() lets it go. See thread/IThread.h.
#pragma once

#include <pthread.h>
#include <sched.h>

#include "thread/IThread.h"
#include "thread/this_thread.h"

namespace strova {
namespace thread {
namespace detail {

class IRunnable {
 public:
  virtual ~IRunnable() {}
  virtual void run() = 0;
};

template <typename F>
struct SThreadFunction : public IRunnable {
  explicit SThreadFunction(const F& function) : Function(function) {}
  void run() override { Function(); }
  F Function;
};

// Tag of the constructor that wraps the calling thread (this_thread::get).
struct SAdoptCallingThread {};

// The platform priority that setPriority asks for, moved from the current one.
inline int movePriority(int current, int policy, E_PRIORITY how) {
  switch (how) {
    case EPRI_LOWEST: return current - 2;
    case EPRI_LOW: return current - 1;
    case EPRI_HIGH: return current + 1;
    case EPRI_HIGHEST: return current + 2;
    case EPRI_MIN: return sched_get_priority_min(policy);
    case EPRI_MAX: return sched_get_priority_max(policy);
    case EPRI_NORMAL:
    default: return current;
  }
}

}  // namespace detail

template <unsigned N = 0>
class CThread : public IThread {
 public:
  // The thread exists, suspended and registered, when the constructor returns: it is
  // counted suspended before it is created, and the creator holds the thread's mutex
  // until the registry names it, so not even its start routine runs ahead.
  template <typename F>
  explicit CThread(const F& function)
      : m_id(), m_suspendCount(0), m_function(new detail::SThreadFunction<F>(function)), m_joinable(false) {
    pthread_mutex_init(&m_mutex, nullptr);
    pthread_cond_init(&m_condition, nullptr);
    pthread_mutex_lock(&m_mutex);
    ++m_suspendCount;
    if (pthread_create(&m_id, nullptr, &CThread::threadStart, this) == 0) {
      m_joinable = true;
      this_thread::add(m_id, this);
    }
    pthread_mutex_unlock(&m_mutex);
  }

  // The wrapper of a thread the engine did not start: running, no function.
  explicit CThread(detail::SAdoptCallingThread)
      : m_id(pthread_self()), m_suspendCount(0), m_function(nullptr), m_joinable(false) {
    pthread_mutex_init(&m_mutex, nullptr);
    pthread_cond_init(&m_condition, nullptr);
    setState(ETS_RUNNING);
  }

  ~CThread() override {
    pthread_cond_destroy(&m_condition);
    pthread_mutex_destroy(&m_mutex);
    this_thread::remove(m_id, this);
    delete m_function;
  }

  // Resumes the thread. The running state is stored under the thread's mutex before the
  // thread is woken, so a short function's "finished" can never be overwritten by it;
  // a thread still suspended by another suspend, or already done, keeps its state.
  bool run() override {
    pthread_mutex_lock(&m_mutex);
    --m_suspendCount;
    const E_THREAD_STATE state = getState();
    if (m_suspendCount <= 0 && (state == ETS_CREATED || state == ETS_SUSPENDED)) setState(ETS_RUNNING);
    pthread_cond_signal(&m_condition);
    pthread_mutex_unlock(&m_mutex);
    return true;
  }

  void suspend() override {
    pthread_mutex_lock(&m_mutex);
    ++m_suspendCount;
    pthread_mutex_unlock(&m_mutex);
  }

  void resume() override {
    pthread_mutex_lock(&m_mutex);
    --m_suspendCount;
    pthread_cond_signal(&m_condition);
    pthread_mutex_unlock(&m_mutex);
  }

  // The limit is not used. A thread joined or detached before, or one the engine did
  // not start, is not joined again.
  bool join(unsigned) override {
    if (!m_joinable) return false;
    bool joined = pthread_join(m_id, nullptr) == 0;
    if (joined) m_joinable = false;
    setState(ETS_FINISHED);
    return joined;
  }

  void detach() override {
    setState(ETS_DETACHED);
    if (m_joinable) {
      pthread_detach(m_id);
      m_joinable = false;
    }
    this_thread::remove(m_id, this);
  }

  bool setPriority(E_PRIORITY) override {
    int policy = 0;
    struct sched_param parameters;
    if (pthread_getschedparam(m_id, &policy, &parameters) != 0) return false;
    parameters.sched_priority = detail::movePriority(parameters.sched_priority, policy, m_priority);
    return pthread_setschedparam(m_id, policy, &parameters) == 0;
  }

  unsigned getStackSize() const override { return 1048576; }

  pthread_t getId() const { return m_id; }

 private:
  static void* threadStart(void* argument) {
    CThread* self = static_cast<CThread*>(argument);
    pthread_mutex_lock(&self->m_mutex);
    while (self->m_suspendCount > 0) {
      self->setState(ETS_SUSPENDED);
      pthread_cond_wait(&self->m_condition, &self->m_mutex);
    }
    pthread_mutex_unlock(&self->m_mutex);
    self->m_function->run();
    self->setState(ETS_FINISHED);
    return nullptr;
  }

  pthread_t m_id;
  pthread_mutex_t m_mutex;
  pthread_cond_t m_condition;
  int m_suspendCount;
  detail::IRunnable* m_function;
  bool m_joinable;
};

}  // namespace thread
}  // namespace strova
