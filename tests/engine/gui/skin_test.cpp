// The skin's tables, its serialisation and its failure answers.
#include <gtest/gtest.h>

#include "gui/CGUISkin.h"
#include "io/CAttributes.h"

using namespace strova;
using namespace strova::gui;

namespace {

// Tests the skin's lookups, saving and colour arithmetic with skins that have no driver. This
// helper supplies the expected colours: it takes alpha from the top byte and passes it last, so
// 0x65D2D2D2 becomes red, green and blue 210 with alpha 101. The last test calls static functions
// and needs no skin.
video::SColor argb(uint32_t v) { return video::SColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff, v >> 24); }

}  // namespace

TEST(GuiSkin, ColoursAndSizesComeFromTheTwoTablesByType) {
  struct SCase {
    EGUI_SKIN_TYPE type;
    uint32_t face, toolTip;
    int menuHeight, textX;
  };
  // The unknown type shares the burning skin's values, yet getType() still returns the type that
  // was passed in.
  const SCase cases[] = {{EGST_WINDOWS_CLASSIC, 0x65D2D2D2, 0xC8000000, 30, 2},
                         {EGST_WINDOWS_METALLIC, 0x65D2D2D2, 0xC8000000, 30, 2},
                         {EGST_BURNING_SKIN, 0xC0D9D2CB, 0xF033200F, 48, 3},
                         {EGST_UNKNOWN, 0xC0D9D2CB, 0xF033200F, 48, 3}};
  for (const SCase& c : cases) {
    CGUISkin skin(c.type, nullptr);
    EXPECT_EQ(skin.getColor(EGDC_3D_FACE), argb(c.face));
    EXPECT_EQ(skin.getColor(EGDC_TOOLTIP), argb(c.toolTip));
    EXPECT_EQ(skin.getSize(EGDS_MENU_HEIGHT), c.menuHeight);
    EXPECT_EQ(skin.getSize(EGDS_TEXT_DISTANCE_X), c.textX);
    EXPECT_EQ(skin.getType(), c.type);
  }
  CGUISkin skin(EGST_WINDOWS_CLASSIC, nullptr);
  EXPECT_EQ(skin.getIcon(EGDI_CURSOR_RIGHT), 232u);
  EXPECT_EQ(skin.getIcon(EGDI_MENU_MORE), 232u);
  EXPECT_EQ(skin.getIcon(EGDI_WINDOW_RESIZE), 242u);
  EXPECT_STREQ(skin.getDefaultText(EGDT_WINDOW_RESTORE), L"Restore");
}

TEST(GuiSkin, KindsOutsideTheTablesAreIgnoredOrAnsweredSafely) {
  CGUISkin skin(EGST_WINDOWS_METALLIC, nullptr);
  // No read past the colour table.
  EXPECT_EQ(skin.getColor(static_cast<EGUI_DEFAULT_COLOR>(21)), video::SColor(0));
  // A negative kind needs catching as well as one past the end.
  EXPECT_EQ(skin.getColor(static_cast<EGUI_DEFAULT_COLOR>(-1)), video::SColor(0));
  EXPECT_EQ(skin.getSize(static_cast<EGUI_DEFAULT_SIZE>(10)), 0);
  EXPECT_EQ(skin.getIcon(static_cast<EGUI_DEFAULT_ICON>(23)), 0u);
  // A text kind past the end gives a usable string, not null, where the other lookups answer zero.
  EXPECT_STREQ(skin.getDefaultText(static_cast<EGUI_DEFAULT_TEXT>(8)), L"OK");
  // The setters must drop kinds outside their tables; a write here would land beyond the arrays.
  skin.setSize(static_cast<EGUI_DEFAULT_SIZE>(10), 5);
  skin.setColor(static_cast<EGUI_DEFAULT_COLOR>(30), video::SColor(1));
  EXPECT_EQ(skin.getFont(EGDF_WINDOW), nullptr);
  // Without a driver the window background hands back its rectangle.
  const core::rect<int> r(0, 0, 100, 50);
  EXPECT_EQ(skin.draw3DWindowBackground(nullptr, true, video::SColor(0), r, nullptr), r);
}

