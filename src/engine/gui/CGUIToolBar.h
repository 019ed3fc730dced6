// The tool bar element (type "toolBar"). It saves only the common attributes; its buttons
// are saved as its child elements.
#pragma once

#include "gui/IGUIToolBar.h"

namespace strova {
namespace gui {

class CGUIToolBar : public IGUIToolBar {
 public:
  CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void draw() override;
  IGUIButton* addButton(int id = -1, const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr,
                        const boost::intrusive_ptr<video::ITexture>& image = nullptr,
                        const boost::intrusive_ptr<video::ITexture>& pressedImage = nullptr, bool isPushButton = false,
                        bool useAlphaChannel = false) override;

  int getNextButtonX() const { return NextButtonX; }

 private:
  int NextButtonX;
};

}  // namespace gui
}  // namespace strova
