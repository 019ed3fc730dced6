// A movable dialog that walks the working directory and picks a file. Choosing a directory
// twice enters it (the process working directory changes and stays changed); choosing a
// file twice, or once, takes its full name, which OK confirms. The parent hears
// EGEK_DIALOG_CONFIRMED (read getFileName then) or EGEK_DIALOG_CANCELLED, and the dialog goes.
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIFileOpenDialog : public IGUIElement {
 public:
  IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle) {}

  // The chosen file's full name; empty while a directory or nothing is chosen.
  virtual const wchar_t* getFileName() const = 0;
};

}  // namespace gui
}  // namespace strova
