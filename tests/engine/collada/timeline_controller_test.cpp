/*
 * Drives a timeline controller with chosen wall times and checks the clip time and the end
 * callback count after each step. One loop replays a table of cases, each on a new controller, and
 * since steps build on each other an expected value depends on those before it. After a jump the
 * first update only records the wall time; later ones advance by the difference times the scale.
 * Separate tests cover a jumping callback, clip lookup and a controller without a library.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collada/animation/CColladaTimelineController.h"

using strova::collada::CTimelineController;
using strova::collada::SAnimationClip;
using strova::collada::SLibraryAnimationClips;
using strova::scene::ITimelineController;

namespace {

const SAnimationClip kClips[] = {{"Idle", 1000, 3000}, {"Run", 5000, 5600}};
// The count must match the length of kClips, since the array is passed without its length.
const SLibraryAnimationClips kLibrary = {2, kClips};

struct SCallbackLog {
  int Calls = 0;
  int JumpTo = -1;  // when set, the callback jumps there
};

// A JumpTo of 0 is a real target, because only negative values mean that no jump is wanted.
void onEnd(ITimelineController* controller, void* data) {
  SCallbackLog* log = static_cast<SCallbackLog*>(data);
  ++log->Calls;
  if (log->JumpTo >= 0) controller->jumpTo(log->JumpTo);
}

enum EOp { UPDATE, JUMP, RANGE, RANGE_JUMP };

struct SStep {
  EOp Op;
  int A;  // wall time, jump target or range start
  int B;  // range end
  int Time;
  int Calls;  // end callbacks so far
};

struct SCase {
  const char* Name;
  bool Library;  // clip 0 (1000 to 3000) of the library; else the range [RangeStart, RangeEnd]
  int RangeStart, RangeEnd;
  bool Loop;
  float Scale;
  std::vector<SStep> Steps;
};

// In the first case the update at 2500 adds 1500 to 2000, giving 3500; the 500 past the end
// carries over to 1000 + 500 = 1500. Backwards, 1000 - 300 = 700 lies 300 before the start, hence
// 3000 - 300 = 2700. In the truncation case 1004 ms becomes a float slightly below 1.004 seconds,
// so the update reports 1003 although no time has passed.
const SCase kCases[] = {
    {"loop on wraps the overshoot past the end",
     true, 0, 0, true, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 1000, 0, 2000, 0}, {UPDATE, 2500, 0, 1500, 1}}},
    {"loop off stops at the end and calls once",
     true, 0, 0, false, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 1000, 0, 2000, 0}, {UPDATE, 2500, 0, 3000, 1},
      {UPDATE, 4000, 0, 3000, 1}, {UPDATE, 9000, 0, 3000, 1}}},
    {"a time exactly at the end has not crossed it",
     true, 0, 0, true, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 2000, 0, 3000, 0}, {UPDATE, 2250, 0, 1250, 1}}},
    {"scale -1 plays backwards and wraps to just before the end",
     true, 0, 0, true, -1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 300, 0, 2700, 1}, {UPDATE, 500, 0, 2500, 1}}},
    {"scale -1 with loop off stops at the start",
     true, 0, 0, false, -1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 300, 0, 1000, 1}, {UPDATE, 600, 0, 1000, 1}}},
    {"scale 2 doubles the step",
     true, 0, 0, true, 2.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 100, 0, 1200, 0}, {UPDATE, 350, 0, 1700, 0}}},
    {"after jumpTo the next update only re-anchors",
     true, 0, 0, true, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 500, 0, 1500, 0}, {JUMP, 1500, 0, 1500, 0},
      {UPDATE, 90000, 0, 1500, 0}, {UPDATE, 90250, 0, 1750, 0}}},
    {"jumpTo past the end is not clamped; the next update wraps",
     true, 0, 0, true, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {JUMP, 3500, 0, 3500, 0}, {UPDATE, 100, 0, 1500, 1}}},
    {"jumpTo after the end was reached lets it end again",
     true, 0, 0, false, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 3000, 0, 3000, 1}, {JUMP, 2900, 0, 2900, 1},
      {UPDATE, 0, 0, 2900, 1}, {UPDATE, 200, 0, 3000, 2}}},
    {"the ms time is truncated from float seconds",
     true, 0, 0, true, 1.0f,
     {{JUMP, 1004, 0, 1004, 0}, {UPDATE, 0, 0, 1003, 0}}},
    {"setRange with a library keeps the clip's range; jump goes to its start",
     true, 0, 0, true, 1.0f,
     {{UPDATE, 0, 0, 1000, 0}, {UPDATE, 700, 0, 1700, 0}, {RANGE, 0, 500, 1700, 0},
      {UPDATE, 1000, 0, 2000, 0}, {RANGE_JUMP, 0, 500, 1000, 0}, {UPDATE, 5000, 0, 1000, 0},
      {UPDATE, 7500, 0, 1500, 1}}},
    {"setRange without a library sets the range and jumps",
     false, 0, 0, true, 1.0f,
     {{RANGE_JUMP, 250, 750, 250, 0}, {UPDATE, 0, 0, 250, 0}, {UPDATE, 250, 0, 500, 0},
      {UPDATE, 750, 0, 500, 1}}},
    {"a range of length 0 holds its start and calls on every step past it",
     false, 500, 500, true, 1.0f,
     {{UPDATE, 0, 0, 500, 0}, {UPDATE, 100, 0, 500, 1}, {UPDATE, 100, 0, 500, 1},
      {UPDATE, 250, 0, 500, 2}}},
};

TEST(TimelineController, CasesInOrder) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    // Made with new because drop releases it at the end of the loop body; the tests below keep
    // theirs on the stack and do not drop them.
    CTimelineController* controller = new CTimelineController(c.Library ? &kLibrary : nullptr);
    if (c.Library)
      controller->setClip(0);
    else
      controller->setRange(c.RangeStart, c.RangeEnd, true);
    controller->setLoop(c.Loop);
    controller->setScale(c.Scale);
    SCallbackLog log;
    // The log lives in the same loop body, so the pointer stays valid until the controller is
    // dropped.
    controller->Callback = &onEnd;
    controller->CallbackUserData = &log;
    for (size_t i = 0; i < c.Steps.size(); ++i) {
      const SStep& s = c.Steps[i];
      SCOPED_TRACE(i);
      switch (s.Op) {
        case UPDATE: controller->update(s.A); break;
        case JUMP: controller->jumpTo(s.A); break;
        case RANGE: controller->setRange(s.A, s.B, false); break;
        case RANGE_JUMP: controller->setRange(s.A, s.B, true); break;
      }
      EXPECT_EQ(controller->getTime(), s.Time);
      EXPECT_EQ(log.Calls, s.Calls);
    }
    if (c.Library) {
      EXPECT_EQ(controller->RangeStart, 1000);
      EXPECT_EQ(controller->RangeEnd, 3000);
    }
    controller->drop();
  }
}

// The callback runs inside update, when the wrapped time is already known. If update stored its
// own result after the callback, getTime would answer 1500 instead of 2200.
TEST(TimelineController, TheCallbackMayJumpAndTheTimeFollowsIt) {
  CTimelineController controller(&kLibrary);
  controller.setClip(0);
  SCallbackLog log;
  log.JumpTo = 2200;
  controller.Callback = &onEnd;
  controller.CallbackUserData = &log;
  controller.update(0);
  controller.update(2500);  // wraps to 1500, then the callback jumps
  EXPECT_EQ(log.Calls, 1);
  EXPECT_EQ(controller.getTime(), 2200);
  controller.update(9999);  // re-anchors after the jump
  EXPECT_EQ(controller.getTime(), 2200);
  controller.update(10099);
  EXPECT_EQ(controller.getTime(), 2300);
}

// Loop and scale belong to the controller, not to the clip: selecting a clip moves the range and
// the time to it but leaves those two alone.
TEST(TimelineController, ClipsByNameWithoutCaseAndTheirFields) {
  CTimelineController controller(&kLibrary);
  EXPECT_EQ(controller.getClipCount(), 2);
  EXPECT_EQ(controller.getClipIndex("rUN"), 1);
  EXPECT_EQ(controller.getClipIndex("walk"), -1);
  EXPECT_EQ(controller.getClipIndex(nullptr), -1);

  controller.setScale(0.5f);
  controller.setLoop(false);
  EXPECT_EQ(controller.setClip("RUN"), 1);
  EXPECT_EQ(controller.getCurrentClipIndex(), 1);
  EXPECT_EQ(controller.getTime(), 5000);
  EXPECT_EQ(controller.RangeStart, 5000);
  EXPECT_EQ(controller.RangeEnd, 5600);
  EXPECT_EQ(controller.getCurrentClipStart(), 5000);
  EXPECT_EQ(controller.getCurrentClipEnd(), 5600);
  EXPECT_EQ(controller.getCurrentClipLength(), 600);
  EXPECT_EQ(controller.getClipLength(0), 2000);
  EXPECT_STREQ(controller.getClipName(0), "Idle");
  EXPECT_FALSE(controller.getLoop());  // kept across setClip
  EXPECT_EQ(controller.getScale(), 0.5f);

  EXPECT_EQ(controller.setClip("walk"), -1);  // nothing changes
  EXPECT_EQ(controller.getCurrentClipIndex(), 1);
  controller.update(0);
  // At half scale 400 ms of wall time move the clip by 200, from 5000 to 5200.
  controller.update(400);
  EXPECT_EQ(controller.getTime(), 5200);

  // An index outside the library selects nothing and its fields answer 0.
  controller.setClip(2);
  // -1 is also what getClipIndex answers for an unknown name, so such a result passed on to
  // setClip leaves the selection as it was.
  controller.setClip(-1);
  EXPECT_EQ(controller.getCurrentClipIndex(), 1);
  EXPECT_EQ(controller.getTime(), 5200);
  EXPECT_EQ(controller.getClipStart(7), 0);
  EXPECT_EQ(controller.getClipName(-3), nullptr);
}

// Loop on and scale 1 are the defaults that the jumping callback test relies on, as it sets
// neither.
TEST(TimelineController, WithoutALibrary) {
  CTimelineController controller;
  EXPECT_TRUE(controller.getLoop());
  EXPECT_EQ(controller.getScale(), 1.0f);
  EXPECT_EQ(controller.getClipCount(), 0);
  EXPECT_EQ(controller.getClipIndex("Idle"), -1);
  EXPECT_EQ(controller.setClip("Idle"), -1);
  EXPECT_EQ(controller.getCurrentClipEnd(), 0);
  EXPECT_EQ(controller.getTime(), 0);
  EXPECT_EQ(controller.Callback, nullptr);
  EXPECT_EQ(controller.getReferenceCount(), 1);

  // Ends a file may give far apart neither overflow nor leave the int range.
  controller.setRange(-2147483647 - 1, 2147483647, false);
  EXPECT_EQ(controller.RangeStart, -2147483647 - 1);
  // setRange was told not to jump, so the time is still 0 and the next update takes it to about
  // 2000000000, just under the int limit of 2147483647. A lower bound is enough here: a time that
  // had overflowed would come out negative.
  controller.update(0);
  controller.update(2000000000);
  EXPECT_GT(controller.getTime(), 1000000000);
}

}  // namespace
