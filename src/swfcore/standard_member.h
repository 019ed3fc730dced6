// The standard member codes: the 46 names that display objects answer with built-in
// meanings, looked up ignoring letter case; -1 for any other name.
#pragma once

#include "base/bx_string.h"
#include "base/hash.h"

namespace swfcore {

enum as_standard_member {
  M_INVALID_MEMBER = -1,
  M_X = 0, M_Y, M_XSCALE, M_YSCALE, M_CURRENTFRAME, M_TOTALFRAMES, M_ALPHA, M_VISIBLE, M_WIDTH, M_HEIGHT,
  M_ROTATION, M_TARGET, M_FRAMESLOADED, M_NAME, M_DROPTARGET, M_URL, M_HIGHQUALITY, M_FOCUSRECT,
  M_SOUNDBUFTIME, M_XMOUSE, M_YMOUSE, M_PARENT, M_TEXT, M_HTMLTEXT, M_TEXTWIDTH, M_TEXTHEIGHT,
  M_TEXTCOLOR, M_BORDER, M_MULTILINE, M_WORDWRAP, M_TYPE, M_BACKGROUNDCOLOR, M_THIS, M_THIS2, M_ROOT,
  M_DOT, M_DOTDOT, M_LEVEL0, M_GLOBAL, M_STAGE, M_ENABLED, M_TRANSFORM, M_MATRIX, M_CONCATENATEDMATRIX,
  M_COLORTRANSFORM, M_CONCATENATEDCOLORTRANSFORM,
  AS_STANDARD_MEMBER_COUNT
};

// The answer is cached on the name (its lookup tag: 1 for none, else 2 + the code): the
// names scripts read are the same strings again and again. The cached answer is read here,
// inline, without a call; the first lookup of a name searches the table.
as_standard_member find_standard_member(const bx_stringi& name);
inline as_standard_member get_standard_member(const bx_stringi& name) {
  const int tag = name.lookup_tag();
  if (tag > 0) return tag == 1 ? M_INVALID_MEMBER : static_cast<as_standard_member>(tag - 2);
  return find_standard_member(name);
}
stringi_hash<int>* get_standard_property_map();
void clear_standard_property_map();

}  // namespace swfcore
