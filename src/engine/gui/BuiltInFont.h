// The built-in font: a 128 x 128 Windows BMP of 4 bits per pixel in the marker-pixel layout
// of the bitmap font, written at build time by tools/mkbuiltinfont from DejaVu Sans and the
// icon table there. Glyphs are the characters from 32 up; sprites 225 to 246 are the
// skin's icons.
#pragma once

namespace strova {
namespace gui {

extern const unsigned char BuiltInFontData[];
extern const int BuiltInFontDataSize;

}  // namespace gui
}  // namespace strova
