// The edit box on the null driver: line breaking, the key tables and the pointer as real
// engine events through the device's run loop (a test clock, a recording parent), the
// clipboard keys over a stand-in operating-system operator, password mode and the limits
// on the text's length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiEventRecorder.h"
#include "GuiFixtures.h"
#include "IOSOperator.h"
#include "gui/CGUIEditBox.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"

using namespace strova;
using namespace strova::gui;
using strova::gui::test::CEventRecordingParent;

namespace {

enum : int {
  Back = 8,
  Return = 13,
  End = 0x23,
  Home = 0x24,
  Left = 0x25,
  Up = 0x26,
  Right = 0x27,
  Down = 0x28,
  Delete = 0x2E,
  F1 = 0x70
};

std::vector<std::wstring> linesOf(const CGUIEditBox* box) {
  return std::vector<std::wstring>(box->getLines().begin(), box->getLines().end());
}
std::vector<int> startsOf(const CGUIEditBox* box) {
  return std::vector<int>(box->getLineStarts().begin(), box->getLineStarts().end());
}

class EditBoxTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    os::Timer::stopTimer();
    os::Timer::setTime(10000);
    gui()->drawAll();
    parent = new CEventRecordingParent(gui(), gui()->getRootGUIElement(), core::rect<int>(0, 0, 320, 240));
    parent->drop();
  }
  void TearDown() override {
    os::Timer::startTimer();
    NullGuiFixture::TearDown();
  }
  // A focused box under the recording parent, drawn once so that its text has its place.
  CGUIEditBox* box(const wchar_t* text, const core::rect<int>& r = core::rect<int>(10, 10, 210, 30)) {
    CGUIEditBox* b = static_cast<CGUIEditBox*>(gui()->addEditBox(text, r, true, parent, 5));
    gui()->setFocus(b);
    gui()->drawAll();
    parent->events.clear();
    return b;
  }
  void key(int code, bool shift = false, bool control = false) { test::postKey(m_device, code, 0, shift, control); }
  IGUIFont* font() const { return gui()->getSkin()->getFont(EGDF_DEFAULT); }
  int width(const wchar_t* text) const { return font()->getDimension(text).Width; }

  CEventRecordingParent* parent = nullptr;
};

}  // namespace

TEST_F(EditBoxTest, ANewBoxStartsEmptyWithItsDefaultSettings) {
  CGUIEditBox* b = static_cast<CGUIEditBox*>(gui()->addEditBox(nullptr, core::rect<int>(10, 10, 110, 30), true, parent, 3));
  EXPECT_STREQ(b->getText(), L"");
  EXPECT_EQ(b->getCursorIndex(), 0);
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
  EXPECT_TRUE(b->isAutoScrollEnabled());
  EXPECT_EQ(b->getVerticalAlignment(), EGUIA_CENTER);
  EXPECT_EQ(b->getHorizontalAlignment(), EGUIA_UPPERLEFT);
  EXPECT_EQ(b->getPasswordChar(), L'*');
  EXPECT_EQ(b->getOverrideColor(), video::SColor(255, 255, 255, 101));
  EXPECT_FALSE(b->isOverrideColorEnabled());
  EXPECT_EQ(b->getMax(), 0u);
  EXPECT_FALSE(b->isWordWrapEnabled() || b->isMultiLineEnabled() || b->isPasswordBox());
  EXPECT_TRUE(b->isTabStop());
  EXPECT_EQ(b->getType(), EGUIET_EDIT_BOX);
  // The border keeps the text inside by the skin's text distances plus one.
  const int dx = gui()->getSkin()->getSize(EGDS_TEXT_DISTANCE_X) + 1;
  const int dy = gui()->getSkin()->getSize(EGDS_TEXT_DISTANCE_Y) + 1;
  EXPECT_EQ(b->getInnerRect(), core::rect<int>(10 + dx, 10 + dy, 110 - dx, 30 - dy));
  // A second box takes the next tab order; the factory makes boxes with a border.
  IGUIElement* second = gui()->addGUIElement("editBox", parent);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getTabOrder(), b->getTabOrder() + 1);
  EXPECT_TRUE(static_cast<CGUIEditBox*>(second)->isDrawBorderEnabled());
  EXPECT_EQ(second->getRelativePosition(), core::rect<int>(0, 0, 100, 100));
}

