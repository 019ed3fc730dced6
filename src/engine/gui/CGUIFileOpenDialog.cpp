/*
 * Shows the files of the current working directory in a list box and lets the user walk through
 * folders and choose a file. The constructor builds the buttons, the list and the path label, and
 * fillListBox loads the listing that the rows mirror. Selection events turn a row into FileName or
 * change the directory; OK and the cancelling buttons answer through close, which also removes the
 * dialog. Without a skin the parts stay null, and the handlers test for that.
 */
#include "gui/CGUIFileOpenDialog.h"

#include "SEvent.h"
#include "gui/EGUIEventKinds.h"
#include "gui/GUIDialogFrame.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IFileList.h"
#include "io/IFileSystem.h"

namespace strova {
namespace gui {

namespace {

const int DialogWidth = 350;
const int DialogHeight = 250;

// Byte by byte, as the engine widens narrow text; null gives an empty text.
core::stringw widen(const char* text) {
  core::stringw out;
  if (text)
    for (; *text; ++text) out += static_cast<wchar_t>(static_cast<unsigned char>(*text));
  return out;
}

// Centres the dialog in its parent's coordinates: an 800x600 parent gives left (800 - 350) / 2 =
// 225 and top (600 - 250) / 2 = 175, so (225, 175, 575, 425). Without a parent it sits at the
// origin.
core::rect<int> centredIn(IGUIElement* parent) {
  if (!parent) return core::rect<int>(0, 0, DialogWidth, DialogHeight);
  const core::rect<int>& p = parent->getAbsolutePosition();
  const int left = (p.getWidth() - DialogWidth) / 2;
  const int top = (p.getHeight() - DialogHeight) / 2;
  return core::rect<int>(left, top, left + DialogWidth, top + DialogHeight);
}

}  // namespace

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, int id)
    : IGUIFileOpenDialog(environment, parent, id, centredIn(parent)),
      DragOrigin(0, 0),
      Dragging(false),
      CloseButton(nullptr),
      OkButton(nullptr),
      CancelButton(nullptr),
      FileBox(nullptr),
      PathLabel(nullptr),
      FileSystem(nullptr),
      FileList(nullptr) {
  if (title) Text = title;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // Leaves the part pointers null, as set in the initialiser list; the destructor relies on that
  // to drop only what exists.
  if (!skin) return;
  const SDialogButtons buttons = addDialogButtons(this, skin);
  CloseButton = buttons.Close;
  OkButton = buttons.Ok;
  CancelButton = buttons.Cancel;
  const int w = RelativeRect.getWidth();

  // With the initial width of 350 the list spans x from 10 to 260, which leaves a strip of 90 on
  // the right.
  FileBox = Environment->addListBox(core::rect<int>(10, 55, w - 90, 230), this, -1, true);
  FileBox->setSubElement(true);
  // The left and top edges keep their distance to the upper left corner, while the right and
  // bottom ones follow the lower right, so the list grows with the dialog.
  FileBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
  // The environment returns a borrowed pointer, so the member takes its own reference, which the
  // destructor drops.
  FileBox->grab();

  PathLabel = Environment->addStaticText(L"", core::rect<int>(10, 30, w - 90, 50), true, false, this, -1, false);
  PathLabel->setSubElement(true);
  PathLabel->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
  PathLabel->grab();

  FileSystem = Environment->getFileSystem();
  if (FileSystem) FileSystem->grab();
  setTabGroup(true);
  // Comes last because it needs the list box and the file system, and also writes the path into
  // the label.
  fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog() {
  if (CloseButton) CloseButton->drop();
  if (OkButton) OkButton->drop();
  if (CancelButton) CancelButton->drop();
  if (FileBox) FileBox->drop();
  if (PathLabel) PathLabel->drop();
  if (FileList) FileList->drop();
  if (FileSystem) FileSystem->drop();
}

// Replaces the listing and the rows together. One row is added per entry, in the same order, so a
// row number is also an index into FileList; sorting or filtering the rows alone would break
// selectedEntry.
void CGUIFileOpenDialog::fillListBox() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!FileSystem || !FileBox || !skin) return;
  if (FileList) FileList->drop();
  FileBox->clear();
  FileList = FileSystem->createFileList();
  const unsigned count = FileList ? FileList->getFileCount() : 0;
  for (unsigned i = 0; i < count; ++i) {
    const EGUI_DEFAULT_ICON icon = FileList->isDirectory(i) ? EGDI_DIRECTORY : EGDI_FILE;
    FileBox->addItem(widen(FileList->getFileName(i)).c_str(), static_cast<int>(skin->getIcon(icon)));
  }
  if (PathLabel) PathLabel->setText(widen(FileSystem->getWorkingDirectory()).c_str());
}

