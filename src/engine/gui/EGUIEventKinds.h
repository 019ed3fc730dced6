// The GUI event kinds carried by an EEK_GUI engine event (SEvent::GUIEvent.EventType).
// A receiver that returns true for one of them takes it; for the focus events that is a
// veto that stops the change.
#pragma once

namespace strova {
namespace gui {

enum EGUI_EVENT_KIND : int {
  EGEK_FOCUS_LOST = 0,
  EGEK_FOCUSED,
  EGEK_HOVERED,
  EGEK_LEFT,
  EGEK_CLOSED,
  EGEK_BUTTON_CLICKED,
  EGEK_SCROLL_BAR_CHANGED,
  EGEK_CHECKBOX_CHANGED,
  EGEK_LISTBOX_CHANGED,
  EGEK_LISTBOX_SELECTED_AGAIN,
  EGEK_DIALOG_CONFIRMED,
  EGEK_DIALOG_CANCELLED,
  EGEK_MESSAGEBOX_YES,
  EGEK_MESSAGEBOX_NO,
  EGEK_MESSAGEBOX_OK,
  EGEK_MESSAGEBOX_CANCEL,
  EGEK_EDITBOX_ENTER,
  EGEK_TAB_CHANGED,
  EGEK_MENU_ITEM_SELECTED,
  EGEK_COMBO_BOX_CHANGED,
  EGEK_SPINBOX_CHANGED,
  EGEK_TABLE_CHANGED,
  EGEK_TABLE_HEADER_CHANGED,
  EGEK_TABLE_SELECTED_AGAIN
};

// Key codes the GUI compares with.
enum EGUI_KEY_CODE : int { EGKC_TAB = 9, EGKC_RETURN = 13, EGKC_ESCAPE = 27 };

}  // namespace gui
}  // namespace strova
