/*
 * Implements the tree that GUI elements form: ownership of children, layout, hit testing, tab
 * order and storage. A parent holds one reference to each child, and events climb from child to
 * parent until one takes them. Layout runs the other way: DesiredRect is what was asked for,
 * RelativeRect is that after the size limits, and AbsoluteRect and AbsoluteClippingRect follow
 * from the parent's, so a parent is placed before its children. The order of Children is also the
 * stacking order, with the last one on top.
 */
#include "gui/IGUIElement.h"

#include <algorithm>

#include "io/IAttributes.h"

namespace strova {
namespace gui {

namespace {

// The edge moved by its alignment: dChange is the parent's change of width (or height),
// scaled the parent's width (or height) as a float, fraction the stored scale edge.
// Positions are held inside +-2^29, so a rectangle's width, height and a corner plus a
// size stay inside int wherever the widgets measure and draw them, whatever a GUI file says.
const long long kPositionLimit = 1LL << 29;

// Two held edges differ by at most 2^30 = 1073741824, which is below the int limit of 2147483647.
int held(long long value) { return static_cast<int>(std::max(-kPositionLimit, std::min(kPositionLimit, value))); }

// NaN, for instance from 0 / 0 in a parent without width, becomes 0. The clamp comes before the
// cast because converting a double that is out of range for the integer type is undefined.
int held(double value) {
  if (!(value == value)) return 0;
  return held(static_cast<long long>(std::max<double>(-kPositionLimit, std::min<double>(kPositionLimit, value))));
}

// Adds in 64 bits, so that a large sum is clamped by held() instead of overflowing int first.
core::rect<int> offsetHeld(const core::rect<int>& r, const core::position2d<int>& origin) {
  return core::rect<int>(held(static_cast<long long>(r.UpperLeftCorner.X) + origin.X),
                         held(static_cast<long long>(r.UpperLeftCorner.Y) + origin.Y),
                         held(static_cast<long long>(r.LowerRightCorner.X) + origin.X),
                         held(static_cast<long long>(r.LowerRightCorner.Y) + origin.Y));
}

// With a parent grown from 200 to 240, an edge at 100 goes to 140 for lower-right and to 120 for
// center. A scale edge ignores its old place: fraction 0.5 gives 240 * 0.5 = 120.
int alignEdge(int edge, EGUI_ALIGNMENT alignment, long long change, float scaled, float fraction) {
  switch (alignment) {
    case EGUIA_LOWERRIGHT:
      return held(edge + change);
    case EGUIA_CENTER:
      return held(edge + change / 2);
    case EGUIA_SCALE:
      return held(static_cast<double>(scaled * fraction));
    default:
      return held(static_cast<long long>(edge));
  }
}

}  // namespace

IGUIElement::IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int id,
                         const core::rect<int>& rectangle)
    : Parent(nullptr),
      RelativeRect(rectangle),
      AbsoluteRect(rectangle),
      AbsoluteClippingRect(rectangle),
      DesiredRect(rectangle),
      LastParentRect(0, 0, 0, 0),
      ScaleRect(0.0f, 0.0f, 0.0f, 0.0f),
      MaxSize(0, 0),
      MinSize(1, 1),
      IsVisible(true),
      IsEnabled(true),
      IsSubElement(false),
      NoClip(false),
      IgnoreAllClipping(false),
      ID(id),
      IsTabStop(false),
      TabOrder(-1),
      IsTabGroup(false),
      AlignLeft(EGUIA_UPPERLEFT),
      AlignRight(EGUIA_UPPERLEFT),
      AlignTop(EGUIA_UPPERLEFT),
      AlignBottom(EGUIA_UPPERLEFT),
      Environment(environment),
      Type(type) {
  // Until this point the absolute rectangles hold the relative numbers. addChild sets Parent,
  // which placeUnderParent reads, so it has to come first.
  if (parent) {
    parent->addChild(this);
    placeUnderParent();
  }
}

IGUIElement::~IGUIElement() {
  for (IGUIElement* child : Children) {
    // A child that someone else still references outlives this element, so its Parent must not be
    // left pointing here.
    child->Parent = nullptr;
    child->drop();
  }
  Children.clear();
}

// First placement, without alignment or size limits. Under a parent at (100, 50), a child at (10,
// 10) to (60, 30) lands at (110, 60) to (160, 80); if the parent's clip ends at x 140, so does the
// child's.
void IGUIElement::placeUnderParent() {
  AbsoluteRect = offsetHeld(RelativeRect, Parent->AbsoluteRect.UpperLeftCorner);
  AbsoluteClippingRect = AbsoluteRect;
  const core::rect<int>& k = Parent->AbsoluteClippingRect;
  core::rect<int>& c = AbsoluteClippingRect;
  c.LowerRightCorner.X = std::min(c.LowerRightCorner.X, k.LowerRightCorner.X);
  c.LowerRightCorner.Y = std::min(c.LowerRightCorner.Y, k.LowerRightCorner.Y);
  c.UpperLeftCorner.X = std::max(c.UpperLeftCorner.X, k.UpperLeftCorner.X);
  c.UpperLeftCorner.Y = std::max(c.UpperLeftCorner.Y, k.UpperLeftCorner.Y);
  // For an element wholly outside the clip area the corners would now be crossed. Pulling the
  // upper-left one back makes the rectangle empty instead of inverted.
  c.UpperLeftCorner.Y = std::min(c.UpperLeftCorner.Y, c.LowerRightCorner.Y);
  c.UpperLeftCorner.X = std::min(c.UpperLeftCorner.X, c.LowerRightCorner.X);
  LastParentRect = Parent->AbsoluteRect;
}

// The root answers false, which tells the sender that nobody took the event.
bool IGUIElement::onEvent(const SEvent& event) { return Parent ? Parent->onEvent(event) : false; }

// Lays out this element and then its whole branch. Edges first follow the parent's change of size,
// then the size limits apply, then the result is offset and clipped.
void IGUIElement::updateAbsolutePosition() {
  core::rect<int> parentRect(0, 0, 0, 0);
  core::rect<int> clipSource;
  bool haveClipSource = false;
  if (Parent) {
    parentRect = Parent->AbsoluteRect;
    if (NoClip) {
      // An unclipped element may leave its parent but is still cut to the clip area of the topmost
      // ancestor.
      const IGUIElement* top = Parent;
      while (top->Parent) top = top->Parent;
      clipSource = top->AbsoluteClippingRect;
    } else {
      clipSource = Parent->AbsoluteClippingRect;
    }
    haveClipSource = true;
  }

  const long long width = static_cast<long long>(parentRect.LowerRightCorner.X) - parentRect.UpperLeftCorner.X;
  const long long height = static_cast<long long>(parentRect.LowerRightCorner.Y) - parentRect.UpperLeftCorner.Y;
  // Change since the last layout, so a parent that merely moved gives 0. LastParentRect is renewed
  // below; otherwise the same growth would be applied again on the next call.
  const long long dw =
      width - (static_cast<long long>(LastParentRect.LowerRightCorner.X) - LastParentRect.UpperLeftCorner.X);
  const long long dh =
      height - (static_cast<long long>(LastParentRect.LowerRightCorner.Y) - LastParentRect.UpperLeftCorner.Y);
  const float fw = (AlignLeft == EGUIA_SCALE || AlignRight == EGUIA_SCALE) ? static_cast<float>(width) : 0.0f;
  const float fh = (AlignTop == EGUIA_SCALE || AlignBottom == EGUIA_SCALE) ? static_cast<float>(height) : 0.0f;

  DesiredRect.UpperLeftCorner.X = alignEdge(DesiredRect.UpperLeftCorner.X, AlignLeft, dw, fw, ScaleRect.UpperLeftCorner.X);
  DesiredRect.LowerRightCorner.X =
      alignEdge(DesiredRect.LowerRightCorner.X, AlignRight, dw, fw, ScaleRect.LowerRightCorner.X);
  DesiredRect.UpperLeftCorner.Y = alignEdge(DesiredRect.UpperLeftCorner.Y, AlignTop, dh, fh, ScaleRect.UpperLeftCorner.Y);
  DesiredRect.LowerRightCorner.Y =
      alignEdge(DesiredRect.LowerRightCorner.Y, AlignBottom, dh, fh, ScaleRect.LowerRightCorner.Y);

  // The limits work on this copy. DesiredRect keeps the requested size, which returns when a limit
  // is lifted.
  RelativeRect = DesiredRect;
  const int w = RelativeRect.getWidth();
  const int h = RelativeRect.getHeight();
  const long long left = RelativeRect.UpperLeftCorner.X, top = RelativeRect.UpperLeftCorner.Y;
  // The upper-left corner stays and the other one gives way. At width 50 with minimum 60 and
  // maximum 40, the edge goes to left + 60 here and then to left + 40 below.
  if (w < MinSize.Width) RelativeRect.LowerRightCorner.X = held(left + MinSize.Width);
  if (h < MinSize.Height) RelativeRect.LowerRightCorner.Y = held(top + MinSize.Height);
  // The maximum is compared with the size before the minimum, and wins over it.
  if (MaxSize.Width && MaxSize.Width < w) RelativeRect.LowerRightCorner.X = held(left + MaxSize.Width);
  if (MaxSize.Height && MaxSize.Height < h) RelativeRect.LowerRightCorner.Y = held(top + MaxSize.Height);
  RelativeRect.repair();

  AbsoluteRect = offsetHeld(RelativeRect, parentRect.UpperLeftCorner);
  if (!haveClipSource) clipSource = AbsoluteRect;
  AbsoluteClippingRect = AbsoluteRect;
  if (!IgnoreAllClipping) {
    core::rect<int>& c = AbsoluteClippingRect;
    c.LowerRightCorner.X = std::min(c.LowerRightCorner.X, clipSource.LowerRightCorner.X);
    c.LowerRightCorner.Y = std::min(c.LowerRightCorner.Y, clipSource.LowerRightCorner.Y);
    c.UpperLeftCorner.X = std::max(c.UpperLeftCorner.X, clipSource.UpperLeftCorner.X);
    c.UpperLeftCorner.Y = std::max(c.UpperLeftCorner.Y, clipSource.UpperLeftCorner.Y);
    c.UpperLeftCorner.Y = std::min(c.UpperLeftCorner.Y, c.LowerRightCorner.Y);
    c.UpperLeftCorner.X = std::min(c.UpperLeftCorner.X, c.LowerRightCorner.X);
  }
  LastParentRect = parentRect;

  // Comes last because the children read this element's finished absolute and clipping rectangles.
  for (IGUIElement* child : Children) child->updateAbsolutePosition();
}

// Tests the visible part, not the full rectangle. Both borders count, so a clip from x 10 to 20
// takes 11 columns.
bool IGUIElement::isPointInside(const core::position2d<int>& point) const {
  const core::rect<int>& c = AbsoluteClippingRect;
  return point.X >= c.UpperLeftCorner.X && point.X <= c.LowerRightCorner.X && point.Y >= c.UpperLeftCorner.Y &&
         point.Y <= c.LowerRightCorner.Y;
}

void IGUIElement::addChild(IGUIElement* child) {
  if (!child) return;
  // Taken before remove(), since the old parent's reference could be the last one. This reference
  // then belongs to the child list.
  child->grab();
  child->remove();
  // Makes the next layout see a change of 0, so aligned edges don't jump by the size difference
  // between the old and new parents. The absolute rectangles are not updated here.
  child->LastParentRect = AbsoluteRect;
  child->Parent = this;
  Children.push_back(child);
}

void IGUIElement::removeChild(IGUIElement* child) {
  for (ChildList::iterator it = Children.begin(); it != Children.end(); ++it) {
    if (*it == child) {
      // The child is unlinked completely before drop(), which may destroy it. The erased iterator
      // is invalid, hence the immediate return.
      child->Parent = nullptr;
      Children.erase(it);
      child->drop();
      return;
    }
  }
}

// May destroy this element if the parent held the last reference; callers that go on using it need
// their own.
void IGUIElement::remove() {
  if (Parent) Parent->removeChild(this);
}

void IGUIElement::draw() {
  if (!IsVisible) return;
  for (IGUIElement* child : Children) child->draw();
}

void IGUIElement::OnPostRender(unsigned int timeMs) {
  if (!IsVisible) return;
  for (IGUIElement* child : Children) child->OnPostRender(timeMs);
}

// Starts from DesiredRect, so an enforced minimum or maximum does not become the requested size
// through a move.
void IGUIElement::move(const core::position2d<int>& offset) { setRelativePosition(DesiredRect + offset); }

void IGUIElement::setText(const wchar_t* text) { Text = text ? text : L""; }

void IGUIElement::setToolTipText(const wchar_t* text) { ToolTipText = text ? text : L""; }

void IGUIElement::setName(const char* name) { Name = name ? name : ""; }

// The end of the list is drawn last and hit first. The list's reference moves along with the
// pointer, so neither grab nor drop is needed. False means that it is no direct child.
bool IGUIElement::bringToFront(IGUIElement* child) {
  for (ChildList::iterator it = Children.begin(); it != Children.end(); ++it) {
    if (*it == child) {
      Children.erase(it);
      Children.push_back(child);
      return true;
    }
  }
  return false;
}

// Searches depth first, so with duplicate ids a match deep under one child wins over that child's
// later sibling. The element itself is not compared.
IGUIElement* IGUIElement::getElementFromId(int id, bool searchChildren) const {
  for (IGUIElement* child : Children) {
    if (child->getID() == id) return child;
    if (searchChildren) {
      if (IGUIElement* found = child->getElementFromId(id, true)) return found;
    }
  }
  return nullptr;
}

const char* IGUIElement::getTypeName() const {
  // EGUIET_ELEMENT is 23 while the table has names for 0 to 21, so the root type falls through to
  // "element".
  if (Type >= 0 && Type < EGUIET_COUNT) return GUIElementTypeNames[Type];
  return "element";
}

// Stores scale edges as fractions of the parent: x 50 in a width of 200 gives 0.25, which becomes
// 75 when the parent is 300 wide.
void IGUIElement::fillScaleRect() {
  if (!Parent) return;
  const core::rect<int>& p = Parent->AbsoluteRect;
  const float w = static_cast<float>(p.getWidth());
  const float h = static_cast<float>(p.getHeight());
  if (AlignLeft == EGUIA_SCALE) ScaleRect.UpperLeftCorner.X = static_cast<float>(DesiredRect.UpperLeftCorner.X) / w;
  if (AlignRight == EGUIA_SCALE) ScaleRect.LowerRightCorner.X = static_cast<float>(DesiredRect.LowerRightCorner.X) / w;
  if (AlignTop == EGUIA_SCALE) ScaleRect.UpperLeftCorner.Y = static_cast<float>(DesiredRect.UpperLeftCorner.Y) / h;
  if (AlignBottom == EGUIA_SCALE) ScaleRect.LowerRightCorner.Y = static_cast<float>(DesiredRect.LowerRightCorner.Y) / h;
}

// The fractions must be renewed before the layout, which computes scale edges from them and would
// otherwise put those edges back at their old place.
void IGUIElement::setRelativePosition(const core::rect<int>& r) {
  if (Parent) {
    const core::rect<int>& p = Parent->AbsoluteRect;
    const float w = static_cast<float>(p.getWidth());
    const float h = static_cast<float>(p.getHeight());
    if (AlignLeft == EGUIA_SCALE) ScaleRect.UpperLeftCorner.X = static_cast<float>(r.UpperLeftCorner.X) / w;
    if (AlignRight == EGUIA_SCALE) ScaleRect.LowerRightCorner.X = static_cast<float>(r.LowerRightCorner.X) / w;
    if (AlignTop == EGUIA_SCALE) ScaleRect.UpperLeftCorner.Y = static_cast<float>(r.UpperLeftCorner.Y) / h;
    if (AlignBottom == EGUIA_SCALE) ScaleRect.LowerRightCorner.Y = static_cast<float>(r.LowerRightCorner.Y) / h;
  }
  DesiredRect = r;
  updateAbsolutePosition();
}

// Changes no position by itself: the current DesiredRect gives the fractions, and the new rules
// take effect at the next layout.
void IGUIElement::setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom) {
  AlignLeft = left;
  AlignRight = right;
  AlignTop = top;
  AlignBottom = bottom;
  fillScaleRect();
}

