/*
 * Runs the GUI tree from its root element: it routes input, tracks hover and focus, shows
 * tooltips, and creates elements and skins. Input enters through postEventFromUser, which updates
 * the hovered element, lets a primary press move the focus, and offers the event to the focused
 * element before the hovered one. Events that reach the root go to the user's receiver, except raw
 * input and the root's own notices. drawAll fits the root to the render target, draws the tree and
 * then lets OnPostRender create a due tooltip. Lifetimes are counted by hand with grab and drop,
 * so each stored pointer must be released just once.
 */
#include "gui/CGUIEnvironment.h"

#include <cstring>

#include "IOSOperator.h"
#include "gui/CDefaultGUIElementFactory.h"
#include "gui/CGUIEditBox.h"
#include "gui/CGUIFont.h"
#include "gui/CGUIImage.h"
#include "gui/CGUIInOutFader.h"
#include "gui/CGUIModalScreen.h"
#include "gui/CGUISkin.h"
#include "gui/CGUISpinBox.h"
#include "gui/CGUIStaticText.h"
#include "gui/CGUITTFont.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUISpriteBank.h"
#include "io/IFileSystem.h"
#include "os/Timer.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace gui {

namespace {

// Element names the other party of a focus change: the one about to gain focus in a loss notice,
// the one losing it in a gain notice.
SEvent guiEvent(IGUIElement* caller, IGUIElement* element, EGUI_EVENT_KIND kind) {
  SEvent e;
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = caller;
  e.GUIEvent.Element = element;
  e.GUIEvent.EventType = kind;
  return e;
}

// A free function because the constructor needs the size for its base class, before Driver is set.
// Without a driver or a render target the rectangle is empty.
core::rect<int> targetRect(video::IVideoDriver* driver) {
  if (!driver || !driver->getCurrentRenderTarget()) return core::rect<int>(0, 0, 0, 0);
  const core::dimension2d<int>& size = driver->getCurrentRenderTarget()->getSize();
  return core::rect<int>(0, 0, size.Width, size.Height);
}

}  // namespace

// The caller receives the object's first reference and has to drop it.
IGUIEnvironment* createGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                      video::IVideoDriver* driver, IOSOperator* op) {
  return new CGUIEnvironment(fileSystem, driver, op);
}

// The order of the steps matters: createSkin uses Driver and the built-in font, so both must be in
// place before it runs.
CGUIEnvironment::CGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                 video::IVideoDriver* driver, IOSOperator* op)
    : IGUIElement(EGUIET_ELEMENT, nullptr, nullptr, 0, targetRect(driver)),
      ToolTipStartTime(0),
      ToolTipDelay(1000),
      ToolTipElement(nullptr),
      Driver(nullptr),
      Hovered(nullptr),
      Focus(nullptr),
      LastHoveredMousePos(0, 0),
      CurrentSkin(nullptr),
      FileSystem(nullptr),
      UserReceiver(nullptr),
      Operator(nullptr) {
  FileSystem = fileSystem.get();
  if (FileSystem) FileSystem->grab();
  Driver = driver;
  if (Driver) Driver->grab();
  Operator = op;
  if (Operator) Operator->grab();

  IGUIElementFactory* factory = new CDefaultGUIElementFactory(this);
  registerGUIElementFactory(factory);
  // Registering took its own reference, so this releases the one from new and leaves Factories as
  // the holder. Being registered first also makes this the default factory, index 0.
  factory->drop();

  loadBuiltInFont();

  IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
  setSkin(skin);
  // setSkin holds its own reference, so the creation reference ends here.
  skin->drop();

  Environment = this;
  IsTabGroup = true;
}

CGUIEnvironment::~CGUIEnvironment() {
  // The root is hovered without being counted, so dropping it here would release a reference that
  // was not taken.
  if (Hovered && Hovered != this) Hovered->drop();
  Hovered = nullptr;
  if (Driver) Driver->drop();
  Driver = nullptr;
  // setFocus turns the root into null, so Focus needs no such test.
  if (Focus) Focus->drop();
  Focus = nullptr;
  if (ToolTipElement) ToolTipElement->drop();
  ToolTipElement = nullptr;
  if (Operator) Operator->drop();
  Operator = nullptr;
  if (CurrentSkin) CurrentSkin->drop();
  CurrentSkin = nullptr;
  for (SSpriteBank& b : Banks) b.Bank->drop();
  for (SFont& f : Fonts) f.Font->drop();
  for (STTFace& f : TTFaces) f.Face->drop();
  for (STTFont& f : TTFonts) f.Font->drop();
  for (IGUIElementFactory* f : Factories) f->drop();
  if (FileSystem) FileSystem->drop();
  FileSystem = nullptr;
  Banks.clear();
  Fonts.clear();
  TTFaces.clear();
  TTFonts.clear();
  Factories.clear();
}

