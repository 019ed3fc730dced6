// The table's geometry, pointer handling, column resizing and selection.
#include <algorithm>
#include <climits>

#include "gui/CGUITable.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace gui {

namespace {

// Edges included.
bool inside(const core::rect<int>& r, const core::position2d<int>& p) {
  return p.X >= r.UpperLeftCorner.X && p.X <= r.LowerRightCorner.X && p.Y >= r.UpperLeftCorner.Y &&
         p.Y <= r.LowerRightCorner.Y;
}

}  // namespace

// A hidden bar counts as 0 even if it still holds a position, so content that is no longer
// scrollable is drawn and hit from its start.
int CGUITable::horizontalOffset() const {
  return HorizontalScrollBar && HorizontalScrollBar->isVisible() ? HorizontalScrollBar->getPos() : 0;
}

int CGUITable::verticalOffset() const {
  return VerticalScrollBar && VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0;
}

// The extra pixel at the left and top leaves room for the pane's border. A table from (0,0) to
// (200,100) with a bar size of 16 and only the vertical bar visible gives (1,1) to (184,100).
core::rect<int> CGUITable::tableArea() const {
  const core::rect<int>& a = AbsoluteRect;
  core::rect<int> t(a.UpperLeftCorner.X + 1, a.UpperLeftCorner.Y + 1, a.LowerRightCorner.X, a.LowerRightCorner.Y);
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  const int s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
  if (VerticalScrollBar && VerticalScrollBar->isVisible()) t.LowerRightCorner.X -= s;
  if (HorizontalScrollBar && HorizontalScrollBar->isVisible()) t.LowerRightCorner.Y -= s;
  return t;
}

// Starts a resize when x is within 3 pixels left or 2 pixels right of a column's right edge, in
// the header strip only. The walk goes from the last column to the first, so where edges coincide
// the rightmost column wins: with widths 50 and 0 the empty second column is caught and can be
// widened again.
bool CGUITable::dragColumnStart(int x, int y) {
  if (!ResizableColumns) return false;
  if (static_cast<long long>(y) > static_cast<long long>(AbsoluteRect.UpperLeftCorner.Y) + ItemHeight) return false;
  long long edge = static_cast<long long>(AbsoluteRect.UpperLeftCorner.X) + 1 - horizontalOffset() + TotalItemWidth;
  for (int i = static_cast<int>(Columns.size()) - 1; i >= 0; --i) {
    if (edge - 3 <= x && x <= edge + 2) {
      ResizeStart = x;
      CurrentResizedColumn = i;
      return true;
    }
    edge -= Columns[i].Width;
  }
  return false;
}

bool CGUITable::dragColumnUpdate(int x) {
  // The columns may have changed since the press, so the stored index is checked again and the
  // drag is given up if it no longer fits.
  if (!ResizableColumns || CurrentResizedColumn < 0 || static_cast<std::size_t>(CurrentResizedColumn) >= Columns.size()) {
    CurrentResizedColumn = -1;
    return false;
  }
  // Adds the movement since the last step. With width 80, ResizeStart 200 and x 212 the width
  // becomes 92 and ResizeStart 212; measuring from the press instead would count earlier movement
  // twice. The limits keep a pull past the left edge from wrapping the unsigned width.
  const long long width = static_cast<long long>(Columns[CurrentResizedColumn].Width) + x - ResizeStart;
  setColumnWidth(static_cast<unsigned int>(CurrentResizedColumn),
                 static_cast<unsigned int>(std::max(0LL, std::min<long long>(UINT_MAX, width))));
  ResizeStart = x;
  return false;
}

// Makes the column under x the active one and asks setActiveColumn() to order by it. The ranges
// are half open, so an edge shared by two columns belongs to the right one.
bool CGUITable::selectColumnHeader(int x, int y) {
  if (static_cast<long long>(y) > static_cast<long long>(AbsoluteRect.UpperLeftCorner.Y) + ItemHeight) return false;
  long long start = static_cast<long long>(tableArea().UpperLeftCorner.X) - horizontalOffset();
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    const long long end = start + Columns[i].Width;
    if (x >= start && x < end) {
      setActiveColumn(static_cast<int>(i), true);
      return true;
    }
    start = end;
  }
  return false;
}

// Turns y into a row and moves the selection there. With the top at 100, ItemHeight 20 and an
// offset of 30, y 165 gives 165 - 100 - 1 - 20 + 30 = 74, and 74 / 20 is row 3. Positions in the
// header are ignored.
void CGUITable::selectNew(int y, bool onlyHover) {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  if (static_cast<long long>(y) < static_cast<long long>(AbsoluteRect.UpperLeftCorner.Y) + ItemHeight) return;
  const int old = Selected;
  if (ItemHeight != 0) {
    const long long offset =
        static_cast<long long>(y) - AbsoluteRect.UpperLeftCorner.Y - 1 - ItemHeight + verticalOffset();
    const long long row = offset / ItemHeight;
    Selected = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, row)));
  }
  // A point below the last row selects the last row. In an empty table this gives -1, which the
  // next line keeps.
  if (Selected >= static_cast<int>(Rows.size())) Selected = static_cast<int>(Rows.size()) - 1;
  if (Selected < 0) Selected = Rows.empty() ? -1 : 0;
  // Tells a repeated choice from a new one by the index alone. With onlyHover the selection still
  // moves, but nobody is notified.
  if (!onlyHover) notify(Selected == old ? EGEK_TABLE_SELECTED_AGAIN : EGEK_TABLE_CHANGED);
}

