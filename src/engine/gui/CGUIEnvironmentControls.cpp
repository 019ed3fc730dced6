// The environment's add operations of the buttons, check boxes, scroll bars, list boxes,
// windows, message boxes, tool bars, combo boxes, tab controls, menus, mesh viewers and tables.
#include "gui/CGUIButton.h"
#include "gui/CGUICheckBox.h"
#include "gui/CGUIComboBox.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIMenu.h"
#include "gui/CGUIMeshViewer.h"
#include "gui/CGUIMessageBox.h"
#include "gui/CGUIScrollBar.h"
#include "gui/CGUITab.h"
#include "gui/CGUITabControl.h"
#include "gui/CGUITable.h"
#include "gui/CGUIToolBar.h"
#include "gui/CGUIWindow.h"
#include "gui/IGUIFont.h"

namespace strova {
namespace gui {

// Puts the modal screen between the given parent and the new element. When addModalScreen gives
// none, the parent itself comes back, so a modal request still yields an element, only without the
// screen in between.
IGUIElement* CGUIEnvironment::modalParent(IGUIElement* parent) {
  IGUIElement* screen = addModalScreen(parent);
  return screen ? screen : parent;
}

// A null parent stands for the environment, which is itself an element and serves as the root of
// the tree. Null text or tool tip leaves the button's own default in place.
IGUIButton* CGUIEnvironment::addButton(const core::rect<int>& rectangle, IGUIElement* parent, int id,
                                       const wchar_t* text, const wchar_t* toolTipText) {
  CGUIButton* button = new CGUIButton(this, parent ? parent : this, id, rectangle, false);
  if (text) button->setText(text);
  if (toolTipText) button->setToolTipText(toolTipText);
  // Gives up the reference that new created. The pointer returned is therefore borrowed and lives
  // by the tree's reference; a caller that stores it has to grab it, as CGUIFileOpenDialog does
  // with its list box.
  button->drop();
  return button;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<int>& rectangle, bool modal, const wchar_t* text,
                                       IGUIElement* parent, int id) {
  if (!parent) parent = this;
  // The null parent must be resolved first, because modalParent hands its argument to
  // addModalScreen and may return that same argument.
  if (modal) parent = modalParent(parent);
  CGUIWindow* window = new CGUIWindow(this, parent, id, rectangle);
  if (text) window->setText(text);
  window->drop();
  return window;
}

// Centres the box in its parent, with a size that comes from the skin; without a skin there is no
// size and the result is null.
IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, int flags,
                                           IGUIElement* parent, int id) {
  if (!CurrentSkin) return nullptr;
  if (!parent) parent = this;
  const int width = CurrentSkin->getSize(EGDS_MESSAGE_BOX_WIDTH);
  const int height = CurrentSkin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
  const core::rect<int>& p = parent->getAbsolutePosition();
  // Relative to the parent's upper left corner. For an 800x600 parent and a 300x100 box, left is
  // (800 - 300) / 2 = 250 and top is (600 - 100) / 2 = 250, giving (250, 250, 550, 350). A parent
  // narrower than the box gives a negative left: 200 wide gives -50.
  const int left = (p.getWidth() - width) / 2;
  const int top = (p.getHeight() - height) / 2;
  const core::rect<int> rectangle(left, top, left + width, top + height);
  // Done after the measuring, so the box is centred by the size of the parent the caller named and
  // not by that of the modal screen.
  if (modal) parent = modalParent(parent);
  CGUIMessageBox* box = new CGUIMessageBox(this, caption, text, flags, parent, id, rectangle);
  box->drop();
  return box;
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<int>& rectangle, IGUIElement* parent,
                                             int id) {
  CGUIScrollBar* bar = new CGUIScrollBar(horizontal, this, parent ? parent : this, id, rectangle, false);
  bar->drop();
  return bar;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<int>& rectangle, IGUIElement* parent, int id,
                                           const wchar_t* text) {
  CGUICheckBox* box = new CGUICheckBox(checked, this, parent ? parent : this, id, rectangle);
  if (text) box->setText(text);
  box->drop();
  return box;
}

// Besides creating the list, this finds the sprite bank from which its item icons are drawn: the
// skin's bank comes first, the built-in font's is the fallback.
IGUIListBox* CGUIEnvironment::addListBox(const core::rect<int>& rectangle, IGUIElement* parent, int id,
                                         bool drawBackground) {
  CGUIListBox* list = new CGUIListBox(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
  if (CurrentSkin && CurrentSkin->getSpriteBank()) {
    list->setSpriteBank(CurrentSkin->getSpriteBank());
  } else if (IGUIFont* font = getBuiltInFont()) {
    // The cast holds only because the type was tested: a font of another kind need not be an
    // IGUIFontBitmap. If neither source fits, the list keeps the bank it was constructed with.
    if (font->getType() == EGFT_BITMAP) list->setSpriteBank(static_cast<IGUIFontBitmap*>(font)->getSpriteBank());
  }
  list->drop();
  return list;
}

IGUIToolBar* CGUIEnvironment::addToolBar(IGUIElement* parent, int id) {
  CGUIToolBar* bar = new CGUIToolBar(this, parent ? parent : this, id, core::rect<int>(0, 0, 10, 10));
  bar->drop();
  return bar;
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<int>& rectangle, IGUIElement* parent, int id) {
  CGUIComboBox* box = new CGUIComboBox(this, parent ? parent : this, id, rectangle);
  box->drop();
  return box;
}

IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<int>& rectangle, IGUIElement* parent,
                                               bool fillBackground, bool border, int id) {
  CGUITabControl* control = new CGUITabControl(this, parent ? parent : this, rectangle, fillBackground, border, id);
  control->drop();
  return control;
}

IGUITab* CGUIEnvironment::addTab(const core::rect<int>& rectangle, IGUIElement* parent, int id) {
  CGUITab* tab = new CGUITab(-1, this, parent ? parent : this, rectangle, id);
  tab->drop();
  return tab;
}

IGUIContextMenu* CGUIEnvironment::addContextMenu(const core::rect<int>& rectangle, IGUIElement* parent, int id) {
  CGUIContextMenu* menu = new CGUIContextMenu(this, parent ? parent : this, id, rectangle, true, true);
  menu->drop();
  return menu;
}

// Takes no rectangle from the caller: the menu is handed the parent's whole extent, starting at
// the parent's own corner. A parent 640 wide and 480 high gives (0, 0, 640, 480), wherever that
// parent lies on the screen.
IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, int id) {
  if (!parent) parent = this;
  const core::rect<int>& p = parent->getAbsolutePosition();
  CGUIMenu* menu = new CGUIMenu(this, parent, id, core::rect<int>(0, 0, p.getWidth(), p.getHeight()));
  menu->drop();
  return menu;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<int>& rectangle, IGUIElement* parent, int id,
                                               const wchar_t* text) {
  CGUIMeshViewer* viewer = new CGUIMeshViewer(this, parent ? parent : this, id, rectangle);
  if (text) viewer->setText(text);
  viewer->drop();
  return viewer;
}

IGUITable* CGUIEnvironment::addTable(const core::rect<int>& rectangle, IGUIElement* parent, int id,
                                     bool drawBackground) {
  CGUITable* table = new CGUITable(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
  table->drop();
  return table;
}

}  // namespace gui
}  // namespace strova
