// The file-open dialog element (type "fileOpenDialog"), 350 x 250 centred in its parent,
// over the environment's file system and a listing of its working directory.
#pragma once

#include "gui/IGUIFileOpenDialog.h"

namespace strova {
namespace io {
class IFileList;
class IFileSystem;
}  // namespace io
namespace gui {

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIFileOpenDialog : public IGUIFileOpenDialog {
 public:
  // The environment must have a skin.
  CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, int id);
  ~CGUIFileOpenDialog() override;

  const wchar_t* getFileName() const override { return FileName.c_str(); }
  bool onEvent(const SEvent& event) override;
  void draw() override;

  // Lists the working directory again and shows its path.
  void fillListBox();

  IGUIButton* getCloseButton() const { return CloseButton; }
  IGUIButton* getOkButton() const { return OkButton; }
  IGUIButton* getCancelButton() const { return CancelButton; }
  IGUIListBox* getFileBox() const { return FileBox; }
  IGUIStaticText* getPathLabel() const { return PathLabel; }
  bool isDragging() const { return Dragging; }

 private:
  bool guiEvent(const SEvent& event);
  bool mouseEvent(const SEvent& event);
  // Answers the parent and goes.
  bool close(int kind);
  // The list box's selected entry, or -1 without one.
  int selectedEntry() const;

  core::position2d<int> DragOrigin;
  core::stringw FileName;
  bool Dragging;
  IGUIButton* CloseButton;
  IGUIButton* OkButton;
  IGUIButton* CancelButton;
  IGUIListBox* FileBox;
  IGUIStaticText* PathLabel;
  io::IFileSystem* FileSystem;
  io::IFileList* FileList;
};

}  // namespace gui
}  // namespace strova
