/*
 * Drives one pad through button events and frames, checking the pressed, held and released masks
 * and the callbacks. Events change nothing visible until ProcessGamePads runs, which turns them
 * into the masks of that frame. Pressed and released last a single frame, while held stays until a
 * release is processed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/GamePadManager.h"

namespace {

class RecordingPads : public GamePadManager {
 public:
  // Packs action and pad into one number: a press on pad 0 records 0, a release 20.
  void OnGamePadAction(eGamePadActions which, int pad) override { calls.push_back(which * 10 + pad); }
  std::vector<int> calls;
  void Expect(unsigned pressed, unsigned held, unsigned released) {
    EXPECT_EQ(pressed, static_cast<unsigned>(GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0)));
    EXPECT_EQ(held, static_cast<unsigned>(GetGamePadAction(GAMEPAD_ACTION_HELD, 0)));
    EXPECT_EQ(released, static_cast<unsigned>(GetGamePadAction(GAMEPAD_ACTION_RELEASED, 0)));
  }
};

}  // namespace

TEST(GamePadManager, PressAndReleaseBeforeAFrameKeepsTheActionHeld) {
  RecordingPads pads;
  pads.GamePadEvt(true, 0x10, 0);
  pads.GamePadEvt(false, 0x10, 0);  // not held yet: ignored
  pads.ProcessGamePads();
  pads.Expect(0x10, 0x10, 0);
  // The button is held in this frame too, but only the press is reported.
  EXPECT_EQ((std::vector<int>{0}), pads.calls);

  pads.calls.clear();
  pads.GamePadEvt(true, 0x10, 0);  // already held: ignored
  pads.ProcessGamePads();
  pads.Expect(0, 0x10, 0);
  EXPECT_TRUE(pads.calls.empty());

  pads.GamePadEvt(false, 0x10, 0);
  pads.ProcessGamePads();
  pads.Expect(0, 0, 0x10);
  EXPECT_EQ((std::vector<int>{20}), pads.calls);

  pads.calls.clear();
  pads.ProcessGamePads();
  pads.Expect(0, 0, 0);
  EXPECT_TRUE(pads.calls.empty());
}

TEST(GamePadManager, PressOfOneAndReleaseOfAnotherInOneFrame) {
  RecordingPads pads;
  pads.GamePadEvt(true, 0x1, 0);
  pads.ProcessGamePads();
  pads.calls.clear();
  pads.GamePadEvt(true, 0x2, 0);
  pads.GamePadEvt(false, 0x1, 0);
  pads.ProcessGamePads();
  // Held gains 0x2 and loses 0x1 in the same frame, and the press is reported before the release.
  pads.Expect(0x2, 0x2, 0x1);
  EXPECT_EQ((std::vector<int>{0, 20}), pads.calls);
}

TEST(GamePadManager, ButtonActivityRefusesMasksThatAreNotPositive) {
  RecordingPads pads;
  // Holds bit 0 and the top bit; as an int, a mask of the top bit alone is negative, so the query
  // refuses it although that button is down.
  pads.GamePadEvt(true, static_cast<int>(0x80000001u), 0);
  pads.ProcessGamePads();
  EXPECT_FALSE(pads.IsGamePadButtonActive(GAMEPAD_ACTION_HELD, static_cast<int>(0x80000000u), 0));
  EXPECT_FALSE(pads.IsGamePadButtonActive(GAMEPAD_ACTION_HELD, 0, 0));
  EXPECT_TRUE(pads.IsGamePadButtonActive(GAMEPAD_ACTION_HELD, 1, 0));
  EXPECT_FALSE(pads.IsGamePadButtonActive(GAMEPAD_ACTION_HELD, 2, 0));
  // Only pad 0 exists.
  EXPECT_FALSE(pads.IsGamePadButtonActive(GAMEPAD_ACTION_HELD, 1, 1));
  EXPECT_EQ(0, pads.GetGamePadAction(GAMEPAD_ACTION_HELD, 3));
  pads.ResetGamePad();
  EXPECT_FALSE(pads.IsGamePadButtonActive(GAMEPAD_ACTION_HELD, 1, 0));
}
