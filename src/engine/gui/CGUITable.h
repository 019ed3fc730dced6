// The table element (type "table"); its two scroll bars are sub-elements it makes itself.
#pragma once

#include <vector>

#include "core/SAllocator.h"
#include "gui/IGUITable.h"

namespace strova {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

// Columns, Rows and the measured sizes are shared by drawing and pointer handling: both walk the
// same column widths and use ItemHeight to get between pixels and cells, shifted by the scroll
// bars' offsets. Code that changes columns or rows has to keep TotalItemWidth and the cells of the
// rows in step with them.
class CGUITable : public IGUITable {
 public:
  CGUITable(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
            bool clip = true, bool drawBack = false, bool moveOverSelect = true);
  ~CGUITable() override;

  void addColumn(const wchar_t* caption, int columnIndex = -1) override;
  void removeColumn(unsigned int columnIndex) override;
  int getColumnCount() const override { return static_cast<int>(Columns.size()); }
  bool setActiveColumn(int index, bool doOrder = false) override;
  int getActiveColumn() const override { return ActiveTab; }
  EGUI_ORDERING_MODE getActiveColumnOrdering() const override { return CurrentOrdering; }
  void setColumnWidth(unsigned int columnIndex, unsigned int width) override;
  void setResizableColumns(bool resizable) override { ResizableColumns = resizable; }
  bool hasResizableColumns() const override { return ResizableColumns; }
  void setColumnOrdering(unsigned int columnIndex, EGUI_COLUMN_ORDERING mode) override;
  int getSelected() const override { return Selected; }
  int getSelectedColumn() const override { return SelectedColumn; }
  int getRowCount() const override { return static_cast<int>(Rows.size()); }
  unsigned int addRow(unsigned int rowIndex) override;
  void removeRow(unsigned int rowIndex) override;
  void clearRows() override;
  void swapRows(unsigned int rowIndexA, unsigned int rowIndexB) override;
  void orderRows(int columnIndex = -1, EGUI_ORDERING_MODE mode = EORD_NONE) override;
  void getRowColumn(int x, int y, int& row, int& column) const override;
  void setCellText(unsigned int rowIndex, unsigned int columnIndex, const wchar_t* text) override;
  void setCellText(unsigned int rowIndex, unsigned int columnIndex, const wchar_t* text,
                   video::SColor color) override;
  void setCellData(unsigned int rowIndex, unsigned int columnIndex, void* data) override;
  void setCellColor(unsigned int rowIndex, unsigned int columnIndex, video::SColor color) override;
  const wchar_t* getCellText(unsigned int rowIndex, unsigned int columnIndex) const override;
  void* getCellData(unsigned int rowIndex, unsigned int columnIndex) const override;
  void clear() override;
  void setDrawFlags(int flags) override { DrawFlags = flags; }
  int getDrawFlags() const override { return DrawFlags; }
  void setSelectableColumn(bool select) override { SelectColumn = select; }
  bool getSelectableColumn() const override { return SelectColumn; }
  void refreshControls() override;
  void checkScrollbars() override;

  bool onEvent(const SEvent& event) override;
  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // The text as drawn: shortened with "..." to fit a column of the given width.
  void breakText(const core::stringw& text, core::stringw& brokenText, unsigned int cellWidth);

  IGUIScrollBar* getVerticalScrollBar() const { return VerticalScrollBar; }
  IGUIScrollBar* getHorizontalScrollBar() const { return HorizontalScrollBar; }
  int getItemHeight() const { return ItemHeight; }
  int getTotalItemHeight() const { return TotalItemHeight; }
  int getTotalItemWidth() const { return TotalItemWidth; }
  unsigned int getColumnWidth(unsigned int columnIndex) const;
  EGUI_COLUMN_ORDERING getColumnOrdering(unsigned int columnIndex) const;
  const wchar_t* getColumnName(unsigned int columnIndex) const;
  // The text of a cell as drawn; null out of range.
  const wchar_t* getBrokenText(unsigned int rowIndex, unsigned int columnIndex) const;
  video::SColor getCellColor(unsigned int rowIndex, unsigned int columnIndex) const;

 private:
  // Text is the full string, the one that is saved. BrokenText is derived from it for one column
  // width and is what draw() prints, so a change to the text or the width needs breakText() again,
  // or the old shortening stays on screen.
  struct Cell {
    core::stringw Text;
    core::stringw BrokenText;
    video::SColor Color;
    // Set through setCellData() and not written by serializeAttributes(), so a cell loaded from
    // attributes has null here.
    void* Data = nullptr;
  };
  struct Row {
    // Indexed like Columns: cell 2 stands under column 2. draw() stops at the shorter of the two
    // lists, so a row with too few cells leaves the rest of its line blank.
    std::vector<Cell> Items;
  };
  struct Column {
    core::stringw Name;
    video::SColor TextColor;
    // In pixels; loaded attributes can make it 0. Such a column covers no pixel and cannot be hit
    // by a header click, but dragColumnStart() can still catch its edge.
    unsigned int Width = 0;
    EGUI_COLUMN_ORDERING OrderingMode = ECOL_ORDER_NONE;
  };

  void recalculateWidths();
  void recalculateHeights();
  bool dragColumnStart(int x, int y);
  bool dragColumnUpdate(int x);
  bool selectColumnHeader(int x, int y);
  void selectNew(int y, bool onlyHover);
  void selectColumn(int x, bool onlyHover);
  void notify(int kind);
  // Offers a press or release to a visible bar under the pointer.
  bool offerToBars(const SEvent& event, const core::position2d<int>& at);
  // The offsets of the scroll bars, 0 while hidden.
  int horizontalOffset() const;
  int verticalOffset() const;
  // The table area without the visible bars' strips.
  core::rect<int> tableArea() const;
  unsigned int nameWidth(const core::stringw& name) const;

  std::vector<Column> Columns;
  std::vector<Row> Rows;
  // A counted reference held by the table, or null; it has to be dropped before the pointer is
  // cleared.
  IGUIFont* Font;
  IGUIScrollBar* VerticalScrollBar;
  IGUIScrollBar* HorizontalScrollBar;
  bool Clip;
  bool DrawBack;
  // When set, moving the pointer over the table selects rows with no button held.
  bool MoveOverSelect;
  bool Selecting;
  // Index into Columns of the column being resized, -1 when no drag is going on. Release and loss
  // of focus both reset it.
  int CurrentResizedColumn;
  // The pointer's x at the last drag step, not at the press: dragColumnUpdate() moves it along.
  int ResizeStart;
  bool ResizableColumns;
  bool SelectColumn;
  // Height of one row and also of the header strip. It can be 0, so code that divides by it tests
  // for that first.
  int ItemHeight;
  int TotalItemHeight;
  // Stands for the sum of the column widths. dragColumnStart() and getRowColumn() start at this
  // right end and walk leftwards, so a stale sum shifts the edges they compare against.
  int TotalItemWidth;
  // Index into Rows, -1 for no selection.
  int Selected;
  int SelectedColumn;
  int CellHeightPadding;
  int CellWidthPadding;
  // The column whose header carries the ordering arrow, -1 for none.
  int ActiveTab;
  EGUI_ORDERING_MODE CurrentOrdering;
  int DrawFlags;
};

}  // namespace gui
}  // namespace strova
