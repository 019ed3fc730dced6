/*
 * Feeds the client's clock from one static atomic, which each new TestClock sets back to 1000000.
 */
#include "online/support/OnlineTestClock.h"

#include "online/platform/ZQ_API.h"

namespace onlinetest {

std::atomic<int> TestClock::s_now{1000000};

TestClock::TestClock() {
  s_now.store(1000000);
  ZQ_API_SetClock(&TestClock::read);
}

TestClock::~TestClock() { ZQ_API_SetClock(nullptr); }

}  // namespace onlinetest
