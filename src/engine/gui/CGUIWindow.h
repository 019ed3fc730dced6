// The window element (type "window").
#pragma once

#include "gui/IGUIWindow.h"

namespace strova {
namespace gui {

// Holds the drag state and a counted reference to each title-bar button, which the destructor
// releases.
class CGUIWindow : public IGUIWindow {
 public:
  CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);
  ~CGUIWindow() override;

  bool onEvent(const SEvent& event) override;
  void draw() override;
  IGUIButton* getCloseButton() const override { return CloseButton; }
  IGUIButton* getMinimizeButton() const override { return MinimizeButton; }
  // There is no separate maximize button: callers get the restore button, which the constructor
  // hides.
  IGUIButton* getMaximizeButton() const override { return RestoreButton; }

  bool isDragging() const { return Dragging; }

 protected:
  // Pointer position at the last drag step, meaningful while Dragging is true.
  core::position2d<int> DragOrigin;
  bool Dragging;
  IGUIButton* CloseButton;
  IGUIButton* MinimizeButton;
  IGUIButton* RestoreButton;

 private:
  bool mouseEvent(const SEvent& event);
};

}  // namespace gui
}  // namespace strova