core::rect<int> CGUIEnvironment::screenRect() const { return targetRect(Driver); }

// The root is resized only when the render target's size has changed. The post-render step comes
// after draw, so a tooltip created there is first drawn by the next call.
void CGUIEnvironment::drawAll() {
  if (Driver) {
    const core::rect<int> screen = screenRect();
    const core::dimension2d<int> size = screen.getSize();
    if (AbsoluteRect.LowerRightCorner.X != size.Width || AbsoluteRect.LowerRightCorner.Y != size.Height) {
      DesiredRect.LowerRightCorner.X = size.Width;
      DesiredRect.LowerRightCorner.Y = size.Height;
      AbsoluteRect = core::rect<int>(DesiredRect.UpperLeftCorner.X, DesiredRect.UpperLeftCorner.Y, size.Width,
                                     size.Height);
      AbsoluteClippingRect = AbsoluteRect;
      updateAbsolutePosition();
    }
  }
  // Elements added since the last frame could otherwise cover the tooltip.
  if (ToolTipElement) bringToFront(ToolTipElement);
  draw();
  OnPostRender(os::Timer::getTime());
}

// The unsigned subtraction stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 0x200, or
// 512 ms. A tooltip needs an element other than the root that has been hovered long enough and has
// a text, and a skin with a tooltip font.
void CGUIEnvironment::OnPostRender(unsigned int time) {
  if (time - ToolTipStartTime >= ToolTipDelay && Hovered && Hovered != this && !ToolTipElement &&
      !Hovered->getToolTipText().empty() && CurrentSkin && CurrentSkin->getFont(EGDF_TOOLTIP)) {
    IGUIFont* font = CurrentSkin->getFont(EGDF_TOOLTIP);
    const core::dimension2d<int> dim = font->getDimension(Hovered->getToolTipText().c_str());
    const int dx = CurrentSkin->getSize(EGDS_TEXT_DISTANCE_X);
    const int dy = CurrentSkin->getSize(EGDS_TEXT_DISTANCE_Y);
    // Sits just above the mouse. For a mouse at (100, 200), text of 80 by 12 and both distances 2,
    // the corners are (100, 183) and (184, 198).
    core::rect<int> pos(LastHoveredMousePos.X, LastHoveredMousePos.Y - dim.Height - 2 * dy - 1,
                        LastHoveredMousePos.X + dim.Width + 2 * dx, LastHoveredMousePos.Y - 2);
    const core::rect<int>& root = AbsoluteRect;
    // The tooltip is moved only if it fits into the root, so a shift for one edge cannot push it
    // out at the opposite one. With a root 800 wide, a right edge at 830 moves it left by 30.
    if (root.getWidth() >= pos.getWidth() && root.getHeight() >= pos.getHeight()) {
      if (pos.LowerRightCorner.X > root.LowerRightCorner.X)
        pos -= core::position2d<int>(pos.LowerRightCorner.X - root.LowerRightCorner.X, 0);
      if (pos.LowerRightCorner.Y > root.LowerRightCorner.Y)
        pos -= core::position2d<int>(0, pos.LowerRightCorner.Y - root.LowerRightCorner.Y);
      if (pos.UpperLeftCorner.X < root.UpperLeftCorner.X)
        pos += core::position2d<int>(root.UpperLeftCorner.X - pos.UpperLeftCorner.X, 0);
      if (pos.UpperLeftCorner.Y < root.UpperLeftCorner.Y)
        pos += core::position2d<int>(0, root.UpperLeftCorner.Y - pos.UpperLeftCorner.Y);
    }
    ToolTipElement = addStaticText(Hovered->getToolTipText().c_str(), pos, true, true, this, -1, true);
    ToolTipElement->setOverrideColor(CurrentSkin->getColor(EGDC_TOOLTIP));
    ToolTipElement->setBackgroundColor(CurrentSkin->getColor(EGDC_TOOLTIP_BACKGROUND));
    ToolTipElement->setOverrideFont(font);
    ToolTipElement->setSubElement(true);
    // addStaticText returns a pointer without a reference for the caller, so one is taken to keep
    // ToolTipElement valid if the tree lets go of it.
    ToolTipElement->grab();
    const core::rect<int>& r = ToolTipElement->getRelativePosition();
    // Once the override font is set, the wrapped text's measured height replaces the first
    // estimate.
    ToolTipElement->setRelativePosition(core::rect<int>(r.UpperLeftCorner.X, r.UpperLeftCorner.Y,
                                                        r.LowerRightCorner.X,
                                                        r.UpperLeftCorner.Y + ToolTipElement->getTextHeight()));
  }
  IGUIElement::OnPostRender(time);
}

