/*
 * Drives the on-screen debug print queue with a recording font and a call journal: PrintScreen
 * queues a line, and PrintScreenDraw draws what is queued inside one 2D scene and leaves the queue
 * empty. The fixture puts the recording font in the GUI skin before each test, so the journal
 * shows the order of the calls and the font's record shows the text, colour and place of each
 * line. Nothing reaches the font until PrintScreenDraw runs.
 */
#include <gtest/gtest.h>

#include "../state/HubDoubles.h"
#include "IDevice.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "platform/hub/DebugText.h"
#include "support/RecordingFont.h"

namespace {

class DebugText : public kestrtest::HubFixture {
 protected:
  void SetUp() override {
    HubFixture::SetUp();
    font = new kestrtest::RecordingFont(&journal.lines);
    skin()->setFont(font, strova::gui::EGDF_DEFAULT);
  }
  void TearDown() override {
    // The queue outlives the fixture, so a line left by a failed test is flushed here, while the
    // font and the device still exist.
    PrintScreenDraw();
    skin()->setFont(nullptr, strova::gui::EGDF_DEFAULT);
    // The skin's slot is cleared first; only then does the fixture give up the reference it got
    // from new.
    font->drop();
    HubFixture::TearDown();
  }
  // The skin of the hub device's GUI environment.
  static strova::gui::IGUISkin* skin() { return GetGameDevice()->getGUIEnvironment()->getSkin(); }
  kestrtest::RecordingFont* font = nullptr;
};

}  // namespace

TEST_F(DebugText, FrameWithoutLinesDrawsNothing) {
  PrintScreenDraw();
  EXPECT_TRUE(journal.take().empty());
}

TEST_F(DebugText, LinesDrawOnceOldestFirstInTheirColours) {
  PrintScreen(L"FPS: 60", 10, 10, PRINT_COLOR_GREEN);
  PrintScreen("same place", 10, 10, PRINT_COLOR_CYAN);
  PrintScreen("\xe9t\xe9", 1, 2, ePrintColor(9));  // unknown colour: the one before
  PrintScreen(static_cast<const char*>(nullptr), 3, 4, PRINT_COLOR_RED);
  EXPECT_EQ(4, PrintScreenPending());
  PrintScreenDraw();
  EXPECT_EQ((std::vector<std::string>{"beginScene2D", "draw", "draw", "draw", "draw", "endScene2D"}), journal.take());
  ASSERT_EQ(4u, font->drawn.size());
  EXPECT_EQ(L"FPS: 60", font->drawn[0].text);
  EXPECT_EQ(0xff00ff00u, font->drawn[0].colour);
  EXPECT_EQ(L"same place", font->drawn[1].text);
  // Colours are packed alpha, blue, green, red from the top byte down, so cyan is 0xffffff00 and
  // red 0xff0000ff.
  EXPECT_EQ(0xffffff00u, font->drawn[1].colour);
  // Bytes widen as signed 8-bit values.
  EXPECT_EQ((std::wstring{static_cast<wchar_t>(-23), L't', static_cast<wchar_t>(-23)}), font->drawn[2].text);
  EXPECT_EQ(0xffffff00u, font->drawn[2].colour);
  // The null text was queued as an empty line: it counts as pending and still gets its own draw
  // call.
  EXPECT_EQ(L"", font->drawn[3].text);
  EXPECT_EQ(0xff0000ffu, font->drawn[3].colour);
  EXPECT_EQ(3, font->drawn[3].position.UpperLeftCorner.X);
  EXPECT_EQ(4, font->drawn[3].position.UpperLeftCorner.Y);
  for (const kestrtest::RecordingFont::SDrawn& d : font->drawn) {
    // Drawn from the line's corner, uncentred and unclipped.
    EXPECT_EQ(strova::core::position2d<int>(0, 0), d.position.LowerRightCorner);
    EXPECT_FALSE(d.hcenter || d.vcenter || d.clipped);
  }
  EXPECT_EQ(0, PrintScreenPending());
  PrintScreenDraw();
  EXPECT_TRUE(journal.take().empty());
}

TEST_F(DebugText, FirstLineOfUnknownColourIsBlackAndLatePrintsWaitAFrame) {
  PrintScreen("x", 0, 0, ePrintColor(-1));
  PrintScreenDraw();
  ASSERT_EQ(1u, font->drawn.size());
  EXPECT_EQ(0xff000000u, font->drawn[0].colour);
  PrintScreen("late", 0, 0, PRINT_COLOR_WHITE);  // after this frame's draw
  EXPECT_EQ(1u, font->drawn.size());
  PrintScreenDraw();
  // The font's record grows over the frames, so the late line is entry 1 behind "x" at entry 0.
  ASSERT_EQ(2u, font->drawn.size());
  EXPECT_EQ(0xffffffffu, font->drawn[1].colour);
}

TEST_F(DebugText, WithoutASkinFontTheLinesAreDroppedAndTheSceneClosed) {
  skin()->setFont(nullptr, strova::gui::EGDF_DEFAULT);
  PrintScreen("lost", 0, 0, PRINT_COLOR_WHITE);
  PrintScreenDraw();
  // The scene is opened before the missing font matters, so it has to be closed on this path too.
  EXPECT_EQ((std::vector<std::string>{"beginScene2D", "endScene2D"}), journal.take());
  EXPECT_EQ(0, PrintScreenPending());
}
