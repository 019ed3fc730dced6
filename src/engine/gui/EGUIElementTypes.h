// The kinds of GUI element, by value, and the names under which GUI files store them.
// 23 is the root element's type and the answer for a name or index that names none.
#pragma once

namespace strova {
namespace gui {

enum EGUI_ELEMENT_TYPE : int {
  EGUIET_BUTTON = 0,
  EGUIET_CHECK_BOX,
  EGUIET_COMBO_BOX,
  EGUIET_CONTEXT_MENU,
  EGUIET_MENU,
  EGUIET_EDIT_BOX,
  EGUIET_FILE_OPEN_DIALOG,
  EGUIET_COLOR_SELECT_DIALOG,
  EGUIET_IN_OUT_FADER,
  EGUIET_IMAGE,
  EGUIET_LIST_BOX,
  EGUIET_MESH_VIEWER,
  EGUIET_MESSAGE_BOX,
  EGUIET_MODAL_SCREEN,
  EGUIET_SCROLL_BAR,
  EGUIET_SPIN_BOX,
  EGUIET_STATIC_TEXT,
  EGUIET_TAB,
  EGUIET_TAB_CONTROL,
  EGUIET_TABLE,
  EGUIET_TOOL_BAR,
  EGUIET_WINDOW,
  EGUIET_COUNT,
  EGUIET_ELEMENT = 23
};

// 22 names, then null.
extern const char* const GUIElementTypeNames[EGUIET_COUNT + 1];

}  // namespace gui
}  // namespace strova
