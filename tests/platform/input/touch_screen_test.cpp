/*
 * Queues pointer events on a touch screen and checks what each frame reports through OnTouch.
 * AddMouseEvent takes the system's pointer number, and the reports carry a small controller id
 * from 0 to 15 instead. A pointer keeps its id from its press until the frame after its release,
 * when the release is reported a second time and the id becomes free. The last test adds events
 * from one thread while another runs the frames.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "platform/input/TouchScreen.h"

namespace {

struct Report {
  int kind, x, y, id;
  bool operator==(const Report& o) const { return kind == o.kind && x == o.x && y == o.y && id == o.id; }
};

class RecordingTouchScreen : public TouchScreen {
 public:
  void OnTouch(eTouchEvents kind, int x, int y, int controllerId) override {
    reports.push_back({kind, x, y, controllerId});
  }
  // Clears the list first, so the result holds the reports of this frame alone.
  std::vector<Report> Frame() {
    reports.clear();
    ProcessMouseEvents();
    return reports;
  }
  std::vector<Report> reports;
};

const int P = TOUCH_EVENT_PRESS, M = TOUCH_EVENT_MOVE, R = TOUCH_EVENT_RELEASE;

}  // namespace

TEST(TouchScreen, SecondPressOfAPointerIsAMove) {
  RecordingTouchScreen screen;
  screen.AddMouseEvent(TOUCH_EVENT_PRESS, 10, 20, 7);
  screen.AddMouseEvent(TOUCH_EVENT_PRESS, 30, 40, 7);
  screen.AddMouseEvent(TOUCH_EVENT_NONE, 1, 1, 7);
  EXPECT_EQ((std::vector<Report>{{P, 10, 20, 0}, {M, 30, 40, 0}}), screen.Frame());
  Touch* touch = screen.GetTouch(7);
  ASSERT_NE(nullptr, touch);
  EXPECT_EQ(30, touch->x);
  EXPECT_EQ(touch, screen.GetTouchByControllerID(0));
  EXPECT_EQ(30, screen.GetLastX());
  // The previous position is that of the first press, since the second one counted as a move.
  EXPECT_EQ(10, screen.GetPreviousX());
}

TEST(TouchScreen, ReleaseReachesTheGameInItsFrameAndTheNext) {
  RecordingTouchScreen screen;
  screen.AddMouseEvent(TOUCH_EVENT_PRESS, 1, 2, 100);
  screen.AddMouseEvent(TOUCH_EVENT_RELEASE, 3, 4, 100);
  // The id stays taken during the frame of the release: a new finger gets id 1.
  screen.AddMouseEvent(TOUCH_EVENT_PRESS, 5, 6, 200);
  EXPECT_EQ((std::vector<Report>{{P, 1, 2, 0}, {R, 3, 4, 0}, {P, 5, 6, 1}}), screen.Frame());
  // The touch can still be looked up after its release, but is no longer active.
  ASSERT_NE(nullptr, screen.GetTouch(100));
  EXPECT_FALSE(screen.GetTouch(100)->active);

  EXPECT_EQ((std::vector<Report>{{R, 3, 4, 0}}), screen.Frame());
  EXPECT_EQ(nullptr, screen.GetTouch(100));
  EXPECT_TRUE(screen.Frame().empty());

  // Lowest free id first: 0 is free again, 1 is still held by pointer 200.
  screen.AddMouseEvent(TOUCH_EVENT_PRESS, 7, 8, 300);
  EXPECT_EQ((std::vector<Report>{{P, 7, 8, 0}}), screen.Frame());
}

TEST(TouchScreen, MovesAndReleasesOfUnknownPointersAreIgnored) {
  RecordingTouchScreen screen;
  screen.AddMouseEvent(TOUCH_EVENT_MOVE, 1, 1, 5);
  screen.AddMouseEvent(TOUCH_EVENT_RELEASE, 1, 1, 5);
  EXPECT_TRUE(screen.Frame().empty());
  EXPECT_TRUE(screen.Frame().empty());
  EXPECT_EQ(0, screen.GetLastX());
}

TEST(TouchScreen, SeventeenthFingerIsIgnoredAndIdsAreReused) {
  RecordingTouchScreen screen;
  // Pointers 1000 to 1015 take the sixteen ids; 1016 finds none left.
  for (int finger = 0; finger < 17; ++finger) screen.AddMouseEvent(TOUCH_EVENT_PRESS, finger, 0, 1000 + finger);
  std::vector<Report> pressed = screen.Frame();
  ASSERT_EQ(16u, pressed.size());
  for (int id = 0; id < 16; ++id) EXPECT_EQ(id, pressed[id].id);
  EXPECT_EQ(-1, screen.GetAvailableControllerID());

  // The ignored finger's moves and release stay unreported.
  screen.AddMouseEvent(TOUCH_EVENT_MOVE, 50, 50, 1016);
  screen.AddMouseEvent(TOUCH_EVENT_RELEASE, 50, 50, 1016);
  EXPECT_TRUE(screen.Frame().empty());

  // Release all sixteen; after the next frame every id from 0 to 15 is handed out again.
  for (int finger = 0; finger < 16; ++finger) screen.AddMouseEvent(TOUCH_EVENT_RELEASE, 0, 0, 1000 + finger);
  EXPECT_EQ(16u, screen.Frame().size());
  // The second frame repeats the sixteen releases and then frees the ids.
  EXPECT_EQ(16u, screen.Frame().size());
  // Pressed in descending order to show that ids follow the order of the presses and not the
  // pointer numbers: 2015 gets id 0.
  for (int finger = 15; finger >= 0; --finger) screen.AddMouseEvent(TOUCH_EVENT_PRESS, 0, 0, 2000 + finger);
  std::vector<Report> again = screen.Frame();
  ASSERT_EQ(16u, again.size());
  for (int id = 0; id < 16; ++id) EXPECT_EQ(id, again[id].id);
}

// A producer thread plays the Java input thread while the render thread runs frames: every
// event arrives, in order, and each release is reported twice.
TEST(TouchScreen, EventsFromASecondThreadAllArriveInOrder) {
  RecordingTouchScreen screen;
  const int kCycles = 600;
  std::atomic<int> framesDone{0};
  std::atomic<bool> producerDone{false};
  std::thread producer([&] {
    int sequence = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
      long pointer = cycle % 5;
      // x carries a running number, so each event can be recognised later: cycle c sends 3c, 3c +
      // 1 and 3c + 2.
      screen.AddMouseEvent(TOUCH_EVENT_PRESS, sequence++, cycle, pointer);
      screen.AddMouseEvent(TOUCH_EVENT_MOVE, sequence++, cycle, pointer);
      screen.AddMouseEvent(TOUCH_EVENT_RELEASE, sequence++, cycle, pointer);
      // A pointer id comes back only after its release has been removed (two frames).
      if (pointer == 4) {
        int seen = framesDone.load();
        while (framesDone.load() < seen + 2) std::this_thread::yield();
      }
    }
    producerDone = true;
  });
  std::vector<Report> all;
  int quietFrames = 0;
  // Three frames after the producer is done are enough even for a release queued just after a
  // frame ended: the first sees the flag, the second reports the release, the third repeats it.
  while (quietFrames < 3) {
    screen.reports.clear();
    screen.ProcessMouseEvents();
    all.insert(all.end(), screen.reports.begin(), screen.reports.end());
    ++framesDone;
    quietFrames = producerDone.load() ? quietFrames + 1 : 0;
  }
  producer.join();

  std::vector<int> firstSeen;
  std::set<int> releasedOnce;
  int repeats = 0;
  for (const Report& r : all) {
    EXPECT_GE(r.id, 0);
    EXPECT_LT(r.id, 16);
    // insert fails for a number already in the set, which marks the repeat; repeats are counted
    // apart so that firstSeen stays a gapless sequence.
    if (r.kind == R && !releasedOnce.insert(r.x).second) {  // the release's second report
      ++repeats;
      continue;
    }
    firstSeen.push_back(r.x);
    // The remainder gives the expected kind, which relies on press, move and release being 0, 1
    // and 2.
    EXPECT_EQ(r.x % 3, r.kind) << "at " << r.x;
  }
  ASSERT_EQ(static_cast<size_t>(kCycles * 3), firstSeen.size());
  // Stops at the first gap or swap, since every later entry would then differ too.
  for (int i = 0; i < kCycles * 3; ++i) ASSERT_EQ(i, firstSeen[i]);
  EXPECT_EQ(kCycles, repeats);
}