// Leaves SelectedColumn as it is when x lies beside all columns. It notifies on its own, so with
// column selection on, one release can send a notification for the row and another for the column.
void CGUITable::selectColumn(int x, bool onlyHover) {
  if (!SelectColumn) return;
  long long start = static_cast<long long>(tableArea().UpperLeftCorner.X) - horizontalOffset();
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    const long long end = start + Columns[i].Width;
    if (x >= start && x < end) {
      const bool again = SelectedColumn == static_cast<int>(i);
      SelectedColumn = static_cast<int>(i);
      if (!onlyHover) notify(again ? EGEK_TABLE_SELECTED_AGAIN : EGEK_TABLE_CHANGED);
      return;
    }
    start = end;
  }
}

// Callers should preset both outputs: neither is written without a skin or for a point in the
// header, and column is left alone when x hits no column. A point below the last row gives row -1.
void CGUITable::getRowColumn(int x, int y, int& row, int& column) const {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  if (static_cast<long long>(y) < static_cast<long long>(AbsoluteRect.UpperLeftCorner.Y) + ItemHeight) return;
  unsigned int r = 0;
  if (ItemHeight != 0) {
    // Unsigned on purpose of the range test below: a point one pixel above the first row gives -1,
    // which wraps to 4294967295, and divided by an ItemHeight of 20 that is far beyond any real
    // row count, so row becomes -1.
    const unsigned int offset = static_cast<unsigned int>(y) - static_cast<unsigned int>(AbsoluteRect.UpperLeftCorner.Y) -
                                1u - static_cast<unsigned int>(ItemHeight) + static_cast<unsigned int>(verticalOffset());
    r = offset / static_cast<unsigned int>(ItemHeight);
  }
  row = r < Rows.size() ? static_cast<int>(r) : -1;
  const long long left = static_cast<long long>(tableArea().UpperLeftCorner.X) - horizontalOffset();
  long long end = left + TotalItemWidth;
  for (int i = static_cast<int>(Columns.size()) - 1; i >= 0; --i) {
    const long long start = end - Columns[i].Width;
    if (x >= start && x < end) {
      column = i;
      return;
    }
    end = start;
  }
}

// A bar ends the search only if it also accepts the event; otherwise the other bar and then the
// table get their turn.
bool CGUITable::offerToBars(const SEvent& event, const core::position2d<int>& at) {
  for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar}) {
    if (bar && bar->isVisible() && inside(bar->getAbsolutePosition(), at) && bar->onEvent(event)) return true;
  }
  return false;
}

bool CGUITable::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_GUI) {
    if (event.GUIEvent.EventType == EGEK_FOCUS_LOST) {
      Selecting = false;
      // Without focus the release may never arrive here, so a running selection or resize has to
      // end now.
      CurrentResizedColumn = -1;
    } else if (event.GUIEvent.EventType == EGEK_SCROLL_BAR_CHANGED &&
               (event.GUIEvent.Caller == VerticalScrollBar || event.GUIEvent.Caller == HorizontalScrollBar)) {
      // Consumed without further work, because drawing and hit tests read the bar's position
      // afresh each time.
      return true;
    }
    return IGUIElement::onEvent(event);
  }
  if (event.Kind != EEK_MOUSE_INPUT) return IGUIElement::onEvent(event);
  const core::position2d<int> at(event.MouseEvent.X, event.MouseEvent.Y);
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      if (Environment->hasFocus(this) && offerToBars(event, at)) return true;
      // Tried before the header click because the grab zones lie inside the header strip; the
      // other way round, grabbing an edge would reorder the table.
      if (dragColumnStart(at.X, at.Y)) {
        Environment->setFocus(this);
        return true;
      }
      if (selectColumnHeader(at.X, at.Y)) return true;
      // From here on, moves inside the table carry the selection along until release or loss of
      // focus.
      Selecting = true;
      Environment->setFocus(this);
      return true;
    case EMIK_PRIMARY_RELEASED:
      // Both states end before anything can return, so a release taken by a scroll bar cannot
      // leave a drag running.
      CurrentResizedColumn = -1;
      Selecting = false;
      if (!inside(AbsoluteRect, at)) Environment->removeFocus(this);
      if (Environment->hasFocus(this) && offerToBars(event, at)) return true;
      selectNew(at.Y, false);
      selectColumn(at.X, false);
      return true;
    case EMIK_MOVED:
      if (CurrentResizedColumn >= 0) dragColumnUpdate(at.X);
      if ((Selecting || MoveOverSelect) && inside(AbsoluteRect, at)) {
        selectNew(at.Y, false);
        return true;
      }
      return IGUIElement::onEvent(event);
    case EMIK_WHEEL: {
      const float w = event.MouseEvent.Wheel;
      // Truncated, held where the product cannot overflow.
      const long long steps = w == w ? static_cast<long long>(std::max(-1e9f, std::min(1e9f, w))) : 0;
      if (VerticalScrollBar) {
        const long long pos = VerticalScrollBar->getPos() - 10 * steps;
        VerticalScrollBar->setPos(static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, pos))));
      }
      return true;
    }
    default:
      return IGUIElement::onEvent(event);
  }
}

}  // namespace gui
}  // namespace strova
