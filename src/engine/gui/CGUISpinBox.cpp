/*
 * Implements a number field whose value lives only in the text of its edit box: each read parses
 * that text and each write formats it again, so a value is rounded to the decimals shown. A button
 * click adds or subtracts the step and Enter checks the range; both then report to the parent.
 * setValue and verifyValueRange call each other, and the Verifying flag ends that recursion after
 * one correction.
 */
#include "gui/CGUISpinBox.h"

#include <cfloat>
#include <cstdio>

#include "core/SAllocator.h"
#include "core/fast_atof.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

namespace strova {
namespace gui {

namespace {

// The formatted value never takes more characters than this.
const int MaxValueChars = 98;

}  // namespace

CGUISpinBox::CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, int id,
                         const core::rect<int>& rectangle)
    : IGUISpinBox(environment, parent, id, rectangle),
      EditBox(nullptr),
      ButtonSpinUp(nullptr),
      ButtonSpinDown(nullptr),
      StepSize(1.0f),
      RangeMin(-FLT_MAX),
      RangeMax(FLT_MAX),
      FormatString(L"%f"),
      DecimalPlaces(-1),
      Verifying(false) {
  // Without an environment the three children stay null, which is why the other methods test
  // EditBox before using it.
  if (!Environment) return;
  const int w = rectangle.getWidth();
  const int h = rectangle.getHeight();
  IGUISkin* skin = Environment->getSkin();
  // The button column is as wide as a scrollbar, or 16 without a skin. For a box of 100 by 20 and
  // a width of 16, the down button is (84, 11, 100, 20), the up button (84, 0, 100, 10) and the
  // edit box (0, 0, 83, 20).
  const int b = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 16;
  IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;

  auto makeButton = [&](const core::rect<int>& r, EGUI_DEFAULT_ICON icon, const wchar_t* caption) {
    IGUIButton* button = Environment->addButton(r, this, -1, nullptr, nullptr);
    // This reference is the spin box's own and is given back in the destructor, so the member
    // pointer stays valid even if the child leaves the element tree first.
    button->grab();
    button->setSubElement(true);
    button->setTabStop(false);
    // The bank is non-null only when there is a skin, so this test also covers the uses of skin
    // below.
    if (bank) {
      const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
      button->setSpriteBank(bank);
      button->setSprite(EGBS_RELEASED, static_cast<int>(skin->getIcon(icon)), colour, false);
      button->setSprite(EGBS_PRESSED, static_cast<int>(skin->getIcon(icon)), colour, false);
    } else {
      button->setText(caption);
    }
    return button;
  };
  ButtonSpinDown = makeButton(core::rect<int>(w - b, h / 2 + 1, w, h), EGDI_SMALL_CURSOR_DOWN, L"-");
  ButtonSpinDown->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_LOWERRIGHT);
  ButtonSpinUp = makeButton(core::rect<int>(w - b, 0, w, h / 2), EGDI_SMALL_CURSOR_UP, L"+");
  ButtonSpinUp->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_CENTER);

  // The initial text is taken as it is: neither read nor held to the range.
  EditBox = Environment->addEditBox(text, core::rect<int>(0, 0, w - 1 - b, h), true, this, -1);
  EditBox->grab();
  EditBox->setSubElement(true);
  EditBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
}

CGUISpinBox::~CGUISpinBox() {
  if (ButtonSpinUp) ButtonSpinUp->drop();
  if (ButtonSpinDown) ButtonSpinDown->drop();
  if (EditBox) EditBox->drop();
}

// Formats straight into the edit box and skips the range check; setValue adds that.
void CGUISpinBox::writeValue(float value) {
  if (!EditBox) return;
  // The format text is only ever "%f" or "%.<n>f" (see setDecimalPlaces).
  const core::stringc format = [this] {
    core::stringc narrow;
    for (wchar_t c : FormatString) narrow += static_cast<char>(c);
    return narrow;
  }();
  char narrow[MaxValueChars + 1];
  // At most 98 characters and the terminator are written. The default format needs 47 for
  // -FLT_MAX, while 1 with 98 decimals would need 100 and loses its last two zeros.
  const int n = std::snprintf(narrow, sizeof(narrow), format.c_str(), static_cast<double>(value));
  // After a formatting error the text becomes empty, which getValue reads as 0.
  if (n < 0) narrow[0] = '\0';
  wchar_t wide[MaxValueChars + 1];
  int i = 0;
  for (; narrow[i] && i < MaxValueChars; ++i) wide[i] = static_cast<unsigned char>(narrow[i]);
  wide[i] = L'\0';
  EditBox->setText(wide);
}

