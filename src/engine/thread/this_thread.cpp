/*
 * Maps platform thread ids to engine thread objects under one mutex, with a per-thread cache in
 * front of the map. A shared generation counter ties the two together: replacing or erasing an
 * entry raises it, which makes every thread's cached pointer stale at its next get. Objects passed
 * to add belong to their creators, while the wrappers made by get belong to the registry until
 * reset deletes them.
 */
#include "thread/this_thread.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "core/SAllocator.h"
#include "thread/CMutex.h"
#include "thread/CThread.h"

namespace strova {
namespace thread {
namespace this_thread {

std::atomic<unsigned> g_registryGeneration(1);

namespace {

std::atomic<unsigned>& g_generation = g_registryGeneration;

struct SRegistry {
  typedef std::map<pthread_t, IThread*, std::less<pthread_t>,
                   core::SAllocator<std::pair<const pthread_t, IThread*>>>
      ThreadMap;
  CMutex mutex;
  ThreadMap threads;
  core::vector<IThread*> wrappers;  // made by get(), owned here
};

// Never destroyed: threads still running while the process exits (the task workers)
// may look themselves up, and wrappers live until the very end.
SRegistry& registry() {
  static SRegistry* instance = new SRegistry;
  return *instance;
}

thread_local IThread* t_cached = nullptr;
thread_local unsigned t_cachedGeneration = 0;

}  // namespace

IThread* get() {
  // Read before the lookup on purpose. If an entry changes between this load and the end of the
  // call, the cache is stored with the older number and the next call searches the map again.
  unsigned generation = g_generation.load(std::memory_order_acquire);
  if (t_cached && t_cachedGeneration == generation) return t_cached;

  SRegistry& r = registry();
  pthread_t self = pthread_self();
  IThread* thread;
  {
    std::lock_guard<CMutex> hold(r.mutex);
    SRegistry::ThreadMap::iterator found = r.threads.find(self);
    if (found != r.threads.end()) {
      thread = found->second;
    } else {
      // The adopting constructor doesn't register itself, so it can run while this non-recursive
      // mutex is held; the map entry is made here instead.
      thread = new CThread<0>(detail::SAdoptCallingThread());
      r.threads[self] = thread;
      r.wrappers.push_back(thread);
    }
  }
  t_cached = thread;
  t_cachedGeneration = generation;
  return thread;
}

void add(pthread_t id, IThread* thread) {
  SRegistry& r = registry();
  std::lock_guard<CMutex> hold(r.mutex);
  std::pair<SRegistry::ThreadMap::iterator, bool> inserted = r.threads.insert(std::make_pair(id, thread));
  // insert leaves an existing entry untouched, so it is replaced by hand. Only then can a thread
  // have the old object cached, hence the new generation.
  if (!inserted.second) {
    inserted.first->second = thread;
    g_generation.fetch_add(1, std::memory_order_release);
  }
}

void remove(pthread_t id) {
  SRegistry& r = registry();
  std::lock_guard<CMutex> hold(r.mutex);
  if (r.threads.erase(id)) g_generation.fetch_add(1, std::memory_order_release);
}

void remove(pthread_t id, IThread* thread) {
  SRegistry& r = registry();
  std::lock_guard<CMutex> hold(r.mutex);
  SRegistry::ThreadMap::iterator found = r.threads.find(id);
  // A platform may reuse the id of a thread that has ended. Without the comparison, destroying the
  // old object late would erase the entry of the newer thread.
  if (found != r.threads.end() && found->second == thread) {
    r.threads.erase(found);
    g_generation.fetch_add(1, std::memory_order_release);
  }
}

void sleep(unsigned) {}

void yield() {}

void reset() {
  SRegistry& r = registry();
  core::vector<IThread*> wrappers;
  {
    std::lock_guard<CMutex> hold(r.mutex);
    // Taking the list over empties the registry's own, so a later get starts a new one and no
    // wrapper is deleted twice.
    wrappers.swap(r.wrappers);
    for (SRegistry::ThreadMap::iterator it = r.threads.begin(); it != r.threads.end();) {
      bool isWrapper = false;
      for (IThread* w : wrappers) isWrapper = isWrapper || w == it->second;
      it = isWrapper ? r.threads.erase(it) : std::next(it);
    }
    g_generation.fetch_add(1, std::memory_order_release);
  }
  // Their destructors look the registry up again, so outside the lock.
  for (IThread* w : wrappers) delete w;
}

}  // namespace this_thread
}  // namespace thread
}  // namespace strova
