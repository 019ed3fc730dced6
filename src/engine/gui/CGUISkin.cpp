/*
 * Holds the tables of colours, sizes, texts, icons and fonts that elements ask for, and draws the
 * standard panes from them. The constructor fills the tables by skin type, and that type with
 * UseGradient then picks the branch in the drawing methods. These build bevels from overlapping
 * rectangles, where each later one covers all but a thin rim of the one before, so the order of
 * the calls is part of the picture. They end in fill() or gradient(), which pass the work to
 * C2DDriver, and do nothing without a driver. Fonts and the sprite bank are counted references;
 * the driver is a plain pointer.
 */
#include "gui/CGUISkin.h"

#include "gui/IGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {

// Ends with a null entry after the EGST_COUNT names, as the tables below do after theirs, so it
// can be walked without knowing the count.
const char* const GUISkinTypeNames[EGST_COUNT + 1] = {"windowsClassic", "windowsMetallic", "burning", "unknown",
                                                      nullptr};

// Indexed by the colour's enum value and used as the attribute name when a skin is saved and
// loaded. The order must match the enum, and renaming an entry cuts the link to skins already
// saved. The same holds for the size, text and icon names.
const char* const GUISkinColorNames[EGDC_COUNT + 1] = {
    "3DDarkShadow", "3DShadow",       "3DFace",         "3DHighlight",     "3DLight",    "ActiveBorder",
    "ActiveCaption", "AppWorkspace",  "ButtonText",     "GrayText",        "Highlight",  "HighlightText",
    "InactiveBorder", "InactiveCaption", "ToolTip",     "ToolTipBackground", "ScrollBar", "Window",
    "WindowSymbol", "Icon",           "IconHighlight",  nullptr};

const char* const GUISkinSizeNames[EGDS_COUNT + 1] = {
    "ScrollBarSize", "MenuHeight",   "WindowButtonWidth", "CheckBoxWidth", "MessageBoxWidth", "MessageBoxHeight",
    "ButtonWidth",   "ButtonHeight", "TextDistanceX",     "TextDistanceY", nullptr};

const char* const GUISkinTextNames[EGDT_COUNT + 1] = {
    "MessageBoxOkay",    "MessageBoxCancel",     "MessageBoxYes",        "MessageBoxNo",
    "WindowButtonClose", "WindowButtonMaximize", "WindowButtonMinimize", "WindowButtonRestore", nullptr};

const char* const GUISkinIconNames[EGDI_COUNT + 1] = {
    "windowMaximize", "windowRestore",     "windowClose", "windowMinimize", "windowResize", "cursorUp",
    "cursorDown",     "cursorLeft",        "cursorRight", "menuMore",       "checkBoxChecked", "dropDown",
    "smallCursorUp",  "smallCursorDown",   "radioButtonChecked", "moreLeft", "moreRight",   "moreUp",
    "moreDown",       "expand",            "collapse",    "file",           "directory",   nullptr};

namespace {

// Colours written 0xAARRGGBB, built channel by channel.
video::SColor argb(uint32_t v) { return video::SColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, v >> 24); }

// One entry per colour in the order of GUISkinColorNames. No entry in this table or the next is
// fully opaque.
const uint32_t ClassicColors[EGDC_COUNT] = {
    0x65323232, 0x65828282, 0x65D2D2D2, 0x65FFFFFF, 0x65D2D2D2, 0x65730E10, 0xC8FFFFFF,
    0x65646464, 0xF00A0A0A, 0xF0828282, 0x656B2408, 0xF0FFFFFF, 0x65A5A5A5, 0x65D2D2D2,
    0xC8000000, 0xC8E1FFFF, 0x65E6E6E6, 0x65FFFFFF, 0xC80A0A0A, 0xC8FFFFFF, 0xC86B2408};
const uint32_t BurningColors[EGDC_COUNT] = {
    0x60827976, 0x50F1E8E4, 0xC0D9D2CB, 0x40DCCCC7, 0x803A312E, 0x80404040, 0xF0D0D0D0,
    0xC0646464, 0xD0161616, 0x3C141414, 0x6C606060, 0xD0E0E0E0, 0xF0A5A5A5, 0xF0D2D2D2,
    0xF033200F, 0xC0D9D2CB, 0xF0E0E0E0, 0xF0F0F0F0, 0xD0161616, 0xD0161616, 0xD0606060};