// Each call takes a new reference and releases the old one at the end, which also balances when
// the element stays the same. Holding previous until then keeps it alive while handlers run.
void CGUIEnvironment::updateHoveredElement(core::position2d<int> position) {
  IGUIElement* previous = Hovered;
  LastHoveredMousePos = position;
  Hovered = getElementFromPoint(position);
  if (Hovered && Hovered != this) Hovered->grab();
  if (Hovered != previous) {
    if (previous) previous->onEvent(guiEvent(previous, nullptr, EGEK_LEFT));
    if (ToolTipElement) {
      // remove takes the tooltip out of the tree, and drop then releases the reference taken in
      // OnPostRender.
      ToolTipElement->remove();
      ToolTipElement->drop();
      ToolTipElement = nullptr;
      ToolTipStartTime += 500;
    } else {
      // The delay counts from the start of this hover.
      const unsigned int now = os::Timer::getTime();
      if (now - ToolTipStartTime < ToolTipStartTime)
        ToolTipStartTime += 500;
      else
        ToolTipStartTime = now;
    }
    if (Hovered) Hovered->onEvent(guiEvent(Hovered, nullptr, EGEK_HOVERED));
  }
  if (previous && previous != this) previous->drop();
}

// Moves the focus only if neither side refuses, which a handler does by returning true. Passing
// the root clears the focus. The result is also false when the element already has it.
bool CGUIEnvironment::setFocus(IGUIElement* element) {
  if (Focus == element) return false;
  if (element == this) element = nullptr;
  // Taken before any handler runs, so the element survives whatever they do. On success this
  // reference becomes the one held by Focus, and the refusal paths give it back.
  if (element) element->grab();
  if (Focus) {
    IGUIElement* current = Focus;
    // The handler may change the focus and release Focus's own reference, so the element is held
    // for the length of the call.
    current->grab();
    const bool refused = current->onEvent(guiEvent(current, element, EGEK_FOCUS_LOST));
    current->drop();
    if (refused) {
      if (element) element->drop();
      return false;
    }
  }
  if (element) {
    IGUIElement* old = Focus;
    if (old) old->grab();
    const bool refused = element->onEvent(guiEvent(element, old, EGEK_FOCUSED));
    if (old) old->drop();
    if (refused) {
      element->drop();
      return false;
    }
  }
  // Focus is read again here because a handler may have changed it in the meantime.
  if (Focus) Focus->drop();
  Focus = element;
  return true;
}

// An element keeps its focus by returning true from the loss notice, and the result is then false.
// With nothing focused there is nothing to do and the result is true.
bool CGUIEnvironment::removeFocus(IGUIElement* element) {
  if (!Focus) return true;
  if (Focus == element) {
    if (Focus->onEvent(guiEvent(Focus, nullptr, EGEK_FOCUS_LOST))) return false;
  }
  // Checked again because the handler may already have cleared the focus.
  if (Focus) {
    Focus->drop();
    Focus = nullptr;
  }
  return true;
}

// Lets go of focus and hover without sending notices, so no handler is called for them, then
// removes the children from the back until none is left.
void CGUIEnvironment::clear() {
  if (Focus) {
    Focus->drop();
    Focus = nullptr;
  }
  if (Hovered && Hovered != this) Hovered->drop();
  Hovered = nullptr;
  while (!Children.empty()) Children.back()->remove();
}

