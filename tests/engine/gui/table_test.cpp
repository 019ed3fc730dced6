// Tables through the device's run loop: rows chosen on the release, the resize zone around a
// column's right edge, header activation and the orderings, shortened cells, the two bars,
// the attributes and a table without a skin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "gui/CGUITable.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "io/IFileSystem.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageTools.h"

using namespace strova;
using namespace strova::gui;

namespace {

// Each test builds a CGUITable under the recording parent, sends it pointer events with mouse and
// click, and compares the state read back with the notices the parent collected. The table's
// corner lies at (10, 100) on the screen, so pointer positions are absolute and the first column
// starts at x 11, one pixel inside the border. Expected sizes are computed from the skin's font
// and the table's item height, so they hold for whatever font is loaded. The notices pile up over
// a test, which is why they are cleared just before a step whose notices are counted.
class TableTest : public test::WidgetTest {
 protected:
  // A table at (10, 100)-(310, 230) under the recording parent.
  CGUITable* table(int columns = 1, int rows = 0) {
    CGUITable* t =
        static_cast<CGUITable*>(gui()->addTable(core::rect<int>(10, 100, 310, 230), parent, 7, true));
    // Columns come before rows, and the captions C0, C1 and so on also set the starting widths,
    // since a new column is measured from its name.
    for (int c = 0; c < columns; ++c) t->addColumn((L"C" + std::to_wstring(c)).c_str());
    // Each index equals the current row count, so every call appends; an index past the count
    // would add nothing.
    for (int r = 0; r < rows; ++r) t->addRow(static_cast<unsigned int>(r));
    return t;
  }
  static std::vector<std::wstring> column0(const CGUITable* t) {
    std::vector<std::wstring> texts;
    for (int r = 0; r < t->getRowCount(); ++r) texts.push_back(t->getCellText(static_cast<unsigned int>(r), 0));
    return texts;
  }
  // Needs a skin with a font, so it can't be used once the skin has been taken away.
  int nameWidth(const wchar_t* name) const { return gui()->getSkin()->getFont()->getDimension(name).Width; }
};

}  // namespace

// Starts without columns, because the first column added becomes the active one by itself and -1
// could not be seen afterwards.
TEST_F(TableTest, ConstructionColumnsAndRows) {
  CGUITable* t = table(0);
  EXPECT_EQ(t->getType(), EGUIET_TABLE);
  EXPECT_EQ(t->getActiveColumn(), -1);
  EXPECT_EQ(t->getSelected(), -1);
  EXPECT_EQ(t->getDrawFlags(), 7);
  EXPECT_TRUE(t->hasResizableColumns());
  EXPECT_EQ(t->getItemHeight(), gui()->getSkin()->getFont()->getDimension(L"A").Height + 4);
  ASSERT_NE(t->getVerticalScrollBar(), nullptr);
  EXPECT_TRUE(t->getVerticalScrollBar()->isSubElement());
  EXPECT_FALSE(t->getHorizontalScrollBar()->isVisible());

  t->addColumn(L"Name");
  EXPECT_EQ(t->getActiveColumn(), 0);
  // The 10 is the padding, 5 on each side of the text, and 15 more are spare. Dragging can take
  // the spare part away but not the padding.
  EXPECT_EQ(t->getColumnWidth(0), static_cast<unsigned int>(nameWidth(L"Name") + 10 + 15));
  t->addRow(0);
  t->addRow(1);
  t->setCellText(1, 0, L"second");
  t->addColumn(L"First", 0);  // inserted before: every row gets its cell there
  EXPECT_STREQ(t->getColumnName(0), L"First");
  EXPECT_STREQ(t->getCellText(1, 1), L"second");
  EXPECT_STREQ(t->getCellText(1, 0), L"");
  // An index out of range gives a null pointer, while an existing cell that was never filled gives
  // an empty string, so callers can tell the two apart.
  EXPECT_EQ(t->getCellText(2, 0), nullptr);
  EXPECT_EQ(t->getCellText(0, 2), nullptr);

  // Past the count nothing; a removal at the count nothing.
  t->addRow(5);
  t->removeRow(2);
  EXPECT_EQ(t->getRowCount(), 2);
  t->addRow(0);  // inserted: the selection index does not shift
  // The row inserted at 0 pushed "second" from row 1 to row 2; its column is still 1 because
  // "First" was put before it.
  EXPECT_STREQ(t->getCellText(2, 1), L"second");
  int data = 0;
  t->setCellData(2, 1, &data);
  EXPECT_EQ(t->getCellData(2, 1), &data);
  // Taking out "First" moves the remaining cells one column to the left, so the same text is now
  // found at column 0.
  t->removeColumn(0);
  EXPECT_STREQ(t->getCellText(2, 0), L"second");
  EXPECT_EQ(t->getColumnCount(), 1);
  t->removeColumn(0);
  EXPECT_EQ(t->getActiveColumn(), -1);
  t->clear();
  EXPECT_EQ(t->getRowCount(), 0);
  EXPECT_EQ(t->getTotalItemWidth(), 0);
}