IGUIElement* IGUIElement::getElementFromPoint(const core::position2d<int>& point) {
  if (!IsVisible) return nullptr;
  // Runs from the topmost child down. Children are asked before this element's own bounds are
  // tested, so an unclipped child outside them can still be found.
  for (ChildList::reverse_iterator it = Children.rbegin(); it != Children.rend(); ++it) {
    if (IGUIElement* found = (*it)->getElementFromPoint(point)) return found;
  }
  return isPointInside(point) ? this : nullptr;
}

// Finds the tab stop that follows startOrder. An exact neighbour ends the search with true;
// otherwise closest is the nearest order beyond the start and first the one to wrap to. With
// orders 1, 3 and 7, going forward from 3 gives closest 7; from 7 closest stays null and first is
// 1.
bool IGUIElement::getNextElement(int startOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
                                 bool includeInvisible) const {
  int wanted = startOrder + (reverse ? -1 : 1);
  // Going backwards from -1 would look for -2. The large value keeps an ordinary order from
  // matching, so the whole tree is scanned and first ends up as the highest order.
  if (wanted == -2) wanted = 1073741824;
  for (IGUIElement* child : Children) {
    if (!child->IsVisible && !includeInvisible) continue;
    // A nested group keeps its stops to itself: the whole branch is skipped unless groups are
    // being searched.
    if (!group && child->IsTabGroup) continue;
    if (child->IsTabStop && child->IsTabGroup == group) {
      const int order = child->TabOrder;
      if (order == wanted) {
        closest = child;
        return true;
      }
      if (!closest) {
        if (reverse ? order < startOrder : order > startOrder) closest = child;
      } else if (reverse ? (closest->TabOrder < order && order < startOrder)
                         : (startOrder < order && order < closest->TabOrder)) {
        closest = child;
      }
      if (!first || (reverse ? order > first->TabOrder : order < first->TabOrder)) first = child;
    }
    // first and closest are shared by reference, so candidates from all levels compete with each
    // other.
    if (child->getNextElement(startOrder, reverse, group, first, closest, includeInvisible)) return true;
  }
  return false;
}