// Returns true when an element took the event. Targets are held during their handler, which may
// remove them from the tree.
bool CGUIEnvironment::postEventFromUser(const SEvent& event) {
  switch (event.Kind) {
    case EEK_MOUSE_INPUT: {
      updateHoveredElement(core::position2d<int>(event.MouseEvent.X, event.MouseEvent.Y));
      // Pressing on the bare root passes the root to setFocus, which clears the focus.
      if (event.MouseEvent.EventType == EMIK_PRIMARY_PRESSED && Hovered && Hovered != Focus) setFocus(Hovered);
      if (Focus) {
        IGUIElement* focus = Focus;
        focus->grab();
        const bool taken = focus->onEvent(event);
        focus->drop();
        if (taken) return true;
        // An element that still has the focus after declining ends the search. The hovered element
        // gets its turn only if nothing is focused, or if the handler gave the focus up.
        if (Focus) return false;
      }
      if (Hovered) {
        IGUIElement* hovered = Hovered;
        hovered->grab();
        const bool taken = hovered->onEvent(event);
        hovered->drop();
        return taken;
      }
      return false;
    }
    case EEK_KEY_INPUT: {
      if (event.KeyEvent.PressedDown && event.KeyEvent.Key == EGKC_TAB) {
        IGUIElement* next = findNextTabStop(event.KeyEvent.Shift, event.KeyEvent.Control);
        // If there is no other stop, or the move is refused, Tab goes on to the focused element as
        // an ordinary key.
        if (next && next != Focus && setFocus(next)) return true;
      }
      if (!Focus) return false;
      IGUIElement* focus = Focus;
      focus->grab();
      const bool taken = focus->onEvent(event);
      focus->drop();
      return taken;
    }
    default:
      return false;
  }
}

// Without group the search stays inside the nearest tab group around the focus, and with it the
// search runs over the whole tree. The returned pointer carries no reference.
IGUIElement* CGUIEnvironment::findNextTabStop(bool reverse, bool group) {
  IGUIElement* startGroup = nullptr;
  for (IGUIElement* e = Focus; e; e = e->getParent()) {
    if (e->isTabGroup()) {
      startGroup = e;
      break;
    }
  }
  // -1 stands for no tab order.
  int startOrder = -1;
  IGUIElement* start = this;
  if (group) {
    if (startGroup) startOrder = startGroup->getTabOrder();
  } else {
    if (Focus && !Focus->isTabGroup()) {
      startOrder = Focus->getTabOrder();
      // A focused part without an order of its own takes the order of its nearest ancestor that
      // has one.
      for (IGUIElement* e = Focus->getParent(); startOrder == -1 && e; e = e->getParent())
        startOrder = e->getTabOrder();
    }
    if (startGroup) start = startGroup;
  }
  IGUIElement* first = nullptr;
  IGUIElement* closest = nullptr;
  // The qualified name calls the base version directly, without virtual dispatch.
  start->IGUIElement::getNextElement(startOrder, reverse, group, first, closest, false);
  if (closest) return closest;
  if (first) return first;
  // A group search without a match yields the root, and focusing that clears the focus.
  return group ? this : nullptr;
}

// The root's end of the event chain. Mouse and key input is reported as not taken instead of being
// forwarded, so postEventFromUser can return false to its caller.
bool CGUIEnvironment::onEvent(const SEvent& event) {
  if (!UserReceiver) return false;
  if (event.Kind == EEK_MOUSE_INPUT || event.Kind == EEK_KEY_INPUT) return false;
  // Leaves out the root's own hover notices, sent by updateHoveredElement.
  if (event.Kind == EEK_GUI && event.GUIEvent.Caller == this) return false;
  return UserReceiver->onEvent(event);
}

void CGUIEnvironment::setSkin(IGUISkin* skin) {
  // Without this test, setting the current skin again could drop its last reference before the
  // grab.
  if (CurrentSkin == skin) return;
  if (CurrentSkin) CurrentSkin->drop();
  CurrentSkin = skin;
  if (CurrentSkin) CurrentSkin->grab();
}

// The caller owns the returned reference and must drop it, even after passing the skin to setSkin.
IGUISkin* CGUIEnvironment::createSkin(EGUI_SKIN_TYPE type) {
  IGUISkin* skin = new CGUISkin(type, Driver);
  IGUIFont* builtIn = getBuiltInFont();
  skin->setFont(builtIn, EGDF_DEFAULT);
  // Only a bitmap font has a sprite bank to lend; with another type, or no font, the skin gets
  // null.
  IGUIFontBitmap* bitmap = builtIn && builtIn->getType() == EGFT_BITMAP ? static_cast<IGUIFontBitmap*>(builtIn) : nullptr;
  skin->setSpriteBank(bitmap ? bitmap->getSpriteBank() : nullptr);
  return skin;
}

// Searches depth first, parents before children, so the first match in that order wins. The start
// element counts too, and null starts at the root.
IGUIElement* CGUIEnvironment::getElementById(int id, IGUIElement* start) {
  if (!start) start = this;
  if (start->getID() == id) return start;
  for (IGUIElement* child : start->getChildren())
    if (IGUIElement* found = getElementById(id, child)) return found;
  return nullptr;
}

