/*
 * Draws a label in layers: background, border, text, then child elements. With word wrap on,
 * breakText cuts the text into BrokenText whenever the text, the position, the override font or
 * the wrap setting changes, and draw and the size queries reuse those lines. A font replaced in
 * the skin triggers no such call, so draw compares the current font with LastBreakFont and breaks
 * the lines again if they differ.
 */
#include "gui/CGUIStaticText.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

namespace strova {
namespace gui {

CGUIStaticText::CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent,
                               int id, const core::rect<int>& rectangle, bool background)
    : IGUIStaticText(environment, parent, id, rectangle),
      Border(border),
      HAlign(EGUIA_UPPERLEFT),
      VAlign(EGUIA_UPPERLEFT),
      OverrideColorEnabled(false),
      WordWrap(false),
      Background(background),
      OverrideColor(0xFF, 0xFF, 0xFF, 0x65),
      BackColor(0xD2, 0xD2, 0xD2, 0x65),
      OverrideFont(nullptr),
      LastBreakFont(nullptr) {
  Text = text ? text : L"";
  // The colour is copied once, so a later change in the skin does not reach the background of this
  // element.
  if (environment && environment->getSkin()) BackColor = environment->getSkin()->getColor(EGDC_3D_FACE);
}

CGUIStaticText::~CGUIStaticText() {
  if (OverrideFont) OverrideFont->drop();
}

IGUIFont* CGUIStaticText::activeFont() const {
  if (OverrideFont) return OverrideFont;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  return skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
}

// The font must not be null; callers test it first. The height of "A" stands for every line,
// whatever the line contains.
int CGUIStaticText::lineHeight(IGUIFont* font) const {
  return font->getDimension(L"A").Height + font->getKerningHeight();
}

void CGUIStaticText::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  // A copy, because the alignment code below shifts its corners and AbsoluteRect must stay as it
  // is.
  core::rect<int> frame = AbsoluteRect;
  const core::rect<int>* clip = &AbsoluteClippingRect;
  if (Background) skin->draw2DRectangle(this, BackColor, frame, clip);
  if (Border) {
    skin->draw3DSunkenPane(this, video::SColor(0), true, false, frame, clip);
    frame.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
  }
  IGUIFont* font = activeFont();
  if (!Text.empty() && font) {
    // An enabled override colour also applies while the element is disabled; only the skin's
    // colours distinguish the two states.
    const video::SColor colour =
        OverrideColorEnabled ? OverrideColor : skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
    if (!WordWrap) {
      // Bottom and right alignment are done by moving the corner, while centring is left to the
      // font through the two flags.
      if (VAlign == EGUIA_LOWERRIGHT) frame.UpperLeftCorner.Y = frame.LowerRightCorner.Y - lineHeight(font);
      if (HAlign == EGUIA_LOWERRIGHT)
        frame.UpperLeftCorner.X = frame.LowerRightCorner.X - font->getDimension(Text.c_str()).Width;
      font->draw(Text.c_str(), frame, colour, HAlign == EGUIA_CENTER, VAlign == EGUIA_CENTER, clip);
    } else {
      if (font != LastBreakFont) breakText();
      const int height = lineHeight(font);
      const int lines = static_cast<int>(BrokenText.size());
      // Tracking counts only between lines: 3 lines of height 12 with tracking 2 take 36 + 4 = 40.
      // Centred in a frame from 0 to 100 they start at 50 - 20 = 30.
      const int total = height * lines + font->getTracking() * (lines - 1);
      if (VAlign == EGUIA_CENTER) {
        frame.UpperLeftCorner.Y = (frame.UpperLeftCorner.Y + frame.LowerRightCorner.Y) / 2 - total / 2;
      } else if (VAlign == EGUIA_LOWERRIGHT) {
        frame.UpperLeftCorner.Y = frame.LowerRightCorner.Y - total;
      }
      for (const core::stringw& line : BrokenText) {
        if (HAlign == EGUIA_LOWERRIGHT)
          frame.UpperLeftCorner.X = frame.LowerRightCorner.X - font->getDimension(line.c_str()).Width;
        // Vertical centring is off here because the whole block has already been placed; the font
        // would otherwise centre each line separately.
        font->draw(line.c_str(), frame, colour, HAlign == EGUIA_CENTER, false, clip);
        frame.UpperLeftCorner.Y += height + font->getTracking();
        frame.LowerRightCorner.Y += height + font->getTracking();
      }
    }
  }
  IGUIElement::draw();
}

void CGUIStaticText::setOverrideFont(IGUIFont* font) {
  // Returning early matters when the font is unchanged: the drop below could release its last
  // reference before the grab.
  if (OverrideFont == font) return;
  if (OverrideFont) OverrideFont->drop();
  OverrideFont = font;
  if (OverrideFont) OverrideFont->grab();
  breakText();
}

void CGUIStaticText::setOverrideColor(video::SColor colour) {
  OverrideColor = colour;
  OverrideColorEnabled = true;
}

void CGUIStaticText::setBackgroundColor(video::SColor colour) {
  BackColor = colour;
  Background = true;
}

void CGUIStaticText::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) {
  HAlign = horizontal;
  VAlign = vertical;
}

