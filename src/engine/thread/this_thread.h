// The registry of engine thread objects by platform thread id. Safe to use from any
// thread; lookups of the calling thread are cached per thread.
#pragma once

#include <pthread.h>

#include <atomic>

#include "thread/IThread.h"

namespace strova {
namespace thread {
namespace this_thread {

// Bumped whenever an entry goes away or changes.
extern std::atomic<unsigned> g_registryGeneration;

// Changes whenever an entry goes away or changes: a per-thread cache of anything
// reached through get() stays valid while this is what it was when cached.
inline unsigned generation() { return g_registryGeneration.load(std::memory_order_acquire); }

// The calling thread's object: the registered one, or a new wrapper (state
// ETS_RUNNING, no function) registered on the first call. Wrappers live until the
// process ends.
IThread* get();
// Registers or replaces the entry.
void add(pthread_t id, IThread* thread);
// Removes the entry if present.
void remove(pthread_t id);
// Removes the entry only while it still names that object.
void remove(pthread_t id, IThread* thread);
// Do nothing.
void sleep(unsigned milliseconds);
void yield();

// For tests: destroys the wrappers made by get() and forgets their entries; objects of
// threads the engine started stay registered.
void reset();

}  // namespace this_thread
}  // namespace thread
}  // namespace strova
