#include "gui/CGUIEditBox.h"

#include <algorithm>

#include "IOSOperator.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

namespace strova {
namespace gui {

CGUIEditBox::CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, int id,
                         const core::rect<int>& rectangle)
    : IGUIEditBox(environment, parent, id, rectangle),
      dragSelecting(false),
      border(border),
      overrideColorEnabled(false),
      selStart(0),
      selEnd(0),
      overrideColor(255, 255, 255, 101),
      overrideFont(nullptr),
      wrapFont(nullptr),
      osOperator(environment ? environment->getOSOperator() : nullptr),
      blinkStartMs(0),
      cursorIndex(0),
      scrollX(0),
      scrollY(0),
      maxChars(0),
      wordWrap(false),
      multiLine(false),
      autoScroll(true),
      passwordBox(false),
      passwordChar(L'*'),
      hAlign(EGUIA_UPPERLEFT),
      vAlign(EGUIA_CENTER),
      lineRect(0, 0, 1, 1),
      innerRect(rectangle) {
  Text = text ? text : L"";
  if (osOperator) osOperator->grab();
  setTabOrderAutomatically();
  insetBorder(rectangle);
  breakText();
  calculateScrollPos();
}

CGUIEditBox::~CGUIEditBox() {
  if (overrideFont) overrideFont->drop();
  if (osOperator) osOperator->drop();
}

void CGUIEditBox::insetBorder(const core::rect<int>& r) {
  innerRect = r;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!border || !skin) return;
  const long long dx = static_cast<long long>(skin->getSize(EGDS_TEXT_DISTANCE_X)) + 1;
  const long long dy = static_cast<long long>(skin->getSize(EGDS_TEXT_DISTANCE_Y)) + 1;
  innerRect = core::rect<int>(clampToInt(r.UpperLeftCorner.X + dx), clampToInt(r.UpperLeftCorner.Y + dy),
                              clampToInt(r.LowerRightCorner.X - dx), clampToInt(r.LowerRightCorner.Y - dy));
}

IGUIFont* CGUIEditBox::activeFont() const {
  if (overrideFont) return overrideFont;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  return skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
}

void CGUIEditBox::clampIndexes() {
  const int n = textLength();
  cursorIndex = std::max(0, std::min(cursorIndex, n));
  selStart = std::max(0, std::min(selStart, n));
  selEnd = std::max(0, std::min(selEnd, n));
}

void CGUIEditBox::setOverrideFont(IGUIFont* font) {
  if (font) font->grab();
  if (overrideFont) overrideFont->drop();
  overrideFont = font;
  breakText();
}

void CGUIEditBox::setOverrideColor(video::SColor colour) {
  overrideColor = colour;
  overrideColorEnabled = true;
}

void CGUIEditBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) {
  hAlign = horizontal;
  vAlign = vertical;
}

void CGUIEditBox::setWordWrap(bool enable) {
  wordWrap = enable;
  breakText();
}

void CGUIEditBox::setMultiLine(bool enable) {
  multiLine = enable;
  breakText();
}

void CGUIEditBox::setPasswordBox(bool passwordBox, wchar_t passwordChar) {
  this->passwordBox = passwordBox;
  if (!passwordBox) return;
  this->passwordChar = passwordChar;
  setMultiLine(false);
  setWordWrap(false);
  lines.clear();
}

void CGUIEditBox::setMax(uint32_t max) {
  maxChars = max;
  if (max && Text.size() > max) {
    Text.resize(max);
    // The cut text must not leave the cursor or the selection behind its end.
    clampIndexes();
  }
}

void CGUIEditBox::setText(const wchar_t* text) {
  IGUIElement::setText(text);
  selStart = selEnd = cursorIndex = scrollX = 0;
  breakText();
}

void CGUIEditBox::updateAbsolutePosition() {
  IGUIElement::updateAbsolutePosition();
  breakText();
}

bool CGUIEditBox::onEvent(const SEvent& event) {
  if (IsEnabled) {
    switch (event.Kind) {
      case EEK_GUI:
        if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this) {
          selStart = selEnd = 0;
          dragSelecting = false;
        }
        break;
      case EEK_KEY_INPUT:
        if (processKey(event)) return true;
        break;
      case EEK_MOUSE_INPUT:
        if (processMouse(event)) return true;
        break;
      default:
        break;
    }
  }
  return IGUIElement::onEvent(event);
}

void CGUIEditBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  out->addBool("OverrideColorEnabled", overrideColorEnabled, false);
  out->addColor("OverrideColor", overrideColor, false);
  out->addInt("MaxChars", static_cast<int>(maxChars), false);
  out->addBool("WordWrap", wordWrap, false);
  out->addBool("MultiLine", multiLine, false);
  out->addBool("AutoScroll", autoScroll, false);
  out->addBool("PasswordBox", passwordBox, false);
  const wchar_t character[2] = {passwordChar, 0};
  out->addString("PasswordChar", character, false);
  out->addEnum("HTextAlign", hAlign, GUIAlignmentNames, false);
  out->addEnum("VTextAlign", vAlign, GUIAlignmentNames, false);
  IGUIElement::serializeAttributes(out, options);
  // A password stays out of files.
  if (passwordBox) out->setAttribute("Caption", L"");
}

void CGUIEditBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  setOverrideColor(in->getColor("OverrideColor"));
  enableOverrideColor(in->getBool("OverrideColorEnabled"));
  setMax(static_cast<uint32_t>(in->getInt("MaxChars")));
  setWordWrap(in->getBool("WordWrap"));
  setMultiLine(in->getBool("MultiLine"));
  setAutoScroll(in->getBool("AutoScroll"));
  const core::stringw character = in->getStringW("PasswordChar");
  setPasswordBox(in->getBool("PasswordBox"), character.empty() ? L'*' : character[0]);
  // An unknown alignment name reads as -1 and falls back to upper-left.
  auto alignment = [in](const char* name) {
    const int value = in->getEnum(name, GUIAlignmentNames);
    return value >= 0 ? static_cast<EGUI_ALIGNMENT>(value) : EGUIA_UPPERLEFT;
  };
  setTextAlignment(alignment("HTextAlign"), alignment("VTextAlign"));
}

}  // namespace gui
}  // namespace strova