// Switching wrap off leaves the old lines in BrokenText, but they are not read until wrap is on
// again, and that call rebuilds them.
void CGUIStaticText::setWordWrap(bool enable) {
  WordWrap = enable;
  breakText();
}

void CGUIStaticText::setText(const wchar_t* text) {
  IGUIElement::setText(text);
  breakText();
}

void CGUIStaticText::updateAbsolutePosition() {
  IGUIElement::updateAbsolutePosition();
  // This follows the base call because the break depends on the element's width, taken from
  // RelativeRect.
  breakText();
}

int CGUIStaticText::getTextHeight() const {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return 0;
  IGUIFont* font = activeFont();
  if (!font) return 0;
  const int height = lineHeight(font);
  return WordWrap ? height * static_cast<int>(BrokenText.size()) : height;
}

int CGUIStaticText::getTextWidth() const {
  IGUIFont* font = activeFont();
  if (!font) return 0;
  if (!WordWrap) return font->getDimension(Text.c_str()).Width;
  int widest = 0;
  for (const core::stringw& line : BrokenText) {
    const int w = font->getDimension(line.c_str()).Width;
    if (w > widest) widest = w;
  }
  return widest;
}

// Collects characters into a word and the separator before it into whitespace, and moves both to
// the line once the word is complete and its width known. Without wrap or a skin the previous
// lines are kept; without a font the list is left empty.
void CGUIStaticText::breakText() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!WordWrap || !skin) return;
  BrokenText.clear();
  IGUIFont* font = OverrideFont ? OverrideFont : skin->getFont(EGDF_DEFAULT);
  if (!font) return;
  LastBreakFont = font;

  const int elementWidth = RelativeRect.getWidth() - 6;
  core::stringw line, word, whitespace;
  int length = 0;
  // Signed on purpose: for empty text it is -1, the loop does not run and one empty line is stored
  // at the end.
  int last = static_cast<int>(Text.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    wchar_t c = Text[i];
    bool lineBreak = false;
    if (c == L'\r') {
      lineBreak = true;
      if (i < last && Text[i + 1] == L'\n') {
        // The pair counts once: the line feed leaves the stored text.
        Text.erase(i + 1, 1);
        --last;
      }
      c = L' ';
    } else if (c == L'\n') {
      lineBreak = true;
      c = L' ';
    }

    // A word runs on until a space, a hyphen, a null, a line break or the final character of the
    // text.
    if (!lineBreak && c != L' ' && c != L'-' && c != 0 && i != last) {
      word += c;
      continue;
    }

    if (!word.empty() || i == last) {
      const int whitespaceWidth = font->getDimension(whitespace.c_str()).Width;
      int wordWidth = font->getDimension(word.c_str()).Width;
      // The final character is not yet part of the word, so its width is added for the fit test.
      // For "ab" the word is "a"; "b" then goes through whitespace and joins the line after the
      // loop.
      if (i == last) {
        const wchar_t one[2] = {c, 0};
        wordWidth += font->getDimension(one).Width;
      }
      length += whitespaceWidth + wordWidth;
      // The comparison is strict: for an element 100 wide the limit is 94, so a length of 93 still
      // fits and 94 starts a new line.
      if (length < elementWidth) {
        line += whitespace;
        line += word;
      } else {
        // A hyphen stays at the end of the line it breaks, whereas a space at the break is
        // dropped.
        if (whitespace == L"-") line += whitespace;
        BrokenText.push_back(line);
        length = wordWidth;
        line = word;
      }
      word.clear();
      whitespace.clear();
    }

    whitespace += c;

    // A forced break ends the line even if there is room, and the space put in place of the break
    // character stays at its end. Text such as "a" followed by a line feed therefore gives "a "
    // and then an empty line.
    if (lineBreak) {
      line += whitespace;
      line += word;
      BrokenText.push_back(line);
      line.clear();
      word.clear();
      whitespace.clear();
      length = 0;
    }
  }
  line += whitespace;
  line += word;
  BrokenText.push_back(line);
}

void CGUIStaticText::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addBool("Border", Border, false);
  out->addBool("OverrideColorEnabled", OverrideColorEnabled, false);
  out->addBool("WordWrap", WordWrap, false);
  out->addBool("Background", Background, false);
  out->addColor("OverrideColor", OverrideColor, false);
  // Alignments are written by name through GUIAlignmentNames, and reading must use the same table.
  out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
  out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
}

void CGUIStaticText::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  Border = in->getBool("Border");
  // Assigned directly because setOverrideColor would also switch the override on; the stored flag
  // on the next line decides that.
  OverrideColor = in->getColor("OverrideColor");
  enableOverrideColor(in->getBool("OverrideColorEnabled"));
  setWordWrap(in->getBool("WordWrap"));
  Background = in->getBool("Background");
  const int h = in->getEnum("HTextAlign", GUIAlignmentNames);
  const int v = in->getEnum("VTextAlign", GUIAlignmentNames);
  // A negative index, meaning no usable name was found, falls back to EGUIA_UPPERLEFT instead of
  // being cast to the enum.
  setTextAlignment(h >= 0 ? static_cast<EGUI_ALIGNMENT>(h) : EGUIA_UPPERLEFT,
                   v >= 0 ? static_cast<EGUI_ALIGNMENT>(v) : EGUIA_UPPERLEFT);
}

}  // namespace gui
}  // namespace strova
