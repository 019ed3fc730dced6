// The tool bar: a strip across the top of its parent, below the full-width bars already
// there, holding a row of image buttons.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "gui/IGUIElement.h"
#include "video/ITexture.h"

namespace strova {
namespace gui {

class IGUIButton;

class IGUIToolBar : public IGUIElement {
 public:
  IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_TOOL_BAR, environment, parent, id, rectangle) {}

  // The button is the bar's child; the caller gets no reference.
  virtual IGUIButton* addButton(int id = -1, const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr,
                                const boost::intrusive_ptr<video::ITexture>& image = nullptr,
                                const boost::intrusive_ptr<video::ITexture>& pressedImage = nullptr,
                                bool isPushButton = false, bool useAlphaChannel = false) = 0;
};

}  // namespace gui
}  // namespace strova
