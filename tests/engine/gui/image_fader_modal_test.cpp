// The image, the in-out fader and the modal screen on the null driver: the fader's colour
// arithmetic over the test clock, the modal screen's focus trap and event wall as engine
// events through the device's run loop, and the add operations.
#include <gtest/gtest.h>

#include "GuiEventRecorder.h"
#include "GuiFixtures.h"
#include "gui/CGUIImage.h"
#include "gui/CGUIInOutFader.h"
#include "gui/CGUIModalScreen.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "os/Timer.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"

using namespace strova;
using namespace strova::gui;
using strova::gui::test::CEventRecordingParent;
using video::SColor;

namespace {

// The clock is stopped at 20000 ms, so every fade and refused click begins at a known time and the
// tests can write their expected times as plain sums, such as 20000 + 1000 for the end of a
// one-second fade.
class ImageFaderModalTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    os::Timer::stopTimer();
    os::Timer::setTime(20000);
    gui()->drawAll();
  }
  void TearDown() override {
    // The timer is static, so it runs again before the base fixture tears down; left stopped, it
    // would stay frozen for whatever runs next in this process.
    os::Timer::startTimer();
    NullGuiFixture::TearDown();
  }
  // The unchecked cast gives the tests colorAt, getAction and the two fade colours of the concrete
  // class. With no rectangle given, the fader covers the whole 320 x 240 screen.
  CGUIInOutFader* fader() { return static_cast<CGUIInOutFader*>(gui()->addInOutFader()); }
};

}  // namespace

TEST_F(ImageFaderModalTest, AFaderStartsIdleOverTheScreenWithOpaqueAndTransparentBlack) {
  CGUIInOutFader* f = fader();
  EXPECT_EQ(f->getAction(), CGUIInOutFader::EFA_NOTHING);
  EXPECT_EQ(f->getType(), EGUIET_IN_OUT_FADER);
  EXPECT_EQ(f->getRelativePosition(), core::rect<int>(0, 0, 320, 240));
  EXPECT_EQ(f->getColor(), SColor(0, 0, 0, 0));
  // The full and transparent colours are set only when a fade starts, so an idle fader reports
  // zero for them although it already has its default pair.
  EXPECT_EQ(f->getFullColor(), SColor(0u)) << "no fade yet";
  f->fadeIn(100);
  EXPECT_EQ(f->getFullColor(), SColor(0, 0, 0, 255));
  EXPECT_EQ(f->getTransColor(), SColor(0, 0, 0, 0));
  const core::rect<int> r(1, 2, 3, 4);
  EXPECT_EQ(gui()->addInOutFader(&r, nullptr, 7)->getRelativePosition(), r);
}