// Pointer rows start one line below the header. With an item height of 16, y 115 is still header,
// 117 and 131 give row 0, and 133 gives row 1.
TEST_F(TableTest, RowsAreChosenOnTheReleaseBelowTheHeader) {
  CGUITable* t = table(1, 3);
  gui()->drawAll();
  const int ih = t->getItemHeight();
  ASSERT_GT(ih, 0);
  // A release at the header's height selects nothing.
  mouse(100, 100 + ih - 1, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(t->getSelected(), -1);
  EXPECT_TRUE(parent->notices.empty());

  struct Case { int y; int row; };
  // The second and third cases stand on either side of the border between rows 0 and 1. The last
  // one is the table's bottom line, where a click must end on the last row.
  for (const Case& c : {Case{100 + ih + 1, 0}, Case{100 + 2 * ih - 1, 0}, Case{100 + 2 * ih + 1, 1},
                        Case{229, 2}}) {
    click(100, c.y);
    EXPECT_EQ(t->getSelected(), c.row) << c.y;
  }
  // Both start at 7, a value no result here has, so an output that was left unwritten would show.
  int row = 7, column = 7;
  t->getRowColumn(20, 100 + 2 * ih + 1, row, column);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 0);
  t->getRowColumn(300, 100 + 4 * ih + 1, row, column);  // past the rows and the columns
  EXPECT_EQ(row, -1);
  // The two outputs treat a point outside differently: the row becomes -1, but the column stays at
  // the last one.
  EXPECT_EQ(column, 0);

  // The same row again, then another one.
  parent->notices.clear();
  // The loop above left row 2 selected, so the first click is a real change and only the second
  // one finds its row already chosen.
  click(100, 100 + ih + 1);
  click(100, 100 + ih + 1);
  EXPECT_EQ(parent->kinds(), (std::vector<int>{EGEK_TABLE_CHANGED, EGEK_TABLE_SELECTED_AGAIN}));
}

