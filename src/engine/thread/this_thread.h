// The registry of engine thread objects by platform thread id. Safe to use from any
// thread; lookups of the calling thread are cached per thread.
#pragma once

#include <pthread.h>

#include "thread/IThread.h"

namespace strova {
namespace thread {
namespace this_thread {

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