TEST_F(EditBoxTest, ACarriageReturnLosesItsLineFeedAndBreaksTheLineWhenMultiLine) {
  CGUIEditBox* b = box(L"");
  b->setMultiLine(true);
  b->setText(L"ab\r\ncd");
  EXPECT_EQ(std::wstring(b->getText()), std::wstring(L"ab\rcd"));
  EXPECT_EQ(linesOf(b), (std::vector<std::wstring>{L"ab ", L"cd"}));
  EXPECT_EQ(startsOf(b), (std::vector<int>{0, 3}));
  // A line feed alone breaks too; the text keeps it.
  b->setText(L"x\ny");
  EXPECT_EQ(std::wstring(b->getText()), std::wstring(L"x\ny"));
  EXPECT_EQ(linesOf(b), (std::vector<std::wstring>{L"x ", L"y"}));
  // Without multi-line and word wrap nothing is broken: the lines stay as they were.
  b->setMultiLine(false);
  b->setText(L"p\r\nq");
  EXPECT_EQ(std::wstring(b->getText()), std::wstring(L"p\r\nq"));
  EXPECT_EQ(linesOf(b), (std::vector<std::wstring>{L"x ", L"y"}));
}

TEST_F(EditBoxTest, WordWrapAloneTurnsLineBreaksIntoSpacesAndBreaksBeforeAWordTooWide) {
  // The wrap width (element width - 6) holds "aaa bbb" but not one more word.
  const int w = width(L"aaa") + width(L" ") + width(L"bbb") + 6;
  CGUIEditBox* b = box(L"", core::rect<int>(0, 0, w, 40));
  b->setWordWrap(true);
  b->setText(L"aaa bbb\nccc");
  EXPECT_EQ(linesOf(b), (std::vector<std::wstring>{L"aaa bbb", L"ccc"}));
  EXPECT_EQ(startsOf(b), (std::vector<int>{0, 8}));
  EXPECT_EQ(std::wstring(b->getText()), std::wstring(L"aaa bbb\nccc"));
  // One pixel narrower and "bbb" no longer fits after "aaa"; "ccc" stays beside it, as the
  // text's last character is not measured.
  b->setRelativePosition(core::rect<int>(0, 0, w - 1, 40));
  EXPECT_EQ(linesOf(b), (std::vector<std::wstring>{L"aaa", L"bbb ccc"}));
  EXPECT_EQ(startsOf(b), (std::vector<int>{0, 4}));
  // An empty text is one empty line.
  b->setText(L"");
  EXPECT_EQ(linesOf(b), (std::vector<std::wstring>{L""}));
}

