/*
 * Runs a row of tabs above or below a set of pages, one of which is shown at a time. A page's
 * number is its index in Tabs, ActiveTab is such an index or -1, and setActiveTab turns both into
 * page visibility and an event for the parent. Drawing and hit testing walk the same row from
 * FirstVisibleTab with the widths from tabWidth, so the two must stay in step. Changes of size,
 * tab widths or scroll position end in recalculateScrollBar, which decides whether the arrow
 * buttons are shown.
 */
#include "gui/CGUITabControl.h"

#include <algorithm>

#include "gui/CGUITab.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "os/Printer.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {

namespace {

// A page numbered further than this past the pages held is appended instead: its number
// would otherwise make the control hold that many empty places.
const int MaxTabNumberGap = 256;

}  // namespace

// Without an environment the arrow pointers stay null, which is why the other methods test them
// before use.
CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& rectangle,
                               bool fillBackground, bool border, int id)
    : IGUITabControl(environment, parent, id, rectangle),
      ActiveTab(-1),
      Border(border),
      FillBackground(fillBackground),
      ScrollControl(false),
      TabHeight(32),
      VerticalAlignment(EGUIA_UPPERLEFT),
      ScrollLeftButton(nullptr),
      ScrollRightButton(nullptr),
      ScrollButtonsWidth(0),
      FirstVisibleTab(0),
      TabExtraWidth(20) {
  if (!Environment) return;
  IGUISkin* skin = Environment->getSkin();
  IGUISpriteBank* bank = nullptr;
  video::SColor colour(255, 255, 255, 255);
  if (skin) {
    bank = skin->getSpriteBank();
    colour = skin->getColor(EGDC_WINDOW_SYMBOL);
    TabHeight = skin->getSize(EGDS_BUTTON_HEIGHT) + 2;
  }
  auto makeButton = [&](EGUI_DEFAULT_ICON icon) {
    IGUIButton* button = Environment->addButton(core::rect<int>(0, 0, 10, 10), this, -1, nullptr, nullptr);
    if (skin) {
      button->setSpriteBank(bank);
      button->setSprite(EGBS_RELEASED, static_cast<int>(skin->getIcon(icon)), colour, false);
      button->setSprite(EGBS_PRESSED, static_cast<int>(skin->getIcon(icon)), colour, false);
    }
    button->setVisible(false);
    button->setSubElement(true);
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    button->setOverrideFont(Environment->getBuiltInFont());
    // This reference belongs to the control and is given back in the destructor, so the stored
    // pointer stays valid for the control's whole life.
    button->grab();
    return button;
  };
  ScrollLeftButton = makeButton(EGDI_CURSOR_LEFT);
  ScrollRightButton = makeButton(EGDI_CURSOR_RIGHT);
  // Replaces the 10 by 10 placeholder rectangles with real positions. It has to come after both
  // buttons exist and TabHeight is known.
  setTabVerticalAlignment(EGUIA_UPPERLEFT);
}

// Each held page carries one reference owned by the control: the creation reference for pages made
// from a caption, the grab for pages handed in. Empty places are null and are skipped.
CGUITabControl::~CGUITabControl() {
  for (IGUITab* tab : Tabs)
    if (tab) tab->drop();
  if (ScrollLeftButton) ScrollLeftButton->drop();
  if (ScrollRightButton) ScrollRightButton->drop();
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, int id) {
  if (!Environment || !Environment->getSkin()) return nullptr;
  const int w = RelativeRect.getWidth();
  const int h = RelativeRect.getHeight();
  // The page leaves the tab row free. With a control of 200 by 150 and TabHeight 32 it covers (1,
  // 32) to (199, 149) when the row is on top, and (1, 1) to (199, 118) when it is below.
  const core::rect<int> r = VerticalAlignment == EGUIA_UPPERLEFT ? core::rect<int>(1, TabHeight, w - 1, h - 1)
                                                                 : core::rect<int>(1, 1, w - 1, h - TabHeight);
  CGUITab* tab = new CGUITab(static_cast<int>(Tabs.size()), Environment, this, r, id);
  tab->setText(caption);
  tab->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
  tab->setVisible(false);
  Tabs.push_back(tab);  // the creation reference
  if (ActiveTab == -1) {
    ActiveTab = 0;
    tab->setVisible(true);
  }
  recalculateScrollBar();
  return tab;
}

