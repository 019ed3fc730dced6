// GUI files: saving and loading the tree through the default element factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GuiFixtures.h"
#include "gui/CGUIStaticText.h"
#include "io/IFileSystem.h"
#include "support/GuiFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

using namespace strova;
using namespace strova::gui;

namespace {

// Tests here either save a tree and load it back, or write a file by hand and look at the tree and
// the log lines that loading it leaves.
class GuiFileTest : public test::NullGuiFixture {
 protected:
  void SetUp() override {
    NullGuiFixture::SetUp();
    gui()->drawAll();
  }
  // Counts the descendants but not the element itself: a root with one child that has one child
  // gives 1 + 1 = 2.
  std::size_t countAll(IGUIElement* e) {
    std::size_t n = e->getChildren().size();
    for (IGUIElement* c : e->getChildren()) n += countAll(c);
    return n;
  }
  kestrtest::TempDataFolder data;
};

}  // namespace

TEST_F(GuiFileTest, ASavedTreeIsWellFormedAndLoadsBackToTheSameBytes) {
  // The character 0x20AC does not fit in one byte, so text that was narrowed on the way would not
  // survive. The escape ends the literal, since a hex digit after it would be read as part of it.
  IGUIStaticText* label = gui()->addStaticText(L"Caption \x20AC", core::rect<int>(10, 20, 110, 40), true, false,
                                               nullptr, 7, true);
  label->setTextAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT);
  label->setToolTipText(L"not saved");
  IGUIStaticText* child = gui()->addStaticText(L"inner", core::rect<int>(1, 2, 50, 12), false, true, label, 8);
  // The edges get differing alignments, so a loader that mixed them up would produce other bytes
  // on the second save.
  child->setAlignment(EGUIA_SCALE, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_CENTER);
  IGUIStaticText* part = gui()->addStaticText(L"part", core::rect<int>(0, 0, 5, 5), false, true, label, 9);
  // Marks the element as a part of its parent. Saving leaves such parts out, so id 9 is gone after
  // loading and the label has one child, not two.
  part->setSubElement(true);
  ASSERT_TRUE(gui()->saveGUI("first.xml"));

  const std::vector<unsigned char> first = data.read("first.xml");
  ASSERT_FALSE(first.empty());
  if (!kestrtest::findProgram("xmllint").empty() && !kestrtest::findProgram("iconv").empty()) {
    EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(data.file("first.xml")) +
                                    " | xmllint --noout -"),
              0);
  }

  // The ids are looked up again after this, since the old pointers must not be used once the tree
  // is cleared.
  gui()->clear();
  ASSERT_TRUE(gui()->loadGUI("first.xml"));
  ASSERT_EQ(gui()->getRootGUIElement()->getChildren().size(), 1u);
  CGUIStaticText* loaded = static_cast<CGUIStaticText*>(gui()->getElementById(7));
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->getText(), L"Caption \x20AC");
  EXPECT_EQ(loaded->getRelativePosition(), core::rect<int>(10, 20, 110, 40));
  EXPECT_TRUE(loaded->isDrawBorderEnabled());
  EXPECT_EQ(loaded->getChildren().size(), 1u);  // the sub-element stayed out
  EXPECT_EQ(gui()->getElementById(9), nullptr);
  ASSERT_TRUE(gui()->saveGUI("second.xml"));
  EXPECT_EQ(data.read("second.xml"), first);

  // Loading adds: twice the same file, twice the elements.
  ASSERT_TRUE(gui()->loadGUI("first.xml"));
  EXPECT_EQ(gui()->getRootGUIElement()->getChildren().size(), 2u);
}

