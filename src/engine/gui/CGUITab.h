// The page element (type "tab").
#pragma once

#include "gui/IGUITab.h"

namespace strova {
namespace gui {

// Number is only stored here: changing it moves nothing in the control, which itself renumbers
// pages in addTab and removeChild so that number and place agree. BackColor has no effect until
// DrawBackground is set. TextColor is read by the control when it draws the caption, not by the
// page's own draw.
class CGUITab : public IGUITab {
 public:
  CGUITab(int number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& rectangle, int id);

  int getNumber() const override { return Number; }
  void setDrawBackground(bool draw) override { DrawBackground = draw; }
  void setBackgroundColor(video::SColor colour) override { BackColor = colour; }
  bool isDrawingBackground() const override { return DrawBackground; }
  video::SColor getBackgroundColor() const override { return BackColor; }
  void setTextColor(video::SColor colour) override { TextColor = colour; }
  video::SColor getTextColor() const override { return TextColor; }
  void setNumber(int number) override { Number = number; }

  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

 private:
  int Number;
  bool DrawBackground;
  video::SColor BackColor;
  video::SColor TextColor;
};

}  // namespace gui
}  // namespace strova