// Places a page by its own number and takes a reference to it; null and pages already held are
// ignored. With 3 pages held, number 5 grows the list to 6 and leaves places 3 and 4 empty, while
// number 300 exceeds 3 + 256 and becomes 3. If number 1 is taken, the newcomer gets it and the
// former occupant moves to the end as number 3.
void CGUITabControl::addTab(IGUITab* tab) {
  if (!tab || std::find(Tabs.begin(), Tabs.end(), tab) != Tabs.end()) return;
  tab->grab();
  const int count = static_cast<int>(Tabs.size());
  int number = tab->getNumber();
  if (number > count + MaxTabNumberGap) {
    os::Printer::logf(ELOG_WARNING, "Tab number %d is far past the %d tabs held; the tab is appended", number, count);
    number = -1;
  }
  // No place has a negative number: such a page is appended like an unnumbered one.
  if (number < 0) number = count;
  tab->setNumber(number);
  if (number >= count) Tabs.resize(static_cast<std::size_t>(number) + 1, nullptr);
  IGUITab*& slot = Tabs[static_cast<std::size_t>(number)];
  if (slot) {
    // The occupant is copied and the slot written before push_back, because slot refers into the
    // vector and growing it may move the storage.
    IGUITab* occupant = slot;
    slot = tab;
    Tabs.push_back(occupant);
    occupant->setNumber(static_cast<int>(Tabs.size()) - 1);
  } else {
    slot = tab;
  }
  if (ActiveTab == -1) ActiveTab = number;
  // When the page lands on the active place the index may be unchanged, but setActiveTab still has
  // to run to show this page and hide the others.
  if (number == ActiveTab) setActiveTab(number);
}

IGUITab* CGUITabControl::getTab(int index) const {
  return index >= 0 && index < static_cast<int>(Tabs.size()) ? Tabs[static_cast<std::size_t>(index)] : nullptr;
}

// Visibility is applied even when the index stays the same; only the event depends on a change. An
// empty place within range is accepted too, and then no page is shown. ActiveTab is updated before
// the event goes out, so a handler that asks for the active tab gets the new one.
bool CGUITabControl::setActiveTab(int index) {
  if (index < 0 || index >= static_cast<int>(Tabs.size())) return false;
  const bool changed = index != ActiveTab;
  ActiveTab = index;
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (Tabs[i]) Tabs[i]->setVisible(static_cast<int>(i) == ActiveTab);
  if (changed && Parent) {
    SEvent e = SEvent();
    e.Kind = EEK_GUI;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = EGEK_TAB_CHANGED;
    Parent->onEvent(e);
  }
  return true;
}

bool CGUITabControl::setActiveTab(IGUIElement* tab) {
  // The null test matters because empty places are null as well: without it a null argument would
  // match the first of them.
  for (std::size_t i = 0; i < Tabs.size(); ++i)
    if (tab && Tabs[i] == tab) return setActiveTab(static_cast<int>(i));
  return false;
}

void CGUITabControl::setTabHeight(int height) {
  TabHeight = std::max(height, 0);
  ScrollButtonsWidth = TabHeight * 2;
  recalculateScrollBar();
}

void CGUITabControl::setTabExtraWidth(int width) {
  TabExtraWidth = std::max(width, 0);
  recalculateScrollBar();
}

