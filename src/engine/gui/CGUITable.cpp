/*
 * Keeps the data and measurements of a table: a list of columns, and rows whose cell at index i
 * belongs to column i. Column edits are repeated in the rows to keep that match, and each cell
 * holds its full text beside a version cut to the column width. Changes to rows or columns pass
 * through recalculateHeights or recalculateWidths, which update the totals and let checkScrollbars
 * show, size and place the two bars. The font taken in recalculateHeights is what captions and row
 * heights are measured with, so it must be fetched before widths mean anything. Header changes are
 * reported to the parent.
 */
#include "gui/CGUITable.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace gui {

// The closing null lets a reader walk each list without a count, so it must stay last.
const char* const GUIColumnOrderingNames[] = {"none", "custom", "ascend", "descend", "ascend_descend", nullptr};
const char* const GUIOrderingModeNames[] = {"ascending", "descending", nullptr};

namespace {

// Totals are summed in 64 bits and limited here, so 3000000000 becomes 2147483647 and does not
// wrap to a negative size.
int clampToInt(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }

// Code point by code point as unsigned values; a prefix orders first.
bool orderedBefore(const core::stringw& a, const core::stringw& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // wchar_t is signed on some platforms; the casts give the same order on all of them. By code,
    // "Z" (90) comes before "a" (97), so the order is case sensitive.
    const uint32_t ca = static_cast<uint32_t>(a[i]), cb = static_cast<uint32_t>(b[i]);
    if (ca != cb) return ca < cb;
  }
  return a.size() < b.size();
}

}  // namespace

// Font starts out null and ItemHeight 0; both are filled by the closing refreshControls, which
// also replaces the bars' placeholder rectangles when a bar is needed.
CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
                     bool clip, bool drawBack, bool moveOverSelect)
    : IGUITable(environment, parent, id, rectangle),
      Font(nullptr),
      VerticalScrollBar(nullptr),
      HorizontalScrollBar(nullptr),
      Clip(clip),
      DrawBack(drawBack),
      MoveOverSelect(moveOverSelect),
      Selecting(false),
      CurrentResizedColumn(-1),
      ResizeStart(0),
      ResizableColumns(true),
      SelectColumn(false),
      ItemHeight(0),
      TotalItemHeight(0),
      TotalItemWidth(0),
      Selected(-1),
      SelectedColumn(0),
      CellHeightPadding(2),
      CellWidthPadding(5),
      ActiveTab(-1),
      CurrentOrdering(EORD_NONE),
      DrawFlags(ETDF_ROW_LINES | ETDF_COLUMN_LINES | ETDF_SELECTED_ROW) {
  if (Environment) {
    const core::rect<int> r(0, 0, 100, 100);
    VerticalScrollBar = Environment->addScrollBar(false, r, this, -1);
    HorizontalScrollBar = Environment->addScrollBar(true, r, this, -1);
  }
  for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar}) {
    if (!bar) continue;
    // The table keeps its own reference to each bar and drops it in the destructor.
    bar->grab();
    bar->setNotClipped(false);
    bar->setSubElement(true);
  }
  refreshControls();
}

CGUITable::~CGUITable() {
  if (VerticalScrollBar) VerticalScrollBar->drop();
  if (HorizontalScrollBar) HorizontalScrollBar->drop();
  if (Font) Font->drop();
}

unsigned int CGUITable::nameWidth(const core::stringw& name) const {
  // Without a font a caption measures 0.
  if (!Font) return 0;
  // A negative measurement would turn into a huge unsigned width, so it is raised to 0 first.
  return static_cast<unsigned int>(std::max(0, Font->getDimension(name.c_str()).Width));
}

// Inserts before columnIndex, or appends when the index is negative or past the end. A caption 40
// wide gives 40 + 2 * 5 + 15 = 65 with the default padding.
void CGUITable::addColumn(const wchar_t* caption, int columnIndex) {
  Column column;
  column.Name = caption ? caption : L"";
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (skin) column.TextColor = skin->getColor(EGDC_BUTTON_TEXT);
  column.Width = nameWidth(column.Name) + 2u * static_cast<unsigned int>(CellWidthPadding) + 15u;
  if (columnIndex >= 0 && static_cast<std::size_t>(columnIndex) < Columns.size()) {
    Columns.insert(Columns.begin() + columnIndex, column);
    // Existing rows get an empty cell at the same index; without it the cells to the right would
    // slide under the wrong columns.
    for (Row& row : Rows) row.Items.insert(row.Items.begin() + columnIndex, Cell());
  } else {
    Columns.push_back(column);
    for (Row& row : Rows) row.Items.push_back(Cell());
  }
  if (ActiveTab == -1) ActiveTab = 0;
  recalculateWidths();
}

