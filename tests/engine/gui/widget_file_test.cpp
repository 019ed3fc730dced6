// GUI files of every widget kind: well-formed, loaded and saved again to the same bytes,
// their own parts (title-bar and arrow buttons, labels) left out and made again on load.
#include <gtest/gtest.h>

#include <string>

#include "GuiFixtures.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIMessageBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/CGUISpinBox.h"
#include "gui/CGUIToolBar.h"
#include "gui/CGUIWindow.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIEnvironment.h"
#include "support/GuiFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

using namespace strova;
using namespace strova::gui;

namespace {

class WidgetFileTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    gui()->drawAll();
  }
  // Counts the places where part starts, overlapping ones included, since each search resumes one
  // character after the last hit.
  static std::size_t count(const std::vector<unsigned char>& bytes, const std::wstring& part) {
    // The file is UTF-32: compare characters.
    std::wstring text;
    // Four bytes make one character, lowest byte first: 3C 00 00 00 is '<'. Testing i + 3 against
    // the size leaves out an incomplete group at the end and copes with an empty file.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
      text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (bytes[i + 3] << 24));
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  kestrtest::TempDataFolder data;
};

}  // namespace

// Each widget gets settings that differ from a plain new one, and an id by which it is found again
// after loading. Comparing the two saves byte by byte then catches a value that was lost, changed
// or written in another order.
TEST_F(WidgetFileTest, EveryWidgetSavesLoadsAndSavesAgainToTheSameBytes) {
  IGUIButton* button = gui()->addButton(core::rect<int>(5, 5, 60, 25), nullptr, 10, L"Go", L"tip");
  button->setIsPushButton(true);
  button->setPressed(true);
  gui()->addCheckBox(true, core::rect<int>(5, 30, 80, 50), nullptr, 11, L"Check");
  IGUIScrollBar* bar = gui()->addScrollBar(true, core::rect<int>(5, 60, 150, 76), nullptr, 12);
  bar->setMax(40);
  bar->setPos(25);
  bar->setSmallStep(3);
  IGUIListBox* list = gui()->addListBox(core::rect<int>(160, 5, 300, 60), nullptr, 13, true);
  list->addItem(L"one");
  list->addItem(L"two \x00e9");
  list->setItemOverrideColor(1, ELBC_ICON, video::SColor(10, 20, 30, 255));
  IGUIWindow* window = gui()->addWindow(core::rect<int>(10, 100, 150, 200), false, L"Window", nullptr, 14);
  gui()->addStaticText(L"inside", core::rect<int>(5, 25, 100, 40), false, true, window, 15);
  IGUIToolBar* tools = gui()->addToolBar(nullptr, 16);
  // This button belongs to the caller, not to the tool bar's own parts, so it has to be in the
  // file, unlike the arrows of the scroll bar.
  tools->addButton(17, L"Save", L"Save it");
  gui()->addMessageBox(L"Box", L"A message", false, EMSGBOX_OK | EMSGBOX_NO, nullptr, 18);
  IGUISpinBox* spin = gui()->addSpinBox(L"", core::rect<int>(160, 70, 260, 91), nullptr, 19);
  spin->setRange(-1.0f, 50.0f);
  spin->setStepSize(0.25f);
  spin->setDecimalPlaces(2);
  spin->setValue(4.5f);
  ASSERT_TRUE(gui()->saveGUI("widgets.xml"));

  const std::vector<unsigned char> first = data.read("widgets.xml");
  ASSERT_FALSE(first.empty());
  // The check for well-formed XML runs where both programs are installed and is passed over
  // elsewhere. The text goes through iconv first, and the 0 is the exit status of xmllint, the
  // last command in the pipe.
  if (!kestrtest::findProgram("xmllint").empty() && !kestrtest::findProgram("iconv").empty()) {
    EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(data.file("widgets.xml")) +
                                    " | xmllint --noout -"),
              0);
  }
  // Nine elements and the tool bar's button; no widget's own parts.
  EXPECT_EQ(count(first, L"<element "), 10u);
  for (const wchar_t* type : {L"\"button\"", L"\"checkBox\"", L"\"scrollBar\"", L"\"listBox\"", L"\"window\"",
                              L"\"toolBar\"", L"\"messageBox\"", L"\"staticText\"", L"\"spinBox\""})
    EXPECT_GE(count(first, type), 1u) << std::string(type, type + std::wcslen(type));

  // The GUI is emptied first, so that what getElementById finds below can come from the file
  // alone. The pointers taken above are not used from here on.
  gui()->clear();
  ASSERT_TRUE(gui()->loadGUI("widgets.xml"));
  CGUIWindow* loadedWindow = static_cast<CGUIWindow*>(gui()->getElementById(14));
  ASSERT_NE(loadedWindow, nullptr);
  // The file holds no close button, as the count of ten showed, so this one was made by the window
  // while loading. Its parent must be the loaded window.
  ASSERT_NE(loadedWindow->getCloseButton(), nullptr);
  EXPECT_EQ(loadedWindow->getCloseButton()->getParent(), loadedWindow);
  CGUIScrollBar* loadedBar = static_cast<CGUIScrollBar*>(gui()->getElementById(12));
  ASSERT_NE(loadedBar, nullptr);
  EXPECT_TRUE(loadedBar->isHorizontal());
  EXPECT_EQ(loadedBar->getPos(), 25);
  EXPECT_NE(loadedBar->getUpButton(), nullptr);
  CGUIListBox* loadedList = static_cast<CGUIListBox*>(gui()->getElementById(13));
  ASSERT_NE(loadedList, nullptr);
  EXPECT_EQ(loadedList->getItemCount(), 2u);
  EXPECT_TRUE(loadedList->hasItemOverrideColor(1, ELBC_ICON));
  CGUIMessageBox* loadedBox = static_cast<CGUIMessageBox*>(gui()->getElementById(18));
  ASSERT_NE(loadedBox, nullptr);
  EXPECT_EQ(loadedBox->getButtonFlags(), EMSGBOX_OK | EMSGBOX_NO);
  EXPECT_NE(loadedBox->getMessageLabel(), nullptr);
  IGUIButton* loadedButton = static_cast<IGUIButton*>(gui()->getElementById(10));
  ASSERT_NE(loadedButton, nullptr);
  EXPECT_TRUE(loadedButton->isPressed());
  EXPECT_NE(gui()->getElementById(17), nullptr);
  EXPECT_TRUE(static_cast<IGUICheckBox*>(gui()->getElementById(11))->isChecked());
  CGUISpinBox* loadedSpin = static_cast<CGUISpinBox*>(gui()->getElementById(19));
  ASSERT_NE(loadedSpin, nullptr);
  // The value 4.5 with two decimal places is written as 4.50, so the text shows that both settings
  // came back.
  EXPECT_STREQ(loadedSpin->getText(), L"4.50");
  EXPECT_EQ(loadedSpin->getMin(), -1.0f);
  // None of the three children was in the file. A larger number would mean that the spin box's
  // parts were saved as well as made again.
  EXPECT_EQ(loadedSpin->getChildren().size(), 3u);

  ASSERT_TRUE(gui()->saveGUI("again.xml"));
  EXPECT_EQ(data.read("again.xml"), first);
}