TEST(GuiSkin, AttributesRoundTripAndAnEmptySetClearsEverything) {
  CGUISkin source(EGST_BURNING_SKIN, nullptr);
  // Source and copy start from the same type, so only these four changed entries, one in each
  // table, show that loading really carries values over.
  source.setColor(EGDC_WINDOW, argb(0x12345678));
  source.setSize(EGDS_BUTTON_WIDTH, 77);
  source.setDefaultText(EGDT_MSG_BOX_NO, L"Nein");
  source.setIcon(EGDI_FILE, 9);
  io::CAttributes* attributes = new io::CAttributes(nullptr);
  source.serializeAttributes(attributes, nullptr);
  EXPECT_EQ(attributes->getAttributeCount(), 21u + 10u + 8u + 23u);
  EXPECT_STREQ(attributes->getAttributeName(0), "3DDarkShadow");
  // Colours are written first and fill indices 0 to 20, so the sizes begin at 21.
  EXPECT_STREQ(attributes->getAttributeName(21), "ScrollBarSize");

  CGUISkin copy(EGST_BURNING_SKIN, nullptr);
  copy.deserializeAttributes(attributes, nullptr);
  for (int i = 0; i < EGDC_COUNT; ++i)
    EXPECT_EQ(copy.getColor(EGUI_DEFAULT_COLOR(i)), source.getColor(EGUI_DEFAULT_COLOR(i)));
  for (int i = 0; i < EGDS_COUNT; ++i) EXPECT_EQ(copy.getSize(EGUI_DEFAULT_SIZE(i)), source.getSize(EGUI_DEFAULT_SIZE(i)));
  for (int i = 0; i < EGDT_COUNT; ++i)
    EXPECT_STREQ(copy.getDefaultText(EGUI_DEFAULT_TEXT(i)), source.getDefaultText(EGUI_DEFAULT_TEXT(i)));
  for (int i = 0; i < EGDI_COUNT; ++i) EXPECT_EQ(copy.getIcon(EGUI_DEFAULT_ICON(i)), source.getIcon(EGUI_DEFAULT_ICON(i)));
  attributes->drop();

  io::CAttributes* empty = new io::CAttributes(nullptr);
  // Missing attributes do not keep the current values: they load as zero or as an empty text and
  // overwrite what the skin held.
  copy.deserializeAttributes(empty, nullptr);
  empty->drop();
  EXPECT_EQ(copy.getColor(EGDC_3D_FACE), video::SColor(0));
  EXPECT_EQ(copy.getSize(EGDS_BUTTON_HEIGHT), 0);
  EXPECT_STREQ(copy.getDefaultText(EGDT_MSG_BOX_OK), L"");
  EXPECT_EQ(copy.getIcon(EGDI_FILE), 0u);
}

TEST(GuiSkin, ColourArithmeticUsesTheSinglePrecisionFactors) {
  // lighten: x + (255 - x) * f per channel, truncated.
  EXPECT_EQ(CGUISkin::lighten(argb(0xF0F0F0F0), 0.10000002f), argb(0xF1F1F1F1));
  // 255 times this factor falls just short of 51 and truncates to 50, or 0x32; a factor of 0.2f
  // would give 0x33.
  EXPECT_EQ(CGUISkin::lighten(argb(0x00000000), 0.19999999f), argb(0x32323232));
  // The factor weights the second colour: 255 * 0.6 is 153, or 0x99.
  EXPECT_EQ(CGUISkin::mix(argb(0x00000000), argb(0xFFFFFFFF), 0.6f), argb(0x99999999));
  // The result is one fifth of the colour and four fifths of opaque black: red 255 becomes 51,
  // green 128 becomes 25, and alpha is 25.6 + 204, truncated to 229.
  EXPECT_EQ(CGUISkin::darkenToBlack(argb(0x80FF8000)), argb(0xE5331900));
}
