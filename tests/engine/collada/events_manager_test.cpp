#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResFileTestSupport.h"
#include "collada/animation/CEventsManager.h"
#include "support/BdaeWriter.h"
#include "support/EngineLogCapture.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::BdaeWriter;

struct SRecorded {
  int Time;
  std::string Name;
  bool operator==(const SRecorded& o) const { return Time == o.Time && Name == o.Name; }
};
std::ostream& operator<<(std::ostream& os, const SRecorded& r) { return os << r.Name << "@" << r.Time; }

void record(const STriggeredEvent& event, void* data) {
  static_cast<std::vector<SRecorded>*>(data)->push_back(SRecorded{event.time, event.name});
}

// A file holding one events record; the manager reads it in place.
class EventsFile {
 public:
  EventsFile(uint32_t format, const std::vector<int32_t>& keys, const std::vector<std::vector<std::string>>& names) {
    BdaeWriter w;
    w.pointer(w.root(), 0x2c, w.addEvents(format, keys, names));
    file = res::test::readFile(w.build());
    manager = new CEventsManager(file->getRoot().ref(0x2c));
    manager->setCallback(&record, &events);
  }
  ~EventsFile() { manager->drop(); }
  std::vector<SRecorded> take() {
    std::vector<SRecorded> out;
    out.swap(events);
    return out;
  }

  std::unique_ptr<res::File> file;
  CEventsManager* manager;
  std::vector<SRecorded> events;
};

TEST(EventsManager, TwoArgumentUpdateExcludesTheKeyAtPrevious) {
  EventsFile f(3, {0, 30, 60}, {{"a"}, {"b"}, {"c"}});
  EXPECT_EQ(f.manager->getLastDispatchedKey(), -1);
  f.manager->onUpdate(0, 1000);
  EXPECT_EQ(f.take(), (std::vector<SRecorded>{{0, "b"}}));
  f.manager->onUpdate(1000, 2500);
  EXPECT_EQ(f.take(), (std::vector<SRecorded>{{500, "c"}}));
  EXPECT_EQ(f.manager->getLastDispatchedKey(), -1);  // untouched by this form
  f.manager->onUpdate(-1, 0);
  EXPECT_EQ(f.take(), (std::vector<SRecorded>{{0, "a"}}));
}

TEST(EventsManager, FourArgumentUpdates) {
  struct SStep {
    int Previous, Current;
    std::vector<SRecorded> Expected;
    int Stored;
  };
  // Frames of 33.333332 ms: key 30 is 1000 ms, key 57 is 1900 ms, key 60 is 2000 ms.
  const SStep steps[] = {
      {0, 500, {{500, "start"}}, 0},
      {500, 1000, {{0, "mid"}, {0, "mid2"}}, 1},
      {1000, 1000, {}, 1},  // previous equal to current: nothing, index kept
      {1000, 1200, {}, 1},  // the key at 1000 was dispatched by the call before
      {1900, 100, {{200, "late"}, {100, "end"}, {100, "start"}}, 0},  // the wrap
  };
  EventsFile f(3, {0, 30, 57, 60}, {{"start"}, {"mid", "mid2"}, {"late"}, {"end"}});
  for (const SStep& s : steps) {
    f.manager->onUpdate(s.Previous, s.Current, 0, 2000);
    EXPECT_EQ(f.take(), s.Expected) << s.Previous << " to " << s.Current;
    EXPECT_EQ(f.manager->getLastDispatchedKey(), s.Stored) << s.Previous << " to " << s.Current;
  }
}

TEST(EventsManager, WrapDispatchesTheEndWithTheBaseAfterTheLoop) {
  // Millisecond keys: the wrap 1900 to 100 of a loop 0 to 2000 gives 1900 .. 2000 at base 2100
  // and 0 .. 100 at base 100.
  EventsFile f(4, {0, 50, 1950, 2000}, {{"k0"}, {"k50"}, {"k1950"}, {"k2000"}});
  f.manager->onUpdate(1900, 100, 0, 2000);
  EXPECT_EQ(f.take(), (std::vector<SRecorded>{{150, "k1950"}, {100, "k2000"}, {100, "k0"}, {50, "k50"}}));
}

