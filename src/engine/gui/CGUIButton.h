// The button element (type "button").
#pragma once

#include "gui/IGUIButton.h"

namespace strova {
namespace gui {

// Holds two looks, released and pressed, each with its own image, image part and sprite. Setters
// change state without sending events; clicks are reported from input handling alone.
class CGUIButton : public IGUIButton {
 public:
  CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
             bool noClip = false);
  ~CGUIButton() override;

  bool onEvent(const SEvent& event) override;
  void draw() override;
  // Null goes back to the skin's button font.
  void setOverrideFont(IGUIFont* font = nullptr) override;
  void setImage(const boost::intrusive_ptr<video::ITexture>& image) override;
  void setImage(const boost::intrusive_ptr<video::ITexture>& image, const core::rect<int>& part) override;
  void setPressedImage(const boost::intrusive_ptr<video::ITexture>& image) override;
  void setPressedImage(const boost::intrusive_ptr<video::ITexture>& image, const core::rect<int>& part) override;
  void setSpriteBank(IGUISpriteBank* bank) override;
  void setSprite(EGUI_BUTTON_STATE state, int index, video::SColor colour, bool loop) override;
  // Changes the mode but not the current state: a button that is down stays down until an event or
  // setPressed changes it.
  void setIsPushButton(bool pushButton) override { PushButton = pushButton; }
  // Sends no click; the time stamp is renewed when the state really changes.
  void setPressed(bool pressed) override;
  bool isPressed() const override { return Pressed; }
  void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
  bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
  bool isPushButton() const override { return PushButton; }
  void setDrawBorder(bool border) override { DrawBorder = border; }
  bool isDrawingBorder() const override { return DrawBorder; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // These getters return references to members, which are valid only as long as the button lives.
  const boost::intrusive_ptr<video::ITexture>& getImage() const { return Image; }
  const boost::intrusive_ptr<video::ITexture>& getPressedImage() const { return PressedImage; }
  const core::rect<int>& getImageRect() const { return ImageRect; }
  const core::rect<int>& getPressedImageRect() const { return PressedImageRect; }
  int getSpriteIndex(EGUI_BUTTON_STATE state) const { return Sprites[state].Index; }
  // Time of the last change made through setPressed, 0 before the first.
  unsigned int getClickTime() const { return ClickTime; }

 private:
  struct SSprite {
    // -1 stands for no sprite, so a new button draws none even when it has a bank.
    int Index = -1;
    video::SColor Colour;
    bool Loop = false;
  };

  // Both handlers return true when the event is consumed and otherwise mostly hand it to the base
  // class.
  bool keyEvent(const SEvent& event);
  bool mouseEvent(const SEvent& event);
  void notifyClicked();
  // The pane, image and sprite of one look.
  void drawLook(bool pressed);

  bool Pressed;
  bool PushButton;
  bool UseAlphaChannel;
  bool DrawBorder;
  unsigned int ClickTime;
  // May be null, as may the font below. Each non-null pointer owns one reference, so replace them
  // through the setters.
  IGUISpriteBank* SpriteBank;
  IGUIFont* OverrideFont;
  // Indexed by EGUI_BUTTON_STATE.
  SSprite Sprites[EGBS_COUNT];
  boost::intrusive_ptr<video::ITexture> Image;
  boost::intrusive_ptr<video::ITexture> PressedImage;
  // In texture pixels, relative to Image and not to the button.
  core::rect<int> ImageRect;
  core::rect<int> PressedImageRect;
};

}  // namespace gui
}  // namespace strova
