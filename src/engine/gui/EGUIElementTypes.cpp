/*
 * Holds the table that turns an element type's value into its stored name; entries are indexed by
 * the enum, so both orders must match.
 */
#include "gui/EGUIElementTypes.h"

namespace strova {
namespace gui {

const char* const GUIElementTypeNames[EGUIET_COUNT + 1] = {
    "button",     "checkBox",   "comboBox",  "contextMenu", "menu",       "editBox",
    "fileOpenDialog", "colorSelectDialog", "inOutFader", "image", "listBox", "meshViewer",
    "messageBox", "modalScreen", "scrollBar", "spinBox",    "staticText", "tab",
    "tabControl", "table",      "toolBar",   "window",      nullptr};

}  // namespace gui
}  // namespace strova
