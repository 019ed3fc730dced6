// Counts the heap blocks the calling thread asks for between start() and stop(), through
// the sanitizer runtime's allocation hooks (only in a sanitizer build: available() says
// whether they are there). Other threads (the hub's sound and loaders, the GL driver's)
// allocate when they please and are not counted.
//
//   if (!kestrtest::ThreadAllocations::available()) GTEST_SKIP();
//   kestrtest::ThreadAllocations::start();
//   ... the frame under test ...
//   EXPECT_EQ(kestrtest::ThreadAllocations::stop(), 0);
#pragma once

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

namespace kestrtest {

class ThreadAllocations {
 public:
  static bool available() {
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks &&
                               __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
    return hooked;
  }
  static void start() {
    available();
    count() = 0;
    counting() = true;
  }
  // The blocks counted since start().
  static int stop() {
    counting() = false;
    return count().load();
  }

 private:
  static bool& counting() {
    static thread_local bool on = false;
    return on;
  }
  static std::atomic<int>& count() {
    static std::atomic<int> n(0);
    return n;
  }
  static void onMalloc(const volatile void*, size_t) {
    if (counting()) ++count();
  }
  static void onFree(const volatile void*) {}
};

}  // namespace kestrtest
