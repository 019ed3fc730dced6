// The edit box's input: typed characters, the two key tables (with and without Control)
// and selection with the pointer.
#include <algorithm>

#include "IOSOperator.h"
#include "core/stringConversion.h"
#include "gui/CGUIEditBox.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "os/Timer.h"

namespace strova {
namespace gui {

namespace {

enum EEditKey : int {
  KEY_BACK = 8,
  KEY_TAB = 9,
  KEY_RETURN = 13,
  KEY_SHIFT = 16,
  KEY_ESCAPE = 27,
  KEY_END = 0x23,
  KEY_HOME = 0x24,
  KEY_LEFT = 0x25,
  KEY_UP = 0x26,
  KEY_RIGHT = 0x27,
  KEY_DOWN = 0x28,
  KEY_DELETE = 0x2E,
  KEY_A = 0x41,
  KEY_C = 0x43,
  KEY_V = 0x56,
  KEY_X = 0x58,
  KEY_F1 = 0x70,
  KEY_F24 = 0x87
};

}  // namespace

void CGUIEditBox::eraseSelection() {
  clampIndexes();
  const int lo = std::min(selStart, selEnd);
  const int hi = std::max(selStart, selEnd);
  Text.erase(lo, hi - lo);
  cursorIndex = lo;
}

void CGUIEditBox::copySelection() const {
  if (passwordBox || !osOperator || selStart == selEnd) return;
  const int n = textLength();
  const int lo = std::max(0, std::min(std::min(selStart, selEnd), n));
  const int hi = std::max(0, std::min(std::max(selStart, selEnd), n));
  osOperator->copyToClipboard(core::stringw2stringc(Text.substr(lo, hi - lo)).c_str());
}

void CGUIEditBox::inputChar(wchar_t c) {
  if (!IsEnabled) return;
  if (c != 0 && (maxChars == 0 || Text.size() < maxChars)) {
    clampIndexes();
    if (selStart != selEnd) {
      eraseSelection();
      Text.insert(cursorIndex, 1, c);
    } else {
      Text.insert(cursorIndex, 1, c);
    }
    ++cursorIndex;
    blinkStartMs = os::Timer::getTime();
    selStart = selEnd = 0;
  }
  breakText();
}

bool CGUIEditBox::processControlKey(const SEvent& event) {
  const SEvent::SKeyEvent& key = event.KeyEvent;
  bool changed = false;
  switch (key.Key) {
    case KEY_A:
      selStart = 0;
      selEnd = textLength();
      break;
    case KEY_C:
      copySelection();
      break;
    case KEY_X:
      copySelection();
      if (!passwordBox && osOperator && selStart != selEnd && IsEnabled) {
        eraseSelection();
        selStart = selEnd = 0;
        changed = true;
      }
      break;
    case KEY_V:
      if (IsEnabled && osOperator) {
        clampIndexes();
        const char* clipboard = osOperator->getTextFromClipboard();
        if (clipboard) {
          const core::stringw pasted = core::stringc2stringw(clipboard);
          const bool selected = selStart != selEnd;
          const int lo = selected ? std::min(selStart, selEnd) : cursorIndex;
          const int hi = selected ? std::max(selStart, selEnd) : cursorIndex;
          const core::stringw candidate = Text.substr(0, lo) + pasted + Text.substr(hi);
          if (maxChars == 0 || candidate.size() <= maxChars) {
            Text = candidate;
            cursorIndex = lo + static_cast<int>(pasted.size());
          }
        }
        selStart = selEnd = 0;
        changed = true;
      }
      break;
    case KEY_HOME:
      if (key.Shift) {
        selStart = 0;
        selEnd = cursorIndex;
      } else {
        selStart = selEnd = 0;
      }
      cursorIndex = 0;
      break;
    case KEY_END:
      if (key.Shift) {
        selStart = cursorIndex;
        selEnd = textLength();
      } else {
        selStart = selEnd = 0;
      }
      cursorIndex = textLength();
      break;
    default:
      return false;
  }
  if (changed) breakText();
  calculateScrollPos();
  return true;
}

void CGUIEditBox::moveCursor(int target, bool shift) {
  if (shift) {
    if (selStart == selEnd) selStart = cursorIndex;
    selEnd = target;
  } else {
    selStart = selEnd = 0;
  }
  cursorIndex = target;
  blinkStartMs = os::Timer::getTime();
}

void CGUIEditBox::moveLine(int direction, bool shift) {
  const int line = getLineFromPos(cursorIndex);
  const int anchor = selStart == selEnd
                         ? cursorIndex
                         : (direction < 0 ? std::max(selStart, selEnd) : std::min(selStart, selEnd));
  const int target = line + direction;
  const int count = static_cast<int>(std::min(lines.size(), lineStarts.size()));
  if (target >= 0 && target < count && line < count) {
    const int column = cursorIndex - lineStarts[line];
    const int length = static_cast<int>(lines[target].size());
    cursorIndex = length < column ? lineStarts[target] + length - 1 : lineStarts[target] + column;
    // An empty line above the first one's end would put the cursor before the text.
    cursorIndex = std::max(0, std::min(cursorIndex, textLength()));
  }
  if (shift) {
    selStart = anchor;
    selEnd = cursorIndex;
  } else {
    selStart = selEnd = 0;
  }
}

bool CGUIEditBox::processKey(const SEvent& event) {
  const SEvent::SKeyEvent& key = event.KeyEvent;
  if (!key.PressedDown) return false;
  if (key.Control) return processControlKey(event);

  clampIndexes();
  bool changed = false;
  switch (key.Key) {
    case KEY_BACK:
    case KEY_DELETE:
      if (!IsEnabled || Text.empty()) break;
      if (selStart != selEnd) {
        eraseSelection();
      } else if (key.Key == KEY_BACK) {
        if (cursorIndex > 0) {
          Text.erase(cursorIndex - 1, 1);
          --cursorIndex;
        }
      } else {
        if (cursorIndex < textLength()) Text.erase(cursorIndex, 1);
        cursorIndex = std::min(cursorIndex, textLength());
      }
      blinkStartMs = os::Timer::getTime();
      selStart = selEnd = 0;
      changed = true;
      break;
    case KEY_RETURN:
      if (multiLine) {
        inputChar(L'\n');
      } else if (Parent) {
        SEvent e;
        e.Kind = EEK_GUI;
        e.GUIEvent.Caller = this;
        e.GUIEvent.Element = nullptr;
        e.GUIEvent.EventType = EGEK_EDITBOX_ENTER;
        Parent->onEvent(e);
      }
      break;
    case KEY_HOME: {
      int start = 0;
      if (wordWrap || multiLine) lineText(getLineFromPos(cursorIndex), &start);
      moveCursor(std::min(start, textLength()), key.Shift);
      break;
    }
    case KEY_END: {
      int target = textLength();
      if (wordWrap || multiLine) {
        int start = 0;
        const int length = static_cast<int>(lineText(getLineFromPos(cursorIndex), &start).size());
        target = std::min(start + length, textLength());
        if (target > 0 && (Text[target - 1] == L'\r' || Text[target - 1] == L'\n')) --target;
      }
      moveCursor(target, key.Shift);
      break;
    }
    case KEY_LEFT:
      if (key.Shift) {
        if (cursorIndex > 0) {
          if (selStart == selEnd) selStart = cursorIndex;
          selEnd = cursorIndex - 1;
        }
      } else {
        selStart = selEnd = 0;
      }
      if (cursorIndex > 0) --cursorIndex;
      blinkStartMs = os::Timer::getTime();
      break;
    case KEY_RIGHT:
      if (key.Shift) {
        if (cursorIndex < textLength()) {
          if (selStart == selEnd) selStart = cursorIndex;
          selEnd = cursorIndex + 1;
        }
      } else {
        selStart = selEnd = 0;
      }
      if (cursorIndex < textLength()) ++cursorIndex;
      blinkStartMs = os::Timer::getTime();
      break;
    case KEY_UP:
    case KEY_DOWN:
      if (!multiLine && !(wordWrap && lines.size() > 1)) return false;
      moveLine(key.Key == KEY_UP ? -1 : 1, key.Shift);
      break;
    case KEY_TAB:
    case KEY_SHIFT:
    case KEY_ESCAPE:
      return false;
    default:
      if (key.Key >= KEY_F1 && key.Key <= KEY_F24) return false;
      inputChar(key.Char);
      break;
  }
  if (changed) breakText();
  calculateScrollPos();
  return true;
}

bool CGUIEditBox::processMouse(const SEvent& event) {
  const SEvent::SMouseEvent& mouse = event.MouseEvent;
  const bool focused = Environment && Environment->hasFocus(this);
  switch (mouse.EventType) {
    case EMIK_PRIMARY_PRESSED:
      if (!focused) {
        blinkStartMs = os::Timer::getTime();
        dragSelecting = true;
        cursorIndex = selStart = selEnd = getCursorPos(mouse.X, mouse.Y);
      } else {
        if (!isPointInside(core::position2d<int>(mouse.X, mouse.Y))) return false;
        cursorIndex = getCursorPos(mouse.X, mouse.Y);
        if (!dragSelecting) selStart = cursorIndex;
        selEnd = cursorIndex;
        dragSelecting = true;
      }
      break;
    case EMIK_MOVED:
      if (!dragSelecting) return false;
      cursorIndex = selEnd = getCursorPos(mouse.X, mouse.Y);
      break;
    case EMIK_PRIMARY_RELEASED:
      if (!focused) return false;
      cursorIndex = getCursorPos(mouse.X, mouse.Y);
      if (dragSelecting) selEnd = cursorIndex;
      dragSelecting = false;
      break;
    default:
      return false;
  }
  calculateScrollPos();
  return true;
}

}  // namespace gui
}  // namespace strova