// Places the arrows at the right end of the row; a value other than EGUIA_UPPERLEFT puts the row
// at the bottom. For a control 200 wide, a skin button width of 20 and TabHeight 32, side is 20,
// the reserved width 50 and x 149, so the arrows span 149 to 169 and 170 to 190, at y 6 in a top
// row.
void CGUITabControl::setTabVerticalAlignment(EGUI_ALIGNMENT alignment) {
  VerticalAlignment = alignment;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  int side = 16;
  ScrollButtonsWidth = 40;
  if (skin) {
    side = std::min(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH), TabHeight);
    ScrollButtonsWidth = static_cast<int>(side * 2.5);
  }
  const int w = RelativeRect.getWidth();
  const int h = RelativeRect.getHeight();
  const int x = w - 1 - ScrollButtonsWidth;
  int y;
  EGUI_ALIGNMENT top;
  if (VerticalAlignment == EGUIA_UPPERLEFT) {
    y = TabHeight / 2 - side / 2;
    top = EGUIA_UPPERLEFT;
  } else {
    y = h - TabHeight / 2 - side / 2;
    top = EGUIA_LOWERRIGHT;
  }
  if (ScrollLeftButton) {
    // The vertical anchors follow the row's side, so the arrows keep to the row when the control
    // changes height.
    ScrollLeftButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, top, top);
    ScrollLeftButton->setRelativePosition(core::rect<int>(x, y, x + side, y + side));
  }
  if (ScrollRightButton) {
    ScrollRightButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, top, top);
    ScrollRightButton->setRelativePosition(core::rect<int>(x + side + 1, y, x + 2 * side + 1, y + side));
  }
  recalculateScrollBar();
}

// The index must be in range and the font not null. An empty place is measured like a page with an
// empty caption, so it still takes up its extra width in the row.
int CGUITabControl::tabWidth(IGUIFont* font, int index) const {
  const IGUITab* tab = Tabs[static_cast<std::size_t>(index)];
  return font->getDimension(tab ? tab->getText() : L"").Width + TabExtraWidth;
}

// Adds up tab widths from the left edge plus 2 until one passes the right limit. With edges 0 and
// 200 and three tabs of 70, the sums from index 0 are 72, 142 and 212, so the answer is true; from
// index 1 they are 72 and 142, so it is false. A start index equal to the count is taken as the
// last tab, and a larger one gives false. Without a font or tabs nothing needs scrolling.
bool CGUITabControl::needScrollControl(int startIndex, bool withScrollControl) const {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
  const int count = static_cast<int>(Tabs.size());
  if (!font || count == 0) return false;
  if (startIndex >= count) startIndex -= 1;
  if (startIndex < 0) startIndex = 0;
  if (startIndex >= count) return false;
  const int right = AbsoluteRect.LowerRightCorner.X - (withScrollControl ? ScrollButtonsWidth : 0);
  long long pos = AbsoluteRect.UpperLeftCorner.X + 2;
  for (int i = startIndex; i < count; ++i) {
    pos += tabWidth(font, i);
    if (pos > right) return true;
  }
  return false;
}

void CGUITabControl::recalculateScrollBar() {
  // The arrows also stay while the row is scrolled, even if all tabs would fit again; otherwise
  // the tabs to the left of FirstVisibleTab could not be scrolled back into view.
  ScrollControl = needScrollControl(0, false) || FirstVisibleTab > 0;
  if (ScrollLeftButton) {
    ScrollLeftButton->setVisible(ScrollControl);
    // Pages are children of the same control, so the arrows are raised again to keep later pages
    // from covering them.
    bringToFront(ScrollLeftButton);
  }
  if (ScrollRightButton) {
    ScrollRightButton->setVisible(ScrollControl);
    bringToFront(ScrollRightButton);
  }
}

void CGUITabControl::scrollLeft() {
  if (FirstVisibleTab > 0) --FirstVisibleTab;
  recalculateScrollBar();
}

void CGUITabControl::scrollRight() {
  // Scrolling stops once the remaining tabs fit beside the arrows, and at the last tab in any
  // case, so FirstVisibleTab stays a valid index here.
  if (FirstVisibleTab < static_cast<int>(Tabs.size()) - 1 && needScrollControl(FirstVisibleTab, true))
    ++FirstVisibleTab;
  recalculateScrollBar();
}