// Both directions run from the full colour to the transparent one, and these names do not tell the
// alpha. With one colour set, a fade-out's full colour is the one with alpha 0 and its transparent
// colour the opaque one, which is why the rows without a duration look reversed.
TEST_F(ImageFaderModalTest, FadeColoursRunFromTheFullToTheTransparentColourTruncated) {
  struct SCase {
    const char* what;
    bool out;
    // The milliseconds since the fade began, added below to the fixture's frozen 20000.
    uint32_t duration, after;
    SColor colour, expected;
  };
  // Alpha is cut, not rounded: 0.5 x 255 = 127.5 gives 127 and 0.25 x 255 = 63.75 gives 63. With
  // no duration the fade still has its start colour in the millisecond it began and its end colour
  // one millisecond later.
  const SCase cases[] = {
      {"fade-out halfway: alpha 0 + 0.5 x 255", true, 1000, 500, SColor(255, 0, 0, 255), SColor(255, 0, 0, 127)},
      {"fade-in halfway", false, 1000, 500, SColor(255, 0, 0, 255), SColor(255, 0, 0, 127)},
      {"fade-out at the start: transparent", true, 1000, 0, SColor(10, 20, 30, 255), SColor(10, 20, 30, 0)},
      {"fade-in at the start: opaque", false, 1000, 0, SColor(10, 20, 30, 255), SColor(10, 20, 30, 255)},
      {"fade-out at its end: opaque", true, 1000, 1000, SColor(10, 20, 30, 255), SColor(10, 20, 30, 255)},
      {"fade-out a quarter in: 63.75", true, 1000, 250, SColor(0, 0, 0, 255), SColor(0, 0, 0, 63)},
      {"no duration, at its end: the full colour", true, 0, 0, SColor(1, 2, 3, 255), SColor(1, 2, 3, 0)},
      {"no duration, 1 ms on: the transparent colour", true, 0, 1, SColor(1, 2, 3, 255), SColor(1, 2, 3, 255)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CGUIInOutFader* f = fader();
    f->setColor(c.colour);
    if (c.out)
      f->fadeOut(c.duration);
    else
      f->fadeIn(c.duration);
    // The colour is asked for at a given time, so the clock itself stays at 20000 and the next
    // case's fade starts there too.
    EXPECT_EQ(f->colorAt(20000 + c.after), c.expected);
    f->remove();
  }
}

TEST_F(ImageFaderModalTest, IsReadyOnlyPastTheEndAndAFinishedFadeOutKeepsCovering) {
  CGUIInOutFader* f = fader();
  f->setColor(SColor(255, 0, 0, 255));
  f->fadeOut(1000);
  // The fade ends at 20000 + 1000 = 21000, and that millisecond still belongs to it; ready means
  // strictly later.
  os::Timer::setTime(21000);
  EXPECT_FALSE(f->isReady());
  os::Timer::setTime(21001);
  EXPECT_TRUE(f->isReady());
  os::Timer::setTime(30000);
  // Drawing is what could end the action, so the fader is drawn long after its end to show that a
  // fade-out stays in force with its last colour.
  gui()->drawAll();
  EXPECT_EQ(f->getAction(), CGUIInOutFader::EFA_FADE_OUT);
  EXPECT_EQ(f->colorAt(30000), SColor(255, 0, 0, 255));
  // A finished fade-in stops at its next drawing.
  f->fadeIn(10);
  // The fade-in began at 30000 and lasts 10 ms, so a drawing at exactly 30010 leaves it running
  // and the one at 30011 stops it.
  os::Timer::setTime(30010);
  gui()->drawAll();
  EXPECT_EQ(f->getAction(), CGUIInOutFader::EFA_FADE_IN);
  os::Timer::setTime(30011);
  gui()->drawAll();
  EXPECT_EQ(f->getAction(), CGUIInOutFader::EFA_NOTHING);
}

TEST_F(ImageFaderModalTest, TwoColoursGivenWhileIdleWaitForTheNextFade) {
  CGUIInOutFader* f = fader();
  const SColor a(10, 20, 30, 40), b(50, 60, 70, 80);
  f->setColor(a, b);
  // Of two colours given, getColor reports the second. A fade-out takes the first as its
  // transparent colour and the second as its full colour.
  EXPECT_EQ(f->getColor(), b);
  EXPECT_EQ(f->getFullColor(), SColor(0u));
  EXPECT_EQ(f->getTransColor(), SColor(0u));
  f->fadeOut(100);
  EXPECT_EQ(f->getTransColor(), a);
  EXPECT_EQ(f->getFullColor(), b);
  // During a fade new colours apply at once.
  f->setColor(b, a);
  EXPECT_EQ(f->getTransColor(), b);
  EXPECT_EQ(f->getFullColor(), a);
}

TEST_F(ImageFaderModalTest, AddImageWithoutATextureMakesAnEmptyPictureOfItsRectangle) {
  CGUIImage* plain = static_cast<CGUIImage*>(gui()->addImage(core::rect<int>(1, 2, 30, 40)));
  EXPECT_EQ(plain->getRelativePosition(), core::rect<int>(1, 2, 30, 40));
  EXPECT_FALSE(plain->isAlphaChannelUsed());
  EXPECT_EQ(plain->getImage(), nullptr);
  EXPECT_EQ(plain->getID(), -1);
  // Opaque white leaves a picture's own colours unchanged when it is multiplied in.
  EXPECT_EQ(plain->getColor(), SColor(255, 255, 255, 255));
  EXPECT_FALSE(plain->isImageScaled());
  EXPECT_STREQ(gui()->addImage(core::rect<int>(0, 0, 1, 1), nullptr, 2, L"caption")->getText(), L"caption");
  // The factory's image has no texture, no size and uses the alpha channel.
  CGUIImage* made = static_cast<CGUIImage*>(gui()->addGUIElement("image"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getRelativePosition(), core::rect<int>(0, 0, 0, 0));
  EXPECT_TRUE(made->isAlphaChannelUsed());
}

namespace {

// The recorder "below" and the screen are siblings under the root, with the screen added later and
// so on top. The dialog lies in the screen at (100, 100) to (200, 160) and the field in the
// dialog, so a press at (20, 20) misses the dialog but is over "below".
class ModalScreenTest : public ImageFaderModalTest {
 protected:
  void SetUp() override {
    ImageFaderModalTest::SetUp();
    below = new CEventRecordingParent(gui(), gui()->getRootGUIElement(), core::rect<int>(0, 0, 320, 240));
    // The parent holds its own reference, so the creator's is given up at once. The pointers kept
    // here own nothing and serve only while their elements are held elsewhere.
    below->drop();
    screen = static_cast<CGUIModalScreen*>(gui()->addModalScreen(nullptr));
    dialog = new CEventRecordingParent(gui(), screen, core::rect<int>(100, 100, 200, 160));
    dialog->drop();
    field = new CEventRecordingParent(gui(), dialog, core::rect<int>(10, 10, 50, 30));
    field->drop();
  }
  CEventRecordingParent* below = nullptr;
  CGUIModalScreen* screen = nullptr;
  CEventRecordingParent* dialog = nullptr;
  CEventRecordingParent* field = nullptr;
};

}  // namespace

TEST_F(ModalScreenTest, ItCoversItsParentTakesTheFocusForEachChildAndStretchesWithIt) {
  EXPECT_EQ(screen->getType(), EGUIET_MODAL_SCREEN);
  EXPECT_EQ(screen->getID(), -1);
  EXPECT_TRUE(screen->isTabGroup());
  EXPECT_EQ(screen->getAbsolutePosition(), core::rect<int>(0, 0, 320, 240));
  // The field was added after the dialog but to the dialog, so the focus stayed where the screen
  // had put it.
  EXPECT_EQ(gui()->getFocus(), dialog) << "the child added to the screen";
  // Under a parent that is not at the origin the screen still covers it exactly.
  IGUIElement* frame = new CEventRecordingParent(gui(), gui()->getRootGUIElement(), core::rect<int>(40, 30, 140, 90));
  frame->drop();
  IGUIElement* inner = gui()->addModalScreen(frame);
  inner->updateAbsolutePosition();
  EXPECT_EQ(inner->getAbsolutePosition(), core::rect<int>(40, 30, 140, 90));
  // Resized, the parent clips it to its own rectangle again.
  frame->setRelativePosition(core::rect<int>(40, 30, 240, 130));
  EXPECT_EQ(inner->getAbsoluteClippingRect(), core::rect<int>(40, 30, 240, 130));
  EXPECT_EQ(inner->getAbsolutePosition().UpperLeftCorner, core::position2d<int>(40, 30));
}

TEST_F(ModalScreenTest, APressBesideTheDialogIsSwallowedAndStartsTheBlink) {
  // Forgets what building the tree recorded, so the counts below are of this test's events only.
  below->events.clear();
  os::Timer::setTime(20500);
  test::postMouse(m_device, 20, 20, EMIK_PRIMARY_PRESSED);
  test::postMouse(m_device, 20, 20, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(below->count(EEK_MOUSE_INPUT), 0);
  EXPECT_EQ(screen->getLastRefusedClickTime(), 20500u);
  // Either the screen or something in it may hold the focus; what matters is that it did not go to
  // the element under the pointer.
  EXPECT_TRUE(gui()->hasFocus(screen) || screen->isInside(gui()->getFocus()));
  // Keys meant for the focus do not get past the screen either.
  test::postKey(m_device, 'A', L'a');
  EXPECT_EQ(below->count(EEK_KEY_INPUT), 0);
}

TEST_F(ModalScreenTest, TheFocusMovesInsideTheDialogButCannotLeaveIt) {
  os::Timer::setTime(20700);
  EXPECT_TRUE(gui()->setFocus(field));
  EXPECT_EQ(gui()->getFocus(), field);
  // A refused change of focus is stamped like a press beside the dialog, so it starts the same
  // blink.
  EXPECT_FALSE(gui()->setFocus(below));
  EXPECT_EQ(gui()->getFocus(), field);
  EXPECT_EQ(screen->getLastRefusedClickTime(), 20700u);
  EXPECT_FALSE(gui()->removeFocus(field));
  EXPECT_EQ(gui()->getFocus(), field);
  // A focused element outside is sent back to the screen.
  SEvent focused = SEvent();
  focused.Kind = EEK_GUI;
  focused.GUIEvent.Caller = below;
  focused.GUIEvent.EventType = EGEK_FOCUSED;
  // The event is handed straight to the screen, because setFocus has just refused to let "below"
  // take the focus. It returns false, so the event is not taken, yet the focus moves from the
  // field to the screen itself.
  EXPECT_FALSE(screen->onEvent(focused));
  EXPECT_EQ(gui()->getFocus(), screen);
}

TEST_F(ModalScreenTest, RemovingTheDialogRemovesTheScreenAndReleasesTheFocus) {
  // The focus on the screen itself (a press beside the dialog), then the dialog goes.
  test::postMouse(m_device, 20, 20, EMIK_PRIMARY_PRESSED);
  ASSERT_EQ(gui()->getFocus(), screen);
  dialog->remove();
  // Only "below" is left under the root: losing its dialog made the screen take itself out at
  // once, without waiting for a drawing.
  EXPECT_TRUE(gui()->getRootGUIElement()->getChildren().size() == 1u);
  EXPECT_EQ(screen, gui()->getFocus()) << "still held, out of the tree";
  // A screen out of the tree with no dialog keeps no focus: the press reaches what is below.
  below->events.clear();
  test::postMouse(m_device, 20, 20, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(gui()->getFocus(), below);
  EXPECT_EQ(below->count(EEK_MOUSE_INPUT), 1);
}

TEST_F(ModalScreenTest, ClosedEventsPassToTheParentAndTheScreenSavesNothing) {
  SEvent closed = SEvent();
  closed.Kind = EEK_GUI;
  closed.GUIEvent.Caller = dialog;
  closed.GUIEvent.EventType = EGEK_CLOSED;
  below->events.clear();
  // False lets a close notice travel on up, while the click below is answered with true and so
  // ends here for the caller.
  EXPECT_FALSE(screen->onEvent(closed));
  // Any other GUI event is handed on but taken.
  closed.GUIEvent.EventType = EGEK_BUTTON_CLICKED;
  EXPECT_TRUE(screen->onEvent(closed));
  io::IAttributes* set = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  screen->serializeAttributes(set, nullptr);
  // Not even the attributes common to all elements are written.
  EXPECT_EQ(set->getAttributeCount(), 0u);
  set->drop();
  // The factory makes one under the given parent.
  IGUIElement* made = gui()->addGUIElement("modalScreen", below);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getParent(), below);
}