TEST_F(WidgetFileTest, WidgetsOfExtremeSizesAndSettingsLoadAndDraw) {
  // The edges are chosen so that the width, 500000000 + 500000000 = 1000000000, still fits a
  // 32-bit int, whose largest value is 2147483647.
  const std::string huge = "-500000000, -500000000, 500000000, 500000000";
  std::vector<kestrtest::SGuiElement> elements;
  for (const char* type :
       {"button", "checkBox", "scrollBar", "listBox", "window", "messageBox", "toolBar", "spinBox"}) {
    // The same attributes go to all eight types. With Value and the steps at the largest int,
    // adding a step to the value would no longer fit, which the key press further down puts to the
    // test.
    elements.push_back({type,
                        {{"rect", "Rect", huge},
                         {"bool", "Horizontal", "true"},
                         {"int", "Max", "2147483647"},
                         {"int", "Value", "2147483647"},
                         {"int", "SmallStep", "2147483647"},
                         {"int", "LargeStep", "2147483647"},
                         {"int", "ItemCount", "2"},
                         {"string", "text0", "a"},
                         {"string", "text1", "b"},
                         {"bool", "OkayButton", "true"},
                        {"float", "Min", "3.4e38"},
                        {"int", "DecimalPlaces", "2147483647"}},
                        {}});
    // The opposite extreme: a rectangle with no width or height, and a maximum below zero.
    elements.push_back({type, {{"rect", "Rect", "5, 5, 5, 5"}, {"int", "Max", "-7"}}, {}});
  }
  data.write("extreme.xml", kestrtest::guiFile(elements));
  ASSERT_TRUE(gui()->loadGUI("extreme.xml"));
  gui()->drawAll();
  for (IGUIElement* e : gui()->getRootGUIElement()->getChildren()) {
    SEvent ev = SEvent();
    ev.Kind = EEK_KEY_INPUT;
    ev.KeyEvent.Key = 0x22;
    ev.KeyEvent.PressedDown = true;
    e->onEvent(ev);
  }
  // Drawing again after the keys covers whatever state the key handling left behind.
  gui()->drawAll();
  // Eight types with two elements each make 16; the comparison leaves room for further children of
  // the root.
  EXPECT_GE(gui()->getRootGUIElement()->getChildren().size(), 16u);
}
