// The online client's clock for tests: it stands still until a test moves it.
#pragma once

#include <atomic>

namespace onlinetest {

class TestClock {
 public:
  TestClock();   // installs the clock at 1000000 ms
  ~TestClock();  // puts the client's clock back
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void set(int ms) { s_now.store(ms); }
  void advance(int ms) { s_now.fetch_add(ms); }
  int now() const { return s_now.load(); }

 private:
  static int read() { return s_now.load(); }
  static std::atomic<int> s_now;
};

}  // namespace onlinetest
