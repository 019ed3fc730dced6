// The GUI's skin over a video driver, of one of the skin types. Types 0 and 1 share one
// set of colours and sizes, type 2 and above the other; types 1 and 2 draw gradients.
#pragma once

#include "core/SAllocator.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace gui {

// The colour, size, icon, font and text tables are indexed directly by their enums, and each array
// is as long as its enum's COUNT value, so a usable index lies below that value. Elements fetch
// the skin through the environment when they need it, as the static text does on each draw.
class CGUISkin : public IGUISkin {
 public:
  CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver);
  ~CGUISkin() override;

  // The colour comes back by value, so a caller that stores it keeps the old one after setColor.
  // The static text copies EGDC_3D_FACE once, in its constructor, but asks for its text colour at
  // each draw.
  video::SColor getColor(EGUI_DEFAULT_COLOR color) const override;
  void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) override;
  // The spin box reads EGDS_SCROLLBAR_SIZE only while it is being built, so a later setSize does
  // not resize its buttons.
  int getSize(EGUI_DEFAULT_SIZE size) const override;
  const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT text) const override;
  void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText) override;
  void setSize(EGUI_DEFAULT_SIZE which, int size) override;
  // Default arguments of virtual functions follow the static type of the caller's pointer. A call
  // through IGUISkin uses the defaults declared there, so both declarations have to agree.
  IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const override;
  void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) override;
  // Returns the pointer without a grab. It can be null: the spin box tests it and falls back to
  // text captions.
  IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
  void setSpriteBank(IGUISpriteBank* bank) override;
  // The number is a sprite index for the bank; the spin box hands it to its buttons' setSprite.
  uint32_t getIcon(EGUI_DEFAULT_ICON icon) const override;
  void setIcon(EGUI_DEFAULT_ICON icon, uint32_t index) override;
  void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) override;
  void draw3DButtonPanePressed(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) override;
  // The static text draws its border with this, passing fillBackGround as false so that the
  // background it has just painted stays visible.
  void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
                        const core::rect<int>& r, const core::rect<int>* clip) override;
  core::rect<int> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
                                         const core::rect<int>& r, const core::rect<int>* clip) override;
  void draw3DMenuPane(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) override;
  void draw3DToolBar(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) override;
  void draw3DTabButton(IGUIElement* element, bool active, const core::rect<int>& r, const core::rect<int>* clip,
                       EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
  void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<int>& r,
                     const core::rect<int>* clip, int tabHeight = -1,
                     EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) override;
  void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<int>& position,
                uint32_t starttime, uint32_t currenttime, bool loop, const core::rect<int>* clip) override;
  void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<int>& pos,
                       const core::rect<int>* clip) override;
  EGUI_SKIN_TYPE getType() const override { return Type; }

  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // The colour arithmetic of the drawing, per channel in single precision.
  static video::SColor lighten(video::SColor c, float factor);
  // Being static, these helpers cannot see a skin's colour table, so the caller passes in every
  // colour they work on.
  static video::SColor mix(video::SColor a, video::SColor b, float t);
  static video::SColor darkenToBlack(video::SColor c);

 private:
  void fill(video::SColor colour, int left, int top, int right, int bottom, const core::rect<int>* clip);
  void gradient(const core::rect<int>& r, video::SColor ul, video::SColor ll, video::SColor ur, video::SColor lr,
                const core::rect<int>* clip);
  void drawFrame(const core::rect<int>& r, const core::rect<int>* clip);

  // A new enumerator ahead of EGDC_COUNT lengthens this table, and its slot then needs a value of
  // its own.
  video::SColor Colors[EGDC_COUNT];
  int Sizes[EGDS_COUNT];
  uint32_t Icons[EGDI_COUNT];
  IGUIFont* Fonts[EGDF_COUNT];
  IGUISpriteBank* SpriteBank;
  core::stringw Texts[EGDT_COUNT];
  video::IVideoDriver* Driver;
  // Members are initialised in declaration order, so this one comes before Type and an initialiser
  // for it must read the constructor's argument, not the Type member.
  bool UseGradient;
  EGUI_SKIN_TYPE Type;
};

}  // namespace gui
}  // namespace strova
