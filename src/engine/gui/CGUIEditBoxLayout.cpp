// The edit box's geometry: line breaking, where each display line sits, which character
// lies under a point and how far the text scrolls to keep the cursor in view.
#include <algorithm>
#include <climits>

#include "gui/CGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace gui {

namespace {

// lineText returns a reference, so its empty result needs an object that outlives the call.
const core::stringw NoText;

// The left operand is widened first, so corners at opposite ends of the int range subtract without
// overflow.
long long rectWidth(const core::rect<int>& r) {
  return static_cast<long long>(r.LowerRightCorner.X) - r.UpperLeftCorner.X;
}
long long rectHeight(const core::rect<int>& r) {
  return static_cast<long long>(r.LowerRightCorner.Y) - r.UpperLeftCorner.Y;
}

}  // namespace

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int CGUIEditBox::clampToInt(long long v) {
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

// The count is clamped, so a cursor index before or past the line measures the empty or the whole
// text. A full-length count avoids the substring copy.
int CGUIEditBox::widthOf(const core::stringw& text, int count) const {
  IGUIFont* font = activeFont();
  if (!font) return 0;
  count = std::max(0, std::min(count, static_cast<int>(text.size())));
  if (count == static_cast<int>(text.size())) return font->getDimension(text.c_str()).Width;
  return font->getDimension(text.substr(0, count).c_str()).Width;
}

// Returns a reference into Text or lines, so the result must not be kept across breakText, which
// clears the lines and may erase from Text.
const core::stringw& CGUIEditBox::lineText(int line, int* start) const {
  if (!wordWrap && !multiLine) {
    *start = 0;
    return Text;
  }
  // Lines and their starts can disagree in number (password mode keeps one masked line):
  // a line outside either is empty and starts at the end of the text.
  if (line < 0 || line >= static_cast<int>(lines.size()) || line >= static_cast<int>(lineStarts.size())) {
    *start = textLength();
    return NoText;
  }
  *start = lineStarts[line];
  return lines[line];
}

// Rebuilds lines and lineStarts greedily, word by word. A single-line box or a missing skin leaves
// the old lines in place, while a missing font leaves both lists empty. The pending word and the
// blanks before it stay apart until the next boundary decides which line takes them.
void CGUIEditBox::breakText() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if ((!wordWrap && !multiLine) || !skin) return;
  lines.clear();
  lineStarts.clear();
  IGUIFont* font = activeFont();
  if (!font) return;
  wrapFont = font;

  const long long wrapWidth = rectWidth(RelativeRect) - 6;
  core::stringw line, word, space;
  long long length = 0;
  int lastLineStart = 0;
  int size = textLength();
  for (int i = 0; i < size; ++i) {
    wchar_t c = Text[i];
    bool lineBreak = false;
    if (c == L'\r') {
      lineBreak = true;
      c = L' ';
      // The pair counts as one break: its line feed leaves the text.
      if (i + 1 < size && Text[i + 1] == L'\n') {
        // The index stays on the carriage return, so the next round reads the character after the
        // pair. In a multi-line box "a\r\nb" becomes "a\rb", with the lines "a " and "b" starting
        // at 0 and 2.
        Text.erase(i + 1, 1);
        --size;
      }
    } else if (c == L'\n') {
      lineBreak = true;
      c = L' ';
    }
    // Tested after c became a blank, so a box that only wraps words shows a break as a space.
    if (!multiLine) lineBreak = false;

    if (c == L' ' || c == 0 || i == size - 1) {
      if (!word.empty()) {
        const int spaceWidth = font->getDimension(space.c_str()).Width;
        const int wordWidth = font->getDimension(word.c_str()).Width;
        // With glyphs 10 wide and a wrap width of 50, "aa bb cc" first fills a line to 20 + 10 +
        // 20 = 50, which still fits. The next word moves down, giving "aa bb" and "cc" with starts
        // 0 and 6. The blank at index 5 is in neither line, and a word wider than the box is not
        // split.
        if (wordWrap && length + wordWidth + spaceWidth > wrapWidth) {
          lines.push_back(line);
          lineStarts.push_back(lastLineStart);
          lastLineStart = i - static_cast<int>(word.size());
          line = word;
          length = wordWidth;
        } else {
          line += space;
          line += word;
          length += spaceWidth + wordWidth;
        }
        word.clear();
        space.clear();
      }
      space += c;
      if (lineBreak) {
        // The blank standing in for the break stays in the line, so offsets within the line keep
        // matching offsets in Text.
        line += space;
        line += word;
        lines.push_back(line);
        lineStarts.push_back(lastLineStart);
        lastLineStart = i + 1;
        line.clear();
        word.clear();
        space.clear();
        length = 0;
      }
    } else {
      word += c;
    }
  }
  // The remainder is pushed even when empty, so empty text has one line and multi-line "a\n" has
  // two, the second starting at 2.
  line += space;
  line += word;
  lines.push_back(line);
  lineStarts.push_back(lastLineStart);
  // Erased line feeds may have shortened the text below the cursor.
  if (textLength() < cursorIndex) cursorIndex = textLength();
}