void CGUITable::removeColumn(unsigned int columnIndex) {
  if (columnIndex >= Columns.size()) return;
  Columns.erase(Columns.begin() + columnIndex);
  for (Row& row : Rows)
    if (columnIndex < row.Items.size()) row.Items.erase(row.Items.begin() + columnIndex);
  // The active index survives only if it lies left of the removed column; otherwise the first
  // column becomes active, or -1 when none is left. With column 2 active, removing 3 keeps 2,
  // while removing 1 gives 0.
  if (ActiveTab >= static_cast<int>(columnIndex)) ActiveTab = Columns.empty() ? -1 : 0;
  recalculateWidths();
}

// Makes a column active and, if asked, sorts by that column's own ordering mode. An index out of
// range changes nothing and returns false. Sorting is done before the closing event, so a listener
// finds the rows already in their new order.
bool CGUITable::setActiveColumn(int index, bool doOrder) {
  if (index < 0 || static_cast<std::size_t>(index) >= Columns.size()) return false;
  const bool changed = ActiveTab != index;
  ActiveTab = index;
  if (doOrder) {
    switch (Columns[index].OrderingMode) {
      case ECOL_ORDER_NONE:
        CurrentOrdering = EORD_NONE;
        break;
      case ECOL_ORDER_CUSTOM:
        CurrentOrdering = EORD_NONE;
        // The table does not sort such a column itself. ActiveTab is already set, so the listener
        // can tell which column to order by.
        notify(EGEK_TABLE_HEADER_CHANGED);
        break;
      case ECOL_ORDER_ASCEND:
        CurrentOrdering = EORD_ASCENDING;
        break;
      case ECOL_ORDER_DESCEND:
        CurrentOrdering = EORD_DESCENDING;
        break;
      case ECOL_ORDER_ASCEND_DESCEND:
        // The toggle works from the table's last ordering: starting from none it gives ascending,
        // then descending, then ascending again.
        CurrentOrdering = CurrentOrdering == EORD_ASCENDING ? EORD_DESCENDING : EORD_ASCENDING;
        break;
      default:
        CurrentOrdering = EORD_NONE;
        break;
    }
    // With EORD_NONE this returns without moving a row.
    orderRows(ActiveTab, CurrentOrdering);
  }
  if (changed) notify(EGEK_TABLE_HEADER_CHANGED);
  return true;
}

void CGUITable::setColumnWidth(unsigned int columnIndex, unsigned int width) {
  if (columnIndex >= Columns.size()) return;
  // A column cannot become narrower than its caption plus padding: with a caption 40 wide and
  // padding 5, a request for 30 yields 50.
  const unsigned int least = nameWidth(Columns[columnIndex].Name) + 2u * static_cast<unsigned int>(CellWidthPadding);
  Columns[columnIndex].Width = std::max(width, least);
  for (Row& row : Rows) {
    if (columnIndex >= row.Items.size()) continue;
    Cell& cell = row.Items[columnIndex];
    // The cut texts depend on the width, so each cell of the column is cut anew from its full
    // text.
    breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
  }
  recalculateWidths();
}

void CGUITable::setColumnOrdering(unsigned int columnIndex, EGUI_COLUMN_ORDERING mode) {
  // Only stores the mode; rows move when setActiveColumn is next called with doOrder.
  if (columnIndex < Columns.size()) Columns[columnIndex].OrderingMode = mode;
}

unsigned int CGUITable::getColumnWidth(unsigned int columnIndex) const {
  return columnIndex < Columns.size() ? Columns[columnIndex].Width : 0;
}

EGUI_COLUMN_ORDERING CGUITable::getColumnOrdering(unsigned int columnIndex) const {
  return columnIndex < Columns.size() ? Columns[columnIndex].OrderingMode : ECOL_ORDER_NONE;
}

const wchar_t* CGUITable::getColumnName(unsigned int columnIndex) const {
  // The pointer leads into the column's own string, so it should not be kept across changes to the
  // columns. An invalid index gives null, not an empty name.
  return columnIndex < Columns.size() ? Columns[columnIndex].Name.c_str() : nullptr;
}

// Inserts before rowIndex, and an index equal to the row count appends. A larger index adds
// nothing, yet is returned just the same, so the result does not tell whether a row was added.
unsigned int CGUITable::addRow(unsigned int rowIndex) {
  if (rowIndex > Rows.size()) return rowIndex;
  Row row;
  // A new row starts with one cell per column, which setCellText needs to accept the index.
  row.Items.resize(Columns.size());
  if (rowIndex == Rows.size())
    Rows.push_back(std::move(row));
  else
    Rows.insert(Rows.begin() + rowIndex, std::move(row));
  recalculateHeights();
  return rowIndex;
}

void CGUITable::removeRow(unsigned int rowIndex) {
  if (rowIndex >= Rows.size()) return;
  Rows.erase(Rows.begin() + rowIndex);
  // Keeps the selection within the remaining rows: with 3 rows and row 2 selected, a removal
  // leaves 1 selected, and removing the only row leaves -1.
  if (Selected > static_cast<int>(Rows.size()) - 1) Selected = static_cast<int>(Rows.size()) - 1;
  recalculateHeights();
}

void CGUITable::clearRows() {
  Rows.clear();
  if (VerticalScrollBar) VerticalScrollBar->setPos(0);
  recalculateHeights();
}

void CGUITable::swapRows(unsigned int rowIndexA, unsigned int rowIndexB) {
  if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size()) return;
  std::swap(Rows[rowIndexA], Rows[rowIndexB]);
  // The selection follows the row's content, not its position. The total height is unchanged, so
  // the bars need no update.
  if (Selected == static_cast<int>(rowIndexA))
    Selected = static_cast<int>(rowIndexB);
  else if (Selected == static_cast<int>(rowIndexB))
    Selected = static_cast<int>(rowIndexA);
}

// Sorts rows by the full text of one column, with -1 standing for the active column. Without a
// valid mode, or with fewer than two rows, nothing happens.
void CGUITable::orderRows(int columnIndex, EGUI_ORDERING_MODE mode) {
  if (columnIndex == -1) columnIndex = ActiveTab;
  if (columnIndex < 0) return;
  if (mode != EORD_ASCENDING && mode != EORD_DESCENDING) return;
  if (Rows.size() < 2) return;
  const std::size_t column = static_cast<std::size_t>(columnIndex);
  // Stands in for the text of a row that has no cell in this column. It is static because the
  // lambda returns a reference to it.
  static const core::stringw none;
  auto text = [&](std::size_t r) -> const core::stringw& {
    return column < Rows[r].Items.size() ? Rows[r].Items[column].Text : none;
  };
  // A bubble sort swaps a pair only when the later row strictly orders first, so equal
  // texts keep their order: a stable sort gives the same rows in the same places.
  std::vector<std::size_t> order(Rows.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  // Indices are sorted and the rows left in place, so that the selection can be traced afterwards.
  // Descending order swaps the comparison's arguments; reversing an ascending result would also
  // reverse rows with equal texts.
  if (mode == EORD_ASCENDING)
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return orderedBefore(text(a), text(b)); });
  else
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return orderedBefore(text(b), text(a)); });
  std::vector<Row> sorted;
  sorted.reserve(Rows.size());
  int selected = Selected;
  for (std::size_t i = 0; i < order.size(); ++i) {
    // For texts c, a, b in ascending order the index list is 1, 2, 0, so a selection on row 0 ends
    // on row 2. The result goes into a separate variable because the comparison still needs the
    // old index.
    if (static_cast<int>(order[i]) == Selected) selected = static_cast<int>(i);
    sorted.push_back(std::move(Rows[order[i]]));
  }
  Rows.swap(sorted);
  Selected = selected;
}