const int ClassicSizes[EGDS_COUNT] = {14, 30, 15, 18, 500, 200, 80, 30, 2, 0};
const int BurningSizes[EGDS_COUNT] = {14, 48, 15, 18, 500, 200, 80, 30, 3, 2};
const wchar_t* const DefaultTexts[EGDT_COUNT] = {L"OK",    L"Cancel",   L"Yes",      L"No",
                                                 L"Close", L"Maximize", L"Minimize", L"Restore"};
// Indices into the sprite bank, in the order of GUISkinIconNames. They mean something only with a
// bank laid out to match; cursorRight and menuMore share one sprite.
const uint32_t DefaultIcons[EGDI_COUNT] = {225, 226, 227, 228, 242, 229, 230, 231, 232, 232, 233, 234,
                                           235, 236, 237, 238, 239, 240, 241, 243, 244, 245, 246};

// The factors of the drawing, as their single-precision bit patterns.
const float Lighten09 = 0.10000002f;   // 0x3DCCCCD0
const float Lighten08 = 0.19999999f;   // 0x3E4CCCCC
const float MixFactor = 0.6f;          // 0x3F19999A
const float DarkenFactor = 0.8f;       // 0x3F4CCCCD

// The negated test sends NaN to 0 along with zero and negative values. Fractions are cut, not
// rounded: 70.5 becomes 70.
unsigned int clampChannel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<unsigned int>(v);
}

// Index 0 is alpha, then red, green and blue. fromChannels() relies on this order and moves alpha
// to the end, where the SColor constructor takes it.
float channel(video::SColor c, int i) {
  switch (i) {
    case 0:
      return static_cast<float>(c.getAlpha());
    case 1:
      return static_cast<float>(c.getRed());
    case 2:
      return static_cast<float>(c.getGreen());
    default:
      return static_cast<float>(c.getBlue());
  }
}

video::SColor fromChannels(const float v[4]) {
  return video::SColor(clampChannel(v[1]), clampChannel(v[2]), clampChannel(v[3]), clampChannel(v[0]));
}

}  // namespace

// Moves every channel the given part of the way to 255, alpha included, so the result is also more
// opaque. With factor 0.1 a channel of 50 becomes 70 and an alpha of 101 becomes 116.
video::SColor CGUISkin::lighten(video::SColor c, float factor) {
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = channel(c, i) + (255.0f - channel(c, i)) * factor;
  return fromChannels(v);
}

// Gives a for t 0 and b for t 1, with alpha blended like the rest. From 200 to 51 with t 0.6 the
// result is 110.
video::SColor CGUISkin::mix(video::SColor a, video::SColor b, float t) {
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = channel(a, i) + (channel(b, i) - channel(a, i)) * t;
  return fromChannels(v);
}

video::SColor CGUISkin::darkenToBlack(video::SColor c) {
  float v[4];
  // Alpha moves towards 255 while the colours move towards 0, so the result is darker and more
  // opaque. Alpha 101 becomes 224 and a red of 107 becomes 21.
  v[0] = channel(c, 0) + (255.0f - channel(c, 0)) * DarkenFactor;
  for (int i = 1; i < 4; ++i) v[i] = channel(c, i) + (0.0f - channel(c, i)) * DarkenFactor;
  return fromChannels(v);
}

// A type that is neither of the two Windows ones takes the burning tables, but gradients are for
// the metallic and burning types alone. The driver is not grabbed here nor dropped in the
// destructor, so it must outlive the drawing calls.
CGUISkin::CGUISkin(EGUI_SKIN_TYPE type, video::IVideoDriver* driver)
    : SpriteBank(nullptr), Driver(driver), UseGradient(type == EGST_WINDOWS_METALLIC || type == EGST_BURNING_SKIN),
      Type(type) {
  const bool classic = type == EGST_WINDOWS_CLASSIC || type == EGST_WINDOWS_METALLIC;
  for (int i = 0; i < EGDC_COUNT; ++i) Colors[i] = argb(classic ? ClassicColors[i] : BurningColors[i]);
  for (int i = 0; i < EGDS_COUNT; ++i) Sizes[i] = classic ? ClassicSizes[i] : BurningSizes[i];
  for (int i = 0; i < EGDT_COUNT; ++i) Texts[i] = DefaultTexts[i];
  for (int i = 0; i < EGDI_COUNT; ++i) Icons[i] = DefaultIcons[i];
  // The slots must be null before setFont() runs, since it drops whatever it finds there.
  for (int i = 0; i < EGDF_COUNT; ++i) Fonts[i] = nullptr;
}

