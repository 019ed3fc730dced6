// The message box element (type "messageBox"): a window with a wrapped message and a centred
// row of answer buttons. It answers its parent by button or key with one of the
// EGEK_MESSAGEBOX_ kinds and then removes itself.
#pragma once

#include "gui/CGUIWindow.h"

namespace strova {
namespace gui {

class IGUIStaticText;

// The answer buttons a message box shows, ORed.
enum EMSGBOX_FLAG : int { EMSGBOX_OK = 1, EMSGBOX_CANCEL = 2, EMSGBOX_YES = 4, EMSGBOX_NO = 8 };

class CGUIMessageBox : public CGUIWindow {
 public:
  CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, int flags,
                 IGUIElement* parent, int id, const core::rect<int>& rectangle);
  ~CGUIMessageBox() override;

  bool onEvent(const SEvent& event) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // Lays out the label and the answer buttons the flags ask for.
  void refreshControls();

  int getButtonFlags() const { return ButtonFlags; }
  IGUIButton* getAnswerButton(EMSGBOX_FLAG flag) const;
  IGUIStaticText* getMessageLabel() const { return MessageLabel; }

 private:
  // Tells the parent and goes.
  bool answer(int kind);
  bool keyEvent(const SEvent& event);
  // Shows the button pressed, when it exists, and waits for the key's release.
  void pressForKey(IGUIButton* button);

  IGUIButton* OkButton;
  IGUIButton* CancelButton;
  IGUIButton* YesButton;
  IGUIButton* NoButton;
  IGUIStaticText* MessageLabel;
  int ButtonFlags;
  core::stringw MessageText;
  bool KeyPressPending;
};

}  // namespace gui
}  // namespace strova