TEST_F(GuiFileTest, UnknownTypesAndElementsAreLoggedAndTheirChildrenMadeUnderTheRoot) {
  // An unknown type with id 3 wraps a static text with id 4, which shows what becomes of a known
  // child when its parent cannot be made.
  data.write("odd.xml", kestrtest::guiFile({{"gadget",
                                             {{"int", "Id", "3"}},
                                             {{"staticText", {{"int", "Id", "4"}}, {}}}}}));
  IGUIElement* parent = gui()->addStaticText(L"", core::rect<int>(0, 0, 10, 10), false, true, nullptr, 1);
  ASSERT_TRUE(gui()->loadGUI("odd.xml", parent));
  EXPECT_EQ(logged("Could not create GUI element of unknown type: gadget"), 1) << allLogged();
  IGUIElement* made = gui()->getElementById(4);
  ASSERT_NE(made, nullptr);
  // The child goes to the root, although a parent was passed to the load and is still in the tree.
  EXPECT_EQ(made->getParent(), gui()->getRootGUIElement());

  // Written as plain one-byte characters, so the loader has to read more than the UTF-32 it saves.
  // The unknown element costs a log line, but the load still succeeds.
  data.write("stray.xml", "<?xml version=\"1.0\"?><element type=\"staticText\"><blob/></element>");
  ASSERT_TRUE(gui()->loadGUI("stray.xml"));
  EXPECT_EQ(logged("Found unknown element in strova GUI file"), 1);
}

TEST_F(GuiFileTest, FailuresToOpenAreLogged) {
  EXPECT_FALSE(gui()->loadGUI("absent.xml"));
  EXPECT_EQ(logged("Unable to open gui file"), 1);
  // The cast picks the overload that takes an open file. Its message differs from the one above
  // only in the case of "GUI", and each is expected once.
  EXPECT_FALSE(gui()->loadGUI(static_cast<io::IReadFile*>(nullptr)));
  EXPECT_EQ(logged("Unable to open GUI file"), 1);
  EXPECT_FALSE(gui()->loadGUI("../outside.xml"));
  EXPECT_EQ(logged("Refused a file name outside the data folder"), 1);
}

TEST_F(GuiFileTest, ElementsNestedTooDeepAreSkippedWithALogLine) {
  data.write("deep.xml", kestrtest::nestedGuiFile("staticText", 1000));
  ASSERT_TRUE(gui()->loadGUI("deep.xml"));
  // Loading succeeds although elements are dropped, and the log gets a single line, not one for
  // each skipped element.
  EXPECT_EQ(logged("GUI file nests elements too deep"), 1);
  // Each element holds the next, so the count equals the depth: 257 levels are made and the rest
  // of the 1000 left out.
  EXPECT_EQ(countAll(gui()->getRootGUIElement()), 257u);
}

TEST_F(GuiFileTest, EveryWidgetKindLoadsFromAFile) {
  std::vector<kestrtest::SGuiElement> elements;
  // Runs over the enumeration itself, so a kind added before EGUIET_COUNT is tested too, provided
  // that GUIElementTypeNames has its name at the same index.
  for (int type = 0; type < EGUIET_COUNT; ++type) {
    // Each carries its type as its id, to be found again; a modal screen keeps no attributes
    // and lives while it has a child, which carries the id for it.
    const std::vector<kestrtest::SGuiAttribute> id = {{"int", "Id", std::to_string(100 + type)}};
    if (type == EGUIET_MODAL_SCREEN)
      elements.push_back({GUIElementTypeNames[type], {}, {{"staticText", id, {}}}});
    else
      elements.push_back({GUIElementTypeNames[type], id, {}});
  }
  const std::string text = kestrtest::guiFile(elements);
  data.write("all.xml", text);
  ASSERT_TRUE(gui()->loadGUI("all.xml"));
  for (int type = 0; type < EGUIET_COUNT; ++type) {
    // Adds the type's name to failure messages, which would otherwise show only numbers.
    SCOPED_TRACE(GUIElementTypeNames[type]);
    IGUIElement* e = gui()->getElementById(100 + type);
    ASSERT_NE(e, nullptr);
    // For the modal screen the id belongs to its child, so the step up to the parent reaches the
    // element whose type is checked.
    if (type == EGUIET_MODAL_SCREEN) e = e->getParent();
    EXPECT_EQ(e->getType(), static_cast<EGUI_ELEMENT_TYPE>(type));
  }
  // The dialogs came behind modal screens, as the factory makes them.
  EXPECT_EQ(gui()->getElementById(100 + EGUIET_FILE_OPEN_DIALOG)->getParent()->getType(), EGUIET_MODAL_SCREEN);
  EXPECT_EQ(gui()->getElementById(100 + EGUIET_COLOR_SELECT_DIALOG)->getParent()->getType(), EGUIET_MODAL_SCREEN);
  // No expectation follows: the point is that widgets loaded with nothing but an id can be drawn.
  gui()->drawAll();
}