CGUISkin::~CGUISkin() {
  // Gives back the references taken in setFont() and setSpriteBank().
  for (IGUIFont* font : Fonts)
    if (font) font->drop();
  if (SpriteBank) SpriteBank->drop();
}

video::SColor CGUISkin::getColor(EGUI_DEFAULT_COLOR color) const {
  // Outside the table the answer is transparent black.
  if (color < 0 || color >= EGDC_COUNT) return video::SColor(0);
  return Colors[color];
}

// An index outside the table is ignored, as in the other setters.
void CGUISkin::setColor(EGUI_DEFAULT_COLOR which, video::SColor newColor) {
  if (which >= 0 && which < EGDC_COUNT) Colors[which] = newColor;
}

int CGUISkin::getSize(EGUI_DEFAULT_SIZE size) const { return size >= 0 && size < EGDS_COUNT ? Sizes[size] : 0; }

void CGUISkin::setSize(EGUI_DEFAULT_SIZE which, int size) {
  if (which >= 0 && which < EGDS_COUNT) Sizes[which] = size;
}

// An index outside the table gets the first text, so the result is never null. The pointer leads
// into the stored string and is good until that text is changed.
const wchar_t* CGUISkin::getDefaultText(EGUI_DEFAULT_TEXT text) const {
  return text >= 0 && text < EGDT_COUNT ? Texts[text].c_str() : Texts[0].c_str();
}

void CGUISkin::setDefaultText(EGUI_DEFAULT_TEXT which, const wchar_t* newText) {
  // Null is stored as an empty string.
  if (which >= 0 && which < EGDT_COUNT) Texts[which] = newText ? newText : L"";
}

// An empty slot or an index outside the table falls back to the default font, which is itself null
// until one is set. The caller gets no reference of its own.
IGUIFont* CGUISkin::getFont(EGUI_DEFAULT_FONT which) const {
  if (which >= 0 && which < EGDF_COUNT && Fonts[which]) return Fonts[which];
  return Fonts[EGDF_DEFAULT];
}

void CGUISkin::setFont(IGUIFont* font, EGUI_DEFAULT_FONT which) {
  if (which < 0 || which >= EGDF_COUNT) return;
  // The new font is grabbed before the old one is dropped. If both are the same object, dropping
  // first could destroy it. A null font just empties the slot.
  if (font) font->grab();
  if (Fonts[which]) Fonts[which]->drop();
  Fonts[which] = font;
}

void CGUISkin::setSpriteBank(IGUISpriteBank* bank) {
  // Grabbed before the drop for the same reason as in setFont().
  if (bank) bank->grab();
  if (SpriteBank) SpriteBank->drop();
  SpriteBank = bank;
}

uint32_t CGUISkin::getIcon(EGUI_DEFAULT_ICON icon) const { return icon >= 0 && icon < EGDI_COUNT ? Icons[icon] : 0; }

void CGUISkin::setIcon(EGUI_DEFAULT_ICON icon, uint32_t index) {
  if (icon >= 0 && icon < EGDI_COUNT) Icons[icon] = index;
}

// The callers treat right and bottom as exclusive: T to T + 1 is a line one pixel high.
void CGUISkin::fill(video::SColor colour, int left, int top, int right, int bottom, const core::rect<int>* clip) {
  video::C2DDriver::draw2DRectangle(Driver, colour, core::rect<int>(left, top, right, bottom), clip);
}

// The order of the four corner colours decides the direction. The callers' a, a, b, b runs along
// one axis and a, b, a, b along the other, so swapping the middle two turns the gradient.
void CGUISkin::gradient(const core::rect<int>& r, video::SColor ul, video::SColor ll, video::SColor ur,
                        video::SColor lr, const core::rect<int>* clip) {
  video::C2DDriver::draw2DRectangle(Driver, r, ul, ll, ur, lr, clip);
}

void CGUISkin::draw3DButtonPaneStandard(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  // The burning look is a sunken pane one pixel larger on each side, so it paints outside r unless
  // the clip stops it.
  if (Type == EGST_BURNING_SKIN) {
    draw3DSunkenPane(element, lighten(getColor(EGDC_WINDOW), Lighten09), false, true,
                     core::rect<int>(L - 1, T - 1, R + 1, B + 1), clip);
    return;
  }
  // For a pane of 80 x 30, dark shadow remains in column 79 and row 29, highlight in column 0 and
  // row 0, and shadow in column 78 and row 28. The face fills 1 to 77 across and 1 to 27 down.
  fill(getColor(EGDC_3D_DARK_SHADOW), L, T, R, B, clip);
  fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R - 1, B - 1, clip);
  fill(getColor(EGDC_3D_SHADOW), L + 1, T + 1, R - 1, B - 1, clip);
  const core::rect<int> face(L + 1, T + 1, R - 2, B - 2);
  if (UseGradient) {
    const video::SColor a = getColor(EGDC_3D_FACE);
    const video::SColor b = mix(a, getColor(EGDC_3D_DARK_SHADOW), MixFactor);
    gradient(face, a, a, b, b, clip);
  } else {
    fill(getColor(EGDC_3D_FACE), L + 1, T + 1, R - 2, B - 2, clip);
  }
}

