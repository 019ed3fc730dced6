// The edit box element (type "editBox"). Its text is the element's text; with word wrap or
// multi-line on it is broken into display lines (lines, each starting at its lineStarts
// index of the text). Indexes (cursor, both selection ends) count characters of the text;
// the two selection ends are not ordered and equal ends mean no selection.
//
// The class is spread over four files: this one's .cpp (settings, events, attributes),
// CGUIEditBoxLayout.cpp (line breaking, placing lines, scrolling, hit tests),
// CGUIEditBoxInput.cpp (keys, characters, the pointer) and CGUIEditBoxDraw.cpp.
#pragma once

#include "core/SAllocator.h"
#include "gui/IGUIEditBox.h"

namespace strova {

class IOSOperator;

namespace gui {

class CGUIEditBox : public IGUIEditBox {
 public:
  CGUIEditBox(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, int id,
              const core::rect<int>& rectangle);
  ~CGUIEditBox() override;

  void setOverrideFont(IGUIFont* font = nullptr) override;
  void setOverrideColor(video::SColor colour) override;
  void enableOverrideColor(bool enable) override { overrideColorEnabled = enable; }
  void setDrawBorder(bool border) override { this->border = border; }
  void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
  void setWordWrap(bool enable) override;
  bool isWordWrapEnabled() const override { return wordWrap; }
  void setMultiLine(bool enable) override;
  bool isMultiLineEnabled() const override { return multiLine; }
  void setAutoScroll(bool enable) override { autoScroll = enable; }
  bool isAutoScrollEnabled() const override { return autoScroll; }
  void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') override;
  bool isPasswordBox() const override { return passwordBox; }
  core::dimension2d<int> getTextDimension() override;
  void setMax(uint32_t max) override;
  uint32_t getMax() const override { return maxChars; }

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void draw() override;
  void setText(const wchar_t* text) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // Rebuilds lines and lineStarts (only with word wrap or multi-line, and with a skin).
  void breakText();
  // Places one line: lineRect in screen pixels.
  void setTextRect(int line);
  // The text index under a screen point.
  int getCursorPos(int x, int y);
  // The display line holding a text index.
  int getLineFromPos(int pos) const;
  // Scrolls so that the cursor stays inside innerRect.
  void calculateScrollPos();
  void inputChar(wchar_t c);
  bool processKey(const SEvent& event);
  bool processMouse(const SEvent& event);

  bool isDrawBorderEnabled() const { return border; }
  bool isOverrideColorEnabled() const { return overrideColorEnabled; }
  video::SColor getOverrideColor() const { return overrideColor; }
  IGUIFont* getOverrideFont() const { return overrideFont; }
  wchar_t getPasswordChar() const { return passwordChar; }
  EGUI_ALIGNMENT getHorizontalAlignment() const { return hAlign; }
  EGUI_ALIGNMENT getVerticalAlignment() const { return vAlign; }
  int getCursorIndex() const { return cursorIndex; }
  int getSelectionStart() const { return selStart; }
  int getSelectionEnd() const { return selEnd; }
  bool isDragSelecting() const { return dragSelecting; }
  int getScrollX() const { return scrollX; }
  int getScrollY() const { return scrollY; }
  uint32_t getBlinkStart() const { return blinkStartMs; }
  const core::vector<core::stringw>& getLines() const { return lines; }
  const core::vector<int>& getLineStarts() const { return lineStarts; }
  const core::rect<int>& getLineRect() const { return lineRect; }
  const core::rect<int>& getInnerRect() const { return innerRect; }

  // The cursor shows for the first half of each blink period, counted from its restart.
  static const uint32_t BlinkPeriodMs = 700;
  static const uint32_t BlinkShownMs = 350;

 private:
  // Geometry is worked out in 64 bits and kept inside the int range, whatever sizes a GUI
  // file or the skin gave.
  static int clampToInt(long long v);
  // innerRect: the rectangle shrunk by the skin's text distances (plus one) when bordered.
  void insetBorder(const core::rect<int>& r);
  IGUIFont* activeFont() const;
  int textLength() const { return static_cast<int>(Text.size()); }
  // Puts the cursor and both selection ends back inside the text.
  void clampIndexes();
  // Removes the selected text; the cursor goes to the lower end.
  void eraseSelection();
  void copySelection() const;
  bool processControlKey(const SEvent& event);
  // Home, End, Left, Right: move to target, extending the selection with Shift.
  void moveCursor(int target, bool shift);
  void moveLine(int direction, bool shift);
  int widthOf(const core::stringw& text, int count) const;
  // The text of a display line and its first index (the whole text in single-line mode).
  const core::stringw& lineText(int line, int* start) const;

  bool dragSelecting;
  bool border;
  bool overrideColorEnabled;
  int selStart;
  int selEnd;
  video::SColor overrideColor;
  IGUIFont* overrideFont;
  IGUIFont* wrapFont;
  IOSOperator* osOperator;
  uint32_t blinkStartMs;
  int cursorIndex;
  int scrollX;
  int scrollY;
  uint32_t maxChars;
  bool wordWrap;
  bool multiLine;
  bool autoScroll;
  bool passwordBox;
  wchar_t passwordChar;
  EGUI_ALIGNMENT hAlign;
  EGUI_ALIGNMENT vAlign;
  core::vector<core::stringw> lines;
  core::vector<int> lineStarts;
  core::rect<int> lineRect;
  core::rect<int> innerRect;
};

}  // namespace gui
}  // namespace strova
