// The element tree on its own: placement under alignments and size limits, clipping, hit
// tests, searches, the tab order and the common attributes.
#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "gui/IGUIElement.h"
#include "io/CAttributes.h"

using namespace strova;
using namespace strova::gui;
using core::rect;

namespace {

IGUIElement* element(IGUIElement* parent, const rect<int>& r, int id = -1) {
  IGUIElement* e = new IGUIElement(EGUIET_STATIC_TEXT, nullptr, parent, id, r);
  if (parent) e->drop();  // the parent keeps it
  return e;
}

struct SRoot {
  SRoot(int w, int h) : root(new IGUIElement(EGUIET_ELEMENT, nullptr, nullptr, 0, rect<int>(0, 0, w, h))) {}
  ~SRoot() { root->drop(); }
  void resize(int w, int h) {
    root->setRelativePosition(rect<int>(0, 0, w, h));
  }
  IGUIElement* root;
};

}  // namespace

TEST(GuiElement, PlacementFollowsAlignmentsAndSizeLimits) {
  struct SCase {
    const char* what;
    rect<int> r;
    EGUI_ALIGNMENT left, right, top, bottom;
    core::dimension2d<int> minSize, maxSize;
    int newWidth, newHeight;  // the parent's new size (from 100 x 100)
    rect<int> expected;       // relative rectangle after the resize
  };
  const SCase cases[] = {
      {"centre edge, parent grows by 5", rect<int>(10, 10, 50, 50), EGUIA_CENTER, EGUIA_CENTER, EGUIA_UPPERLEFT,
       EGUIA_UPPERLEFT, {1, 1}, {0, 0}, 105, 100, rect<int>(12, 10, 52, 50)},
      {"centre edge, parent shrinks by 5", rect<int>(10, 10, 50, 50), EGUIA_CENTER, EGUIA_CENTER, EGUIA_UPPERLEFT,
       EGUIA_UPPERLEFT, {1, 1}, {0, 0}, 95, 100, rect<int>(8, 10, 48, 50)},
      {"zero width becomes the minimum", rect<int>(10, 10, 10, 50), EGUIA_UPPERLEFT, EGUIA_UPPERLEFT,
       EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {1, 1}, {0, 0}, 100, 100, rect<int>(10, 10, 11, 50)},
      {"minimum 50, maximum 20, 30 wide", rect<int>(0, 0, 30, 10), EGUIA_UPPERLEFT, EGUIA_UPPERLEFT,
       EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {50, 1}, {20, 0}, 100, 100, rect<int>(0, 0, 20, 10)},
      {"minimum 50, maximum 20, 10 wide", rect<int>(0, 0, 10, 10), EGUIA_UPPERLEFT, EGUIA_UPPERLEFT,
       EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {50, 1}, {20, 0}, 100, 100, rect<int>(0, 0, 50, 10)},
      // A minimum below the negative width lets the repair step see the crossed edges.
      {"left edge passes the right one: swapped", rect<int>(90, 0, 95, 10), EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT,
       EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, {-100, 1}, {0, 0}, 110, 100, rect<int>(95, 0, 100, 10)},
      {"lower-right edges keep their distance", rect<int>(10, 10, 90, 90), EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT,
       EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, {1, 1}, {0, 0}, 200, 150, rect<int>(10, 10, 190, 140)},
      {"scale edges stay at their fractions", rect<int>(25, 10, 75, 50), EGUIA_SCALE, EGUIA_SCALE,
       EGUIA_SCALE, EGUIA_SCALE, {1, 1}, {0, 0}, 200, 50, rect<int>(50, 5, 150, 25)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SRoot root(100, 100);
    IGUIElement* e = element(root.root, c.r);
    e->setMinSize(c.minSize);
    e->setMaxSize(c.maxSize);
    e->setAlignment(c.left, c.right, c.top, c.bottom);
    root.resize(c.newWidth, c.newHeight);
    EXPECT_EQ(e->getRelativePosition(), c.expected);
    EXPECT_EQ(e->getAbsolutePosition(), c.expected);
  }
}

// Rectangles as wide as an int can say (a GUI file's "Rect") are held inside +-2^29, so
// widths, resizes and nested offsets never overflow.
TEST(GuiElement, ExtremeRectanglesAreHeldSoTheirArithmeticStaysInRange) {
  const int big = 2147483647, small = -2147483647 - 1, limit = 1 << 29;
  SRoot root(100, 100);
  IGUIElement* outer = element(root.root, rect<int>(small, small, big, big));
  IGUIElement* inner = element(outer, rect<int>(big - 10, big - 10, big, big));
  inner->setAlignment(EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_SCALE, EGUIA_SCALE);
  outer->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_SCALE, EGUIA_CENTER);
  outer->setRelativePosition(rect<int>(small, small, big, big));
  root.resize(big, big);
  root.resize(0, 0);
  for (const IGUIElement* e : {outer, inner}) {
    const rect<int> a = e->getAbsolutePosition();
    for (int v : {a.UpperLeftCorner.X, a.UpperLeftCorner.Y, a.LowerRightCorner.X, a.LowerRightCorner.Y}) {
      EXPECT_GE(v, -limit);
      EXPECT_LE(v, limit);
    }
    EXPECT_GE(a.getWidth(), 0);
    EXPECT_GE(a.getHeight(), 0);
  }
  // Without alignments the held rectangle is the limit itself.
  IGUIElement* plain = element(root.root, rect<int>(small, small, big, big));
  plain->setRelativePosition(rect<int>(small, small, big, big));
  EXPECT_EQ(plain->getAbsolutePosition(), rect<int>(-limit, -limit, limit, limit));
}

