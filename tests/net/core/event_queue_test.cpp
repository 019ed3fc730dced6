#include "net/core/EventQueue.h"

#include "net/NetTestSupport.h"

#include <gtest/gtest.h>

namespace {

enum TestEvents { EVENT_A = 0x500001, EVENT_B = 0x500002 };

class EventQueueTest : public NetTest {};

}  // namespace

TEST_F(EventQueueTest, LifetimeTwentyEventIsFoundThroughFramePlusNineteen) {
  CEventQueue<TestEvents, 20u> queue;
  AdvanceFrames(7);
  queue.AddEvent(EVENT_A, nullptr, 0);
  AdvanceFrames(19);
  EXPECT_TRUE(queue.HasEventOccured(EVENT_A, false));
  AdvanceFrames(1);
  EXPECT_TRUE(queue.HasEvents());  // expired but not yet walked over
  EXPECT_FALSE(queue.HasEventOccured(EVENT_A, false));
  EXPECT_FALSE(queue.HasEvents());  // the search removed it
}

TEST_F(EventQueueTest, LifetimeZeroNeverExpires) {
  CEventQueue<TestEvents, 0u> queue;
  queue.AddEvent(EVENT_A, nullptr, 0);
  AdvanceFrames(0x7FFFFFFF);
  EXPECT_TRUE(queue.ConsumeEvent(EVENT_A));
  EXPECT_FALSE(queue.HasEvents());
}

TEST_F(EventQueueTest, SameIdIsDeliveredOnePerConsumeOldestFirst) {
  CEventQueue<TestEvents, 20u> queue;
  const int first = 1, second = 2;
  queue.AddEvent(EVENT_A, &first, sizeof first);
  queue.AddEvent(EVENT_A, &second, sizeof second);
  int data = 0;
  EXPECT_EQ(queue.GetEventData(EVENT_A, &data, sizeof data), 4);
  EXPECT_EQ(data, 1);
  EXPECT_TRUE(queue.ConsumeEvent(EVENT_A));
  EXPECT_EQ(queue.GetEventData(EVENT_A, &data, sizeof data), 4);
  EXPECT_EQ(data, 2);
  EXPECT_TRUE(queue.ConsumeEvent(EVENT_A));
  EXPECT_FALSE(queue.ConsumeEvent(EVENT_A));
}

// The search removes expired events on its way and stops at the first live match: expired
// events behind it stay until a later search.
TEST_F(EventQueueTest, SearchRemovesExpiredEventsUpToTheFirstLiveMatch) {
  CEventQueue<TestEvents, 20u> queue;
  queue.AddEvent(EVENT_B, nullptr, 0);  // frame 0
  AdvanceFrames(5);
  queue.AddEvent(EVENT_A, nullptr, 0);  // frame 5
  queue.AddEvent(EVENT_B, nullptr, 0);  // frame 5
  AdvanceFrames(15);                    // frame 20: the first B expired
  EXPECT_TRUE(queue.HasEventOccured(EVENT_A, false));
  EXPECT_TRUE(queue.HasEventOccured(EVENT_B, true));  // the live one, at frame 5
  AdvanceFrames(5);                                   // frame 25: A expired
  queue.AddEvent(EVENT_B, nullptr, 0);
  EXPECT_TRUE(queue.HasEventOccured(EVENT_B, true));
  EXPECT_FALSE(queue.HasEvents());
}

TEST_F(EventQueueTest, GetEventDataCases) {
  CEventQueue<TestEvents, 20u> queue;
  const int value = 0x1234;
  queue.AddEvent(EVENT_A, &value, sizeof value);
  queue.AddEvent(EVENT_B, nullptr, 4);  // a null pointer carries no data
  int data = 0;
  char small[2];
  struct Row {
    int id;
    void* destination;
    int size;
    int expected;
  } rows[] = {
      {EVENT_A, &data, 4, 4},         {EVENT_A, nullptr, 4, -1}, {EVENT_A, &data, 0, -1},
      {EVENT_A, &data, -3, -1},       {EVENT_A, small, 2, -1},   {EVENT_B, &data, 4, 0},
      {0x777, &data, 4, -1},
  };
  for (const Row& row : rows) EXPECT_EQ(queue.GetEventData(row.id, row.destination, row.size), row.expected) << row.id;
  EXPECT_EQ(data, 0x1234);
  // The event stays queued after every form, and an expired one still yields its data.
  AdvanceFrames(40);
  data = 0;
  EXPECT_EQ(queue.GetEventData(EVENT_A, &data, sizeof data), 4);
  EXPECT_EQ(data, 0x1234);
  EXPECT_TRUE(queue.HasEvents());
}

TEST_F(EventQueueTest, ClearFormsAndEventCopies) {
  CEventQueue<TestEvents, 20u> queue;
  queue.AddEvent(EVENT_A, nullptr, 0);
  queue.AddEvent(EVENT_B, nullptr, 0);
  queue.AddEvent(EVENT_A, nullptr, 0);
  queue.Clear(EVENT_A);
  EXPECT_FALSE(queue.HasEventOccured(EVENT_A, false));
  EXPECT_TRUE(queue.HasEventOccured(EVENT_B, false));
  queue.Clear();
  EXPECT_FALSE(queue.HasEvents());

  const char bytes[3] = {1, 2, 3};
  CEvent event(EVENT_A, bytes, 3, 9);
  CEvent copy(event);
  CEvent assigned(EVENT_B, nullptr, 0, 0);
  assigned = event;
  EXPECT_NE(copy.GetData(), event.GetData());
  EXPECT_EQ(assigned.GetLength(), 3);
  EXPECT_EQ(assigned.GetData()[2], 3);
  EXPECT_EQ(assigned.GetFrame(), 9u);
}