void CGUISkin::draw3DButtonPanePressed(IGUIElement*, const core::rect<int>& r, const core::rect<int>* clip) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  // The light is reversed from the raised pane: highlight remains on the right and bottom, the two
  // shadows on the left and top. The face starts at 2 instead of 1, which makes the button seem to
  // move in.
  fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, B, clip);
  fill(getColor(EGDC_3D_DARK_SHADOW), L, T, R - 1, B - 1, clip);
  fill(getColor(EGDC_3D_SHADOW), L + 1, T + 1, R - 1, B - 1, clip);
  const core::rect<int> face(L + 2, T + 2, R - 1, B - 1);
  if (UseGradient) {
    const video::SColor a = getColor(EGDC_3D_FACE);
    const video::SColor b = mix(a, getColor(EGDC_3D_DARK_SHADOW), MixFactor);
    gradient(face, a, a, b, b, clip);
  } else {
    fill(getColor(EGDC_3D_FACE), L + 2, T + 2, R - 1, B - 1, clip);
  }
}

void CGUISkin::draw3DSunkenPane(IGUIElement*, video::SColor bgcolor, bool flat, bool fillBackGround,
                                const core::rect<int>& r, const core::rect<int>* clip) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  if (flat) {
    // The background goes first so that the four lines lie on top of it. The highlight lines come
    // last and win the upper right and lower left corners.
    if (fillBackGround) fill(bgcolor, L, T, R, B, clip);
    fill(getColor(EGDC_3D_SHADOW), L, T, R, T + 1, clip);
    fill(getColor(EGDC_3D_SHADOW), L, T, L + 1, B, clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), R - 1, T, R, B, clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), L, B - 1, R, B, clip);
    return;
  }
  if (fillBackGround) fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, B, clip);
  // The nested fills leave two rims: shadow outside and dark shadow inside on the left and top,
  // light inside on the right and bottom. The background colour starts two pixels in.
  fill(getColor(EGDC_3D_SHADOW), L, T, R - 1, B - 1, clip);
  fill(getColor(EGDC_3D_LIGHT), L + 1, T + 1, R - 1, B - 1, clip);
  fill(getColor(EGDC_3D_DARK_SHADOW), L + 1, T + 1, R - 2, B - 2, clip);
  fill(bgcolor, L + 2, T + 2, R - 2, B - 2, clip);
}

// The border shared by window and menu backgrounds. It leaves the inside unpainted, so the caller
// fills that afterwards. The dark lines come after the highlight and take the upper right and
// lower left corners.
void CGUISkin::drawFrame(const core::rect<int>& r, const core::rect<int>* clip) {
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
  fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B, clip);
  fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T, R, B, clip);
  fill(getColor(EGDC_3D_SHADOW), R - 2, T + 1, R - 1, B - 1, clip);
  fill(getColor(EGDC_3D_DARK_SHADOW), L, B - 1, R, B, clip);
  fill(getColor(EGDC_3D_SHADOW), L + 1, B - 2, R - 1, B - 1, clip);
}

