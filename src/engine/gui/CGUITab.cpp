/*
 * Implements one page of a tab control: a numbered element that can fill its area with a
 * background colour and that carries the colour its caption is drawn in. Its state is written to
 * and read from attributes, and reading it also attaches the page to a parent that is a tab
 * control, which places it by its number.
 */
#include "gui/CGUITab.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "gui/IGUITabControl.h"
#include "io/IAttributes.h"

namespace strova {
namespace gui {

CGUITab::CGUITab(int number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& rectangle,
                 int id)
    : IGUITab(environment, parent, id, rectangle),
      Number(number),
      DrawBackground(false),
      BackColor(0),
      TextColor(0, 0, 0, 255) {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (skin) TextColor = skin->getColor(EGDC_BUTTON_TEXT);
}

void CGUITab::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (skin && DrawBackground) skin->draw2DRectangle(this, BackColor, AbsoluteRect, &AbsoluteClippingRect);
  IGUIElement::draw();
}

void CGUITab::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addInt("TabNumber", Number, false);
  out->addBool("DrawBackground", DrawBackground, false);
  out->addColor("BackColor", BackColor, false);
  out->addColor("TextColor", TextColor, false);
}

void CGUITab::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  // The number must be set before addTab below, which reads it to choose the page's place.
  // Activation comes last because setActiveTab finds a page only once the control holds it.
  setNumber(in->getInt("TabNumber"));
  setDrawBackground(in->getBool("DrawBackground"));
  setBackgroundColor(in->getColor("BackColor"));
  setTextColor(in->getColor("TextColor"));
  IGUITabControl* control =
      Parent && Parent->getType() == EGUIET_TAB_CONTROL ? dynamic_cast<IGUITabControl*>(Parent) : nullptr;
  if (control) {
    control->addTab(this);
    if (isVisible()) control->setActiveTab(this);
  }
}

}  // namespace gui
}  // namespace strova