void CGUITable::setCellText(unsigned int rowIndex, unsigned int columnIndex, const wchar_t* text) {
  // The column is checked as well as the cell, because the cut below reads the column's width.
  if (rowIndex >= Rows.size() || columnIndex >= Rows[rowIndex].Items.size() || columnIndex >= Columns.size()) return;
  Cell& cell = Rows[rowIndex].Items[columnIndex];
  cell.Text = text ? text : L"";
  breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // This overload resets the cell to the skin's text colour, replacing one set earlier through
  // setCellColor; the overload with a colour keeps the caller's choice.
  if (skin) cell.Color = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITable::setCellText(unsigned int rowIndex, unsigned int columnIndex, const wchar_t* text,
                            video::SColor color) {
  if (rowIndex >= Rows.size() || columnIndex >= Rows[rowIndex].Items.size() || columnIndex >= Columns.size()) return;
  Cell& cell = Rows[rowIndex].Items[columnIndex];
  cell.Text = text ? text : L"";
  breakText(cell.Text, cell.BrokenText, Columns[columnIndex].Width);
  cell.Color = color;
}

void CGUITable::setCellData(unsigned int rowIndex, unsigned int columnIndex, void* data) {
  if (rowIndex < Rows.size() && columnIndex < Rows[rowIndex].Items.size()) Rows[rowIndex].Items[columnIndex].Data = data;
}

void CGUITable::setCellColor(unsigned int rowIndex, unsigned int columnIndex, video::SColor color) {
  if (rowIndex < Rows.size() && columnIndex < Rows[rowIndex].Items.size())
    Rows[rowIndex].Items[columnIndex].Color = color;
}

const wchar_t* CGUITable::getCellText(unsigned int rowIndex, unsigned int columnIndex) const {
  if (rowIndex >= Rows.size() || columnIndex >= Rows[rowIndex].Items.size()) return nullptr;
  return Rows[rowIndex].Items[columnIndex].Text.c_str();
}

const wchar_t* CGUITable::getBrokenText(unsigned int rowIndex, unsigned int columnIndex) const {
  if (rowIndex >= Rows.size() || columnIndex >= Rows[rowIndex].Items.size()) return nullptr;
  // This is the text as last cut by setCellText or setColumnWidth, not one computed on request.
  return Rows[rowIndex].Items[columnIndex].BrokenText.c_str();
}

video::SColor CGUITable::getCellColor(unsigned int rowIndex, unsigned int columnIndex) const {
  if (rowIndex >= Rows.size() || columnIndex >= Rows[rowIndex].Items.size()) return video::SColor();
  return Rows[rowIndex].Items[columnIndex].Color;
}

void* CGUITable::getCellData(unsigned int rowIndex, unsigned int columnIndex) const {
  if (rowIndex >= Rows.size() || columnIndex >= Rows[rowIndex].Items.size()) return nullptr;
  return Rows[rowIndex].Items[columnIndex].Data;
}

void CGUITable::clear() {
  Rows.clear();
  Columns.clear();
  if (VerticalScrollBar) VerticalScrollBar->setPos(0);
  if (HorizontalScrollBar) HorizontalScrollBar->setPos(0);
  recalculateHeights();
  recalculateWidths();
}

// The position is updated first because checkScrollbars reads AbsoluteRect. Hiding the bars
// beforehand makes the next check treat a needed bar as newly shown, which puts its position back
// to 0.
void CGUITable::refreshControls() {
  updateAbsolutePosition();
  if (VerticalScrollBar) VerticalScrollBar->setVisible(false);
  if (HorizontalScrollBar) HorizontalScrollBar->setVisible(false);
  recalculateHeights();
  recalculateWidths();
}

void CGUITable::recalculateHeights() {
  TotalItemHeight = 0;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
  // The row height is measured only when the skin's font differs from the held one. With a letter
  // height of 14 and padding 2 a row is 18 high, so 10 rows give 180. Without a font both heights
  // are 0.
  if (font != Font) {
    if (Font) Font->drop();
    Font = font;
    if (Font) Font->grab();
    ItemHeight = 0;
    if (Font) ItemHeight = clampToInt(Font->getDimension(L"A").Height + 2LL * CellHeightPadding);
  }
  TotalItemHeight = clampToInt(static_cast<long long>(ItemHeight) * static_cast<long long>(Rows.size()));
  checkScrollbars();
}

void CGUITable::recalculateWidths() {
  long long total = 0;
  for (const Column& column : Columns) total += column.Width;
  TotalItemWidth = clampToInt(total);
  checkScrollbars();
}

// Decides which bars are needed, how far they scroll and where they sit. Without a skin or one of
// the bars it leaves them as they are. Both are hidden first, so the later visibility tests
// reflect this run's decisions alone.
void CGUITable::checkScrollbars() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!VerticalScrollBar || !HorizontalScrollBar || !skin) return;
  const long long s = skin->getSize(EGDS_SCROLLBAR_SIZE);
  const bool wasHorizontal = HorizontalScrollBar->isVisible();
  const bool wasVertical = VerticalScrollBar->isVisible();
  HorizontalScrollBar->setVisible(false);
  VerticalScrollBar->setVisible(false);

  const core::rect<int>& a = AbsoluteRect;
  const long long width = static_cast<long long>(a.LowerRightCorner.X) - a.UpperLeftCorner.X - 1;
  // Besides the border, one further ItemHeight is taken off the room for rows: a table 100 high
  // with rows of 18 leaves 80.
  long long height = static_cast<long long>(a.LowerRightCorner.Y) - a.UpperLeftCorner.Y - ItemHeight - 2;
  if (TotalItemWidth > width) {
    HorizontalScrollBar->setVisible(true);
    HorizontalScrollBar->setMax(clampToInt(TotalItemWidth - width));
    // A horizontal bar takes room from the rows. With 80 left and a bar size of 16, four rows of
    // 18 (72) no longer fit into 64, so a vertical bar with maximum 8 follows.
    height -= s;
  }
  if (TotalItemHeight > height) {
    VerticalScrollBar->setVisible(true);
    VerticalScrollBar->setMax(clampToInt(TotalItemHeight - height));
    // The reverse case: the vertical bar narrows the view. For a table 200 wide, columns of 190
    // fit into 199 but not into 183, so the horizontal bar appears with maximum 7.
    if (!HorizontalScrollBar->isVisible() && TotalItemWidth > width - s) {
      HorizontalScrollBar->setVisible(true);
      HorizontalScrollBar->setMax(clampToInt(TotalItemWidth - (width - s)));
    }
  }

  const int w = RelativeRect.getWidth(), h = RelativeRect.getHeight(), si = static_cast<int>(s);
  const bool vertical = VerticalScrollBar->isVisible(), horizontal = HorizontalScrollBar->isVisible();
  if (vertical) {
    // Only a bar that was hidden before starts at 0; one already shown keeps its position across
    // recalculations.
    if (!wasVertical) VerticalScrollBar->setPos(0);
    // When both bars show, each stops short of the corner they would share: at 200 by 100 with
    // size 16, the vertical bar ends at y 83, not 99.
    VerticalScrollBar->setRelativePosition(core::rect<int>(w - si, 1, w - 1, horizontal ? h - 1 - si : h - 1));
  }
  if (horizontal) {
    if (!wasHorizontal) HorizontalScrollBar->setPos(0);
    HorizontalScrollBar->setRelativePosition(core::rect<int>(1, h - si, vertical ? w - 1 - si : w - 1, h - 1));
  }
}

