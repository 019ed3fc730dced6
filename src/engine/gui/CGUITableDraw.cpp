// The table's drawing and its attributes.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "gui/CGUITable.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {

namespace {

// Positions are summed in 64 bits because widths are unsigned and can add up past an int. A column
// at 10 with width 4294967295 ends at 4294967305, which is held at 2147483647 instead of wrapping
// to a negative coordinate.
int clampToInt(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }

// "Column" 3 "name" gives "Column3name": decimal indexes from 0.
core::stringc numbered(const char* word, std::size_t index, const char* tail) {
  // Room for the 20 digits of the largest 64-bit index and the terminator.
  char digits[24];
  std::snprintf(digits, sizeof digits, "%zu", index);
  core::stringc name(word);
  name += digits;
  name += tail;
  return name;
}

// Row 2, cell 0 and "text" give "Row2cell0text". Saving and loading both build their keys here, so
// a change to the pattern makes earlier saved tables unreadable.
core::stringc cellName(std::size_t row, std::size_t cell, const char* tail) {
  char digits[24];
  std::snprintf(digits, sizeof digits, "cell%zu", cell);
  return numbered("Row", row, digits) + tail;
}

}  // namespace

// Paints back to front: the sunken pane, the rows in view, the headers with the column marks, then
// the base element. Nothing is painted without a skin or its default font. Positions come from
// tableArea() and the two offsets, so a scroll needs no stored layout to be updated.
void CGUITable::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  IGUIFont* font = skin->getFont(EGDF_DEFAULT);
  if (!font) return;
  video::IVideoDriver* driver = Environment->getVideoDriver();
  const core::rect<int>& a = AbsoluteRect;
  const core::rect<int> t = tableArea();
  const int headerBottom = clampToInt(static_cast<long long>(t.UpperLeftCorner.Y) + ItemHeight);
  // The clip for row content. It starts one pixel below the header, so a row scrolled halfway out
  // is cut there instead of showing through the header strip.
  const core::rect<int> k(t.UpperLeftCorner.X, headerBottom + 1, t.LowerRightCorner.X, t.LowerRightCorner.Y);
  const int hx = horizontalOffset(), vy = verticalOffset();

  skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, a,
                         Clip ? &AbsoluteClippingRect : nullptr);

  const long long rowLeft = static_cast<long long>(t.UpperLeftCorner.X) - hx;
  // Only the horizontal extent is set here; the loop copies it and fills in top and bottom for
  // each row.
  const core::rect<int> rowSpan(clampToInt(rowLeft), 0, clampToInt(rowLeft + TotalItemWidth), 0);
  const long long firstTop = static_cast<long long>(headerBottom) + 1 - vy;
  // Rows above the table are skipped without a visit; the walk stops below it.
  std::size_t first = 0;
  // The division rounds down, so the walk may start a little early but never past a row in view.
  // With the table's top at 100, ItemHeight 20 and an offset of 500, firstTop is -378 and first is
  // 458 / 20 = 22. Row 22 ends at 82 and is passed over by the test in the loop; row 23 ends at
  // 102 and is drawn.
  if (ItemHeight > 0 && firstTop + ItemHeight < a.UpperLeftCorner.Y)
    first = static_cast<std::size_t>((a.UpperLeftCorner.Y - firstTop - ItemHeight) / ItemHeight);
  const bool disabled = !isEnabled();
  for (std::size_t r = first; r < Rows.size(); ++r) {
    const long long top = firstTop + static_cast<long long>(r) * ItemHeight;
    const long long bottom = top + ItemHeight;
    if (top > a.LowerRightCorner.Y) break;
    if (bottom < a.UpperLeftCorner.Y) continue;
    core::rect<int> row = rowSpan;
    row.UpperLeftCorner.Y = clampToInt(top);
    row.LowerRightCorner.Y = clampToInt(bottom);
    // The line takes the row's last pixel line and is drawn before the highlight, so the highlight
    // covers it on a selected row.
    if (DrawFlags & ETDF_ROW_LINES)
      video::C2DDriver::draw2DRectangle(
          driver, skin->getColor(EGDC_3D_SHADOW),
          core::rect<int>(row.UpperLeftCorner.X, row.LowerRightCorner.Y - 1, row.LowerRightCorner.X,
                          row.LowerRightCorner.Y),
          &k);
    const bool selected = static_cast<int>(r) == Selected;
    if (selected && (DrawFlags & ETDF_SELECTED_ROW))
      video::C2DDriver::draw2DRectangle(driver, skin->getColor(EGDC_HIGH_LIGHT), row, &k);
    long long start = rowLeft;
    const std::vector<Cell>& cells = Rows[r].Items;
    // Both bounds are needed, because nothing here guarantees that a row has as many cells as
    // there are columns.
    for (std::size_t c = 0; c < Columns.size() && c < cells.size(); ++c) {
      const long long width = Columns[c].Width;
      // The padding narrows the text on both sides, while start moves on by the full width so that
      // the cells stay under their headers.
      const core::rect<int> place(clampToInt(start + CellWidthPadding), row.UpperLeftCorner.Y,
                                  clampToInt(start + width - CellWidthPadding), row.LowerRightCorner.Y);
      // Disabled wins over selected, and both replace the cell's own colour.
      const video::SColor colour = disabled   ? skin->getColor(EGDC_GRAY_TEXT)
                                   : selected ? skin->getColor(EGDC_HIGH_LIGHT_TEXT)
                                              : cells[c].Color;
      font->draw(cells[c].BrokenText.c_str(), place, colour, false, true, &k);
      start += width;
    }
  }

  long long start = rowLeft;
  // Headers use the same rowLeft as the cells, so they scroll sideways with them; vertically they
  // are fixed to the table's top.
  for (std::size_t c = 0; c < Columns.size(); ++c) {
    const long long end = start + Columns[c].Width;
    const int left = clampToInt(start), right = clampToInt(end);
    skin->draw3DButtonPaneStandard(this, core::rect<int>(left, t.UpperLeftCorner.Y, right, headerBottom), &t);
    if (DrawFlags & ETDF_COLUMN_LINES)
      video::C2DDriver::draw2DRectangle(driver, skin->getColor(EGDC_3D_SHADOW),
                                        core::rect<int>(left, k.UpperLeftCorner.Y, left + 1, k.LowerRightCorner.Y),
                                        &t);
    if (SelectColumn && static_cast<int>(c) == SelectedColumn)
      video::C2DDriver::draw2DRectangle(driver, skin->getColor(EGDC_HIGH_LIGHT),
                                        core::rect<int>(left, t.UpperLeftCorner.Y, right, t.LowerRightCorner.Y), &t);
    font->draw(Columns[c].Name.c_str(),
               core::rect<int>(clampToInt(start + CellWidthPadding), t.UpperLeftCorner.Y, right, headerBottom),
               skin->getColor(disabled ? EGDC_GRAY_TEXT : EGDC_BUTTON_TEXT), false, true, &t);
    // Any ordering other than ascending gets the down icon, EORD_NONE included.
    if (static_cast<int>(c) == ActiveTab)
      skin->drawIcon(this, CurrentOrdering == EORD_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
                     core::position2d<int>(clampToInt(end - CellWidthPadding - 5), t.UpperLeftCorner.Y + 7), 0, 0,
                     false, &t);
    start = end;
  }
  // Covers the header strip from the end of the last column to the table's right edge; without
  // columns this is the whole strip.
  skin->draw3DButtonPaneStandard(
      this, core::rect<int>(clampToInt(start), t.UpperLeftCorner.Y, t.LowerRightCorner.X, headerBottom), &t);

  // Comes last so that what the base element draws lies over the cells and headers.
  IGUIElement::draw();
}