TEST_F(EditBoxTest, KeysWithoutControlEditMoveAndSelect) {
  struct SStep {
    int key;
    bool shift;
  };
  struct SCase {
    const char* what;
    const wchar_t* text;
    std::vector<SStep> before;  // brings the box into the case's state
    SStep step;
    const wchar_t* text2;
    int cursor, selStart, selEnd;
  };
  const SCase cases[] = {
      {"shift+left at 0 changes nothing", L"abc", {{End, false}, {Home, true}}, {Left, true}, L"abc", 0, 3, 0},
      {"left at 0 clears the selection", L"abc", {{End, false}, {Home, true}}, {Left, false}, L"abc", 0, 0, 0},
      {"shift+right twice from 1", L"abc", {{Right, false}, {Right, true}}, {Right, true}, L"abc", 3, 1, 3},
      {"shift+right at the end", L"ab", {{End, false}}, {Right, true}, L"ab", 2, 0, 0},
      {"backspace removes before the cursor", L"abc", {{Right, false}}, {Back, false}, L"bc", 0, 0, 0},
      {"backspace at 0 removes nothing", L"abc", {}, {Back, false}, L"abc", 0, 0, 0},
      {"backspace removes the selection", L"abcd", {{Right, false}, {Right, true}, {Right, true}}, {Back, false},
       L"ad", 1, 0, 0},
      {"delete at the cursor", L"abc", {{Right, false}}, {Delete, false}, L"ac", 1, 0, 0},
      {"delete at the end removes nothing", L"abc", {{End, false}}, {Delete, false}, L"abc", 3, 0, 0},
      {"shift+end selects to the end", L"abc", {{Right, false}}, {End, true}, L"abc", 3, 1, 3},
      {"home without shift clears", L"abc", {{End, false}, {Left, true}}, {Home, false}, L"abc", 0, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CGUIEditBox* b = box(c.text);
    for (const SStep& s : c.before) key(s.key, s.shift);
    parent->events.clear();
    key(c.step.key, c.step.shift);
    EXPECT_EQ(std::wstring(b->getText()), std::wstring(c.text2));
    EXPECT_EQ(b->getCursorIndex(), c.cursor);
    EXPECT_EQ(b->getSelectionStart(), c.selStart);
    EXPECT_EQ(b->getSelectionEnd(), c.selEnd);
    EXPECT_EQ(parent->count(EEK_KEY_INPUT), 0) << "taken by the box";
    b->remove();
  }
}

TEST_F(EditBoxTest, ReturnTellsTheParentOrBreaksTheLineAndKeysTheBoxDoesNotTakeBubbleUp) {
  CGUIEditBox* b = box(L"ab");
  key(Return);
  EXPECT_EQ(parent->guiKinds(b), std::vector<int>{EGEK_EDITBOX_ENTER});
  EXPECT_EQ(parent->count(EEK_KEY_INPUT), 0);
  EXPECT_STREQ(b->getText(), L"ab");

  // Up and Down in a single-line box, a release, F1, Escape and an unknown Control key
  // reach the parent.
  parent->events.clear();
  key(Up);
  key(Down);
  test::postKey(m_device, 'Q', L'q', false, false, false);
  key(F1);
  key(27);
  key('B', false, true);
  EXPECT_EQ(parent->count(EEK_KEY_INPUT), 6);
  EXPECT_STREQ(b->getText(), L"ab");

  // In a multi-line box Return inserts a line feed.
  b->setMultiLine(true);
  key(End);
  parent->events.clear();
  key(Return);
  EXPECT_EQ(std::wstring(b->getText()), std::wstring(L"ab\n"));
  EXPECT_TRUE(parent->guiKinds(b).empty());
  EXPECT_EQ(linesOf(b).size(), 2u);
}

TEST_F(EditBoxTest, TypingStopsAtTheMaximumAlsoOverASelection) {
  CGUIEditBox* b = box(L"");
  b->setMax(3);
  test::typeText(m_device, L"abcd");
  EXPECT_STREQ(b->getText(), L"abc");
  key(Left);
  key(Left, true);  // "b" selected
  test::typeChar(m_device, L'x');
  EXPECT_STREQ(b->getText(), L"abc");
  EXPECT_EQ(b->getCursorIndex(), 1);
  EXPECT_EQ(b->getSelectionStart(), 2);
  EXPECT_EQ(b->getSelectionEnd(), 1);
  // Below the maximum the typed character replaces the selection.
  b->setMax(0);
  test::typeChar(m_device, L'x');
  EXPECT_STREQ(b->getText(), L"axc");
  EXPECT_EQ(b->getCursorIndex(), 2);
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
}

TEST_F(EditBoxTest, AShorterMaximumCutsTheTextAndKeepsCursorAndSelectionInsideIt) {
  CGUIEditBox* b = box(L"abcdef");
  key(End);
  key(Left, true);
  ASSERT_EQ(b->getCursorIndex(), 5);
  b->setMax(3);
  EXPECT_STREQ(b->getText(), L"abc");
  EXPECT_EQ(b->getCursorIndex(), 3);
  EXPECT_EQ(b->getSelectionStart(), 3);
  EXPECT_EQ(b->getSelectionEnd(), 3);
  key(Back);
  EXPECT_STREQ(b->getText(), L"ab");
  gui()->drawAll();
}

TEST_F(EditBoxTest, UpAndDownMoveByLinesKeepingTheColumnAndDoNotRestartTheBlink) {
  CGUIEditBox* b = box(L"", core::rect<int>(10, 10, 210, 60));
  b->setMultiLine(true);
  b->setText(L"abc\nde");
  key(End, false, true);  // the end of the text: line 1, column 2
  ASSERT_EQ(b->getCursorIndex(), 6);
  const uint32_t blink = b->getBlinkStart();
  os::Timer::setTime(10100);
  key(Up);
  EXPECT_EQ(b->getCursorIndex(), 2);
  EXPECT_EQ(b->getBlinkStart(), blink);
  key(Up);  // the first line: nothing moves
  EXPECT_EQ(b->getCursorIndex(), 2);
  key(Down, true);
  EXPECT_EQ(b->getCursorIndex(), 6);
  EXPECT_EQ(b->getSelectionStart(), 2);
  EXPECT_EQ(b->getSelectionEnd(), 6);
  key(Down);  // the last line: the selection is cleared, the cursor stays
  EXPECT_EQ(b->getCursorIndex(), 6);
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
  // A shorter line above takes the cursor to one before its end.
  b->setText(L"a\nbcd");
  key(End, false, true);
  key(Up);
  EXPECT_EQ(b->getCursorIndex(), 1);
}

TEST_F(EditBoxTest, UpFromBelowAWordWiderThanTheBoxLeavesTheCursorInsideTheText) {
  // The first word is wider than the box: the first line is empty and the second starts at
  // 0 too, so the line above is shorter than any column.
  CGUIEditBox* b = box(L"", core::rect<int>(10, 10, 30, 80));
  b->setWordWrap(true);
  b->setText(L"abcdefghij kl");
  ASSERT_EQ(linesOf(b), (std::vector<std::wstring>{L"", L"abcdefghij", L"kl"}));
  for (int i = 0; i < 5; ++i) key(Right);
  key(Up);
  EXPECT_EQ(b->getCursorIndex(), 0);
  test::typeChar(m_device, L'x');
  EXPECT_STREQ(b->getText(), L"xabcdefghij kl");
}

TEST_F(EditBoxTest, HomeAndEndStayOnTheCursorsLineAndEndStopsBeforeALineBreak) {
  CGUIEditBox* b = box(L"", core::rect<int>(10, 10, 210, 60));
  b->setMultiLine(true);
  b->setText(L"ab\ncd");
  key(Right);
  key(End);
  EXPECT_EQ(b->getCursorIndex(), 2);  // before the line feed
  key(Right);
  key(Right);
  key(Home);
  EXPECT_EQ(b->getCursorIndex(), 3);
  key(End, true);
  EXPECT_EQ(b->getCursorIndex(), 5);
  EXPECT_EQ(b->getSelectionStart(), 3);
  EXPECT_EQ(b->getSelectionEnd(), 5);
}

TEST_F(EditBoxTest, ControlKeysSelectAllAndJumpWithoutRestartingTheBlink) {
  CGUIEditBox* b = box(L"hello");
  key(Right);
  key(Right);
  const uint32_t blink = b->getBlinkStart();
  os::Timer::setTime(10200);
  key('A', false, true);
  EXPECT_EQ(b->getSelectionStart(), 0);
  EXPECT_EQ(b->getSelectionEnd(), 5);
  EXPECT_EQ(b->getCursorIndex(), 2);
  key(Home, true, true);
  EXPECT_EQ(b->getSelectionStart(), 0);
  EXPECT_EQ(b->getSelectionEnd(), 2);
  EXPECT_EQ(b->getCursorIndex(), 0);
  key(End, true, true);
  EXPECT_EQ(b->getSelectionStart(), 0);
  EXPECT_EQ(b->getSelectionEnd(), 5);
  EXPECT_EQ(b->getCursorIndex(), 5);
  key(Home, false, true);
  EXPECT_EQ(b->getCursorIndex(), 0);
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
  EXPECT_EQ(b->getBlinkStart(), blink);
  // Typing and the moving keys restart it.
  test::typeChar(m_device, L'x');
  EXPECT_EQ(b->getBlinkStart(), 10200u);
  os::Timer::setTime(10300);
  key(Right);
  EXPECT_EQ(b->getBlinkStart(), 10300u);
  EXPECT_EQ(parent->count(EEK_KEY_INPUT), 0);
}

TEST_F(EditBoxTest, PasteWithThePlatformsEmptyClipboardClearsTheSelectionOnly) {
  CGUIEditBox* b = box(L"abc");
  key('A', false, true);
  key('V', false, true);
  EXPECT_STREQ(b->getText(), L"abc");
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
  EXPECT_EQ(b->getCursorIndex(), 0);
  key('A', false, true);
  key('X', false, true);  // cut copies into nothing and removes the selection
  EXPECT_STREQ(b->getText(), L"");
}

namespace {

// A clipboard that keeps what it is given, standing in for a platform that has one.
class CClipboardOperator : public IOSOperator {
 public:
  const wchar_t* getOperationSystemVersion() const override { return L""; }
  void copyToClipboard(const char* text) const override {
    clipboard = text;
    ++copies;
  }
  const char* getTextFromClipboard() const override { return empty ? nullptr : clipboard.c_str(); }
  bool getProcessorSpeedMHz(unsigned*) const override { return false; }
  bool getSystemMemory(unsigned*, unsigned*) const override { return false; }
  mutable std::string clipboard;
  mutable int copies = 0;
  bool empty = false;
};

}  // namespace

TEST_F(EditBoxTest, ClipboardKeysCopyCutAndPasteThroughTheOperator) {
  CClipboardOperator* op = new CClipboardOperator;
  IGUIEnvironment* env = createGUIEnvironment(boost::intrusive_ptr<io::IFileSystem>(m_device->getFileSystem()),
                                              m_device->getVideoDriver(), op);
  CGUIEditBox* b = static_cast<CGUIEditBox*>(env->addEditBox(L"hello world", core::rect<int>(0, 0, 200, 20)));
  env->setFocus(b);
  auto press = [env](int code, bool shift, bool control) {
    SEvent e = SEvent();
    e.Kind = EEK_KEY_INPUT;
    e.KeyEvent.Key = code;
    e.KeyEvent.PressedDown = true;
    e.KeyEvent.Shift = shift;
    e.KeyEvent.Control = control;
    return env->postEventFromUser(e);
  };
  // "hello" selected backwards, copied narrowed to bytes.
  press(Right, false, false);
  for (int i = 0; i < 4; ++i) press(Right, false, false);
  for (int i = 0; i < 5; ++i) press(Left, true, false);
  EXPECT_TRUE(press('C', false, true));
  EXPECT_EQ(op->clipboard, "hello");
  // Paste over the selection: the cursor after the pasted text.
  op->clipboard = "bye";
  press('V', false, true);
  EXPECT_STREQ(b->getText(), L"bye world");
  EXPECT_EQ(b->getCursorIndex(), 3);
  // Too long for the maximum: nothing pasted, the selection cleared.
  b->setMax(10);
  press('A', false, true);
  op->clipboard = "much too long";
  press('V', false, true);
  EXPECT_STREQ(b->getText(), L"bye world");
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
  // A pasted carriage return and line feed in a multi-line box: one break remains.
  b->setMax(0);
  b->setMultiLine(true);
  b->setText(L"");
  op->clipboard = "ab\r\ncd";
  press('V', false, true);
  EXPECT_EQ(std::wstring(b->getText()), std::wstring(L"ab\rcd"));
  EXPECT_EQ(linesOf(b).size(), 2u);
  // Cut: copied, then removed.
  press('A', false, true);
  press('X', false, true);
  EXPECT_EQ(op->clipboard, "ab\rcd");
  EXPECT_STREQ(b->getText(), L"");
  // A password box gives nothing to the clipboard and cuts nothing.
  b->setText(L"secret");
  b->setPasswordBox(true);
  const int copies = op->copies;
  press('A', false, true);
  press('C', false, true);
  press('X', false, true);
  EXPECT_EQ(op->copies, copies);
  EXPECT_STREQ(b->getText(), L"secret");
  env->drop();
  op->drop();
}

TEST_F(EditBoxTest, PasswordModeTurnsLineModesOffAndNeverDrawsTheTextItself) {
  CGUIEditBox* b = box(L"");
  b->setMultiLine(true);
  b->setWordWrap(true);
  b->setText(L"abc");
  b->setPasswordBox(true, L'#');
  EXPECT_FALSE(b->isMultiLineEnabled() || b->isWordWrapEnabled());
  EXPECT_TRUE(b->getLines().empty());
  EXPECT_EQ(b->getPasswordChar(), L'#');
  gui()->drawAll();
  EXPECT_EQ(linesOf(b), std::vector<std::wstring>{L"###"});
  // Word wrap turned on again breaks the clear text into the lines: drawing masks it again.
  b->setWordWrap(true);
  gui()->drawAll();
  EXPECT_EQ(linesOf(b), std::vector<std::wstring>{L"###"});
  // Turning the mode off keeps the character.
  b->setPasswordBox(false, L'?');
  EXPECT_EQ(b->getPasswordChar(), L'#');
}

TEST_F(EditBoxTest, ThePointerPlacesTheCursorDragsASelectionAndTheFocusLossClearsIt) {
  CGUIEditBox* b = box(L"abcdef");
  const int left = b->getInnerRect().UpperLeftCorner.X;
  const int y = 20;
  // Just right of "abc" and of "a" (the lookup adds 3 pixels).
  test::postMouse(m_device, left + width(L"abc"), y, EMIK_PRIMARY_PRESSED);
  EXPECT_EQ(b->getCursorIndex(), 3);
  EXPECT_TRUE(b->isDragSelecting());
  test::postMouse(m_device, left + width(L"a"), y, EMIK_MOVED);
  EXPECT_EQ(b->getSelectionEnd(), 1);
  test::postMouse(m_device, left + width(L"a"), y, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(b->getCursorIndex(), 1);
  EXPECT_EQ(b->getSelectionStart(), 3);
  EXPECT_EQ(b->getSelectionEnd(), 1);
  EXPECT_FALSE(b->isDragSelecting());
  // Right of the text: its end.
  test::postMouse(m_device, 200, y, EMIK_PRIMARY_PRESSED);
  test::postMouse(m_device, 200, y, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(b->getCursorIndex(), 6);
  // A press on the parent takes the focus away and with it the selection.
  key(Home, true);
  ASSERT_NE(b->getSelectionStart(), b->getSelectionEnd());
  test::postMouse(m_device, 300, 200, EMIK_PRIMARY_PRESSED);
  EXPECT_NE(gui()->getFocus(), b);
  EXPECT_EQ(b->getSelectionStart(), b->getSelectionEnd());
}

TEST_F(EditBoxTest, ADisabledBoxTakesNoInputAndPassesItOn) {
  CGUIEditBox* b = box(L"abc");
  b->setEnabled(false);
  test::typeChar(m_device, L'x');
  key(Back);
  EXPECT_STREQ(b->getText(), L"abc");
  EXPECT_EQ(parent->count(EEK_KEY_INPUT), 2);
}

TEST_F(EditBoxTest, SetTextResetsTheHorizontalScrollButKeepsTheVerticalOne) {
  CGUIEditBox* b = box(L"", core::rect<int>(10, 10, 60, 40));
  b->setMultiLine(true);
  b->setText(L"1\n2\n3\n4\n5\n6");
  key('A', false, true);
  key(End, false, true);  // the last line
  test::typeText(m_device, L"wwwwwwwwwwwwwwww");
  const int scrollY = b->getScrollY();
  EXPECT_GT(scrollY, 0);
  EXPECT_GT(b->getScrollX(), 0);
  b->setText(L"x");
  EXPECT_EQ(b->getScrollX(), 0);
  EXPECT_EQ(b->getScrollY(), scrollY);
  EXPECT_EQ(b->getCursorIndex(), 0);
}

TEST_F(EditBoxTest, WithoutLinesToTestEveryPointIsIndexZeroAndWithoutASkinNothingIsDrawn) {
  // No skin: no line breaking, so a multi-line box with its own font has no lines.
  gui()->setSkin(nullptr);
  CGUIEditBox* b = static_cast<CGUIEditBox*>(gui()->addEditBox(L"abc", core::rect<int>(0, 0, 100, 40), true, parent));
  b->setOverrideFont(gui()->getBuiltInFont());
  b->setMultiLine(true);
  ASSERT_TRUE(b->getLines().empty());
  EXPECT_EQ(b->getCursorPos(50, 10), 0);
  gui()->setFocus(b);
  test::postMouse(m_device, 50, 10, EMIK_PRIMARY_PRESSED);
  test::postMouse(m_device, 60, 10, EMIK_MOVED);
  test::postMouse(m_device, 60, 10, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(b->getCursorIndex(), 0);
  key(Down);
  key(End);
  EXPECT_EQ(b->getCursorIndex(), 3);
  gui()->drawAll();
  // Without any font the box measures nothing.
  IGUIEditBox* plain = gui()->addEditBox(L"abc", core::rect<int>(0, 50, 100, 90), true, parent);
  plain->setMultiLine(true);
  EXPECT_EQ(plain->getTextDimension(), core::dimension2d<int>(0, 0));
}
