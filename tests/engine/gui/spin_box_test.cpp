// Spin boxes: their parts and layout, steps and Return through the device's run loop, the
// value read from the text, decimal places, ranges that cannot settle, and attributes.
#include <gtest/gtest.h>

#include <string>

#include "GuiEventRecorder.h"
#include "WidgetFixture.h"
#include "gui/CGUISpinBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"

using namespace strova;
using namespace strova::gui;

namespace {

const int Return = 13;

class SpinBoxTest : public test::WidgetTest {
 protected:
  CGUISpinBox* spin(const wchar_t* text = L"0") {
    if (IGUISkin* skin = gui()->getSkin()) skin->setSize(EGDS_SCROLLBAR_SIZE, 14);
    return static_cast<CGUISpinBox*>(gui()->addSpinBox(text, core::rect<int>(0, 0, 100, 21), parent, 7));
  }
  static std::wstring text(const CGUISpinBox* s) { return s->getText(); }
};

}  // namespace

TEST_F(SpinBoxTest, PartsAreSubElementsLaidOutBesideTheEditBox) {
  CGUISpinBox* s = spin(L"abc");
  ASSERT_NE(s->getEditBox(), nullptr);
  EXPECT_EQ(s->getEditBox()->getRelativePosition(), core::rect<int>(0, 0, 85, 21));
  EXPECT_EQ(s->getUpButton()->getRelativePosition(), core::rect<int>(86, 0, 100, 10));
  EXPECT_EQ(s->getDownButton()->getRelativePosition(), core::rect<int>(86, 11, 100, 21));
  EXPECT_EQ(s->getChildren().size(), 3u);
  for (IGUIElement* child : s->getChildren()) {
    EXPECT_TRUE(child->isSubElement());
    EXPECT_EQ(child->getParent(), s);
    EXPECT_EQ(child->getID(), -1);
  }
  EXPECT_FALSE(s->isTabStop());
  EXPECT_TRUE(s->getEditBox()->isTabStop());
  EXPECT_FALSE(s->getUpButton()->isTabStop());
  EXPECT_EQ(s->getUpButton()->getAlignTop(), EGUIA_UPPERLEFT);
  EXPECT_EQ(s->getUpButton()->getAlignBottom(), EGUIA_CENTER);
  EXPECT_EQ(s->getDownButton()->getAlignTop(), EGUIA_CENTER);
  EXPECT_EQ(s->getEditBox()->getAlignRight(), EGUIA_LOWERRIGHT);
  // The initial text is neither read nor held to the range.
  EXPECT_EQ(text(s), L"abc");
  EXPECT_EQ(s->getFormatString(), L"%f");
  EXPECT_EQ(s->getStepSize(), 1.0f);
  EXPECT_EQ(s->getMin(), -3.4028235e38f);
  EXPECT_EQ(s->getMax(), 3.4028235e38f);
  // With a sprite bank the buttons carry sprites, no captions.
  EXPECT_STREQ(s->getUpButton()->getText(), L"");
}

TEST_F(SpinBoxTest, WithoutASkinTheButtonsAre16WideWithSigns) {
  gui()->setSkin(nullptr);
  CGUISpinBox* s = spin();
  EXPECT_EQ(s->getUpButton()->getRelativePosition(), core::rect<int>(84, 0, 100, 10));
  EXPECT_EQ(s->getEditBox()->getRelativePosition(), core::rect<int>(0, 0, 83, 21));
  EXPECT_STREQ(s->getUpButton()->getText(), L"+");
  EXPECT_STREQ(s->getDownButton()->getText(), L"-");
  gui()->drawAll();
  click(93, 5);
  EXPECT_EQ(text(s), L"1.000000");
}

TEST_F(SpinBoxTest, ButtonStepsAreClampedAndEachIsReported) {
  CGUISpinBox* s = spin();
  s->setRange(0.0f, 10.0f);
  s->setStepSize(3.0f);
  gui()->drawAll();
  const wchar_t* shown[] = {L"3.000000", L"6.000000", L"9.000000", L"10.000000"};
  for (const wchar_t* expected : shown) {
    click(93, 5);
    EXPECT_EQ(text(s), expected);
  }
  EXPECT_EQ(s->getValue(), 10.0f);
  EXPECT_EQ(parent->kinds(), std::vector<int>(4, EGEK_SPINBOX_CHANGED));
  for (const test::SNotice& n : parent->notices) EXPECT_EQ(n.caller, s);

  // Down below the minimum: 1, then 0 twice, still reported each time.
  parent->notices.clear();
  click(93, 16);
  click(93, 16);
  click(93, 16);
  click(93, 16);
  EXPECT_EQ(text(s), L"0.000000");
  EXPECT_EQ(parent->count(EGEK_SPINBOX_CHANGED), 4);
}

TEST_F(SpinBoxTest, ReturnHoldsTheTypedValueToTheRange) {
  struct SCase {
    const wchar_t* typed;
    const wchar_t* shown;
  };
  const SCase cases[] = {
      {L"-5", L"0.000000"},  // below: the bound, formatted
      {L"7", L"7"},          // inside: left as typed
      {L"25", L"10.000000"},
      {L"x", L"x"},          // reads as 0, which lies inside
  };
  for (const SCase& c : cases) {
    CGUISpinBox* s = spin(L"");
    s->setRange(0.0f, 10.0f);
    s->getEditBox()->setText(L"");
    gui()->setFocus(s->getEditBox());
    parent->notices.clear();
    test::typeText(m_device, c.typed);
    EXPECT_TRUE(parent->notices.empty()) << "typing is not reported";
    keyStroke(Return);
    EXPECT_EQ(text(s), c.shown) << std::wstring(c.typed);
    EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_SPINBOX_CHANGED});
    gui()->removeFocus(s->getEditBox());
    s->remove();
  }
}