int CGUIEditBox::getLineFromPos(int pos) const {
  if (!wordWrap && !multiLine) return 0;
  // The starts never decrease: the first one past pos ends the line holding it.
  const core::vector<int>::const_iterator next = std::upper_bound(lineStarts.begin(), lineStarts.end(), pos);
  const int line = static_cast<int>(next - lineStarts.begin()) - 1;
  return std::max(0, line);
}

// Places one display line in lineRect, the shared result that the methods below read straight
// after the call. Alignment works inside innerRect, then its origin is added and the scroll taken
// off. Without a font lineRect keeps its previous value.
void CGUIEditBox::setTextRect(int line) {
  IGUIFont* font = activeFont();
  if (!font) return;
  core::dimension2d<int> d;
  int lineCount;
  if (wordWrap || multiLine) {
    int start;
    d = font->getDimension(lineText(line, &start).c_str());
    lineCount = static_cast<int>(lines.size());
  } else {
    d = font->getDimension(Text.c_str());
    d.Height = clampToInt(rectHeight(AbsoluteRect));
    lineCount = 1;
  }
  const long long h = static_cast<long long>(d.Height) + font->getKerningHeight();
  const long long W = rectWidth(innerRect);
  const long long H = rectHeight(innerRect);
  const long long w = d.Width;
  long long left, right, top;
  switch (hAlign) {
    case EGUIA_LOWERRIGHT:
      left = W - w;
      right = W;
      break;
    case EGUIA_CENTER:
      left = W / 2 - w / 2;
      right = W / 2 + w / 2;
      break;
    default:
      left = 0;
      right = w;
      break;
  }
  switch (vAlign) {
    case EGUIA_LOWERRIGHT:
      top = H - lineCount * h + line * h;
      break;
    case EGUIA_CENTER:
      top = line * h + H / 2 - (lineCount * h) / 2;
      break;
    default:
      top = line * h;
      break;
  }
  const long long dx = static_cast<long long>(innerRect.UpperLeftCorner.X) - scrollX;
  const long long dy = static_cast<long long>(innerRect.UpperLeftCorner.Y) - scrollY;
  lineRect = core::rect<int>(clampToInt(left + dx), clampToInt(top + dy), clampToInt(right + dx),
                             clampToInt(top + dy + h));
}

