// A producer thread (the transport receiver's place) adds events while the render thread
// polls, as the layers above poll once per frame.
#include "net/core/EventQueue.h"
#include "net/core/NetFrame.h"
#include "net/root/ResetForTests.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {
enum ThreadEvents { EVENT_PACKET = 0x600001, EVENT_DONE = 0x600002 };
}

TEST(EventQueueThreads, ProducerAddsWhileTheRenderThreadPolls) {
  net::ResetAllForTests();
  CEventQueue<ThreadEvents, 0u> queue;
  const int total = 20000;
  std::thread producer([&queue] {
    for (int i = 0; i < total; ++i) queue.AddEvent(EVENT_PACKET, &i, sizeof i);
    queue.AddEvent(EVENT_DONE, nullptr, 0);
  });
  int expected = 0;
  bool done = false;
  uint32_t frame = 0;
  while (!done || queue.HasEventOccured(EVENT_PACKET, false)) {
    net::SetFrameCounter(++frame);  // the render thread's frame advances as it polls
    while (queue.HasEventOccured(EVENT_PACKET, false)) {
      int value = -1;
      ASSERT_EQ(queue.GetEventData(EVENT_PACKET, &value, sizeof value), 4);
      ASSERT_EQ(value, expected);
      ASSERT_TRUE(queue.ConsumeEvent(EVENT_PACKET));
      ++expected;
    }
    if (queue.ConsumeEvent(EVENT_DONE)) done = true;
    std::this_thread::yield();
  }
  producer.join();
  EXPECT_EQ(expected, total);
  EXPECT_FALSE(queue.HasEvents());
  net::ResetAllForTests();
}

// Expiry under a moving frame counter: events the render thread never takes age out while
// the producer keeps adding; nothing is lost that was live when looked for.
TEST(EventQueueThreads, ExpiringQueueStaysConsistentUnderAProducer) {
  net::ResetAllForTests();
  CEventQueue<ThreadEvents, 20u> queue;
  std::atomic<bool> stop{false};
  std::thread producer([&] {
    int i = 0;
    while (!stop.load()) queue.AddEvent(EVENT_PACKET, &i, sizeof i), ++i;
  });
  for (uint32_t frame = 1; frame <= 2000; ++frame) {
    net::SetFrameCounter(frame);
    queue.HasEventOccured(EVENT_DONE, false);  // walks and drops the expired ones
  }
  stop.store(true);
  producer.join();
  net::SetFrameCounter(5000);
  EXPECT_FALSE(queue.HasEventOccured(EVENT_PACKET, false));
  EXPECT_FALSE(queue.HasEvents());
  net::ResetAllForTests();
}