// The zone reaches from 3 pixels left of the edge to 2 pixels right of it. The four positions are
// the last one outside and the first one inside on each side.
TEST_F(TableTest, ColumnEdgeZoneResizesDownToTheNameWidth) {
  // One column whose right edge lies at x 200: the table's left edge 10, plus 1, plus 189.
  for (int x : {196, 197, 202, 203}) {
    CGUITable* t = table(1);
    t->setColumnWidth(0, 189);
    gui()->drawAll();
    mouse(x, 105, EMIK_PRIMARY_PRESSED);
    mouse(x + 30, 105, EMIK_MOVED);
    mouse(x + 30, 105, EMIK_PRIMARY_RELEASED);
    // Inside the zone the drag of 30 is added to the width, 189 + 30 = 219; outside it the width
    // must not move at all.
    EXPECT_EQ(t->getColumnWidth(0), x >= 197 && x <= 202 ? 219u : 189u) << x;
    // The next table takes the same rectangle, so this one has to go or two tables would lie under
    // the pointer.
    t->remove();
  }
  CGUITable* t = table(1);
  t->setColumnWidth(0, 189);
  gui()->drawAll();
  mouse(200, 100 + t->getItemHeight(), EMIK_PRIMARY_PRESSED);  // the strip's bottom line still grabs
  // The drag goes 180 to the left, which would leave 189 - 180 = 9 pixels. That is less than the
  // name and its padding need, so the width stops at that minimum.
  mouse(20, 105, EMIK_MOVED);
  mouse(20, 105, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(t->getColumnWidth(0), static_cast<unsigned int>(nameWidth(L"C0") + 10));
  // Narrow the columns' resizing off: the edge activates the column instead.
  t->setResizableColumns(false);
  t->setColumnWidth(0, 100);
  // With a width of 100 the edge lies at 11 + 100 = 111, so this press would grab it if resizing
  // were still on.
  mouse(110, 105, EMIK_PRIMARY_PRESSED);
  mouse(150, 105, EMIK_MOVED);
  EXPECT_EQ(t->getColumnWidth(0), 100u);
}

TEST_F(TableTest, HeaderActivationOrdersTheRowsAndTheSelectionFollows) {
  CGUITable* t = table(2, 3);
  const wchar_t* texts[] = {L"b", L"a", L"ab"};
  for (unsigned int r = 0; r < 3; ++r) t->setCellText(r, 1, texts[r]);
  for (unsigned int r = 0; r < 3; ++r) t->setCellText(r, 0, std::to_wstring(r).c_str());
  t->setColumnOrdering(1, ECOL_ORDER_ASCEND_DESCEND);
  gui()->drawAll();
  click(100, 230);  // the last row, "ab"
  ASSERT_EQ(t->getSelected(), 2);
  parent->notices.clear();

  // Ten pixels past the divider is clear of the resize zone, so the press activates the column
  // instead of starting a drag.
  const int second = 11 + static_cast<int>(t->getColumnWidth(0)) + 10;  // inside column 1's header
  click(second, 105);
  EXPECT_EQ(t->getActiveColumn(), 1);
  EXPECT_EQ(t->getActiveColumnOrdering(), EORD_ASCENDING);
  std::vector<std::wstring> order;
  for (unsigned int r = 0; r < 3; ++r) order.push_back(t->getCellText(r, 1));
  EXPECT_EQ(order, (std::vector<std::wstring>{L"a", L"ab", L"b"}));
  // The selection is an index, so ordering has to rewrite it: "ab" went from row 2 to row 1.
  EXPECT_EQ(t->getSelected(), 1);  // "ab" moved with its row
  EXPECT_EQ(parent->count(EGEK_TABLE_HEADER_CHANGED), 1);

  // A click on the column that is already active turns its order round. "ab" is the middle text
  // both ways, so its index stays 1.
  click(second, 105);
  EXPECT_EQ(t->getActiveColumnOrdering(), EORD_DESCENDING);
  order.clear();
  for (unsigned int r = 0; r < 3; ++r) order.push_back(t->getCellText(r, 1));
  EXPECT_EQ(order, (std::vector<std::wstring>{L"b", L"ab", L"a"}));
  EXPECT_STREQ(t->getCellText(1, 1), L"ab");
  EXPECT_EQ(t->getSelected(), 1);
  EXPECT_EQ(parent->count(EGEK_TABLE_HEADER_CHANGED), 1);  // the same column: no change

  // A custom column tells the parent at once and leaves the rows.
  t->setColumnOrdering(0, ECOL_ORDER_CUSTOM);
  parent->notices.clear();
  EXPECT_TRUE(t->setActiveColumn(0, true));
  // Two notices, where activating column 1 gave one: the custom ordering sends its own besides the
  // one for the changed column.
  EXPECT_EQ(parent->count(EGEK_TABLE_HEADER_CHANGED), 2);
  EXPECT_EQ(t->getActiveColumnOrdering(), EORD_NONE);
  EXPECT_FALSE(t->setActiveColumn(2, true));
}

// Column 1 holds each row's first index as a tag, so rows with equal keys can still be told apart
// after ordering.
TEST_F(TableTest, EqualTextsKeepTheirOrderAsTheBubbleSortLeavesThem) {
  CGUITable* t = table(2, 6);
  const wchar_t* keys[] = {L"x", L"b", L"x", L"\U0001F600", L"b", L""};
  for (unsigned int r = 0; r < 6; ++r) {
    t->setCellText(r, 0, keys[r]);
    t->setCellText(r, 1, std::to_wstring(r).c_str());
  }
  // The second swap undoes the first, so ordering starts from tags 0 to 5.
  t->swapRows(0, 5);
  t->swapRows(0, 5);
  t->orderRows(0, EORD_ASCENDING);
  std::vector<std::wstring> tags;
  for (unsigned int r = 0; r < 6; ++r) tags.push_back(t->getCellText(r, 1));
  // The empty text comes first and the emoji last, after "x". The equal pairs keep their order: 1
  // before 4, 0 before 2.
  EXPECT_EQ(tags, (std::vector<std::wstring>{L"5", L"1", L"4", L"0", L"2", L"3"}));
  t->orderRows(0, EORD_DESCENDING);
  tags.clear();
  for (unsigned int r = 0; r < 6; ++r) tags.push_back(t->getCellText(r, 1));
  // This is not the ascending list reversed, which would be 3, 2, 0, 4, 1, 5. Equal keys stay as
  // the ascending pass left them.
  EXPECT_EQ(tags, (std::vector<std::wstring>{L"3", L"0", L"2", L"1", L"4", L"5"}));
}

TEST_F(TableTest, CellsAreShortenedWithDots) {
  CGUITable* t = table(1, 1);
  t->setColumnWidth(0, 250);
  t->setCellText(0, 0, L"abcde\nfghij");
  // The line feed cuts the text, and since all of "abcde" would fit beside the dots, only the dots
  // are shown.
  EXPECT_STREQ(t->getBrokenText(0, 0), L"...");
  t->setCellText(0, 0, L"short");
  EXPECT_STREQ(t->getBrokenText(0, 0), L"short");
  // A column just wider than the padding and the dots: nothing of a long text fits.
  IGUIFont* font = gui()->getSkin()->getFont();
  const int dots = font->getDimension(L"...").Width;
  const std::wstring longText(40, L'W');
  // Room for the paddings, the dots and two letters, far too little for forty.
  t->setColumnWidth(0, static_cast<unsigned int>(10 + dots + font->getDimension(L"WW").Width));
  t->setCellText(0, 0, longText.c_str());
  const std::wstring shown = t->getBrokenText(0, 0);
  // Stops the test on a shorter text, where size() - 3 would wrap round to a huge position and
  // substr would throw.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
  EXPECT_LT(shown.size(), longText.size());
}

TEST_F(TableTest, RowsNeedingTheVerticalBarBringTheHorizontalOne) {
  const int s = gui()->getSkin()->getSize(EGDS_SCROLLBAR_SIZE);
  CGUITable* t = table(1);
  t->setColumnWidth(0, 299);  // just the available width of the 300 wide table
  EXPECT_FALSE(t->getHorizontalScrollBar()->isVisible());
  for (unsigned int r = 0; r < 20; ++r) t->addRow(r);
  EXPECT_TRUE(t->getVerticalScrollBar()->isVisible());
  EXPECT_TRUE(t->getHorizontalScrollBar()->isVisible());
  // The vertical bar takes s from the 299 available, so the column no longer fits and exactly s
  // pixels are left to scroll.
  EXPECT_EQ(t->getHorizontalScrollBar()->getMax(), 299 - (299 - s));
  EXPECT_EQ(t->getVerticalScrollBar()->getRelativePosition(), core::rect<int>(300 - s, 1, 299, 129 - s));
  EXPECT_EQ(t->getHorizontalScrollBar()->getRelativePosition(), core::rect<int>(1, 130 - s, 299 - s, 129));
  const int ih = t->getItemHeight();
  // The range counts pixels, not rows: the height of all rows less the space below the header. An
  // item height of 16 would give 320 - 112 = 208.
  EXPECT_EQ(t->getVerticalScrollBar()->getMax(), 20 * ih - (130 - ih - 2));

  // The wheel moves the vertical bar by ten per step.
  gui()->drawAll();
  click(100, 100 + ih + 1);  // the focus
  EXPECT_EQ(t->getSelected(), 0);
  t->getVerticalScrollBar()->setPos(30);
  mouse(100, 150, EMIK_WHEEL, 1.0f);
  EXPECT_EQ(t->getVerticalScrollBar()->getPos(), 20);
  // Scrolled rows: the row under the pointer counts from the bar's position.
  click(100, 100 + ih + 1);
  // The click is on the first line below the header, so the scrolled 20 pixels alone decide the
  // row; an item height of 16 gives row 1.
  EXPECT_EQ(t->getSelected(), 20 / ih);
  t->clearRows();
  EXPECT_FALSE(t->getVerticalScrollBar()->isVisible());
  EXPECT_EQ(t->getVerticalScrollBar()->getPos(), 0);
}

TEST_F(TableTest, AttributesSaveColumnsAndCellsAndReadOnlyTheEntriesPresent) {
  CGUITable* t = table(2, 1);
  t->setColumnWidth(0, 200);
  t->setCellText(0, 0, L"Zürich", video::SColor(255, 1, 2, 3));
  t->setCellText(0, 1, L"\U0001F600 two");
  t->setColumnOrdering(1, ECOL_ORDER_DESCEND);
  t->setSelectableColumn(true);
  // Selects a row in the source table, so the -1 expected from the copy proves that reading does
  // not carry the selection over.
  click(100, 100 + t->getItemHeight() + 1);
  io::IAttributes* out = m_device->getFileSystem()->createEmptyAttributes(nullptr);
  t->serializeAttributes(out, nullptr);
  for (const char* name : {"Column0name", "Column1name", "Column1OrderingMode", "Row0cell0text", "Row0cell1text",
                           "Row0cell1color"})
    EXPECT_TRUE(out->existsAttribute(name)) << name;
  EXPECT_STREQ(out->getEnum("Column1OrderingMode"), "descend");
  EXPECT_STREQ(out->getEnum("CurrentOrdering"), "ascending");  // the literal at value 0

  CGUITable* copy = table(0);
  copy->deserializeAttributes(out, nullptr);
  EXPECT_EQ(copy->getColumnCount(), 2);
  EXPECT_EQ(copy->getRowCount(), 1);
  EXPECT_STREQ(copy->getCellText(0, 0), L"Zürich");
  EXPECT_STREQ(copy->getCellText(0, 1), L"\U0001F600 two");
  EXPECT_EQ(copy->getCellColor(0, 0), video::SColor(255, 1, 2, 3));
  EXPECT_EQ(copy->getColumnOrdering(1), ECOL_ORDER_DESCEND);
  EXPECT_EQ(copy->getColumnWidth(1), t->getColumnWidth(1));
  EXPECT_EQ(copy->getSelected(), -1);
  EXPECT_EQ(copy->getActiveColumn(), -1);
  EXPECT_STREQ(copy->getBrokenText(0, 0), L"Zürich");

  // Counts far beyond the entries make nothing.
  out->setAttribute("ColumnCount", 1000000000);
  out->setAttribute("RowCount", 1000000000);
  copy->deserializeAttributes(out, nullptr);
  // The copy already held these columns and this row, so reading again replaces the content rather
  // than adding to it.
  EXPECT_EQ(copy->getColumnCount(), 2);
  EXPECT_EQ(copy->getRowCount(), 1);
  out->drop();
}

TEST_F(TableTest, GuiFileIsWellFormedAndLoadsAndSavesToTheSameBytes) {
  kestrtest::TempDataFolder data;
  CGUITable* t = table(2, 2);
  t->setCellText(1, 1, L"b<&>\"");
  ASSERT_TRUE(gui()->saveGUI("table.xml", t));
  const std::vector<unsigned char> first = data.read("table.xml");
  // The outside check runs only where both tools are installed; the comparison of the saved bytes
  // below does not depend on them.
  if (!kestrtest::findProgram("xmllint").empty() && !kestrtest::findProgram("iconv").empty()) {
    for (const char* path : {"//*[@name='Column0name']", "//*[@name='Row0cell0text']",
                             "//*[@name='Row1cell1text']"})
      EXPECT_EQ(kestrtest::runCommand("iconv -f UTF-32 -t UTF-8 " + kestrtest::shellQuote(data.file("table.xml")) +
                                      " | xmllint --xpath \"" + path + "\" - >/dev/null"),
                0)
          << path;
  }
  // With the original gone, the loaded table must be the parent's only child, which the next
  // checks rely on.
  t->remove();
  ASSERT_TRUE(gui()->loadGUI("table.xml", parent));
  ASSERT_EQ(parent->getChildren().size(), 1u);
  ASSERT_EQ(parent->getChildren().front()->getType(), EGUIET_TABLE);
  CGUITable* loaded = static_cast<CGUITable*>(parent->getChildren().front());
  EXPECT_STREQ(loaded->getCellText(1, 1), L"b<&>\"");
  ASSERT_TRUE(gui()->saveGUI("again.xml", loaded));
  EXPECT_EQ(data.read("again.xml"), first);
}

TEST_F(TableTest, WithoutASkinNothingIsMeasuredOrDrawn) {
  // Taken away before the table is made, so the constructor and the column measuring also run
  // without a font.
  gui()->setSkin(nullptr);
  CGUITable* t = table(1, 3);
  EXPECT_EQ(t->getItemHeight(), 0);
  EXPECT_EQ(t->getColumnWidth(0), 25u);  // the caption measures 0 without a font
  t->setCellText(0, 0, L"abc\ndef");
  EXPECT_STREQ(t->getBrokenText(0, 0), L"");
  gui()->drawAll();
  // With an item height of 0 no row can be worked out from a position, so the click and the wheel
  // must leave the table as it is.
  click(100, 150);
  mouse(100, 150, EMIK_WHEEL, -2.0f);
  int row = 5, column = 5;
  t->getRowColumn(100, 150, row, column);
  // Still the preset value: without a height the outputs are not written at all, unlike the -1 for
  // a point past the rows.
  EXPECT_EQ(row, 5);
  EXPECT_EQ(t->getSelected(), -1);
}
