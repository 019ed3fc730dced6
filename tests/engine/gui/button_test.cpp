// Buttons and check boxes: their event tables as engine events through the device's run
// loop, focus and withdrawal, images and sprites, and their attributes.
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "gui/CGUIButton.h"
#include "gui/CGUICheckBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;
using namespace strova::gui;

namespace {

const int Space = 32;

class ButtonTest : public test::WidgetTest {
 protected:
  // The rectangle spans x 10 to 110 and y 10 to 40, so the pointer tests press at (20, 20) to hit
  // the button and use (200, 200) to miss it. The cast is unchecked and relies on the environment
  // building a CGUIButton.
  CGUIButton* button(bool push = false) {
    IGUIButton* b = gui()->addButton(core::rect<int>(10, 10, 110, 40), parent, 5, L"OK");
    b->setIsPushButton(push);
    return static_cast<CGUIButton*>(b);
  }
  // The result may be empty when the driver cannot create the texture, so the caller asserts on it
  // before use.
  boost::intrusive_ptr<video::ITexture> texture(const char* name, int w, int h) {
    video::STextureDesc desc;
    desc.PixelFormat = video::EPF_R8G8B8A8;
    desc.Width = w;
    desc.Height = h;
    return m_device->getVideoDriver()->createTexture(name, desc);
  }
};

}  // namespace