// Returns the text index under a point and leaves lineRect on the line that was hit. A point above
// the first line or below the last is pulled onto that line.
int CGUIEditBox::getCursorPos(int x, int y) {
  IGUIFont* font = activeFont();
  if (!font) return 0;
  const int lineCount = (wordWrap || multiLine) ? static_cast<int>(lines.size()) : 1;
  // Without lines to test there is no character under any point.
  if (lineCount <= 0) return 0;
  int hit = -1;
  for (int i = 0; i < lineCount; ++i) {
    setTextRect(i);
    if (i == 0 && y < lineRect.UpperLeftCorner.Y) y = lineRect.UpperLeftCorner.Y;
    if (i == lineCount - 1 && y > lineRect.LowerRightCorner.Y) y = lineRect.LowerRightCorner.Y;
    if (y >= lineRect.UpperLeftCorner.Y && y <= lineRect.LowerRightCorner.Y) {
      hit = i;
      break;
    }
    // A point between lines (a negative kerning height) belongs to the line above it.
    if (y >= lineRect.UpperLeftCorner.Y) hit = i;
  }
  if (hit < 0) hit = 0;
  // When the loop runs to its end lineRect describes the last line, so an earlier hit has to be
  // placed again before its left edge is used.
  if (hit != lineCount - 1) setTextRect(hit);
  int start;
  const core::stringw& text = lineText(hit, &start);
  const long long offset = std::max(0LL, static_cast<long long>(x) + 3 - lineRect.UpperLeftCorner.X);
  const int index = font->getCharacterFromPos(text.c_str(), clampToInt(offset));
  // An index of -1 means the point lies past the characters, which puts the cursor at the end of
  // the line.
  const long long pos = static_cast<long long>(start) + (index == -1 ? static_cast<int>(text.size()) : index);
  // Lines left from before the text was cut may reach past its end.
  return static_cast<int>(std::max(0LL, std::min<long long>(pos, textLength())));
}

// Needs lines that match the text, since the cursor's line is looked up in lineStarts.
void CGUIEditBox::calculateScrollPos() {
  if (!autoScroll) return;
  IGUIFont* font = activeFont();
  if (!font) return;
  const int cursorLine = getLineFromPos(cursorIndex);
  setTextRect(cursorLine);
  if (!wordWrap) {
    int start = 0;
    const core::stringw& text = multiLine ? lineText(cursorLine, &start) : Text;
    // setTextRect has already taken the current scroll off, so it is added back to get the
    // unscrolled position. Otherwise each call would build on the last one's result.
    const long long lineLeft = static_cast<long long>(lineRect.UpperLeftCorner.X) + scrollX;
    const long long cursorX = lineLeft + widthOf(text, cursorIndex - start);
    const long long cursorWidth = font->getDimension(L"_ ").Width;
    // With a right edge of 100, a cursor at 130 and a cursor width of 12, scrollX becomes 42. It
    // turns negative when aligned text wider than the box starts left of it.
    if (cursorX + cursorWidth > innerRect.LowerRightCorner.X)
      scrollX = clampToInt(cursorX + cursorWidth - innerRect.LowerRightCorner.X);
    else if (cursorX < innerRect.UpperLeftCorner.X)
      scrollX = clampToInt(cursorX - innerRect.UpperLeftCorner.X);
    else
      scrollX = 0;
  }
  const long long top = static_cast<long long>(lineRect.UpperLeftCorner.Y) + scrollY;
  const long long bottom = static_cast<long long>(lineRect.LowerRightCorner.Y) + scrollY;
  // The bottom is tested first, so a line taller than the box shows its lower part. A line that
  // fits unscrolled resets scrollY to 0.
  if (bottom > innerRect.LowerRightCorner.Y)
    scrollY = clampToInt(bottom - innerRect.LowerRightCorner.Y);
  else if (top < innerRect.UpperLeftCorner.Y)
    scrollY = clampToInt(top - innerRect.UpperLeftCorner.Y);
  else
    scrollY = 0;
}

// Measures the box around the line rectangles, and leaves lineRect on the last line placed.
core::dimension2d<int> CGUIEditBox::getTextDimension() {
  if (!activeFont()) return core::dimension2d<int>(0, 0);
  setTextRect(0);
  core::rect<int> all = lineRect;
  for (int i = 1; i < static_cast<int>(lines.size()); ++i) {
    setTextRect(i);
    all.UpperLeftCorner.X = std::min(all.UpperLeftCorner.X, lineRect.UpperLeftCorner.X);
    all.UpperLeftCorner.Y = std::min(all.UpperLeftCorner.Y, lineRect.UpperLeftCorner.Y);
    all.LowerRightCorner.X = std::max(all.LowerRightCorner.X, lineRect.LowerRightCorner.X);
    all.LowerRightCorner.Y = std::max(all.LowerRightCorner.Y, lineRect.LowerRightCorner.Y);
  }
  return all.getSize();
}

}  // namespace gui
}  // namespace strova
