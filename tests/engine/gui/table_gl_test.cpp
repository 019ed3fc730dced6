// Tables drawn on Mesa and read back with glReadPixels, driven by pointer events through the
// device's run loop: the header and the rows where the geometry puts them, the selected row's
// band over exactly its row (and moved by a click), the column divider following a drag in
// the resize zone, and shortened cell texts kept inside their cells. The outside reference
// is the skin, the font and the driver drawing the same parts at the expected places.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GuiGLFixture.h"
#include "WidgetFixture.h"
#include "gui/CGUITable.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {
namespace test {
namespace {

// The table at (10, 8)-(130, 92) on a 160 x 100 screen, two columns of 70 and 80 and eight
// rows: both bars are needed.
class TableGLTest : public GuiGLFixture {
 protected:
  TableGLTest() {
    m_screenWidth = 160;
    m_screenHeight = 100;
  }
  void SetUp() override {
    GuiGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    m_device->setGUIEnvironment(m_gui);
    skin = m_gui->getSkin();
    font = skin->getFont(EGDF_DEFAULT);
    ASSERT_NE(font, nullptr);
    parent = new CRecordingParent(m_gui, m_gui->getRootGUIElement(), core::rect<int>(0, 0, 160, 100));
    parent->drop();
    table = static_cast<CGUITable*>(m_gui->addTable(core::rect<int>(10, 8, 130, 92), parent, -1, true));
    table->addColumn(L"Name");
    table->addColumn(L"Value");
    table->setColumnWidth(0, 70);
    table->setColumnWidth(1, 80);
    for (unsigned int r = 0; r < 8; ++r) {
      table->addRow(r);
      table->setCellText(r, 0, (L"row" + std::to_wstring(r)).c_str());
      table->setCellText(r, 1, std::to_wstring(r * 11).c_str());
    }
    ASSERT_TRUE(table->getVerticalScrollBar()->isVisible());
    ASSERT_TRUE(table->getHorizontalScrollBar()->isVisible());
    ih = table->getItemHeight();
    s = skin->getSize(EGDS_SCROLLBAR_SIZE);
    ASSERT_GT(ih, font->getDimension(L"A").Height);
    // The table area, the header's bottom and the client area below it.
    area = core::rect<int>(11, 9, 130 - s, 92 - s);
    headerBottom = area.UpperLeftCorner.Y + ih;
    client = core::rect<int>(11, headerBottom + 1, area.LowerRightCorner.X, area.LowerRightCorner.Y);
    ASSERT_GT(client.LowerRightCorner.Y, rowTop(3) + ih);  // three whole rows show
  }
  void TearDown() override {
    if (m_device) m_device->setGUIEnvironment(nullptr);
    GuiGLFixture::TearDown();
  }

  int rowTop(int r) const { return headerBottom + 1 + r * ih; }
  core::rect<int> row(int r) const {
    return core::rect<int>(11, rowTop(r), 11 + static_cast<int>(table->getTotalItemWidth()), rowTop(r) + ih);
  }
  // The rectangle a cell's text is drawn in, from the column's start.
  core::rect<int> cell(int r, int start, int width) const {
    return core::rect<int>(start + 5, rowTop(r), start + width - 5, rowTop(r) + ih);
  }
  std::vector<uint8_t> frame(const std::function<void()>& draw) { return frame2D(true, draw); }
  std::vector<uint8_t> frameOfGui() {
    return frame([&] { m_gui->drawAll(); });
  }
  void mouse(int x, int y, EMOUSE_INPUT_KIND kind) {
    SEvent e = SEvent();
    e.Kind = EEK_MOUSE_INPUT;
    e.MouseEvent.X = x;
    e.MouseEvent.Y = y;
    e.MouseEvent.EventType = kind;
    m_device->postEventFromUser(e, true);
    m_device->run();
  }
  void click(int x, int y) {
    mouse(x, y, EMIK_PRIMARY_PRESSED);
    mouse(x, y, EMIK_PRIMARY_RELEASED);
  }
  // Every pixel the same except where skip says; the first difference is named.
  ::testing::AssertionResult same(const std::vector<uint8_t>& drawn, const std::vector<uint8_t>& expected,
                                  const std::function<bool(int, int)>& skip = nullptr) const {
    if (drawn.size() != expected.size()) return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < m_screenHeight; ++y)
      for (int x = 0; x < m_screenWidth; ++x) {
        if (skip && skip(x, y)) continue;
        for (int c = 0; c < 4; ++c) {
          const size_t i = (static_cast<size_t>(y) * m_screenWidth + x) * 4 + c;
          if (drawn[i] != expected[i])
            return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " channel " << c << " is "
                                                 << int(drawn[i]) << ", not " << int(expected[i]);
        }
      }
    return ::testing::AssertionSuccess();
  }
  // The lines of a row that its texts may colour (vertically centred in the row).
  bool inTextLines(int r, int x, int y) const {
    const int top = rowTop(r) + (ih - font->getDimension(L"A").Height) / 2;
    return x >= client.UpperLeftCorner.X && x < client.LowerRightCorner.X && y >= top - 1 &&
           y <= top + font->getDimension(L"A").Height;
  }
  // The table drawn, then the selected row's band drawn by the driver itself over it.
  std::vector<uint8_t> withBand(int r) {
    const int flags = table->getDrawFlags();
    table->setDrawFlags(flags & ~ETDF_SELECTED_ROW);
    const std::vector<uint8_t> expected = frame([&] {
      m_gui->drawAll();
      video::C2DDriver::draw2DRectangle(driver(), skin->getColor(EGDC_HIGH_LIGHT), row(r), &client);
    });
    table->setDrawFlags(flags);
    return expected;
  }

