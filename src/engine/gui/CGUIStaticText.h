// The static text element (type "staticText").
#pragma once

#include "core/SAllocator.h"
#include "gui/IGUIStaticText.h"

namespace strova {
namespace gui {

// Holds the options of a text element (border, background, word wrap, alignments, a colour and a
// font of its own) together with a list of strings, BrokenText. The accessors with a body here
// read or store one field and trigger no further work. Both fonts are raw pointers, so they are
// not released merely by the object going away.
class CGUIStaticText : public IGUIStaticText {
 public:
  CGUIStaticText(const wchar_t* text, bool border, IGUIEnvironment* environment, IGUIElement* parent, int id,
                 const core::rect<int>& rectangle, bool background = false);
  ~CGUIStaticText() override;

  void draw() override;
  void setOverrideFont(IGUIFont* font = nullptr) override;
  // Hands out the stored pointer without adding a reference; it can be null, as setOverrideFont
  // defaults to null.
  IGUIFont* getOverrideFont() const override { return OverrideFont; }
  void setOverrideColor(video::SColor colour) override;
  video::SColor getOverrideColor() const override { return OverrideColor; }
  // Changes only the flag. OverrideColor keeps its value, so switching off and on again brings
  // back the same colour.
  void enableOverrideColor(bool enable) override { OverrideColorEnabled = enable; }
  bool isOverrideColorEnabled() const override { return OverrideColorEnabled; }
  void setBackgroundColor(video::SColor colour) override;
  void setDrawBackground(bool draw) override { Background = draw; }
  void setDrawBorder(bool draw) override { Border = draw; }
  void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;
  void setWordWrap(bool enable) override;
  bool isWordWrapEnabled() const override { return WordWrap; }
  int getTextHeight() const override;
  int getTextWidth() const override;
  void updateAbsolutePosition() override;
  void setText(const wchar_t* text) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  video::SColor getBackgroundColor() const { return BackColor; }
  bool isDrawBackgroundEnabled() const { return Background; }
  bool isDrawBorderEnabled() const { return Border; }
  // This is a reference to the member itself, not a copy: it must not outlive the element, and a
  // caller that needs the lines to stay unchanged has to copy them.
  const core::vector<core::stringw>& getBrokenText() const { return BrokenText; }

 private:
  void breakText();
  IGUIFont* activeFont() const;
  int lineHeight(IGUIFont* font) const;

  core::vector<core::stringw> BrokenText;
  bool Border;
  EGUI_ALIGNMENT HAlign;
  EGUI_ALIGNMENT VAlign;
  bool OverrideColorEnabled;
  bool WordWrap;
  bool Background;
  video::SColor OverrideColor;
  video::SColor BackColor;
  IGUIFont* OverrideFont;
  IGUIFont* LastBreakFont;
};

}  // namespace gui
}  // namespace strova
