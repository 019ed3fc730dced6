// The skin: the one place where the GUI's look is decided. Widgets ask it for colours,
// sizes, default texts, icons and fonts, and draw their panes, frames, bars and tabs
// through it. Members of its enumerations are named by their saved names.
#pragma once

#include <cstdint>

#include "core/position2d.h"
#include "core/rect.h"
#include "gui/EGUIAlignment.h"
#include "io/IAttributeExchangingObject.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

// The forward declarations are enough here because the interface names these types only through
// pointers; code that calls into them needs their own headers.
class IGUIElement;
class IGUIFont;
class IGUISpriteBank;

// "windowsClassic", "windowsMetallic", "burning", "unknown".
enum EGUI_SKIN_TYPE : int { EGST_WINDOWS_CLASSIC = 0, EGST_WINDOWS_METALLIC, EGST_BURNING_SKIN, EGST_UNKNOWN, EGST_COUNT };
// Sized for one name per value plus one slot, the room a null end marker takes:
// CAttributes::getEnum walks such a list until it meets null.
extern const char* const GUISkinTypeNames[EGST_COUNT + 1];

// The values run from 0 without gaps, so EGDC_COUNT comes out as 21 and can size a table indexed
// by colour. A member added in the middle renumbers the ones behind it, and GUISkinColorNames has
// to follow the same order.
enum EGUI_DEFAULT_COLOR : int {
  EGDC_3D_DARK_SHADOW = 0,
  EGDC_3D_SHADOW,
  EGDC_3D_FACE,
  EGDC_3D_HIGH_LIGHT,
  EGDC_3D_LIGHT,
  EGDC_ACTIVE_BORDER,
  EGDC_ACTIVE_CAPTION,
  EGDC_APP_WORKSPACE,
  EGDC_BUTTON_TEXT,
  EGDC_GRAY_TEXT,
  EGDC_HIGH_LIGHT,
  EGDC_HIGH_LIGHT_TEXT,
  EGDC_INACTIVE_BORDER,
  EGDC_INACTIVE_CAPTION,
  EGDC_TOOLTIP,
  EGDC_TOOLTIP_BACKGROUND,
  EGDC_SCROLLBAR,
  EGDC_WINDOW,
  EGDC_WINDOW_SYMBOL,
  EGDC_ICON,
  EGDC_ICON_HIGH_LIGHT,
  EGDC_COUNT
};
extern const char* const GUISkinColorNames[EGDC_COUNT + 1];

// Numbered like the colours: ten sizes, 0 to 9, and EGDS_COUNT is 10. A new member belongs before
// the count and needs its name in GUISkinSizeNames.
enum EGUI_DEFAULT_SIZE : int {
  EGDS_SCROLLBAR_SIZE = 0,
  EGDS_MENU_HEIGHT,
  EGDS_WINDOW_BUTTON_WIDTH,
  EGDS_CHECK_BOX_WIDTH,
  EGDS_MESSAGE_BOX_WIDTH,
  EGDS_MESSAGE_BOX_HEIGHT,
  EGDS_BUTTON_WIDTH,
  EGDS_BUTTON_HEIGHT,
  EGDS_TEXT_DISTANCE_X,
  EGDS_TEXT_DISTANCE_Y,
  EGDS_COUNT
};
extern const char* const GUISkinSizeNames[EGDS_COUNT + 1];

// Eight texts, 0 to 7: four message box captions, then four for window buttons.
enum EGUI_DEFAULT_TEXT : int {
  EGDT_MSG_BOX_OK = 0,
  EGDT_MSG_BOX_CANCEL,
  EGDT_MSG_BOX_YES,
  EGDT_MSG_BOX_NO,
  EGDT_WINDOW_CLOSE,
  EGDT_WINDOW_MAXIMIZE,
  EGDT_WINDOW_MINIMIZE,
  EGDT_WINDOW_RESTORE,
  EGDT_COUNT
};
extern const char* const GUISkinTextNames[EGDT_COUNT + 1];

