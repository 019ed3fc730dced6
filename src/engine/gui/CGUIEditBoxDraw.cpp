// Drawing the edit box: the sunken frame, each display line, the selection's highlight
// and the blinking cursor.
#include <algorithm>

#include "gui/CGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "os/Timer.h"

namespace strova {
namespace gui {

namespace {

core::rect<int> clipped(core::rect<int> r, const core::rect<int>& clip) {
  r.UpperLeftCorner.X = std::max(r.UpperLeftCorner.X, clip.UpperLeftCorner.X);
  r.UpperLeftCorner.Y = std::max(r.UpperLeftCorner.Y, clip.UpperLeftCorner.Y);
  r.LowerRightCorner.X = std::min(r.LowerRightCorner.X, clip.LowerRightCorner.X);
  r.LowerRightCorner.Y = std::min(r.LowerRightCorner.Y, clip.LowerRightCorner.Y);
  r.UpperLeftCorner.X = std::min(r.UpperLeftCorner.X, r.LowerRightCorner.X);
  r.UpperLeftCorner.Y = std::min(r.UpperLeftCorner.Y, r.LowerRightCorner.Y);
  return r;
}

bool isMask(const core::stringw& line, std::size_t length, wchar_t mask) {
  return line.size() == length && std::all_of(line.begin(), line.end(), [mask](wchar_t c) { return c == mask; });
}

}  // namespace

void CGUIEditBox::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  const bool focused = Environment->hasFocus(this);

  if (border)
    skin->draw3DSunkenPane(this, skin->getColor(EGDC_WINDOW), false, true, AbsoluteRect, &AbsoluteClippingRect);
  insetBorder(AbsoluteRect);
  const core::rect<int> clip = clipped(innerRect, AbsoluteClippingRect);

  if (IGUIFont* font = activeFont()) {
    if (font != wrapFont) breakText();
    clampIndexes();
    const bool wrapped = (wordWrap || multiLine) && !passwordBox;
    const int lo = std::min(selStart, selEnd);
    const int hi = std::max(selStart, selEnd);
    const int firstSelected = wrapped ? getLineFromPos(lo) : 0;
    const int selectedLines = wrapped ? getLineFromPos(hi) - firstSelected + 1 : 1;
    const int lineCount = wrapped ? static_cast<int>(lines.size()) : 1;
    const core::stringw* text = &Text;
    int start = 0;

    if (!Text.empty()) {
      const bool savedEnabled = overrideColorEnabled;
      const video::SColor savedColour = overrideColor;
      if (!IsEnabled && !overrideColorEnabled) {
        overrideColorEnabled = true;
        overrideColor = skin->getColor(EGDC_GRAY_TEXT);
      }
      for (int i = 0; i < lineCount; ++i) {
        setTextRect(i);
        if (passwordBox) {
          if (lines.size() != 1) lines.assign(1, core::stringw());
          // Any line that is not exactly the mask (the text broken by a word wrap turned
          // on after the password mode, say) would show the password itself.
          if (!isMask(lines[0], Text.size(), passwordChar)) lines[0].assign(Text.size(), passwordChar);
          text = &lines[0];
          start = 0;
        } else if (wrapped) {
          text = &lineText(i, &start);
        }
        font->draw(text->c_str(), lineRect, overrideColorEnabled ? overrideColor : skin->getColor(EGDC_BUTTON_TEXT),
                   false, true, &clip);

        if (focused && lo != hi && i >= firstSelected && i < firstSelected + selectedLines) {
          const int size = static_cast<int>(text->size());
          const int from = i == firstSelected ? std::max(0, std::min(lo - start, size)) : 0;
          const int to = i == firstSelected + selectedLines - 1 ? std::max(from, std::min(hi - start, size)) : size;
          core::rect<int> marked = lineRect;
          marked.UpperLeftCorner.X = clampToInt(static_cast<long long>(lineRect.UpperLeftCorner.X) + widthOf(*text, from));
          marked.LowerRightCorner.X = clampToInt(static_cast<long long>(lineRect.UpperLeftCorner.X) + widthOf(*text, to));
          skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), marked, &clip);
          const core::stringw part = text->substr(from, to - from);
          if (!part.empty())
            font->draw(part.c_str(), marked,
                       overrideColorEnabled ? overrideColor : skin->getColor(EGDC_HIGH_LIGHT_TEXT), false, true, &clip);
        }
      }
      overrideColorEnabled = savedEnabled;
      overrideColor = savedColour;
    }

    int cursorLine = 0;
    if (wordWrap || multiLine) {
      // In password mode only one masked line exists, whatever the starts say.
      cursorLine = std::min(getLineFromPos(cursorIndex), std::max(0, static_cast<int>(lines.size()) - 1));
      text = &lineText(cursorLine, &start);
    } else {
      start = 0;
    }
    const int cursorOffset = widthOf(*text, cursorIndex - start);
    if (focused && (os::Timer::getTime() - blinkStartMs) % BlinkPeriodMs < BlinkShownMs) {
      setTextRect(cursorLine);
      lineRect.UpperLeftCorner.X = clampToInt(static_cast<long long>(lineRect.UpperLeftCorner.X) + cursorOffset);
      font->draw(L"_", lineRect, overrideColorEnabled ? overrideColor : skin->getColor(EGDC_BUTTON_TEXT), false, true,
                 &clip);
    }
  }
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova
