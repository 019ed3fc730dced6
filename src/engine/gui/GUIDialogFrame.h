// What the file-open and the colour-select dialogs share: the title-bar close button with
// OK and Cancel at the right edge, the window frame with its title, the drag inside the
// parent, and the answer sent to the parent.
#pragma once

#include "core/position2d.h"

namespace strova {
struct SEvent;
namespace gui {

class IGUIButton;
class IGUIElement;
class IGUISkin;

struct SDialogButtons {
  IGUIButton* Close;
  IGUIButton* Ok;
  IGUIButton* Cancel;
};

// The three buttons as sub-elements of the dialog, each with one reference for the dialog.
SDialogButtons addDialogButtons(IGUIElement* dialog, IGUISkin* skin);

// The window background with its title bar in "ActiveBorder" and the title in
// "ActiveCaption" with the window font, inset 2 from the left and the button width + 5
// from the right, centred vertically.
void drawDialogFrame(IGUIElement* dialog, IGUISkin* skin);

// One pointer move of a drag: with a parent, only while the pointer is strictly inside it;
// then the dialog moves by the pointer's offset from origin, which follows the pointer.
void dragDialog(IGUIElement* dialog, const SEvent& event, core::position2d<int>& origin);

// Offers the GUI event of that kind (the dialog as caller, no element) to the parent.
void sendDialogAnswer(IGUIElement* dialog, int kind);

}  // namespace gui
}  // namespace strova