TEST_F(SpinBoxTest, TheValueIsReadFromTheTextLikeTheEngineNumbers) {
  struct SCase {
    const wchar_t* text;
    float value;
  };
  // The engine's number reader also takes an exponent after whole digits (as its own
  // writer puts large numbers).
  const SCase cases[] = {
      {L"", 0.0f},       {L"12abc", 12.0f}, {L"abc", 0.0f},       {L"1e5", 100000.0f},
      {L"1.5e2", 150.0f}, {L"-2.25", -2.25f}, {L"4294967297", 1.0f}, {L"\x0133", 3.0f},  // low 8 bits: '3'
  };
  CGUISpinBox* s = spin();
  for (const SCase& c : cases) {
    s->getEditBox()->setText(c.text);
    EXPECT_EQ(s->getValue(), c.value) << std::wstring(c.text);
  }
}

TEST_F(SpinBoxTest, DecimalPlacesReformatTheText) {
  CGUISpinBox* s = spin(L"3.14159");
  s->setDecimalPlaces(2);
  EXPECT_EQ(text(s), L"3.14");
  EXPECT_EQ(s->getFormatString(), L"%.2f");
  s->setDecimalPlaces(-1);
  EXPECT_EQ(text(s), L"3.140000");
  s->setDecimalPlaces(0);
  EXPECT_EQ(text(s), L"3");
  // setText reads and reformats what it is given.
  s->setText(L"2.5abc");
  EXPECT_EQ(text(s), L"2");  // "%.0f" rounds half to even
  // Far more places than the text holds: cut at 98 characters, kept as given.
  s->setDecimalPlaces(2147483647);
  EXPECT_EQ(text(s).size(), 98u);
  EXPECT_EQ(s->getDecimalPlaces(), 2147483647);
  s->setDecimalPlaces(-7);
  EXPECT_EQ(text(s), L"2.000000");
}

TEST_F(SpinBoxTest, RangesThatCannotSettleAreClampedOnce) {
  CGUISpinBox* s = spin(L"3");
  // Minimum above maximum: the value goes to the minimum and stays there.
  s->setRange(5.0f, 1.0f);
  EXPECT_EQ(text(s), L"5.000000");
  s->setValue(0.0f);
  EXPECT_EQ(text(s), L"5.000000");
  // A maximum that its one decimal place rounds above the range.
  s->setRange(0.0f, 0.05f);
  s->setDecimalPlaces(1);
  s->setValue(1.0f);
  EXPECT_EQ(text(s), L"0.1");
  s->setText(L"9");
  EXPECT_EQ(text(s), L"0.1");
}

TEST_F(SpinBoxTest, DisabledOrForeignEventsArePassedOn) {
  CGUISpinBox* s = spin();
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = s->getUpButton();
  e.GUIEvent.EventType = EGEK_BUTTON_CLICKED;
  s->setEnabled(false);
  EXPECT_FALSE(s->onEvent(e));
  EXPECT_EQ(text(s), L"0");
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_BUTTON_CLICKED});
  s->setEnabled(true);
  parent->notices.clear();
  e.GUIEvent.Caller = parent;  // a click from some other button
  EXPECT_FALSE(s->onEvent(e));
  EXPECT_EQ(text(s), L"0");
  EXPECT_EQ(parent->kinds(), std::vector<int>{EGEK_BUTTON_CLICKED});
  e.GUIEvent.Caller = s->getUpButton();
  EXPECT_TRUE(s->onEvent(e));
  EXPECT_EQ(text(s), L"1.000000");
}

TEST_F(SpinBoxTest, AttributesSaveAndLoadTheSettings) {
  CGUISpinBox* s = spin();
  s->setRange(-2.5f, 40.0f);
  s->setStepSize(0.5f);
  s->setDecimalPlaces(2);
  s->setValue(12.345f);
  io::IAttributes* attributes = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  s->serializeAttributes(attributes, nullptr);
  EXPECT_EQ(attributes->getFloat("Min"), -2.5f);
  EXPECT_EQ(attributes->getFloat("Max"), 40.0f);
  EXPECT_EQ(attributes->getFloat("Step"), 0.5f);
  EXPECT_EQ(attributes->getInt("DecimalPlaces"), 2);
  EXPECT_EQ(attributes->getStringW("Caption"), core::stringw(L"12.35"));

  CGUISpinBox* loaded = static_cast<CGUISpinBox*>(gui()->addGUIElement("spinBox", parent));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(text(loaded), L"0.0");
  loaded->deserializeAttributes(attributes, nullptr);
  EXPECT_EQ(loaded->getMin(), -2.5f);
  EXPECT_EQ(loaded->getMax(), 40.0f);
  EXPECT_EQ(loaded->getStepSize(), 0.5f);
  EXPECT_EQ(text(loaded), L"12.35");
  attributes->drop();

  // Missing attributes read as 0: the range 0..0 and no decimal places.
  io::IAttributes* empty = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  CGUISpinBox* bare = spin(L"8");
  bare->deserializeAttributes(empty, nullptr);
  EXPECT_EQ(text(bare), L"0");
  EXPECT_EQ(bare->getMin(), 0.0f);
  EXPECT_EQ(bare->getMax(), 0.0f);
  empty->drop();
}