TEST_F(ButtonTest, PointerClicksComeOnReleaseInsideOnly) {
  CGUIButton* b = button();
  mouse(20, 20, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(b->isPressed());
  // The press alone takes the focus, while the click notice waits for the release.
  EXPECT_EQ(gui()->getFocus(), b);
  EXPECT_EQ(parent->count(EGEK_BUTTON_CLICKED), 0);
  mouse(20, 20, EMIK_PRIMARY_RELEASED);
  EXPECT_FALSE(b->isPressed());
  // Comparing the whole list of kinds, not a count, also fails on an extra notice of another kind.
  ASSERT_EQ(parent->kinds(), std::vector<int>{EGEK_BUTTON_CLICKED});
  EXPECT_EQ(parent->notices[0].caller, b);

  // Released outside: no click, released, the focus stays.
  parent->notices.clear();
  mouse(20, 20, EMIK_PRIMARY_PRESSED);
  mouse(200, 200, EMIK_PRIMARY_RELEASED);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(gui()->getFocus(), b);
  EXPECT_TRUE(parent->notices.empty());
}

// Each case replays its key steps on a fresh, focused button, then compares the number of clicks
// and the final state. "Escape withdraws" shows that the click depends on the button still being
// pressed: Escape releases it, so the later Return release sends nothing, just like "Return up
// alone".
TEST_F(ButtonTest, KeysPressClickAndWithdraw) {
  struct SStep {
    int key;
    bool down;
  };
  struct SCase {
    const char* name;
    bool push;
    std::vector<SStep> steps;
    // Counts the clicks over the whole step list. The last case has two full strokes but expects
    // 1, since a push button driven by keys toggles on the press and its first stroke sends no
    // click.
    int clicks;
    bool pressedAfter;
  };
  const std::vector<SCase> cases = {
      {"Return down", false, {{EGKC_RETURN, true}}, 0, true},
      {"Return down and up", false, {{EGKC_RETURN, true}, {EGKC_RETURN, false}}, 1, false},
      {"Space down and up", false, {{Space, true}, {Space, false}}, 1, false},
      {"Escape withdraws", false, {{EGKC_RETURN, true}, {EGKC_ESCAPE, true}, {EGKC_RETURN, false}}, 0, false},
      {"Return up alone", false, {{EGKC_RETURN, false}}, 0, false},
      {"push button toggles at once", true, {{EGKC_RETURN, true}}, 0, true},
      {"push button released by its second press", true,
       {{EGKC_RETURN, true}, {EGKC_RETURN, false}, {EGKC_RETURN, true}, {EGKC_RETURN, false}}, 1, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    gui()->clear();
    // The parent is replaced after the clear, so the notices counted below belong to this case
    // alone.
    parent = new test::CRecordingParent(gui(), gui()->getRootGUIElement(), core::rect<int>(0, 0, 320, 240));
    // Gives up the creator's reference; the root element keeps the parent alive for the rest of
    // the case.
    parent->drop();
    CGUIButton* b = button(c.push);
    // The steps reach the button through the focus, so without it the counts below would say
    // nothing about the button.
    ASSERT_TRUE(gui()->setFocus(b));
    for (const SStep& s : c.steps) key(s.key, s.down);
    EXPECT_EQ(parent->count(EGEK_BUTTON_CLICKED), c.clicks);
    EXPECT_EQ(b->isPressed(), c.pressedAfter);
  }
}

// The pointer differs from the keys here: both releases send a click, the one that presses the
// button and the one that lets it up, giving 2 where two Return strokes give 1.
TEST_F(ButtonTest, APushButtonClickedTwiceSendsTwoClicksAndEndsReleased) {
  CGUIButton* b = button(true);
  mouse(20, 20, EMIK_PRIMARY_PRESSED);
  EXPECT_FALSE(b->isPressed());  // the pointer toggles on release only
  mouse(20, 20, EMIK_PRIMARY_RELEASED);
  EXPECT_TRUE(b->isPressed());
  click(20, 20);
  EXPECT_FALSE(b->isPressed());
  EXPECT_EQ(parent->count(EGEK_BUTTON_CLICKED), 2);
}

TEST_F(ButtonTest, FocusLossAndPressesOutsideReleaseWithoutAClick) {
  CGUIButton* b = button();
  mouse(20, 20, EMIK_PRIMARY_PRESSED);
  ASSERT_TRUE(b->isPressed());
  // Losing the focus in the middle of a press releases the button. The empty notice list checked
  // further down covers this step too.
  gui()->removeFocus(b);
  EXPECT_FALSE(b->isPressed());

  // A press outside the focused button takes its focus and is not taken.
  ASSERT_TRUE(gui()->setFocus(b));
  // The event is handed straight to the button because its return value is under test: false means
  // the press was left for others, although the button gave up its focus.
  SEvent e = SEvent();
  e.Kind = EEK_MOUSE_INPUT;
  e.MouseEvent.EventType = EMIK_PRIMARY_PRESSED;
  e.MouseEvent.X = 200;
  e.MouseEvent.Y = 200;
  EXPECT_FALSE(b->onEvent(e));
  EXPECT_EQ(gui()->getFocus(), nullptr);
  EXPECT_TRUE(parent->notices.empty());

  // A disabled button hands everything on.
  b->setEnabled(false);
  click(20, 20);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonTest, PressesRestartTheClickTime) {
  CGUIButton* b = button();
  at(1234);
  mouse(20, 20, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(b->getClickTime(), 1234u);
  // The clock moves on first, so a wrongly restarted time would read 2000 instead of 1234.
  at(2000);
  b->setPressed(true);  // no change, no new time
  EXPECT_EQ(b->getClickTime(), 1234u);
}

TEST_F(ButtonTest, ImagesSpritesAndTheirDefaults) {
  CGUIButton* b = button();
  // The two textures differ in size and identity, so the checks can tell which one the button
  // took.
  boost::intrusive_ptr<video::ITexture> first = texture("first", 16, 16);
  boost::intrusive_ptr<video::ITexture> second = texture("second", 8, 8);
  ASSERT_TRUE(first && second);
  // With no pressed image set yet, this one call fills both the normal and the pressed image, each
  // with a rectangle covering the whole 16 x 16 texture.
  b->setImage(first);
  EXPECT_EQ(b->getImageRect(), core::rect<int>(0, 0, 16, 16));
  EXPECT_EQ(b->getPressedImage(), first);
  EXPECT_EQ(b->getPressedImageRect(), core::rect<int>(0, 0, 16, 16));
  b->setImage(second);
  EXPECT_EQ(b->getPressedImage(), first);  // an existing pressed image stays

  // A sprite set before its bank is dropped, not remembered: the index stays -1, and the same call
  // must be repeated once the bank is there.
  b->setSprite(EGBS_PRESSED, 3, video::SColor(255, 255, 255, 255), false);
  EXPECT_EQ(b->getSpriteIndex(EGBS_PRESSED), -1);  // no bank yet
  b->setSpriteBank(gui()->getSkin()->getSpriteBank());
  b->setSprite(EGBS_PRESSED, 3, video::SColor(255, 255, 255, 255), false);
  EXPECT_EQ(b->getSpriteIndex(EGBS_PRESSED), 3);
}

TEST_F(ButtonTest, PressedIsSavedForPushButtonsOnly) {
  io::IFileSystem* fs = m_device->getFileSystem();
  for (bool push : {false, true}) {
    SCOPED_TRACE(push);
    CGUIButton* b = button(push);
    b->setPressed(true);
    // The test owns this attribute set and drops it at the end of each round.
    io::IAttributes* saved = fs->createEmptyAttributes(nullptr);
    b->serializeAttributes(saved, nullptr);
    EXPECT_EQ(saved->existsAttribute("Pressed"), push);
    // A loaded non-push button is released whatever the set says.
    saved->setAttribute("Pressed", true);
    // The loaded button starts with a 1 x 1 rectangle and as a non-push button, so the position
    // and kind checked below can only come from the attributes.
    CGUIButton* loaded = static_cast<CGUIButton*>(gui()->addButton(core::rect<int>(0, 0, 1, 1), parent));
    loaded->deserializeAttributes(saved, nullptr);
    EXPECT_EQ(loaded->isPressed(), push);
    EXPECT_EQ(loaded->isPushButton(), push);
    EXPECT_EQ(loaded->getRelativePosition(), core::rect<int>(10, 10, 110, 40));
    saved->drop();
  }
}

namespace {

class CheckBoxTest : public test::WidgetTest {
 protected:
  CGUICheckBox* box() {
    return static_cast<CGUICheckBox*>(gui()->addCheckBox(false, core::rect<int>(10, 10, 110, 50), parent, 6, L"Sound"));
  }
};

}  // namespace

TEST_F(CheckBoxTest, FlipsOnReleaseInsideOnce) {
  CGUICheckBox* b = box();
  mouse(20, 20, EMIK_PRIMARY_PRESSED);
  EXPECT_TRUE(b->isPressed());
  // A release outside withdraws the press: the box stays unchecked and the parent hears nothing.
  mouse(200, 200, EMIK_PRIMARY_RELEASED);
  EXPECT_FALSE(b->isChecked());
  EXPECT_TRUE(parent->notices.empty());
  click(20, 20);
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_CHECKBOX_CHANGED});
  EXPECT_EQ(gui()->getFocus(), nullptr);  // the release lets the focus go

  // Changes made from code are silent, so the count stays at the one notice from the click.
  b->setChecked(false);
  EXPECT_EQ(parent->notices.size(), 1u);  // no event
}

TEST_F(CheckBoxTest, KeysFlipOnReleaseAndEscapeWithdraws) {
  CGUICheckBox* b = box();
  ASSERT_TRUE(gui()->setFocus(b));
  keyStroke(Space);
  EXPECT_TRUE(b->isChecked());
  // Escape between press and release withdraws the key press, so the box stays checked and the
  // single notice counted below is the one from Space.
  key(EGKC_RETURN, true);
  key(EGKC_ESCAPE, true);
  key(EGKC_RETURN, false);
  EXPECT_TRUE(b->isChecked());
  EXPECT_EQ(parent->count(EGEK_CHECKBOX_CHANGED), 1);

  // Without a parent nothing flips it but its own setter.
  CGUICheckBox* orphan = new CGUICheckBox(false, gui(), nullptr, -1, core::rect<int>(0, 0, 10, 10));
  SEvent e = SEvent();
  e.Kind = EEK_KEY_INPUT;
  e.KeyEvent.Key = EGKC_RETURN;
  e.KeyEvent.PressedDown = true;
  // Both key events are still taken, although the state does not change.
  EXPECT_TRUE(orphan->onEvent(e));
  e.KeyEvent.PressedDown = false;
  EXPECT_TRUE(orphan->onEvent(e));
  EXPECT_FALSE(orphan->isChecked());
  orphan->drop();
}