// Writes columns first and rows second, each under numbered keys. The selection, the active
// column, the cells' Data and the shortened texts are not written; loading resets the first two
// and rebuilds the texts.
void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addInt("ColumnCount", static_cast<int>(Columns.size()), false);
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    const Column& column = Columns[i];
    out->addString(numbered("Column", i, "name").c_str(), column.Name.c_str(), false);
    out->addColor(numbered("Column", i, "color").c_str(), column.TextColor, false);
    out->addInt(numbered("Column", i, "width").c_str(), static_cast<int>(column.Width), false);
    out->addEnum(numbered("Column", i, "OrderingMode").c_str(), static_cast<int>(column.OrderingMode),
                 GUIColumnOrderingNames, false);
  }
  out->addInt("RowCount", static_cast<int>(Rows.size()), false);
  for (std::size_t r = 0; r < Rows.size(); ++r) {
    for (std::size_t c = 0; c < Rows[r].Items.size(); ++c) {
      out->addString(cellName(r, c, "text").c_str(), Rows[r].Items[c].Text.c_str(), false);
      out->addColor(cellName(r, c, "color").c_str(), Rows[r].Items[c].Color, false);
    }
  }
  out->addBool("Clip", Clip, false);
  out->addBool("DrawBack", DrawBack, false);
  out->addBool("MoveOverSelect", MoveOverSelect, false);
  out->addBool("ResizableColumns", ResizableColumns, false);
  out->addInt("CellWidthPadding", CellWidthPadding, false);
  out->addInt("CellHeightPadding", CellHeightPadding, false);
  // The literal at the ordering's own value: "none" is written "ascending" and so on.
  const int ordering = static_cast<int>(CurrentOrdering);
  out->addEnum("CurrentOrdering", ordering >= 0 && ordering < 2 ? GUIOrderingModeNames[ordering] : "",
               GUIOrderingModeNames, false);
  out->addInt("DrawFlags", DrawFlags, false);
}

// Rebuilds the table in dependent steps: columns, then rows sized by them, then the settings, then
// refreshControls(), and at last the shortened texts. The selection, the active column and a
// running drag are reset because their indexes referred to the old contents.
void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  Columns.clear();
  const int columnCount = in->getInt("ColumnCount");
  // Only the entries the set holds: the counts alone make nothing.
  for (int i = 0; i < columnCount; ++i) {
    const core::stringc name = numbered("Column", static_cast<std::size_t>(i), "name");
    // A ColumnCount of 1000 with only two names present makes two columns. The first gap ends the
    // list, so later entries are not picked up.
    if (!in->existsAttribute(name.c_str())) break;
    Column column;
    column.Name = in->getStringW(name.c_str());
    column.TextColor = in->getColor(numbered("Column", static_cast<std::size_t>(i), "color").c_str());
    // A negative width is raised to 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    column.Width =
        static_cast<unsigned int>(std::max(0, in->getInt(numbered("Column", static_cast<std::size_t>(i), "width").c_str())));
    const int mode =
        in->getEnum(numbered("Column", static_cast<std::size_t>(i), "OrderingMode").c_str(), GUIColumnOrderingNames);
    // Checked before the cast so that an unknown name or an index out of range cannot become an
    // invalid enum value.
    column.OrderingMode = mode > 0 && mode < ECOL_ORDER_COUNT ? static_cast<EGUI_COLUMN_ORDERING>(mode) : ECOL_ORDER_NONE;
    Columns.push_back(column);
  }
  Rows.clear();
  const int rowCount = in->getInt("RowCount");
  // A row is there when its first cell is; rows of a table without columns have none to show.
  for (int r = 0; r < rowCount && !Columns.empty(); ++r) {
    if (!in->existsAttribute(cellName(static_cast<std::size_t>(r), 0, "text").c_str())) break;
    Row row;
    // Every loaded row gets exactly one cell per column, whatever number of cells was saved.
    row.Items.resize(Columns.size());
    for (std::size_t c = 0; c < Columns.size(); ++c) {
      Cell& cell = row.Items[c];
      cell.Text = in->getStringW(cellName(static_cast<std::size_t>(r), c, "text").c_str());
      cell.Color = in->getColor(cellName(static_cast<std::size_t>(r), c, "color").c_str());
    }
    Rows.push_back(std::move(row));
  }
  // The old measurements belong to the replaced contents and font, so they are cleared before
  // refreshControls() runs.
  TotalItemWidth = 0;
  ItemHeight = 0;
  TotalItemHeight = 0;
  // Gives back the table's own reference; clearing the pointer afterwards keeps the old font from
  // being used or dropped again.
  if (Font) Font->drop();
  Font = nullptr;
  Clip = in->getBool("Clip");
  DrawBack = in->getBool("DrawBack");
  MoveOverSelect = in->getBool("MoveOverSelect");
  ResizableColumns = in->getBool("ResizableColumns");
  CellWidthPadding = in->getInt("CellWidthPadding");
  CellHeightPadding = in->getInt("CellHeightPadding");
  const int ordering = in->getEnum("CurrentOrdering", GUIOrderingModeNames);
  // An ordering outside the enum's range falls back to EORD_NONE.
  CurrentOrdering = ordering >= 0 && ordering < EORD_COUNT ? static_cast<EGUI_ORDERING_MODE>(ordering) : EORD_NONE;
  DrawFlags = in->getInt("DrawFlags");
  CurrentResizedColumn = -1;
  Selected = -1;
  ActiveTab = -1;
  ResizeStart = 0;
  Selecting = false;
  // Has to follow the loading of columns, rows and padding, and precede the shortening of the
  // texts, which needs the font.
  refreshControls();
  // The cells are broken for their columns once the font is back.
  for (Row& row : Rows)
    for (std::size_t c = 0; c < row.Items.size() && c < Columns.size(); ++c)
      breakText(row.Items[c].Text, row.Items[c].BrokenText, Columns[c].Width);
}

}  // namespace gui
}  // namespace strova
