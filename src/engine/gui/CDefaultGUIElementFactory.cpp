/*
 * Turns an element type, given by value or by name, into a new element with stock settings by
 * forwarding to the environment's add operations. A name is first resolved to its position in
 * GUIElementTypeNames, and that position is the type value, so the table and the enumeration must
 * keep the same order. Unknown names become EGUIET_ELEMENT, which has no case in the switch, so
 * creation ends in null. The factory holds no state besides the environment pointer.
 */
#include "gui/CDefaultGUIElementFactory.h"

#include <cstring>

#include "gui/IGUIEnvironment.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIColorSelectDialog.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUIMeshViewer.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISpinBox.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIInOutFader.h"
#include "video/ITexture.h"
#include "gui/IGUITab.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUITable.h"
#include "gui/IGUIToolBar.h"
#include "gui/IGUIWindow.h"

namespace strova {
namespace gui {

// The pointer is used without a null check whenever an element is created, so the environment must
// be valid and outlive such calls.
CDefaultGUIElementFactory::CDefaultGUIElementFactory(IGUIEnvironment* environment) : Environment(environment) {}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent) {
  // A placeholder area for the add operations that take a rectangle; id -1 is likewise a stock
  // value. The caller or a later deserialization gives the element its real place and id.
  const core::rect<int> r(0, 0, 100, 100);
  switch (type) {
    case EGUIET_BUTTON:
      return Environment->addButton(r, parent, -1, nullptr, nullptr);
    case EGUIET_CHECK_BOX:
      return Environment->addCheckBox(false, r, parent, -1, nullptr);
    case EGUIET_COMBO_BOX:
      return Environment->addComboBox(r, parent, -1);
    case EGUIET_CONTEXT_MENU:
      return Environment->addContextMenu(r, parent, -1);
    case EGUIET_MENU:
      return Environment->addMenu(parent, -1);
    case EGUIET_LIST_BOX:
      return Environment->addListBox(r, parent, -1, false);
    case EGUIET_MESH_VIEWER:
      return Environment->addMeshViewer(r, parent, -1, nullptr);
    case EGUIET_MESSAGE_BOX:
      return Environment->addMessageBox(nullptr, nullptr, false, 0, parent, -1);
    case EGUIET_SCROLL_BAR:
      return Environment->addScrollBar(false, r, parent, -1);
    case EGUIET_STATIC_TEXT:
      return Environment->addStaticText(nullptr, r, false, true, parent, -1, false);
    case EGUIET_EDIT_BOX:
      return Environment->addEditBox(nullptr, r, true, parent, -1);
    case EGUIET_SPIN_BOX:
      // The one element here that starts with a text of its own; the others that take a text get
      // null.
      return Environment->addSpinBox(L"0.0", r, parent, -1);
    case EGUIET_FILE_OPEN_DIALOG:
      return Environment->addFileOpenDialog(nullptr, true, parent, -1);
    case EGUIET_COLOR_SELECT_DIALOG:
      return Environment->addColorSelectDialog(nullptr, true, parent, -1);
    case EGUIET_IN_OUT_FADER:
      return Environment->addInOutFader(nullptr, parent, -1);
    case EGUIET_IMAGE:
      // An empty texture pointer: the image element starts without a picture.
      return Environment->addImage(boost::intrusive_ptr<video::ITexture>(), core::position2d<int>(0, 0), true, parent,
                                  -1, nullptr);
    case EGUIET_MODAL_SCREEN:
      return Environment->addModalScreen(parent);
    case EGUIET_TAB:
      return Environment->addTab(r, parent, -1);
    case EGUIET_TAB_CONTROL:
      return Environment->addTabControl(r, parent, false, true, -1);
    case EGUIET_TABLE:
      return Environment->addTable(r, parent, -1, false);
    case EGUIET_TOOL_BAR:
      return Environment->addToolBar(parent, -1);
    case EGUIET_WINDOW:
      return Environment->addWindow(r, false, nullptr, parent, -1);
    // Also reached for EGUIET_ELEMENT, so callers must expect null.
    default:
      return nullptr;
  }
}

IGUIElement* CDefaultGUIElementFactory::addGUIElement(const char* typeName, IGUIElement* parent) {
  // A null or unknown name ends in the null result of the overload above.
  return addGUIElement(getTypeFromName(typeName), parent);
}

EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getTypeFromName(const char* name) {
  // The loop stops at a null entry, so the name table must end with one. A null name skips the
  // loop altogether. A match at position 3 returns the type whose value is 3.
  for (int i = 0; name && GUIElementTypeNames[i]; ++i)
    if (std::strcmp(name, GUIElementTypeNames[i]) == 0) return static_cast<EGUI_ELEMENT_TYPE>(i);
  return EGUIET_ELEMENT;
}

EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreateableGUIElementType(int index) const {
  // An index in range is only cast; whether addGUIElement has a case for that type is not asked.
  // Outside the range the answer is EGUIET_ELEMENT.
  return index >= 0 && index < EGUIET_COUNT ? static_cast<EGUI_ELEMENT_TYPE>(index) : EGUIET_ELEMENT;
}

const char* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(int index) const {
  // The range test keeps the read inside the name table; -1 or EGUIET_COUNT gives null.
  return index >= 0 && index < EGUIET_COUNT ? GUIElementTypeNames[index] : nullptr;
}

const char* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const {
  // Goes through the index overload so that a type value out of range also gives null.
  return getCreateableGUIElementTypeName(static_cast<int>(type));
}

}  // namespace gui
}  // namespace strova