void CGUISpinBox::setValue(float value) {
  writeValue(value);
  // The check reads back the text just written, not the argument. With a range of 0 to 10,
  // setValue(12) writes 12, the check finds it too large and calls setValue(10), and that inner
  // call stops here because Verifying is set.
  if (!Verifying) verifyValueRange();
}

float CGUISpinBox::getValue() const {
  const wchar_t* text = EditBox ? EditBox->getText() : nullptr;
  if (!text || !*text) return 0.0f;
  core::stringc narrow;
  for (const wchar_t* p = text; *p; ++p) narrow += static_cast<char>(static_cast<unsigned int>(*p) & 0xFFu);
  float value = 0.0f;
  core::fast_atof_move(narrow.c_str(), value);
  return value;
}

// The bounds are stored as given, without comparing them to each other, and the present text is
// checked against them at once.
void CGUISpinBox::setRange(float min, float max) {
  RangeMin = min;
  RangeMax = max;
  verifyValueRange();
}

void CGUISpinBox::setDecimalPlaces(int places) {
  // The argument is kept unclamped, so serializing returns the number that was set: 150 is stored
  // as 150 although the format becomes "%.98f".
  DecimalPlaces = places;
  // Places below -1 have no meaning of their own and keep the default; more places than
  // the text can hold would only be cut off.
  if (places < 0) {
    FormatString = L"%f";
  } else {
    const int shown = places > MaxValueChars ? MaxValueChars : places;
    char format[16];
    std::snprintf(format, sizeof(format), "%%.%df", shown);
    FormatString.clear();
    for (const char* p = format; *p; ++p) FormatString += static_cast<wchar_t>(*p);
  }
  // Rewriting the text makes the new format visible and discards the digits it drops. 1.256 at two
  // places becomes "1.26", and going back to three gives "1.260".
  setValue(getValue());
}

// Text already within the range is not rewritten, so a typed "5" stays "5" here. With a maximum of
// 1.006 and two places the bound is written as "1.01", which reads back too large and is left so.
void CGUISpinBox::verifyValueRange() {
  const float value = getValue();
  // Once only: a bound that reads back outside the range is left as written.
  const bool wasVerifying = Verifying;
  Verifying = true;
  if (value < RangeMin) {
    setValue(RangeMin);
  } else if (value > RangeMax) {
    setValue(RangeMax);
  }
  Verifying = wasVerifying;
}

void CGUISpinBox::setText(const wchar_t* text) {
  if (!EditBox) return;
  EditBox->setText(text);
  // Parsing and writing again normalises the text: with the default format "3" turns into
  // "3.000000".
  setValue(getValue());
  verifyValueRange();
}

const wchar_t* CGUISpinBox::getText() const { return EditBox ? EditBox->getText() : L""; }

// Called only from onEvent, so changes made through setValue, setText or setRange send the parent
// nothing.
void CGUISpinBox::notifyChanged() {
  if (!Parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = EGEK_SPINBOX_CHANGED;
  Parent->onEvent(e);
}

bool CGUISpinBox::onEvent(const SEvent& event) {
  // A disabled box passes the event on to the base class, so neither a click nor Enter changes its
  // value.
  if (!IsEnabled || event.Kind != EEK_GUI) return IGUIElement::onEvent(event);
  const IGUIElement* caller = event.GUIEvent.Caller;
  if (event.GUIEvent.EventType == EGEK_BUTTON_CLICKED && caller && (caller == ButtonSpinUp || caller == ButtonSpinDown)) {
    // The step is added to the displayed value, so one finer than the decimals vanishes: "1.00"
    // plus 0.001 is written as "1.00" again. The parent is notified even when the value stays at a
    // bound.
    setValue(caller == ButtonSpinUp ? getValue() + StepSize : getValue() - StepSize);
    notifyChanged();
    return true;
  }
  // The null test keeps an event without a caller from matching an edit box that was never
  // created.
  if (event.GUIEvent.EventType == EGEK_EDITBOX_ENTER && caller && caller == EditBox) {
    verifyValueRange();
    notifyChanged();
    return true;
  }
  return IGUIElement::onEvent(event);
}

void CGUISpinBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addFloat("Min", getMin(), false);
  out->addFloat("Max", getMax(), false);
  out->addFloat("Step", getStepSize(), false);
  out->addInt("DecimalPlaces", DecimalPlaces, false);
}

void CGUISpinBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  // The range is set before the decimal places because setDecimalPlaces rewrites the text through
  // setValue, which then checks it against the new bounds.
  setRange(in->getFloat("Min"), in->getFloat("Max"));
  setStepSize(in->getFloat("Step"));
  setDecimalPlaces(in->getInt("DecimalPlaces"));
}

}  // namespace gui
}  // namespace strova