// The 23 icons are roles, not pictures; setIcon ties a role to a number, so the same role can look
// different from skin to skin.
enum EGUI_DEFAULT_ICON : int {
  EGDI_WINDOW_MAXIMIZE = 0,
  EGDI_WINDOW_RESTORE,
  EGDI_WINDOW_CLOSE,
  EGDI_WINDOW_MINIMIZE,
  EGDI_WINDOW_RESIZE,
  EGDI_CURSOR_UP,
  EGDI_CURSOR_DOWN,
  EGDI_CURSOR_LEFT,
  EGDI_CURSOR_RIGHT,
  EGDI_MENU_MORE,
  EGDI_CHECK_BOX_CHECKED,
  EGDI_DROP_DOWN,
  EGDI_SMALL_CURSOR_UP,
  EGDI_SMALL_CURSOR_DOWN,
  EGDI_RADIO_BUTTON_CHECKED,
  EGDI_MORE_LEFT,
  EGDI_MORE_RIGHT,
  EGDI_MORE_UP,
  EGDI_MORE_DOWN,
  EGDI_EXPAND,
  EGDI_COLLAPSE,
  EGDI_FILE,
  EGDI_DIRECTORY,
  EGDI_COUNT
};
extern const char* const GUISkinIconNames[EGDI_COUNT + 1];

// Kind 0 is the default font, which stands in for every kind without a font of its own.
enum EGUI_DEFAULT_FONT : int { EGDF_DEFAULT = 0, EGDF_BUTTON, EGDF_WINDOW, EGDF_MENU, EGDF_TOOLTIP, EGDF_COUNT };

// The virtual base keeps a single IAttributeExchangingObject in a class that inherits it along
// more than one path.
class IGUISkin : public virtual io::IAttributeExchangingObject {
 public:
  ~IGUISkin() override {}
  virtual video::SColor getColor(EGUI_DEFAULT_COLOR color) const = 0;
  virtual void setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) = 0;
  virtual int getSize(EGUI_DEFAULT_SIZE size) const = 0;
  virtual const wchar_t* getDefaultText(EGUI_DEFAULT_TEXT text) const = 0;
  virtual void setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText) = 0;
  virtual void setSize(EGUI_DEFAULT_SIZE which, int size) = 0;
  // Default arguments come from the static type of the call, not from the override that runs, so
  // an override should repeat the same default.
  virtual IGUIFont* getFont(EGUI_DEFAULT_FONT which = EGDF_DEFAULT) const = 0;
  // The font comes first and the kind second, the reverse of setColor and setSize. Without a kind
  // the call replaces the default font, which also changes each kind that has no font of its own.
  virtual void setFont(IGUIFont* font, EGUI_DEFAULT_FONT which = EGDF_DEFAULT) = 0;
  virtual IGUISpriteBank* getSpriteBank() const = 0;
  virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
  virtual uint32_t getIcon(EGUI_DEFAULT_ICON icon) const = 0;
  virtual void setIcon(EGUI_DEFAULT_ICON icon, uint32_t index) = 0;
  virtual void draw3DButtonPaneStandard(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) = 0;
  virtual void draw3DButtonPanePressed(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) = 0;
  // The two flags stand side by side and swap without a compiler error: flat comes first,
  // fillBackGround second.
  virtual void draw3DSunkenPane(IGUIElement* element, video::SColor bgcolor, bool flat, bool fillBackGround,
                                const core::rect<int>& r, const core::rect<int>* clip) = 0;
  // The one draw call here that hands back a rectangle; the others return nothing.
  virtual core::rect<int> draw3DWindowBackground(IGUIElement* element, bool drawTitleBar, video::SColor titleBarColor,
                                                 const core::rect<int>& r, const core::rect<int>* clip) = 0;
  virtual void draw3DMenuPane(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) = 0;
  virtual void draw3DToolBar(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) = 0;
  virtual void draw3DTabButton(IGUIElement* element, bool active, const core::rect<int>& r, const core::rect<int>* clip,
                               EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) = 0;
  // The default tabHeight of -1 lies outside the real heights, so an implementation can tell that
  // the caller gave none.
  virtual void draw3DTabBody(IGUIElement* element, bool border, bool background, const core::rect<int>& r,
                             const core::rect<int>* clip, int tabHeight = -1,
                             EGUI_ALIGNMENT alignment = EGUIA_UPPERLEFT) = 0;
  virtual void drawIcon(IGUIElement* element, EGUI_DEFAULT_ICON icon, const core::position2d<int>& position,
                        uint32_t starttime, uint32_t currenttime, bool loop, const core::rect<int>* clip) = 0;
  virtual void draw2DRectangle(IGUIElement* element, const video::SColor& color, const core::rect<int>& pos,
                               const core::rect<int>* clip) = 0;
  // Not pure: a skin that doesn't override it reports EGST_UNKNOWN.
  virtual EGUI_SKIN_TYPE getType() const { return EGST_UNKNOWN; }
};

}  // namespace gui
}  // namespace strova