core::rect<int> CGUISkin::draw3DWindowBackground(IGUIElement*, bool drawTitleBar, video::SColor titleBarColor,
                                                 const core::rect<int>& r, const core::rect<int>* clip) {
  // Without a driver the caller gets the whole rectangle back, not a title bar.
  if (!Driver) return r;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  drawFrame(r, clip);
  const core::rect<int> background(L + 1, T + 1, R - 2, B - 2);
  if (!UseGradient) {
    fill(getColor(EGDC_3D_FACE), L + 1, T + 1, R - 2, B - 2, clip);
  } else if (Type == EGST_BURNING_SKIN) {
    const video::SColor a = lighten(getColor(EGDC_WINDOW), Lighten09);
    const video::SColor b = lighten(getColor(EGDC_WINDOW), Lighten08);
    gradient(background, a, a, b, b, clip);
  } else {
    const video::SColor face = getColor(EGDC_3D_FACE);
    // Three corners have the face colour and one the shadow, so the pane darkens towards a single
    // corner.
    gradient(background, face, face, face, getColor(EGDC_3D_SHADOW), clip);
  }
  // Worked out and returned even when the bar is not drawn, so a caller can place things in it.
  // For a window of 300 x 200 at 0, 0 and a window button width of 15 it is 2, 2 to 298, 19.
  const core::rect<int> titleBar(L + 2, T + 2, R - 2, T + 4 + getSize(EGDS_WINDOW_BUTTON_WIDTH));
  if (drawTitleBar) {
    if (Type == EGST_BURNING_SKIN) {
      const video::SColor b = lighten(titleBarColor, Lighten08);
      gradient(titleBar, titleBarColor, titleBarColor, b, b, clip);
    } else {
      // Taken by the classic skin too: its title bar is shaded although UseGradient is false.
      const video::SColor b = darkenToBlack(titleBarColor);
      gradient(titleBar, titleBarColor, b, titleBarColor, b, clip);
    }
  }
  return titleBar;
}

void CGUISkin::draw3DMenuPane(IGUIElement* element, const core::rect<int>& r, const core::rect<int>* clip) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  if (Type == EGST_BURNING_SKIN) {
    // The pane is stretched 3 pixels upwards, and draw3DButtonPaneStandard() adds one more on each
    // side, so painting starts at T - 4.
    draw3DButtonPaneStandard(element, core::rect<int>(L, T - 3, R, B), clip);
    return;
  }
  drawFrame(r, clip);
  const core::rect<int> background(L + 1, T + 1, R - 2, B - 2);
  if (UseGradient) {
    const video::SColor a = getColor(EGDC_3D_FACE), b = getColor(EGDC_3D_SHADOW);
    gradient(background, a, a, b, b, clip);
  } else {
    fill(getColor(EGDC_3D_FACE), L + 1, T + 1, R - 2, B - 2, clip);
  }
}

void CGUISkin::draw3DToolBar(IGUIElement*, const core::rect<int>& r, const core::rect<int>* clip) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  // The line along the bottom edge. The flat and metallic branches stop at B - 1 to leave it
  // visible, while the burning one paints over the full height.
  fill(getColor(EGDC_3D_SHADOW), L, B - 1, R, B, clip);
  if (!UseGradient) {
    fill(getColor(EGDC_3D_FACE), L, T, R, B - 1, clip);
  } else if (Type == EGST_BURNING_SKIN) {
    video::SColor a = getColor(EGDC_3D_FACE), b = getColor(EGDC_3D_SHADOW);
    // Raises the alpha to at least 0xF0 and keeps its low bits: 0x65 becomes 0xF5. The stored
    // colours do not change, since a and b are copies.
    a.setAlpha(a.getAlpha() | 0xF0);
    b.setAlpha(b.getAlpha() | 0xF0);
    gradient(r, a, b, a, b, clip);
  } else {
    const video::SColor a = getColor(EGDC_3D_FACE), b = getColor(EGDC_3D_SHADOW);
    gradient(core::rect<int>(L, T, R, B - 1), a, a, b, b, clip);
  }
}

// The unnamed flag is ignored, so every tab is drawn alike whatever is passed for it.
void CGUISkin::draw3DTabButton(IGUIElement*, bool, const core::rect<int>& r, const core::rect<int>* clip,
                               EGUI_ALIGNMENT alignment) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  if (alignment == EGUIA_UPPERLEFT) {
    // A tab above its body: the sides and the face run down to B with no line there, so the tab
    // joins the body. The right line starts at T + 2, which cuts the corner.
    fill(getColor(EGDC_3D_HIGH_LIGHT), L + 1, T, R - 2, T + 1, clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), L, T + 1, L + 1, B, clip);
    fill(getColor(EGDC_3D_FACE), L + 1, T + 1, R - 2, B, clip);
    fill(getColor(EGDC_3D_SHADOW), R - 2, T + 1, R - 1, B, clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T + 2, R, B, clip);
  } else {
    // The mirrored tab below its body. The face and the right-hand lines start at T - 1, one pixel
    // above the rectangle, to meet the body.
    fill(getColor(EGDC_3D_HIGH_LIGHT), L + 1, B - 1, R - 2, B, clip);
    fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B - 1, clip);
    fill(getColor(EGDC_3D_FACE), L + 1, T - 1, R - 2, B - 1, clip);
    fill(getColor(EGDC_3D_SHADOW), R - 2, T - 1, R - 1, B - 1, clip);
    fill(getColor(EGDC_3D_DARK_SHADOW), R - 1, T - 1, R, B - 2, clip);
  }
}