  IGUISkin* skin = nullptr;
  IGUIFont* font = nullptr;
  CRecordingParent* parent = nullptr;
  CGUITable* table = nullptr;
  int ih = 0, s = 0, headerBottom = 0;
  core::rect<int> area, client;
};

TEST_F(TableGLTest, TheHeaderLiesOverTheRowsAndTheBandCoversExactlyTheSelectedRow) {
  table->setDrawFlags(ETDF_ROW_LINES | ETDF_SELECTED_ROW);
  // The header strip: the skin's panes over the columns and the rest, the names and the
  // active column's arrow, inside the sunken frame.
  const std::vector<uint8_t> drawn = frameOfGui();
  const std::vector<uint8_t> header = frame([&] {
    skin->draw3DSunkenPane(table, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, core::rect<int>(10, 8, 130, 92),
                           &table->getAbsoluteClippingRect());
    int start = 11;
    for (unsigned int c = 0; c < 2; ++c) {
      const int end = start + static_cast<int>(table->getColumnWidth(c));
      skin->draw3DButtonPaneStandard(table, core::rect<int>(start, 9, end, headerBottom), &area);
      font->draw(table->getColumnName(c), core::rect<int>(start + 5, 9, end, headerBottom),
                 skin->getColor(EGDC_BUTTON_TEXT), false, true, &area);
      if (c == 0)
        skin->drawIcon(table, EGDI_CURSOR_DOWN, core::position2d<int>(end - 10, 9 + 7), 0, 0, false, &area);
      start = end;
    }
    skin->draw3DButtonPaneStandard(table, core::rect<int>(start, 9, area.LowerRightCorner.X, headerBottom), &area);
  });
  EXPECT_TRUE(same(drawn, header, [&](int x, int y) {
    return !(x >= area.UpperLeftCorner.X && x < area.LowerRightCorner.X && y >= 0 && y < headerBottom);
  }));

  // Row 0 chosen by a click through the run loop, then row 1: each time the band is the
  // driver's rectangle over that row, clipped to the client area, and nothing else changed
  // (the row below keeps its line and its pane). Only the chosen row's texts change colour.
  click(40, rowTop(0) + 1);
  ASSERT_EQ(table->getSelected(), 0);
  EXPECT_EQ(parent->kinds(), (std::vector<int>{EGEK_TABLE_CHANGED}));
  EXPECT_TRUE(same(frameOfGui(), withBand(0), [&](int x, int y) { return inTextLines(0, x, y); }));
  const std::vector<uint8_t> first = frameOfGui();

  click(40, rowTop(1) + 1);
  ASSERT_EQ(table->getSelected(), 1);
  const std::vector<uint8_t> second = frameOfGui();
  EXPECT_TRUE(same(second, withBand(1), [&](int x, int y) { return inTextLines(1, x, y); }));
  // The band left row 0: its top line is the pane again, as in a frame with no band.
  EXPECT_FALSE(same(first, second, [&](int, int y) { return y != rowTop(0); }));
  EXPECT_EQ(parent->kinds(), (std::vector<int>{EGEK_TABLE_CHANGED, EGEK_TABLE_CHANGED}));

  // Rows are counted for the pointer from one line higher than they are drawn: a click on
  // the last line drawn for row 0 chooses row 1 again, and the band stays on row 1.
  click(40, rowTop(1) - 1);
  EXPECT_EQ(table->getSelected(), 1);
  EXPECT_EQ(parent->kinds().back(), EGEK_TABLE_SELECTED_AGAIN);
  EXPECT_TRUE(same(frameOfGui(), second));
}

TEST_F(TableGLTest, TheColumnDividerFollowsADragInTheResizeZone) {
  // Column lines at each column's start, over the client area: the reference draws them with
  // the driver on the table drawn without them.
  auto withLines = [&](int divider) {
    table->setDrawFlags(ETDF_ROW_LINES | ETDF_SELECTED_ROW);
    const std::vector<uint8_t> expected = frame([&] {
      m_gui->drawAll();
      for (int x : {11, divider})
        video::C2DDriver::draw2DRectangle(driver(), skin->getColor(EGDC_3D_SHADOW),
                                          core::rect<int>(x, client.UpperLeftCorner.Y, x + 1, client.LowerRightCorner.Y),
                                          &area);
    });
    table->setDrawFlags(ETDF_ROW_LINES | ETDF_COLUMN_LINES | ETDF_SELECTED_ROW);
    return expected;
  };
  EXPECT_TRUE(same(frameOfGui(), withLines(81)));

  // The first column's right edge at 81: a press 2 left of it grabs, the drag widens by 12.
  mouse(79, 10, EMIK_PRIMARY_PRESSED);
  mouse(91, 10, EMIK_MOVED);
  mouse(91, 10, EMIK_PRIMARY_RELEASED);
  ASSERT_EQ(table->getColumnWidth(0), 82u);
  EXPECT_EQ(table->getSelected(), -1);  // the release in the header chose no row
  const std::vector<uint8_t> moved = frameOfGui();
  EXPECT_TRUE(same(moved, withLines(93)));
  // A press just outside the zone (4 right of the edge) grabs nothing: the header is activated.
  mouse(97, 10, EMIK_PRIMARY_PRESSED);
  mouse(110, 10, EMIK_MOVED);
  mouse(110, 10, EMIK_PRIMARY_RELEASED);
  EXPECT_EQ(table->getColumnWidth(0), 82u);
  EXPECT_EQ(table->getActiveColumn(), 1);
  EXPECT_EQ(parent->count(EGEK_TABLE_HEADER_CHANGED), 1);
}

TEST_F(TableGLTest, ShortenedCellTextsStayInsideTheirCells) {
  table->setDrawFlags(ETDF_ROW_LINES | ETDF_COLUMN_LINES);
  table->setColumnWidth(0, 40);
  ASSERT_EQ(table->getColumnWidth(0), 40u);
  const std::wstring longText(20, L'W');
  // The prefix that leaves room for the dots in the 30 pixels between the paddings.
  const int dots = font->getDimension(L"...").Width;
  std::wstring prefix;
  while (font->getDimension((prefix + L'W').c_str()).Width <= 30 - dots) prefix += L'W';
  struct Case {
    unsigned int row;
    std::wstring text, shown;
  };
  // A line feed ends the line: its start shows with the dots as far as it fits with them
  // (nothing when the whole line fits with them).
  ASSERT_LE(font->getDimension(L"abcd").Width, 30 - dots);
  ASSERT_GT(font->getDimension(L"abcde").Width, 30 - dots);
  ASSERT_LE(font->getDimension(L"abcde").Width, 30);
  const std::vector<Case> cases = {{0, longText, prefix + L"..."},
                                   {1, L"abcde\nfghij", L"abcd..."},
                                   {2, L"ab\ncd", L"..."},
                                   {3, L"ab", L"ab"}};
  for (const Case& c : cases) table->setCellText(c.row, 0, L"");
  // The reference: the table with those cells empty, then the font drawing the shown texts
  // in the cells' rectangles, clipped to the client area.
  const std::vector<uint8_t> expected = frame([&] {
    m_gui->drawAll();
    for (const Case& c : cases)
      font->draw(c.shown.c_str(), cell(static_cast<int>(c.row), 11, 40), skin->getColor(EGDC_BUTTON_TEXT), false, true,
                 &client);
  });
  const std::vector<uint8_t> empty = frameOfGui();
  for (const Case& c : cases) table->setCellText(c.row, 0, c.text.c_str());
  for (const Case& c : cases) EXPECT_EQ(table->getBrokenText(c.row, 0), c.shown);
  const std::vector<uint8_t> drawn = frameOfGui();
  EXPECT_TRUE(same(drawn, expected));
  // Nothing of the texts reaches past the cell's right padding into the next column.
  EXPECT_TRUE(same(drawn, empty, [&](int x, int) { return x < 11 + 40 - 5; }));
  EXPECT_TRUE(same(drawn, empty, [&](int x, int) { return !(x >= 11 && x < 11 + 5); }));  // nor the left one
  EXPECT_FALSE(same(drawn, empty));
}

}  // namespace
}  // namespace test
}  // namespace gui
}  // namespace strova