// Rebuilds the tab row from AbsoluteRect and walks it as draw does. Both ends of a tab count as
// inside, so with tabs at 2 to 72 and 72 to 142 a click at 72 picks the first.
bool CGUITabControl::selectTab(const core::position2d<int>& p) {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
  if (!font) return false;
  core::rect<int> row(AbsoluteRect.UpperLeftCorner.X, 0, AbsoluteRect.LowerRightCorner.X, 0);
  if (VerticalAlignment == EGUIA_UPPERLEFT) {
    row.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + 2;
    row.LowerRightCorner.Y = row.UpperLeftCorner.Y + TabHeight;
  } else {
    row.UpperLeftCorner.Y = AbsoluteRect.LowerRightCorner.Y - TabHeight;
    row.LowerRightCorner.Y = AbsoluteRect.LowerRightCorner.Y;
  }
  if (p.X < row.UpperLeftCorner.X || p.X > row.LowerRightCorner.X || p.Y < row.UpperLeftCorner.Y ||
      p.Y > row.LowerRightCorner.Y)
    return false;
  long long pos = AbsoluteRect.UpperLeftCorner.X + 2;
  for (int i = FirstVisibleTab; i < static_cast<int>(Tabs.size()); ++i) {
    if (ScrollControl && pos > AbsoluteRect.LowerRightCorner.X) return false;
    const long long end = pos + tabWidth(font, i);
    if (p.X >= pos && p.X <= end) return setActiveTab(i);
    pos = end;
  }
  return false;
}

bool CGUITabControl::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_MOUSE_INPUT) {
    // A press is consumed anywhere on the control, but a tab is chosen only on release; a release
    // that hits no tab goes on to the base class.
    if (event.MouseEvent.EventType == EMIK_PRIMARY_PRESSED) return true;
    if (event.MouseEvent.EventType == EMIK_PRIMARY_RELEASED &&
        selectTab(core::position2d<int>(event.MouseEvent.X, event.MouseEvent.Y)))
      return true;
  } else if (event.Kind == EEK_GUI && event.GUIEvent.EventType == EGEK_BUTTON_CLICKED) {
    const IGUIElement* caller = event.GUIEvent.Caller;
    // An arrow pointer can be null, so a null caller must be ruled out before the comparison.
    if (caller && caller == ScrollLeftButton) {
      scrollLeft();
      return true;
    }
    if (caller && caller == ScrollRightButton) {
      scrollRight();
      return true;
    }
  }
  return IGUIElement::onEvent(event);
}

void CGUITabControl::updateAbsolutePosition() {
  // The base class goes first because the scroll decision reads AbsoluteRect.
  IGUIElement::updateAbsolutePosition();
  recalculateScrollBar();
}