void CGUISkin::draw3DTabBody(IGUIElement*, bool border, bool background, const core::rect<int>& r,
                             const core::rect<int>* clip, int tabHeight, EGUI_ALIGNMENT alignment) {
  if (!Driver) return;
  const int L = r.UpperLeftCorner.X, T = r.UpperLeftCorner.Y, R = r.LowerRightCorner.X, B = r.LowerRightCorner.Y;
  if (tabHeight == -1) tabHeight = getSize(EGDS_BUTTON_HEIGHT);
  // The strip left free for the tabs. With tabHeight 30 the body starts 32 below T, or ends 32
  // above B when the tabs are at the bottom.
  const int H = tabHeight + 2;
  if (border) {
    // Three sides get a line; the one facing the tabs stays open.
    if (alignment == EGUIA_UPPERLEFT) {
      fill(getColor(EGDC_3D_HIGH_LIGHT), L, T + H, L + 1, B, clip);
      fill(getColor(EGDC_3D_SHADOW), R - 1, T + H, R, B, clip);
      fill(getColor(EGDC_3D_SHADOW), L, B - 1, R, B, clip);
    } else {
      fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, L + 1, B - H, clip);
      fill(getColor(EGDC_3D_SHADOW), R - 1, T, R, B - H, clip);
      fill(getColor(EGDC_3D_HIGH_LIGHT), L, T, R, T + 1, clip);
    }
  }
  if (background) {
    const core::rect<int> area = alignment == EGUIA_UPPERLEFT ? core::rect<int>(L + 1, T + H, R - 1, B - 1)
                                                              : core::rect<int>(L + 1, T - 1, R - 1, B - H);
    if (UseGradient) {
      const video::SColor a = getColor(EGDC_3D_FACE), b = getColor(EGDC_3D_SHADOW);
      gradient(area, a, a, b, b, clip);
    } else {
      video::C2DDriver::draw2DRectangle(Driver, getColor(EGDC_3D_FACE), area, clip);
    }
  }
}

void CGUISkin::drawIcon(IGUIElement*, EGUI_DEFAULT_ICON icon, const core::position2d<int>& position,
                        uint32_t starttime, uint32_t currenttime, bool loop, const core::rect<int>* clip) {
  if (!Driver || !SpriteBank) return;
  // getIcon() turns the icon into a sprite index. The tint is opaque black here, not one of the
  // skin's colours.
  SpriteBank->draw2DSprite(getIcon(icon), position, clip, argb(0xFF000000), starttime, currenttime, loop, true);
}

void CGUISkin::draw2DRectangle(IGUIElement*, const video::SColor& color, const core::rect<int>& pos,
                               const core::rect<int>* clip) {
  if (!Driver) return;
  video::C2DDriver::draw2DRectangle(Driver, color, pos, clip);
}

// Type, fonts and sprite bank are not written. A skin loaded from this keeps its own drawing style
// and takes over just the four tables.
void CGUISkin::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
  for (int i = 0; i < EGDC_COUNT; ++i) out->addColor(GUISkinColorNames[i], Colors[i], false);
  for (int i = 0; i < EGDS_COUNT; ++i) out->addInt(GUISkinSizeNames[i], Sizes[i], false);
  for (int i = 0; i < EGDT_COUNT; ++i) out->addString(GUISkinTextNames[i], Texts[i].c_str(), false);
  for (int i = 0; i < EGDI_COUNT; ++i) out->addInt(GUISkinIconNames[i], static_cast<int>(Icons[i]), false);
}

void CGUISkin::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
  // Each entry is overwritten with what the lookup by name returns, with no test for whether the
  // name was there. The names must be the ones serializeAttributes() writes.
  for (int i = 0; i < EGDC_COUNT; ++i) Colors[i] = in->getColor(GUISkinColorNames[i]);
  for (int i = 0; i < EGDS_COUNT; ++i) Sizes[i] = in->getInt(GUISkinSizeNames[i]);
  for (int i = 0; i < EGDT_COUNT; ++i) Texts[i] = in->getStringW(GUISkinTextNames[i]);
  for (int i = 0; i < EGDI_COUNT; ++i) Icons[i] = static_cast<uint32_t>(in->getInt(GUISkinIconNames[i]));
}

}  // namespace gui
}  // namespace strova