// Numbers the element one above the highest order in its scope: next to stops 1 and 2 it gets 3. A
// group is compared with the groups under the topmost ancestor, another element with the stops of
// its nearest enclosing group; without such a group the order stays 0.
void IGUIElement::setTabOrderAutomatically() {
  IsTabStop = true;
  TabOrder = 0;
  const IGUIElement* groupElement = nullptr;
  if (IsTabGroup) {
    groupElement = this;
    while (groupElement->Parent) groupElement = groupElement->Parent;
  } else {
    for (const IGUIElement* e = Parent; e; e = e->Parent) {
      if (e->IsTabGroup) {
        groupElement = e;
        break;
      }
    }
  }
  if (!groupElement) return;
  IGUIElement* first = nullptr;
  IGUIElement* closest = nullptr;
  groupElement->getNextElement(-1, true, IsTabGroup, first, closest, true);
  if (first) TabOrder = first->TabOrder + 1;
}

void IGUIElement::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  out->addInt("Id", ID, false);
  out->addString("Name", getName(), false);
  out->addString("Caption", getText(), false);
  // Stores the requested rectangle, not the limited one; loading applies the limits again.
  out->addRect("Rect", DesiredRect, false);
  out->addPosition2d("MinSize", core::position2d<int>(MinSize.Width, MinSize.Height), false);
  out->addPosition2d("MaxSize", core::position2d<int>(MaxSize.Width, MaxSize.Height), false);
  out->addBool("NoClip", NoClip, false);
  out->addBool("IgnoreAllClipping", IgnoreAllClipping, false);
  out->addEnum("LeftAlign", AlignLeft, GUIAlignmentNames, false);
  out->addEnum("RightAlign", AlignRight, GUIAlignmentNames, false);
  out->addEnum("TopAlign", AlignTop, GUIAlignmentNames, false);
  out->addEnum("BottomAlign", AlignBottom, GUIAlignmentNames, false);
  out->addBool("Visible", IsVisible, false);
  out->addBool("Enabled", IsEnabled, false);
  out->addBool("TabStop", IsTabStop, false);
  out->addBool("TabGroup", IsTabGroup, false);
  out->addInt("TabOrder", TabOrder, false);
}