// Gives up the control's reference to a page and closes the gap. Removing place 1 of 4 moves
// places 2 and 3 down, and the renumbering restores the rule that a page's number equals its
// index. The null test keeps empty places from being erased, and a child that is not a page goes
// straight to the base class.
void CGUITabControl::removeChild(IGUIElement* child) {
  bool removed = false;
  for (std::size_t i = 0; i < Tabs.size();) {
    if (child && Tabs[i] == child) {
      Tabs[i]->drop();
      Tabs.erase(Tabs.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    } else {
      ++i;
    }
  }
  if (removed)
    for (std::size_t i = 0; i < Tabs.size(); ++i)
      if (Tabs[i]) Tabs[i]->setNumber(static_cast<int>(i));
  IGUIElement::removeChild(child);
  recalculateScrollBar();
}

void CGUITabControl::draw() {
  if (!IsVisible || !Environment) return;
  IGUISkin* skin = Environment->getSkin();
  if (!skin) return;
  const core::rect<int>& a = AbsoluteRect;
  const core::rect<int>* clip = &AbsoluteClippingRect;
  if (Tabs.empty())
    video::C2DDriver::draw2DRectangle(Environment->getVideoDriver(), skin->getColor(EGDC_3D_HIGH_LIGHT), a, clip);
  IGUIFont* font = skin->getFont(EGDF_DEFAULT);
  if (!font) return;

  const bool onTop = VerticalAlignment == EGUIA_UPPERLEFT;
  core::rect<int> row(a.UpperLeftCorner.X, 0, a.LowerRightCorner.X, 0);
  if (onTop) {
    row.UpperLeftCorner.Y = a.UpperLeftCorner.Y + 2;
    row.LowerRightCorner.Y = row.UpperLeftCorner.Y + TabHeight;
  } else {
    row.UpperLeftCorner.Y = a.LowerRightCorner.Y - 1 - TabHeight;
    row.LowerRightCorner.Y = a.LowerRightCorner.Y - 2;
  }

  auto caption = [&](const IGUITab* tab, const core::rect<int>& r) {
    if (tab) font->draw(tab->getText(), r, tab->getTextColor(), true, true, clip);
  };
  int activeLeft = 0, activeRight = 0;
  const IGUITab* activePage = nullptr;
  bool activeMet = false;
  int pos = a.UpperLeftCorner.X + 2;
  for (int i = FirstVisibleTab; i < static_cast<int>(Tabs.size()); ++i) {
    const IGUITab* tab = Tabs[static_cast<std::size_t>(i)];
    const core::rect<int> r(pos, row.UpperLeftCorner.Y, pos + tabWidth(font, i), row.LowerRightCorner.Y);
    pos = r.LowerRightCorner.X;
    // The active tab is only measured in this loop and painted after it, because its frame is
    // wider and must lie over its neighbours.
    if (i == ActiveTab) {
      activeLeft = r.UpperLeftCorner.X;
      activeRight = r.LowerRightCorner.X;
      activePage = tab;
      activeMet = true;
      continue;
    }
    skin->draw3DTabButton(this, false, r, clip, VerticalAlignment);
    caption(tab, r);
  }

  const int rowTop = row.UpperLeftCorner.Y, rowBottom = row.LowerRightCorner.Y;
  const video::SColor edge = skin->getColor(onTop ? EGDC_3D_HIGH_LIGHT : EGDC_3D_DARK_SHADOW);
  const int lineTop = onTop ? rowBottom - 1 : rowTop - 1;
  // The flag, not activePage, tells whether the active tab was met: an active empty place has no
  // page but still gets a frame. It stays false when the active tab is scrolled off to the left.
  if (activeMet) {
    core::rect<int> r(activeLeft - 2, rowTop, activeRight + 2, rowBottom);
    if (onTop) r.UpperLeftCorner.Y -= 2;
    else r.LowerRightCorner.Y += 2;
    skin->draw3DTabButton(this, true, r, clip, VerticalAlignment);
    caption(activePage, r);
    // The edge line is drawn in two pieces that leave a gap at the active tab, joining it to the
    // body. With the control from 0 to 200 and the active tab at 72 to 142, the widened frame is
    // 70 to 144, and the pieces run from 0 to 69 and from 144 to 200.
    skin->draw2DRectangle(this, edge, core::rect<int>(a.UpperLeftCorner.X, lineTop, r.UpperLeftCorner.X - 1, lineTop + 1),
                          clip);
    skin->draw2DRectangle(this, edge, core::rect<int>(r.LowerRightCorner.X, lineTop, a.LowerRightCorner.X, lineTop + 1),
                          clip);
  } else {
    // The line spans the control, whichever side the row is on.
    skin->draw2DRectangle(this, edge, core::rect<int>(a.UpperLeftCorner.X, lineTop, a.LowerRightCorner.X, lineTop + 1),
                          clip);
  }
  skin->draw3DTabBody(this, Border, FillBackground, a, clip, TabHeight, VerticalAlignment);
  IGUIElement::draw();
}

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addInt("ActiveTab", ActiveTab, false);
  out->addBool("Border", Border, false);
  out->addBool("FillBackground", FillBackground, false);
  out->addInt("TabHeight", TabHeight, false);
  out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames, false);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  Border = in->getBool("Border");
  FillBackground = in->getBool("FillBackground");
  // Resetting the index makes the later setActiveTab count as a change. If the stored index names
  // no held place, it stays -1, and the next page handed to addTab becomes the active one.
  ActiveTab = -1;
  setTabHeight(in->getInt("TabHeight"));
  IGUIElement::deserializeAttributes(in, options);
  setActiveTab(in->getInt("ActiveTab"));
  const int alignment = in->getEnum("TabVerticalAlignment", GUIAlignmentNames);
  // Runs last because it lays out the arrows from the restored TabHeight and replaces the reserved
  // width that setTabHeight set. A negative enum result keeps the present alignment.
  setTabVerticalAlignment(alignment >= 0 ? static_cast<EGUI_ALIGNMENT>(alignment) : VerticalAlignment);
}

}  // namespace gui
}  // namespace strova