void CGUITable::breakText(const core::stringw& text, core::stringw& brokenText, unsigned int cellWidth) {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // Without a skin or a held font brokenText keeps its former value.
  if (!skin || !Font) return;
  IGUIFont* font = skin->getFont(EGDF_DEFAULT);
  if (!font) return;
  // A column narrower than the padding wraps to a huge limit: its texts stay whole.
  const unsigned int maxLength = cellWidth - 2u * static_cast<unsigned int>(CellWidthPadding);
  const int dotsWidth = font->getDimension(L"...").Width;
  // The cast undoes the unsigned wrap: width 4 with padding 5 gives 4294967290, which reads back
  // as -6 and makes this limit negative.
  const long long maxLengthDots = static_cast<long long>(static_cast<int>(maxLength)) - dotsWidth;
  core::stringw line, lineDots;
  unsigned int x = 0;
  bool cut = false;
  for (wchar_t c : text) {
    // A line break ends the kept text and counts as a cut, so nothing after it is used.
    if (c == L'\n') {
      cut = true;
      break;
    }
    const wchar_t one[2] = {c, 0};
    x += static_cast<unsigned int>(font->getDimension(one).Width);
    // The limit itself still fits: at a limit of 40 and characters 10 wide, the fourth reaches 40
    // and is kept, and the fifth causes the cut.
    if (x > maxLength) {
      cut = true;
      break;
    }
    core::stringw longer = line;
    longer += c;
    // Below a negative limit every line is too wide: no need to measure it.
    if (maxLengthDots < 0 || font->getDimension(longer.c_str()).Width > maxLengthDots) lineDots = line;
    line.swap(longer);
  }
  if (cut)
    brokenText = lineDots + L"...";
  else
    brokenText = line;
}

// Tells the parent about a change, naming this table as the caller; without a parent it does
// nothing. The parent's handler runs before this returns and may read the table, so callers set
// ActiveTab and the ordering first.
void CGUITable::notify(int kind) {
  if (!Parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = kind;
  Parent->onEvent(e);
}

}  // namespace gui
}  // namespace strova