// Gives -1 when nothing is selected or the row has no entry: with 5 entries, row 4 is valid and
// row 5 is not.
int CGUIFileOpenDialog::selectedEntry() const {
  const int selected = FileBox ? FileBox->getSelected() : -1;
  return FileList && selected >= 0 && static_cast<unsigned>(selected) < FileList->getFileCount() ? selected : -1;
}

bool CGUIFileOpenDialog::close(int kind) {
  // Held while it goes: the answer may be what lets go of it.
  grab();
  // Sent before remove, while the dialog is still in the tree and its FileName can be read. After
  // the final drop no member may be touched, so guiEvent returns at once.
  sendDialogAnswer(this, kind);
  remove();
  drop();
  return true;
}

bool CGUIFileOpenDialog::guiEvent(const SEvent& event) {
  IGUIElement* caller = event.GUIEvent.Caller;
  switch (event.GUIEvent.EventType) {
    case EGEK_FOCUS_LOST:
      // The release of the button may go to another element once focus is gone, so the drag ends
      // here.
      Dragging = false;
      break;
    case EGEK_BUTTON_CLICKED:
      if (caller && (caller == CloseButton || caller == CancelButton)) return close(EGEK_DIALOG_CANCELLED);
      // OK without a chosen file is passed up.
      if (caller && caller == OkButton && !FileName.empty()) return close(EGEK_DIALOG_CONFIRMED);
      break;
    case EGEK_LISTBOX_CHANGED:
      if (FileList && FileSystem) {
        const int i = selectedEntry();
        // Choosing a folder, or nothing, empties the name, which keeps OK from confirming an
        // earlier file.
        FileName = i >= 0 && !FileList->isDirectory(i) ? widen(FileList->getFullFileName(i)) : core::stringw();
      }
      break;
    case EGEK_LISTBOX_SELECTED_AGAIN:
      if (FileList && FileSystem) {
        const int i = selectedEntry();
        if (i >= 0 && !FileList->isDirectory(i)) {
          // The choice still needs OK.
          FileName = widen(FileList->getFullFileName(i));
          return true;
        }
        if (i >= 0) {
          // The name is copied: the listing it lives in is replaced below.
          const core::stringc name(FileList->getFileName(i));
          // Changes the directory of the environment's own file system object, so relative paths
          // used elsewhere through it are affected too.
          FileSystem->changeWorkingDirectoryTo(name.c_str());
        }
        fillListBox();
        // The earlier choice belonged to the listing just replaced.
        FileName.clear();
      }
      break;
    default:
      break;
  }
  return IGUIElement::onEvent(event);
}

bool CGUIFileOpenDialog::mouseEvent(const SEvent& event) {
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      DragOrigin = core::position2d<int>(event.MouseEvent.X, event.MouseEvent.Y);
      Dragging = true;
      Environment->setFocus(this);
      return true;
    case EMIK_PRIMARY_RELEASED:
      Dragging = false;
      return true;
    case EMIK_MOVED:
      if (!Dragging) break;
      dragDialog(this, event, DragOrigin);
      return true;
    case EMIK_WHEEL:
      // The wheel scrolls the list even when the pointer is over another part of the dialog.
      return FileBox ? FileBox->onEvent(event) : false;
    default:
      break;
  }
  return IGUIElement::onEvent(event);
}

bool CGUIFileOpenDialog::onEvent(const SEvent& event) {
  // A disabled dialog skips its own handling, so it can be neither dragged nor answered.
  if (!IsEnabled) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_GUI) return guiEvent(event);
  if (event.Kind == EEK_MOUSE_INPUT) return mouseEvent(event);
  return IGUIElement::onEvent(event);
}

void CGUIFileOpenDialog::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // The frame is painted first so that what the base class draws lands on top of it.
  if (skin) drawDialogFrame(this, skin);
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova
