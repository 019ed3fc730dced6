// The base of every GUI element, and of the GUI environment, which is the root of the tree.
//
// An element has one parent (not counted) and an ordered list of children (one reference
// each), a desired rectangle relative to the parent and the rectangles worked out from it:
// the relative one (after the size limits), the absolute one (screen) and the absolute
// clipping one. How each edge follows a parent's resize is its alignment.
//
//   IGUIElement* e = new SomeWidget(environment, parent, id, rect(10, 10, 90, 30));
//   e->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
//   e->drop();   // the parent keeps it alive
//
// Events that an element does not take go to its parent; drawing draws the children in
// list order (the last one on top). Common settings are saved and loaded as attributes.
#pragma once

#include <list>

#include "IEventReceiver.h"
#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "core/dimension2d.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "gui/EGUIAlignment.h"
#include "gui/EGUIElementTypes.h"
#include "io/IAttributeExchangingObject.h"

namespace strova {
namespace gui {

class IGUIEnvironment;

class IGUIElement : public IEventReceiver, public virtual IReferenceCounted, public virtual io::IAttributeExchangingObject {
 public:
  typedef std::list<IGUIElement*, core::SAllocator<IGUIElement*>> ChildList;

  IGUIElement(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, int id,
              const core::rect<int>& rectangle);
  ~IGUIElement() override;

  bool onEvent(const SEvent& event) override;
  virtual void updateAbsolutePosition();
  // Inside the absolute clipping rectangle, all four edges included.
  virtual bool isPointInside(const core::position2d<int>& point) const;
  virtual void addChild(IGUIElement* child);
  virtual void removeChild(IGUIElement* child);
  virtual void remove();
  virtual void draw();
  virtual void OnPostRender(unsigned int timeMs);
  virtual void move(const core::position2d<int>& offset);
  virtual bool isVisible() const { return IsVisible; }
  virtual void setVisible(bool visible) { IsVisible = visible; }
  virtual bool isSubElement() const { return IsSubElement; }
  virtual void setSubElement(bool subElement) { IsSubElement = subElement; }
  virtual bool isEnabled() const { return IsEnabled; }
  virtual void setEnabled(bool enabled) { IsEnabled = enabled; }
  virtual void setText(const wchar_t* text);
  virtual const wchar_t* getText() const { return Text.c_str(); }
  virtual void setToolTipText(const wchar_t* text);
  virtual const core::stringw& getToolTipText() const { return ToolTipText; }
  virtual int getID() const { return ID; }
  virtual void setID(int id) { ID = id; }
  virtual const char* getName() const { return Name.c_str(); }
  virtual void setName(const char* name);
  virtual bool bringToFront(IGUIElement* child);
  virtual const ChildList& getChildren() const { return Children; }
  virtual IGUIElement* getElementFromId(int id, bool searchChildren) const;
  // The type's name; the root's type has none, so it answers "element".
  virtual const char* getTypeName() const;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  void setRelativePosition(const core::rect<int>& r);
  IGUIElement* getElementFromPoint(const core::position2d<int>& point);
  // The tab-order search: true when the exact successor of startOrder was found (in
  // closest); first is the wrap-around candidate.
  bool getNextElement(int startOrder, bool reverse, bool group, IGUIElement*& first, IGUIElement*& closest,
                      bool includeInvisible = false) const;
  // Makes the element a tab stop with the next free order of its tab group.
  void setTabOrderAutomatically();

  IGUIElement* getParent() const { return Parent; }
  const core::rect<int>& getRelativePosition() const { return RelativeRect; }
  const core::rect<int>& getAbsolutePosition() const { return AbsoluteRect; }
  const core::rect<int>& getAbsoluteClippingRect() const { return AbsoluteClippingRect; }
  const core::rect<int>& getDesiredRect() const { return DesiredRect; }
  void setAlignment(EGUI_ALIGNMENT left, EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
  EGUI_ALIGNMENT getAlignLeft() const { return AlignLeft; }
  EGUI_ALIGNMENT getAlignRight() const { return AlignRight; }
  EGUI_ALIGNMENT getAlignTop() const { return AlignTop; }
  EGUI_ALIGNMENT getAlignBottom() const { return AlignBottom; }
  void setMinSize(const core::dimension2d<int>& size) { MinSize = size; }
  void setMaxSize(const core::dimension2d<int>& size) { MaxSize = size; }
  const core::dimension2d<int>& getMinSize() const { return MinSize; }
  const core::dimension2d<int>& getMaxSize() const { return MaxSize; }
  void setNotClipped(bool noClip) { NoClip = noClip; }
  bool isNotClipped() const { return NoClip; }
  void setIgnoreAllClipping(bool ignore) { IgnoreAllClipping = ignore; }
  bool isIgnoringAllClipping() const { return IgnoreAllClipping; }
  void setTabStop(bool on) { IsTabStop = on; }
  bool isTabStop() const { return IsTabStop; }
  void setTabOrder(int order) { TabOrder = order; }
  int getTabOrder() const { return TabOrder; }
  void setTabGroup(bool on) { IsTabGroup = on; }
  bool isTabGroup() const { return IsTabGroup; }
  EGUI_ELEMENT_TYPE getType() const { return Type; }
  IGUIEnvironment* getEnvironment() const { return Environment; }

 protected:
  // Places the element once under the parent, without alignment or size limits.
  void placeUnderParent();
  void fillScaleRect();

  ChildList Children;
  core::stringc Name;
  IGUIElement* Parent;
  core::rect<int> RelativeRect;
  core::rect<int> AbsoluteRect;
  core::rect<int> AbsoluteClippingRect;
  core::rect<int> DesiredRect;
  core::rect<int> LastParentRect;
  core::rect<float> ScaleRect;
  core::dimension2d<int> MaxSize;
  core::dimension2d<int> MinSize;
  bool IsVisible;
  bool IsEnabled;
  bool IsSubElement;
  bool NoClip;
  bool IgnoreAllClipping;
  core::stringw Text;
  core::stringw ToolTipText;
  int ID;
  bool IsTabStop;
  int TabOrder;
  bool IsTabGroup;
  EGUI_ALIGNMENT AlignLeft, AlignRight, AlignTop, AlignBottom;
  IGUIEnvironment* Environment;
  EGUI_ELEMENT_TYPE Type;
};

}  // namespace gui
}  // namespace strova
