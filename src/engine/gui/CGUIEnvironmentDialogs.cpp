// The environment's add operations of the file-open and the colour-select dialogs.
#include "gui/CGUIColorSelectDialog.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUIFileOpenDialog.h"

namespace strova {
namespace gui {

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, int id) {
  // The dialog is made of skin parts.
  if (!CurrentSkin) return nullptr;
  if (!parent) parent = this;
  if (modal) parent = modalParent(parent);
  CGUIFileOpenDialog* dialog = new CGUIFileOpenDialog(title, this, parent, id);
  dialog->drop();
  return dialog;
}

IGUIColorSelectDialog* CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                             int id) {
  if (!CurrentSkin) return nullptr;
  if (!parent) parent = this;
  if (modal) parent = modalParent(parent);
  CGUIColorSelectDialog* dialog = new CGUIColorSelectDialog(title, this, parent, id);
  dialog->drop();
  return dialog;
}

}  // namespace gui
}  // namespace strova
