// Runs work on a thread of its own whose stack has the given size, as the game's threads
// have theirs (the render thread's is 1 MB), and waits for it to end. std::thread cannot
// choose a stack size, so this goes through the pthread attributes.
//
//   bool ran = kestrtest::runWithStack(1 << 20, [&] { document.loadFromMemory(text, size); });
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace kestrtest {

// False when no thread with that stack could be started (the work did not run).
inline bool runWithStack(size_t stackBytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0;
  pthread_t thread;
  void* (*entry)(void*) = [](void* argument) -> void* {
    (*static_cast<const std::function<void()>*>(argument))();
    return nullptr;
  };
  started = started &&
            pthread_create(&thread, &attributes, entry, const_cast<void*>(static_cast<const void*>(&work))) == 0;
  pthread_attr_destroy(&attributes);
  if (started) pthread_join(thread, nullptr);
  return started;
}

}  // namespace kestrtest