TEST(GuiElement, AMovedScaleEdgeKeepsItsNewFraction) {
  SRoot root(100, 100);
  IGUIElement* e = element(root.root, rect<int>(10, 0, 60, 10));
  e->setAlignment(EGUIA_SCALE, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
  e->move(core::position2d<int>(10, 0));  // left edge at 20: fraction 0.2
  root.resize(200, 100);
  EXPECT_EQ(e->getRelativePosition().UpperLeftCorner.X, 40);
}

TEST(GuiElement, ClippingAndNoClipGrandchildren) {
  SRoot root(100, 100);
  IGUIElement* parent = element(root.root, rect<int>(10, 10, 50, 50));
  IGUIElement* child = element(parent, rect<int>(5, 5, 20, 20));
  IGUIElement* grandchild = element(child, rect<int>(0, 0, 200, 200));
  grandchild->updateAbsolutePosition();
  EXPECT_EQ(grandchild->getAbsoluteClippingRect(), rect<int>(15, 15, 30, 30));
  grandchild->setNotClipped(true);
  grandchild->updateAbsolutePosition();
  EXPECT_EQ(grandchild->getAbsoluteClippingRect(), rect<int>(15, 15, 100, 100));
  grandchild->setIgnoreAllClipping(true);
  grandchild->updateAbsolutePosition();
  EXPECT_EQ(grandchild->getAbsoluteClippingRect(), rect<int>(15, 15, 215, 215));
}

TEST(GuiElement, HitTestsIncludeEdgesAndSkipInvisibleSubtrees) {
  SRoot root(100, 100);
  IGUIElement* a = element(root.root, rect<int>(10, 10, 50, 50), 1);
  IGUIElement* b = element(a, rect<int>(0, 0, 10, 10), 2);
  EXPECT_TRUE(a->isPointInside(core::position2d<int>(50, 50)));
  EXPECT_FALSE(a->isPointInside(core::position2d<int>(51, 50)));
  EXPECT_EQ(root.root->getElementFromPoint(core::position2d<int>(20, 20)), b);
  EXPECT_EQ(root.root->getElementFromPoint(core::position2d<int>(40, 40)), a);
  a->setVisible(false);
  EXPECT_EQ(root.root->getElementFromPoint(core::position2d<int>(20, 20)), root.root);
  // Invisible elements are no tab stops either.
  b->setTabStop(true);
  b->setTabOrder(1);
  IGUIElement* first = nullptr;
  IGUIElement* closest = nullptr;
  EXPECT_FALSE(root.root->getNextElement(0, false, false, first, closest));
  EXPECT_EQ(first, nullptr);
}

TEST(GuiElement, ElementsByIdAreFoundDepthFirst) {
  SRoot root(100, 100);
  IGUIElement* a = element(root.root, rect<int>(0, 0, 10, 10), 1);
  IGUIElement* grandchild = element(a, rect<int>(0, 0, 5, 5), 7);
  element(root.root, rect<int>(0, 0, 10, 10), 7);
  EXPECT_EQ(root.root->getElementFromId(7, true), grandchild);
  EXPECT_NE(root.root->getElementFromId(7, false), grandchild);
  EXPECT_EQ(root.root->getElementFromId(0, true), nullptr);  // never the element itself
}

TEST(GuiElement, TheAutomaticTabOrderCountsUpInsideItsGroup) {
  SRoot root(100, 100);
  root.root->setTabGroup(true);
  IGUIElement* a = element(root.root, rect<int>(0, 0, 10, 10));
  a->setTabOrderAutomatically();
  IGUIElement* b = element(root.root, rect<int>(0, 0, 10, 10));
  b->setTabOrderAutomatically();
  IGUIElement* c = element(root.root, rect<int>(0, 0, 10, 10));
  c->setVisible(false);  // invisible elements count
  c->setTabOrderAutomatically();
  EXPECT_EQ(a->getTabOrder(), 1);
  EXPECT_EQ(b->getTabOrder(), 2);
  EXPECT_EQ(c->getTabOrder(), 3);
  IGUIElement* first = nullptr;
  IGUIElement* closest = nullptr;
  EXPECT_TRUE(root.root->getNextElement(1, false, false, first, closest));
  EXPECT_EQ(closest, b);
}

TEST(GuiElement, CommonAttributesRoundTripAndMinSizeIsAtLeastOne) {
  SRoot root(100, 100);
  IGUIElement* e = element(root.root, rect<int>(1, 2, 30, 40), 5);
  e->setName("label");
  e->setText(L"caption");
  e->setAlignment(EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_UPPERLEFT, EGUIA_SCALE);
  io::CAttributes* attributes = new io::CAttributes(nullptr);
  e->serializeAttributes(attributes, nullptr);
  const char* names[] = {"Id", "Name", "Caption", "Rect", "MinSize", "MaxSize", "NoClip", "IgnoreAllClipping",
                         "LeftAlign", "RightAlign", "TopAlign", "BottomAlign", "Visible", "Enabled", "TabStop",
                         "TabGroup", "TabOrder"};
  ASSERT_EQ(attributes->getAttributeCount(), 17u);
  for (int i = 0; i < 17; ++i) EXPECT_STREQ(attributes->getAttributeName(i), names[i]);

  IGUIElement* copy = element(root.root, rect<int>(0, 0, 1, 1));
  copy->deserializeAttributes(attributes, nullptr);
  attributes->drop();
  EXPECT_EQ(copy->getID(), 5);
  EXPECT_STREQ(copy->getName(), "label");
  EXPECT_STREQ(copy->getText(), L"caption");
  EXPECT_EQ(copy->getDesiredRect(), rect<int>(1, 2, 30, 40));
  EXPECT_EQ(copy->getAlignLeft(), EGUIA_LOWERRIGHT);
  EXPECT_EQ(copy->getAlignBottom(), EGUIA_SCALE);
  EXPECT_EQ(copy->getMinSize(), core::dimension2d<int>(1, 1));

  io::CAttributes* minOnly = new io::CAttributes(nullptr);
  minOnly->addPosition2d("MinSize", core::position2d<int>(0, -3), false);
  copy->deserializeAttributes(minOnly, nullptr);
  minOnly->drop();
  EXPECT_EQ(copy->getMinSize(), core::dimension2d<int>(1, 1));
  EXPECT_FALSE(copy->isVisible());  // absent values read as the set's defaults
}