void IGUIElement::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  setID(in->getInt("Id"));
  setName(in->getString("Name").c_str());
  setText(in->getStringW("Caption").c_str());
  setVisible(in->getBool("Visible"));
  setEnabled(in->getBool("Enabled"));
  IsTabStop = in->getBool("TabStop");
  IsTabGroup = in->getBool("TabGroup");
  TabOrder = in->getInt("TabOrder");
  const core::position2d<int> maxSize = in->getPosition2d("MaxSize");
  MaxSize = core::dimension2d<int>(maxSize.X, maxSize.Y);
  updateAbsolutePosition();
  const core::position2d<int> minSize = in->getPosition2d("MinSize");
  // A stored minimum below 1 is raised to 1, the constructor's default.
  MinSize = core::dimension2d<int>(std::max(minSize.X, 1), std::max(minSize.Y, 1));
  updateAbsolutePosition();
  NoClip = in->getBool("NoClip");
  IgnoreAllClipping = in->getBool("IgnoreAllClipping");
  // An unknown alignment name reads as -1 and falls back to upper-left.
  auto alignment = [in](const char* name) {
    const int value = in->getEnum(name, GUIAlignmentNames);
    return value >= 0 ? static_cast<EGUI_ALIGNMENT>(value) : EGUIA_UPPERLEFT;
  };
  // Alignments go before the rectangle, because setRelativePosition computes fractions just for
  // edges already marked as scale. Its layout also brings in the clipping flags read above.
  setAlignment(alignment("LeftAlign"), alignment("RightAlign"), alignment("TopAlign"), alignment("BottomAlign"));
  setRelativePosition(in->getRect("Rect"));
}

}  // namespace gui
}  // namespace strova
