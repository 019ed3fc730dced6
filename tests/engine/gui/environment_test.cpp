// The environment: routing of engine events queued through the device's run loop, focus
// with vetoes, Tab navigation, tool tips, registries and the user receiver.
#include <gtest/gtest.h>

#include <vector>

#include "GuiFixtures.h"
#include "IEventReceiver.h"
#include "gui/CGUIEnvironment.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUIElementFactory.h"
#include "gui/IGUISpriteBank.h"
#include "os/Timer.h"

using namespace strova;
using namespace strova::gui;

namespace {

struct SSeen {
  IGUIElement* element;
  int kind;  // GUI event kind, or 100 + mouse kind, or 200 for a key
};

// An element that records what reaches it and can veto focus events or take input.
class CProbe : public IGUIElement {
 public:
  CProbe(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& r, std::vector<SSeen>* seen)
      : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, -1, r), Seen(seen) {}
  bool onEvent(const SEvent& e) override {
    if (e.Kind == EEK_GUI) {
      Seen->push_back({this, e.GUIEvent.EventType});
      if (e.GUIEvent.EventType == EGEK_FOCUS_LOST) return VetoFocusLost;
      if (e.GUIEvent.EventType == EGEK_FOCUSED) return VetoFocused;
      return false;
    }
    Seen->push_back({this, e.Kind == EEK_MOUSE_INPUT ? 100 + e.MouseEvent.EventType : 200});
    return TakeInput;
  }
  bool VetoFocusLost = false;
  bool VetoFocused = false;
  bool TakeInput = false;
  std::vector<SSeen>* Seen;
};

class CUserReceiver : public IEventReceiver {
 public:
  bool onEvent(const SEvent& e) override {
    if (e.Kind == EEK_GUI) gui.push_back(e.GUIEvent.Caller);
    return false;
  }
  std::vector<IGUIElement*> gui;
};

class EnvironmentTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    os::Timer::setTime(0);
    os::Timer::stopTimer();
    gui()->drawAll();  // the root takes the screen's size
  }
  void TearDown() override {
    os::Timer::startTimer();
    NullGuiFixture::TearDown();
  }
  CProbe* probe(const core::rect<int>& r, IGUIElement* parent = nullptr) {
    CProbe* p = new CProbe(gui(), parent ? parent : gui()->getRootGUIElement(), r, &seen);
    p->drop();
    return p;
  }
  void mouse(int x, int y, EMOUSE_INPUT_KIND kind) {
    SEvent e{};
    e.Kind = EEK_MOUSE_INPUT;
    e.MouseEvent.X = x;
    e.MouseEvent.Y = y;
    e.MouseEvent.EventType = kind;
    m_device->postEventFromUser(e, true);
    m_device->run();
  }
  void key(int code, bool shift = false, bool control = false) {
    SEvent e{};
    e.Kind = EEK_KEY_INPUT;
    e.KeyEvent.Key = code;
    e.KeyEvent.PressedDown = true;
    e.KeyEvent.Shift = shift;
    e.KeyEvent.Control = control;
    m_device->postEventFromUser(e, true);
    m_device->run();
  }
  std::vector<SSeen> seen;
};

}  // namespace

TEST_F(EnvironmentTest, ThePrimaryPressFocusesAndThenTheFocusAloneGetsTheMouse) {
  CProbe* a = probe(core::rect<int>(0, 0, 50, 50));
  CProbe* b = probe(core::rect<int>(60, 0, 110, 50));
  mouse(10, 10, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(gui()->getFocus(), a);
  // The focus does not take the move over b; b is not offered it.
  seen.clear();
  mouse(70, 10, EMIK_MOVED);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].element, a);
  EXPECT_EQ(seen[0].kind, EGEK_LEFT);
  EXPECT_EQ(seen[1].element, b);
  EXPECT_EQ(seen[1].kind, EGEK_HOVERED);
  EXPECT_EQ(seen[2].element, a);
  EXPECT_EQ(seen[2].kind, 100 + EMIK_MOVED);
  // A press on the bare root removes the focus.
  mouse(200, 200, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(gui()->getFocus(), nullptr);
}

TEST_F(EnvironmentTest, AVetoOfTheFocusLossKeepsTheFocusWhichStillGetsThePress) {
  CProbe* a = probe(core::rect<int>(0, 0, 50, 50));
  CProbe* b = probe(core::rect<int>(60, 0, 110, 50));
  ASSERT_TRUE(gui()->setFocus(a));
  a->VetoFocusLost = true;
  seen.clear();
  mouse(70, 10, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(gui()->getFocus(), a);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().element, a);
  EXPECT_EQ(seen.back().kind, 100 + EMIK_PRIMARY_PRESSED);
  // A refused focus leaves the old one.
  a->VetoFocusLost = false;
  b->VetoFocused = true;
  EXPECT_FALSE(gui()->setFocus(b));
  EXPECT_EQ(gui()->getFocus(), a);
  EXPECT_TRUE(gui()->removeFocus(a));
  EXPECT_EQ(gui()->getFocus(), nullptr);
}