TEST(EventsManager, TimesAtTheEndsOfTheIntRangeSaturate) {
  // Key and clip times of a damaged file: the differences and sums are taken in 64 bits and
  // brought back to the int range, so the events still go out (no overflow).
  EventsFile ms(4, {INT32_MIN, 0, INT32_MAX}, {{"low"}, {"zero"}, {"high"}});
  ms.manager->dispatchEvents(0, 2, INT32_MAX);
  EXPECT_EQ(ms.take(), (std::vector<SRecorded>{{INT32_MAX, "low"}, {INT32_MAX, "zero"}, {0, "high"}}));
  ms.manager->onUpdate(INT32_MIN, 10, 0, 100);
  EXPECT_EQ(ms.take(), (std::vector<SRecorded>{{10, "zero"}}));
  // A wrap whose loop runs across the whole range.
  EventsFile wrap(4, {INT32_MIN, 0, INT32_MAX}, {{"low"}, {"zero"}, {"high"}});
  wrap.manager->onUpdate(50, 10, INT32_MIN, INT32_MAX);
  EXPECT_EQ(wrap.take(), (std::vector<SRecorded>{{0, "high"}, {10, "zero"}}));
  EventsFile frames(1, {255}, {{"late"}});
  frames.manager->dispatchEvents(0, 0, INT32_MIN);
  EXPECT_EQ(frames.take(), (std::vector<SRecorded>{{INT32_MIN, "late"}}));
}

TEST(EventsManager, EventTimesByName) {
  EventsFile frames(1, {3, 30, 45}, {{"x"}, {"y", "x"}, {"z"}});
  // The last key with the name; 30 frames are 999.99994 ms, truncated.
  EXPECT_EQ(frames.manager->getEventTimeFromEventName("x"), 999);
  EXPECT_EQ(frames.manager->getEventTimeFromEventName("z"), static_cast<int>(45 * 33.333332f));
  EXPECT_EQ(frames.manager->getEventTimeFromEventName("w"), -1);
  EventsFile ms(4, {7, 1234}, {{"a"}, {"a"}});
  EXPECT_EQ(ms.manager->getEventTimeFromEventName("a"), 1234);
  EventsFile none(4, {}, {});
  EXPECT_EQ(none.manager->getEventTimeFromEventName("a"), -1);
  EventsFile unknown(2, {1}, {{"a"}});
  EXPECT_EQ(unknown.manager->getEventTimeFromEventName("a"), 0);
  unknown.manager->onUpdate(0, 1000, 0, 2000);
  unknown.manager->onUpdate(-5, 5000);
  EXPECT_TRUE(unknown.take().empty());
  EXPECT_EQ(unknown.manager->getLastDispatchedKey(), 0);
}

TEST(EventsManager, DispatchTimesAreTruncatedFromFloat) {
  EventsFile f(3, {1, 2}, {{"one"}, {"two"}});
  f.manager->dispatchEvents(0, 1, 100);
  // 100 - 33.333332 = 66.66667 -> 66; 100 - 66.666664 = 33.333336 -> 33.
  EXPECT_EQ(f.take(), (std::vector<SRecorded>{{66, "one"}, {33, "two"}}));
  f.manager->setCallback(nullptr, nullptr);
  f.manager->onUpdate(0, 1000);
  f.manager->onUpdate(0, 1000, 0, 2000);
  EXPECT_EQ(f.manager->getLastDispatchedKey(), -1);
}

TEST(EventsManager, DefaultCallbackLogsTheEvent) {
  kestrtest::EngineLogCapture logs;
  EventsFile f(4, {10}, {{"bang"}});
  f.manager->setCallback(&FxEchoNotHandledEvents, nullptr);
  f.manager->onUpdate(0, 20);
  EXPECT_EQ(logs.count("Warning - Event not handled : See collada::CSceneNodeAnimator::setEventsCallback"), 1);
  EXPECT_EQ(logs.count("bang"), 1);
}

TEST(EventsManager, KeyListsThatLeaveTheFileAreEmpty) {
  kestrtest::EngineLogCapture logs;
  BdaeWriter w;
  BdaeWriter::Ref events = w.addEvents(4, {1, 2}, {{"a"}, {"b"}});
  w.pointer(w.root(), 0x2c, events);
  w.u32(events, 0x10, 1000000);
  std::unique_ptr<res::File> file = res::test::readFile(w.build());
  CEventsManager* manager = new CEventsManager(file->getRoot().ref(0x2c));
  std::vector<SRecorded> seen;
  manager->setCallback(&record, &seen);
  manager->onUpdate(0, 10);
  EXPECT_TRUE(seen.empty());
  EXPECT_GE(logs.count("leaves its region"), 1);
  manager->drop();
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova
