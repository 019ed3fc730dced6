// The table: a header row of column buttons over rows of text cells, with a vertical and
// a horizontal scroll bar. Columns widen or narrow by dragging their right edge; activating
// a column orders the rows by its texts as its ordering mode says.
//
//   IGUITable* t = gui->addTable(rect(10, 10, 300, 200), nullptr, 3, true);
//   t->addColumn(L"Name", -1);
//   t->addRow(0);
//   t->setCellText(0, 0, L"first");
#pragma once

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

// What activating a column does to the row order.
enum EGUI_COLUMN_ORDERING {
  ECOL_ORDER_NONE = 0,
  ECOL_ORDER_CUSTOM,
  ECOL_ORDER_ASCEND,
  ECOL_ORDER_DESCEND,
  ECOL_ORDER_ASCEND_DESCEND,
  ECOL_ORDER_COUNT
};
extern const char* const GUIColumnOrderingNames[];

// The table's current ordering.
enum EGUI_ORDERING_MODE { EORD_NONE = 0, EORD_ASCENDING, EORD_DESCENDING, EORD_COUNT };
extern const char* const GUIOrderingModeNames[];

// Bits of the draw flags.
enum ETABLE_DRAW_FLAG { ETDF_ROW_LINES = 1, ETDF_COLUMN_LINES = 2, ETDF_SELECTED_ROW = 4 };

class IGUITable : public IGUIElement {
 public:
  IGUITable(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle) {}

  // An index outside the columns appends.
  virtual void addColumn(const wchar_t* caption, int columnIndex = -1) = 0;
  virtual void removeColumn(unsigned int columnIndex) = 0;
  virtual int getColumnCount() const = 0;
  // False for an index outside the columns; with doOrder the column's ordering mode applies.
  virtual bool setActiveColumn(int index, bool doOrder = false) = 0;
  virtual int getActiveColumn() const = 0;
  virtual EGUI_ORDERING_MODE getActiveColumnOrdering() const = 0;
  virtual void setColumnWidth(unsigned int columnIndex, unsigned int width) = 0;
  virtual void setResizableColumns(bool resizable) = 0;
  virtual bool hasResizableColumns() const = 0;
  virtual void setColumnOrdering(unsigned int columnIndex, EGUI_COLUMN_ORDERING mode) = 0;
  virtual int getSelected() const = 0;
  virtual int getSelectedColumn() const = 0;
  virtual int getRowCount() const = 0;
  // An index past the row count does nothing; equal to it appends.
  virtual unsigned int addRow(unsigned int rowIndex) = 0;
  virtual void removeRow(unsigned int rowIndex) = 0;
  virtual void clearRows() = 0;
  virtual void swapRows(unsigned int rowIndexA, unsigned int rowIndexB) = 0;
  // A column of -1 means the active one.
  virtual void orderRows(int columnIndex = -1, EGUI_ORDERING_MODE mode = EORD_NONE) = 0;
  virtual void getRowColumn(int x, int y, int& row, int& column) const = 0;
  virtual void setCellText(unsigned int rowIndex, unsigned int columnIndex, const wchar_t* text) = 0;
  virtual void setCellText(unsigned int rowIndex, unsigned int columnIndex, const wchar_t* text,
                           video::SColor color) = 0;
  virtual void setCellData(unsigned int rowIndex, unsigned int columnIndex, void* data) = 0;
  virtual void setCellColor(unsigned int rowIndex, unsigned int columnIndex, video::SColor color) = 0;
  // Null out of range.
  virtual const wchar_t* getCellText(unsigned int rowIndex, unsigned int columnIndex) const = 0;
  virtual void* getCellData(unsigned int rowIndex, unsigned int columnIndex) const = 0;
  virtual void clear() = 0;
  virtual void setDrawFlags(int flags) = 0;
  virtual int getDrawFlags() const = 0;
  virtual void setSelectableColumn(bool select) = 0;
  virtual bool getSelectableColumn() const = 0;
  virtual void refreshControls() = 0;
  virtual void checkScrollbars() = 0;
};

}  // namespace gui
}  // namespace strova