TEST_F(EnvironmentTest, WithoutAFocusTheElementUnderThePointerAnswers) {
  CProbe* a = probe(core::rect<int>(0, 0, 50, 50));
  a->TakeInput = true;
  a->VetoFocused = true;  // the press cannot focus it
  seen.clear();
  mouse(10, 10, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(gui()->getFocus(), nullptr);
  EXPECT_EQ(seen.back().kind, 100 + EMIK_PRIMARY_PRESSED);
}

TEST_F(EnvironmentTest, TabMovesAlongTabStopsAndControlTabAlongGroups) {
  CProbe* a = probe(core::rect<int>(0, 0, 10, 10));
  a->setTabOrderAutomatically();
  // With one tab stop Tab keeps the focus and the key goes to the focus.
  ASSERT_TRUE(gui()->setFocus(a));
  seen.clear();
  key(9);
  EXPECT_EQ(gui()->getFocus(), a);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, 200);

  CProbe* b = probe(core::rect<int>(0, 0, 10, 10));
  b->setTabOrderAutomatically();
  key(9);
  EXPECT_EQ(gui()->getFocus(), b);
  key(9);
  EXPECT_EQ(gui()->getFocus(), a);  // wrapped around
  key(9, true);
  EXPECT_EQ(gui()->getFocus(), b);  // backwards
  // No tab groups: Control+Tab goes to the root, which is no focus.
  key(9, false, true);
  EXPECT_EQ(gui()->getFocus(), nullptr);
}

TEST_F(EnvironmentTest, TabWithNoTabStopsLeavesTheFocus) {
  CProbe* a = probe(core::rect<int>(0, 0, 10, 10));
  ASSERT_TRUE(gui()->setFocus(a));
  seen.clear();
  key(9);
  EXPECT_EQ(gui()->getFocus(), a);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, 200);
}

TEST_F(EnvironmentTest, ToolTipsShowAfterTheDelayInsideTheScreenAndGoOnHoverChange) {
  CProbe* a = probe(core::rect<int>(0, 0, 100, 100));
  CProbe* b = probe(core::rect<int>(200, 0, 300, 100));
  a->setToolTipText(L"a tip\nthat is tall\nand tall");
  mouse(10, 5, EMIK_MOVED);
  CGUIEnvironment* environment = static_cast<CGUIEnvironment*>(gui());
  environment->OnPostRender(500);
  EXPECT_EQ(environment->getToolTip(), nullptr);
  environment->OnPostRender(1000);
  IGUIStaticText* tip = environment->getToolTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isSubElement());
  // Above a pointer at y 5 it would start above the screen: moved down to the top edge.
  EXPECT_EQ(tip->getRelativePosition().UpperLeftCorner.Y, 0);
  EXPECT_EQ(tip->getRelativePosition().UpperLeftCorner.X, 10);
  mouse(210, 5, EMIK_MOVED);
  EXPECT_EQ(environment->getToolTip(), nullptr);
  // An element without a tip text never gets one.
  environment->OnPostRender(100000);
  EXPECT_EQ(environment->getToolTip(), nullptr);
  (void)b;
}

TEST_F(EnvironmentTest, GuiEventsClimbToTheUserReceiverUnlessTheRootSentThem) {
  CUserReceiver receiver;
  m_device->setEventReceiver(&receiver);
  CProbe* a = probe(core::rect<int>(0, 0, 10, 10));
  SEvent e{};
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = a;
  e.GUIEvent.EventType = EGEK_BUTTON_CLICKED;
  EXPECT_FALSE(a->IGUIElement::onEvent(e));
  e.GUIEvent.Caller = gui()->getRootGUIElement();
  a->IGUIElement::onEvent(e);
  ASSERT_EQ(receiver.gui.size(), 1u);
  EXPECT_EQ(receiver.gui[0], a);
  m_device->setEventReceiver(&log);
}

TEST_F(EnvironmentTest, RegistriesAndLookups) {
  IGUISpriteBank* bank = gui()->addEmptySpriteBank("Icons");
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(gui()->addEmptySpriteBank("Icons"), nullptr);
  EXPECT_EQ(gui()->getSpriteBank("Icons"), nullptr);  // looked up lower-cased
  EXPECT_EQ(logged("Could not load sprite bank because the file does not exist"), 1);
  CProbe* a = probe(core::rect<int>(0, 0, 10, 10));
  a->setID(42);
  a->setName("named");
  EXPECT_EQ(gui()->getElementById(42), a);
  EXPECT_EQ(gui()->getElementByName("named"), a);
  EXPECT_EQ(gui()->getElementById(0), gui()->getRootGUIElement());
  EXPECT_NE(gui()->getDefaultGUIElementFactory(), nullptr);
  EXPECT_EQ(gui()->getGUIElementFactory(1), nullptr);
  EXPECT_EQ(gui()->getDefaultGUIElementFactory()->getCreateableGUIElementType(22), EGUIET_ELEMENT);
  EXPECT_EQ(gui()->getDefaultGUIElementFactory()->getCreateableGUIElementTypeName(22), nullptr);
  EXPECT_EQ(gui()->addGUIElement("StaticText"), nullptr);  // names are case-sensitive
  EXPECT_NE(gui()->addGUIElement("staticText"), nullptr);
  gui()->clear();
  EXPECT_TRUE(gui()->getRootGUIElement()->getChildren().empty());
}