// A null name is compared as the empty string and so finds the first element whose name is empty.
IGUIElement* CGUIEnvironment::getElementByName(const char* name, IGUIElement* start) {
  if (!start) start = this;
  if (std::strcmp(start->getName(), name ? name : "") == 0) return start;
  for (IGUIElement* child : start->getChildren())
    if (IGUIElement* found = getElementByName(name, child)) return found;
  return nullptr;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<int>& rectangle, bool border,
                                               bool wordWrap, IGUIElement* parent, int id, bool fillBackground) {
  CGUIStaticText* element =
      new CGUIStaticText(text, border, this, parent ? parent : this, id, rectangle, fillBackground);
  element->setWordWrap(wordWrap);
  // Drops the creation reference, which leaves the element to its parent. The pointer returned
  // here and by the other add methods is borrowed, so a caller that keeps it must grab it.
  element->drop();
  return element;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent) {
  IGUIElement* element = new CGUIModalScreen(this, parent ? parent : this, -1);
  element->drop();
  return element;
}

IGUIImage* CGUIEnvironment::addImage(const boost::intrusive_ptr<video::ITexture>& image, core::position2d<int> pos,
                                     bool useAlphaChannel, IGUIElement* parent, int id, const wchar_t* text) {
  // The element takes the texture's size: 64 by 32 at (10, 20) gives the corners (10, 20) and (74,
  // 52). Without a texture it has no area.
  core::dimension2d<int> size(0, 0);
  if (image) size = core::dimension2d<int>(static_cast<int>(image->getWidth()), static_cast<int>(image->getHeight()));
  IGUIImage* element = new CGUIImage(this, parent ? parent : this, id,
                                     core::rect<int>(pos.X, pos.Y, pos.X + size.Width, pos.Y + size.Height));
  if (text) element->setText(text);
  if (useAlphaChannel) element->setUseAlphaChannel(true);
  if (image) element->setImage(image);
  element->drop();
  return element;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<int>& rectangle, IGUIElement* parent, int id,
                                     const wchar_t* text) {
  IGUIImage* element = new CGUIImage(this, parent ? parent : this, id, rectangle);
  if (text) element->setText(text);
  element->drop();
  return element;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<int>& rectangle, bool border,
                                         IGUIElement* parent, int id) {
  IGUIEditBox* element = new CGUIEditBox(text, border, this, parent ? parent : this, id, rectangle);
  element->drop();
  return element;
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<int>& rectangle, IGUIElement* parent,
                                         int id) {
  IGUISpinBox* element = new CGUISpinBox(text, this, parent ? parent : this, id, rectangle);
  element->drop();
  return element;
}

// A null rectangle covers the render target as it is at the time of the call.
IGUIInOutFader* CGUIEnvironment::addInOutFader(const core::rect<int>* rectangle, IGUIElement* parent, int id) {
  IGUIInOutFader* element =
      new CGUIInOutFader(this, parent ? parent : this, id, rectangle ? *rectangle : screenRect());
  element->drop();
  return element;
}

// Duplicates are not filtered: a factory registered twice is held twice, and the destructor drops
// it once per entry.
void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factory) {
  if (!factory) return;
  factory->grab();
  Factories.push_back(factory);
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < Factories.size() ? Factories[index] : nullptr;
}

// Factories are asked in order of registration and the first to return an element wins. A later
// factory can add type names but cannot replace those the default one handles.
IGUIElement* CGUIEnvironment::addGUIElement(const char* typeName, IGUIElement* parent) {
  if (!parent) parent = this;
  for (IGUIElementFactory* factory : Factories)
    if (IGUIElement* element = factory->addGUIElement(typeName, parent)) return element;
  return nullptr;
}

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  if (!CurrentSkin) return;
  out->addEnum("Skin", CurrentSkin->getType(), GUISkinTypeNames, false);
  CurrentSkin->serializeAttributes(out, options);
}

// The skin is switched before its attributes are read, so they land in the skin of the wanted
// type. A skin that already has this type is kept and updated in place.
void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  if (in->existsAttribute("Skin")) {
    const int type = in->getEnum("Skin", GUISkinTypeNames);
    // A name outside the table is the "unknown" type.
    const EGUI_SKIN_TYPE wanted = type >= 0 ? static_cast<EGUI_SKIN_TYPE>(type) : EGST_UNKNOWN;
    if (!CurrentSkin || CurrentSkin->getType() != wanted) {
      IGUISkin* skin = createSkin(wanted);
      setSkin(skin);
      skin->drop();
    }
  }
  if (CurrentSkin) CurrentSkin->deserializeAttributes(in, options);
  // The root's size comes from the render target, whatever the attributes hold.
  RelativeRect = AbsoluteRect = screenRect();
}

}  // namespace gui
}  // namespace strova
